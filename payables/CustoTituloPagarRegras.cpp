/*
 * Checks and maintains the cost lines that split a payable title's value, and makes instalment
 * titles from an existing one. Most functions bind values to the SQL constants kept here and turn
 * the answer into a refusal, an amount or a flag; user rights are resolved on the server through
 * USER. TituloCustoDe builds the title snapshot that ChecaLinhaCusto, CustoDaNotaEntrada and
 * RegeneraCustoDaNota read. GeraParcelas joins NumeroParcela, SomaMeses and CopiaCustoTituloPagar
 * under one transaction. AplicaTabelaRateio also commits its own work, while CopiaCustoTituloPagar
 * and GeraCustoDaNota leave the commit to their caller.
 */
#include "payables/CustoTituloPagarRegras.h"

#include "foundation/U_KAVRO.h"
#include "payables/RegrasPagar_p.h"
#include "payables/TituloPagarDetalheSQL.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using RegrasPagar::abre;
using RegrasPagar::Binds;
using RegrasPagar::valor;

// Reads the statement's value as an int. It serves the COUNT queries and also Obrigatorio, whose
// value is a flag and not a count.
int contagem(const char *sql, Binds binds) { return valor(sql, binds).toInt(); }

// The pointer is dereferenced at once, so the Data_Base connection must be registered before
// anything here opens a transaction.
Database &banco() { return *Database::FindDatabase(QStringLiteral("Data_Base")); }

// Runs a statement that returns no rows, with a fresh Query for each call. It does not commit, so
// several calls can share the transaction opened by the caller, as in GeraParcelas.
void executa(const char *sql, Binds binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.ExecSQL();
}

// An empty text is bound as null. In SQL a comparison with null matches no row, so an empty
// commitment or species code finds nothing.
Variant texto(const QString &s) { return s.isEmpty() ? Variant() : Variant(s); }
// An invalid QDate is bound as null, the counterpart of TituloCustoDe, which reads a null date
// column as an invalid QDate.
Variant data(const QDate &d) { return d.isValid() ? Variant(DateTime::fromQDate(d)) : Variant(); }

// --- Statements ----------------------------------------------------------------------------

const char *const Funcionario = R"(SELECT COALESCE(PERMITE_EXCLUIR_DISTRIB_FIN, 0), ALTERAR_DISTRIBUICAO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = TRIM(USER))";

// Unified chart: the user's active cost objects and the accounts they are
// configured for, where the account's commitment (if any) is the line's.
const char *const ContaDoUsuario = R"(SELECT COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO OC
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CCO ON CCO.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CCO.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = CC.CONTA
 WHERE OC.ATIVO = 1
   AND COALESCE(E.CODIGO_EMPENHO, :empenho) = :empenho
   AND (CAST(:objeto AS numeric) IS NULL OR OC.CODIGO_OBJETO_CUSTO = :objeto))";

// A line without a cost object is looked up as object 0, so the pair must be registered under code
// 0 to pass. A row with no company fits whichever company is bound.
const char *const ParEmpenhoObjeto = R"(SELECT COUNT(*)
  FROM KAVRO_GER.EMPENHO_CONTA EC
  JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO
 WHERE EC.CODIGO_EMPENHO = :empenho
   AND COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa
   AND EC.CODIGO_OBJETO_CUSTO = COALESCE(CAST(:objeto AS numeric), 0)
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)";

// Unlike ParEmpenhoObjeto, a null :objeto is not turned into 0 and matches no row, so the count is
// 0 for a line without a cost object.
const char *const ParContaObjeto = R"(SELECT COUNT(*)
  FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CCO
  JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CCO.CODIGO_CONTA_CONTABIL
 WHERE CCO.CODIGO_OBJETO_CUSTO = :objeto
   AND CC.CONTA = :empenho)";

const char *const TipoGrupo = R"(SELECT G.TIPO
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :empenho)";

// MIN returns one row even when the commitment has no parameter, and its value is then null. The
// caller relies on null meaning "no term of its own", as distinct from 0.
const char *const PrazoDoEmpenho = R"(SELECT MIN(PE.DIAS_MINIMO_VENCIMENTO)
  FROM KAVRO_FIN.PARAMETROS P
  JOIN KAVRO_FIN.PARAMETROS_EMPENHO PE ON PE.ID_PARAMETRO = P.ID_PARAMETRO
 WHERE P.CODIGO_EMPRESA = :empresa
   AND PE.CODIGO_EMPENHO = :empenho)";

