#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;

// LibreOffice run headless, for what the word processor did for the document
// models (a binary ".doc" template becomes an ODT, and the merged copies
// become PDF for the printer) and for the spreadsheet files of the Excel 97
// format (a grid's XLSX export becomes XLS). soffice is started with an argument list (never
// through a shell), on absolute paths, with a profile folder of its own for
// each run (-env:UserInstallation), so it neither meets the user's open
// LibreOffice nor another run's.
class LibreOfficeHeadless
{
public:
    LibreOfficeHeadless();
    ~LibreOfficeHeadless();
    LibreOfficeHeadless(const LibreOfficeHeadless &) = delete;
    LibreOfficeHeadless &operator=(const LibreOfficeHeadless &) = delete;

    // The soffice program in use: the one found on the PATH, or the one a
    // test set; empty when LibreOffice is not installed.
    static QString Programa();
    // Sets the program (an absent path stands for "not installed"); an empty
    // text goes back to the PATH. Returns the previous setting.
    static QString DefinePrograma(const QString &Caminho);

    // How long a conversion may run before soffice is ended (3 minutes; a
    // test shortens it). Zero or less goes back to 3 minutes. Returns the
    // previous setting.
    static int DefineTempoLimite(int Milissegundos);

    // Converts each file to Formato ("odt", "pdf", "xls"; an extension may
    // be followed by ":" and soffice's filter with its options) in its own
    // folder, in one run of soffice, and returns the converted files' paths
    // in the same order. The window keeps painting meanwhile (a busy indicator with a
    // cancel button comes up after a moment; cancelling is Abort). Throws
    // Exception when soffice cannot run, fails, runs past the time limit
    // (then it is ended) or leaves a file unconverted.
    QStringList Converte(const QStringList &Arquivos, const QString &Formato);

    // Ends every soffice this object started, with whatever it started in
    // its process group (soffice runs in a group of its own), and removes
    // the run's profile folder.
    void Encerra();

private:
    std::unique_ptr<QTemporaryDir> perfil_;
    std::vector<std::unique_ptr<QProcess>> processos_;
    std::vector<qint64> grupos_;
};

// The jobs waiting in the CUPS queue Impressora (lpstat -o), 0 when the queue
// cannot be read.
int TrabalhosPendentesImpressora(const QString &Impressora);
