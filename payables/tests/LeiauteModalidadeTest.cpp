// The layout rules of the payment modality window run on a row and controls
// held in memory: pages, panels, captions and defaults per bank and form of
// posting, the favoured-party defaults, and the same result when run twice.
#include "payables/LeiauteModalidade.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Decodes the UTF-8 literals of the case tables, so an accented caption such as "Exercício
// (MMAAAA)" can be compared with the QString the rules write. An empty literal gives a QString
// equal to a null one, so an expected "" matches both an emptied column and one that was not
// written.
QString S(const char *t) { return QString::fromUtf8(t); }

// A row, the payable and the window's controls in memory. A control not yet
// touched is visible and enabled.
class Tela : public AlvoLeiaute
{
public:
    // The rules write to linha alone; titulo and fornecedor are sources that the interface can
    // read but has no method to write. A test fills them directly before the run.
    std::map<QString, QString> linha, titulo, fornecedor;
    // These sets hold the exceptions: a name that is absent is visible, enabled and editable. An
    // expectation of "visible" therefore also passes for a control no rule touched, while an
    // expectation of "hidden" needs somebody to have hidden it.
    std::set<QString> escondidos, desabilitados, travados;
    // legendas collects what the rules write through Legenda. textos goes the other way: the tests
    // fill it and TextoExibido hands it to the rules as the text a control shows.
    std::map<QString, QString> legendas, textos;
    // Names are added and not taken out, so this tells that a page was activated at some point,
    // not which page was activated last.
    std::set<QString> ativas;
    // Kept as a list, because the order and the number of requested steps matter to the combo
    // tests. It is not part of estado().
    std::vector<AcaoLeiaute> acoes;
    // Without further setup a test runs on a stored row open for editing, outside the CNAB 240
    // layout. Defaults meant for new rows need inserindo set to true.
    bool inserindo = false, editando = true, cnab240 = false;
    // Left empty, it answers that the payable has no paying company; the payer defaults need a
    // test to fill it.
    std::optional<EmpresaPagadora> empresa;

    // Uses count and at because the method is const and operator[] would insert the column.
    // Reading a column that is not in the row gives a null QString and leaves the row as it was.
    QString Valor(const QString &c) const override { return linha.count(c) ? linha.at(c) : QString(); }
    // Writing an empty text keeps the column's key in the map. For estado() an emptied column thus
    // differs from one that was not written, although Valor reads the same for both.
    void Escreve(const QString &c, const QString &v) override { linha[c] = v; }
    bool Editando() const override { return editando; }
    bool Inserindo() const override { return inserindo; }
    bool Cnab240() const override { return cnab240; }
    QString DoTitulo(const QString &c) const override { return titulo.count(c) ? titulo.at(c) : QString(); }
    QString DoFornecedor(const QString &c) override { return fornecedor.count(c) ? fornecedor.at(c) : QString(); }
    // Holds the last length limit set for a control. It is not part of estado(), so the comparison
    // of two runs does not cover it.
    std::map<QString, int> limites;
    // Lives in the Tela, so a code stored during one AjustaLeiaute call can be read back in the
    // next call on the same object. A test of a change of code must therefore reuse its Tela
    // instead of building a new one.
    QString formaAnterior;
    void Limita(const QString &c, int m) override { limites[c] = m; }
    QString FormaAnterior() const override { return formaAnterior; }
    void GuardaFormaAnterior(const QString &c) override { formaAnterior = c; }
    bool Visivel(const QString &c) const override { return !escondidos.count(c); }
    // Showing removes the name from the hidden set and hiding adds it, so repeating a call changes
    // nothing. The casts to void are needed because erase and insert return different types, which
    // the conditional operator could not combine.
    void Mostra(const QString &c, bool v) override { v ? (void)escondidos.erase(c) : (void)escondidos.insert(c); }
    void Habilita(const QString &c, bool v) override { v ? (void)desabilitados.erase(c) : (void)desabilitados.insert(c); }
    // Read-only is recorded apart from disabled: a control locked here still counts as enabled for
    // habilitado(), and a test of one state says nothing about the other.
    void Edita(const QString &c, bool v) override { v ? (void)travados.erase(c) : (void)travados.insert(c); }
    void Legenda(const QString &c, const QString &t) override { legendas[c] = t; }
    void Ativa(const QString &p) override { ativas.insert(p); }
    QString TextoExibido(const QString &c) const override { return textos.count(c) ? textos.at(c) : QString(); }
    // Records the request without running it. What the real step would do to the row is not seen
    // here, so the expected columns are those the rules write themselves.
    void Executa(AcaoLeiaute a) override { acoes.push_back(a); }
    std::optional<EmpresaPagadora> EmpresaDoTitulo() override { return empresa; }

    // What a run leaves, to compare two runs.
    auto estado() const { return std::tuple(linha, escondidos, desabilitados, travados, legendas, ativas); }
    // Shorthands for the expectations, taking the plain literals of the case tables. Both answer
    // true for a control that was not touched.
    bool visivel(const char *c) const { return Visivel(S(c)); }
    bool habilitado(const char *c) const { return !desabilitados.count(S(c)); }
};

// One row of a table, filled by position. An empty list checks nothing, and the two flags at the
// end have defaults so that most rows can leave them out.
struct Caso {
    const char *nome;
    const char *banco, *codigo;
    // Loaded after the bank and the code, so a column named here would replace either of them if
    // it repeated their names.
    std::vector<std::pair<const char *, const char *>> colunas; // the row before
    // The four lists are positional and of the same type, so two of them swapped still compile.
    // For example, in "BB administrativo" the third holds the bank field that stays enabled and
    // the fourth the agency and digit fields that must be disabled.
    std::vector<const char *> visiveis, escondidos, habilitados, desabilitados;
    std::vector<std::pair<const char *, const char *>> depois; // columns and captions after
    // False is a claim too: verifica compares it with whether the first run requested a step, so a
    // case that leaves it out fails when a step is requested.
    bool grade = false;                                          // the bar-code grid rebuilt (or another step run)
    // Comes last, so a case that sets it has to spell out grade before it, as in "{}, false,
    // true": no columns to check, no step, CNAB 240.
    bool cnab240 = false;
};

// Each case run twice (the second run changes nothing) and checked.
void verifica(const std::vector<Caso> &casos)
{
    for (const Caso &c : casos) {
        // A new screen for each case keeps hidden controls and captions of one case out of the
        // next. It stays in the default mode, a stored row being edited.
        Tela t;
        t.cnab240 = c.cnab240;
        t.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = S(c.banco);
        t.linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = S(c.codigo);
        for (const auto &[k, v] : c.colunas)
            t.linha[S(k)] = S(v);
        // Spells out the starting state: the note panel is visible before the run. A case that
        // lists it as hidden passes because the rules hid it.
        t.Mostra(QStringLiteral("pnlObservacao"), true);
        AjustaLeiaute(t);
        // A copy of the row, the control states, the captions and the activated pages, taken
        // before the second run can change them.
        const auto uma = t.estado();
        // Counted before the second run, which may request the same steps again. The check of
        // c.grade is thus about the first run.
        const size_t acoes = t.acoes.size();
        AjustaLeiaute(t);
        // Compares the containers key by key, so a column that the second run merely adds as empty
        // also fails. Steps, length limits and the stored previous code are outside the
        // comparison. The check is not fatal, and the lists below are still tested.
        EXPECT_EQ(t.estado(), uma) << c.nome;
        for (const char *v : c.visiveis)
            EXPECT_TRUE(t.visivel(v)) << c.nome << ": " << v;
        for (const char *v : c.escondidos)
            EXPECT_FALSE(t.visivel(v)) << c.nome << ": " << v;
        for (const char *v : c.habilitados)
            EXPECT_TRUE(t.habilitado(v)) << c.nome << ": " << v;
        for (const char *v : c.desabilitados)
            EXPECT_FALSE(t.habilitado(v)) << c.nome << ": " << v;
        for (const auto &[k, v] : c.depois) {
            // Columns and captions share one list, and the row wins. FINALIDADE_DOC is found in
            // linha, while lblExercicioBB is not a column and is read from legendas; a name found
            // in neither reads as empty. The lookup may insert an empty caption, harmless here
            // because the runs were compared before.
            const QString obtido = t.linha.count(S(k)) ? t.linha[S(k)] : t.legendas[S(k)];
            EXPECT_EQ(obtido, S(v)) << c.nome << ": " << k;
        }
        // Tests both directions: a case with grade needs at least one requested step, and one
        // without it must have none. Which step it was is not checked.
        EXPECT_EQ(acoes > 0, c.grade) << c.nome;
    }
}

} // namespace

