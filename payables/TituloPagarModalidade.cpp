/*
 * Reads, prepares and checks the rows that divide a payable title among forms of payment. One
 * column table drives both the list query and the description of what is written, so the two agree
 * on names and order. The title's totals, read by LeTotalModalidade, feed the value proposed for a
 * new row and the limit applied when a row is checked. ChecaModalidade runs numbered steps in
 * order and stops at the first refusal; some steps also write to the row, so a refused row may
 * already be changed.
 */
#include "payables/TituloPagarModalidade.h"

#include "foundation/Rotinas.h"
#include "foundation/U_KAVRO.h"
#include "foundation/ValidaDocumento.h"
#include "payables/RegrasPagar_p.h"
#include "platform/db/Database.h"

#include <cfenv>
#include <cmath>

using RegrasPagar::campo;

namespace TituloPagarModalidadeSQL {

namespace {

// One column of the row: the select's expression (none: M.COLUMN) and
// whether the insert and the update write it.
struct ColunaModalidade {
    // Serves as the result column's name in the query and, for a written column, as the table's
    // column name.
    const char *Coluna;
    // An expression may use only the aliases that Lista joins: M, F, CE, BC, BM, PI and TOT.
    const char *Leitura = nullptr;
    // Must be false for a value taken from a joined table or computed, because Tabela passes on
    // every column marked true.
    bool Gravada = true;
};

// The columns in the order of the record's insert statement. The payee's
// account, person type and PIX key fall back to the supplier's (F) and the
// first active account of the supplier's entity (CE): a save of a row whose
// own columns were empty stores what it showed.
const std::vector<ColunaModalidade> &Colunas()
{
    // A new column needs an entry here only, and both Lista and Tabela pick it up. The four blocks
    // at the end cut the digitable line at positions 1, 13, 25 and 37, 12 characters each, which
    // covers its first 48 characters.
    static const std::vector<ColunaModalidade> c{
        {"ID_TITULO_PAGAR_MODALIDADE"},
        {"SEQUENCIAL_TITULO_PAGAR"},
        {"VALOR"},
        {"MODALIDADE_PAGAMENTO"},
        {"RAZAO_SOCIAL_FAVORECIDO"},
        {"TIPO_PESSOA_FAVORECIDO", "COALESCE(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA)"},
        {"CNPJ_CPF_FAVORECIDO"},
        {"CODIGO_BANCO_FORNECEDOR", "COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CE.CODIGO_BANCO)"},
        {"CODIGO_AGENCIA_FORNECEDOR", "COALESCE(M.CODIGO_AGENCIA_FORNECEDOR, F.CODIGO_AGENCIA, CE.AGENCIA)"},
        {"DIGITO_AGENCIA_FORNECEDOR", "COALESCE(M.DIGITO_AGENCIA_FORNECEDOR, F.DIGITO_AGENCIA, CE.DIGITO_AGENCIA)"},
        {"CONTA_CORRENTE_FORNECEDOR", "COALESCE(M.CONTA_CORRENTE_FORNECEDOR, F.CONTA_CORRENTE, CE.CONTA)"},
        {"DIGITO_CONTA_FORNECEDOR", "COALESCE(M.DIGITO_CONTA_FORNECEDOR, F.DIGITO_CONTA_CORRENTE, CE.DIGITO_CONTA)"},
        {"TIPO_DOCUMENTO"},
        {"CAMPO_LIVRE"},
        {"FINALIDADE_DOC"},
        {"TIPO_CONTA"},
        {"INSTRUCAO"},
        {"CARTEIRA"},
        {"VALOR_DOCUMENTO"},
        {"FATOR_VENCIMENTO"},
        {"CODIGO_BANCO"},
        {"CODIGO_EMPRESA_LOCAL"},
        {"DIGITO_CODIGO_BARRA"},
        {"NOSSO_NUMERO"},
        {"HORA_CONSULTA_SALDO"},
        {"CODIGO_BANCO_MODALIDADE"},
        {"CODIGO_COMPENSACAO"},
        {"ID_PARAMETRO_PAGAMENTO_INSS"},
        {"DESCRICAO_MODALIDADE"},
        {"TIPO_CONTRIBUINTE"},
        {"ID_CONTRIBUINTE"},
        {"NOME_CONTRIBUINTE"},
        {"CODIGO_RECEITA_TRIBUTO"},
        {"NUMERO_REFERENCIA_TRIBUTO"},
        {"CODIGO_DIVIDA_ATIVA"},
        {"INSCRICAO_ESTADUAL"},
        {"NUMERO_PARCELA_NOTIFICACAO"},
        {"EXERCICIO"},
        {"RENAVAM"},
        {"UNIDADE_FEDERATIVA"},
        {"CODIGO_MUNICIPIO"},
        {"PLACA"},
        {"VALOR_RECEITA_BRUTA_ACUMULADA"},
        {"PAGAMENTO_FGTS"},
        {"ID_FGTS"},
        {"NUMERO_LACRE_CONECT_SOCIAL"},
        {"DIGITO_LACRE_CONECT_SOCIAL"},
        {"CODIGO_FILIAL"},
        {"LINHA_DIGITAVEL_BOLETO"},
        {"VALOR_HONORARIO"},
        {"CODIGO_INDICE"},
        {"CODIGO_BARRA_BOLETO"},
        {"VALOR_OUTRAS_ENTIDADES"},
        {"ID_TIPO_CODBAR"},
        {"NOVO_RENAVAM"},
        {"CODIGO_RASTREAMENTO"},
        {"RECONHECIMENTO_DIVIDA"},
        {"CODIGO_MOTIVO_ALEGACAO"},
        {"MOEDA"},
        {"DATA_VENCIMENTO_BOLETO"},
        {"DATA_PAGAMENTO_BOLETO"},
        {"RAZAO_SOCIAL_PAGADOR"},
        {"TIPO_PESSOA_PAGADOR"},
        {"CNPJ_CPF_PAGADOR"},
        {"RAZAO_SOCIAL_SACADOR"},
        {"TIPO_PESSOA_SACADOR"},
        {"CNPJ_CPF_SACADOR"},
        {"TIPO_CHAVE", "COALESCE(M.TIPO_CHAVE, F.TIPO_CHAVE)"},
        {"CHAVE_PIX", "COALESCE(M.CHAVE_PIX, F.CHAVE_PIX)"},
        {"PIX_QRCODE"},
        {"INDICATIVO_FORMA_PAGAMENTO"},
        {"COMP_TIPO_SERVICO"},
        {"FINALIDADE_TED"},
        // Read only: names, layout, INSS parameter, totals, digitable-line blocks.
        {"BANCO_CREDITO", "BC.NOME", false},
        {"BANCO_MODALIDADE", "BM.NOME", false},
        {"LEIAUTE_PAGFOR", "BM.LEIAUTE_PAGFOR", false},
        {"CODIGO_PARAMETRO_PAG_INSS", "PI.CODIGO", false},
        {"DESCRICAO_PARAMETRO_PAG_INSS", "SUBSTR(PI.DESCRICAO, 1, 250)", false},
        {"VALOR_TOTAL_LIQUIDADO", "TOT.VALOR_TOTAL_LIQUIDADO", false},
        {"VALOR_TOTAL_REJEITADO", "TOT.VALOR_TOTAL_REJEITADO", false},
        {"VALOR_TOTAL_LANCADO", "TOT.VALOR_TOTAL_LANCADO", false},
        {"LINHA_DIGITAVEL_BLOCO1", "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12)", false},
        {"LINHA_DIGITAVEL_BLOCO2", "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12)", false},
        {"LINHA_DIGITAVEL_BLOCO3", "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12)", false},
        {"LINHA_DIGITAVEL_BLOCO4", "SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12)", false},
    };
    return c;
}

// The sums of the title's rows: paid ('O') and rejected ('R') by the bank
// (a row counts once per remittance item in that state) and launched.
const char *const Totais = R"(SELECT COALESCE((SELECT SUM(M2.VALOR)
                   FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M2
                   JOIN KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE
                  WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
                    AND I.RETORNO = 'O'), 0) VALOR_TOTAL_LIQUIDADO,
       COALESCE((SELECT SUM(M2.VALOR)
                   FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M2
                   JOIN KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE
                  WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
                    AND I.RETORNO = 'R'), 0) VALOR_TOTAL_REJEITADO,
       COALESCE((SELECT SUM(M2.VALOR)
                   FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M2
                  WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR), 0) VALOR_TOTAL_LANCADO)";

} // namespace

