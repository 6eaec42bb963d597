/*
 * Fills the columns of a newly inserted payable title, checks and completes a title before it is
 * posted, and refreshes a few columns from the stored row when editing starts. The dataset row is
 * the shared state: each helper reads columns by name and either writes a derived value back or
 * returns a refusal with its message. ChecaTitulo runs the helpers in a fixed order and stops at
 * the first refusal, and some later checks read what earlier steps wrote. The helpers get their
 * data through the statements of TituloPagarSQL and the session functions, so a database
 * connection is needed throughout.
 */
#include "payables/TituloPagarRegras.h"

#include "foundation/U_KAVRO.h"
#include "payables/RegrasPagar_p.h"
#include "payables/TituloPagarSQL.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <initializer_list>
#include <limits>
#include <utility>

namespace {

using RegrasPagar::campo;
using RegrasPagar::valor;

// Text made only of blanks counts as empty, just like null, so a cleared editor and a column never
// filled are treated alike.
bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// A code column: empty or at most 0 counts as none.
double codigo(const Field &f) { return vazio(f) ? 0 : f.AsFloat(); }

// Without a column the refusal names no editor to focus. The caption is left empty here, and
// dataEmissao sets its own afterwards.
RecusaTitulo recusa(const QString &mensagem, MsgDlgType tipo, const char *coluna = nullptr)
{
    return {mensagem, tipo, coluna ? QString::fromLatin1(coluna) : QString(), QString()};
}

const char *const DisplayValor = ",0.00";

} // namespace

// The same four texts are written out in the CASE of TituloPagarSQL::TituloArmazenado, so a change
// to a state or its text has to be made in both places.
QString DescricaoSituacaoAprovacao(const QString &Situacao)
{
    if (Situacao == QLatin1String("N"))
        return QStringLiteral("Pendente");
    if (Situacao == QLatin1String("V"))
        return QStringLiteral("Vistado");
    if (Situacao == QLatin1String("A"))
        return QStringLiteral("Aprovado");
    if (Situacao == QLatin1String("R"))
        return QStringLiteral("Não Aprovado");
    // A state outside the four, an empty one included, gives an empty text rather than an error.
    return {};
}

// --- Defaults ----------------------------------------------------------------------------------

EspecieTitulo EspeciePreferida(const QString &Usuario)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloPagarSQL::EspeciesDoUsuario));
    // The statement trims and uppercases the name itself, so it can be passed as the session gives
    // it.
    q.ParamByName(QStringLiteral("usuario")).SetAsString(Usuario);
    q.Open();
    if (q.IsEmpty())
        return {};
    // Only the first row is read: the preference lies entirely in the ORDER BY of the statement.
    // The fields are taken by position, so the order of its SELECT list matters.
    return {q.Fields(0).Value(), q.Fields(1).AsString(), q.Fields(2).AsString()};
}

