/*
 * Holds the SQL texts and written-table descriptions by which open receivable titles are chosen,
 * settled, listed, corrected and undone. Data runs from the open-title query into the work rows of
 * WORK_RECEBIMENTO, and from there the insert statements copy it into payments, bank receipts or
 * conversion items. That work table is the shared state: several statements take all its rows
 * without a filter, so it must hold just the titles being settled. Statements of one act depend on
 * their order, such as stamping the movement key on the work rows before copying them. Macros keep
 * the variants of one query alike and are undefined after use.
 */
#pragma once

#include "foundation/RegistroSQL.h"

// The statements of the settlement of receivable titles. Values are binds;
// the only text added at run time is the list of title keys the window read
// from the database (numbers it formats itself).
namespace LiquidacaoSQL {

// The settlement parameters of a company: the account numbers of the two
// surcharges and two discounts and the flags of what each takes.
inline const char *const Parametros = R"(SELECT CA1.CONTA CONTA_ACRESCIMO1,
       CA2.CONTA CONTA_ACRESCIMO2,
       CD1.CONTA CONTA_DESCONTO1,
       CD2.CONTA CONTA_DESCONTO2,
       P.REC_ACRESCIMO1_MULTA, P.REC_ACRESCIMO1_MORA, P.REC_ACRESCIMO2_MULTA, P.REC_ACRESCIMO2_MORA,
       P.REC_DESCONTO1_DESCONTO_ATE, P.REC_DESCONTO1_ABATIMENTO,
       P.REC_DESCONTO2_DESCONTO_ATE, P.REC_DESCONTO2_ABATIMENTO
  FROM KAVRO_FIN.PARAMETROS P
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO1
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO2
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO1
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO2
 WHERE P.CODIGO_EMPRESA = :empresa)";

// What the line window lets the user change, per company.
inline const char *const PermissoesLinha = R"(SELECT REC_ACRESCIMO1_PERMITE_CONTA, REC_ACRESCIMO2_PERMITE_CONTA,
       REC_ACRESCIMO1_PERMITE_VALOR, REC_ACRESCIMO2_PERMITE_VALOR,
       REC_DESCONTO1_PERMITE_CONTA, REC_DESCONTO2_PERMITE_CONTA,
       REC_DESCONTO1_PERMITE_VALOR, REC_DESCONTO2_PERMITE_VALOR
  FROM KAVRO_FIN.PARAMETROS
 WHERE CODIGO_EMPRESA = :empresa)";

// The work rows with their titles (Q_Recebimento_Titulo); the settlement
// adds lines naming the rows it shows.
#define LIQUIDACAO_LINHA_DE(tabela) \
    "SELECT WORK_RECEBIMENTO.*,\n" \
    "       E.CODIGO_ESPECIE, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_EMPRESA, T.CODIGO_INDICE, T.NUMERO_TITULO,\n" \
    "       T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DESCONTO, T.VALOR, T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA,\n" \
    "       CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1, CD2.CONTA CONTA_CD2,\n" \
    "       KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO,\n" \
    "       COALESCE(WORK_RECEBIMENTO.ACRESCIMO1 + WORK_RECEBIMENTO.ACRESCIMO2, 0) ACRESCIMOS,\n" \
    "       COALESCE(WORK_RECEBIMENTO.DESCONTO1 + WORK_RECEBIMENTO.DESCONTO2, 0) DESCONTOS\n" \
    "  FROM " tabela " WORK_RECEBIMENTO\n" \
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER\n" \
    "  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n" \
    "  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL::text = WORK_RECEBIMENTO.CONTA_ACRESCIMO1::text\n" \
    "  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL::text = WORK_RECEBIMENTO.CONTA_ACRESCIMO2::text\n" \
    "  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL::text = WORK_RECEBIMENTO.CONTA_DESCONTO1::text\n" \
    "  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL::text = WORK_RECEBIMENTO.CONTA_DESCONTO2::text\n"
// All three keys must be above 0, so a work row with a null or zero movement or cheque key does
// not show, even before a real movement exists. The text ends without a space or line break, so an
// added condition has to begin with white space. The work row stores account codes, which the
// joins compare as text, while CONTA_CA1 to CONTA_CD2 carry the account numbers. The alias
// WORK_RECEBIMENTO stays the same whatever table the macro is given, so conditions can name it in
// each variant.
inline const char *const Trabalho = LIQUIDACAO_LINHA_DE("KAVRO_FIN.WORK_RECEBIMENTO")
    " WHERE WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO > 0\n"
    "   AND WORK_RECEBIMENTO.SEQUENCIAL_CHEQUE_PRE > 0\n"
    "   AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER > 0";

// A settled line read as a work row, for the correction of its accounts
// (the line window keeps its fields); only the accounts are written back.
inline const char *const CorrecaoFatura = LIQUIDACAO_LINHA_DE("KAVRO_FIN.RECEBIMENTO_FATURA")
    " WHERE WORK_RECEBIMENTO.SEQUENCIAL_RECEBIMENTO_FATURA = :chave";
// The bind is the receipt's own key, as LinhasMovimento returns it in CHAVE_LINHA, and not the key
// of the bank movement, which several receipts may share.
inline const char *const CorrecaoMovimento = LIQUIDACAO_LINHA_DE("KAVRO_FIN.RECEBIMENTO_TITULO")
    " WHERE WORK_RECEBIMENTO.SEQUENCIAL_RECEBIMENTO_TITULO = :chave";
// Takes the key of the receipt line, the CHAVE_LINHA of LinhasCheque. The cheque's key would not
// do here: a cheque reaches its lines through LINK_RECEBIMENTO_CHEQUE.
inline const char *const CorrecaoCheque = LIQUIDACAO_LINHA_DE("KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE")
    " WHERE WORK_RECEBIMENTO.ID_RECEBIMENTO_TITULO_CHEQUE = :chave";
#undef LIQUIDACAO_LINHA_DE
// The four columns are plain here, without the CASE expressions of TabelaTrabalho. A correction
// carries no amounts among its columns, so there is none to test before the account is stored. The
// values are account codes, the same ones the joins of LIQUIDACAO_LINHA_DE look up.
#define LIQUIDACAO_CONTAS {{"CONTA_ACRESCIMO1"}, {"CONTA_ACRESCIMO2"}, {"CONTA_DESCONTO1"}, {"CONTA_DESCONTO2"}}
// Amounts, date and write-off type are left out of the columns, so a correction written through
// this description cannot alter what was settled. A conversion's lines are rows of this same
// table, and their CHAVE_LINHA fits this key too.
inline const TabelaGravada ContasFatura{"KAVRO_FIN.RECEBIMENTO_FATURA", {"SEQUENCIAL_RECEBIMENTO_FATURA"}, LIQUIDACAO_CONTAS};
// Keyed by the single receipt, so correcting one title's accounts leaves the other titles of the
// same bank movement as they are.
inline const TabelaGravada ContasMovimento{"KAVRO_FIN.RECEBIMENTO_TITULO", {"SEQUENCIAL_RECEBIMENTO_TITULO"}, LIQUIDACAO_CONTAS};
// Keyed by the receipt line and not by the cheque, to match the bind of CorrecaoCheque. With the
// cheque's key here the write would reach no row or a different line.
inline const TabelaGravada ContasCheque{"KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE", {"ID_RECEBIMENTO_TITULO_CHEQUE"}, LIQUIDACAO_CONTAS};
#undef LIQUIDACAO_CONTAS

