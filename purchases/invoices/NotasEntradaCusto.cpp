/*
 * Decides whether lines of an invoice's cost distribution may be added, changed, deleted or
 * stored, and words each refusal for the user. The rights rules are pure: LeDireitosDistribuicao,
 * LeTitulosDaNota and AprovacaoPagamentoLigada read the values that RecusaDistribuicao then
 * judges. The line and header checks run their own queries, and ChecaLinhaDistribuicao also
 * completes the line it is given. Each statement here goes through abre with its values bound as
 * parameters, and no state is kept between calls. An empty optional means accepted, except from
 * LeContaDaLinha, where it means no usable account.
 */
#include "purchases/invoices/NotasEntradaCusto.h"

#include "foundation/ContaContabil.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// The messages hold accented letters, so the literals are decoded as UTF-8; reading them as
// Latin-1 would garble them.
QString S(const char *t) { return QString::fromUtf8(t); }

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// Binds the values before Open, since the statement runs with what its parameters hold at that
// moment. The caller owns the query and must keep it alive for as long as it reads fields from it.
std::unique_ptr<Query> abre(const char *sql, Binds binds)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q->ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q->Open();
    return q;
}

// Takes the first column of the first row as the count. A result without rows counts as 0, so
// callers need only compare with 0.
int contagem(const char *sql, Binds binds)
{
    const auto q = abre(sql, binds);
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

// An empty text is bound as null, which in SQL equals nothing: a condition such as CODIGO_EMPENHO
// = :empenho then matches no row.
Variant texto(const QString &s) { return s.isEmpty() ? Variant() : Variant(s); }

// --- Statements ----------------------------------------------------------------------------------

const char *const Funcionario = R"(SELECT /*PRG# 6774*/ COALESCE(PERMITE_EXCLUIR_DISTRIB_FIN, 0) PERMITE_EXCLUIR_DISTRIB_FIN,
       ALTERAR_DISTRIBUICAO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = TRIM(USER))";

// LeTitulosDaNota reads these columns by position, approval first and origin second, so their
// order here must stay in step with it.
const char *const TitulosDaNota = R"(SELECT /*PRG# 6774*/ T.SITUACAO_APROVACAO, T.ORIGEM
  FROM KAVRO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota
 ORDER BY T.SEQUENCIAL_TITULO_PAGAR)";

// Counts only when both tables agree: the invoice has a cost row on the commitment and an item
// cost row of the same invoice uses that commitment too. A commitment found in just one of them
// gives 0.
const char *const EmpenhoDoItem = R"(SELECT /*PRG# 6774*/ COUNT(*)
  FROM KAVRO_MAT.NOTA_ENTRADA_CUSTO C
 WHERE C.SEQUENCIAL_NOTA_ENTRADA = :nota
   AND C.CODIGO_EMPENHO = :empenho
   AND EXISTS (SELECT 1 FROM KAVRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA I
                WHERE I.SEQUENCIAL_NOTA_ENTRADA = C.SEQUENCIAL_NOTA_ENTRADA
                  AND I.CODIGO_EMPENHO = C.CODIGO_EMPENHO))";

// The line's cost object is the user's and booked to the commitment in the
// company.
const char *const ParDoUsuario = R"(SELECT /*PRG# 6774*/ COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO
  JOIN KAVRO_GER.EMPENHO_CONTA E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
 WHERE O.CODIGO_OBJETO_CUSTO = :objeto
   AND E.CODIGO_EMPENHO = :empenho
   AND E.CODIGO_EMPRESA = :empresa
   AND F.USERNAME = TRIM(USER))";