void PadroesNovoTitulo(DataSet &T, const ContextoNovoTitulo &C)
{
    // 1. The key is taken now: a title abandoned later leaves a gap.
    campo(T, "SEQUENCIAL_TITULO_PAGAR").SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TITULO_PAGAR")));

    // 2. The company chosen in the list, else the session's.
    const Variant sessao = RetornaEmpresa();
    // The whole "or" is the condition of the choice. With session company 3, a list value of null
    // or 0 gives 3, and a list value of 7 gives 7.
    const Variant empresa = C.EmpresaLista.isNull() || C.EmpresaLista.toDouble() == 0 ? sessao : C.EmpresaLista;
    const auto nomeEmpresa = [](const Variant &e) {
        return RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("CODIGO_EMPRESA"), QString(), e);
    };
    campo(T, "CODIGO_EMPRESA").SetValue(empresa);
    campo(T, "RAZAO_SOCIAL_EMPRESA").SetValue(nomeEmpresa(empresa));

    // 3. The local company of the session's company parameters (not the title's).
    Variant local = RetornaValorCampo(QStringLiteral("KAVRO_FIN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA_LOCAL_TIT_PAGAR"),
                                      QStringLiteral("CODIGO_EMPRESA"), QString(), sessao);
    // The fallback is the session's company, not the title's. With session company 3 and a title
    // of company 7, a null parameter makes the local company 3.
    if (local.isNull())
        local = sessao;
    campo(T, "CODIGO_EMPRESA_LOCAL").SetValue(local);
    campo(T, "RAZAO_SOCIAL_LOCAL").SetValue(nomeEmpresa(local));

    // 4.
    campo(T, "CODIGO_USUARIO").SetAsInteger(RetornaCodigoUsuario());
    campo(T, "ORIGEM").SetAsString(QStringLiteral("D"));
    const QString usuario = RetornaUsuario();
    campo(T, "USUARIO_CRIACAO").SetAsString(usuario);
    campo(T, "MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("00"));

    // 5.
    for (const char *c : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                          "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        campo(T, c).SetAsInteger(0);
    // The code and its displayed sign are set as a pair. ChecaTitulo derives TIPO_DESCONTO again
    // from DESC_TIPO_DESCONTO, so without the "%" below the "P" would become "V" on saving.
    campo(T, "TIPO_DESCONTO").SetAsString(QStringLiteral("P"));
    campo(T, "DESC_TIPO_DESCONTO").SetAsString(QStringLiteral("%"));

    // 6.
    const EspecieTitulo especie = EspeciePreferida(usuario);
    // With no species available the key becomes 0 and the code stays unset. especieDoCodigo then
    // leaves that key alone, and the permission check of ChecaTitulo decides on it.
    if (especie.Sequencial.isNull()) {
        campo(T, "SEQUENCIAL_ESPECIE_TITULO").SetAsInteger(0);
    } else {
        campo(T, "SEQUENCIAL_ESPECIE_TITULO").SetValue(especie.Sequencial);
        campo(T, "CODIGO_ESPECIE").SetAsString(especie.Codigo);
        campo(T, "DESCRICAO_ESPECIE_TITULO").SetAsString(especie.Descricao);
    }

    // 7. The currency of the title's company; its charges shown as its value.
    Query indice(QStringLiteral("Data_Base"));
    indice.SQL.SetText(QString::fromUtf8(TituloPagarSQL::IndiceDaEmpresa));
    indice.ParamByName(QStringLiteral("empresa")).SetValue(empresa);
    indice.Open();
    // A company without a row leaves both columns untouched. The statement uses a left join, so an
    // index code can also arrive with a null description.
    if (!indice.IsEmpty()) {
        campo(T, "CODIGO_INDICE").SetValue(indice.Fields(0).Value());
        campo(T, "DESCRICAO_INDICE").SetValue(indice.Fields(1).Value());
    }
    // Only the display is copied here; the amounts keep the zeros set above.
    const QString formato = campo(T, "VALOR").DisplayFormat();
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        campo(T, c).SetDisplayFormat(formato);

    // 8.
    campo(T, "DATA_EMISSAO").SetAsDateTime(C.Hoje.date());
}

// --- Checks ------------------------------------------------------------------------------------

bool habilitarDataEmissao(const DataSet &T)
{
    // The number of days is asked for last, so it is looked up only for a row being inserted with
    // origin D. dataEmissao uses this same test, so the date is checked only where the user was
    // able to type it.
    return T.State() == DataSetState::Insert && campo(T, "ORIGEM").AsString() == QLatin1String("D") &&
           RetornaDiasEmissaoAvulso() > 0;
}

namespace {

// 3. The species typed by its code. An empty code leaves the key (check 12
// refuses it); a code of no species is a conversion error.
void especieDoCodigo(DataSet &T)
{
    // This local hides the helper function of the same name for the rest of the body.
    const QString codigo = campo(T, "CODIGO_ESPECIE").AsString().trimmed();
    if (codigo.isEmpty())
        return;
    const Variant seq = valor(TituloPagarSQL::EspecieDoCodigo, {{"codigo", codigo}});
    if (seq.isNull())
        throw EConvertError(QStringLiteral("Espécie de título \"%1\" não cadastrada.").arg(codigo));
    // A typed code wins over a key already in the row, so changing only the key while the old code
    // remains has no effect on saving.
    campo(T, "SEQUENCIAL_ESPECIE_TITULO").SetValue(seq);
}

// 5. An academic title's document is the enrolment id.
std::optional<RecusaTitulo> matricula(const DataSet &T)
{
    if (campo(T, "ORIGEM").AsString() != QLatin1String("C"))
        return {};
    // Text that is not a number throws here instead of giving a refusal, so callers need to handle
    // both outcomes.
    const int id = StrToInt(campo(T, "DOCUMENTO").AsString().trimmed());
    if (valor(TituloPagarSQL::MatriculaDaEmpresa, {{"matricula", id}, {"empresa", campo(T, "CODIGO_EMPRESA").Value()}})
            .toInt() > 0)
        return {};
    return recusa(QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"), MsgDlgType::Error);
}

// 6. The due-date horizon of the local company.
std::optional<RecusaTitulo> horizonteVencimento(const DataSet &T, const ContextoGravacaoTitulo &C)
{
    if (!C.PossuiCustos)
        return {};
    const Variant dias = valor(TituloPagarSQL::DiasVencimentoFuturo, {{"empresa", campo(T, "CODIGO_EMPRESA_LOCAL").Value()}});
    // A null, zero or negative limit switches the check off.
    if (dias.isNull() || dias.toInt() <= 0)
        return {};
    // Both sides drop the time of day, so whole days are compared. With a limit of 30, a title
    // issued on 1 March may fall due on 31 March (30 days), but 1 April (31 days) is refused.
    const double prazo = campo(T, "DATA_VENCIMENTO").AsDateTime().date() - campo(T, "DATA_EMISSAO").AsDateTime().date();
    if (prazo <= dias.toInt())
        return {};
    return recusa(QStringLiteral("Data vencimento maior que %1 dias!").arg(dias.toInt()), MsgDlgType::Information);
}

// 7. The supplier and its entity must be active.
std::optional<RecusaTitulo> fornecedorAtivo(const DataSet &T)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloPagarSQL::SituacaoFornecedor));
    q.ParamByName(QStringLiteral("fornecedor")).SetValue(campo(T, "CODIGO_FORNECEDOR").Value());
    q.Open();
    // A supplier code with no row passes this check; ChecaTitulo has already refused a title whose
    // supplier name is null.
    if (q.IsEmpty())
        return {};
    if (q.Fields(0).AsString() == QLatin1String("I"))
        return recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), MsgDlgType::Error);
    // A supplier without an entity is judged by its own state alone.
    if (!q.Fields(1).IsNull() && RetornaEntidadeAtiva(q.Fields(1).AsFloat()) == 0)
        return recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                                     "Entidades! "),
                      MsgDlgType::Error);
    return {};
}

