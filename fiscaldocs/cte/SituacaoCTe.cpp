/*
 * Writes the situation of a CT-e and the data that go with it, one SituacaoCTeSQL statement per
 * step, through the step runner shared by the document kinds. A send first takes the CT-e from 'D'
 * to 'P' with reservarCTeParaEnvio, and devolverCTeNaoEnviado undoes that when nothing was posted.
 * Denial and cancellation write the situation first and may then run the ERP-side cancellation as
 * a second step.
 */
#include "fiscaldocs/cte/SituacaoCTe.h"

#include "fiscaldocs/cte/SituacaoCTeSQL.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"


namespace {

// The shared step and statement runner of the document kinds.
template <typename Corpo>
void Passo(const QString &prefixo, bool replicacao, Corpo corpo, const QString &separador = QStringLiteral("\r\n"))
{
    PassoEdoc(prefixo, replicacao, corpo, separador);
}

int Executa(Database &base, const char *sql, BindsEdoc binds = {})
{
    return ExecutaEdoc(base, sql, binds);
}

// A step of its own, outside replication mode, run after the situation was written: when it fails,
// the error does not come from the situation's step.
void CancelarNoERP(int idCte, const char *tipo, const QString &prefixo)
{
    Passo(prefixo, false, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::CancelarCTe, {{"id_cte", Variant(idCte)}, {"tipo", Variant(QString::fromLatin1(tipo))}});
    });
}

} // namespace

void setarSituacaoCTeDigitacao(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a CTe em digitação"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Digitacao, {{"id_cte", Variant(idCte)}}); });
}

void setarSituacaoCTeProcessamento(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a CTe em processamento"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Processamento, {{"id_cte", Variant(idCte)}}); });
}

void reservarCTeParaEnvio(int idCte)
{
    // The row count decides who owns the send. If two clerks send the same CT-e, the first update
    // turns 'D' into 'P' and counts 1; the second no longer finds 'D' and counts 0. An id that
    // does not exist also counts 0.
    int linhas = 0;
    Passo(QStringLiteral("Problemas ao setar a CTe em processamento"), false,
          [&](Database &b) { linhas = Executa(b, SituacaoCTeSQL::ReservaParaEnvio, {{"id_cte", Variant(idCte)}}); });
    if (linhas == 0)
        throw Exception(QStringLiteral("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\n"
                                       "Utilize o botão resolver caso tenha CTe em Processamento."));
}

QString situacaoCTe(int idCte)
{
    return ValorSQL("SELECT situacao FROM kavro_fis.cte WHERE id_cte = :id_cte", {{"id_cte", Variant(idCte)}}).toString();
}

void devolverCTeNaoEnviado(int idCte)
{
    // Unlike setarSituacaoCTeDigitacao, this keeps the emission mode, and a CT-e that has left 'P'
    // meanwhile is not touched; that case raises no error.
    Passo(QStringLiteral("Problemas ao setar a CTe em digitação"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::DevolveNaoEnviado, {{"id_cte", Variant(idCte)}}); });
}

void setarSituacaoCTeAutorizada(int idCte, const QString &dataAutorizacao, const QString &protocolo)
{
    // The date travels as text and the statement parses it; an empty one is stored as null. The
    // previous situation is not checked.
    Passo(QStringLiteral("Problemas ao setar a CTe para Autorizada"), false, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::Autorizada,
                {{"id_cte", Variant(idCte)}, {"data_autorizacao", Variant(dataAutorizacao)}, {"protocolo", Variant(protocolo)}});
    });
}

void setarSituacaoCTeDenegado(int idCte)
{
    Passo(QStringLiteral("Problemas ao setar a situação do CTe para Denegado"), true,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::Denegada, {{"id_cte", Variant(idCte)}}); });
    CancelarNoERP(idCte, "G", QStringLiteral("Problemas ao cancelar o CTe Denegado no sistema"));
}

void gravarSituacaoCTeCancelado(int idCte, const QString &xmlCancelamento, const QString &dataCancelamento,
                                const QString &tipo)
{
    const QString prefixo = QStringLiteral("Problemas ao setar a CTe Cancelado");
    Passo(prefixo, true, [&](Database &b) {
        Executa(b, SituacaoCTeSQL::Cancelada,
                {{"id_cte", Variant(idCte)}, {"xml", Variant(xmlCancelamento)}, {"data_cancelamento", Variant(dataCancelamento)}});
    });
    // Any other `tipo` ends after the situation's step. The package receives 'C', not the 'R' that
    // was tested here.
    if (tipo == QStringLiteral("R"))
        CancelarNoERP(idCte, "C", prefixo);
}

void gravarXmlCTe(int idCte, const QString &xml)
{
    Passo(QStringLiteral("Problemas ao setar o XML no CTe!"), false,
          [&](Database &b) { Executa(b, SituacaoCTeSQL::ArquivoCTe, {{"id_cte", Variant(idCte)}, {"xml", Variant(xml)}}); });
}

void setarFormaEmissaoCTe(int idCte, int formaEmissao, const QString &justificativa)
{
    // The prefix already ends in a blank, so the empty separator keeps the database message on the
    // same line instead of the default line break.
    Passo(
        QStringLiteral("Problemas ao setar a forma de Emissão do CTe! "), false,
        [&](Database &b) {
            Executa(b, SituacaoCTeSQL::FormaEmissao,
                    {{"p_id_cte", Variant(idCte)}, {"p_forma_emissao", Variant(formaEmissao)},
                     {"p_justificativa", Variant(justificativa)}});
        },
        QString());
}