// Builds the select from the column table: an entry without an expression becomes M.VALOR, for
// example, and one with an expression becomes the expression followed by the column name as alias.
QString Lista()
{
    QStringList colunas;
    for (const ColunaModalidade &c : Colunas())
        colunas << (c.Leitura ? QString::fromLatin1(c.Leitura) + QLatin1Char(' ') + QString::fromLatin1(c.Coluna)
                              : QStringLiteral("M.") + QString::fromLatin1(c.Coluna));
    // The left joins keep a row whose supplier, bank or INSS parameter is missing. LIMIT 1 in the
    // lateral query stops a supplier with several active accounts from multiplying the rows. Bank
    // codes kept as text lose their leading zeros before the comparison, so "0237" finds bank 237.
    // Totais has no FROM of its own and yields exactly one row, so the cross join adds columns and
    // no rows.
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + QStringLiteral(R"(
  FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR
  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
  LEFT JOIN LATERAL (SELECT C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA
                       FROM KAVRO_FIN.CONTA_CORRENTE_ENTIDADE C
                      WHERE C.ID_ENTIDADE = F.ID_ENTIDADE
                        AND C.ATIVA = 1
                      ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE
                      LIMIT 1) CE ON TRUE
  LEFT JOIN KAVRO_FIN.BANCO BC ON BC.CODIGO_BANCO::text = LTRIM(M.CODIGO_BANCO_FORNECEDOR, '0')
  LEFT JOIN KAVRO_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE
  LEFT JOIN KAVRO_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS
 CROSS JOIN ()") + QString::fromLatin1(Totais) + QStringLiteral(R"() TOT
 WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY M.ID_TITULO_PAGAR_MODALIDADE)");
}