// The configuration table is joined without a key, only to compare its start date with the
// invoice's entry date. If either date is null the count is 0 and the invoice does not own the
// lines.
const char *const NotaDoCusto = R"(SELECT COUNT(*)
  FROM KAVRO_MAT.NOTA_ENTRADA N, KAVRO.CONFIG_KAVRO C
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota
   AND N.ORIGEM = 'M'
   AND C.DATA_SISTEMA_CUSTO_NE IS NOT NULL
   AND N.DATA_ENTRADA IS NOT NULL
   AND C.DATA_SISTEMA_CUSTO_NE <= N.DATA_ENTRADA)";

const char *const Historico = R"(SELECT ID_HISTORICO FROM KAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :codigo)";

// Without a GROUP BY this yields exactly one row, so ADistribuir can read both columns without
// testing for an empty result. The count is what separates "no lines" from "lines adding up to 0".
const char *const Soma = R"(SELECT COALESCE(SUM(VALOR), 0), COUNT(*)
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

const char *const ValorTitulo = R"(SELECT VALOR FROM KAVRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave)";

// MAX gives a row even for an unknown species, which then reads as 0. If several species share the
// code, one that is flagged is enough.
const char *const Obrigatorio = R"(SELECT COALESCE(MAX(OBRIGATORIO_RATEIO_CUSTO_PAGAR), 0)
  FROM KAVRO_FIN.ESPECIE_TITULO
 WHERE CODIGO_ESPECIE = :especie)";

// Compares the start date with the title's issue date, whereas NotaDoCusto uses the invoice's
// entry date. A null :emissao gives a count of 0.
const char *const DataCustoNota = R"(SELECT COUNT(*)
  FROM KAVRO.CONFIG_KAVRO
 WHERE DATA_SISTEMA_CUSTO_NE IS NOT NULL
   AND DATA_SISTEMA_CUSTO_NE <= CAST(:emissao AS date))";

const char *const GeraCustoNota =
    R"(SELECT KAVRO_MAT.PKG_NOTA_ENTRADA_CUSTO__GERA_CUSTO_TITULO_PAGAR(:nota, :chave, CAST(:vencimento AS date)))";

} // namespace

namespace CustoTituloPagarSQL {

// DISTINCT is needed because a commitment joins once for each cost object the user holds on it.
// Rows of EMPENHO_CONTA without a company count for the bound one; the cast gives the parameter a
// numeric type inside COALESCE.
const char *const PesquisaEmpenho = R"(SELECT DISTINCT E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código Empenho"
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
  JOIN KAVRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE E.DESCRICAO LIKE :wordsearch
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I')
   AND COALESCE(EC.CODIGO_EMPRESA, CAST(:empresa AS numeric)) = :empresa
 ORDER BY 1)";

// Offers a commitment only if a ledger account with the same number exists, has no child accounts,
// and belongs to the bound company or to a company that lists it as a branch. EXISTS keeps one row
// per commitment even when several accounts qualify.
const char *const PesquisaConta = R"(SELECT E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Conta Contábil"
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.DESCRICAO LIKE :wordsearch
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I')
   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL CC
                WHERE CC.CONTA = E.CODIGO_EMPENHO
                  AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
                  AND (CC.CODIGO_EMPRESA = :empresa
                       OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                                 WHERE F.CODIGO_EMPRESA_FILIAL = :empresa)))
 ORDER BY 1)";

// The same object can be tied to the commitment by a row for the company and by another without a
// company; DISTINCT folds them into one choice.
const char *const PesquisaObjeto = R"(SELECT DISTINCT OC.DESCRICAO "Descrição", OC.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO OC
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
  JOIN KAVRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
 WHERE OC.DESCRICAO LIKE :wordsearch
   AND OC.ATIVO = 1
   AND EC.CODIGO_EMPENHO = :empenho
   AND COALESCE(EC.CODIGO_EMPRESA, CAST(:empresa AS numeric)) = :empresa
 ORDER BY 1)";

// The account's object list narrows the choice only when the account has two or more objects. If
// no account is found for the commitment, or it has at most one object, the active objects of the
// user that fit the search text are offered.
const char *const PesquisaObjetoConta = R"(SELECT OC.DESCRICAO "Descrição", OC.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO OC
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE OC.DESCRICAO LIKE :wordsearch
   AND OC.ATIVO = 1
   AND (KAVRO_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, NULL) IS NULL
        OR (SELECT COUNT(*) FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO A
             WHERE A.CODIGO_CONTA_CONTABIL = KAVRO_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, NULL)) <= 1
        OR OC.CODIGO_OBJETO_CUSTO IN (SELECT A.CODIGO_OBJETO_CUSTO FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO A
                                       WHERE A.CODIGO_CONTA_CONTABIL = KAVRO_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, NULL)))
 ORDER BY 1)";

// Here the code is column 1 and the description column 2, the reverse of the other look-ups, so a
// caller must pick the code by the right position.
const char *const PesquisaHistorico = R"(SELECT CODIGO_HISTORICO "Código", DESCRICAO "Descrição"
  FROM KAVRO_FIS.HISTORICO
 WHERE DESCRICAO LIKE :wordsearch
 ORDER BY DESCRICAO)";

} // namespace CustoTituloPagarSQL

