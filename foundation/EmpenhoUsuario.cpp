/*
 * Decides whether a typed commitment or cost object may be used, by counting the rows that satisfy
 * the conditions and taking zero as a refusal. PlanoUnificado selects the rule for a commitment:
 * with it the code must be a ledger account of the company or a branch, without it the code must
 * be linked to one of the user's cost objects. The two Recusa functions return nothing when the
 * entry is accepted, otherwise a warning to show. The user is the one of the database session, so
 * those answers vary with the login.
 */
#include "foundation/EmpenhoUsuario.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/ContaContabil.h"

namespace {

int contagem(const char *sql, BindsSQL binds) { return ValorSQL(sql, binds).toInt(); }

// An empty code becomes null, and since SQL equality with null is never true, the counts that bind
// it come out 0 and the entry is refused.
Variant texto(const QString &s) { return s.isEmpty() ? Variant() : Variant(s); }

// The user's cost objects linked to the commitment in the company (one
// object, or any with :objeto null).
const char *const ObjetosDoUsuario = R"(SELECT COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
  JOIN KAVRO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO
 WHERE F.USERNAME = TRIM(USER)
   AND COALESCE(EC.CODIGO_EMPRESA, :empresa) = :empresa
   AND EC.CODIGO_EMPENHO = :empenho
   AND (CAST(:objeto AS numeric) IS NULL OR OCF.CODIGO_OBJETO_CUSTO = :objeto))";

// Stricter than ContaContabilVisivel: the commitment's group must also be of type D or I, so a
// code visible there can still count 0 here.
const char *const ContaDeDespesa = R"(SELECT COUNT(*)
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
  JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CODIGO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :empenho
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I')
   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
   AND (CC.CODIGO_EMPRESA = :empresa
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = :empresa)))";

// Complements EmpenhoDoUsuario, which checks the links but neither the commitment's state nor its
// group.
const char *const TipoGrupoValido = R"(SELECT COUNT(*)
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.CODIGO_EMPENHO = :empenho
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('D', 'I'))";

const char *const ObjetoAtivoDoUsuario = R"(SELECT COUNT(*)
  FROM KAVRO_GER.OBJETO_CUSTO OC
  JOIN KAVRO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO
  JOIN KAVRO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = TRIM(USER)
 WHERE OC.ATIVO = 1
   AND OC.CODIGO_OBJETO_CUSTO = :objeto)";

} // namespace

bool EmpenhoDoUsuario(const Variant &Empresa, const QString &Empenho, const Variant &Objeto)
{
    // A null Objeto switches the object filter off, so one linked object is enough; a null Empresa
    // matches nothing, because the company comparison then yields null.
    return contagem(ObjetosDoUsuario, {{"empresa", Empresa}, {"empenho", texto(Empenho)}, {"objeto", Objeto}}) > 0;
}

bool ContaDeDespesaDaEmpresa(const QString &Empenho, const Variant &Empresa)
{
    return contagem(ContaDeDespesa, {{"empenho", texto(Empenho)}, {"empresa", Empresa}}) > 0;
}

std::optional<Recusa> RecusaEmpenhoDigitado(const QString &Empenho, const Variant &Empresa, bool PlanoUnificado)
{
    // The null object asks for any link in the company; the group is queried only when one exists.
    const bool permitido = PlanoUnificado ? ContaDeDespesaDaEmpresa(Empenho, Empresa)
                                          : EmpenhoDoUsuario(Empresa, Empenho, Variant()) &&
                                                contagem(TipoGrupoValido, {{"empenho", texto(Empenho)}}) > 0;
    if (permitido)
        return std::nullopt;
    return Recusa{PlanoUnificado ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou "
                                                  "não estar marcada como visível para o módulo financeiro! Verifique o "
                                                  "cadastro de Conta Contábil!")
                                 : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o "
                                                  "usuário, pode não estar ativo ou não ser um empenho financeiro! "
                                                  "Verifique no cadastro de empenho!"),
                  MsgDlgType::Warning};
}

std::optional<Recusa> RecusaObjetoDigitado(const QString &Empenho, const Variant &Objeto, const Variant &Empresa,
                                           bool PlanoUnificado)
{
    // Under both plans the object must be active and linked to the user, so a null object is
    // already refused here.
    bool permitido = contagem(ObjetoAtivoDoUsuario, {{"objeto", Objeto}}) > 0;
    if (permitido && !PlanoUnificado)
        permitido = EmpenhoDoUsuario(Empresa, Empenho, Objeto);
    if (permitido && PlanoUnificado) {
        const ContaContabil conta = LeContaContabil(Empenho, Empresa);
        // The account's table is consulted only when it lists several objects: with 3 the typed
        // one must be among them; with 0 or 1, or no account found, the first check decides alone.
        if (conta.PossuiObjetoCusto > 1)
            permitido = ObjetoCustoDaConta(conta.Codigo, Objeto);
    }
    if (permitido)
        return std::nullopt;
    return Recusa{PlanoUnificado ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido "
                                                  "para o usuário, pode não estar ativo ou não pertencer a esta conta "
                                                  "contábil! Verifique no cadastro de Conta Contábil!")
                                 : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido "
                                                  "para o usuário, pode não estar ativo ou não pertencer a este empenho! "
                                                  "Verifique no cadastro de empenho!"),
                  MsgDlgType::Warning};
}

QString DescricaoTabelaRateio(qint64 Tabela)
{
    // An unknown table gives a null value, hence an empty text.
    return ValorSQL("SELECT DESCRICAO FROM KAVRO_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :t", {{"t", Variant(Tabela)}})
        .toString();
}
