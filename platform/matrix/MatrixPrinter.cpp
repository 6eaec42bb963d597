/*
 * Keeps one open document and turns it into a single raw print job. Writes and page breaks pass
 * through openDocument(), which throws when no document is open; close() converts the document to
 * ESC/P bytes, drops it and hands the bytes to SendRawJob. The destination may change between
 * open() and close(), since it is read only when a job is sent.
 */
#include "platform/matrix/MatrixPrinter.h"

#include "platform/matrix/MatrixSetupDialog.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"


// --- The printer --------------------------------------------------------------------

EscpMatrixPrinter::EscpMatrixPrinter(const MatrixDestination &destination) : destination_(destination) {}

EscpMatrixPrinter::~EscpMatrixPrinter() = default;

void EscpMatrixPrinter::setPageSetup(const MatrixPageSetup &setup)
{
    // Checked first, so that a setup refused by an exception changes neither setup_ nor the open
    // document.
    CheckPageSetup(setup);
    setup_ = setup;
    if (document_)
        document_->setSetup(setup);
}

void EscpMatrixPrinter::open(const QString &title)
{
    document_ = std::make_unique<MatrixDocument>(setup_);
    title_ = title;
}

MatrixDocument &EscpMatrixPrinter::openDocument()
{
    if (!document_)
        throw Exception(QStringLiteral("A impressora matricial não tem documento aberto."));
    return *document_;
}

void EscpMatrixPrinter::write(int line, int column, const QString &text, MatrixStyle style)
{
    openDocument().write(line, column, text, style);
}

void EscpMatrixPrinter::newPage()
{
    openDocument().newPage();
}

bool EscpMatrixPrinter::setup()
{
    auto *dialog = Form::CreateForm<TF_ConfiguraImpressoraMatricial>(nullptr, destination_);
    const bool ok = dialog->ShowModal() == ModalResult::OK;
    if (ok)
        destination_ = dialog->Destino();
    dialog->Free();
    return ok;
}

RawJobResult EscpMatrixPrinter::close()
{
    const QByteArray bytes = openDocument().toEscP();
    const QString title = title_;
    // Dropped before sending: if SendRawJob throws, the printer is already closed and lastJob_
    // still holds the previous accepted job.
    document_.reset();
    lastJob_ = SendRawJob(destination_, bytes, title);
    return *lastJob_;
}

void EscpMatrixPrinter::abort()
{
    document_.reset();
}

RawJobResult EscpMatrixPrinter::sendRaw(const QByteArray &bytes, const QString &title)
{
    // Independent of the document: one that is open stays open and unsent.
    lastJob_ = SendRawJob(destination_, bytes, title);
    return *lastJob_;
}
