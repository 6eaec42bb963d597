#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;
class QTemporaryDir;

// LibreOffice run headless, for what the word processor did for the document
// models: a binary ".doc" template becomes an ODT, and the merged copies
// become PDF for the printer. soffice is started with an argument list (never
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

    // Converts each file to Formato ("odt", "pdf") in its own folder, in one
    // run of soffice, and returns the converted files' paths in the same
    // order. Throws Exception when soffice cannot run, fails or leaves a
    // file unconverted.
    QStringList Converte(const QStringList &Arquivos, const QString &Formato);

    // Ends every soffice this object started that still runs, by its process
    // id, and removes the run's profile folder.
    void Encerra();

private:
    std::unique_ptr<QTemporaryDir> perfil_;
    std::vector<std::unique_ptr<QProcess>> processos_;
};

// The jobs waiting in the CUPS queue Impressora (lpstat -o), 0 when the queue
// cannot be read.
int TrabalhosPendentesImpressora(const QString &Impressora);