// Derived once from the column table. The key goes in its own list and is skipped among the
// ordinary columns, so it is not listed twice.
const TabelaGravada &Tabela()
{
    static const TabelaGravada t = [] {
        TabelaGravada r{"KAVRO_FIN.TITULO_PAGAR_MODALIDADE", {"ID_TITULO_PAGAR_MODALIDADE"}, {}};
        // qstrcmp compares the texts; a plain comparison of the pointers would not be reliable.
        for (const ColunaModalidade &c : Colunas())
            if (c.Gravada && qstrcmp(c.Coluna, "ID_TITULO_PAGAR_MODALIDADE") != 0)
                r.Colunas.push_back({c.Coluna});
        return r;
    }();
    return t;
}

// The grouping has no key, so without HAVING a title with no rows would still return one row, with
// a null total; with it the result is empty, which LeTotalModalidade tests for. Rejected amounts
// are taken off the total: rows of 300 and 200 with the 200 rejected once give 300. EXISTS makes a
// row with several payments count once in the settled sum.
const char *const TotalModalidade = R"(SELECT SUM(M.VALOR) - COALESCE((SELECT SUM(M2.VALOR)
                                    FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M2
                                    JOIN KAVRO_FIN.ITEM_PAGAMENTO_ELETRONICO I
                                      ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE
                                   WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
                                     AND I.RETORNO = 'R'), 0) VALOR_TOTAL,
       COALESCE(SUM(M.VALOR) FILTER (WHERE EXISTS (SELECT 1
                                                    FROM KAVRO_FIN.PAGAMENTO_TITULO P
                                                   WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)),
                0) VALOR_MODALIDADE_BAIXADA
  FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
 WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
HAVING COUNT(*) > 0)";

} // namespace TituloPagarModalidadeSQL

