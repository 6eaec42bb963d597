#pragma once

// The fixture of the tests that work through the payable detail window: the
// list's fixture, messages kept, questions answered from `perguntas`, and a
// stored title shown in the window while a test acts on it.

#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/tests/ListaTituloPagarTeste.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

class TituloPagarDetalheTest : public ListaTituloPagarTeste
{
protected:
    void SetUp() override
    {
        ListaTituloPagarTeste::SetUp();
        // Messages are kept; questions take the answers of `perguntas` (Cancel once none is left).
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Message:
                mensagens << r.text;
                if (!(r.buttons & mbYes))
                    return ModalResult::OK;
                return perguntas.isEmpty() ? ModalResult::Cancel : perguntas.takeFirst();
            case ModalRequest::Kind::OpenFile:
                r.value = arquivoEscolhido;
                return arquivoEscolhido.isEmpty() ? ModalResult::Cancel : ModalResult::OK;
            case ModalRequest::Kind::Window:
                return janela ? janela(r.window) : ModalResult::Cancel;
            default:
                return ModalResult::Cancel;
            }
        });
    }
    void TearDown() override
    {
        hook_.reset();
        ListaTituloPagarTeste::TearDown();
    }

    // The offscreen platform does not give the focus back to a window shown
    // a second time under a hidden owner: a test that types into several
    // showings takes a new list for each.
    TF_Titulo_Pagar_Detalhe *detalhe() const { return F_Titulo_Pagar_Detalhe; }

    // The detail window over a stored title; `acao` runs while it is shown,
    // and `filha` drives the windows it opens (none: cancelled).
    void edita(double chave, const std::function<void()> &acao,
               const std::function<ModalResult(Form *)> &filha = {})
    {
        abre(chave);
        janela = [&](Form *w) {
            if (w != detalhe())
                return filha ? filha(w) : ModalResult::Cancel;
            if (!detalhe()->isActiveWindow()) {
                detalhe()->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(detalhe()));
            }
            acao();
            // The window is closed as the user closes it (nothing left to save).
            if (detalhe()->isVisible())
                detalhe()->Close();
            return ModalResult::None;
        };
        lista->B_Altera->Click();
    }

    // Types into a field and leaves it, as a user does.
    static void digita(QLineEdit *e, const QString &texto, QWidget *proximo)
    {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->insert(texto); // as typed, accents included
        proximo->setFocus(Qt::TabFocusReason);
    }

    QString titulo(double chave, const char *coluna)
    {
        return valor(QStringLiteral("SELECT COALESCE(%1::text, '<nulo>') FROM kavro_fin.titulo_pagar"
                                    " WHERE sequencial_titulo_pagar = %2")
                         .arg(QString::fromLatin1(coluna))
                         .arg(chave));
    }

    QList<ModalResult> perguntas;
    // The file the open-file dialog gives (empty: cancelled).
    QString arquivoEscolhido;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};