// Unified chart: the line's cost object, active and the user's, where the
// account it is configured for (if any) is a last-level account of the
// company whose commitment is the line's.
const char *const ParContaDoUsuario = R"(SELECT /*PRG# 6774*/ COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL
        AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
        AND (CC.CODIGO_EMPRESA = :empresa
             OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL FI
                                       WHERE FI.CODIGO_EMPRESA_FILIAL = :empresa))
  LEFT JOIN KAVRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CC.CONTA
 WHERE O.CODIGO_OBJETO_CUSTO = :objeto
   AND O.ATIVO = 1
   AND COALESCE(EM.CODIGO_EMPENHO, :empenho) = :empenho)";

// The two group types accepted here are the ones the refusal in ChecaLinhaDistribuicao calls
// 'Despesas' and 'Não Operacionais'; change both together.
const char *const GrupoDespesa = R"(SELECT /*PRG# 6774*/ COUNT(*)
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :empenho
   AND G.TIPO IN ('D', 'I'))";

// The account of that number of the company or of a branch of it (the
// company's own first); ATIVA 1 asked only by the line window's exit.
const char *const ContaDaEmpresa = R"(SELECT /*PRG# 6774*/ CC.CODIGO_CONTA_CONTABIL,
       KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) FILHOS,
       COALESCE(CC.ATIVA, 1) ATIVA,
       CC.DESCRICAO
  FROM KAVRO_FIS.CONTA_CONTABIL CC
 WHERE CC.CONTA = :conta
   AND (CC.CODIGO_EMPRESA = :empresa
        OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL FI
                                  WHERE FI.CODIGO_EMPRESA_FILIAL = :empresa))
 ORDER BY CASE WHEN CC.CODIGO_EMPRESA = :empresa THEN 0 ELSE 1 END,
          KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL), CC.CODIGO_CONTA_CONTABIL
 LIMIT 1)";

// The cost object as the line window's exit finds it: the user's, and
// (without the unified chart) booked to the commitment in the company.
const char *const ObjetoDoUsuario = R"(SELECT /*PRG# 6774*/ MIN(COALESCE(O.ATIVO, 0))
  FROM KAVRO_GER.OBJETO_CUSTO O
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE O.CODIGO_OBJETO_CUSTO = :objeto
   AND (:unificado = 1
        OR EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO_CONTA E
                    WHERE E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                      AND E.CODIGO_EMPENHO = :empenho
                      AND E.CODIGO_EMPRESA = :empresa))
HAVING COUNT(*) > 0)";

// The database function picks the account's key and the outer select turns it into the account's
// number. When the function gives null, no row comes back and ContaDoEmpenho returns an empty
// text.
const char *const ContaPorEmpenho = R"(SELECT /*PRG# 6774*/ CC.CONTA
  FROM KAVRO_FIS.CONTA_CONTABIL CC
 WHERE CC.CODIGO_CONTA_CONTABIL = KAVRO_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, :objeto))";

// A null in either column is read as 0, so a commitment with the flag left blank is refused like
// one switched off. RecusaEmpenhoDoCabecalho reads the two by position.
const char *const EmpenhoAtivo = R"(SELECT /*PRG# 6774*/ COALESCE(ATIVO, 0), COALESCE(TIPO_EMPENHO_FINANCEIRO, 0)
  FROM KAVRO_GER.EMPENHO
 WHERE CODIGO_EMPENHO = :empenho)";

const char *const ObjetoAtivo = R"(SELECT /*PRG# 6774*/ COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO
 WHERE CODIGO_OBJETO_CUSTO = :objeto
   AND ATIVO = 1)";

// Both conditions must hold. Approval 'V' with an origin other than 'P' blocks; approval 'A' with
// origin 'P' does not, nor does any approval besides 'A' and 'V'.
bool bloqueia(const TituloDaDistribuicao &t)
{
    return (t.SituacaoAprovacao == QLatin1String("A") || t.SituacaoAprovacao == QLatin1String("V")) &&
           t.Origem != QLatin1String("P");
}

} // namespace