// --- Permission --------------------------------------------------------------------------------

std::optional<Recusa> PermissaoDistribuicao(AcaoDistribuicao Acao, const QString &SituacaoAprovacao,
                                            const QString &Origem)
{
    // Indexed by the numeric value of AcaoDistribuicao, so the order of the words must follow the
    // enum: 0 adicionar, 1 alterar, 2 excluir.
    static const char *const palavras[] = {"adicionar", "alterar", "excluir"};
    const QString palavra = QString::fromLatin1(palavras[int(Acao)]);
    const auto f = abre(Funcionario, {});
    // One column governs adding, changing and deleting alike. A database user without an employee
    // row is refused as if the flag were 0.
    if (f->IsEmpty() || f->Fields(0).AsInteger() == 0)
        return Recusa{QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira !").arg(palavra),
                      MsgDlgType::Information};
    // The second permission matters only while payment approval is configured as 1 and the title
    // is in situation A or V; otherwise the first permission is enough.
    if (RetornaConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 1 ||
        (SituacaoAprovacao != QLatin1String("A") && SituacaoAprovacao != QLatin1String("V")))
        return std::nullopt;
    // Only a stored 0 refuses. ALTERAR_DISTRIBUICAO is read without COALESCE so that null, meaning
    // not configured, still lets the user through. Titles of origin P skip this test.
    if (Origem != QLatin1String("P") && !f->Fields(1).IsNull() && f->Fields(1).AsInteger() == 0)
        return Recusa{QStringLiteral("Usuário não possui permissão para %1 a Distribuição Financeira de Títulos "
                                     "Aprovados ou Vistados !")
                          .arg(palavra),
                      MsgDlgType::Information};
    return std::nullopt;
}

// --- The title and the line ----------------------------------------------------------------------

TituloCusto TituloCustoDe(const DataSet &T)
{
    // Keeps the column's Variant as it is, so a null key or invoice stays null and can be tested
    // with isNull later.
    auto v = [&T](const char *c) { return T.FieldByName(QString::fromLatin1(c)).Value(); };
    auto d = [&T](const char *c) {
        const Field &f = T.FieldByName(QString::fromLatin1(c));
        return f.IsNull() ? QDate() : f.AsDateTime().toQDate();
    };
    TituloCusto t;
    t.Chave = v("SEQUENCIAL_TITULO_PAGAR");
    t.Empresa = v("CODIGO_EMPRESA");
    t.EmpresaLocal = v("CODIGO_EMPRESA_LOCAL");
    t.Fornecedor = v("CODIGO_FORNECEDOR");
    t.NotaEntrada = v("SEQUENCIAL_NOTA_ENTRADA");
    t.Origem = T.FieldByName(QStringLiteral("ORIGEM")).AsString();
    t.Numero = T.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
    t.Emissao = d("DATA_EMISSAO");
    t.Vencimento = d("DATA_VENCIMENTO");
    t.Baixa = d("DATA_BAIXA");
    // A null value becomes 0.0, so after this point a title without a value cannot be told from
    // one worth zero.
    t.Valor = T.FieldByName(QStringLiteral("VALOR")).IsNull() ? 0.0 : T.FieldByName(QStringLiteral("VALOR")).AsFloat();
    return t;
}

const char *const MensagemCustoDaNota =
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, "
    "é necessário ajustar a Distribuição Financeira da Nota!";

// Tests the title's own fields first, so a title without an invoice or of another origin costs no
// query. ChecaLinhaCusto applies this rule to inserted and changed lines; code that deletes a line
// has to call it itself.
bool CustoDaNotaEntrada(const TituloCusto &Titulo)
{
    if (Titulo.NotaEntrada.isNull() || Titulo.Origem != QLatin1String("M"))
        return false;
    return contagem(NotaDoCusto, {{"nota", Titulo.NotaEntrada}}) > 0;
}