namespace {

// Messages carry accents and must be read as UTF-8; the Latin-1 conversions in this code are
// applied to plain column names and codes.
QString S(const char *t) { return QString::fromUtf8(t); }

QString texto(const DataSet &M, const char *c) { return campo(M, c).AsString(); }

// A column's text as a whole number (0 when empty or not a number).
int numero(const DataSet &M, const char *c)
{
    // Leading zeros vanish, so "01" gives 1 and "0237" gives 237. An empty or malformed code gives
    // 0, which matches none of the banks and forms tested below.
    bool ok = false;
    const int n = texto(M, c).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Text made only of spaces counts as empty, but a stored zero does not.
bool vazio(const DataSet &M, const char *c) { return campo(M, c).IsNull() || texto(M, c).trimmed().isEmpty(); }

bool entre(int n, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), n) != lista.end(); }

// The result always holds a refusal, so a check can return it directly; an empty optional is how
// the checks say that they found nothing wrong.
std::optional<RecusaModalidade> recusa(const char *mensagem, MsgDlgType tipo, const char *coluna = "")
{
    return RecusaModalidade{S(mensagem), tipo, QString::fromLatin1(coluna)};
}

// TIPO_CONTA "1" or "2" of a PIX row is written with a leading zero.
void contaComZero(DataSet &M)
{
    // Only the exact one-digit values match, so running it again on "01" or "02" changes nothing.
    // The one-digit values are what PadroesNovaModalidade gives a new row.
    const QString tipo = texto(M, "TIPO_CONTA");
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2"))
        campo(M, "TIPO_CONTA").SetAsString(QLatin1Char('0') + tipo);
}

// The PIX key checks of Bradesco and Itaú: (a) a key type needs a key, (b)
// an e-mail key needs its at sign, (c) a CPF/CNPJ key 11 or 14 characters.
std::optional<RecusaModalidade> chaveInformada(const DataSet &M)
{
    // A row without a key type passes here; for form 45 the later test of the required fields
    // refuses it.
    if (!vazio(M, "TIPO_CHAVE") && vazio(M, "CHAVE_PIX"))
        return recusa("O tipo de chave está marcado, necessário informar a chave pix.", MsgDlgType::Warning);
    return std::nullopt;
}

std::optional<RecusaModalidade> formatoDaChave(const DataSet &M)
{
    // Key types other than "02" and "03" are not examined. For "03" only the length counts, after
    // trimming: 11 or 14 characters pass, while a CNPJ typed with its punctuation has 18 and is
    // refused.
    const QString tipo = texto(M, "TIPO_CHAVE");
    const QString chave = texto(M, "CHAVE_PIX");
    if (tipo == QLatin1String("02") && !chave.contains(QLatin1Char('@')))
        return recusa("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", MsgDlgType::Error);
    const int tamanho = int(chave.trimmed().size());
    if (tipo == QLatin1String("03") && tamanho != 14 && tamanho != 11)
        return recusa("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", MsgDlgType::Error);
    return std::nullopt;
}

bool todosPreenchidos(const DataSet &M, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        if (vazio(M, c))
            return false;
    return true;
}

// Step 1 for Bradesco (237): the PIX rows, then the document for every form.
std::optional<RecusaModalidade> pixBradesco(DataSet &M, int modalidade, bool valida)
{
    // The key is tested before the general list of required fields, so the user gets the specific
    // message first.
    if (modalidade == 45) {
        if (auto r = chaveInformada(M))
            return r;
        if (auto r = formatoDaChave(M))
            return r;
        contaComZero(M);
        // Here the account type is required for both PIX forms, unlike in pixItau.
        if (!todosPreenchidos(M, {"TIPO_CHAVE", "CHAVE_PIX", "TIPO_CONTA", "FINALIDADE_DOC"}))
            return recusa("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                          "modalidade 45.\r\nFavor Verificar!",
                          MsgDlgType::Warning);
    } else if (modalidade == 47) {
        contaComZero(M);
        if (!todosPreenchidos(M, {"PIX_QRCODE", "TIPO_CONTA", "FINALIDADE_DOC"}))
            return recusa("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47."
                          "\r\nFavor Verificar!",
                          MsgDlgType::Warning);
    }
    // Reached by every form, PIX or not, once the PIX tests have passed; no form is exempt from
    // it.
    return ValidaDocumentoFavorecido(M, valida);
}