// Tests the general permission first, and a 0 there refuses whatever the payables are. The
// payables matter only with approval on and AlterarDistribuicao at 0; one blocking title is then
// enough. Operacao changes only the wording, never the outcome.
std::optional<QString> RecusaDistribuicao(OperacaoDistribuicao Operacao, const DireitosDistribuicao &Direitos,
                                          bool AprovacaoPagamento, const std::vector<TituloDaDistribuicao> &Titulos)
{
    const bool modifica = Operacao == OperacaoDistribuicao::Modifica;
    // A user without an employee row is stopped here too, because LeDireitosDistribuicao leaves
    // this right at its default of 0.
    if (Direitos.PermiteExcluirDistribFin == 0)
        return modifica ? S("Usuário não possui permissão para alterar a Distribuição Financeira !")
                        : S("Usuário não possui permissão para excluir a Distribuição Financeira !");
    if (!AprovacaoPagamento || !Direitos.Existe || Direitos.AlterarDistribuicao != 0)
        return std::nullopt;
    for (const TituloDaDistribuicao &t : Titulos)
        if (bloqueia(t))
            return modifica ? S("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos "
                                "Aprovados ou Vistados !")
                            : S("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
                                "Aprovados ou Vistados !");
    return std::nullopt;
}

// The date rule comes first, so its message wins when both apply.
std::optional<QString> RecusaNovaDistribuicao(const QDate &DataSistemaCusto, const QDate &DataEntrada,
                                              double ADistribuir, double Distribuido)
{
    // Equal dates pass, and if either date is unset the comparison is skipped.
    if (DataSistemaCusto.isValid() && DataEntrada.isValid() && DataSistemaCusto > DataEntrada)
        return S("Data de Entrada menor que a Data do Sistema de Custo!!!");
    // Needs something already distributed: an invoice with nothing to distribute and nothing
    // distributed yet is not refused here.
    if (ADistribuir == 0 && Distribuido > 0)
        return S("Não há mais Saldo a ser Distribuído!!!");
    return std::nullopt;
}

// Rounding to whole cents keeps binary fractions from showing as a difference. 100.004 against
// 100.00 gives 10000 on both sides and agrees; 100.01 gives 10001 against 10000 and returns the
// message.
std::optional<QString> DivergenciaRateio(double Distribuido, double ValorNota)
{
    // Amounts of cents: compared to the cent.
    if (std::llround(Distribuido * 100) == std::llround(ValorNota * 100))
        return std::nullopt;
    const QString formato = QStringLiteral("#,###,##0.00");
    return S("O total do rateio custo ( ") + FormatFloat(formato, Distribuido) + S(" ) não confere com o ") +
           u'\n' + S("valor da nota ( ") + FormatFloat(formato, ValorNota) + S(" ) !");
}

// --- What the rules read ------------------------------------------------------------------------

DireitosDistribuicao LeDireitosDistribuicao()
{
    const auto q = abre(Funcionario, {});
    // The defaults stand for a user without a row: Existe false and both rights 0, which
    // RecusaDistribuicao turns into a refusal.
    DireitosDistribuicao d;
    if (q->IsEmpty())
        return d;
    d.Existe = true;
    d.PermiteExcluirDistribFin = q->FieldByName(QStringLiteral("PERMITE_EXCLUIR_DISTRIB_FIN")).AsInteger();
    // Empty: no restriction on approved payables (only a 0 restricts).
    const Field &altera = q->FieldByName(QStringLiteral("ALTERAR_DISTRIBUICAO"));
    d.AlterarDistribuicao = altera.IsNull() ? 1 : altera.AsInteger();
    return d;
}

std::vector<TituloDaDistribuicao> LeTitulosDaNota(const Variant &Nota)
{
    std::vector<TituloDaDistribuicao> titulos;
    const auto q = abre(TitulosDaNota, {{"nota", Nota}});
    for (q->First(); !q->Eof(); q->Next())
        titulos.push_back({q->Fields(0).AsString(), q->Fields(1).AsString()});
    return titulos;
}

