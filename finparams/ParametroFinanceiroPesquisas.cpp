/*
 * Holds a constant table that ties parameter columns to their candidate list, the query behind
 * their description and their reaction to an unknown code. Macros build the entries that repeat
 * one shape, so accounts, species, instructions, bank histories and automatic texts share their
 * SQL and warnings. PesquisaDaColuna hands out a pointer into that table, and the caller still has
 * to put the company into texts that carry %1. RestricaoEmpenhoUnificado builds one more condition
 * on demand for the commitment list. Nothing here runs a query or changes state.
 */
#include "finparams/ParametroFinanceiroPesquisas.h"

namespace {

// Last-level ledger accounts of the company or its branches.
#define CONTAS                                                                                                          \
    "SELECT /*PRG #4087*/ C.CONTA \"Conta Contábil\", C.DESCRICAO \"  Descrição\"\n"                                   \
    "  FROM KAVRO_FIS.CONTA_CONTABIL C\n"                                                                              \
    " WHERE (C.CODIGO_EMPRESA = %1 OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F\n"          \
    "                                                       WHERE F.CODIGO_EMPRESA_FILIAL = %1))\n"                   \
    "   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0\n"                                 \
    " ORDER BY C.CONTA"
// The same company test as in CONTAS, without the alias C because it goes with the bare table name
// when a typed number is checked. It leaves out the last-level test, so a parent account that the
// list hides still gets its description; contas refuses it on saving. Both %1 take the same
// company, which admits its own accounts and those of the companies that FILIAL ties to it.
#define FILTRO_CONTAS                                                                                                   \
    "(CODIGO_EMPRESA = %1 OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F "                       \
    "WHERE F.CODIGO_EMPRESA_FILIAL = %1))"
// Keyed by the account number the user types and not by CODIGO_CONTA_CONTABIL, which contas looks
// up on saving. An unknown number brings the warning but stays in the field, and the focus may
// move on, since both flags are false.
#define CONTA(col, desc, campo, op)                                                                                     \
    {col, desc, CONTAS, 1, campo, op, "KAVRO_FIS.CONTA_CONTABIL", "DESCRICAO", "CONTA", FILTRO_CONTAS,                  \
     "Conta não cadastrada para esta empresa!", false, false}
#define ESPECIES "SELECT CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.ESPECIE_TITULO ORDER BY CODIGO_ESPECIE"
// No filter and no warning: leaving the field with an unknown code only empties the description.
// The refusal comes later, when especies turns the code into its key on saving.
#define ESPECIE(col, desc) {col, desc, ESPECIES, 1, 1, 1, "KAVRO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", nullptr, nullptr, false, false}
#define INSTRUCOES "SELECT CODIGO_INSTRUCAO_COBRANCA \"Código\", DESCRICAO \"  Descricao\" FROM KAVRO_FIN.INSTRUCAO_COBRANCA"
#define INSTRUCAO(col, desc)                                                                                            \
    {col, desc, INSTRUCOES, 1, 1, 1, "KAVRO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO", "CODIGO_INSTRUCAO_COBRANCA", nullptr, \
     nullptr, false, false}
// campo is pasted between string literals, so it has to be a literal itself: "D" gives
// CAMPO_MODIFICACAO = 'D'. The same three conditions stand in the list and in the filter, which
// holds a typed code to what the list would offer; change them together. An unknown code stays in
// the field and keeps the focus there.
#define INSTRUCAO_PDV(col, desc, campo)                                                                                 \
    {col, desc,                                                                                                         \
     "SELECT CODIGO_INSTRUCAO_COBRANCA \"Código\", DESCRICAO \"  Descricao\" FROM KAVRO_FIN.INSTRUCAO_COBRANCA "        \
     "WHERE ATUALIZA_TITULO = 1 AND CAMPO_MODIFICACAO = '" campo "' AND TIPO_MODIFICACAO = 'U'",                        \
     1, 1, 1, "KAVRO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO", "CODIGO_INSTRUCAO_COBRANCA",                                \
     "ATUALIZA_TITULO = 1 AND CAMPO_MODIFICACAO = '" campo "' AND TIPO_MODIFICACAO = 'U'",                            \
     "ATENÇÃO! Código Instrunção Cobrança não localizada. Por favor verifique.", false, true}
// filtro is joined straight onto the table name, so it needs a leading space, or has to be "" for
// the whole table. The entry's Filtro repeats the condition without the WHERE, because there it is
// a bare condition and not part of a SELECT.
#define TIPOS(filtro) "SELECT CODIGO_TIPO_BAIXA \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.TIPO_BAIXA" filtro
// Both flags are true here: an unknown code is warned about and wiped, and the field keeps the
// focus.
#define HISTORICO(col, desc)                                                                                            \
    {col, desc, "SELECT CODIGO_HISTORICO_BANCARIO \"Código\", DESCRICAO \"  Descrição\" FROM KAVRO_FIN.HISTORICO_BANCARIO", \
     1, 2, 3, "KAVRO_FIN.HISTORICO_BANCARIO", "DESCRICAO", "CODIGO_HISTORICO_BANCARIO", nullptr,                       \
     "Histórico Bancário não cadastrado no Sistema! ", true, true}
#define AUTO_TEXTOS(p)                                                                                                  \
    "SELECT ID_AUTO_TEXTO \"Código\", NOME \"Descrição\", ASSUNTO \"Assunto\" FROM KAVRO.AUTO_TEXTO "                  \
    "WHERE ID_PROCESSO_NOTIFICACAO = " p " ORDER BY ID_AUTO_TEXTO"
// p narrows the list and filtro narrows the typed code, each on its own. ID_AUTO_TEXTO_REPROVA
// uses 9 for both; the entries for PAGAR and RECEBER pass nullptr as filtro, so their lists show
// process 9 while a typed code is looked up among all automatic texts.
#define AUTO_TEXTO(col, desc, p, filtro)                                                                                \
    {col, desc, AUTO_TEXTOS(p), 1, 2, 2, "KAVRO.AUTO_TEXTO", "NOME", "ID_AUTO_TEXTO", filtro,                          \
     "ATENÇÃO! Auto Texto não localizado. Por favor verifique.", false, true}

// Values are positional and follow the member order of PesquisaCampoParametro, so a new member
// belongs at the end with a default, like AvisoSemCandidatos, which only CODIGO_BAIXA_DEV_INTEGRAL
// sets. Each Coluna has to be unique, because the search stops at the first match. Where a
// condition limits the list, Filtro usually repeats it for typed codes, and the two need to change
// together. Some settlement conditions also recur in the saving rules, for instance TIPO IN ('B'
// ,'N' ) AND RECEBER = 1 in RegrasGravacaoParametro.
const PesquisaCampoParametro pesquisas[] = {
    {"CODIGO_EMPRESA", "RAZAO_SOCIAL",
     "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KAVRO_FIS.EMPRESA "
     "WHERE KAVRO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1 ORDER BY CODIGO_EMPRESA",
     1, 1, 1, "KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", nullptr, "Empresa não cadastrada", false, true},
    CONTA("CONTA_PA1", "DESCRICAO_PA1", 1, 1), CONTA("CONTA_PA2", "DESCRICAO_PA2", 1, 1),
    CONTA("CONTA_PD1", "DESCRICAO_PD1", 1, 1), CONTA("CONTA_PD2", "DESCRICAO_PD2", 1, 1),
    CONTA("CONTA_RA1", "DESCRICAO_RA1", 1, 1), CONTA("CONTA_RA2", "DESCRICAO_RA2", 1, 1),
    CONTA("CONTA_RD1", "DESCRICAO_RD1", 1, 1), CONTA("CONTA_RD2", "DESCRICAO_RD2", 1, 1),
    CONTA("NUMERO_CONTA_JUROS_BOLETO", "DESC_CONTA_JUROS_BOLETO", 2, 3),
    ESPECIE("CODIGO_ESPECIE", "DESCRICAO_ESPECIE_CHEQUE"),
    ESPECIE("CODIGO_ESPECIE_CONVERSAO", "DESCRICAO_ESPECIE_CONVERSAO"),
    ESPECIE("CODIGO_ESPECIE_PROMISSORIA", "DESCRICAO_ESPECIE_PROMISSORIA"),
    {"CODIGO_ESPECIE_TITULO_DIF", "DESC_ESP_TITULO_DIF", ESPECIES, 1, 1, 1, "KAVRO_FIN.ESPECIE_TITULO", "DESCRICAO",
     "CODIGO_ESPECIE", nullptr, "ATENÇÃO! Espécie Título não localizado. Por favor verifique.", false, false},
    {"CODIGO_HISTORICO_TROCO_CHEQUE", "DESCR_HISTORICO_TROCO_CHEQUE",
     "SELECT CODIGO_HISTORICO_BANCARIO \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.HISTORICO_BANCARIO", 1, 1, 1,
     "KAVRO_FIN.HISTORICO_BANCARIO", "DESCRICAO", "CODIGO_HISTORICO_BANCARIO", nullptr, nullptr, false, false},
    INSTRUCAO("CODIGO_INSTRUCAO_COBRANCA", "INSTRUCAO_COBRANCA"),
    INSTRUCAO("CODIGO_INSTRUCAO_PARCIAL", "INSTRUCAO_PARCIAL"),
    INSTRUCAO("CODIGO_INSTRUCAO_INTEGRAL", "INSTRUCAO_INTEGRAL"),
    INSTRUCAO("INSTRUCAO_PARCIAL_DEPOSITO", "DESCRICAO_PARCIAL_DEPOSITO"),
    INSTRUCAO("INSTRUCAO_INTEGRAL_DEPOSITO", "DESCRICAO_INTEGRAL_DEPOSITO"),
    INSTRUCAO("BONIFICACAO", "DESCRICAO_BONIFICACAO"),
    INSTRUCAO("CLASSIFICACAO_SEM_ENVIO", "DESCRICAO_CLASSIF_SEM_ENVIO"),
    INSTRUCAO("CLASSIFICACAO_COM_ENVIO", "DESCRICAO_CLASSIF_COM_ENVIO"),
    INSTRUCAO("DEVOLUCAO_OUTRA_VENDA_S_ENVIO", "DESC_DEV_OUTRA_VENDA_SEM_ENVIO"),
    INSTRUCAO("DEVOLUCAO_OUTRA_VENDA_C_ENVIO", "DESC_DEV_OUTRA_VENDA_COM_ENVIO"),
    INSTRUCAO_PDV("CONV_COD_INSTRUCAO_VENCIMENTO", "DESC_INST_PDV_VENCIMENTO", "D"),
    INSTRUCAO_PDV("CONV_COD_INSTRUCAO_VCTORIGINAL", "DESC_INST_PDV_VCTO_ORIGINAL", "O"),
    {"TIPO_BAIXA_JURIDICO", "DESCRICAO_TIPO_BAIXA_JURIDICO", TIPOS(""), 1, 1, 1, "KAVRO_FIN.TIPO_BAIXA", "DESCRICAO",
     "CODIGO_TIPO_BAIXA", nullptr, nullptr, false, false},
    {"TIPO_BAIXA_PERDA_MERCANTIL", "DESCRICAO_TIPO_BAIXA_MERCANTIL", TIPOS(""), 1, 1, 1, "KAVRO_FIN.TIPO_BAIXA",
     "DESCRICAO", "CODIGO_TIPO_BAIXA", nullptr, nullptr, false, false},
    {"CODIGO_BAIXA_DEV_INTEGRAL", "DESCRICAO_BAIXA_DEV_INTEGRAL",
     TIPOS(" WHERE RECEBER = 0 AND PAGAR = 0 AND GERAR_ESTORNO_COMISSAO = 0"), 1, 1, 1, "KAVRO_FIN.TIPO_BAIXA",
     "DESCRICAO", "CODIGO_TIPO_BAIXA", "RECEBER = 0 AND PAGAR = 0 AND GERAR_ESTORNO_COMISSAO = 0", nullptr, false, false,
     "Para parametrizar um tipo de baixa de Devolução Integral, o tipo de baixa não pode estar configurado para operações "
     "no \"Contas a Pagar\", \"Contas a Receber\" e também a \"Gerar Estorno Comissão\"! Verifique o cadastro de tipo de "
     "baixa!"},
    {"TIPO_BAIXA_COMPLEMENTO_BOLETO", "DESC_TIPO_BAIXA_COMPLEMENTO", TIPOS(" WHERE RECEBER = 1 AND TIPO = 'V'"), 1, 1, 1,
     "KAVRO_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", "RECEBER = 1 AND TIPO = 'V'", nullptr, false, false},
    {"TIPO_BAIXA_DESCONTO_DUPLICATA", "DESC_TIPO_BAIXA_DUPLICATA", TIPOS(" TB WHERE TB.TIPO = 'N' AND TB.RECEBER = 1"), 1,
     1, 1, "KAVRO_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", "TIPO = 'N' AND RECEBER = 1",
     "Tipo de baixa não localizado, ou não cadastrado no Quorvane. !", false, true},
    {"CODIGO_TIPO_BAIXA_ACORDO", "DESC_TIPO_BAIXA_ACORDO", TIPOS(" WHERE TIPO IN ('B', 'N') AND RECEBER = 1"), 1, 2, 3,
     "KAVRO_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", "TIPO IN ('B' ,'N' ) AND RECEBER = 1",
     "Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Receber e o Tipo \"Banco\" ou \"Cancelamento\" ",
     true, true},
    {"CODIGO_TIPO_BAIXA_AC_PAGAR", "DESC_TIPO_BAIXA_AC_PAGAR", TIPOS(" WHERE TIPO IN ('B', 'N') AND PAGAR = 1"), 1, 2, 3,
     "KAVRO_FIN.TIPO_BAIXA", "DESCRICAO", "CODIGO_TIPO_BAIXA", "TIPO IN ('B' ,'N' ) AND PAGAR = 1",
     "Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Pagar e o Tipo \"Banco\" ou \"Cancelamento\" ",
     true, true},
    HISTORICO("HISTORICO_BANCARIO_ACORDO", "DESC_HISTORICO_ACORDO"),
    HISTORICO("HISTORICO_BANCARIO_AC_PAGAR", "DESC_HISTORICO_AC_PAGAR"),
    {"OCORRENCIA_ADIANTAMENTO", "DESC_OCORRENCIA_ADIANTAMENTO",
     "SELECT ID_OCORRENCIA_PAGAR \"Código\", DESCRICAO \"  Descrição\" FROM KAVRO_FIN.OCORRENCIA_PAGAR", 1, 1, 1,
     "KAVRO_FIN.OCORRENCIA_PAGAR", "DESCRICAO", "ID_OCORRENCIA_PAGAR", nullptr, nullptr, false, false},
    {"OCORRENCIA_PAGAR_DIAS_FIXOS", "DESC_OCORRENCIA_DIAS_FIXOS",
     "SELECT ID_OCORRENCIA_PAGAR \"Código\", DESCRICAO \"  Descrição\" FROM KAVRO_FIN.OCORRENCIA_PAGAR "
     "WHERE TIPO_COMPLEMENTO = 'D' AND CAMPO_MODIFICACAO = 'D'",
     1, 1, 1, "KAVRO_FIN.OCORRENCIA_PAGAR", "DESCRICAO", "ID_OCORRENCIA_PAGAR",
     "TIPO_COMPLEMENTO = 'D' AND CAMPO_MODIFICACAO = 'D'",
     "Atenção! Ocorrência Pagar não localizada. Por favor verifique.", false, true},
    {"OBJETO_CUSTO_ORCAMENTO", "DESC_OBJETO_CUSTO_ORCAMENTO",
     "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Objeto de Custo\" FROM KAVRO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1",
     1, 1, 1, "KAVRO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", nullptr, nullptr, false, false},
    {"CODIGO_EMPRESA_LOCAL_TIT_PAGAR", "RAZAO_EMPRESA_LOCAL",
     "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KAVRO_FIS.EMPRESA ORDER BY 1", 1, 2, 3,
     "KAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", nullptr,
     "Empresa não localizada!\rVerifique se o código foi digitado corretamente.", false, false},
    {"PRODUTO_FINANCEIRO_COD_INDICE", "DESC_INDICE_PRODUTO",
     "SELECT CODIGO_INDICE \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.INDICE", 1, 2, 3, "KAVRO_FIN.INDICE",
     "DESCRICAO", "CODIGO_INDICE", nullptr, "Indice não cadastrado no Sistema!", true, true},
    AUTO_TEXTO("ID_AUTO_TEXTO_REPROVA", "NOME_AUTO_TEXTO_REPROVA", "9", "ID_PROCESSO_NOTIFICACAO = 9"),
    AUTO_TEXTO("ID_AUTO_TEXTO_INADIMPLENCIA", "DESCRICAO_AUTO_TEXTO_INAD", "1", "ID_PROCESSO_NOTIFICACAO = 1"),
    AUTO_TEXTO("ID_AUTO_TEXTO_REPROVA_PAGAR", "DESCRICAO_AUTO_TEXTO_PAG", "9", nullptr),
    AUTO_TEXTO("ID_AUTO_TEXTO_REPROVA_RECEBER", "DESCRICAO_AUTO_TEXTO_REC", "9", nullptr),
    {"EMPENHO_CONVERSAO_PAGAR", "DESCRICAO_EMPENHO",
     "SELECT E.CODIGO_EMPENHO \"Código\", E.DESCRICAO \"  Descrição\" FROM KAVRO_GER.EMPENHO E "
     "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
     1, 1, 1, "KAVRO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", nullptr, nullptr, false, false},
    {"CODIGO_INSTRUCAO_BAIXA_BANCO", "INSTRUCAO_COBRANCA_DESCRICAO",
     "SELECT CODIGO_INSTRUCAO_COBRANCA \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.INSTRUCAO_COBRANCA "
     "WHERE VISIVEL_TITULO_RECEBER = 1 AND KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1",
     1, 2, 3, "KAVRO_FIN.INSTRUCAO_COBRANCA", "DESCRICAO", "CODIGO_INSTRUCAO_COBRANCA", "VISIVEL_TITULO_RECEBER = 1",
     "A instrução de cobrança informada não foi encontrada.", false, false},
};

} // namespace