// Works through the rules from the user's rights to the invoice's lock and stops at the first
// refusal. Linha is changed on the way: the cost object may already be cleared when a later check
// refuses, while IdHistorico is set only once every check has passed.
std::optional<Recusa> ChecaLinhaCusto(LinhaCusto &Linha, const TituloCusto &Titulo, bool PlanoUnificado)
{
    const Variant empenho = texto(Linha.Empenho);
    const Variant empresa = Titulo.Empresa;
    const bool comObjeto = !Linha.ObjetoCusto.isNull();
    const ContaContabil conta = PlanoUnificado ? LeContaContabil(Linha.Empenho, empresa) : ContaContabil{};
    // Under the unified chart the user and pair look-ups run only for an account with two or more
    // cost objects. With one or none they are skipped, and the account's own checks further down
    // decide.
    const bool variosObjetos = conta.PossuiObjetoCusto > 1;
    auto recusa = [](const char *m, MsgDlgType t) { return Recusa{QString::fromUtf8(m), t}; };

    // The user's rights on the commitment and the cost object.
    if (RetornaConfiguracao(QStringLiteral("calculo_faturamento")).toString() != QLatin1String("METODO_C")) {
        if (!PlanoUnificado) {
            // A null cost object asks about the commitment by itself; the call below repeats the
            // question for the commitment together with the object.
            if (!EmpenhoDoUsuario(empresa, Linha.Empenho, Variant()))
                return recusa("Empenho Inexistente ou não permitido para o usuário!", MsgDlgType::Warning);
        } else if (variosObjetos && contagem(ContaDoUsuario, {{"empenho", empenho}, {"objeto", Variant()}}) == 0) {
            return recusa("Conta Contábil Inexistente ou não permitida para o usuário!", MsgDlgType::Warning);
        }
        if (comObjeto) {
            if (!PlanoUnificado) {
                if (!EmpenhoDoUsuario(empresa, Linha.Empenho, Linha.ObjetoCusto))
                    return recusa("Objeto Custo Inexistente ou não permitido para o usuário!", MsgDlgType::Warning);
            } else if (variosObjetos &&
                       contagem(ContaDoUsuario, {{"empenho", empenho}, {"objeto", Linha.ObjetoCusto}}) == 0) {
                return recusa("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a "
                              "conta, verifique no Plano de Contas Unificado, aba Objeto Custo!",
                              MsgDlgType::Warning);
            }
        }
    }

    // The pair commitment / cost object exists.
    if (!PlanoUnificado) {
        if (contagem(ParEmpenhoObjeto, {{"empenho", empenho}, {"empresa", empresa}, {"objeto", Linha.ObjetoCusto}}) == 0)
            return recusa("Empenho não cadastrado ou não permitido para o objeto de custo!", MsgDlgType::Warning);
    } else if (variosObjetos &&
               contagem(ParContaObjeto, {{"empenho", empenho}, {"objeto", Linha.ObjetoCusto}}) == 0) {
        return recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!", MsgDlgType::Warning);
    }

    // The cost object belongs to the user.
    if (comObjeto) {
        // Repeats the object test made in the rights block above. A line that came through that
        // block has already passed it, so this one has its effect when METODO_C skipped the block.
        const bool nenhum =
            PlanoUnificado
                ? variosObjetos && contagem(ContaDoUsuario, {{"empenho", empenho}, {"objeto", Linha.ObjetoCusto}}) == 0
                : !EmpenhoDoUsuario(empresa, Linha.Empenho, Linha.ObjetoCusto);
        if (nenhum)
            return recusa("Objeto Custo não cadastrado ou não permitido para o usuário!", MsgDlgType::Warning);
    }

    // An expense or non-operating commitment.
    const QString tipo = valor(TipoGrupo, {{"empenho", empenho}}).toString();
    // A commitment that does not exist, or has no group, gives an empty type and is refused here
    // too.
    if (tipo != QLatin1String("D") && tipo != QLatin1String("I"))
        return recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
                      MsgDlgType::Error);

    // Minimum term: the local company's while the title is open, replaced by
    // the commitment's own.
    {
        const auto local = abre(TituloPagarDetalheSQL::PrazoVencimentoLocal,
                                {{"empresa_local", Titulo.EmpresaLocal},
                                 {"vencimento", data(Titulo.Vencimento)},
                                 {"emissao", data(Titulo.Emissao)}});
        // A settled title drops the local company's minimum to 0, but the commitment's own term
        // below can still raise it again.
        int minimo = local->IsEmpty() || Titulo.Baixa.isValid() ? 0 : local->Fields(0).AsInteger();
        // Without a local row the term counts as 0 days, so a positive minimum from the commitment
        // is then not met.
        const int dias = local->IsEmpty() ? 0 : local->Fields(1).AsInteger();
        const Variant doEmpenho = valor(PrazoDoEmpenho, {{"empresa", empresa}, {"empenho", empenho}});
        // Zero is a real setting and not an absence: it replaces the local minimum and switches
        // the check off. With a local minimum of 5, a commitment term of 10 and 7 days to the due
        // date, the minimum becomes 10 and 7 falls short; with a commitment term of 0 the same
        // title passes.
        if (!doEmpenho.isNull() && doEmpenho.toInt() >= 0)
            minimo = doEmpenho.toInt();
        // A short term is refused only if no release is found for this title number, user, due
        // date, supplier and company; a result other than 0 lets it through.
        if (minimo > 0 && dias < minimo &&
            VerificaLiberacaoVencimentoPagar(Titulo.Numero, RetornaUsuario().trimmed().toUpper(),
                                             DateTime::fromQDate(Titulo.Vencimento),
                                             Titulo.Fornecedor.toDouble(), empresa.toDouble()) == 0)
            return Recusa{QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo),
                          MsgDlgType::Information};
    }

    // Unified chart: the account's cost objects and the account itself.
    if (PlanoUnificado) {
        // This applies from one configured object upwards, unlike the look-ups above that start at
        // two, so an account with a single object is checked here.
        if (conta.PossuiObjetoCusto >= 1 && !ObjetoCustoDaConta(conta.Codigo, Linha.ObjetoCusto))
            return recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
                          MsgDlgType::Error);
        // Must come after the check above, which needs the object as it was typed. The clearing
        // also reaches the caller, since Linha is passed by reference.
        if (conta.Existe && conta.PossuiCentroCusto == 0)
            Linha.ObjetoCusto = Variant();
        if (!Linha.Empenho.isEmpty() && !ContaDeDespesaDaEmpresa(Linha.Empenho, empresa))
            return recusa("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                          "cadastro de Plano de Contas! ",
                          MsgDlgType::Error);
    }

    // The invoice's own apportionment: only amounts and notes change.
    if (CustoDaNotaEntrada(Titulo)) {
        // The object compared is the one left after the clearing above, so a stored line that
        // loses its object there counts as moved. Both objects are compared as text, so the types
        // held by the two Variants do not matter.
        const bool movida = Linha.Nova || Linha.Empenho != Linha.EmpenhoArmazenado ||
                            Linha.ObjetoCusto.toString() != Linha.ObjetoArmazenado.toString();
        if (movida)
            return recusa(MensagemCustoDaNota, MsgDlgType::Error);
    }

    // Derived afresh on each successful check, so clearing the typed code, or leaving only blanks,
    // also clears the stored id instead of keeping the old one.
    Linha.IdHistorico = Linha.CodigoHistorico.isNull() || Linha.CodigoHistorico.toString().trimmed().isEmpty()
                            ? Variant()
                            : valor(Historico, {{"codigo", Linha.CodigoHistorico}});
    return std::nullopt;
}

