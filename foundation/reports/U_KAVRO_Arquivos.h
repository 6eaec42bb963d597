#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

// Files, desktop, folders and PDF merge of the general routines.
//
// Documents are opened and printed through the desktop: xdg-open for "open",
// the CUPS client lp for "print". Opening never runs a program: a file that
// is executable, a desktop launcher or not a plain file is not handed over.
// The original's program elevation and registration of the PDF merge COM
// server have no counterpart here: the merge runs in-process with qpdf.

// True when the file exists and the desktop opened it: its opener started
// and did not answer at once that no program takes the file (no PDF viewer
// installed, the viewer failed); false otherwise.
bool AbreArquivo(const QString &Arquivo, QWidget *Janela = nullptr);
// The twin of AbreArquivo for a web address: only http and https addresses
// are handed to the desktop (never a file, a program or another scheme).
bool AbreEndereco(const QUrl &Endereco);
// True when the file exists and the print queue took it (lp ended with
// status 0); false when lp failed (no such queue, no scheduler ...).
bool ImprimeArquivo(const QString &Arquivo, QWidget *Janela = nullptr);
// The same on the queue Impressora (the default queue when empty), Copias
// times (at least once).
bool ImprimeArquivo(const QString &Arquivo, const QString &Impressora, int Copias);
// What the clerk reads when a print failed: "Não foi possível enviar o
// documento NAME para a impressora QUEUE." (the file's base name; "padrão"
// for the default queue).
QString MensagemFalhaImpressao(const QString &Arquivo, const QString &Impressora = QString());
// What the clerk reads when a document did not open: "Não foi possível abrir
// o documento PATH. Verifique se há um programa instalado para
// visualizá-lo." (the file's full path, so it can be opened by hand).
QString MensagemFalhaAbertura(const QString &Arquivo);

// Path for a file whose name comes from stored data (an attachment, a
// document of the database): only its base name is used, inside a private
// folder of this process under the temporary folder (created on first use,
// readable by the user alone). Throws when the name has no usable base name.
QString CaminhoArquivoPrivado(const QString &NomeArmazenado);
// Writes stored content (an attachment read from the database) under its
// stored name in the private folder, readable by the user alone, and returns
// the path, ready for AbreArquivo or ImprimeArquivo.
QString GravaArquivoPrivado(const QString &NomeArmazenado, const QByteArray &Conteudo);
// The private folder itself, ending with a separator.
QString RetornaDiretorioPrivado();

// True when the shared library can be loaded by name (it is released at once).
bool VerificaDLLDisponivel(const QString &NomeDLL);

// The user's temporary folder, ending with a separator.
QString RetornaDiretorioTemporario();

// Shell folder ids as the callers name them, mapped to the XDG folders.
enum CSIDL : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_MYMUSIC = 0x000d,
    CSIDL_MYVIDEO = 0x000e,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_FONTS = 0x0014,
    CSIDL_APPDATA = 0x001a,
    CSIDL_LOCAL_APPDATA = 0x001c,
    CSIDL_INTERNET_CACHE = 0x0020,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,
    CSIDL_COMMON_DOCUMENTS = 0x002e,
};
// The folder's path (not created when missing); empty for an unknown id.
QString RetornaPastaEspecial(int Csidl);
// The data folder shared by every user.
QString RetornaPastaDadosComuns();

// Merges the PDF files, in list order, into one PDF named NomeArquivo (its
// base name) in the private folder, readable by the user alone, and returns
// its path. Errors (a missing or damaged input) propagate as Exception.
QString MesclaArquivosPDF(const QStringList &Arquivos, const QString &NomeArquivo);

// How the desktop programs are started (tests put a recorder here): program
// and arguments, never through a shell; false when it could not be started.
// The print client lp is waited for: false also when it failed. The opener
// xdg-open is waited for up to two seconds: false when it ended with a
// status other than 0 within them.
using ExecutorDesktop = std::function<bool(const QString &Programa, const QStringList &Argumentos)>;
ExecutorDesktop DefineExecutorDesktop(ExecutorDesktop Executor);