// The session's work rows, found by their three keys; an account is stored
// only with its amount, the date without its time.
inline const TabelaGravada TabelaTrabalho{
    "KAVRO_FIN.WORK_RECEBIMENTO",
    {"SEQUENCIAL_MOVIMENTO_BANCARIO", "SEQUENCIAL_CHEQUE_PRE", "SEQUENCIAL_TITULO_RECEBER"},
    {{"CONTA_ACRESCIMO1", "CASE WHEN COALESCE(:ACRESCIMO1, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1 END"},
     {"CODIGO_TIPO_BAIXA"},
     {"VALOR_BRUTO"},
     {"VALOR_LIQUIDO"},
     {"ACRESCIMO1"},
     {"ACRESCIMO2"},
     {"DESCONTO1"},
     {"DESCONTO2"},
     {"DATA", "DATE_TRUNC('day', :DATA)"},
     {"CONTA_ACRESCIMO2", "CASE WHEN COALESCE(:ACRESCIMO2, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2 END"},
     {"CONTA_DESCONTO1", "CASE WHEN COALESCE(:DESCONTO1, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1 END"},
     {"CONTA_DESCONTO2", "CASE WHEN COALESCE(:DESCONTO2, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2 END"},
     {"OBSERVACAO"}}};

// There is no WHERE on purpose of use: the movement total, the receipts and the conversion items
// are taken from every work row. Rows left from an earlier settlement would therefore be settled
// and summed together with the new ones, so the table is emptied before another selection is
// prepared.
inline const char *const LimpaTrabalho = "DELETE FROM KAVRO_FIN.WORK_RECEBIMENTO";

// The open titles at the base date (Q_Titulo_Aberto), with each title's fine
// and interest there by the configuration's methods (rounded, as the
// settlement takes them) and its updated value: what is open plus both. The search adds its conditions.
inline const char *const TitulosAbertos = R"(SELECT V.*,
       M.VALOR_MULTA,
       M.VALOR_MORA,
       V.VALOR_ABERTO + M.VALOR_MULTA + M.VALOR_MORA VALOR_ATUALIZADO
  FROM KAVRO_FIN.V_TITULO_RECEBER_ABERTO V
  LEFT JOIN KAVRO_FIN.TITULO_RECEBER__METODOS() CFG ON TRUE
 CROSS JOIN LATERAL (SELECT ROUND(KAVRO_FIN.TITULO_RECEBER__MULTA(V.VALOR, V.MULTA, V.DATA_VENCIMENTO,
                                                                  CAST(:DATA_BASE AS date), CFG.CALCULO_MULTA), 2) VALOR_MULTA,
                            ROUND(KAVRO_FIN.TITULO_RECEBER__MORA(V.VALOR, V.MORA_DIARIA, V.DATA_VENCIMENTO,
                                                                 CAST(:DATA_BASE AS date), CFG.CALCULO_MORA), 2) VALOR_MORA) M
 WHERE V.CODIGO_EMPRESA = CASE WHEN :EMPRESA = 0 THEN V.CODIGO_EMPRESA ELSE :EMPRESA END
   AND V.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND V.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS))";

// Made to follow the WHERE of TitulosAbertos: it opens with AND, and the space at its end lets
// another condition come after it. It shares the bind name :codigo with CondicaoRepresentante, so
// a text holding both would give customer and representative the same value.
inline const char *const CondicaoCliente = "AND CODIGO_CLIENTE = :codigo ";
// An alternative to CondicaoCliente under the same bind name. To filter by both at once, one of
// the two binds would first need a name of its own.
inline const char *const CondicaoRepresentante = "AND CODIGO_REPRESENTANTE = :codigo ";
// The month is text of two digits, with '00' standing for every month. '03' keeps the titles due
// in March of any year, while '3' would match nothing, because TO_CHAR with 'MM' pads the month
// with a zero.
inline const char *const CondicaoMes = "AND (:MES = '00' OR TO_CHAR(Data_Vencimento, 'MM') = :MES) ";
// Both ends belong to the period, so a title due on the day of :FINAL at midnight is kept. A title
// without a due date drops out, and an initial date later than the final one finds nothing.
inline const char *const CondicaoPeriodo = " AND (DATA_VENCIMENTO BETWEEN :INICIAL AND :FINAL) ";

// A title typed in the search, within the chosen companies (the first
// found), by one of the three conditions below.
inline QString TituloDigitado(const char *Condicao)
{
    // The condition is pasted into the text, so it has to be one of the constants below; what the
    // user typed goes into the bind :valor. It is joined by a bare AND without parentheses, so a
    // condition containing OR would escape the company filters. With :empresa = 0 the column is
    // compared with itself, which lets each company through. The order by key makes the first row
    // the title with the lowest key.
    return QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER\n"
                          "  FROM KAVRO_FIN.TITULO_RECEBER\n"
                          " WHERE CODIGO_EMPRESA = CASE WHEN :empresa = 0 THEN CODIGO_EMPRESA ELSE :empresa END\n"
                          "   AND CODIGO_EMPRESA_LOCAL = :local\n"
                          "   AND ") +
           QString::fromUtf8(Condicao) + QStringLiteral("\n ORDER BY SEQUENCIAL_TITULO_RECEBER");
}
// The test on DATA_BAIXA leaves settled titles out even when the key is right. A title that
// ReabreTitulo has reopened is found again, since that statement sets the date back to NULL.
inline const char *const PorChave = "SEQUENCIAL_TITULO_RECEBER = :valor AND DATA_BAIXA IS NULL";
// A number may belong to more than one title, and then the order in TituloDigitado decides. If
// number 500 is on open titles with keys 12 and 40, key 12 comes first; once 12 is settled, 40 is
// found.
inline const char *const PorNumero = "NUMERO_TITULO = :valor AND DATA_BAIXA IS NULL";
// Unlike the other two conditions, this one does not look at DATA_BAIXA, so finding a row does not
// tell the caller that the title is still open.
inline const char *const PorNumeroBanco = "NUMERO_TITULO_BANCO = :valor";