double ValorArmazenadoDoTitulo(const Variant &Chave) { return valor(ValorTitulo, {{"chave", Chave}}).toDouble(); }

// --- Totals and the rule ------------------------------------------------------------------------------

double SomaCustosArmazenados(const Variant &Chave) { return valor(Soma, {{"chave", Chave}}).toDouble(); }

// An empty result means no stored line, which is different from 0, meaning fully distributed. A
// title of 100 with lines of 60 gives 40; lines of 120 give -20.
std::optional<double> ADistribuir(const Variant &Chave)
{
    const auto q = abre(Soma, {{"chave", Chave}});
    if (q->Fields(1).AsInteger() == 0)
        return std::nullopt;
    return valor(ValorTitulo, {{"chave", Chave}}).toDouble() - q->Fields(0).AsFloat();
}

// Takes the result of ADistribuir: without a value, the whole title is still missing. Zero or a
// negative amount, where the lines exceed the title, gives no warning. The parameter ValorTitulo
// hides the SQL constant of the same name.
std::optional<QString> AvisoFaltaDistribuir(std::optional<double> Falta, double ValorTitulo)
{
    const double montante = Falta ? *Falta : ValorTitulo;
    if (montante <= 0)
        return std::nullopt;
    return QStringLiteral("Atenção! Faltam %1 a serem distribuídos na apuração dos custos!!!").arg(FloatToStr(montante));
}

std::optional<QString> ConfereRateio(double ValorTitulo, double SomaLinhas)
{
    const QString formato = QStringLiteral("##,###,###,##0.00");
    const QString linhas = FormatFloat(formato, SomaLinhas);
    const QString titulo = FormatFloat(formato, ValorTitulo);
    if (linhas == titulo)
        return std::nullopt;
    return QStringLiteral("O total do rateio custo ( %1 ) não confere com o \r\nvalor do título ( %2 ) !")
        .arg(linhas, titulo);
}

bool RateioObrigatorio(const QString &CodigoEspecie)
{
    // Only the value 1 obliges the apportionment. An empty code is bound as null, finds no species
    // and so does not oblige it.
    return contagem(Obrigatorio, {{"especie", texto(CodigoEspecie)}}) == 1;
}

// --- Regeneration ------------------------------------------------------------------------------------

bool RegeneraCustoDaNota(const TituloCusto &Titulo, bool PossuiCustos, bool ValorAlterado)
{
    // A title that already has lines is recomputed only when its value changed; one without lines
    // goes on to the date test even if its value is the same.
    if (Titulo.NotaEntrada.isNull() || (PossuiCustos && !ValorAlterado))
        return false;
    return contagem(DataCustoNota, {{"emissao", data(Titulo.Emissao)}}) > 0;
}

