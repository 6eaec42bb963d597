#pragma once

#include "boleto/engine/bolCobranca.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The PDF files of a run of boletos, written on the machine's cores. The
// caller gives the titles in order: each title's layout is filled at once,
// on the caller's thread, with the file's name and the printed instruction
// lines (a title whose data makes no boleto fails there, at its turn, as
// GerarPDF fails); its pages are then laid out and written by one of the
// threads, several titles at once, and the caller takes the written files
// back in the order it gave them. Each file holds what GerarPDF writes for
// the title, page for page. At most `Limite()` titles are held between
// being given and being taken (their filled layouts and the pages being
// written), so the memory is bounded whatever the number of titles: with
// that many held, the caller takes the oldest (Proximo) before giving one
// more.
class TbolGravadorPDF
{
public:
    // nucleos: the threads that write (0: one per core the machine offers).
    explicit TbolGravadorPDF(int nucleos = 0);
    TbolGravadorPDF(const TbolGravadorPDF &) = delete;
    TbolGravadorPDF &operator=(const TbolGravadorPDF &) = delete;
    // Waits for the files given and not taken; their failures go unreported.
    ~TbolGravadorPDF();

    struct Gravado {
        QString caminho;      // the file, in the user's temporary folder
        QStringList mensagens; // the printed instruction lines
    };

    // Fills the title's layout for a PDF of OrigemGeracao (as GerarPDF with
    // operation "X") and gives its writing to the threads; returns the file's
    // path. Pendentes() must be below Limite().
    QString Grava(TbolTitulo &ATitulo, const QString &OrigemGeracao);
    // The oldest title given and not yet taken, once its file is written;
    // rethrows what failed while writing it (the file is then removed).
    Gravado Proximo();
    // Whether the oldest title not yet taken is written (Proximo would not wait).
    bool ProximoPronto();
    // Titles given and not yet taken.
    std::size_t Pendentes() const { return fila_.size(); }
    std::size_t Limite() const { return limite_; }

private:
    struct Trabalho {
        std::unique_ptr<TbolTitulo> titulo; // a copy, freed by the caller's thread
        Gravado gravado;
        std::exception_ptr falha;
        bool pronto = false;
    };
    void Escreve();                     // a thread's loop
    static void Escreve(Trabalho &trabalho); // one title's file

    std::size_t limite_ = 1;
    std::deque<std::shared_ptr<Trabalho>> fila_;    // the caller's: given, not taken, in order
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::shared_ptr<Trabalho>> aEscrever_; // under mutex_
    bool fim_ = false;
    std::vector<std::thread> threads_;
};
