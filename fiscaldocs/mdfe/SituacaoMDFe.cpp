/*
 * Moves an MDF-e from one status to another in the database and records what comes with each
 * change: protocol, dates, XML, emission form and drivers. Most functions hand one statement from
 * SituacaoMDFeSQL to Passo, which runs it through PassoEdoc with an error prefix and returns the
 * rows it changed. The two reservation functions depend on that count to learn whether the MDF-e
 * was taken, while the other callers ignore it. The driver functions work directly on BaseEdoc(),
 * the sequence being read first and then passed to the insert.
 */
#include "fiscaldocs/mdfe/SituacaoMDFe.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/mdfe/SituacaoMDFeSQL.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

// One step on the MDF-e `id`: `sql` with :id_mdfe and the other binds.
int Passo(const QString &prefixo, bool replicacao, const char *sql, int idMdfe, BindsEdoc outros = {})
{
    // Filled by reference from inside the lambda, so the count outlives the Query, which is
    // destroyed when the step ends.
    int linhas = 0;
    PassoEdoc(prefixo, replicacao, [&](Database &base) {
        Query q(base);
        q.SQL->SetText(QString::fromUtf8(sql));
        q.ParamByName(QStringLiteral("id_mdfe")).SetAsInteger(idMdfe);
        // Each name must match a parameter of `sql`; id_mdfe is already bound above and doesn't
        // belong in `outros`.
        for (const auto &[nome, valor] : outros)
            q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
        q.ExecSQL();
        linhas = q.RowsAffected();
    });
    return linhas;
}

} // namespace

void setarSituacaoMDFeProcessamento(int idMdfe)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe em processamento"), false, SituacaoMDFeSQL::Processamento, idMdfe);
}

// Zero rows changed means the statement did not accept this MDF-e, so the exception stops the
// caller before it goes on to send.
void reservarMDFeParaEnvio(int idMdfe)
{
    if (Passo(QStringLiteral("Problemas ao setar a MDFe em processamento"), false, SituacaoMDFeSQL::ReservaParaEnvio, idMdfe) == 0)
        throw Exception(QStringLiteral("Atenção! Somente é permitido enviar MDFe em Digitação!\r"
                                       "Utilize o botão resolver caso tenha MDFe em Processamento."));
}

void devolverMDFeNaoEnviado(int idMdfe)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe em digitação"), false, SituacaoMDFeSQL::DevolveNaoEnviado, idMdfe);
}

// Unlike the reservation for sending, a refusal is returned as false and not thrown, so the caller
// must test the result before cancelling.
bool reservarMDFeParaCancelamento(int idMdfe)
{
    return Passo(QStringLiteral("Problemas ao setar a MDFe em processamento"), false, SituacaoMDFeSQL::ReservaParaCancelamento,
                 idMdfe)
           > 0;
}

void restaurarMDFeAutorizado(int idMdfe)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe para Autorizada"), false, SituacaoMDFeSQL::VoltaAutorizado, idMdfe);
}

// The date is bound as text, just as the caller passes it; nothing here parses or checks it.
void setarSituacaoMDFeAutorizado(int idMdfe, const QString &dataAutorizacao, const QString &protocolo)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe para Autorizada"), false, SituacaoMDFeSQL::Autorizado, idMdfe,
          {{"data_autorizacao", Variant(dataAutorizacao)}, {"protocolo", Variant(protocolo)}});
}

void setarSituacaoMDFeEncerrado(int idMdfe, const QString &dataEncerramento, const QString &protocolo)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe para Encerrada"), false, SituacaoMDFeSQL::Encerrado, idMdfe,
          {{"data_encerramento", Variant(dataEncerramento)}, {"protocolo", Variant(protocolo)}});
}

// Denial and cancellation are the two steps that pass true for `replicacao`.
void setarSituacaoMDFeDenegado(int idMdfe)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe para Denegada"), true, SituacaoMDFeSQL::Denegado, idMdfe);
}

void setarSituacaoMDFeDigitacao(int idMdfe)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe em digitação"), false, SituacaoMDFeSQL::Digitacao, idMdfe);
}

void gravarSituacaoMDFeCancelado(int idMdfe, const QString &xmlCancelamento, const QString &dataCancelamento)
{
    Passo(QStringLiteral("Problemas ao setar a MDFe Cancelado"), true, SituacaoMDFeSQL::Cancelado, idMdfe,
          {{"xml", Variant(xmlCancelamento)}, {"data_cancelamento", Variant(dataCancelamento)}});
}

void gravarXMLMDFe(int idMdfe, const QString &xml)
{
    Passo(QStringLiteral("Problemas ao setar o XML no MDFe!"), false, SituacaoMDFeSQL::ArquivoMDFe, idMdfe, {{"xml", Variant(xml)}});
}

void gravarFormaEmissaoMDFe(int idMdfe, int formaEmissao, const QString &motivo)
{
    // Calls PassoEdoc directly because this statement names its parameters with a p_ prefix, while
    // Passo binds id_mdfe.
    PassoEdoc(
        QStringLiteral("Problemas ao setar a forma de Emissão do MDFe! "), false,
        [&](Database &base) {
            ExecutaEdoc(base, SituacaoMDFeSQL::FormaEmissao,
                        {{"p_id_mdfe", Variant(idMdfe)}, {"p_forma_emissao", Variant(formaEmissao)}, {"p_justificativa", Variant(motivo)}});
        },
        QString());
}

QString situacaoMDFe(int idMdfe)
{
    return ValorSQL("SELECT situacao_mdfe FROM kavro_fis.mdfe WHERE id_mdfe = :id_mdfe", {{"id_mdfe", Variant(idMdfe)}}).toString();
}

int proximaSequenciaCondutorMDFe(int idMdfe)
{
    Database &base = BaseEdoc();
    // Opened before the sequence is read and on the same Database; keep this order, and keep
    // `trava` in scope until the number has been read.
    Query trava(base);
    trava.SQL->SetText(QString::fromUtf8(SituacaoMDFeSQL::TravaMDFe));
    trava.ParamByName(QStringLiteral("id_mdfe")).SetAsInteger(idMdfe);
    trava.Open();
    Query q(base);
    q.SQL->SetText(QString::fromUtf8(SituacaoMDFeSQL::ProximaSequenciaCondutor));
    q.ParamByName(QStringLiteral("id_mdfe")).SetAsInteger(idMdfe);
    q.Open();
    // The number is only read here; it is stored when the caller passes it to gravarCondutorMDFe.
    return q.Fields(0).AsInteger();
}

// `idEntidade` is a Variant and is bound unchanged, unlike the typed arguments, which are wrapped
// here.
void gravarCondutorMDFe(int idMdfe, const Variant &idEntidade, const QString &nome, const QString &cpf, int sequencia)
{
    ExecutaEdoc(BaseEdoc(), SituacaoMDFeSQL::InsereCondutor,
                {{"id_mdfe", Variant(idMdfe)}, {"id_entidade", idEntidade}, {"nome", Variant(nome)}, {"cpf", Variant(cpf)},
                 {"sequencia_evento", Variant(sequencia)}});
}
