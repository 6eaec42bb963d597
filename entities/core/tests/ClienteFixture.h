#pragma once

// The customer window's tests: the entity window opened on a demo entity,
// its customer role's "&Detalhe" pressed, and the customer window (and the
// message boxes and windows it shows) answered by the test.

#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <functional>

// Demo customers: a head office with origin 'C' and its branch, a customer
// another register created ('P'), one of an inactive entity, a reseller
// registered in 2003 without owner or agent, and a firm not yet a customer.
constexpr int Matriz = 7201;
constexpr int Filial = 7202;
constexpr int OutraOrigem = 7203;
constexpr int Inativa = 7204;
constexpr int Antiga = 7205;
constexpr int Novo = 7206;

using Acao = std::function<ModalResult(TF_Entidade2_Cliente *)>;

// While it lives, what would be handed to the desktop ("xdg-open <path or
// address>") is recorded in Chamadas instead of being run.
struct DesktopGravado {
    QStringList Chamadas;
    ExecutorDesktop anterior = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
        Chamadas << programa + u' ' + argumentos.join(u' ');
        return true;
    });
    ~DesktopGravado() { DefineExecutorDesktop(anterior); }
};

class ClienteTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
        TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
        RegistraJanelaPapel(PapelEntidade::Cliente, [](QWidget *Owner) { return Form::CreateForm<TF_Entidade2_Cliente>(Owner); });
        hook_ = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Window) {
                if (auto *c = dynamic_cast<TF_Entidade2_Cliente *>(r.window))
                    return acao ? acao(c) : ModalResult::Cancel;
                dialogos << r.window->objectName();
                return janelaFilha ? janelaFilha(r.window) : respostaDialogo;
            }
            if (r.kind == ModalRequest::Kind::OpenFile) {
                if (arquivos.isEmpty())
                    return ModalResult::Cancel;
                r.value = arquivos.takeFirst();
                return ModalResult::OK;
            }
            mensagens << r.text;
            titulos << r.caption;
            return r.type == MsgDlgType::Confirmation ? resposta : ModalResult::OK;
        });
    }
    void TearDown() override
    {
        hook_.reset();
        fecha();
        RegistraJanelaPapel(PapelEntidade::Cliente, {});
        TF_PesquisaGlobal5->Free();
        TF_PesquisaGlobal5 = nullptr;
        TF_PesquisaGlobal->Free();
        TF_PesquisaGlobal = nullptr;
        DataBaseTest::TearDown();
    }

    // The entity window on the entity, its customer role's "&Detalhe" pressed
    // and the customer window driven by `a` (its result closes it).
    void detalhe(int entidade, Acao a)
    {
        fecha();
        F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
        F_Entidade2_Detalhe->PreparaDetalhe(entidade, false);
        F_Entidade2_Detalhe->situacao = QStringLiteral("A");
        F_Entidade2_Detalhe->Show();
        acao = std::move(a);
        F_Entidade2_Detalhe->MarcaPapel(PapelEntidade::Cliente);
        try {
            F_Entidade2_Detalhe->bbEditTipoEntidadeClick(nullptr);
        } catch (const Abort &) {
        }
        acao = {};
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        erros.clear();
    }
    void fecha()
    {
        if (F_Entidade2_Detalhe) {
            if (db->InTransaction())
                db->Rollback();
            F_Entidade2_Detalhe->Free();
        }
    }
    // Puts the record back as stored and into edit.
    static void reinicia(TF_Entidade2_Cliente *c)
    {
        if (c->Editando())
            c->qryCliente->Cancel();
        c->qryCliente->CancelUpdates();
        c->qryCliente->Edit();
    }
    static Field &campo(TF_Entidade2_Cliente *c, const char *coluna)
    {
        return c->qryCliente->FieldByName(QLatin1String(coluna));
    }
    int conta(const QString &sql) { return valor(sql).toInt(); }

    Acao acao;
    ModalResult resposta = ModalResult::Yes;
    ModalResult respostaDialogo = ModalResult::Cancel; // a look-up dialog's answer (OK: its first row)
    // Drives the other windows the customer window shows (its sub-windows), when set.
    std::function<ModalResult(Form *)> janelaFilha;
    // The files the file dialogs choose, in turn (none left: cancelled).
    QStringList arquivos;
    QStringList titulos;
    QStringList dialogos;

private:
    std::unique_ptr<ScopedModalHook> hook_;
};