// The company selectors: "Local" and "Empresa" (with the row of all).
#define LIQUIDACAO_EMPRESAS                                                   \
    "SELECT CODIGO_EMPRESA,\n"                                                \
    "       '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL\n" \
    "  FROM KAVRO_FIS.EMPRESA\n"                                              \
    " WHERE KAVRO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
// Sorted by the label, which begins with the code padded to two digits: company 7 reads "( 07)
// ...". Labels therefore run in code order for codes of one or two digits. There is no row for all
// companies, because the searches compare CODIGO_EMPRESA_LOCAL directly with the chosen value and
// 0 has no special meaning there.
inline const char *const Local = LIQUIDACAO_EMPRESAS " ORDER BY 2";
// The added row has code 0, the value that the CASE in TitulosAbertos, TituloDigitado and Baixas
// reads as every company. The ORDER BY applies to the whole union, so it has to stay at the end
// and name the column by position.
inline const char *const Empresa = LIQUIDACAO_EMPRESAS "UNION\nSELECT 0, '(0) ' || '<Todas> '\n ORDER BY 2";
#undef LIQUIDACAO_EMPRESAS

// The write-off types of the receivables the user may use.
inline const char *const FiltroTipoBaixa =
    "RECEBER = 1 AND KAVRO_FIN.PKG_TIPO_BAIXA__PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1";
// Repeats the tests of FiltroTipoBaixa and also limits the letters to the six that
// FormaDoTipoBaixa can settle, so a type with another letter may pass the filter and still not be
// listed here. That also means the ELSE of the CASE is not reached. A new letter has to be added
// to the CASE, to the IN list and to TiposBaixaLiquidados, or it will be missing from one of the
// lists.
inline const char *const PesquisaTipoBaixa = R"(SELECT DESCRICAO "Descrição",
       CODIGO_TIPO_BAIXA "Código",
       CASE TIPO WHEN 'C' THEN 'Cheque Pré-Datado' WHEN 'B' THEN 'Banco' WHEN 'N' THEN 'Cancelamento'
                 WHEN 'F' THEN 'Desconto Folha' WHEN 'D' THEN 'A Vista' WHEN 'V' THEN 'Conversão' ELSE '' END "Tipo"
  FROM KAVRO_FIN.TIPO_BAIXA
 WHERE DESCRICAO LIKE :wordsearch
   AND TIPO IN ('C', 'B', 'N', 'F', 'D', 'V')
   AND RECEBER = 1
   AND KAVRO_FIN.PKG_TIPO_BAIXA__PERMISSAO_USUARIO(CODIGO_TIPO_BAIXA) = 1
 ORDER BY DESCRICAO)";

// The selected titles (key 1 of the key list) whose collection species
// refuses the write-off type.
inline const char *const EspeciesRecusadas = R"(SELECT DISTINCT T.NUMERO_TITULO
  FROM KAVRO_FIN.TITULO_RECEBER T
  JOIN KAVRO_FIN.TIPO_BAIXA_ESPECIE_COBRANCA X ON X.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
 WHERE X.CODIGO_TIPO_BAIXA = :tipo
   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 1)
 ORDER BY 1)";

// The customers of the work rows (a conversion takes titles of one only).
inline const char *const ClientesTrabalho = R"(SELECT DISTINCT T.CODIGO_CLIENTE
  FROM KAVRO_FIN.WORK_RECEBIMENTO W, KAVRO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER)";

// The title, still open, locked while its payment row is written.
inline const char *const TravaTituloAberto = R"(SELECT SEQUENCIAL_TITULO_RECEBER
  FROM KAVRO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :titulo
   AND DATA_BAIXA IS NULL
   FOR UPDATE)";

// The payment rows of work rows: of a title settled alone (by its key),
// and the conversion payments of every origin title.
#define LIQUIDACAO_RECEBIMENTO_FATURA                                                                             \
    "INSERT INTO KAVRO_FIN.RECEBIMENTO_FATURA\n"                                                                  \
    "       (SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1,\n" \
    "        ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO)\n" \
    "SELECT SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, COALESCE(VALOR_BRUTO, 0),\n"           \
    "       COALESCE(VALOR_LIQUIDO, 0), ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2,\n"  \
    "       CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO\n"                                                         \
    "  FROM KAVRO_FIN.WORK_RECEBIMENTO\n"
// Copies the work row of the one title, storing a null gross or net amount as 0. It does not test
// whether the title is open: TravaTituloAberto does, and its row lock lasts until the transaction
// ends, so both must run in the same transaction with the lock first. Without a work row for the
// title nothing is inserted and no error is raised, so the count of rows is worth checking.
inline const char *const InsereRecebimentoFatura = LIQUIDACAO_RECEBIMENTO_FATURA " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo";
// Takes every work row, so the work table must hold the origin titles of this conversion and
// nothing else. The payments carry no conversion key: LinhasConversao finds them again through the
// origin titles in ITEM_CONVERSAO_RECEBER and the type letter V.
inline const char *const InsereRecebimentosConversao = LIQUIDACAO_RECEBIMENTO_FATURA " ORDER BY SEQUENCIAL_TITULO_RECEBER";
#undef LIQUIDACAO_RECEBIMENTO_FATURA

// The pre-dated cheques registered in this settlement (Q_Cheque_Pre).
inline const char *const ChequesLiquidacao = R"(SELECT *
  FROM KAVRO_FIN.V_CHEQUE_PRE
 WHERE DATE_TRUNC('day', DATA) = :DATA
   AND SEQUENCIAL_CHEQUE_PRE > :ultima_sequence)";

