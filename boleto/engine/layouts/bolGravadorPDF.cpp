// The PDF files of a run of boletos written on the machine's cores.
#include "boleto/engine/layouts/bolGravadorPDF.h"

#include "boleto/engine/layouts/bolBoleto5.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>
#include <system_error>

TbolGravadorPDF::TbolGravadorPDF(int nucleos)
{
    const std::size_t threads =
        nucleos > 0 ? std::size_t(nucleos) : std::max<std::size_t>(1, std::thread::hardware_concurrency());
    // Four titles a thread: one being written, the others written or waiting,
    // so a title that takes longer (its thread put off by the machine) holds
    // the others' threads back only once that many are behind it.
    limite_ = 4 * threads;
    try {
        threads_.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this] { Escreve(); });
    } catch (const std::system_error &) {
        // Those started write every file; with none, Proximo writes them.
    }
}

TbolGravadorPDF::~TbolGravadorPDF()
{
    {
        std::lock_guard trava(mutex_);
        fim_ = true;
    }
    mudou_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

QString TbolGravadorPDF::Grava(TbolTitulo &ATitulo, const QString &OrigemGeracao)
{
    if (fila_.size() >= limite_)
        throw std::logic_error("TbolGravadorPDF: o mais antigo deve ser tomado antes de outro título");
    // Filled here, so a title that makes no boleto fails at its turn; the
    // thread fills its own layout again from a copy of the title: memory made
    // on one thread and freed on another would have the threads wait on each
    // other's allocator.
    const PDFPreenchido pdf = PreencherPDF(ATitulo, OrigemGeracao);
    auto trabalho = std::make_shared<Trabalho>();
    trabalho->titulo = std::make_unique<TbolTitulo>();
    trabalho->titulo->Assign(ATitulo);
    trabalho->titulo->DataJuliana = ATitulo.DataJuliana;
    trabalho->titulo->ChaveASBACE = ATitulo.ChaveASBACE;
    trabalho->gravado = {pdf.caminho, pdf.mensagens};
    fila_.push_back(trabalho);
    if (!threads_.empty()) {
        {
            std::lock_guard trava(mutex_);
            aEscrever_.push_back(trabalho);
        }
        mudou_.notify_one();
    }
    return pdf.caminho;
}

bool TbolGravadorPDF::ProximoPronto()
{
    if (fila_.empty())
        return false;
    std::lock_guard trava(mutex_);
    return fila_.front()->pronto;
}

TbolGravadorPDF::Gravado TbolGravadorPDF::Proximo()
{
    if (fila_.empty())
        throw std::logic_error("TbolGravadorPDF: nenhum título a tomar");
    const std::shared_ptr<Trabalho> trabalho = fila_.front();
    fila_.pop_front();
    if (threads_.empty()) {
        Escreve(*trabalho);
    } else {
        std::unique_lock trava(mutex_);
        mudou_.wait(trava, [&] { return trabalho->pronto; });
    }
    if (trabalho->falha) {
        QFile::remove(trabalho->gravado.caminho);
        std::rethrow_exception(trabalho->falha);
    }
    return trabalho->gravado;
}

void TbolGravadorPDF::Escreve(Trabalho &trabalho)
{
    try {
        GravarPDF(*trabalho.titulo, trabalho.gravado.caminho);
    } catch (...) {
        trabalho.falha = std::current_exception();
    }
}

void TbolGravadorPDF::Escreve()
{
    for (;;) {
        std::shared_ptr<Trabalho> trabalho;
        {
            std::unique_lock trava(mutex_);
            mudou_.wait(trava, [&] { return fim_ || !aEscrever_.empty(); });
            if (aEscrever_.empty())
                return;
            trabalho = std::move(aEscrever_.front());
            aEscrever_.pop_front();
        }
        Escreve(*trabalho);
        {
            std::lock_guard trava(mutex_);
            trabalho->pronto = true;
        }
        mudou_.notify_all();
    }
}