// 8. A contract title names a contract of its supplier.
std::optional<RecusaTitulo> contrato(const DataSet &T)
{
    // A title of another origin, or one with a non-zero value in either exchange contract column,
    // needs no contract here.
    if (campo(T, "ORIGEM").AsString() != QLatin1String("T") || codigo(campo(T, "CONTRATO_CAMBIO")) != 0 ||
        codigo(campo(T, "ID_CONTRATO_CAMBIO")) != 0)
        return {};
    if (codigo(campo(T, "ID_CONTRATO")) == 0)
        return recusa(QStringLiteral("É necessário informar o contrato !"), MsgDlgType::Warning);
    // The count also accepts a contract that has no supplier, and it requires one of the contract
    // types listed in the statement.
    if (valor(TituloPagarSQL::ContratoDoFornecedor,
              {{"contrato", campo(T, "ID_CONTRATO").Value()}, {"fornecedor", campo(T, "CODIGO_FORNECEDOR").Value()}})
            .toInt() == 0)
        return recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), MsgDlgType::Warning);
    return {};
}

// 9. The abatement is always the total of the abatement occurrences.
void abatimento(DataSet &T)
{
    // Occurrences with complements "10,50" and "5" give 15.50, which replaces whatever the row
    // held. With no such occurrence the statement gives 0, not null.
    const Variant total = valor(TituloPagarSQL::AbatimentoOcorrencias, {{"chave", campo(T, "SEQUENCIAL_TITULO_PAGAR").Value()}});
    Field &f = campo(T, "ABATIMENTO");
    // An equal amount is not assigned again, while a null one is replaced even when the total is
    // 0.
    if (f.IsNull() || f.AsCurrency() != total.toCurrency())
        f.SetValue(total);
}

