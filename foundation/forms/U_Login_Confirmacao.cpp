/*
 * Asks for a user name and password and proves them by opening Database_Login with them. Query1
 * runs on the library's connection, whose parameters B_OKClick copies before it puts in the typed
 * name and password. The outcome is left in conectou and current_user, because Database_Login is
 * closed again as the window closes. ConfirmaSenhaUsuarioAtual wraps the whole sequence for
 * callers that only need the confirmed name.
 */
#include "foundation/forms/U_Login_Confirmacao.h"

#include "foundation/U_KAVRO.h"

#include "platform/ui/Dialogs.h"

TF_Login_Confirmacao *F_Login_Confirmacao = nullptr;

namespace {
const char *const SQL_PERMITE_DEV_ROMANEIO = R"(SELECT PERMITE_CLIENTE_DEV_ROMANEIO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = :USUARIO)";
}

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("TF_Login_Confirmacao"));
    SetCaption(QStringLiteral("Login"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Label1 = new Label(Client(), QStringLiteral("Label1"), QStringLiteral("Digite o nome do usuário e a senha"));
    Usuario = new Edit(Client(), QStringLiteral("Usuario"));
    Usuario->SetCharCase(EditCharCase::UpperCase);
    Usuario->OnExit = [this](QObject *s) { UsuarioExit(s); };
    // The password keeps the case it is typed in: the server compares it exactly.
    Senha = new Edit(Client(), QStringLiteral("Senha"));
    Senha->SetPasswordChar(QLatin1Char('*'));
    Client()->AddRow(Label1);
    Client()->AddRow(QStringLiteral("Usuário"), Usuario);
    Client()->AddRow(QStringLiteral("Senha"), Senha);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    // Goes through the button, so Enter and a mouse click take the same path to B_OKClick.
    Ok1 = PopupMenu1->Add(QStringLiteral("Ok1"), QStringLiteral("Ok"), QKeySequence(Qt::Key_Return),
                          [this](QObject *) { B_OK->Click(); });
    Cancel1 = PopupMenu1->Add(QStringLiteral("Cancel1"), QStringLiteral("Cancel"), QKeySequence(Qt::Key_Escape),
                              [this](QObject *s) { BitBtn2Click(s); });

    Query1 = new Query(QStringLiteral("Data_Base"), this);
    Query1->SQL.Add(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));
    // The form applies no Enter rule of its own; Enter is dealt with by the Ok1 menu item and
    // FormKeyDown.
    EnterKeyRule = EnterRule::None;
}

TF_Login_Confirmacao::~TF_Login_Confirmacao()
{
    Database_Login.Close();
}

void TF_Login_Confirmacao::FormActivate(QObject *Sender)
{
    TFilter::FormActivate(Sender);
    // Runs at each activation, so the name from RetornaUsuario replaces whatever the box held
    // before.
    Usuario->SetText(RetornaUsuario());
}

void TF_Login_Confirmacao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    Query1->Close();
    Query1->Open(); // the library's own connection is open from here on
}

void TF_Login_Confirmacao::FormKeyPress(QObject *, QChar &) {}

void TF_Login_Confirmacao::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    TFilter::FormKeyDown(Sender, Key, Shift);
    QWidget *alvo = KeyTarget();
    if (Key == Qt::Key_Escape && (alvo == Usuario || alvo == Senha)) {
        // The key is cleared before the click so that it is not processed a second time after the
        // dialog has acted on it.
        Key = 0;
        B_Cancela->Click();
    } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && alvo == Senha) {
        Key = 0;
        B_OK->Click();
    }
}

void TF_Login_Confirmacao::UsuarioExit(QObject *)
{
    Usuario->SetText(Usuario->Text().toUpper());
}

void TF_Login_Confirmacao::B_OKClick(QObject *)
{
    try {
        // Makes sure the library's connection is open before its parameters are read below.
        Query1->Open();
        // Ends any earlier attempt, so the Connected test below speaks for the name and password
        // typed now.
        Database_Login.Close();
        Database *biblioteca = Database::FindDatabase(QStringLiteral("Data_Base"));
        QStringList parametros = biblioteca ? biblioteca->Params() : QStringList();
        // Sets one parameter, leaving a single entry for it. Names are compared trimmed and
        // without regard to case: with "user name = ANA" in the list, defining USER NAME as BIA
        // removes that entry and appends "USER NAME=BIA". The loop runs backwards because removeAt
        // shifts the entries that follow.
        auto define = [&parametros](const QString &nome, const QString &valor) {
            for (int i = parametros.size() - 1; i >= 0; --i)
                if (parametros[i].section(QLatin1Char('='), 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                    parametros.removeAt(i);
            parametros << nome + QLatin1Char('=') + valor;
        };
        if (biblioteca)
            define(QStringLiteral("SERVER NAME"), biblioteca->ParamValue(QStringLiteral("SERVER NAME")));
        define(QStringLiteral("USER NAME"), Usuario->Text());
        define(QStringLiteral("PASSWORD"), Senha->Text());
        Database_Login.SetParams(parametros);
        Database_Login.Open();
    } catch (const std::exception &) {
        // Wrong login, unreachable server, missing parameters: one answer for all.
    }
    // The open connection is the only proof of success, since exceptions were swallowed above.
    if (Database_Login.Connected()) {
        current_user = Usuario->Text();
        // Set before Close, because FormClose drops the connection and callers then have only
        // these fields to go by.
        conectou = 1;
        Close();
        return;
    }
    conectou = 0;
    Dialogs::MessageDlg(QStringLiteral("Senha e usuário não combinam !"), MsgDlgType::Error, mbOK);
    // After a failure the dialog stays open with the focus on the password, ready for another try.
    Senha->setFocus(Qt::OtherFocusReason);
}

void TF_Login_Confirmacao::B_CancelaClick(QObject *Sender)
{
    conectou = 0;
    TFilter::B_CancelaClick(Sender);
}

// Reached by Esc through the Cancel1 menu item; it has the same effect as the cancel button.
void TF_Login_Confirmacao::BitBtn2Click(QObject *)
{
    conectou = 0;
    Close();
}

void TF_Login_Confirmacao::FormClose(QObject *Sender, CloseAction &Action)
{
    TFilter::FormClose(Sender, Action);
    Database_Login.Close();
}

bool TF_Login_Confirmacao::permiteClienteDevRomaneio()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(SQL_PERMITE_DEV_ROMANEIO));
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(Usuario->Text());
    q.Open();
    // Only the value 1 permits; a user name without an employee row counts as no.
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("PERMITE_CLIENTE_DEV_ROMANEIO")).AsInteger() == 1;
}

std::optional<QString> ConfirmaSenhaUsuarioAtual(QWidget *Owner)
{
    auto *senha = Form::CreateForm<TF_Login_Confirmacao>(Owner);
    // Frees the dialog on every way out, including an exception from ShowModal. The returned name
    // is copied before this destructor runs.
    struct Libera {
        TF_Login_Confirmacao *janela;
        ~Libera() { janela->Free(); }
    } libera{senha};
    // Disabling the box only keeps the user from editing it; FormActivate still fills in the name.
    senha->Usuario->setEnabled(false);
    senha->Senha->clear();
    senha->ShowModal();
    // A new dialog starts with conectou at 0, so closing it from the title bar without a
    // successful login also gives nothing.
    if (senha->conectou != 1)
        return std::nullopt;
    return senha->Usuario->Text();
}