void GeraCustoDaNota(const Variant &NotaEntrada, const Variant &Chave, const QDate &Vencimento)
{
    // The routine is a function called through SELECT, so it is opened like a query; it runs for
    // its effect and the row it returns is dropped.
    abre(GeraCustoNota, {{"nota", NotaEntrada}, {"chave", Chave}, {"vencimento", data(Vencimento)}});
}

// --- Apportionment tables ------------------------------------------------------------------------------

void AplicaTabelaRateio(qint64 Tabela, const Variant &Chave)
{
    // If the routine throws, Commit is not reached. The function called through SELECT changes
    // data, so it needs the explicit commit although it is opened like a query.
    ScopedTransaction t(banco());
    abre("SELECT KAVRO_GER.PKG_TABELA_RATEIO_ITEM__INCLUIR_CUSTO_TITULO_PAGAR(:p_id_tabela_rateio, :p_sequencial_titulo_pagar)",
         {{"p_id_tabela_rateio", Variant(Tabela)}, {"p_sequencial_titulo_pagar", Chave}});
    t.Commit();
}

// --- Instalments --------------------------------------------------------------------------------------

namespace {

// The columns a new instalment copies from its source title.
const char *const InsereParcela = R"(INSERT INTO KAVRO_FIN.TITULO_PAGAR
       (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, ORIGEM,
        DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, CODIGO_USUARIO, USUARIO_CRIACAO,
        CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,
        SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,
        CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA,
        ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,
        DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR,
        TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA,
        NOSSO_NUMERO)
SELECT :novo, :numero, :valor, CAST(:vencimento AS date), CAST(:vencimento AS date), :origem,
       CASE WHEN :previsao = 1 THEN CAST(:emissao AS date) ELSE T.DATA_EMISSAO END,
       CASE WHEN :previsao = 1 THEN CAST(:local AS numeric) ELSE T.CODIGO_EMPRESA_LOCAL END,
       KAVRO.UID(), USER,
       T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR, T.MULTA, T.MORA_DIARIA, T.DESCONTO, T.TIPO_DESCONTO, T.DATA_DESCONTO,
       T.SEQUENCIAL_ESPECIE_TITULO, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE, T.NUMERO_TITULO_BANCO,
       T.CODIGO_OBJETO_CUSTO, T.CODIGO_BANCO, T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA,
       T.ID_CONTRATO, T.VALOR_JUROS, T.OBSERVACAO, T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.CODIGO_AGENCIA_FORNECEDOR,
       T.DIGITO_AGENCIA_FORNECEDOR, T.CODIGO_BANCO_FORNECEDOR, T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR,
       T.TIPO_DOCUMENTO, T.FINALIDADE_DOC, T.TIPO_CONTA, T.INSTRUCAO, T.CARTEIRA, T.FATOR_VENCIMENTO, T.DIGITO_CODIGO_BARRA,
       T.NOSSO_NUMERO
  FROM KAVRO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :origem_chave)";

// GeraParcelas reads these columns by position, 0 to 6, so a change in their order must be made
// there as well.
const char *const Origem = R"(SELECT T.NUMERO_TITULO, T.VALOR, T.ORIGEM, T.SEQUENCIAL_NOTA_ENTRADA,
       T.CODIGO_EMPRESA, T.SEQUENCIAL_ESPECIE_TITULO, T.CODIGO_FORNECEDOR
  FROM KAVRO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :chave)";

// These four columns together identify a title for the duplicate test; the same number may be used
// again for another supplier, species or company.
const char *const NumeroUsado = R"(SELECT COUNT(*)
  FROM KAVRO_FIN.TITULO_PAGAR
 WHERE NUMERO_TITULO = :numero
   AND CODIGO_EMPRESA = :empresa
   AND SEQUENCIAL_ESPECIE_TITULO = :especie
   AND CODIGO_FORNECEDOR = :fornecedor)";

// What the invoice's payables leave of its total.
const char *const RestoNota = R"(SELECT COALESCE(MAX(N.VALOR_TOTAL), 0) - COALESCE(SUM(T.VALOR), 0)
  FROM KAVRO_MAT.NOTA_ENTRADA N
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota)";

