/*
 * Keeps the payment pages of the paying banks and the Citibank branches as constant tables, and
 * answers look-ups on them by linear search. A bank number and layout text select a page row
 * through PaginaDoBanco; that row, with a caption, then goes to CodigoDaForma, which yields the
 * code of the form of posting. The branch table takes a separate path and is turned into the text
 * of an SQL statement. Both tables are built on first use and stay unchanged, so the functions can
 * be called in any order.
 */
#include "payables/ModalidadeBancos.h"

#include <QStringList>

namespace {

using L = PaginaBanco::Leiaute;

} // namespace

// The reference, and any pointer to a row, stays valid until the program's static objects are
// destroyed, because the vector is a function-local static and is not altered after it is built.
// Callers can keep a row without copying it.
const std::vector<PaginaBanco> &PaginasBanco()
{
    // Rows are filled by position, and most members are plain strings, so two swapped control
    // names would still compile. A code has meaning only together with its page: "07" is "TED CIP"
    // on TabBradesco, "DOC \"D\"" on TabItau and "Emissão de Cheque Salário" on TabHSBC. Bank 237
    // is the one number with two rows, kept apart by their Exige values; the other banks have a
    // single row that accepts either layout.
    static const std::vector<PaginaBanco> p{
        {"TabBrasil", "Banco do Brasil", 1, L::Qualquer, "dbFormaLancamento", "BB", "psqBancoBB1", "dbeCodBancoForn",
         {{"Crédito em Conta Corrente", "01"},
          {"Crédito Administrativo", "02"},
          {"DOC/TED - Documento de Crédito", "03"},
          {"Cartão Salário", "04"},
          {"Crédito em Conta Poupança", "05"},
          {"OP à disposição", "10"},
          {"Liquidação de Títulos do próprio Banco", "30"},
          {"Pagamento de Títulos de outros Bancos", "31"},
          {"Pagamento de Contas e Tributos com Código de Barras", "11"},
          {"Tributo - DARF Normal", "16"},
          {"Tributo - GPS (Guia da Previdência Social)", "17"},
          {"Tributo - DARF Simples", "18"},
          {"Tributo - DARJ", "21"},
          {"Tributo - GARE-SP ICMS", "22"},
          {"Tributo - GARE-SP DR", "23"},
          {"Tributo - GARE-SP ITCMD", "24"}}},
        {"TabSantander", "Santander", 33, L::Qualquer, "dbFormaLancamentoSantander", "Santander", "psqBancoSantander1", "dbeCodBancoFornSantander",
         {{"Crédito em Conta Corrente", "01"},
          {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03"},
          {"Crédito em Conta Poupança", "05"},
          {"Ordem de Pagamento/Recibo", "10"},
          {"Pagamento de Contas e Tributos com Código de Barras", "11"},
          {"Tributo - DARF Normal", "16"},
          {"Tributo - GPS (Guia da Previdência Social)", "17"},
          {"Tributo - DARF Simples", "18"},
          {"Caixa \"Autenticação\"", "20"},
          {"Tributo - GARE SP ICMS", "22"},
          {"Tributo - GARE SP DR", "23"},
          {"Tributo - GARE SP ITCMD", "24"},
          {"Tributo - IPVA SP, RS e MG", "25"},
          {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
          {"Tributo - DPVAT SP, RS e MG", "27"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"Liquidação de Títulos outros Bancos", "31"},
          {"Ordem de Crédito por Teleprocessamento - OCT", "35"}}},
        {"tabBanrisul", "Banrisul", 41, L::Qualquer, "cmbBanrisulModalidade", "Banrisul", "btnBanrisulBancoFornecedor", "edtBanrisulBancoFornecedor", {}},
        {"TabBradesco", "Bradesco", 237, L::OutroLeiaute, "DBComboBox1", "", "SpeedButton2", "DBEdit19",
         {{"Crédito Conta Corrente", "01"},
          {"Cheque OP - Ordem Pagamento", "02"},
          {"DOC - Documento Ordem de Crédito", "03"},
          {"Crédito Conta Corrente Real Time", "05"},
          {"TED CIP", "07"},
          {"TED STR", "08"},
          {"Título de Terceiro (Boleto Bancário)", "31"},
          {"Rastreamento de Titulo (DDA)", "30"}}},
        {"TabBradescoCNAB240", "Bradesco", 237, L::Cnab240, "DBCBFormaLancamentoBradesco", "Bradesco", "psqBancoBradesco", "dbeCodBancoFornBradesco",
         {{"Cadastro de favorecidos \t", "99"},
          {"Cartão Salário\t", "04"},
          {"Cheque Pagamento / Administrativo\t", "02"},
          {"Crédito em Conta Corrente\t", "01"},
          {"Crédito em Conta Poupança\t", "05"},
          {"Débito em Conta Corrente\t", "50"},
          {"Depósito Judicial em Conta Corrente\t", "71"},
          {"Depósito Judicial em Poupança\t", "72"},
          {"DOC/TED\t", "03"},
          {"Extrato de Conta Corrente\t", "40"},
          {"Extrato de Conta Investimento\t", "73"},
          {"Extrato para Gestão de Caixa\t", "70"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"OP à Disposição\t", "10"},
          {"Pagamento com Autenticação\t", "20"},
          {"Pagamento de Contas e Tributos com Código de Barras\t", "11"},
          {"Pagamento de Títulos de Outros Bancos", "31"},
          {"Pix QR-CODE", "47"},
          {"Pix Transferência", "45"},
          {"TED - Mesma Titularidade \t", "43"},
          {"TED - Outra Titularidade \t", "41"},
          {"TED para Transferência de Conta Investimento\t", "44"},
          {"Tributo - DARF Normal\t", "16"},
          {"Tributo - DARF Simples\t", "18"},
          {"Tributo - DARJ\t", "21"},
          {"Tributo - DPVAT\t", "27"},
          {"Tributo - GARE-SP DR\t", "23"},
          {"Tributo - GARE-SP ICMS\t", "22"},
          {"Tributo - GARE-SP ITCMD\t", "24"},
          {"Tributo - GPS (Guia da Previdência Social)\t", "17"},
          {"Tributo - IPTU - Prefeituras\t", "19"},
          {"Tributo - IPVA\t", "25"},
          {"Tributo - Licenciamento\t", "26"}}},
        {"TabItau", "Itaú", 341, L::Qualquer, "dbFormaLancamentoItau", "Itau", "psqBancoItau1", "dbeCodBancoFornItau",
         {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
          {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02"},
          {"DOC \"C\"", "03"},
          {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
          {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
          {"DOC \"D\"", "07"},
          {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10"},
          {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
          {"DARF NORMAL", "16"},
          {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
          {"DARF SIMPLES", "18"},
          {"IPTU", "19"},
          {"GARE - SP ICMS", "22"},
          {"IPVA", "25"},
          {"DPVAT", "27"},
          {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
          {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
          {"TED - OUTRO TITULAR", "41"},
          {"TED - MESMO TITULAR", "43"},
          {"CARTÃO SALÁRIO", "60"},
          {"PIX TRANSFERÊNCIA", "45"},
          {"PIX QR-CODE", "47"}}},
        {"TabReal", "Banco Real", 356, L::Qualquer, "dbFormaLancamentoReal", "Real", "psqBancoReal1", "dbeCodBancoFornReal",
         {{"Crédito em Conta Corrente", "01"},
          {"Cheque Pagamento / Administrativo", "02"},
          {"DOC / TED", "03"},
          {"Recibo (OP à Disposição)", "10"},
          {"Pagamento de Contas e Tributos com Código de Barras", "11"},
          {"Tributo - DARF Normal", "16"},
          {"Tributo - GPS (Guia da Previdência Social)", "17"},
          {"Tributo - DARF Simples", "18"},
          {"Pagamento com Autenticação", "20"},
          {"Tributo - GARE SP ICMS", "22"},
          {"Tributo - GARE SP DR", "23"},
          {"Tributo - GARE SP ITCMD", "24"},
          {"Tributo - IPVA SP", "25"},
          {"Tributo - Licenciamento SP", "26"},
          {"Tributo - DPVAT SP", "27"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"Pagamento de Títulos de Outros Bancos", "31"},
          {"TED - Outra Titularidade", "41"},
          {"TED - Mesma Titularidade", "43"}}},
        {"TabHSBC", "HSBC", 399, L::Qualquer, "DBComboBox2", "HSBC", "SpeedButton8", "DBEdit6",
         {{"Crédito Conta Corrente", "01"},
          {"Crédito Administrativo", "02"},
          {"DOC - Documento de Crédito", "03"},
          {"Crédito em Conta Poupança", "05"},
          {"Emissão de Cheque Salário", "07"},
          {"Arrecadação de Tributos Federais", "34"},
          {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30"},
          {"Liquidação de Títulos em Carteira em outros Bancos", "31"},
          {" ", ""}}},
        {"TabUnibanco", "Unibanco", 409, L::Qualquer, "dbFormaLancamentoUnb", "Unb", "psqBancoUnb1", "dbeCodBancoFornUnb",
         {{"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01"},
          {"Crédito em Conta Corrente do Unibanco", "02"},
          {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03"},
          {"Ordem Pagamento/Cheque Administrativo", "04"},
          {"Liquidação de Títulos do Próprio Banco", "30"},
          {"Pagamento de Títulos de Outros Bancos", "31"},
          {"Tributo - DARF Simples", "05"},
          {"Tributo - DARF Normal", "06"},
          {"Tributo - GPS (Guia da Previdência Social)", "07"}}},
        {"tabSafra", "Safra", 422, L::Qualquer, "cmbSafraModalidade", "Safra", "btnSafraBancoFornecedor", "edtSafraBancoFornecedor", {}},
        {"tabSofisa", "Sofisa", 637, L::Qualquer, "cmbSofisaModalidade", "Sofisa", "btnSofisaBancoFornecedor", "edtSofisaBancoFornecedor", {}},
        {"TabCitibank", "CitiBank", 745, L::Qualquer, "dbFormaLancamentoCtb", "Ctb", "psqBancoCtb1", "dbeCodBancoFornCtb",
         {{"DOC COMPE", "071"},
          {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072"},
          {"Cheque administrativo", "073"},
          {"Pagamento de título bancário (Ficha de Compensação)", "081"},
          {"TED (novo)", "083"}}},
        {"TbSSicoob", "SICOOB", 756, L::Qualquer, "DBLkC_ModalidadeSicoob", "Sicoob", "SpeedButton29", "DBEdit156", {}},
    };
    return p;
}

// Returns the first row that fits both the bank and the layout, as a pointer into the static table
// that the caller must not delete. The result can be null, so it needs a test before it is passed
// on as the reference CodigoDaForma expects.
const PaginaBanco *PaginaDoBanco(int Banco, const QString &LeiautePagFor)
{
    // Blanks around the text are dropped, but the rest must match exactly, including case and the
    // inner space. " CNAB 240 " counts as CNAB 240, while "CNAB240" or an empty text counts as the
    // other layout.
    const bool cnab240 = LeiautePagFor.trimmed() == QLatin1String("CNAB 240");
    for (const PaginaBanco &p : PaginasBanco()) {
        if (p.Banco != Banco)
            continue;
        // Skips a row whose layout demand contradicts the one given; Qualquer passes both tests.
        // For 237 with "CNAB 240", TabBradesco is skipped because it asks for the other layout,
        // and the search goes on to TabBradescoCNAB240. With any other text TabBradesco is
        // returned at once. The two demands exclude each other, so the order of these two rows
        // does not affect the result.
        if ((p.Exige == L::Cnab240 && !cnab240) || (p.Exige == L::OutroLeiaute && cnab240))
            continue;
        return &p;
    }
    return nullptr;
}

// Searches only the list of the given page, so the page must be the one the caption was chosen on:
// "Crédito em Conta Poupança" gives "05" for bank 1 but finds nothing on the page of bank 409.
QString CodigoDaForma(const PaginaBanco &Pagina, const QString &Descricao)
{
    // Captions hold accented letters and are decoded as UTF-8, whereas the codes are plain digits,
    // for which Latin-1 is enough. The comparison is exact, trailing tabs included: on
    // TabBradescoCNAB240 "DOC/TED\t" gives "03", but "DOC/TED" without the tab does not match.
    // Editing a caption here therefore also stops texts stored with the old wording from being
    // found.
    for (const FormaLancamento &f : Pagina.Formas)
        if (QString::fromUtf8(f.Descricao) == Descricao)
            return QString::fromLatin1(f.Codigo);
    // Pages with an empty Formas, such as those of banks 41 and 756, end here for every caption,
    // so no code for them can come from this function.
    return QString();
}

const std::vector<FilialCitiBank> &FiliaisCitiBank()
{
    static const std::vector<FilialCitiBank> f{
        {"001", "SÃO PAULO"},      {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},     {"006", "RECIFE"},
        {"007", "SALVADOR"},       {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
        {"011", "PORTO ALEGRE"},   {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"},
    };
    return f;
}

// Builds one SELECT per branch, which lets the constant table be read like a query result without
// a database table behind it. The eleven branches give eleven SELECTs joined by ten UNION ALL.
QString SqlFiliaisCitiBank()
{
    QStringList linhas;
    // Both values go in through a single arg call, so a percent sign in the first would not be
    // taken for a placeholder. They are placed between single quotes as they stand, so a new
    // branch name must not contain one. The casts fix the column widths, which limits codes to 3
    // characters and names to 40.
    for (const FilialCitiBank &f : FiliaisCitiBank())
        linhas << QStringLiteral("SELECT CAST('%1' AS varchar(3)) AS \"Código\", CAST('%2' AS varchar(40)) AS \"Filial\"")
                      .arg(QString::fromUtf8(f.Codigo), QString::fromUtf8(f.Nome));
    // Joining puts the separator only between statements, so none is left over at the end. UNION
    // ALL keeps every row but promises no order; a caller that needs one has to sort.
    return linhas.join(QStringLiteral("\nUNION ALL\n"));
}
