/*
 * Holds the steps the matrix printouts share around a print job: finding the database, confirming
 * the printer, and tying the database marks to the sending of the job.
 */
#include "boleto/matricial/BaseMatricial.h"

#include "platform/db/Database.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

Database &BaseMatricial()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("O banco de dados Data_Base não está disponível."));
    return *base;
}

void ConfirmaImpressora(MatrixPrinter &impressora, const QString &oQueNaoMudou)
{
    if (impressora.setup())
        return;
    impressora.abort();
    Dialogs::MessageDlg(QStringLiteral("Impressão cancelada. %1").arg(oQueNaoMudou), MsgDlgType::Information, mbOK);
    throw Abort();
}

void MarcaAoImprimir(const std::function<void(Database &)> &marca, const std::function<void()> &envia,
                     const QString &oQueNaoMudou)
{
    Database &base = BaseMatricial();
    ScopedTransaction transacao(base);
    // Runs before the job is sent and outside the try, so an error in the marking stops the
    // sending and reaches the caller with its own message.
    marca(base);
    try {
        envia();
    } catch (const Exception &e) {
        transacao.Rollback();
        throw Exception(QStringLiteral("%1\n%2").arg(e.message(), oQueNaoMudou));
    }
    transacao.Commit();
}
