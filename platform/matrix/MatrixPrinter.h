#pragma once

#include "platform/matrix/MatrixDocument.h"
#include "platform/matrix/RawPrintJob.h"

#include <QString>

#include <memory>
#include <optional>

// The matrix-printer component: its form settings, one open document at a
// time, the printer set-up dialog, and the job sent when the document closes.
//
// It is an interface so that an object made by one program (the host's
// printer) can be driven by code of another module (a product library) only
// through its virtual members. Use:
//
//     printer.setPageSetup({82, 24, 12, 6});   // columns, lines, pitch, lines per inch
//     printer.open("Boletos");
//     printer.write(2, 67, "20/12/2026", MatrixStyle::B12);
//     printer.newPage();
//     if (!printer.setup()) { printer.abort(); ... }   // user cancelled
//     RawJobResult job = printer.close();             // throws when refused
class MatrixPrinter
{
public:
    virtual ~MatrixPrinter() = default;

    virtual MatrixPageSetup pageSetup() const = 0;
    // Applies to the open document too.
    virtual void setPageSetup(const MatrixPageSetup &setup) = 0;

    // Starts a document; a document still open is dropped.
    virtual void open(const QString &title) = 0;
    virtual bool isOpen() const = 0;
    virtual void write(int line, int column, const QString &text, MatrixStyle style = MatrixStyle::Normal) = 0;
    virtual void newPage() = 0;
    // The printer set-up dialog (destination); false when the user cancelled.
    virtual bool setup() = 0;
    // Sends the open document as one raw job and closes it (also when the job
    // is refused: the Exception says why, and nothing was printed).
    virtual RawJobResult close() = 0;
    // Closes the open document without printing it.
    virtual void abort() = 0;
    // Sends bytes made elsewhere (a text file with its own control codes) to
    // the printer's destination as one raw job; throws when refused.
    virtual RawJobResult sendRaw(const QByteArray &bytes, const QString &title) = 0;
};

// The printer of this system: ESC/P bytes to a raw CUPS queue or to a folder.
class EscpMatrixPrinter : public MatrixPrinter
{
public:
    explicit EscpMatrixPrinter(const MatrixDestination &destination = {});
    ~EscpMatrixPrinter() override;

    const MatrixDestination &destination() const { return destination_; }
    void setDestination(const MatrixDestination &destination) { destination_ = destination; }
    // The last job accepted, if any.
    const std::optional<RawJobResult> &lastJob() const { return lastJob_; }
    // The open document (tests and previews read its lines).
    const MatrixDocument *document() const { return document_.get(); }

    MatrixPageSetup pageSetup() const override { return setup_; }
    void setPageSetup(const MatrixPageSetup &setup) override;
    void open(const QString &title) override;
    bool isOpen() const override { return document_ != nullptr; }
    void write(int line, int column, const QString &text, MatrixStyle style = MatrixStyle::Normal) override;
    void newPage() override;
    bool setup() override;
    RawJobResult close() override;
    void abort() override;
    RawJobResult sendRaw(const QByteArray &bytes, const QString &title) override;

private:
    MatrixDocument &openDocument();

    MatrixDestination destination_;
    MatrixPageSetup setup_;
    std::unique_ptr<MatrixDocument> document_;
    QString title_;
    std::optional<RawJobResult> lastJob_;
};