// The date columns are cut to the day, so a cheque entered on 5 March at 14:30 is stored as 5
// March at 00:00. ChequesLiquidacao compares whole days as well, which means its :DATA must come
// without a time. That query recognises the cheques of the current settlement by a key above
// :ultima_sequence, so the last key has to be noted before the first cheque is written.
inline const TabelaGravada ChequePre{"KAVRO_FIN.CHEQUE_PRE",
                                     {"SEQUENCIAL_CHEQUE_PRE"},
                                     {{"SEQUENCIAL_COBRANCA"},
                                      {"CODIGO_CLIENTE"},
                                      {"CODIGO_EMPENHO"},
                                      {"CODIGO_BANCO"},
                                      {"CODIGO_AGENCIA"},
                                      {"NUMERO_CONTA"},
                                      {"NUMERO_CHEQUE"},
                                      {"TIPO_PESSOA"},
                                      {"CPF"},
                                      {"VALOR"},
                                      {"DATA", "DATE_TRUNC('day', :DATA)"},
                                      {"VENCIMENTO_ORIGINAL", "DATE_TRUNC('day', :VENCIMENTO_ORIGINAL)"},
                                      {"VENCIMENTO", "DATE_TRUNC('day', :VENCIMENTO)"},
                                      {"DATA_DEVOLUCAO", "DATE_TRUNC('day', :DATA_DEVOLUCAO)"},
                                      {"NUMERO_COBRANCA", "COALESCE(:NUMERO_COBRANCA, 0)", ":NUMERO_COBRANCA"},
                                      {"ACRESCIMO"},
                                      {"DESCONTO"},
                                      {"CODIGO_EMPRESA", nullptr, nullptr, true},
                                      {"SEQUENCIAL_AGENCIA"},
                                      {"PORTADOR"},
                                      {"CODIGO_REPRESENTANTE"},
                                      {"CODIGO_EMPRESA_LOCAL", nullptr, nullptr, true},
                                      {"SEQUENCIAL_CONTA_CORRENTE", nullptr, nullptr, true},
                                      {"SEQUENCIAL_ESPECIE_TITULO"},
                                      {"CODIGO_BARRA"},
                                      {"CODIGO_ESPECIE"}}};

// The receiving account of a staged cheque by its number. Accounts of
// different banks may share a number: the one the write-off type receives
// into comes first, then the others the type accepts.
inline const char *const ContaCorrenteDoNumero = R"(select C.sequencial_conta_corrente
  from KAVRO_FIN.conta_corrente C
  left join KAVRO_FIN.tipo_baixa TB on TB.codigo_tipo_baixa = :tipo
 where C.numero_conta = :conta
   and KAVRO_FIN.PKG_TIPO_BAIXA__PERMISSAO_CONTA_CORRENTE(:tipo, C.sequencial_conta_corrente) = 1
 order by case when C.sequencial_conta_corrente = TB.sequencial_conta_corrente then 0 else 1 end,
          C.sequencial_conta_corrente)";
// The title species that the company's parameters name for cheques. Both tables are joined
// strictly, so no row comes back when the company has no parameters or names no species there, and
// the caller must allow for that.
inline const char *const EspecieCheque = R"(SELECT e.codigo_especie, e.descricao
  FROM KAVRO_FIN.parametros p, KAVRO_FIN.especie_titulo e
 WHERE p.sequencial_especie_cheque = e.sequencial_especie_titulo
   AND p.codigo_empresa = :empresa)";

// The line window's account look-up and description, within the company
// and the companies it is a branch of.
#define LIQUIDACAO_CONTA_DA_EMPRESA                                                      \
    "   AND (codigo_empresa = :empresa\n"                                                \
    "        OR codigo_empresa IN (SELECT codigo_empresa FROM KAVRO_FIS.filial\n"        \
    "                               WHERE codigo_empresa_filial = :empresa))\n"
// The branch rule works in one direction. If company 5 is registered as a branch of company 1, a
// search for 5 offers the accounts of 5 and of 1, but a search for 1 does not offer those of 5.
// The result is the account number and not its code, and a number kept by both companies can
// appear twice.
inline const char *const PesquisaConta = "SELECT Descricao \"Descrição\",\n"
                                         "       Conta \"Conta Contábil\"\n"
                                         "  FROM KAVRO_FIS.Conta_Contabil\n"
                                         " WHERE descricao LIKE :wordsearch\n" LIQUIDACAO_CONTA_DA_EMPRESA
                                         " ORDER BY Descricao";
// The same number may exist in the company and in one it is a branch of. The CASE puts the
// company's own account first and LIMIT 1 keeps just that one: for company 5, a branch of 1, the
// description from 5 wins and the one from 1 serves when 5 has none. No row means that the number
// is unknown to both.
inline const char *const DescricaoConta = "SELECT Descricao\n"
                                          "  FROM KAVRO_FIS.Conta_Contabil\n"
                                          " WHERE Conta = :conta\n" LIQUIDACAO_CONTA_DA_EMPRESA
                                          " ORDER BY CASE WHEN codigo_empresa = :empresa THEN 0 ELSE 1 END\n"
                                          " LIMIT 1";
#undef LIQUIDACAO_CONTA_DA_EMPRESA

// The employee is found by the database login of the connection, whatever its case, and not by a
// name passed from the window. A login without an employee row returns nothing, which the caller
// has to tell apart from a flag that is off.
inline const char *const CancelarLiquidacao =
    "SELECT cancelar_liquidacao FROM KAVRO_RH.FUNCIONARIO WHERE upper(username) = upper(current_user)";

// Returns no row for an unknown code, so an empty result also serves to tell that the typed
// customer does not exist.
inline const char *const RazaoSocialCliente = "SELECT razao_social FROM KAVRO_FIN.Cliente WHERE codigo_cliente = :codigo";
// The counterpart for CondicaoRepresentante: it names the representative whose code is typed, with
// no row when the code is unknown.
inline const char *const RazaoSocialRepresentante =
    "SELECT razao_social FROM KAVRO_FIN.Representante WHERE codigo_representante = :codigo";
// Has neither a :wordsearch bind nor an ORDER BY, so run as it stands it returns every customer in
// no fixed order. The column is spelled nome_fantazia in this table but nome_fantasia in
// Representante; the two spellings follow the tables and cannot be evened out here.
inline const char *const PesquisaCliente = R"(SELECT razao_social "Razão Social", codigo_cliente "Código", nome_fantazia "Fantasia" FROM KAVRO_FIN.Cliente)";
// Like PesquisaCliente, it brings no condition and no order of its own, unlike the look-ups
// further down that filter by :wordsearch.
inline const char *const PesquisaRepresentante = R"(SELECT razao_social "Razão Social", codigo_representante "Código", nome_fantasia "Fantasia" FROM KAVRO_FIN.Representante)";

// --- Settlement by bank movement -------------------------------------------------------------------

// The company's history of receipts and its currency index.
inline const char *const HistoricoEmpresa = R"(select empresa.codigo_historico_recebimento CODIGO_HISTORICO,
       indice.codigo_indice,
       indice.descricao
  from KAVRO_FIN.indice, KAVRO_FIS.empresa
 where (indice.codigo_indice = empresa.codigo_indice)
   and empresa.codigo_empresa = :codigo_empresa)";

// The write-off type's account and history, and whether the clerk may change them.
inline const char *const PadroesTipoBaixa = R"(SELECT cc.numero_conta, t.permite_alterar_conta, t.codigo_historico_bancario,
       t.permite_alterar_historico
  FROM KAVRO_FIN.tipo_baixa t
  LEFT JOIN KAVRO_FIN.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
 WHERE t.codigo_tipo_baixa = :tipo_baixa)";

