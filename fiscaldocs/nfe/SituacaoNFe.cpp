/*
 * Moves a note between its situations in the database and stores what goes with them. The writing
 * functions, except marcarNFeImpressa, hand one statement to executaPasso, which commits it in a
 * block of its own and rewords a failure with the step's prefix. The number of changed rows is
 * checked only when a note is reserved or marked as printed: those updates demand situation D, so
 * no row means the note was not there to take.
 */
#include "fiscaldocs/nfe/SituacaoNFe.h"

#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFeSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <initializer_list>
#include <utility>

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// One step: the statement with its binds in a block of its own, committed;
// a failure raised as the prefix and the database's message. The rows it
// changed.
int executaPasso(const char *sql, Binds binds, const QString &prefixo, const QString &separador = QStringLiteral("\r\n"))
{
    // The connection lookup is inside the try too, so a missing database is reported with the same
    // prefix as a failed statement.
    try {
        Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
        if (!base)
            throw Exception(QStringLiteral("Banco de dados não conectado."));
        OwnTransaction bloco(*base);
        Query q(*base);
        q.SQL->SetText(QString::fromUtf8(sql));
        for (const auto &[nome, valor] : binds)
            q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
        q.ExecSQL();
        bloco.Commit();
        return q.RowsAffected();
    } catch (const std::exception &e) {
        // The error leaves as a new Exception, so callers get the text but not the original error
        // type.
        throw Exception(prefixo + separador + TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
}

} // namespace

// Sets P whatever the current situation is; a batch uses reservarNFeParaEnvio instead.
void setarSituacaoNFeProcessamento(int idNota)
{
    executaPasso(SituacaoNFeSQL::Processamento, {{"id_nota", Variant(idNota)}},
                 QStringLiteral("Problemas ao setar a NFe em processamento"));
}

// The test for D and the change to P are one statement, so of two clerks sending the same note
// only one changes a row; the other gets 0 and the refusal.
void reservarNFeParaEnvio(int idNota)
{
    if (executaPasso(SituacaoNFeSQL::ReservaParaEnvio, {{"id_nota", Variant(idNota)}},
                     QStringLiteral("Problemas ao setar a NFe em processamento"))
        == 0)
        throw Exception(RecusasSelecaoNFe(QStringLiteral("E"), 1, {QString::number(idNota)}, 1, QString()).value(0));
}

QString situacaoNFe(int idNota)
{
    return ValorSQL(SituacaoNFeSQL::Situacao, {{"id_nota", Variant(idNota)}}).toString();
}

// The row count is ignored on purpose: 0 rows means the note has already left P and must not be
// pulled back.
void devolverNFeNaoEnviada(int idNota)
{
    executaPasso(SituacaoNFeSQL::DevolveNaoEnviada, {{"id_nota", Variant(idNota)}},
                 QStringLiteral("Problemas ao setar a NFe em digitação"));
}

void setarSituacaoNFeAutorizada(int idNota, const QString &dataAutorizacao, const QString &protocolo)
{
    // Checked before the update because the statement turns an empty date into null and would
    // still set A. A date such as 05/03/2024 14:30:00 fits the statement's format.
    if (const QString recusa = RecusaAutorizacao(protocolo, dataAutorizacao); !recusa.isEmpty())
        throw Exception(QStringLiteral("Problemas ao setar a NFe para Autorizada\r\n") + recusa);
    executaPasso(SituacaoNFeSQL::Autorizada,
                 {{"id_nota", Variant(idNota)}, {"data_autorizacao", Variant(dataAutorizacao)}, {"protocolo", Variant(protocolo)}},
                 QStringLiteral("Problemas ao setar a NFe para Autorizada"));
}

// Has no condition on the current situation, unlike devolverNFeNaoEnviada, so the caller must know
// that the note may return to D.
void setarSituacaoNFeDigitacao(int idNota)
{
    executaPasso(SituacaoNFeSQL::Digitacao, {{"id_nota", Variant(idNota)}},
                 QStringLiteral("Problemas ao setar a NFe em digitação"));
}

void setarSituacaoNFeDenegada(int idNota)
{
    executaPasso(SituacaoNFeSQL::Denegada, {{"id_nota", Variant(idNota)}},
                 QStringLiteral("Problemas ao setar a situação da NFe para Denegada!"));
}

// Opens no block and commits nothing, so the change stands or falls with the caller's transaction.
void marcarNFeImpressa(int idNota)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(SituacaoNFeSQL::Impressa));
    q.ParamByName(QStringLiteral("id_nota")).SetValue(Variant(idNota));
    q.ExecSQL();
    if (q.RowsAffected() != 1)
        throw Exception(QStringLiteral("A nota já não está em digitação: outro usuário a imprimiu."));
}

// The separator is empty because this prefix already ends in a space, which keeps the message on
// one line.
void setarFormaEmissaoNFe(int idNota, int formaEmissao, const QString &justificativa)
{
    executaPasso(SituacaoNFeSQL::FormaEmissao,
                 {{"id_nota", Variant(idNota)}, {"forma_emissao", Variant(formaEmissao)},
                  {"justificativa", Variant(justificativa)}},
                 QStringLiteral("Problemas ao setar a forma de Emissão para Contingência! "), QString());
}

void validarRegraTransportadora(int idNota)
{
    executaPasso(SituacaoNFeSQL::RegraTransportadora, {{"id_nota", Variant(idNota)}}, QStringLiteral("Problemas na Validação"));
}

// With prefix and separator both empty, a failure shows just the translated database message.
void gravarArquivoNFe(int idNota, const QString &xml)
{
    executaPasso(SituacaoNFeSQL::ArquivoNFe, {{"id_nota", Variant(idNota)}, {"xml", Variant(xml)}},
                 QString(), QString());
}

QString gerarNumeroLote()
{
    // The integer cast keeps plain digits: from a double, QString::number would write 1234567 as
    // 1.23457e+06.
    return QString::number(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_NFE.SQ_NUMERO_LOTE"))));
}