// Step 1 for Itaú (341): the document, then the PIX rows (the account type
// rewritten before the key's format is checked).
std::optional<RecusaModalidade> pixItau(DataSet &M, int modalidade, bool valida)
{
    // The listed forms skip the document check. A form 45 row is not among them, so a bad document
    // is reported before any problem with its key.
    if (!entre(modalidade, {16, 17, 18, 19, 22, 25, 27, 28}))
        if (auto r = ValidaDocumentoFavorecido(M, valida))
            return r;
    if (modalidade == 45) {
        if (auto r = chaveInformada(M))
            return r;
        // Rewritten before the format test, so a row refused for its key's format already holds
        // "01" instead of "1".
        contaComZero(M);
        if (auto r = formatoDaChave(M))
            return r;
        // TIPO_CONTA is not demanded; if it is empty, contaComZero leaves it so.
        if (!todosPreenchidos(M, {"TIPO_CHAVE", "CHAVE_PIX", "FINALIDADE_DOC"}))
            return recusa("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45."
                          "\r\nFavor Verificar!",
                          MsgDlgType::Warning);
    } else if (modalidade == 47) {
        contaComZero(M);
        if (!todosPreenchidos(M, {"PIX_QRCODE", "FINALIDADE_DOC"}))
            return recusa("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor "
                          "Verificar!",
                          MsgDlgType::Warning);
    }
    return std::nullopt;
}

std::optional<RecusaModalidade> favorecidoPorBanco(DataSet &M, int banco, int modalidade, bool valida)
{
    // A true argument exempts the row from the document check.
    const auto documento = [&](bool dispensa) {
        return dispensa ? std::nullopt : ValidaDocumentoFavorecido(M, valida);
    };
    switch (banco) {
    case 237:
        return pixBradesco(M, modalidade, valida);
    case 399:
        // This bank exempts by the purpose code and not by the form of payment.
        return documento(numero(M, "FINALIDADE_DOC") == 22);
    case 1:
        return documento(entre(modalidade, {11, 16, 17, 18, 21, 22, 23, 24}));
    case 275:
        // Two closed ranges: 16 to 18 and 22 to 27 are exempt, so 19, 20 and 21 are still checked.
        return documento((modalidade >= 16 && modalidade <= 18) || (modalidade >= 22 && modalidade <= 27));
    case 409:
        return documento(entre(modalidade, {5, 6, 7}));
    case 341:
        return pixItau(M, modalidade, valida);
    // Other banks have no rule in this step; 756 gets its document check later, in step 10 of
    // ChecaModalidade.
    default:
        return std::nullopt;
    }
}

// Two amounts that agree to the cent give the same text, so comparing the texts avoids the noise
// of floating point: 99.9999999 and 100 both give "100.00".
QString centavos(double v) { return QString::number(ArredondaValor(v), 'f', 2); }

// Bank 237 CNAB 240 and Sicoob: the bar code's bank defaults to the paying
// bank, and a form 11 payment needs its bar code and both dates.
std::optional<RecusaModalidade> boletoObrigatorio(DataSet &M, int banco, int modalidade)
{
    // Comes before the test of the form, so rows of every form get the default. A code already
    // present is kept, even if it is another bank's.
    if (campo(M, "CODIGO_BANCO").IsNull())
        campo(M, "CODIGO_BANCO").SetAsInteger(banco);
    if (modalidade != 11)
        return std::nullopt;
    if (vazio(M, "CODIGO_BARRA_BOLETO"))
        return recusa("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", MsgDlgType::Error);
    // A date read as the number 0 counts as missing, the same as null.
    const auto semData = [&](const char *c) { return campo(M, c).IsNull() || campo(M, c).AsFloat() == 0; };
    if (semData("DATA_VENCIMENTO_BOLETO"))
        return recusa("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", MsgDlgType::Error);
    if (semData("DATA_PAGAMENTO_BOLETO"))
        return recusa("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", MsgDlgType::Error);
    return std::nullopt;
}

} // namespace