// Supplies the movement species that goes with a bank history and tells whether the clerk may
// replace it. The species taken from here ends up in InsereMovimento, where it has to be a credit
// one; EspecieCredito answers that question.
inline const char *const Historico = R"(SELECT descricao, codigo_especie_movimento, permite_alterar_especie
  FROM KAVRO_FIN.historico_bancario
 WHERE codigo_historico_bancario = :codigo)";
// Lists the histories by description without regard to the write-off type. Whether the clerk may
// depart from the type's own history is told by permite_alterar_historico in PadroesTipoBaixa, so
// that flag has to be read before this search is offered.
inline const char *const PesquisaHistorico = R"(SELECT Descricao "Descrição",
       Codigo_Historico_Bancario "Código"
  FROM KAVRO_FIN.Historico_Bancario
 WHERE descricao LIKE :wordsearch
 ORDER BY Descricao)";

// Credit species only: a receipt raises the account's balance.
inline const char *const PesquisaEspecie = R"(SELECT Codigo_Especie_Movimento "Espécie",
       tipo "Tipo"
  FROM KAVRO_FIN.Especie_Movimento
 WHERE tipo = 'C'
 ORDER BY 1)";
// The same credit test as PesquisaEspecie, for a species that did not come from that list. One row
// means that it exists and is a credit; no row means either an unknown species or one of another
// type, without saying which.
inline const char *const EspecieCredito = R"(SELECT 1
  FROM KAVRO_FIN.Especie_Movimento
 WHERE codigo_especie_movimento = :especie
   AND tipo = 'C')";

// A movement of the account with that document and species.
inline const char *const DocumentoExistente = R"(SELECT 1
  FROM KAVRO_FIN.movimento_bancario
 WHERE sequencial_conta_corrente = :conta
   AND documento = :documento
   AND codigo_especie_movimento = :especie
 LIMIT 1)";

// The credit movement of the settlement: the net total of the work rows.
inline const char *const InsereMovimento = R"(INSERT INTO KAVRO_FIN.MOVIMENTO_BANCARIO
       (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO,
        DOCUMENTO, ORIGEM, VALOR, CODIGO_EMPRESA, SEQUENCIAL_COBRANCA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO,
        COMPLEMENTO, NOMINAL, DATA_CONCILIACAO, USUARIO_ESTORNO, JUSTIFICATIVA_ESTORNO, DATA_ESTORNO)
SELECT :movimento, :conta, :data, :historico, :especie, :documento, 'R',
       COALESCE(SUM(VALOR_LIQUIDO), 0), :empresa, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL
  FROM KAVRO_FIN.WORK_RECEBIMENTO)";

// Marks every work row, since there is no WHERE. It must run before InsereRecebimentosMovimento,
// which copies the movement key and the date from the work rows; otherwise the receipts would
// carry the values set at preparation. The movement key is also part of the key of TabelaTrabalho,
// so rows read before this update can no longer be found by their old keys.
inline const char *const TrabalhoNoMovimento = R"(UPDATE KAVRO_FIN.WORK_RECEBIMENTO
   SET SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento,
       DATA = :data)";

// One receipt per work row (the line's remark stays in the work row).
inline const char *const InsereRecebimentosMovimento = R"(INSERT INTO KAVRO_FIN.RECEBIMENTO_TITULO
       (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO,
        VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1,
        CONTA_DESCONTO2)
SELECT SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA,
       COALESCE(VALOR_BRUTO, 0), COALESCE(VALOR_LIQUIDO, 0), ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA,
       CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2
  FROM KAVRO_FIN.WORK_RECEBIMENTO
 ORDER BY SEQUENCIAL_TITULO_RECEBER)";

// --- Settled titles ----------------------------------------------------------------------------------

// The write-off types of the settled list, with "<Todos>" (0).
inline const char *const TiposBaixaLiquidados = R"(SELECT codigo_tipo_baixa, descricao
  FROM KAVRO_FIN.tipo_baixa
 WHERE Tipo IN ('C', 'B', 'N', 'D', 'F', 'V')
   AND RECEBER = 1
   AND KAVRO_FIN.pkg_tipo_baixa__permissao_usuario(codigo_tipo_baixa) = 1
UNION
SELECT 0, '<Todos>'
 ORDER BY 1)";

// The settlement acts of a period (Q_Baixa), one row per act: a payment of
// one title (TITULO), a bank movement (MOVIMENTO_BANCARIO), a pre-dated
// cheque (CHEQUE_PRE) or a conversion (SEQUENCIAL_RECEBIMENTO_FATURA alone);
// the other key columns are 0.
#define LIQUIDADOS_FILTRO(data)                                                                    \
    "   AND T.CODIGO_EMPRESA = CASE WHEN :EMPRESA = 0 THEN T.CODIGO_EMPRESA ELSE :EMPRESA END\n"  \
    "   AND T.CODIGO_EMPRESA_LOCAL = :LOCAL\n"                                                     \
    "   AND TB.RECEBER = 1\n"                                                                      \
    "   AND KAVRO_FIN.PKG_TIPO_BAIXA__PERMISSAO_USUARIO(TB.CODIGO_TIPO_BAIXA) = 1\n"              \
    "   AND DATE_TRUNC('day', " data ") BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