// A setting that does not convert to a number becomes 0, so approval counts as off unless the
// value is exactly 1.
bool AprovacaoPagamentoLigada() { return RetornaConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() == 1; }

const char *const MensagemDistribuicaoDoItem =
    "Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item. "
    "Por favor, altere a distribuição pelo item !";

// An empty commitment answers false without a query.
bool EmpenhoDoRateioDoItem(const Variant &Nota, const QString &Empenho)
{
    return !Empenho.isEmpty() && contagem(EmpenhoDoItem, {{"nota", Nota}, {"empenho", Empenho}}) > 0;
}

// --- The line -----------------------------------------------------------------------------------

std::optional<RecusaLinha> ChecaLinhaDistribuicao(LinhaDistribuicao &Linha, const Variant &Empresa, bool Unificado)
{
    // Each refusal names the box to return to; Nenhum is used where the message concerns a
    // combination or the account's setup and not one typed box.
    const auto recusa = [](const char *m, MsgDlgType t, FocoLinha f) {
        return std::optional<RecusaLinha>(RecusaLinha{S(m), t, f});
    };
    // The stored lines feed the payables' cost lines, which need one.
    if (Linha.Empenho.trimmed().isEmpty())
        return recusa("Cadastre um empenho válido!", MsgDlgType::Information, FocoLinha::Empenho);
    const Variant empenho = texto(Linha.Empenho);
    // Without the unified chart this stays a default object; its fields are read only where
    // Unificado is true.
    const ContaContabil conta = Unificado ? LeContaContabil(Linha.Empenho, Empresa) : ContaContabil{};

    // Everything in this block, the group check included, runs only for a line that has a cost
    // object.
    if (!Linha.ObjetoCusto.isNull()) {
        // The two pair checks take the same parameters, so one list serves whichever of them
        // applies.
        const Binds binds{{"objeto", Linha.ObjetoCusto}, {"empenho", empenho}, {"empresa", Empresa}};
        if (!Unificado && contagem(ParDoUsuario, binds) == 0)
            return recusa("Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!", MsgDlgType::Warning,
                          FocoLinha::ObjetoCusto);
        // Only a PossuiObjetoCusto above 1 asks for this query. At exactly 1 the object is judged
        // solely by ObjetoCustoDaConta further down.
        if (Unificado && conta.PossuiObjetoCusto > 1 && contagem(ParContaDoUsuario, binds) == 0)
            return recusa("Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!",
                          MsgDlgType::Warning, FocoLinha::ObjetoCusto);
        if (contagem(GrupoDespesa, {{"empenho", empenho}}) == 0)
            return recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !",
                          MsgDlgType::Error, FocoLinha::Nenhum);
    }

    // With a blank account nothing is looked up and CodigoContaContabil keeps the value it came
    // with.
    if (!Linha.Conta.trimmed().isEmpty()) {
        const auto q = abre(ContaDaEmpresa, {{"conta", Linha.Conta.trimmed()}, {"empresa", Empresa}});
        if (q->IsEmpty())
            return recusa("Conta Contábil inválida !", MsgDlgType::Error, FocoLinha::Conta);
        // The query returns one row, with the company's own account ahead of a branch's. An own
        // account that has children is therefore refused here even if a branch has a last-level
        // account of the same number.
        if (q->FieldByName(QStringLiteral("FILHOS")).AsInteger() != 0)
            return recusa("Conta Contábil não é do último nível !", MsgDlgType::Error, FocoLinha::Conta);
        // The line is changed in place before the last checks have run, so a later refusal can
        // leave it with the new key already set.
        Linha.CodigoContaContabil = q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value();
    }

    if (!Unificado)
        return std::nullopt;
    // Has to run before the clearing below, so that the object the user gave is the one judged.
    if (conta.PossuiObjetoCusto >= 1 && !ObjetoCustoDaConta(conta.Codigo, Linha.ObjetoCusto))
        return recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
                      MsgDlgType::Error, FocoLinha::Nenhum);
    // The object is dropped silently; the caller sees it only in the line it passed in.
    if (conta.PossuiCentroCusto == 0)
        Linha.ObjetoCusto = Variant();
    if (!ContaContabilVisivel(Linha.Empenho, Empresa))
        return recusa("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                      "necessário configurá-la no cadastro de Plano de Contas! ",
                      MsgDlgType::Error, FocoLinha::Nenhum);
    return std::nullopt;
}