// Three cases: a given day is capped at the month's length, a base on its month's last day stays
// on the last day, and other dates keep the plain sum. Day 30 in a February of 28 days gives
// LEAST(30, 28) = 28. Base 28/02 plus one month is first 28/03, then moved to 31/03 because the
// base closed its month.
const char *const MesesSomados = R"(SELECT CASE
         WHEN CAST(:dia AS integer) IS NOT NULL
           THEN CAST(DATE_TRUNC('month', X.D) AS date)
                + LEAST(CAST(:dia AS integer), X.ULTIMO) - 1
         WHEN B.BASE = CAST(DATE_TRUNC('month', B.BASE) + INTERVAL '1 month - 1 day' AS date)
           THEN CAST(DATE_TRUNC('month', X.D) AS date) + X.ULTIMO - 1
         ELSE X.D
       END
  FROM (SELECT CAST(:base AS date) BASE) B,
       LATERAL (SELECT CAST(B.BASE + MAKE_INTERVAL(months => CAST(:meses AS integer)) AS date) D) Y,
       LATERAL (SELECT Y.D D,
                       CAST(EXTRACT(day FROM DATE_TRUNC('month', Y.D) + INTERVAL '1 month - 1 day') AS integer) ULTIMO) X)";

// The source lines copied; the last one read takes the difference.
const char *const CopiaCusto = R"(INSERT INTO KAVRO_FIN.CUSTO_TITULO_PAGAR
       (SEQUENCIAL_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, ORIGEM,
        ID_HISTORICO, VALOR)
SELECT NEXTVAL('kavro_fin.sq_custo_titulo_pagar'), :novo, L.CODIGO_OBJETO_CUSTO, L.CODIGO_EMPENHO, L.ORIGEM,
       L.ID_HISTORICO,
       CASE WHEN L.N = L.TOTAL THEN L.VALOR + (CAST(:valor AS numeric) - L.SOMA) ELSE L.VALOR END
  FROM (SELECT C.*, ROW_NUMBER() OVER (ORDER BY C.SEQUENCIAL_CUSTO_TITULO_PAGAR) N,
               COUNT(*) OVER () TOTAL, SUM(COALESCE(C.VALOR, 0)) OVER () SOMA
          FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
         WHERE C.SEQUENCIAL_TITULO_PAGAR = :origem) L
 WHERE NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CUSTO_TITULO_PAGAR E WHERE E.SEQUENCIAL_TITULO_PAGAR = :novo)
 ORDER BY L.N)";

} // namespace

// Splits the number at its first two separators and counts on from the middle part. For 45/2/6 the
// prefix is 45, the part 2 and the suffix 6, so i = 1 gives 45-3/6 and i = 2 gives 45-4/6.
QString NumeroParcela(const QString &Numero, int i)
{
    const QString n = QString(Numero).replace(QLatin1Char('/'), QLatin1Char('-'));
    const int primeiro = n.indexOf(QLatin1Char('-'));
    const int segundo = primeiro < 0 ? -1 : n.indexOf(QLatin1Char('-'), primeiro + 1);
    const QString prefixo = primeiro < 0 ? QString() : n.left(primeiro);
    QString parte = primeiro < 0 ? n : segundo < 0 ? n.mid(primeiro + 1) : n.mid(primeiro + 1, segundo - primeiro - 1);
    // A number that ends in its separator, such as 123-, is treated as instalment 1, so the first
    // new one is 123-2.
    if (parte.isEmpty())
        parte = QStringLiteral("1");
    // Taken from Numero and not from n, so slashes inside the suffix survive. The positions match
    // because the replacement swaps one character for one.
    const QString sufixo = segundo < 0 ? QString() : Numero.mid(segundo + 1);
    bool inteiro = false;
    const qlonglong atual = parte.toLongLong(&inteiro);
    // A numeric part continues from its own value, so the first new instalment is one above it; a
    // part that is not a number starts the count at 1.
    const qlonglong contador = (inteiro ? atual + 1 : 1) + (i - 1);
    QString r = prefixo + QLatin1Char('-') + QString::number(contador);
    if (!sufixo.isEmpty())
        r += QLatin1Char('/') + sufixo;
    return r;
}

QDate SomaMeses(const QDate &Base, int Meses, std::optional<int> Dia)
{
    // Without a fixed day a null is bound, which selects the statement's other two cases. A null
    // base gives a null result, returned as an invalid date.
    const Variant d = valor(MesesSomados, {{"base", data(Base)}, {"meses", Meses}, {"dia", Dia ? Variant(*Dia) : Variant()}});
    return d.isNull() ? QDate() : d.toDateTime().toQDate();
}

void CopiaCustoTituloPagar(double Valor, const Variant &NovoSequencial, const Variant &Sequencial)
{
    // Lines of 60 and 40 copied to a title of 90 become 60 and 40 + (90 - 100) = 30. Nothing is
    // inserted if the source has no lines or the new title already has some, so a repeated call
    // does not double them.
    executa(CopiaCusto, {{"valor", Valor}, {"novo", NovoSequencial}, {"origem", Sequencial}});
}

