#pragma once

// The role windows' tests: the entity window opened on a demo entity (its
// transaction open) and a role window over it, the message boxes, file
// choices and windows they show answered by the test, and what would be
// handed to the desktop recorded instead of being run.

#include "entities/roles/JanelasPapeis.h"

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/DataBaseTest.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

template <class Janela>
class JanelaPapelTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        InstalaJanelasPapeis();
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) { return responde(r); });
        desktop_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            abertos << programa + u' ' + argumentos.join(u' ');
            return true;
        });
    }
    void TearDown() override
    {
        hook_.reset();
        fecha();
        DefineExecutorDesktop(desktop_);
        desfaz();
        DataBaseTest::TearDown();
    }
    // What the test committed and the settings it changed, put back after
    // the windows are closed.
    virtual void desfaz() {}

    // A message box is a question when it is a confirmation (a window that
    // asks with Yes/No on another kind of box says so here).
    virtual bool pergunta(const ModalRequest &r) const { return r.type == MsgDlgType::Confirmation; }

    // Windows go to `janela`; a file choice takes the next of `arquivos` and
    // an input box the next of `motivos` (Cancel once none is left); every
    // message is kept in `mensagens`, a question also in `perguntas` and
    // answered `resposta`.
    ModalResult responde(ModalRequest &r)
    {
        switch (r.kind) {
        case ModalRequest::Kind::Window:
            return janela ? janela(r.window) : ModalResult::Cancel;
        case ModalRequest::Kind::OpenFile:
            return proximo(arquivos, r);
        case ModalRequest::Kind::Input:
            return proximo(motivos, r);
        default:
            mensagens << r.text;
            if (pergunta(r)) {
                perguntas << r.text;
                return resposta;
            }
            return ModalResult::OK;
        }
    }

    // The entity window on the entity and the role window over it (the
    // messages of the opening forgotten); nothing is committed here, fecha
    // rolls back.
    Janela *abre(int entidade)
    {
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        janela_ = Form::CreateForm<Janela>(nullptr);
        janela_->Show();
        mensagens.clear();
        return janela_;
    }
    // The role window still open when the test ends (the one abre opened
    // unless the window keeps its own global).
    virtual Form *aberta() { return janela_; }
    void fecha()
    {
        if (Form *f = aberta())
            f->Free();
        janela_ = nullptr;
        if (F_Entidade2_Detalhe) {
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }

    // Types a value into the row of `q` as the user would (the first change
    // inserts it; an empty value clears the field).
    static void digitaEm(Query *q, const char *coluna, const QString &valor)
    {
        if (q->State() == DataSetState::Browse)
            q->Edit();
        Field &f = q->FieldByName(QLatin1String(coluna));
        if (valor.isEmpty())
            f.Clear();
        else
            f.SetAsString(valor);
    }
    // Saves the role window; false when a check refused it (its message is in
    // `mensagens`).
    bool grava()
    {
        try {
            return janela_->GravaDados();
        } catch (const Abort &) {
            return false;
        }
    }

    // A picture file written into the test's folder.
    QString figura(const QString &nome, const char *formato)
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString caminho = pasta_.path() + u'/' + nome;
        EXPECT_TRUE(img.save(caminho, formato));
        return caminho;
    }
    QString pasta() const { return pasta_.path(); }

    QPointer<Janela> janela_;
    ModalResult resposta = ModalResult::Yes;
    QStringList perguntas;
    QStringList arquivos;
    QStringList motivos;
    QStringList abertos;

private:
    static ModalResult proximo(QStringList &respostas, ModalRequest &r)
    {
        if (respostas.isEmpty())
            return ModalResult::Cancel;
        r.value = respostas.takeFirst();
        return ModalResult::OK;
    }

    std::unique_ptr<ScopedModalHook> hook_;
    ExecutorDesktop desktop_;
    QTemporaryDir pasta_;
};