// Column names are compared without regard to case, so "conta_pa1" finds CONTA_PA1. The result
// points into the constant table: it stays valid for the whole run, and the caller must not free
// it.
const PesquisaCampoParametro *PesquisaDaColuna(const QString &Coluna)
{
    // Bound by reference so that &p is the address of the table entry; a copy would die with each
    // pass and leave the caller a dangling pointer.
    for (const PesquisaCampoParametro &p : pesquisas)
        if (Coluna.compare(QLatin1String(p.Coluna), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// The text starts with AND, so the statement before it needs a WHERE and no ORDER BY, as in the
// EMPENHO_CONVERSAO_PAGAR entry. It compares the commitment code with account numbers, C.CONTA,
// and not with the account's key.
QString RestricaoEmpenhoUnificado(qint64 Empresa)
{
    // One arg call replaces both %1: company 12 gives C.CODIGO_EMPRESA = 12 and
    // F.CODIGO_EMPRESA_FILIAL = 12. A qint64 puts only digits and a sign into the SQL, so nothing
    // needs quoting.
    return QStringLiteral(" AND E.CODIGO_EMPENHO IN (SELECT C.CONTA FROM KAVRO_FIS.CONTA_CONTABIL C WHERE "
                          "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0 AND "
                          "(C.CODIGO_EMPRESA = %1 OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM "
                          "KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = %1)))")
        .arg(Empresa);
}