// Reads the source once, then numbers, dates, checks and stores each instalment in turn. A source
// key that is not found returns an empty result with no Parada, so a caller must look at Criados
// as well. A Quantidade below 1 also creates nothing.
ResultadoParcelas GeraParcelas(const PedidoParcelas &P)
{
    ResultadoParcelas r;
    const auto origem = abre(Origem, {{"chave", P.Origem}});
    if (origem->IsEmpty())
        return r;
    const QString numeroOrigem = origem->Fields(0).AsString();
    const double valorOrigem = origem->Fields(1).AsFloat();
    // A forecast run marks the new titles with origin P whatever the source's origin; otherwise
    // the origin is copied.
    const QString origemTitulo = P.Previsao ? QStringLiteral("P") : origem->Fields(2).AsString();
    const Variant nota = origem->Fields(3).Value();
    const Variant empresa = origem->Fields(4).Value(), especie = origem->Fields(5).Value(),
                  fornecedor = origem->Fields(6).Value();

    // Every instalment and its lines are stored in one transaction: a
    // refusal on the way leaves none of them.
    ScopedTransaction t(banco());
    // Keys already collected belong to titles that will not be committed, so they are cleared
    // before the reason is reported. Each call is followed by a return that leaves before Commit.
    const auto para = [&r](Recusa Motivo) {
        r.Criados.clear();
        r.Parada = std::move(Motivo);
    };
    // Lives outside the loop because ProjecaoDias adds to the previous date: with 30 days, the
    // third instalment falls 90 days after the base.
    QDate vencimento = P.Base;
    for (int i = 1; i <= P.Quantidade; ++i) {
        switch (P.Modo) {
        case ModoVencimento::DataFixa: vencimento = P.Base; break;
        // Counted from the base each time and not from the previous due date, so a short month
        // does not pull the later ones back: with day 31, February gives its last day and March is
        // 31 again.
        case ModoVencimento::DiaFixo: vencimento = SomaMeses(P.Base, i, P.Dia); break;
        case ModoVencimento::ProjecaoDias: vencimento = vencimento.addDays(P.Prazo); break;
        }
        // Rateio is optional; an empty function skips the check.
        if (P.Rateio) {
            if (auto recusa = P.Rateio()) {
                para(*recusa);
                return r;
            }
        }
        if (P.Previsao && P.EmpresaLocal.isNull()) {
            para(Recusa{QStringLiteral("É necessário informar a Empresa Local!  "), MsgDlgType::Error});
            return r;
        }
        if (P.Previsao && !P.Emissao.isValid()) {
            para(Recusa{QStringLiteral("É necessário informar data de Emissão!  "), MsgDlgType::Error});
            return r;
        }
        double valorParcela = valorOrigem;
        // Only the last instalment of an invoice title, and not a forecast, absorbs the rounding.
        // With an invoice of 1000.00 and a source of 333.33, two instalments are asked for: the
        // first repeats 333.33, and the last takes 1000.00 - 666.66 = 333.34. It must therefore be
        // computed after the earlier ones are inserted.
        if (i == P.Quantidade && !P.Previsao && !nota.isNull()) {
            const double resto = valor(RestoNota, {{"nota", nota}}).toDouble();
            // If the invoice is already covered, the remainder is zero or negative and the
            // source's value is kept.
            if (resto > 0)
                valorParcela = resto;
        }
        const QString numero = NumeroParcela(numeroOrigem, i);
        if (contagem(NumeroUsado, {{"numero", numero}, {"empresa", empresa}, {"especie", especie},
                                   {"fornecedor", fornecedor}}) > 0) {
            para(Recusa{QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo "
                                       "número, fornecedor, espécie e empresa!"),
                        MsgDlgType::Warning});
            return r;
        }
        // The key is drawn before the insert because the title, its copied lines and the result
        // list all need it. Sequence values are not returned on rollback, so a refused run can
        // leave gaps in the keys.
        const Variant novo = valor("SELECT NEXTVAL('kavro_fin.sq_titulo_pagar')", {});
        // The emissao and local values are used only when previsao is 1; otherwise the statement
        // takes both from the source title. The due date is stored as the original due date too.
        executa(InsereParcela, {{"novo", novo},
                                {"numero", numero},
                                {"valor", valorParcela},
                                {"vencimento", data(vencimento)},
                                {"origem", origemTitulo},
                                {"previsao", P.Previsao ? 1 : 0},
                                {"emissao", data(P.Emissao)},
                                {"local", P.EmpresaLocal},
                                {"origem_chave", P.Origem}});
        // Receives the instalment's value and not the source's, so the copied lines are adjusted
        // to the remainder that the last instalment may carry.
        CopiaCustoTituloPagar(valorParcela, novo, P.Origem);
        r.Criados << novo.toInt64();
    }
    // Reached only after every instalment and its lines have been stored, which is what makes the
    // run all or nothing.
    t.Commit();
    return r;
}