// 10.
std::optional<RecusaTitulo> empresasPermitidas(const DataSet &T)
{
    // No user is passed to the statement, so the restriction to the current user depends on what
    // EMPRESAS_PERMITIDAS returns.
    if (valor(TituloPagarSQL::EmpresaPermitida, {{"empresa", campo(T, "CODIGO_EMPRESA").Value()}}).toInt() == 0)
        return recusa(QStringLiteral("Empresa não permitida para este usuário! "), MsgDlgType::Error);
    if (valor(TituloPagarSQL::EmpresaPermitida, {{"empresa", campo(T, "CODIGO_EMPRESA_LOCAL").Value()}}).toInt() == 0)
        return recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), MsgDlgType::Error);
    return {};
}

// 14. An other-expenses title dated by the user: at most N days back, never ahead.
std::optional<RecusaTitulo> dataEmissao(const DataSet &T, const ContextoGravacaoTitulo &C)
{
    if (!habilitarDataEmissao(T))
        return {};
    // An empty message means the date was accepted. The callback is handed over so that the window
    // can react to the acceptance.
    const QString mensagem = RecusaDataEmissaoAvulso(campo(T, "DATA_EMISSAO").Value(), C.Hoje, C.DataEmissaoAceita);
    if (mensagem.isEmpty())
        return {};
    RecusaTitulo r = recusa(mensagem, MsgDlgType::Warning);
    r.Titulo = QStringLiteral("Atenção");
    return r;
}

// 15. The favoured party's account registered for the supplier.
void contaFavorecido(DataSet &T)
{
    Field &conta = campo(T, "ID_CONTA_CORRENTE_ENTIDADE");
    // Null, blank, zero and negative codes all mean no favoured party, and the account must not
    // outlive it.
    if (codigo(campo(T, "CODIGO_FAVORECIDO")) <= 0) {
        conta.Clear();
        return;
    }
    // The account is looked up again on each pass, so a change of supplier or favoured party
    // cannot leave the previous account in the row.
    conta.SetValue(valor(TituloPagarSQL::ContaFavorecido, {{"fornecedor", campo(T, "CODIGO_FORNECEDOR").Value()},
                                                           {"favorecido", campo(T, "CODIGO_FAVORECIDO").Value()}}));
}

// 16. The favoured party of an approved title stays as approved.
std::optional<RecusaTitulo> favorecidoAprovado(const DataSet &T, const ContextoGravacaoTitulo &C)
{
    if (T.State() != DataSetState::Edit)
        return {};
    // Brings the ways of saying "none" to 0, so that null against 0 or -1 is no change, whereas
    // null against 15 is one.
    const auto normal = [](const Variant &v) {
        const double d = v.isNull() || v.toString().trimmed().isEmpty() ? 0 : v.toDouble();
        return d <= 0 ? 0 : d;
    };
    if (normal(campo(T, "CODIGO_FAVORECIDO").Value()) == normal(C.FavorecidoInicioEdicao))
        return {};
    // The state is read from the table rather than from the row, so an approval stored after the
    // row was loaded still counts.
    const Variant situacao = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TITULO_PAGAR"), QStringLiteral("SITUACAO_APROVACAO"),
                                               QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QString(),
                                               campo(T, "SEQUENCIAL_TITULO_PAGAR").Value());
    if (situacao.toString() != QLatin1String("A"))
        return {};
    return recusa(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário "
                                 "desfaça o processo de aprovação!"),
                  MsgDlgType::Error);
}

} // namespace