// Each branch selects columns of the act and not of its titles, so DISTINCT and UNION fold the
// lines into one row: a movement of 300.00 covering three titles of one write-off type is listed
// and totalled once. The first branch names the columns, so the others must keep its order, with 0
// in the keys that do not apply, as AtoDaBaixa expects. The window totals are computed after the
// outer type filter and so cover just the listed rows. For movements and cheques the period tests
// the receipt's date, while the date shown is the movement's or cheque's.
inline const char *const Baixas =
    "SELECT V.*, SUM(V.VALOR) OVER () VALOR_TOTAL, COUNT(1) OVER () QUANTIDADE_TOTAL\n"
    "  FROM (\n"
    "SELECT DISTINCT DATE_TRUNC('day', F.DATA) DATA, 'T I T' ESPECIE, T.NUMERO_TITULO::varchar DOCUMENTO,\n"
    "       F.VALOR_LIQUIDO VALOR, F.SEQUENCIAL_RECEBIMENTO_FATURA, T.SEQUENCIAL_TITULO_RECEBER TITULO,\n"
    "       0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE, TB.DESCRICAO::varchar DESCRICAO_HISTORICO, F.CODIGO_TIPO_BAIXA\n"
    "  FROM KAVRO_FIN.RECEBIMENTO_FATURA F\n"
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA\n"
    " WHERE TB.TIPO <> 'V'\n" LIQUIDADOS_FILTRO("F.DATA")
    "UNION\n"
    "SELECT DISTINCT DATE_TRUNC('day', M.DATA), M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, M.VALOR, 0, 0,\n"
    "       M.SEQUENCIAL_MOVIMENTO_BANCARIO, 0, H.DESCRICAO, R.CODIGO_TIPO_BAIXA\n"
    "  FROM KAVRO_FIN.RECEBIMENTO_TITULO R\n"
    "  JOIN KAVRO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "  LEFT JOIN KAVRO_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO\n"
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    " WHERE T.VALOR_RECEBIDO IS NOT NULL\n" LIQUIDADOS_FILTRO("R.DATA")
    "UNION\n"
    "SELECT DISTINCT DATE_TRUNC('day', C.DATA), 'P R E', C.NUMERO_CHEQUE::varchar, C.VALOR, 0, 0, 0,\n"
    "       C.SEQUENCIAL_CHEQUE_PRE, TB.DESCRICAO, RC.CODIGO_TIPO_BAIXA\n"
    "  FROM KAVRO_FIN.CHEQUE_PRE C\n"
    "  JOIN KAVRO_FIN.LINK_RECEBIMENTO_CHEQUE L ON L.SEQUENCIAL_CHEQUE_PRE = C.SEQUENCIAL_CHEQUE_PRE\n"
    "  JOIN KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE RC ON RC.ID_RECEBIMENTO_TITULO_CHEQUE = L.ID_RECEBIMENTO_TITULO_CHEQUE\n"
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = RC.CODIGO_TIPO_BAIXA\n"
    " WHERE T.VALOR_RECEBIDO IS NOT NULL\n" LIQUIDADOS_FILTRO("RC.DATA")
    "UNION\n"
    "SELECT DISTINCT DATE_TRUNC('day', C.DATA), 'CONV.', C.SEQUENCIAL_CONVERSAO::varchar,\n"
    "       (SELECT SUM(D.VALOR) FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER ID\n"
    "          JOIN KAVRO_FIN.TITULO_RECEBER D ON D.SEQUENCIAL_TITULO_RECEBER = ID.SEQUENCIAL_TITULO_DESTINO\n"
    "         WHERE ID.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO),\n"
    "       C.SEQUENCIAL_CONVERSAO, 0, 0, 0, 'CONVERSÃO DE TÍTULOS', F.CODIGO_TIPO_BAIXA\n"
    "  FROM KAVRO_FIN.CONVERSAO_TITULO_RECEBER C\n"
    "  JOIN KAVRO_FIN.ITEM_CONVERSAO_RECEBER I ON I.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO\n"
    "  JOIN KAVRO_FIN.RECEBIMENTO_FATURA F ON F.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_ORIGEM\n"
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA\n"
    " WHERE TB.TIPO = 'V'\n" LIQUIDADOS_FILTRO("C.DATA")
    "       ) V\n"
    " WHERE V.CODIGO_TIPO_BAIXA = CASE WHEN :TIPO_BAIXA = 0 THEN V.CODIGO_TIPO_BAIXA ELSE :TIPO_BAIXA END\n"
    " ORDER BY DATA, DOCUMENTO";
#undef LIQUIDADOS_FILTRO

// The settled lines of one act, by kind: CHAVE_LINHA is the row's own key.
#define LIQUIDADOS_LINHAS(tabela, chaveLinha)                                                                     \
    "SELECT E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, " chaveLinha " CHAVE_LINHA,\n"      \
    "       T.CODIGO_CLIENTE, SUBSTR(KAVRO_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) DESCRICAO,\n" \
    "       X.VALOR_BRUTO, COALESCE(X.ACRESCIMO1, 0) + COALESCE(X.ACRESCIMO2, 0) ACRESCIMOS,\n"                    \
    "       COALESCE(X.DESCONTO1, 0) + COALESCE(X.DESCONTO2, 0) DESCONTOS, X.VALOR_LIQUIDO\n"                       \
    "  FROM " tabela " X\n"                                                                                       \
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER\n"           \
    "  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
// Starts with a space and is appended after the WHERE of each kind of act, so the four lists share
// one order. Titles without a species, which the LEFT JOIN keeps, sort last because PostgreSQL
// puts nulls at the end of an ascending order.
#define LIQUIDADOS_ORDEM " ORDER BY E.CODIGO_ESPECIE, T.NUMERO_TITULO"
// Here the act and the line are the same row, so :chave and CHAVE_LINHA are equal and the list has
// at most one line.
inline const char *const LinhasFatura =
    LIQUIDADOS_LINHAS("KAVRO_FIN.RECEBIMENTO_FATURA", "X.SEQUENCIAL_RECEBIMENTO_FATURA")
    " WHERE X.SEQUENCIAL_RECEBIMENTO_FATURA = :chave\n" LIQUIDADOS_ORDEM;
// The bind is the movement, while CHAVE_LINHA identifies each receipt in it. A movement of three
// titles gives three lines with three different keys, and those are the keys CorrecaoMovimento and
// ContasMovimento take.
inline const char *const LinhasMovimento =
    LIQUIDADOS_LINHAS("KAVRO_FIN.RECEBIMENTO_TITULO", "X.SEQUENCIAL_RECEBIMENTO_TITULO")
    " WHERE X.SEQUENCIAL_MOVIMENTO_BANCARIO = :chave\n" LIQUIDADOS_ORDEM;
// Goes from the cheque to its receipt lines through the link table. IN is used instead of a join
// so that a line appears once even if the link table names it more than once for the cheque.
inline const char *const LinhasCheque =
    LIQUIDADOS_LINHAS("KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE", "X.ID_RECEBIMENTO_TITULO_CHEQUE")
    " WHERE X.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT L.ID_RECEBIMENTO_TITULO_CHEQUE\n"
    "                                           FROM KAVRO_FIN.LINK_RECEBIMENTO_CHEQUE L\n"
    "                                          WHERE L.SEQUENCIAL_CHEQUE_PRE = :chave)\n" LIQUIDADOS_ORDEM;
// Goes from the conversion to its origin titles and from these to their payments. The join on type
// V keeps out other payments of the same title, such as one of type D made earlier. Items that
// stand for new titles have no origin title and add nothing to the IN list.
inline const char *const LinhasConversao =
    LIQUIDADOS_LINHAS("KAVRO_FIN.RECEBIMENTO_FATURA", "X.SEQUENCIAL_RECEBIMENTO_FATURA")
    "  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA AND TB.TIPO = 'V'\n"
    " WHERE X.SEQUENCIAL_TITULO_RECEBER IN (SELECT I.SEQUENCIAL_TITULO_ORIGEM\n"
    "                                         FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER I\n"
    "                                        WHERE I.SEQUENCIAL_CONVERSAO = :chave)\n" LIQUIDADOS_ORDEM;
#undef LIQUIDADOS_ORDEM
#undef LIQUIDADOS_LINHAS

