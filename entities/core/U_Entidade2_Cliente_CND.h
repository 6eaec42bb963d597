#pragma once

// Debt-clearance certificates (CND): number, protocol and validity of each
// certificate of an entity role. ListaCND is the tab's list with its buttons,
// its grid menu and the record window "Certidão de Negatividade de Débitos"
// (TF_Entidade2_Cliente_CND); the customer window and the other role windows
// each make one over their own table:
//
//     auto *cnd = new ListaCND(Aba, Janela, TabelaCNDCliente(),
//                              [&] { return codigo do dono; },
//                              [&] { return a gravação antes do filho; });
//
// A change is written only when the row is still as it was read (every
// column is checked): a certificate another user changed meanwhile is not
// overwritten, and the save says so.

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/RegistroSQL.h"

#include <functional>
#include <memory>

// The certificate table of a role: its table, key, owner column and key
// sequence, and the role's own delete question (none: the record window's).
struct TabelaCND {
    const char *Tabela;
    const char *Chave;
    const char *Dono;
    const char *Sequencia;
    const char *PerguntaExclui = nullptr;
};
const TabelaCND &TabelaCNDCliente();

class TF_Entidade2_Cliente_CND : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_CND(const TabelaCND &Tabela, QWidget *Owner = nullptr);
    DBEdit *edtCodigo;
    DBEdit *edtNome;         // NUMERO
    DBEdit *edtProtocolo;
    DBDateEdit *edtDataValidade;
};

class ListaCND : public QObject
{
    Q_OBJECT
public:
    ListaCND(Panel *Pai, Form &Janela, const TabelaCND &Tabela, std::function<Variant()> Dono,
             std::function<bool()> AntesDoFilho);
    ~ListaCND() override;

    Query *qryCND;
    DBGrid *grdCND;
    SpeedButton *btnIncluirCND;
    SpeedButton *btnAlterarCND;
    SpeedButton *btnExcluiCND;
    TF_Entidade2_Cliente_CND *Detalhe; // the record window, made with the list

    // Opens the owner's certificates.
    void Abre();
    void Habilita(bool Editavel);
    void btnIncluirCNDClick();
    void btnAlterarCNDClick();
    void btnExcluiCNDClick();

private:
    void qryCNDAfterInsert(DataSet &Q);
    void qryCNDBeforePost(DataSet &Q);
    void Opera(const std::function<void()> &Operacao);
    Form &janela_;
    const TabelaCND &tabela_;
    std::function<Variant()> dono_;
    std::function<bool()> antesDoFilho_;
    std::unique_ptr<UpdateSQL> upd_;
};