// Order matters: the species key must be resolved from its code before the permission check reads
// it. A refusal undoes nothing, so a title refused for its missing discount date already has its
// species key, favoured name and abatement rewritten. These are worked out afresh on the next
// attempt.
std::optional<RecusaTitulo> ChecaTitulo(DataSet &T, const ContextoGravacaoTitulo &C)
{
    // 1.
    if (campo(T, "MODALIDADE_PAGAMENTO").IsNull())
        campo(T, "MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("00"));
    // 2.
    if (campo(T, "RAZAO_SOCIAL_FORNECEDOR").IsNull())
        return recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), MsgDlgType::Error);
    // 3.
    especieDoCodigo(T);
    // 4.
    campo(T, "FAVORECIDO").SetValue(valor(TituloPagarSQL::DescricaoTitulo, {{"chave", campo(T, "SEQUENCIAL_TITULO_PAGAR").Value()}}));
    // 5. to 8.
    if (auto r = matricula(T))
        return r;
    if (auto r = horizonteVencimento(T, C))
        return r;
    if (auto r = fornecedorAtivo(T))
        return r;
    if (auto r = contrato(T))
        return r;
    // 9.
    abatimento(T);
    // 10.
    if (auto r = empresasPermitidas(T))
        return r;
    // 11.
    if (campo(T, "DESCONTO").AsCurrency() != Currency() && campo(T, "DATA_DESCONTO").IsNull())
        return recusa(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do "
                                     "Desconto. Por favor, verifique!"),
                      MsgDlgType::Error, "DATA_DESCONTO");
    // 12.
    if (valor(TituloPagarSQL::EspeciePermitida,
              {{"especie", campo(T, "SEQUENCIAL_ESPECIE_TITULO").Value()}, {"usuario", RetornaUsuario()}})
            .toInt() == 0)
        return recusa(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
                      MsgDlgType::Error, "CODIGO_ESPECIE");
    // 13.
    campo(T, "TIPO_DESCONTO")
        .SetAsString(campo(T, "DESC_TIPO_DESCONTO").AsString() == QLatin1String("%") ? QStringLiteral("P")
                                                                                   : QStringLiteral("V"));
    // 14.
    if (auto r = dataEmissao(T, C))
        return r;
    // 15.
    contaFavorecido(T);
    // 16.
    return favorecidoAprovado(T, C);
}

// --- The list ---------------------------------------------------------------------------------

bool SomenteTitulosProprios(const QString &Usuario)
{
    // One employee row with the flag set is enough to show every title, even if the user has other
    // rows without it.
    return valor(TituloPagarSQL::VisualizaTodosTitulos, {{"usuario", Usuario}}).toInt() == 0;
}

// --- Entering editing ----------------------------------------------------------------------

void AtualizaTituloArmazenado(DataSet &T)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloPagarSQL::TituloArmazenado));
    q.ParamByName(QStringLiteral("chave")).SetValue(campo(T, "SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
    if (q.IsEmpty())
        return;
    // State and text are replaced together so that they cannot disagree. The positions follow the
    // SELECT list of TituloArmazenado.
    campo(T, "SITUACAO_APROVACAO").SetValue(q.Fields(0).Value());
    campo(T, "SITUACAO").SetValue(q.Fields(1).Value());
    Field &vencimento = campo(T, "DATA_VENCIMENTO");
    // The due date is assigned only when it differs from the stored one, unlike the two columns
    // above, which are always overwritten.
    if (!(vencimento.Value() == q.Fields(2).Value()))
        vencimento.SetValue(q.Fields(2).Value());
}