// --- Totals -----------------------------------------------------------------------------------

TotalModalidade LeTotalModalidade(const DataSet &Q)
{
    // A closed or empty query leaves the struct as it was constructed; the empty case is a title
    // without rows.
    TotalModalidade t;
    if (Q.Active() && !Q.IsEmpty()) {
        t.ValorTotal = campo(Q, "VALOR_TOTAL").AsFloat();
        t.ValorBaixado = campo(Q, "VALOR_MODALIDADE_BAIXADA").AsFloat();
    }
    return t;
}

void TravaTituloParaModalidades(const Variant &Titulo)
{
    // A row lock lasts until its transaction ends, so without an open one there would be nothing
    // to hold and the function returns. Within one, a second session locking the same title waits.
    // Take the lock before reading the totals, otherwise both sessions could work from the same
    // sums.
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db || !db->InTransaction())
        return;
    RegrasPagar::abre(R"(SELECT SEQUENCIAL_TITULO_PAGAR
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :titulo
   FOR UPDATE)",
                      {{"titulo", Titulo}});
}

bool NotaEntradaFechada(const Variant &NotaEntrada)
{
    // A title without an invoice is not held by one, and the query is skipped.
    if (NotaEntrada.isNull())
        return false;
    return RegrasPagar::valor("SELECT SITUACAO FROM KAVRO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota",
                              {{"nota", NotaEntrada}})
               .toString() == QLatin1String("F");
}

// Rounds to cents with exact halves going to the even cent: 0.125 gives 0.12 and 0.375 gives 0.38.
double ArredondaValor(double Valor)
{
    // The default rounding of the floating-point unit is to the nearest,
    // halves to even; a value whose cents are not exact keeps its nearest.
    const int modo = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set for this one operation and
    // put back afterwards; leaving it changed would affect later calculations in the thread.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(Valor * 100) / 100;
    std::fesetround(modo);
    return r;
}

// --- Wallet value ---------------------------------------------------------------------------------

CarteiraTitulo CalculaCarteira(const DadosCarteira &D)
{
    // Liquido is what the forms of payment still have to cover, and Descoberto what the rows not
    // rejected leave over. With a net value of 1000, 100 paid without a form, 600 launched and 200
    // rejected, Liquido is 900 and Descoberto 900 - 400 = 500.
    CarteiraTitulo c;
    c.Liquido = D.ValorLiquido - D.PagoSemModalidade;
    c.Descoberto = c.Liquido - (D.Lancado - D.Rejeitado);
    // Depends on the uncovered amount alone; a settled title is not excluded here.
    c.PodeAdicionar = c.Descoberto > 0;
    // With rows the wallet takes the uncovered part, without rows the whole Liquido, and max keeps
    // it from going negative. A settled title, or one with rows and nothing left to pay, keeps the
    // initial wallet value.
    if (!D.Baixado && (!D.TemLinhas || c.Liquido > 0))
        c.ValorCarteira = std::max(0.0, D.TemLinhas ? c.Descoberto : c.Liquido);
    return c;
}

// --- A new row ------------------------------------------------------------------------------------