// Separates two refusals from one query: no row means the object is not the user's or not for this
// commitment, and a row holding 0 means it is inactive.
std::optional<RecusaLinha> RecusaObjetoDaLinha(const QString &Empenho, const Variant &Objeto, const Variant &Empresa,
                                               bool Unificado)
{
    // With unificado at 1 the statement skips its own commitment test, since the account's cost
    // objects are checked afterwards instead.
    const auto q = abre(ObjetoDoUsuario, {{"objeto", Objeto},
                                          {"unificado", Unificado ? 1 : 0},
                                          {"empenho", texto(Empenho)},
                                          {"empresa", Empresa}});
    bool encontrado = !q->IsEmpty();
    if (encontrado && Unificado) {
        const ContaContabil conta = LeContaContabil(Empenho, Empresa);
        // At 0 or 1 the user's own right to the object is enough here.
        if (conta.PossuiObjetoCusto > 1)
            encontrado = ObjetoCustoDaConta(conta.Codigo, Objeto);
    }
    if (!encontrado)
        return RecusaLinha{S("Objeto Custo não cadastrado ou não permitido para o usuário!"), MsgDlgType::Warning,
                           FocoLinha::ObjetoCusto};
    // Reached only when a row exists, so the field can be read. The statement takes the minimum
    // with null as 0, so one inactive row is enough to refuse.
    if (q->Fields(0).AsInteger() == 0)
        return RecusaLinha{S("Objeto de Custo não esta Ativo!!"), MsgDlgType::Warning, FocoLinha::ObjetoCusto};
    return std::nullopt;
}

// An unknown, inactive or not last-level account all give the same empty result, so the caller
// cannot tell which it was. An account whose ATIVA is null counts as active.
std::optional<ContaDaLinha> LeContaDaLinha(const QString &Conta, const Variant &Empresa)
{
    const auto q = abre(ContaDaEmpresa, {{"conta", Conta.trimmed()}, {"empresa", Empresa}});
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 1 ||
        q->FieldByName(QStringLiteral("FILHOS")).AsInteger() != 0)
        return std::nullopt;
    return ContaDaLinha{q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value(),
                        q->FieldByName(QStringLiteral("DESCRICAO")).AsString()};
}

QString ContaDoEmpenho(const QString &Empenho, const Variant &Empresa, const Variant &Objeto)
{
    const auto q = abre(ContaPorEmpenho, {{"empenho", texto(Empenho)}, {"empresa", Empresa}, {"objeto", Objeto}});
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

// Inactive is tested before not financial, so a commitment failing both gets the first message.
std::optional<QString> RecusaEmpenhoDoCabecalho(const QString &Empenho)
{
    const auto q = abre(EmpenhoAtivo, {{"empenho", texto(Empenho)}});
    if (q->IsEmpty())
        return std::nullopt;
    if (q->Fields(0).AsInteger() == 0)
        return S("Empenho Desativado!!");
    if (q->Fields(1).AsInteger() == 0)
        return S("Empenho não ativado para Financeiro!!");
    return std::nullopt;
}

// An unknown object and an inactive one both count 0 and share the message. A null does as well,
// so call this only when an object was typed.
std::optional<QString> RecusaObjetoDoCabecalho(const Variant &Objeto)
{
    if (contagem(ObjetoAtivo, {{"objeto", Objeto}}) == 0)
        return S("Objeto de Custo não esta Ativo!!");
    return std::nullopt;
}