// Covers banks 1, 33, 399 and 275, the last two as examples where a credit page is left visible.
// Pairs of cases isolate one condition: bank 1 with code 11 keeps FINALIDADE_DOC at 20 when
// PAGAMENTO_FGTS is 1, but gets 98 when it is 0.
TEST(LeiauteModalidade, RegrasPorBancoEFormaDeLancamento)
{
    // After the name, bank and code, the positions are: columns before, visible, hidden, enabled,
    // disabled, columns and captions after, and the step flag. In "BB próprio banco" the final
    // true expects a requested step for code 30, while the DARF cases expect none.
    const std::vector<Caso> casos = {
        {"BB crédito em conta", "1", "01", {}, {"TabCreditoCCBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "pnlTipoServPagBB"},
         {"TabDupBancariaBB", "TabTributoBB", "ckPagFGTSBB", "TabPix", "pnlObservacao"},
         {"dbeCodBancoForn", "dbAgFornBB", "rgTipoServicoBB/0", "rgTipoServicoDupBB"}, {}, {}},
        {"BB administrativo", "1", "02", {}, {"TabCreditoCCBB"}, {}, {"dbeCodBancoForn"}, {"dbAgFornBB", "dbDigCcFornBB"}, {}},
        {"BB cartão salário", "1", "04", {}, {}, {"pnlTipoServPagBB"}, {}, {}, {}},
        {"BB poupança", "1", "05", {}, {}, {}, {}, {"rgTipoServicoBB/0"}, {}},
        {"BB OP", "1", "10", {}, {}, {}, {}, {"dbeCodBancoForn", "dbCcFornBB"}, {}},
        {"BB próprio banco", "1", "30", {}, {"TabDupBancariaBB"}, {"TabCreditoCCBB"}, {}, {"rgTipoServicoDupBB"}, {}, true},
        {"BB contas com FGTS", "1", "11", {{"PAGAMENTO_FGTS", "1"}, {"FINALIDADE_DOC", "20"}},
         {"TabDupBancariaBB", "TabTributoBB", "pnlFGTSBB", "pnlFavorecidoBB", "ckPagFGTSBB"},
         {"TabCreditoCCBB", "pnlDadosFavorecidoBB", "pnlDataExercicioBB", "pnlParcelaTributoBB"}, {}, {},
         {{"FINALIDADE_DOC", "20"}}, true},
        {"BB contas sem FGTS", "1", "11", {{"PAGAMENTO_FGTS", "0"}, {"FINALIDADE_DOC", "20"}}, {"TabDupBancariaBB"},
         {"TabTributoBB", "pnlFGTSBB"}, {}, {}, {{"FINALIDADE_DOC", "98"}}, true},
        {"BB DARF", "1", "16", {}, {"TabTributoBB", "pnlDataExercicioBB", "pnlValorOutrasEntidadesBB"},
         {"TabCreditoCCBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "pnlFGTSBB", "pnlTipoServicoTributoBB",
          "pnlReceitaTributoBB"},
         {}, {}, {{"lblExercicioBB", "Exercício (DDMMAAAA)"}}},
        {"BB DARJ", "1", "21", {}, {"pnlIeTributoBB"}, {"pnlValorOutrasEntidadesBB"}, {}, {},
         {{"lblExercicioBB", "Exercício (MMAAAA) / N° Parcela"}}},
        {"BB GARE", "1", "23", {}, {"pnlParcelaTributoBB", "pnlValorOutrasEntidadesBB", "pnlIeTributoBB", "pnlDividaAtivaTributoBB"},
         {"pnlReceitaTributoBB"}, {}, {}, {{"lblExercicioBB", "Exercício (MMAAAA)"}}},
        // A code the table does not list leaves the pages; the rules of every code still run.
        {"BB código fora da tabela", "1", "06", {}, {"TabCreditoCCBB", "TabTributoBB"}, {"ckPagFGTSBB"}, {},
         {}, {}},
        {"Santander crédito", "33", "01", {{"DESCRICAO_MODALIDADE", "Crédito em Conta Corrente"}},
         {"TabCreditoCCSantander", "pnlObservacao", "pnlTipoServicoSantander"},
         {"TabDupBancariaSantander", "pnlTipoContaSantander", "pnlCamaraCompensacaoSantander", "pnlFGTSSantander"}, {},
         {"dbeCodBancoFornSantander", "psqBancoSantander1"}, {{"TabCreditoCCSantander", "Crédito em Conta Corrente"}}},
        {"Santander DOC/TED", "33", "03", {}, {"pnlTipoContaSantander", "pnlCamaraCompensacaoSantander", "pnlObservacao"}, {},
         {"dbeCodBancoFornSantander", "psqBancoSantander1"}, {}, {}},
        {"Santander OCT", "33", "35", {}, {"TabCreditoCCSantander"}, {"pnlObservacao", "pnlTipoContaSantander"}, {}, {}, {}},
        {"Santander contas", "33", "11", {{"DESCRICAO_MODALIDADE", "Contas"}},
         {"TabContasTributosComCodigoBarrasSantander"}, {"TabCreditoCCSantander", "pnlObservacao"}, {}, {},
         {{"FINALIDADE_DOC", "98"}, {"TabContasTributosComCodigoBarrasSantander", "Contas"}}, true},
        {"Santander DARF", "33", "16", {{"DESCRICAO_MODALIDADE", "Tributo - DARF Normal"}},
         {"TabTributoSantander", "pnlDataExercicioSantander", "pnlTipoServicoTributoSantander",
          "pnlValorOutrasEntidadesSantander"},
         {"pnlFavorecidoSantander", "pnlFGTSSantander", "pnlReceitaTributoSantander"},
         {"lblReferenciaTributoSantander", "dbeReferenciaTributoSantander"}, {},
         {{"lblExercicioSantander", "Exercício (\"DDMMAAAA\")"},
          {"TabTributoSantander", "Tributos e Impostos SEM código de barras - Tributo - DARF Normal"}}},
        {"Santander GPS", "33", "17", {}, {}, {}, {}, {"dbeReferenciaTributoSantander"},
         {{"lblExercicioSantander", "Exercício (\"MMAAAA\")"}}},
        {"Santander IPVA", "33", "26", {}, {"TabIpvaSantander"}, {"TabTributoSantander", "pnlDadosFavorecidoSantander"}, {},
         {}, {}},
        {"Santander fora da tabela", "33", "99", {}, {"TabCreditoCCSantander"}, {"pnlObservacao"}, {}, {}, {}},
        // HSBC and banks outside every list: only the PIX page and the note are hidden.
        {"HSBC", "399", "01", {}, {"TabCreditoCCBB"}, {"TabPix", "pnlObservacao"}, {"dbeCodBancoForn"}, {}, {}},
        {"banco sem regras", "275", "01", {}, {"TabCreditoCCBB"}, {"TabPix"}, {}, {}, {}},
    };
    verifica(casos);
}

// Bradesco (both layouts), Itaú, Banco Real, Unibanco and Citibank.
TEST(LeiauteModalidade, RegrasDosOutrosBancos)
{
    // Bank 237 appears with two sets of pages, chosen by the last flag: code 31 with CNAB 240
    // shows TabDupBancariaBradesco, while code 30 without it shows TabDDA. There Panel14 depends
    // on the payee's bank: hidden when it is empty or 237, shown for 341. A name such as
    // rgTipoServicoItau/3 is a key of its own, apart from the item ending in /0.
    const std::vector<Caso> casos = {
        {"Bradesco 240 DARF", "237", "16", {},
         {"TabTributoBradesco", "pnlDataExercicioBradesco", "pnlValorOutrasEntidadesBradesco", "pnlCodigoPagamentoBradesco",
          "pnlTipoServicoTributoBradesco", "pnlNumReferenciaBradesco", "pnlFavorecidoBradesco"},
         {"TabCreditoCCBradesco", "pnlDadosFavorecidoBradesco", "pnlReceitaTributoBradesco", "pnlHonorarioBradesco", "TabPix"},
         {"rgTipoServicoBradesco/3"}, {"rgTipoServicoBradesco/0", "rgTipoServicoDupBradesco/0"},
         {{"lblExercicioBradesco", "Exercício (DDMMAAAA)"}}, false, true},
        // Only 16 shows the payment code and the reference.
        {"Bradesco 240 GPS", "237", "17", {}, {"pnlDataExercicioBradesco"},
         {"pnlCodigoPagamentoBradesco", "pnlNumReferenciaBradesco"}, {}, {},
         {{"lblExercicioBradesco", "Exercício (MMAAAA)"}}, false, true},
        {"Bradesco 240 GARE", "237", "22", {}, {"pnlHonorarioBradesco", "pnlIeTributoBradesco"}, {"pnlCodigoPagamentoBradesco"},
         {}, {}, {}, false, true},
        {"Bradesco 240 IPVA", "237", "25", {}, {"TabIpvaBradeco", "pnlFavorecidoBradesco"},
         {"TabTributoBradesco", "pnlDadosFavorecidoBradesco"}, {}, {}, {}, false, true},
        {"Bradesco 240 DPVAT", "237", "27", {}, {"TabIpvaBradeco"}, {"TabTributoBradesco"}, {}, {}, {}, false, true},
        {"Bradesco 240 contas", "237", "11", {}, {"TabContasTributosComCodigoBarras"}, {"TabDupBancariaBradesco"}, {}, {},
         {}, true, true},
        {"Bradesco 240 títulos", "237", "31", {}, {"TabDupBancariaBradesco"}, {"TabCreditoCCBradesco"},
         {"rgTipoServicoDupBradesco/0", "rgTipoServicoDupBradesco/1", "rgTipoServicoBradesco/2", "rgTipoServicoBradesco/8"},
         {"rgTipoServicoDupBradesco/2", "rgTipoServicoBradesco/0"}, {}, true, true},
        {"Bradesco 240 cheque", "237", "02", {}, {"TabCreditoCCBradesco", "pnlDadosFavorecidoBradesco"}, {},
         {"rgTipoServicoBradesco/0"}, {"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco"},
         {}, false, true},
        {"Bradesco 240 PIX", "237", "45", {{"FINALIDADE_DOC", "07"}}, {"TabPix"},
         {"TabCreditoCCBradesco", "TabDupBancariaBradesco", "TabTributoBradesco", "TabContasTributosComCodigoBarras"},
         {"cxDBRG_tipo_chave_pix", "DBM_chave_pix"}, {"DBM_pix_qrcode"}, {{"FINALIDADE_DOC", "01"}}, false, true},
        {"Bradesco 240 QR", "237", "47", {}, {"TabPix"}, {"TabCreditoCCBradesco"}, {"DBM_pix_qrcode"},
         {"cxDBRG_tipo_chave_pix", "DBM_chave_pix"}, {}, false, true},
        {"Bradesco arquivo DDA sem banco", "237", "30", {}, {"TabDDA", "PageControl2"}, {"Panel14", "TabSheet_terceiro"}, {},
         {}, {{"TabDDA", "Rastreamento de Titulos (DDA)"}}},
        {"Bradesco arquivo DDA do 237", "237", "30", {{"CODIGO_BANCO_FORNECEDOR", "237"}}, {}, {"Panel14"}, {}, {}, {}},
        {"Bradesco arquivo DDA de outro", "237", "30", {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {"Panel14"}, {}, {}, {}, {}},
        {"Bradesco arquivo TED CIP", "237", "07", {}, {"TabSheet_doc"}, {"TabSheet_cc"}, {}, {}, {{"TabSheet_doc", "TED CIP"}}},
        // The credit page stays as it was on a tax code.
        {"Itaú DARF", "341", "16", {},
         {"TabCreditoCCItau", "TabTributoItau", "pnlCodigoPagamento", "pnlNumReferenciaItau", "pnlFavorecidoItau"},
         {"TabDupBancariaItau", "TabIpvaItau", "tbPIX", "pnlDadosFavorecidoItau", "pnlHonorarioItau"},
         {"rgTipoServicoItau/3"}, {"rgTipoServicoItau/0"}, {{"lblExercicioItau", "Exercício (DDMMAAAA)"}}},
        {"Itaú concessionárias", "341", "13", {}, {"TabDupBancariaItau"}, {"pnlPagadorItau", "TabCreditoCCItau"},
         {"rgTipoServicoDupItau/0", "rgTipoServicoItau/2"}, {"rgTipoServicoDupItau/2"}, {}, true},
        {"Itaú títulos", "341", "30", {}, {"pnlPagadorItau"}, {}, {}, {}, {}, true},
        {"Itaú cartão salário", "341", "60", {}, {"TabCreditoCCItau"}, {"TabTributoItau"}, {"rgTipoServicoItau/4"},
         {"rgTipoServicoItau/0", "rgTipoServicoItau/3"}, {}},
        {"Itaú PIX", "341", "45", {}, {"tbPIX", "TabCreditoCCItau"}, {"TabDupBancariaItau", "TabTributoItau"},
         {"cxTipoChave", "memoChave"}, {"memoQRCode"}, {{"FINALIDADE_DOC", "20"}}},
        {"Itaú QR", "341", "47", {}, {"tbPIX"}, {}, {"memoQRCode"}, {"cxTipoChave", "memoChave"}, {}},
        {"Real crédito", "356", "01", {}, {"TabCreditoCCReal", "pnlFavorecidoReal"},
         {"pnlDataExercicio", "pnlFGTSReal", "ckPagFGTSReal", "TabTributoReal"}, {"rgTipoServicoDupReal"},
         {"dbeCodBancoFornReal", "psqBancoReal1"}, {}},
        {"Real OP", "356", "10", {}, {}, {}, {"dbeCodBancoFornReal"}, {"dbCcFornReal", "dbDigCcFornReal"}, {}},
        {"Real contas com FGTS", "356", "11", {{"PAGAMENTO_FGTS", "1"}, {"FINALIDADE_DOC", "22"}},
         {"TabDupBancariaReal", "TabTributoReal", "pnlFGTSReal", "ckPagFGTSReal"},
         {"pnlDataExercicio", "pnlValorOutrasEntidadesReal", "pnlDadosFavorecidoReal"}, {}, {}, {{"FINALIDADE_DOC", "22"}},
         true},
        {"Real contas sem FGTS", "356", "11", {{"PAGAMENTO_FGTS", "0"}}, {"TabDupBancariaReal"}, {"TabTributoReal", "pnlFGTSReal"},
         {}, {}, {{"FINALIDADE_DOC", "98"}}, true},
        {"Real DARF", "356", "16", {}, {"TabTributoReal", "pnlDataExercicio", "pnlValorOutrasEntidadesReal"},
         {"pnlFavorecidoReal", "pnlFGTSReal", "pnlReceitaTributoReal"}, {"lblReferenciaTributo", "dbeReferenciaTributo"}, {},
         {{"lblExercicio", "Exercício (\"DDMMAAAA\")"}}},
        {"Real GPS", "356", "17", {}, {}, {}, {}, {"lblReferenciaTributo", "dbeReferenciaTributo"},
         {{"lblExercicio", "Exercício (\"MMAAAA\")"}}},
        {"Real IPTU sem posição na lista", "356", "19", {}, {"TabTributoReal", "pnlTipoServicoTributoReal"},
         {"pnlDataExercicio", "pnlValorOutrasEntidadesReal", "pnlParcelaTributoReal"}, {}, {}, {}},
        {"Real IPVA", "356", "25", {}, {"TabIpvaReal", "pnlParcelaIpvaReal"}, {"TabTributoReal"}, {}, {}, {}},
        {"Real DPVAT", "356", "27", {}, {"TabIpvaReal"}, {"pnlParcelaIpvaReal"}, {}, {}, {}},
        {"Real títulos", "356", "31", {}, {"TabDupBancariaReal"}, {}, {}, {"rgTipoServicoDupReal"}, {}, true},
        {"Unibanco sem código", "409", "", {}, {}, {"pnlReceitaTributoUnb", "psqCodPagGPSUnb"},
         {"rgTipoServicoUnb/4", "rgTipoServicoUnb/5"},
         {"rgTipoServicoUnb/0", "rgTipoServicoUnb/3", "rgCamaraCompensacaoUnb/2"}, {}},
        {"Unibanco crédito", "409", "01", {}, {"TabCreditoCCUnb"}, {"TabTributoUnb"},
         {"rgTipoServicoUnb/0", "rgCamaraCompensacaoUnb/2"}, {"rgTipoServicoUnb/4"}, {}},
        {"Unibanco GPS", "409", "07", {},
         {"TabTributoUnb", "pnlTipoDocumentoTribUnb", "psqCodPagGPSUnb", "pnlDataExercicioUnb", "pnlFavorecidoUnb"},
         {"pnlReceitaTributoUnb", "pnlDadosFavorecidoUnb", "pnlFGTSUnb", "pnlIeTributoUnb"}, {"dbeReferenciaTributoUnb"}, {},
         {{"lblExercicioUnb", "Exercício (AAAAMM)"}}},
        {"Unibanco DARF Simples", "409", "05", {}, {"pnlReceitaTributoUnb"}, {"pnlTipoDocumentoTribUnb"}, {},
         {"lblReferenciaTributoUnb", "dbeReferenciaTributoUnb"}, {{"lblExercicioUnb", "Exercício (AAAAMMDD)"}}},
        {"Citibank cheque", "745", "073", {}, {"TabCreditoCCCtb", "pnlFilialCCCtb", "pnlDadosFavorecidoCtb"},
         {"TabDupBancariaCtb"}, {}, {}, {}, true},
        {"Citibank DOC", "745", "071", {}, {"TabCreditoCCCtb"}, {"pnlFilialCCCtb"}, {}, {}, {}, true},
        {"Citibank ficha", "745", "081", {}, {"TabDupBancariaCtb"}, {"TabCreditoCCCtb", "pnlFilialCCCtb"}, {}, {}, {}, true},
    };
    // The shared check also proves that a second pass over these layouts leaves the same state,
    // which matters for codes whose rules rewrite a column, such as 45 of bank 237 turning
    // FINALIDADE_DOC from 07 into 01.
    verifica(casos);
}

// What a rule leaves alone: Itaú's CC tab on a tax code, the file-transfer
// tracking page beside the third party's after 31, and the finality items
// no code names.
TEST(LeiauteModalidade, OQueAsRegrasNaoTocam)
{
    // The counterpart of the "Itaú DARF" case above. There the credit page starts visible and
    // stays so; here it starts hidden and must stay hidden. Together they show that a tax code
    // leaves the page alone rather than setting it.
    Tela itau;
    itau.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = S("341");
    itau.linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = S("22");
    // Hidden by hand, because an untouched control counts as visible and the test could not tell
    // "left alone" from "shown".
    for (const char *c : {"TabCreditoCCItau", "rgTipoServicoItau/9"})
        itau.escondidos.insert(S(c));
    // Items 9 and 10 start disabled for the same reason: if a rule enabled them, they would drop
    // out of this set and the count below would fall.
    itau.desabilitados = {S("rgTipoServicoItau/9"), S("rgTipoServicoItau/10"), S("rgTipoServicoBradesco/12")};
    AjustaLeiaute(itau);
    EXPECT_FALSE(itau.visivel("TabCreditoCCItau"));
    EXPECT_TRUE(itau.visivel("TabTributoItau"));
    // A set counts a name as 0 or 1, so a sum of 2 means both items are still disabled.
    EXPECT_EQ(itau.desabilitados.count(S("rgTipoServicoItau/9")) + itau.desabilitados.count(S("rgTipoServicoItau/10")), 2u);

    // cnab240 stays false, so bank 237 uses the file-transfer pages here.
    Tela bradesco;
    bradesco.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = S("237");
    bradesco.linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = S("30");
    AjustaLeiaute(bradesco);
    // The code changes on the same Tela, so the second run starts from the pages that code 30
    // left. A new screen would lose the very state this test is about.
    bradesco.linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = S("31");
    AjustaLeiaute(bradesco);
    // AjustaLeiaute leaves the tracking page visible beside the new one. Choosing the code through
    // AplicaEntrada hides it, as the end of PaginasDoArquivoBradescoEDoHsbc checks; the two paths
    // must stay different.
    EXPECT_TRUE(bradesco.visivel("TabDDA"));
    EXPECT_TRUE(bradesco.visivel("TabSheet_terceiro"));
    EXPECT_FALSE(bradesco.visivel("TabSheet_cc"));

    // One screen serves the three codes, so pages and captions carry over from one to the next, as
    // when a user changes the code in an open window.
    Tela cnab;
    cnab.cnab240 = true;
    cnab.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = S("237");
    for (const char *codigo : {"01", "16", "45"}) {
        // Set again for each code, so that an item enabled by one code is reported for that code
        // and not for the following ones as well.
        cnab.desabilitados = {S("rgTipoServicoBradesco/9"), S("rgTipoServicoBradesco/16")};
        cnab.linha[QStringLiteral("MODALIDADE_PAGAMENTO")] = S(codigo);
        AjustaLeiaute(cnab);
        // Both items must still be disabled after a credit, a tax and a PIX code; the code is
        // printed to tell which of the three failed.
        EXPECT_EQ(cnab.desabilitados.count(S("rgTipoServicoBradesco/9")) + cnab.desabilitados.count(S("rgTipoServicoBradesco/16")),
                  2u)
            << codigo;
    }
}

// The posting lists' choices: each position's code and defaults, for a new
// row and for a stored one.
TEST(LeiauteModalidade, EscolhaNasListasDeLancamento)
{
    // One choice in a posting list. The bank, the layout flag and the position go to
    // FormaEscolhida as arguments, while novo sets the mode of the screen.
    struct CasoForma {
        const char *nome;
        int banco;
        bool cnab240, novo;
        // Counted from 0, the first entry being "Real crédito no próprio banco". The value -1
        // stands for no entry chosen and comes with an empty code; the row then keeps its
        // MODALIDADE_PAGAMENTO of 20 but still loses the favoured name.
        int posicao;
        const char *codigo;
        std::vector<std::pair<const char *, const char *>> antes, depois;
        // Compared for each case, so the entries that leave it out also check that the choice is
        // not reported as PIX.
        bool pix = false;
    };
    // A complete set of payee bank data. Cases start from it to show which parts a choice clears:
    // code 02 of bank 237 drops agency and account but keeps the bank, while PIX drops the bank as
    // well.
    const std::vector<std::pair<const char *, const char *>> conta{
        {"CODIGO_BANCO_FORNECEDOR", "237"}, {"BANCO_CREDITO", "Bradesco"}, {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
        {"DIGITO_AGENCIA_FORNECEDOR", "2"}, {"CONTA_CORRENTE_FORNECEDOR", "12345"}, {"DIGITO_CONTA_FORNECEDOR", "6"}};
    // Takes the list by value and appends the account columns, so the caller's own columns come
    // first. The row is loaded in this order, and a column named in both would end with the value
    // from conta.
    const auto mais = [&](std::vector<std::pair<const char *, const char *>> v) {
        v.insert(v.end(), conta.begin(), conta.end());
        return v;
    };
    // Cases come in contrasting groups. For bank 356 and code 11, a new row gets FINALIDADE_DOC 22
    // with FGTS and 98 without, while a stored row keeps its 30. For bank 745, the cheque keeps
    // branch 003 and the DOC clears it.
    const std::vector<CasoForma> casos = {
        {"Bradesco DARF guarda o INSS", 237, true, true, 22, "16", {{"CODIGO_PARAMETRO_PAG_INSS", "5"}},
         {{"MODALIDADE_PAGAMENTO", "16"}, {"CODIGO_PARAMETRO_PAG_INSS", "5"}, {"TIPO_PESSOA_FAVORECIDO", "F"},
          {"TIPO_CONTRIBUINTE", "2"}, {"FINALIDADE_DOC", "01"}}},
        {"Bradesco outra forma limpa o INSS", 237, true, false, 16, "31",
         {{"CODIGO_PARAMETRO_PAG_INSS", "5"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "9"}, {"FINALIDADE_DOC", "03"}},
         {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_PARAMETRO_PAG_INSS", ""}, {"ID_PARAMETRO_PAGAMENTO_INSS", ""},
          {"FINALIDADE_DOC", "03"}}},
        {"Bradesco IPVA", 237, true, false, 31, "25", {}, {{"MODALIDADE_PAGAMENTO", "25"}}},
        {"Bradesco cheque sem conta", 237, true, false, 2, "02", mais({}),
         {{"CODIGO_BANCO_FORNECEDOR", "237"}, {"CODIGO_AGENCIA_FORNECEDOR", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}}},
        {"Bradesco PIX com a chave do fornecedor", 237, true, false, 18, "45", mais({{"PIX_QRCODE", "000201"}}),
         {{"CHAVE_PIX", "pagamentos@aurora.com.br"}, {"TIPO_CHAVE", "02"}, {"CODIGO_BANCO_FORNECEDOR", ""},
          {"BANCO_CREDITO", ""}, {"CONTA_CORRENTE_FORNECEDOR", ""}, {"PIX_QRCODE", ""}},
         true},
        {"Bradesco PIX guarda a chave da linha", 237, true, false, 18, "45", {{"CHAVE_PIX", "+5511987654321"}, {"TIPO_CHAVE", "01"}},
         {{"CHAVE_PIX", "+5511987654321"}, {"TIPO_CHAVE", "01"}}, true},
        {"Bradesco QR sem chave", 237, true, false, 17, "47", mais({{"CHAVE_PIX", "x"}, {"TIPO_CHAVE", "04"}}),
         {{"CHAVE_PIX", ""}, {"TIPO_CHAVE", ""}, {"CODIGO_AGENCIA_FORNECEDOR", ""}}, true},
        {"Itaú OP sem conta", 341, false, true, 6, "10", mais({}),
         {{"MODALIDADE_PAGAMENTO", "10"}, {"CODIGO_BANCO_FORNECEDOR", "237"}, {"CONTA_CORRENTE_FORNECEDOR", ""},
          {"FINALIDADE_DOC", "20"}}},
        {"Itaú PIX", 341, false, false, 21, "45", {{"FINALIDADE_DOC", "98"}},
         {{"FINALIDADE_DOC", "20"}, {"TIPO_CHAVE", "02"}}, true},
        {"Real contas nova com FGTS", 356, false, true, 4, "11", {{"PAGAMENTO_FGTS", "1"}},
         {{"FINALIDADE_DOC", "22"}, {"TIPO_CONTRIBUINTE", "2"}}},
        {"Real contas nova sem FGTS", 356, false, true, 4, "11", {{"PAGAMENTO_FGTS", "0"}}, {{"FINALIDADE_DOC", "98"}}},
        {"Real contas guardada", 356, false, false, 4, "11", {{"PAGAMENTO_FGTS", "0"}, {"FINALIDADE_DOC", "30"}},
         {{"FINALIDADE_DOC", "30"}}},
        {"Real crédito no próprio banco", 356, false, false, 0, "01",
         {{"TIPO_CONTRIBUINTE", "2"}, {"ID_CONTRIBUINTE", "7"}, {"RAZAO_SOCIAL_FAVORECIDO", "Aurora"}},
         {{"CODIGO_BANCO_FORNECEDOR", "356"}, {"TIPO_CONTRIBUINTE", ""}, {"ID_CONTRIBUINTE", ""},
          {"RAZAO_SOCIAL_FAVORECIDO", "Aurora"}}},
        {"Real DPVAT", 356, false, false, 14, "27", {{"RAZAO_SOCIAL_FAVORECIDO", "Aurora"}, {"TIPO_PESSOA_FAVORECIDO", "J"}},
         {{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}, {"RAZAO_SOCIAL_FAVORECIDO", ""},
          {"TIPO_PESSOA_FAVORECIDO", ""}}},
        {"Real sem posição", 356, false, false, -1, "", {{"MODALIDADE_PAGAMENTO", "20"}, {"RAZAO_SOCIAL_FAVORECIDO", "Aurora"}},
         {{"MODALIDADE_PAGAMENTO", "20"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}}},
        {"Unibanco crédito no próprio banco", 409, false, true, 1, "02", {},
         {{"CODIGO_BANCO_FORNECEDOR", "409"}, {"FINALIDADE_DOC", "2"}, {"CODIGO_COMPENSACAO", "5"}}},
        {"Unibanco DARF Simples", 409, false, true, 6, "05", {},
         {{"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}}},
        {"Citibank cheque guarda a filial", 745, false, false, 2, "073",
         {{"CODIGO_FILIAL", "003"}, {"FINALIDADE_DOC", "20"}, {"CODIGO_COMPENSACAO", "018"}},
         {{"CODIGO_FILIAL", "003"}, {"FINALIDADE_DOC", ""}, {"CODIGO_COMPENSACAO", ""}}},
        {"Citibank DOC limpa a filial", 745, false, false, 0, "071", {{"CODIGO_FILIAL", "003"}}, {{"CODIGO_FILIAL", ""}}},
    };
    for (const CasoForma &c : casos) {
        Tela t;
        t.cnab240 = c.cnab240;
        t.inserindo = c.novo;
        // The supplier has a PIX key in all these cases. Code 45 must take it when the row has no
        // key and leave it when the row brings its own, so "+5511987654321" with type 01 survives.
        t.fornecedor = {{S("CHAVE_PIX"), S("pagamentos@aurora.com.br")}, {S("TIPO_CHAVE"), S("02")}};
        // Written as text for rules that read the row; it has to be the same bank as the number
        // passed to FormaEscolhida below.
        t.linha[QStringLiteral("CODIGO_BANCO_MODALIDADE")] = QString::number(c.banco);
        for (const auto &[k, v] : c.antes)
            t.linha[S(k)] = S(v);
        // The call writes the code and its defaults straight into the row and returns whether the
        // form is PIX. AjustaLeiaute is not run, so what is checked below comes from the choice
        // alone.
        const EscolhaForma e = FormaEscolhida(t, c.banco, c.cnab240, c.posicao, S(c.codigo));
        EXPECT_EQ(e.Pix, c.pix) << c.nome;
        // Reads through Valor, so an expected "" accepts a column that was emptied as well as one
        // that was not created.
        for (const auto &[k, v] : c.depois)
            EXPECT_EQ(t.Valor(S(k)), S(v)) << c.nome << ": " << k;
    }
}

// Two sources give the page's caption, and the text shown in the list has to win over the
// description stored in the row.
TEST(LeiauteModalidade, SantanderTextoDaListaSobreADescricaoEBancoComFavorecido)
{
    Tela t;
    // The stored description is deliberately different from the list's text, so the caption tells
    // which of the two was used.
    t.linha = {{S("CODIGO_BANCO_MODALIDADE"), S("33")}, {S("MODALIDADE_PAGAMENTO"), S("30")},
               {S("DESCRICAO_MODALIDADE"), S("antiga")}};
    t.textos[S("dbFormaLancamentoSantander")] = S("Liquidação de Títulos do Próprio Banco");
    // A code other than 0 means the payable has a favoured party of its own; the field for the
    // payee's bank is then expected to be disabled.
    t.titulo[S("CODIGO_FAVORECIDO")] = S("7");
    AjustaLeiaute(t);
    EXPECT_EQ(t.legendas[S("TabDupBancariaSantander")], S("Liquidação de Títulos do Próprio Banco"));
    // ativas remembers activations, so this proves that the run brought up the bank's own page,
    // not merely that the page is visible.
    EXPECT_TRUE(t.ativas.count(S("TabSantander")));
    EXPECT_FALSE(t.habilitado("dbeCodBancoFornSantander"));
}

TEST(LeiauteModalidade, PadroesDoFavorecidoPagadorESacador)
{
    // Builds a screen for code 01 whose payable carries the supplier's data. CODIGO_FAVORECIDO is
    // "0", which the rules treat as no favoured party, so the supplier is the source until a test
    // puts in another number.
    const auto tela = [](const char *banco, bool novo) {
        Tela t;
        t.inserindo = novo;
        t.linha = {{S("CODIGO_BANCO_MODALIDADE"), S(banco)}, {S("MODALIDADE_PAGAMENTO"), S("01")}};
        t.titulo = {{S("RAZAO_SOCIAL_FORNECEDOR"), S("Aurora Ltda")}, {S("TIPO_PESSOA_FORNECEDOR"), S("J")},
                    {S("CGC_FORNECEDOR"), S("11222333000181")}, {S("CODIGO_FAVORECIDO"), S("0")}};
        return t;
    };
    // A new row takes the supplier; a stored one keeps what it has.
    {
        Tela t = tela("1", true);
        AjustaLeiaute(t);
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_FAVORECIDO")], S("Aurora Ltda"));
        EXPECT_EQ(t.linha[S("CNPJ_CPF_FAVORECIDO")], S("11222333000181"));
        // The same payable on a stored row. The name must stay empty although the supplier has
        // one, because filling it would alter a saved posting just by opening it.
        Tela u = tela("1", false);
        AjustaLeiaute(u);
        EXPECT_EQ(u.Valor(S("RAZAO_SOCIAL_FAVORECIDO")), QString());
    }
    // The payable's favoured party goes over the supplier.
    {
        Tela t = tela("1", true);
        // With 9 instead of 0 the favoured party replaces the supplier's name, document and person
        // type, and its account fills the payee's bank, agency and account columns.
        t.titulo[S("CODIGO_FAVORECIDO")] = S("9");
        t.titulo[S("RAZAO_FAVORECIDO")] = S("Beta SA");
        t.titulo[S("CGC_FAVORECIDO")] = S("12345678909");
        t.titulo[S("TIPO_PESSOA_FAVORECIDO_CCE")] = S("F");
        t.titulo[S("CODIGO_BANCO_FAVORECIDO_CCE")] = S("341");
        t.titulo[S("AGENCIA_FAVORECIDO_CCE")] = S("0042");
        t.titulo[S("CONTA_FAVORECIDO_CCE")] = S("009911");
        AjustaLeiaute(t);
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_FAVORECIDO")], S("Beta SA"));
        EXPECT_EQ(t.linha[S("TIPO_PESSOA_FAVORECIDO")], S("F"));
        EXPECT_EQ(t.linha[S("CNPJ_CPF_FAVORECIDO")], S("12345678909"));
        EXPECT_EQ(t.linha[S("CODIGO_BANCO_FORNECEDOR")], S("341"));
        EXPECT_EQ(t.linha[S("CODIGO_AGENCIA_FORNECEDOR")], S("0042"));
        EXPECT_EQ(t.linha[S("CONTA_CORRENTE_FORNECEDOR")], S("009911"));
    }
    // Itaú: the drawer copies the favoured party and the payer is the local
    // company, only where they are empty.
    {
        Tela t = tela("341", true);
        // The values are given by position: name, person type, document. The checks below expect
        // the first and the last in the payer's columns.
        t.empresa = EmpresaPagadora{S("Kavro Matriz"), S("J"), S("99888777000166")};
        // The favoured party is already in the row, so the drawer has to be copied from these
        // values and not from the supplier named in the payable.
        t.linha[S("RAZAO_SOCIAL_FAVORECIDO")] = S("Gama");
        t.linha[S("CNPJ_CPF_FAVORECIDO")] = S("98765432100");
        t.linha[S("TIPO_PESSOA_FAVORECIDO")] = S("F");
        t.linha[S("RAZAO_SOCIAL_PAGADOR")] = S("Outra");
        AjustaLeiaute(t);
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_SACADOR")], S("Gama"));
        EXPECT_EQ(t.linha[S("CNPJ_CPF_SACADOR")], S("98765432100"));
        EXPECT_EQ(t.linha[S("TIPO_PESSOA_SACADOR")], S("F"));
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_PAGADOR")], S("Outra"));
        // The payer is filled as a group decided by the name. With "Outra" typed, the document
        // stays empty too; otherwise the row would join one payer's name to another's document.
        EXPECT_EQ(t.Valor(S("CNPJ_CPF_PAGADOR")), QString());
        // Emptying the name allows the payer to be filled on the next run, while a drawer's name
        // of its own is put in at the same time to check that this run does not overwrite it.
        t.linha[S("RAZAO_SOCIAL_PAGADOR")].clear();
        t.linha[S("RAZAO_SOCIAL_SACADOR")] = S("Delta");
        AjustaLeiaute(t);
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_PAGADOR")], S("Kavro Matriz"));
        EXPECT_EQ(t.linha[S("CNPJ_CPF_PAGADOR")], S("99888777000166"));
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_SACADOR")], S("Delta"));
    }
    // Bradesco CNAB 240 tax page: the name panel is shown, the document one
    // hidden; the name stays, the document and person type go.
    {
        // The supplier has a name, a document and a person type, yet the last two must end empty:
        // data behind a hidden panel would be saved without the user seeing it.
        Tela t = tela("237", true);
        t.cnab240 = true;
        t.linha[S("MODALIDADE_PAGAMENTO")] = S("16");
        AjustaLeiaute(t);
        EXPECT_EQ(t.linha[S("RAZAO_SOCIAL_FAVORECIDO")], S("Aurora Ltda"));
        EXPECT_EQ(t.linha[S("CNPJ_CPF_FAVORECIDO")], QString());
        EXPECT_EQ(t.linha[S("TIPO_PESSOA_FAVORECIDO")], QString());
    }
    // A row shown for consulting is not written.
    {
        Tela t = tela("1", true);
        // Set against inserindo being true, which would otherwise bring in the supplier. The
        // editing state therefore has to be tested before the defaults for new rows.
        t.editando = false;
        AjustaLeiaute(t);
        EXPECT_EQ(t.Valor(S("RAZAO_SOCIAL_FAVORECIDO")), QString());
    }
}

// Calls DefineModalidadeBancoBrasil directly, without AjustaLeiaute, so the expected columns are
// the work of that function alone.
TEST(LeiauteModalidade, PadroesDoBancoDoBrasilPorForma)
{
    // codigo is the code being chosen, not the one in the row, which starts at 01 in all cases.
    // With an empty choice a new row still gets FINALIDADE_DOC 20 and keeps its 01.
    const struct {
        const char *codigo;
        bool novo;
        std::vector<std::pair<const char *, const char *>> depois;
    } casos[] = {
        {"01", false, {{"CODIGO_BANCO_FORNECEDOR", "1"}, {"TIPO_CONTRIBUINTE", ""}, {"CODIGO_PARAMETRO_PAG_INSS", ""}}},
        {"02", false, {{"CONTA_CORRENTE_FORNECEDOR", ""}, {"CODIGO_BANCO_FORNECEDOR", "237"}}},
        {"04", false, {{"FINALIDADE_DOC", "30"}}},
        {"10", false, {{"CODIGO_BANCO_FORNECEDOR", ""}, {"CODIGO_AGENCIA_FORNECEDOR", ""}, {"TIPO_CONTRIBUINTE", "2"}}},
        {"18", true, {{"FINALIDADE_DOC", "98"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}},
        {"31", false, {{"FINALIDADE_DOC", "11"}}},
        {"", true, {{"FINALIDADE_DOC", "20"}, {"MODALIDADE_PAGAMENTO", "01"}}},
    };
    for (const auto &c : casos) {
        Tela t;
        t.inserindo = c.novo;
        // The starting values make clearing visible. Code 02 empties account 9911 and keeps bank
        // 237, code 10 empties the bank and agency 0042, and code 01 replaces bank 237 by 1. For
        // code 31, the expected 11 is the value already there.
        t.linha = {{S("CODIGO_BANCO_MODALIDADE"), S("1")}, {S("MODALIDADE_PAGAMENTO"), S("01")},
                   {S("CODIGO_BANCO_FORNECEDOR"), S("237")}, {S("CODIGO_AGENCIA_FORNECEDOR"), S("0042")},
                   {S("CONTA_CORRENTE_FORNECEDOR"), S("9911")}, {S("TIPO_CONTRIBUINTE"), S("2")},
                   {S("FINALIDADE_DOC"), S("11")}, {S("CODIGO_PARAMETRO_PAG_INSS"), S("2100")}};
        DefineModalidadeBancoBrasil(t, S(c.codigo));
        for (const auto &[k, v] : c.depois)
            EXPECT_EQ(t.Valor(S(k)), S(v)) << c.codigo << ": " << k;
    }
    // Another bank's row is left alone.
    Tela t;
    // The function looks at the bank in the row before it acts. Code 01 would clear the INSS
    // parameter of a row of bank 1; here 2100 has to survive.
    t.linha = {{S("CODIGO_BANCO_MODALIDADE"), S("33")}, {S("CODIGO_PARAMETRO_PAG_INSS"), S("2100")}};
    DefineModalidadeBancoBrasil(t, S("01"));
    EXPECT_EQ(t.Valor(S("CODIGO_PARAMETRO_PAG_INSS")), S("2100"));
}

// The Bradesco file-transfer and HSBC combos: a choice sets the code's page,
// caption, field states and defaults; the showing of a stored row the same
// page and states without defaults.
TEST(LeiauteModalidade, PaginasDoArquivoBradescoEDoHsbc)
{
    // Like Caso, but for AplicaEntrada: the lists of fields are about read-only state instead of
    // enabled state, and the steps are compared one by one.
    struct CasoCombo {
        const char *nome;
        // A reference, so the page description is not copied. It is bound to b or h, which live
        // until the end of the test, longer than the cases.
        const PaginaDeCombo &pagina;
        const char *codigo;
        // escolha tells a choice made by the user from the showing of a stored row. With code 01
        // of bank 237, a choice clears INSTRUCAO and hides TabDDA, while a showing keeps both the
        // "x" and the page.
        bool escolha, novo;
        std::vector<std::pair<const char *, const char *>> antes;
        std::vector<const char *> visiveis, escondidos, editaveis, travados;
        std::vector<std::pair<const char *, const char *>> depois; // columns and captions
        // The exact steps expected, in order. An empty list requires that none was requested.
        std::vector<AcaoLeiaute> acoes;
    };
    const PaginaDeCombo &b = PaginaBradescoArquivo(), &h = PaginaHsbc();
    // The payee's bank decides several cases. For code 31 of bank 237 the collection exit is
    // requested when a bank is filled in, and not when it is empty. For code 31 of bank 399, a
    // choice empties the payee's bank if it is 399 itself and keeps 341.
    const std::vector<CasoCombo> casos = {
        {"crédito novo", b, "01", true, true, {{"INSTRUCAO", "x"}},
         {"TabSheet_cc", "AdrockRadioGroup5", "Label45"},
         {"TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp", "TabDDA", "AdrockDBDateTimeEdit1"}, {"DBEdit1"}, {},
         {{"INSTRUCAO", ""}, {"TIPO_DOCUMENTO", "05"}, {"TabSheet_cc", "Crédito em Conta Corrente"}}, {}},
        {"crédito mostrado", b, "01", false, false, {{"INSTRUCAO", "x"}, {"TIPO_DOCUMENTO", "01"}}, {"TabSheet_cc", "TabDDA"},
         {"TabSheet_doc"}, {"DBEdit1"}, {}, {{"INSTRUCAO", "x"}, {"TIPO_DOCUMENTO", "01"}}, {}},
        {"cheque", b, "02", true, false, {}, {"TabSheet_ChequeOp"}, {"TabSheet_cc"}, {}, {"DBEdit1"}, {}, {}},
        {"tempo real", b, "05", true, false, {}, {"AdrockDBDateTimeEdit1", "Label3"}, {"AdrockRadioGroup5"}, {"DBEdit1"}, {},
         {{"TabSheet_cc", "Crédito em Conta Corrente Real Time"}}, {}},
        {"TED CIP novo", b, "07", true, true, {}, {"TabSheet_doc", "AdrockDBDateTimeEdit4"}, {}, {}, {"DBEdit1"},
         {{"CAMPO_LIVRE", "C"}, {"TabSheet_doc", "TED CIP"}}, {AcaoLeiaute::CliqueTipoDoc}},
        {"DOC", b, "03", true, false, {}, {"TabSheet_doc"}, {"AdrockDBDateTimeEdit4"}, {"DBEdit1"}, {},
         {{"CAMPO_LIVRE", ""}}, {AcaoLeiaute::CliqueTipoDoc}},
        {"terceiro com banco", b, "31", true, false, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {"TabSheet_terceiro"},
         {"TabSheet_cc", "TabDDA"}, {}, {"DBEdit1"}, {}, {AcaoLeiaute::SaidaBancoCobranca}},
        {"terceiro sem banco", b, "31", true, false, {}, {}, {}, {}, {}, {}, {}},
        {"terceiro mostrado", b, "31", false, false, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {"TabSheet_terceiro", "TabDDA"},
         {"TabSheet_cc"}, {}, {}, {}, {}},
        {"DDA outro banco", b, "30", true, false, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {"TabDDA", "Panel14"}, {"TabSheet_cc"}, {},
         {}, {}, {}},
        {"DDA Bradesco", b, "30", true, false, {{"CODIGO_BANCO_FORNECEDOR", "237"}}, {}, {"Panel14"}, {}, {}, {}, {}},
        {"DDA mostrado", b, "30", false, false, {}, {"TabSheet_cc", "Panel14"}, {}, {}, {}, {}, {}},
        {"HSBC crédito", h, "01", true, true, {{"CODIGO_PARAMETRO_PAG_INSS", "2100"}}, {"TabSheet1"},
         {"TabSheet2", "Label17", "DBEdit11", "SpeedButton9"}, {"AdrockDBRadioGroup12", "DBEdit7", "DBEdit8", "DBEdit3"}, {},
         {{"TIPO_CONTA", "1"}, {"CODIGO_BANCO_FORNECEDOR", "399"}, {"CODIGO_PARAMETRO_PAG_INSS", ""}},
         {AcaoLeiaute::SaidaBancoCredito}},
        {"HSBC crédito banco 237", h, "01", true, false, {{"CODIGO_BANCO_FORNECEDOR", "237"}}, {}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", "237"}, {"TIPO_CONTA", ""}}, {AcaoLeiaute::SaidaBancoCredito}},
        {"HSBC administrativo", h, "02", true, false, {}, {}, {}, {"DBEdit7", "DBEdit9"}, {"DBEdit8", "DBEdit10"}, {},
         {AcaoLeiaute::SaidaBancoCredito}},
        {"HSBC poupança", h, "05", true, false, {}, {}, {}, {"DBEdit8"}, {"DBEdit7"}, {{"TIPO_CONTA", "2"}},
         {AcaoLeiaute::SaidaBancoCredito}},
        {"HSBC tributos", h, "34", true, false, {}, {"Label17", "DBEdit11", "DBText4", "SpeedButton9"}, {}, {},
         {"AdrockDBRadioGroup12", "DBEdit7", "DBEdit10"}, {{"FINALIDADE_DOC", "95"}, {"TabSheet1", "Arrecadação de Tributos Federeais"}},
         {AcaoLeiaute::SaidaBancoCredito}},
        {"HSBC cobrança própria", h, "30", true, false, {}, {"TabSheet2"}, {"TabSheet1"}, {}, {},
         {{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}, {"CODIGO_BANCO_FORNECEDOR", "399"}}, {AcaoLeiaute::SaidaBancoCobranca}},
        {"HSBC outros bancos 399", h, "31", true, false, {{"CODIGO_BANCO_FORNECEDOR", "399"}}, {"TabSheet2"}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", ""}, {"TabSheet2", "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"}}, {}},
        {"HSBC outros bancos 341", h, "31", true, false, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {}, {}, {}, {},
         {{"CODIGO_BANCO_FORNECEDOR", "341"}}, {}},
        {"HSBC outros bancos mostrado", h, "31", false, false, {{"CODIGO_BANCO_FORNECEDOR", "341"}, {"TIPO_CONTA", "2"}}, {}, {},
         {}, {}, {{"TIPO_CONTA", "2"}, {"TabSheet2", "Liquidação de Títulos em Carteira em outros Bancos"}},
         {AcaoLeiaute::SaidaBancoCobranca}},
        {"HSBC em branco", h, "", true, false, {{"TIPO_CONTA", "2"}}, {"TabSheet1", "TabSheet2"}, {}, {}, {}, {{"TIPO_CONTA", "2"}},
         {}},
    };
    for (const CasoCombo &c : casos) {
        Tela t;
        t.inserindo = c.novo;
        // Taken from the page under test, so the row cannot name a different bank from the one
        // whose rules are applied.
        t.linha[S("CODIGO_BANCO_MODALIDADE")] = QString::number(c.pagina.Banco);
        t.linha[S("MODALIDADE_PAGAMENTO")] = S(c.codigo);
        for (const auto &[k, v] : c.antes)
            t.linha[S(k)] = S(v);
        AplicaEntrada(t, c.pagina, c.escolha);
        for (const char *v : c.visiveis)
            EXPECT_TRUE(t.visivel(v)) << c.nome << ": " << v;
        for (const char *v : c.escondidos)
            EXPECT_FALSE(t.visivel(v)) << c.nome << ": " << v;
        // Checks the read-only set directly. A field in neither list is not checked, so a case
        // names those its code is expected to lock or leave free.
        for (const char *v : c.editaveis)
            EXPECT_FALSE(t.travados.count(S(v))) << c.nome << ": " << v;
        for (const char *v : c.travados)
            EXPECT_TRUE(t.travados.count(S(v))) << c.nome << ": " << v;
        for (const auto &[k, v] : c.depois) {
            // Here the caption comes first and the row second, the reverse of verifica. The names
            // of columns and controls do not overlap in these cases, so the order does not alter a
            // result.
            const QString obtido = t.legendas.count(S(k)) ? t.legendas[S(k)] : t.Valor(S(k));
            EXPECT_EQ(obtido, S(v)) << c.nome << ": " << k;
        }
        // Compares the whole list, so a step requested twice or in another order fails as well.
        EXPECT_EQ(t.acoes, c.acoes) << c.nome;
    }
    // Code 31 after 30: the tracking page is hidden by the choice.
    Tela t;
    t.linha = {{S("CODIGO_BANCO_MODALIDADE"), S("237")}, {S("MODALIDADE_PAGAMENTO"), S("30")}};
    // Choosing 30 first leaves the tracking page showing; the second choice then has a page to
    // hide.
    AplicaEntrada(t, b, true);
    t.linha[S("MODALIDADE_PAGAMENTO")] = S("31");
    AplicaEntrada(t, b, true);
    EXPECT_FALSE(t.visivel("TabDDA"));
    EXPECT_TRUE(t.visivel("TabSheet_terceiro"));
    // Visibility alone would not prove the change, since an untouched page counts as visible; the
    // activation shows that code 31 really selected its page.
    EXPECT_EQ(t.ativas.count(S("TabSheet_terceiro")), 1u);
}

// The credit exits of the payee's bank, one table of cases per variant.
TEST(LeiauteModalidade, SaidasDoBancoDeCredito)
{
    // A small register with two banks. Comparing as numbers makes "001" and "1" the same bank, and
    // empty or non-numeric text becomes 0, which is not found.
    const NomeDoBanco nomes = [](const QString &c) -> std::optional<QString> {
        if (c.toInt() == 1)
            return S("Banco do Brasil");
        if (c.toInt() == 341)
            return S("Itaú");
        return std::nullopt;
    };
    // banco is what the column holds and texto what the field shows when it is left; they are
    // separate because the exits receive both. The next two are the name and the clearing code
    // expected afterwards.
    struct CasoSaida {
        SaidaCredito variante;
        const char *banco, *texto, *credito, *compensacao;
        const char *mensagem;
        bool aborta;
    };
    // The variants differ mostly on an unknown or empty bank. For 999, Estrita reports and aborts,
    // Avisada reports without aborting, and ComLimpeza and Silenciosa clear the name without a
    // message. Empty, ComLimpeza clears the name and Estrita keeps it. Bank 1 in the BancoDoBrasil
    // variant also clears the clearing code.
    const CasoSaida casos[] = {
        {SaidaCredito::Estrita, "341", "341", "Itaú", "700", "", false},
        {SaidaCredito::Estrita, "999", "999", "", "700", "Banco do Fornecedor não Localizado! Por favor, verifique!", true},
        {SaidaCredito::Estrita, "", " ", "antigo", "700", "", false}, // emptied: the name stays
        {SaidaCredito::ComLimpeza, "", "", "", "700", "", false},
        {SaidaCredito::ComLimpeza, "999", "999", "", "700", "", false},
        {SaidaCredito::BancoDoBrasil, "1", "1", "Banco do Brasil", "", "", false},
        {SaidaCredito::BancoDoBrasil, "341", "341", "Itaú", "700", "", false},
        {SaidaCredito::BancoDoBrasil, "", "", "antigo", "700", "", false},
        {SaidaCredito::Avisada, "999", "999", "", "700", "Banco não encontrado. Verifique!", false},
        {SaidaCredito::Avisada, "341", "341", "Itaú", "700", "", false},
        {SaidaCredito::Silenciosa, "0", "0", "antigo", "700", "", false},
        {SaidaCredito::Silenciosa, "999", "999", "", "700", "", false},
    };
    for (const CasoSaida &c : casos) {
        Tela t;
        // "antigo" and 700 are there to be kept, replaced or cleared, so each outcome gives a
        // different result in the checks.
        t.linha = {{S("CODIGO_BANCO_FORNECEDOR"), S(c.banco)}, {S("BANCO_CREDITO"), S("antigo")},
                   {S("CODIGO_COMPENSACAO"), S("700")}};
        const ResultadoSaida r = SaidaBancoCredito(t, c.variante, S(c.texto), nomes);
        // These cases have no name, so the variant's number and the bank identify the one that
        // failed.
        const QString caso = QStringLiteral("%1/%2").arg(int(c.variante)).arg(S(c.banco));
        EXPECT_EQ(t.Valor(S("BANCO_CREDITO")), S(c.credito)) << caso.toStdString();
        EXPECT_EQ(t.Valor(S("CODIGO_COMPENSACAO")), S(c.compensacao)) << caso.toStdString();
        EXPECT_EQ(r.Mensagem, S(c.mensagem)) << caso.toStdString();
        EXPECT_EQ(r.Aborta, c.aborta) << caso.toStdString();
    }
}

// The collection exit: the same bank keeps the bar-code type, another bank
// takes its default, a bank without default keeps the old type.
TEST(LeiauteModalidade, SaidaDoBancoDeCobrancaETipoDeCodigoDeBarras)
{
    const NomeDoBanco nomes = [](const QString &c) -> std::optional<QString> {
        return c.toInt() == 341 ? std::optional<QString>(S("Itaú")) : std::nullopt;
    };
    // Default bar-code type for a bank, where 0 means it has none. It returns 7 for 341 and 9 for
    // 237; neither equals the 3 that the cases start with, so a changed type can be told from a
    // kept one.
    const TipoCodBarPadrao padrao = [](const QString &c) { return c.toInt() == 341 ? 7 : c.toInt() == 237 ? 9 : 0; };
    // novoCodBanco is the bank remembered from the last exit, tipo the bar-code type in the row,
    // and the fields from tipoDepois on are what the exit must leave or return.
    const struct {
        const char *banco, *novoCodBanco, *tipo;
        bool avisada;
        const char *tipoDepois, *novoDepois, *rotulo, *mensagem;
    } casos[] = {
        {"341", "341", "3", false, "3", "341", "Itaú", ""},
        {"237", "341", "3", false, "9", "237", "", ""},
        {"104", "341", "3", false, "3", "104", "", ""},
        {"341", "341", "", false, "7", "341", "Itaú", ""},
        {"104", "341", "3", true, "3", "104", "", "Banco não encontrado. Verifique!"},
    };
    // Traced: 341 after 341 keeps type 3, though its default is 7; with the type empty it takes
    // the 7. 237 after 341 takes 9. 104 after 341 has default 0 and keeps 3.
    for (const auto &c : casos) {
        Tela t;
        t.linha = {{S("CODIGO_BANCO_FORNECEDOR"), S(c.banco)}, {S("ID_TIPO_CODBAR"), S(c.tipo)}};
        // A variable of its own, because the exit changes it: after the call it must hold the bank
        // just left, for the next comparison.
        QString novo = S(c.novoCodBanco);
        const ResultadoCobranca r = SaidaBancoCobranca(t, c.avisada, S(c.banco), novo, nomes, padrao);
        EXPECT_EQ(t.Valor(S("ID_TIPO_CODBAR")), S(c.tipoDepois)) << c.banco;
        EXPECT_EQ(novo, S(c.novoDepois)) << c.banco;
        // The label comes back in the result, not through Legenda, and is empty for a bank the
        // register does not know, even when a bar-code type exists for it, as with 237.
        EXPECT_EQ(r.Rotulo, S(c.rotulo)) << c.banco;
        EXPECT_EQ(r.Saida.Mensagem, S(c.mensagem)) << c.banco;
    }
}

// Banrisul, Safra, Sofisa and Sicoob: the page rule and, on a new row, the
// field rule of the code, their lists tested by text search.
TEST(LeiauteModalidade, BancosDeListaNoBanco)
{
    // Builds the row, runs the rules once and returns the screen by value, so a test can read it
    // in one expression or change the code and run again on the same state.
    const auto roda = [](const char *banco, const char *codigo, bool novo,
                         std::vector<std::pair<const char *, const char *>> linha = {}) {
        Tela t;
        t.inserindo = novo;
        t.linha[S("CODIGO_BANCO_MODALIDADE")] = S(banco);
        t.linha[S("MODALIDADE_PAGAMENTO")] = S(codigo);
        for (const auto &[k, v] : linha)
            t.linha[S(k)] = S(v);
        // The supplier's key differs from the "ag 0100" used in the PIX cases, which shows whether
        // a key was kept or fetched.
        t.fornecedor = {{S("CHAVE_PIX"), S("pagamentos@aurora.com.br")}, {S("TIPO_CHAVE"), S("02")}};
        // The other banks' pages are not shown.
        for (const char *p : {"TabHSBC", "TabBradesco", "TabBradescoCNAB240", "pnlDadosFavorecidoBB", "pnlFavorecidoBB",
                              "pnlFavorecidoSantander", "pnlFavorecidoBradesco", "PnlFavorecidoSicoob",
                              "pnlFavorecidoReal", "pnlDadosFavorecidoReal", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb",
                              "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", "pnlFavorecidoItau"})
            t.escondidos.insert(S(p));
        // The panels above have to be hidden before this call: the rules can ask Visivel, and an
        // untouched panel of another bank would answer that it is shown.
        AjustaLeiaute(t);
        return t;
    };
    // A code no list names: no page; on a new row only the person and taxpayer defaults.
    {
        Tela t = roda("41", "99", true, {{"FINALIDADE_DOC", "77"}, {"CODIGO_BANCO_FORNECEDOR", "0"}});
        EXPECT_FALSE(t.visivel("pgcBanrisulTipoDocumentos"));
        EXPECT_FALSE(t.visivel("tabBanrisulContaCorrente"));
        // Joining the columns compares them in one go and shows all of them on failure. In
        // "F|2|77|" the last part is empty: the payee's bank of 0 was cleared, while the finality
        // 77 stayed.
        EXPECT_EQ(t.Valor(S("TIPO_PESSOA_FAVORECIDO")) + u'|' + t.Valor(S("TIPO_CONTRIBUINTE")) + u'|' +
                      t.Valor(S("FINALIDADE_DOC")) + u'|' + t.Valor(S("CODIGO_BANCO_FORNECEDOR")),
                  S("F|2|77|"));
        // A code outside the lists is not remembered as the previous one, so it cannot influence
        // what a later change of code clears.
        EXPECT_TRUE(t.formaAnterior.isEmpty());
    }
    // A one-character code matches every list holding that character.
    EXPECT_TRUE(roda("41", "1", false).visivel("tabBanrisulContaCorrente"));
    // Credit: Banrisul keeps what was typed, Sofisa and Sicoob write their defaults.
    const std::vector<std::pair<const char *, const char *>> digitados{
        {"FINALIDADE_TED", "9"}, {"FINALIDADE_DOC", "30"}, {"COMP_TIPO_SERVICO", "02"}};
    // The order is TED finality, DOC finality, service type and form of payment. The typed values
    // 9, 30 and 02 differ from the defaults 5, 20 and 01, so the joined text shows which were
    // overwritten.
    const auto padroes = [](const Tela &t) {
        return t.Valor(S("FINALIDADE_TED")) + u'|' + t.Valor(S("FINALIDADE_DOC")) + u'|' + t.Valor(S("COMP_TIPO_SERVICO")) +
               u'|' + t.Valor(S("INDICATIVO_FORMA_PAGAMENTO"));
    };
    // The form of payment was not typed, so 01 is filled in even by the bank that keeps the other
    // three.
    EXPECT_EQ(padroes(roda("41", "01", true, digitados)), S("9|30|02|01"));
    EXPECT_EQ(padroes(roda("637", "01", true, digitados)), S("5|20|01|01"));
    EXPECT_EQ(padroes(roda("756", "05", true, digitados)), S("5|20|01|01"));
    // From a collection code to a credit code the bar-code type goes; between credit codes it stays.
    {
        // Starts on a collection code so that the run leaves 30 behind as the previous code; the
        // change below is made on this same screen.
        Tela t = roda("41", "30", true, {{"ID_TIPO_CODBAR", "68111"}});
        EXPECT_EQ(t.Valor(S("FINALIDADE_DOC")), S("3"));
        EXPECT_TRUE(t.visivel("tabBanrisulTT"));
        t.linha[S("MODALIDADE_PAGAMENTO")] = S("01");
        // Put in by hand to see it emptied: the label with the bank's name has to go together with
        // the bar-code type.
        t.legendas[S("LblBancoFornBanrisul")] = S("Banrisul");
        AjustaLeiaute(t);
        EXPECT_EQ(t.Valor(S("ID_TIPO_CODBAR")), QString());
        EXPECT_EQ(t.legendas[S("LblBancoFornBanrisul")], QString());
        // The type was just cleared, so it is put back before going from 01 to 03. Both are credit
        // codes, and this time it must survive.
        t.linha[S("ID_TIPO_CODBAR")] = S("68111");
        t.linha[S("MODALIDADE_PAGAMENTO")] = S("03");
        AjustaLeiaute(t);
        EXPECT_EQ(t.Valor(S("ID_TIPO_CODBAR")), S("68111"));
        EXPECT_EQ(t.Valor(S("CODIGO_COMPENSACAO")), S("700"));
        EXPECT_FALSE(t.habilitado("rgpBanrisulCamaraCompensacao"));
    }
    // Banrisul 45: "Dados Bancários" keeps the bank data and the key; another key type takes the supplier's key.
    const std::vector<std::pair<const char *, const char *>> conta{
        {"CODIGO_BANCO_FORNECEDOR", "41"}, {"CODIGO_AGENCIA_FORNECEDOR", "0100"}, {"CHAVE_PIX", "ag 0100"}};
    {
        auto dados = conta;
        dados.push_back({"TIPO_CHAVE", "05"});
        // Key type 05 keeps agency 0100 and the row's key, with clearing code 009. Clearing the
        // account here would lose the very data that identifies the payee.
        Tela t = roda("41", "45", true, dados);
        EXPECT_EQ(t.Valor(S("CODIGO_AGENCIA_FORNECEDOR")) + u'|' + t.Valor(S("CHAVE_PIX")) + u'|' +
                      t.Valor(S("CODIGO_COMPENSACAO")),
                  S("0100|ag 0100|009"));
        EXPECT_TRUE(t.habilitado("pnlBanrisulPix"));
        EXPECT_FALSE(t.travados.count(S("edt_Banrisul_chave_pix")));
        // The same account with type 03. Now the agency must go, and both key and type come from
        // the supplier, so the type ends as 02 and not as the 03 typed.
        auto chave = conta;
        chave.push_back({"TIPO_CHAVE", "03"});
        Tela u = roda("41", "45", true, chave);
        EXPECT_EQ(u.Valor(S("CODIGO_AGENCIA_FORNECEDOR")) + u'|' + u.Valor(S("CHAVE_PIX")) + u'|' + u.Valor(S("TIPO_CHAVE")),
                  S("|pagamentos@aurora.com.br|02"));
    }
    // Sofisa and Sicoob: the page rule writes the clearing code on a stored row only; the field rule on a new one.
    EXPECT_EQ(roda("637", "41", false, {{"CODIGO_COMPENSACAO", "700"}}).Valor(S("CODIGO_COMPENSACAO")), S("018"));
    // The opposite of the collection case: on a credit code the stored 700 is emptied.
    EXPECT_EQ(roda("756", "01", false, {{"CODIGO_COMPENSACAO", "700"}}).Valor(S("CODIGO_COMPENSACAO")), QString());
    EXPECT_EQ(roda("756", "43", true).Valor(S("CODIGO_COMPENSACAO")), S("018"));
    // On a new row the credit code has to remove the 018 that belongs to the collection codes,
    // such as 43 in the line above.
    EXPECT_EQ(roda("637", "01", true, {{"CODIGO_COMPENSACAO", "018"}}).Valor(S("CODIGO_COMPENSACAO")), QString());
    // Tax pages: the tax controls only for 16, the exercise's caption and size.
    {
        Tela t = roda("41", "17", false);
        EXPECT_TRUE(t.visivel("tabBanrisulTributo"));
        EXPECT_FALSE(t.visivel("edtBanrisulTributoCodPagamento"));
        EXPECT_FALSE(t.visivel("PnlBanrisulFavorecido"));
        EXPECT_EQ(t.legendas[S("LblExercicioBanrisul")], S("Exercício (MMAAAA)"));
        // The limit follows the caption: MMAAAA has six characters. For code 16 the limit below is
        // 8.
        EXPECT_EQ(t.limites[S("edtExercicioBanrisul")], 6);
        // The reference 123 stays because code 16 uses it, while the bar-code type is cleared and
        // the finality becomes 3.
        Tela u = roda("756", "16", true, {{"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"ID_TIPO_CODBAR", "68109"}});
        EXPECT_TRUE(u.visivel("Edt_CodigoPagamentoSicoob"));
        EXPECT_EQ(u.limites[S("DBEditExercicioSicoob")], 8);
        EXPECT_EQ(u.Valor(S("NUMERO_REFERENCIA_TRIBUTO")) + u'|' + u.Valor(S("ID_TIPO_CODBAR")) + u'|' +
                      u.Valor(S("FINALIDADE_DOC")),
                  S("123||3"));
        // Under code 22 the same reference has to be cleared, so that a number typed for another
        // tax does not stay in the row.
        EXPECT_EQ(roda("637", "22", true, {{"NUMERO_REFERENCIA_TRIBUTO", "123"}}).Valor(S("NUMERO_REFERENCIA_TRIBUTO")),
                  QString());
    }
    // Safra: the cheque page's caption, the clearing house of DOC fixed, the collection defaults.
    {
        // This bank's codes are letters, not numbers, so code comparisons cannot rely on
        // converting them to integers.
        Tela t = roda("422", "CHQ", false);
        EXPECT_EQ(t.legendas[S("tabSafraContaCorrente")], S("Cheque Administrativo"));
        EXPECT_FALSE(t.visivel("pnlSafraCamaraCompensacao"));
        // The clearing house is written as 01 and its group disabled, so the user cannot change
        // the value the DOC requires. The row had no document type, and it becomes OUT.
        Tela u = roda("422", "DOC", false);
        EXPECT_EQ(u.Valor(S("CODIGO_COMPENSACAO")) + u'|' + u.Valor(S("TIPO_DOCUMENTO")), S("01|OUT"));
        EXPECT_FALSE(u.habilitado("rgpSafraCamaraCompensacao"));
        // A document type already in the row, DUP, is kept, while the empty form of payment gets
        // 01.
        Tela v = roda("422", "COB", false, {{"TIPO_DOCUMENTO", "DUP"}});
        EXPECT_EQ(v.legendas[S("tabSafraTitulo")], S("Liquidação de cobrança"));
        EXPECT_EQ(v.Valor(S("TIPO_DOCUMENTO")) + u'|' + v.Valor(S("INDICATIVO_FORMA_PAGAMENTO")), S("DUP|01"));
        EXPECT_FALSE(v.acoes.empty());
    }
    // Sofisa PIX: QR code's page with the service "Crédito em Conta".
    {
        // Code 47 opens the field for the QR code and disables the key, since the payment is
        // identified by one or the other. The finality is written on a stored row too.
        Tela t = roda("637", "47", false);
        EXPECT_TRUE(t.visivel("tabSofisaPIX"));
        EXPECT_TRUE(t.habilitado("edt_sofisa_pix_qrcode"));
        EXPECT_FALSE(t.habilitado("edt_Sofisa_chave_pix"));
        EXPECT_EQ(t.Valor(S("FINALIDADE_DOC")), S("01"));
    }
}