// Undoing an act, by kind; every statement takes the act's key.
inline const char *const DesfazFatura = "delete from KAVRO_FIN.recebimento_fatura where sequencial_recebimento_fatura = :chave";
// Removes the receipts of all titles in the movement, so it belongs to undoing the whole act;
// RetiraRecebimento takes out a single title. It runs before DesfazMovimento because the receipts
// refer to the movement by its key.
inline const char *const DesfazRecebimentosMovimento =
    "delete from KAVRO_FIN.recebimento_titulo where sequencial_movimento_bancario = :chave";
// Comes after DesfazRecebimentosMovimento. Run first, it would leave receipts pointing to a
// movement that is gone, or be refused where a foreign key guards them.
inline const char *const DesfazMovimento =
    "delete from KAVRO_FIN.movimento_bancario where sequencial_movimento_bancario = :chave";
// The work is done inside the database function, as an effect of the SELECT. The statement
// therefore has to be executed although it reads like a query, and :chave is the key of the
// cheque, not of one of its receipt lines.
inline const char *const DesfazCheque = "SELECT KAVRO_FIN.PKG_CHEQUE_PRE__EXCLUIR(:chave)";
// Deletes origin and new-title items alike, since both are rows of this table under the same
// conversion key. After it, neither LinhasConversao nor DestinosConversao can find the titles of
// the conversion, so whatever is needed from them must be read before.
inline const char *const DesfazItensConversao =
    "delete from KAVRO_FIN.item_conversao_receber where sequencial_conversao = :chave";
// Removes the header of the conversion once its items are gone, the reverse of the order in which
// InsereConversao and the item inserts create them.
inline const char *const DesfazConversao =
    "delete from KAVRO_FIN.conversao_titulo_receber where sequencial_conversao = :chave";

// Taking one title out of a bank movement. The movement is locked first so
// that two clerks taking titles out of it at once count what the other left.
inline const char *const TravaMovimento = R"(SELECT SEQUENCIAL_MOVIMENTO_BANCARIO
  FROM KAVRO_FIN.MOVIMENTO_BANCARIO
 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento
   FOR UPDATE)";
// Needs both keys: with the title alone, its receipts in other bank movements would go too. It
// runs after TravaMovimento, in the same transaction, so that the sum taken afterwards is not
// changed by another clerk.
inline const char *const RetiraRecebimento = R"(DELETE FROM KAVRO_FIN.RECEBIMENTO_TITULO RT
 WHERE RT.SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento
   AND RT.SEQUENCIAL_TITULO_RECEBER = :titulo)";
// Clearing DATA_BAIXA is what makes the title count as open again for PorChave, PorNumero and
// TravaTituloAberto. VALOR_RECEBIDO becomes 0 and not NULL, so the title still passes the IS NOT
// NULL test with which Baixas lists movements and cheques.
inline const char *const ReabreTitulo = R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET VALOR_RECEBIDO=0, CODIGO_TIPO_BAIXA=NULL, DATA_BAIXA=NULL, USUARIO_BAIXA=NULL
 WHERE SEQUENCIAL_TITULO_RECEBER = :titulo)";
inline const char *const SomaLiquido = R"(SELECT COUNT(*) CONTADOR, SUM(VALOR_LIQUIDO) VALOR
  FROM KAVRO_FIN.RECEBIMENTO_TITULO
 WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento)";
// Writes the sum from SomaLiquido back, which keeps the rule set by InsereMovimento that a
// settlement movement is worth the net total of its receipts. In the example above the movement
// goes from 300.00 to 200.00.
inline const char *const ValorMovimento =
    "UPDATE KAVRO_FIN.MOVIMENTO_BANCARIO SET VALOR=:valor WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento";

// The new titles of a conversion (their promissory notes).
inline const char *const DestinosConversao = R"(select i.sequencial_titulo_destino sequencial
  from KAVRO_FIN.item_conversao_receber i
 where i.sequencial_conversao = :chave
   and i.sequencial_titulo_destino is not null
 order by i.sequencial_titulo_destino)";

// --- Conversion into new titles ----------------------------------------------------------------------

// The origin total (every work row).
inline const char *const TotalConversao = "SELECT /*PRG# 8003*/ SUM(VALOR_BRUTO) VALOR FROM KAVRO_FIN.WORK_RECEBIMENTO";

// The new titles (Q_Titulo_Destino): open empty, they are the rows the clerk adds.
inline const char *const TitulosDestino = R"(SELECT /*PRG# 8003*/ T.*,
       E.CODIGO_ESPECIE,
       E.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       SUBSTR(KAVRO_FIN.DESCRICAO_REPRESENTANTE(COALESCE(T.CODIGO_REPRESENTANTE, 0)), 1, 40) RAZAO_SOCIAL_REPRESENTANTE,
       EM.DESCRICAO DESCRICAO_EMPENHO,
       EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM,
       I.DESCRICAO DESCRICAO_INDICE,
       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,
       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA
  FROM KAVRO_FIN.TITULO_RECEBER T
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  LEFT JOIN KAVRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO
  LEFT JOIN KAVRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  LEFT JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
 WHERE T.SEQUENCIAL_TITULO_RECEBER = -1)";

// New titles go into the same table as the origin titles. The descriptions that TitulosDestino
// joins in for display are not among these columns, so they are not stored. DATA_BAIXA and
// VALOR_RECEBIDO are absent as well: this description does not write the settlement state of a
// title, and a column that is to be saved from the editor has to be added here as well as to the
// query.
inline const TabelaGravada TituloDestino{"KAVRO_FIN.TITULO_RECEBER",
                                         {"SEQUENCIAL_TITULO_RECEBER"},
                                         {{"CODIGO_EMPENHO"},
                                          {"CODIGO_CLIENTE"},
                                          {"DATA_EMISSAO"},
                                          {"DATA_VENCIMENTO_ORIGINAL"},
                                          {"DATA_VENCIMENTO"},
                                          {"VALOR"},
                                          {"NUMERO_TITULO"},
                                          {"MULTA"},
                                          {"MORA_DIARIA"},
                                          {"DESCONTO"},
                                          {"DATA_DESCONTO"},
                                          {"SEQUENCIAL_ESPECIE_TITULO"},
                                          {"ORIGEM"},
                                          {"CODIGO_REPRESENTANTE"},
                                          {"CODIGO_EMPRESA"},
                                          {"NUMERO_TITULO_BANCO"},
                                          {"ABATIMENTO"},
                                          {"DESPESAS"},
                                          {"CODIGO_EMPRESA_ORIGEM"},
                                          {"CODIGO_INDICE"},
                                          {"CODIGO_BANCO"},
                                          {"JUROS"},
                                          {"JUROS_BANCO"},
                                          {"JUROS_CHEQUE"},
                                          {"JUROS_DINHEIRO"},
                                          {"OBSERVACAO"},
                                          {"SITUACAO"},
                                          {"CODIGO_EMPRESA_LOCAL"},
                                          {"ID_ESPECIE_COBRANCA"}}};

