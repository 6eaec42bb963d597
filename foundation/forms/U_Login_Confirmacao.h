#pragma once

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <optional>

// Confirms a user's database password before an approval: the typed user
// and password open a second, separate connection with the library's
// connection parameters; nothing is compared on the client. The password is
// used exactly as typed.
//
//   F_Login_Confirmacao = Form::CreateForm<TF_Login_Confirmacao>();
//   F_Login_Confirmacao->Usuario->setEnabled(false);   // optional: the current user only
//   F_Login_Confirmacao->ShowModal();
//   if (F_Login_Confirmacao->conectou == 1) ...
//   F_Login_Confirmacao->Free();
class TF_Login_Confirmacao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Login_Confirmacao(QWidget *Owner = nullptr);
    ~TF_Login_Confirmacao() override;

    int conectou = 0;
    QString current_user;
    double codigo_user = 0;
    Edit *Usuario;
    Edit *Senha;
    Label *Label1;
    PopupMenu *PopupMenu1;
    MenuItem *Ok1;
    MenuItem *Cancel1;
    Query *Query1;
    Database Database_Login;

    void FormActivate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void UsuarioExit(QObject *Sender);
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    void BitBtn2Click(QObject *Sender);

    // PERMITE_CLIENTE_DEV_ROMANEIO of the employee named in the user field.
    bool permiteClienteDevRomaneio();
};

extern TF_Login_Confirmacao *F_Login_Confirmacao;

// The current user confirms his password in the dialog (its user box
// disabled): his name as the dialog shows it, or nothing when he cancelled or
// the password did not match. The dialog is released however it ends.
std::optional<QString> ConfirmaSenhaUsuarioAtual(QWidget *Owner);