void PadroesNovaModalidade(DataSet &M, const Variant &Titulo, double ValorAtualizado, const TotalModalidade &Total,
                           const Variant &Fornecedor)
{
    // The number is drawn from the sequence as soon as the row is prepared, so a row given up
    // afterwards leaves a gap in the keys.
    campo(M, "ID_TITULO_PAGAR_MODALIDADE")
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    campo(M, "SEQUENCIAL_TITULO_PAGAR").SetValue(Titulo);
    // Code and description are both stored columns and must be set as a pair, or the row would
    // show a name that does not fit its form.
    campo(M, "MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("01"));
    campo(M, "DESCRICAO_MODALIDADE").SetAsString(S("Crédito Conta Corrente"));
    for (const char *c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        campo(M, c).SetAsFloat(0);
    campo(M, "CODIGO_INDICE").SetAsInteger(1);
    // Proposes what the existing rows leave open: with an updated value of 1000 and 400 in
    // Total.Aberto(), the new row gets 600. The result is not limited, so a title already covered
    // gives zero or less.
    campo(M, "VALOR").SetAsFloat(ValorAtualizado - Total.Aberto());
    const Variant tipo = RegrasPagar::valor("SELECT TIPO_CONTA FROM KAVRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :fornecedor",
                                            {{"fornecedor", Fornecedor}});
    // Only a supplier value of exactly "2" gives "2"; any other value, or none, gives "1". The
    // leading zero used by PIX rows is added later, by contaComZero.
    campo(M, "TIPO_CONTA").SetAsString(tipo.toString() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

// --- Checks ---------------------------------------------------------------------------------------

std::optional<RecusaModalidade> ValidaDocumentoFavorecido(const DataSet &M, bool Valida)
{
    // Checking can be turned off by the caller, and a payee with neither name nor document passes.
    // A name alone is refused, because the empty document then fails.
    if (!Valida)
        return std::nullopt;
    const QString documento = texto(M, "CNPJ_CPF_FAVORECIDO").trimmed();
    if (texto(M, "RAZAO_SOCIAL_FAVORECIDO").trimmed().isEmpty() && documento.isEmpty())
        return std::nullopt;
    // Any person type other than "J", an empty one included, is treated as a person and needs a
    // valid CPF.
    if (texto(M, "TIPO_PESSOA_FAVORECIDO") == QLatin1String("J")) {
        if (documento.isEmpty() || !CnpjValido(documento))
            return recusa("CNPJ do Favorecido inválido !", MsgDlgType::Error);
    } else if (documento.isEmpty() || !CpfValido(documento)) {
        return recusa("CPF do Favorecido inválido !", MsgDlgType::Error);
    }
    return std::nullopt;
}

// An empty result accepts the row. The totals in C must include the stored rows of the title,
// since step 3 adds only the change made by this one. The row has to be open for writing, because
// several steps fill, rewrite or clear columns.
std::optional<RecusaModalidade> ChecaModalidade(DataSet &M, const ContextoModalidade &C)
{
    // These three are read before step 2 and keep their values for all later steps. A missing bank
    // reads as 0, so it matches no bank rule until step 6 refuses it. The form is kept both as a
    // number and as text, and the text comparisons need the two-digit spelling.
    const int banco = numero(M, "CODIGO_BANCO_MODALIDADE");
    const int modalidade = numero(M, "MODALIDADE_PAGAMENTO");
    const QString forma = texto(M, "MODALIDADE_PAGAMENTO");

    // 1. Payee and PIX by bank.
    if (auto r = favorecidoPorBanco(M, banco, modalidade, C.ValidaDocumento))
        return r;

    // 2. What the bar-code field grid shows reaches the row.
    if (C.CopiaGradeCodigoBarras)
        C.CopiaGradeCodigoBarras(M);

    // 3. The rows may not cover more than the title's net value.
    double total = C.Total.Aberto();
    // The stored value of a row being edited is already in the total, so it is taken out before
    // the new one is added. With 900 open and a row going from 200 to 300, the sum is 900 - 200 +
    // 300 = 1000; a net value of 1000 accepts it, 999.99 does not.
    if (M.State() == DataSetState::Edit)
        total -= campo(M, "VALOR").OldValue().toDouble();
    total += campo(M, "VALOR").AsFloat();
    // Both sides are rounded so that a remainder such as 0.1 + 0.2 exceeding 0.3 does not refuse
    // an exact match.
    if (ArredondaValor(C.ValorLiquido) < ArredondaValor(total))
        return recusa("O valor a pagar não pode ser maior que o valor do título!", MsgDlgType::Warning, "VALOR");

    // 4. A slip's value is one of the title's (not for a payee bank 33).
    const double documento = ArredondaValor(campo(M, "VALOR_DOCUMENTO").AsFloat());
    // A slip without a value, read as 0, is not compared.
    if (numero(M, "CODIGO_BANCO_FORNECEDOR") != 33 && documento > 0) {
        const QString doc = centavos(documento);
        // Matching one of the three amounts is enough. If the title's value and open value are 500
        // and its updated value is 510, a slip of 510.00 passes and one of 505.00 is refused.
        if (doc != centavos(C.Valor) && doc != centavos(C.ValorAberto) && doc != centavos(C.ValorAtualizado))
            return recusa("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                          "Verifique!",
                          MsgDlgType::Warning, "DESCRICAO_MODALIDADE");
    }

    // 5. Bradesco slips of other issuers: the agency's and account's digits.
    if (numero(M, "CODIGO_BANCO_FORNECEDOR") == 237 && forma == QLatin1String("31")) {
        const QString conta = texto(M, "CONTA_CORRENTE_FORNECEDOR");
        // The separators are refused before the digits are computed, since the account text goes
        // to the calculation as it stands.
        if (conta.contains(QLatin1Char('.')) || conta.contains(QLatin1Char('-')))
            return RecusaModalidade{S("Atenção! A Conta Corrente informada(") + conta +
                                        S(") possui caracteres especiais. Verifique o cadastro de Entidades!"),
                                    MsgDlgType::Warning, QString()};
        // Both check digits are replaced by computed ones, whatever the row held before.
        campo(M, "DIGITO_AGENCIA_FORNECEDOR").SetAsString(CalculaDigitoAgenciaConta(texto(M, "CODIGO_AGENCIA_FORNECEDOR")));
        campo(M, "DIGITO_CONTA_FORNECEDOR").SetAsString(CalculaDigitoAgenciaConta(conta));
    }

    // 6. The paying bank.
    if (campo(M, "CODIGO_BANCO_MODALIDADE").IsNull())
        return recusa("É necessário informar o Banco! ", MsgDlgType::Error);

    // 7. Forms between accounts of one bank, or of different banks.
    const int bancoFavorecido = numero(M, "CODIGO_BANCO_FORNECEDOR");
    if (banco == 399) {
        // The forms fall into two lists, and a form in neither is accepted whichever bank the
        // payee uses.
        const bool mesmo = QStringList{S("01"), S("02"), S("05"), S("07"), S("34"), S("30")}.contains(forma);
        const bool outro = forma == QLatin1String("03") || forma == QLatin1String("31");
        if (mesmo && bancoFavorecido != 399)
            return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco",
                          MsgDlgType::Warning);
        if (outro && bancoFavorecido == 399)
            return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes",
                          MsgDlgType::Warning);
    } else if (banco == 409 && QStringList{S("02"), S("03"), S("04")}.contains(forma) && bancoFavorecido != 409) {
        return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.",
                      MsgDlgType::Warning);
    }

    // 8. Santander keeps a bar code only for the forms that pay one.
    if (banco == 33 && forma != QLatin1String("11") && forma != QLatin1String("30") && forma != QLatin1String("31"))
        campo(M, "CODIGO_BARRA_BOLETO").Clear();

    // 9. Bradesco CNAB 240.
    if (banco == 237 && C.LeiautePagFor.trimmed() == QLatin1String("CNAB 240"))
        if (auto r = boletoObrigatorio(M, banco, modalidade))
            return r;

    // 10. Sicoob.
    if (banco == 756) {
        // favorecidoPorBanco has no case for this bank, so the document is checked here, after the
        // amounts.
        if (auto r = ValidaDocumentoFavorecido(M, C.ValidaDocumento))
            return r;
        if (auto r = boletoObrigatorio(M, banco, modalidade))
            return r;
        // Form 16 alone keeps the tax reference and the INSS parameter. The parameter's code and
        // description are only read, never stored, and are cleared so that the shown row agrees
        // with the emptied key.
        if (forma != QLatin1String("16"))
            for (const char *c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                  "ID_PARAMETRO_PAGAMENTO_INSS"})
                campo(M, c).Clear();
    }
    return std::nullopt;
}