// The cost item of a new title: of a revenue ('R') or non-operating ('I') group.
inline const char *const GrupoEmpenho = R"(select /*PRG# 8003*/ g.tipo
  from KAVRO_GER.empenho e, KAVRO_GER.grupo_empenho g
 where g.codigo_grupo_empenho = e.codigo_grupo_empenho
   and e.codigo_empenho = :codigo_empenho
   and g.tipo in ('R','I'))";
// With the unified chart: an active financial item that is a leaf ledger
// account of the title's company or of a company it is a branch of.
inline const char *const EmpenhoContaContabil = R"(select /*PRG# 8003*/ 1
  from KAVRO_GER.empenho e
  join KAVRO_FIS.conta_contabil cc on cc.conta = e.codigo_empenho
 where e.codigo_empenho = :codigo_empenho
   and e.ativo = 1
   and e.tipo_empenho_financeiro = 1
   and (cc.codigo_empresa = :empresa
        or cc.codigo_empresa in (select f.codigo_empresa from KAVRO_FIS.filial f where f.codigo_empresa_filial = :empresa))
   and KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(cc.codigo_conta_contabil) = 0)";


// Written before the items, which refer to it by the same :conversao. The key is supplied by the
// caller and not drawn in the statement, so that one value can be used for the header and for both
// kinds of item.
inline const char *const InsereConversao = R"(INSERT INTO /*PRG# 8003*/ KAVRO_FIN.conversao_titulo_receber(sequencial_conversao, data, codigo_cliente)
VALUES (:conversao, :data, :cliente))";
// Makes one item per work row with the new-title column left null. The inner query sorts first so
// that the sequence numbers follow the order of the titles: work rows 31, 12 and 25 get their item
// keys in the order 12, 25, 31.
inline const char *const InsereItensOrigem = R"(INSERT INTO /*PRG# 8003*/ KAVRO_FIN.item_conversao_receber
       (id_item_conversao_receber, sequencial_conversao, sequencial_titulo_origem)
SELECT nextval('KAVRO_FIN.sq_item_conversao_receber'), :conversao, sequencial_titulo_receber
  FROM (SELECT sequencial_titulo_receber FROM KAVRO_FIN.WORK_RECEBIMENTO ORDER BY sequencial_titulo_receber) w)";
// Run once per new title, with the origin column left null. Origins and new titles are not paired
// with each other: three origin titles turned into two new ones make five items, tied together by
// the conversion key alone. DestinosConversao relies on this when it keeps the items whose new
// title is not null.
inline const char *const InsereItemDestino = R"(INSERT INTO /*PRG# 8003*/ KAVRO_FIN.item_conversao_receber
       (id_item_conversao_receber, sequencial_conversao, sequencial_titulo_destino)
VALUES (nextval('KAVRO_FIN.sq_item_conversao_receber'), :conversao, :titulo))";

// The line editor's look-ups.
inline const char *const PesquisaEmpresaConversao = R"(SELECT /*PRG# 8004*/ razao_social "Empresa", codigo_empresa "Código"
  FROM KAVRO_FIS.Empresa
 WHERE razao_social LIKE :wordsearch
   AND KAVRO.PERMISSAO_EMPRESA(Empresa.Codigo_Empresa) = 1
 ORDER BY razao_social)";
// Has no :wordsearch bind, so every species is listed. It returns codigo_especie, whereas
// TituloDestino stores SEQUENCIAL_ESPECIE_TITULO, so the key still has to be found from the chosen
// code.
inline const char *const PesquisaEspecieTitulo = R"(SELECT /*PRG# 8004*/ descricao "Descrição", Codigo_especie "Código"
  FROM KAVRO_FIN.ESPECIE_TITULO
 ORDER BY descricao)";
// Ordered and filtered by name, with no limit by company. The code it returns is the value stored
// in CODIGO_REPRESENTANTE of the new title.
inline const char *const PesquisaRepresentanteConversao = R"(SELECT /*PRG# 8004*/ razao_social "Razão Social", codigo_representante "Código"
  FROM KAVRO_FIN.Representante
 WHERE razao_social LIKE :wordsearch
 ORDER BY razao_social)";
// Offers items of the same two group types that GrupoEmpenho accepts. With :unificado at 1 the
// item must also be the number of a leaf account of the company or of one it is a branch of; with
// 0 or null that part is switched off. IN avoids listing an item twice when both companies have
// the account. EmpenhoContaContabil also tests ativo and tipo_empenho_financeiro, so being listed
// here does not replace that check.
inline const char *const PesquisaEmpenho = R"(SELECT /*PRG# 8004*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código"
  FROM KAVRO_GER.Empenho empenho
  JOIN KAVRO_GER.grupo_empenho g ON g.codigo_grupo_empenho = empenho.codigo_grupo_empenho AND g.tipo IN ('R', 'I')
 WHERE empenho.descricao LIKE :wordsearch
   AND (COALESCE(:unificado, 0) <> 1
        OR empenho.codigo_empenho IN (SELECT cc.conta FROM KAVRO_FIS.conta_contabil cc
                                       WHERE (cc.codigo_empresa = :empresa
                                              OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM KAVRO_FIS.filial f
                                                                        WHERE f.codigo_empresa_filial = :empresa))
                                         AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(cc.codigo_conta_contabil) = 0))
 ORDER BY 2)";
// The code is the first column here, while the other look-ups of the line editor put the
// description or name first. A caller that takes the result by position has to allow for this.
inline const char *const PesquisaEspecieCobranca = R"(SELECT /*PRG# 8004*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
  FROM KAVRO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO LIKE :wordsearch
 ORDER BY DESCRICAO)";
// The search text is a LIKE pattern, so without a wildcard in :wordsearch just an exact name
// matches.
inline const char *const PesquisaBancoConversao = R"(SELECT /*PRG# 8004*/ Nome "Nome", codigo_banco "Código"
  FROM KAVRO_FIN.Banco
 WHERE nome LIKE :wordsearch
 ORDER BY Nome)";
// Lists every index, without a :wordsearch bind. The heading is "Descricao" without accents,
// unlike the neighbouring look-ups, so a caller that reads the column by its heading must use this
// spelling.
inline const char *const PesquisaIndice = R"(SELECT /*PRG# 8004*/ descricao "Descricao", codigo_indice "Código"
  FROM KAVRO_FIN.Indice
 ORDER BY descricao)";

} // namespace LiquidacaoSQL
