/*
 * Edits one cheque of the receipt, typed by hand or taken from a serial cheque reader. Both ways
 * end in the fields of MainTable: a packet from the port, or a bar code typed while a reader is
 * configured, goes through ComDataPacket1Packet, which cuts it into bank, branch, cheque and
 * account. The exit handlers then look up descriptions and check dates. FormShow prepares the
 * record and chooses which fields are open, relying on operacao in the receipt window and on
 * mostra_valor, so both must be set before the form is shown. It also refuses a second cheque when
 * several titles are being paid.
 */
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "boleto/recebimento/JanelaRecebimentoTitulo.h"
#include "boleto/recebimento/LeituraCheque.h"
#include "boleto/recebimento/RecebimentoCheque.h"
#include "boleto/recebimento/RecebimentoChequeSQL.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"

#include "foundation/LeitorSerial.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/serial/SerialPort.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"

#include <QPalette>

// The receipt window sets this in its FormCreate and clears it in its FormDestroy.
TF_Recebimento_Titulo_Cheque_Detalhe *F_Recebimento_Titulo_Cheque_Detalhe = nullptr;

namespace {

const QString kLeitorAtivado = QStringLiteral("Leitor Ativado");
const QString kLeitorDesativado = QStringLiteral("Leitor Desativado");

// "Vencimento" dates are compared with the workstation's date.
bool anteriorAHoje(const Field &data)
{
    // An empty date is not considered past. The time of day is dropped before comparing, so a
    // cheque due today passes and one due yesterday does not.
    return !data.IsNull() && data.AsDateTime().toQDate() < DateTime::today().toQDate();
}

} // namespace

// Builds the editors and wires the events; the record comes later. Both pointers are kept without
// ownership and are used from FormShow onwards, so the receipt window and the settlement window
// must outlive this form.
TF_Recebimento_Titulo_Cheque_Detalhe::TF_Recebimento_Titulo_Cheque_Detalhe(QWidget *Owner,
                                                                           TF_Recebimento_Titulo_Cheque *Recebimento,
                                                                           JanelaRecebimentoTitulo *Liquidacao)
    : TF_DetailGrid2(Owner), recebimento_(Recebimento), liquidacao_(Liquidacao)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Recebimento_Titulo_Cheque_Detalhe"));
    SetCaption(QStringLiteral("Detalhe Recebimento Cheque"));
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"),
                     QStringLiteral("BANCO"));
    b_banco = BotaoDePesquisa(DBEdit1);
    DBEdit2 = Campo(Client(), QStringLiteral("DBEdit2"), QStringLiteral("Agência"), QStringLiteral("CODIGO_AGENCIA"));
    DBEdit3 = Campo(Client(), QStringLiteral("DBEdit3"), QStringLiteral("Conta"), QStringLiteral("NUMERO_CONTA"));
    DBEdit12 = Codigo(Client(), QStringLiteral("DBEdit12"), QStringLiteral("Espécie"), QStringLiteral("CODIGO_ESPECIE"),
                      QStringLiteral("DESCRICAO_ESPECIE"));
    B_Especie = BotaoDePesquisa(DBEdit12);
    DBEdit5 = Campo(Client(), QStringLiteral("DBEdit5"), QStringLiteral("Cheque"), QStringLiteral("NUMERO_CHEQUE"));
    DBEdit4 = new DBEdit(Client(), QStringLiteral("DBEdit4"), nullptr, QStringLiteral("CODIGO_BARRA"));
    DBEdit4->setMinimumWidth(260);
    B_CodigoBarra = new SpeedButton(Client(), QStringLiteral("B_CodigoBarra"), QStringLiteral("..."));
    // The reader's lamp beside the field it fills.
    ComLed1 = new Label(Client(), QStringLiteral("ComLed1"), QStringLiteral("●"));
    ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
    Client()->AddRow(QStringLiteral("Código Barra"), Linha(Client(), {DBEdit4, B_CodigoBarra, ComLed1}));
    DBDateEdit1 = Campo<DBDateEdit>(Client(), QStringLiteral("DBDateEdit1"), QStringLiteral("Vencimento Original"),
                                    QStringLiteral("VENCIMENTO_ORIGINAL"));
    DBDateEdit2 = Campo<DBDateEdit>(Client(), QStringLiteral("DBDateEdit2"), QStringLiteral("Vencimento"),
                                    QStringLiteral("VENCIMENTO"));
    DBEdit_Cliente = new DBEdit(Client(), QStringLiteral("DBEdit_Cliente"), nullptr, QStringLiteral("CODIGO_CLIENTE"));
    L_NomeCliente = new Label(Client(), QStringLiteral("L_NomeCliente"), QString());
    Client()->AddRow(QStringLiteral("Cliente"), Linha(Client(), {DBEdit_Cliente, L_NomeCliente}));
    DBEdit_Empenho = new DBEdit(Client(), QStringLiteral("DBEdit_Empenho"), nullptr, QStringLiteral("CODIGO_EMPENHO"));
    auto *empenho = new DBEdit(Client(), QStringLiteral("DBEdit_Empenho_Descricao"), nullptr, QStringLiteral("EMPENHO"));
    // This editor displays a description filled in by lookup from the code beside it, so it
    // accepts no typing and stays out of the tab order.
    empenho->SetReadOnly(true);
    empenho->setFocusPolicy(Qt::NoFocus);
    L_Empenho = new Label(Client(), QStringLiteral("L_Empenho"), QStringLiteral("Empenho"));
    Client()->AddRow(Linha(Client(), {L_Empenho, DBEdit_Empenho, empenho}));
    DBEdit_Portador = Campo(Client(), QStringLiteral("DBEdit_Portador"), QStringLiteral("Portador"),
                            QStringLiteral("PORTADOR"));
    DBEdit_Valor = Campo(Client(), QStringLiteral("DBEdit_Valor"), QStringLiteral("Valor"), QStringLiteral("VALOR"));

    ComPort = new SerialPort(this);
    ComPort->SetReceiver(this);
    ComPort->OnPacket = [this](const QString &p) { ComDataPacket1Packet(p); };
    // The lamp is driven by the port's own open and close events, so it follows the port whether
    // ConfiguraLeitor or the setup button acted on it.
    ComPort->AfterOpen = [this] { ComPortAfterOpen(); };
    ComPort->AfterClose = [this] { ComPortAfterClose(); };
    B_Porta = AddButton(QStringLiteral("B_Porta"), QStringLiteral("Configurar"));

    b_banco->OnClick = [this](QObject *s) { b_bancoClick(s); };
    B_Especie->OnClick = [this](QObject *s) { B_EspecieClick(s); };
    B_CodigoBarra->OnClick = [this](QObject *s) { B_CodigoBarraClick(s); };
    B_Porta->OnClick = [this](QObject *s) { B_PortaClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit12->OnExit = [this](QObject *s) { DBEdit12Exit(s); };
    DBEdit4->OnExit = [this](QObject *s) { DBEdit4Exit(s); };
    DBDateEdit1->OnExit = [this](QObject *s) { DBDateEdit1Exit(s); };
    DBDateEdit2->OnExit = [this](QObject *s) { DBDateEdit2Exit(s); };
    FirstTabField = DBEdit1;
    resize(560, 460);
}

// Locks or unlocks an editor and paints it to match. A widget that is not an Edit changes colour
// only.
void TF_Recebimento_Titulo_Cheque_Detalhe::editavel(QWidget *editor, bool sim)
{
    if (auto *e = qobject_cast<Edit *>(editor))
        e->SetReadOnly(!sim);
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, sim ? QColor(Qt::white) : palette().color(QPalette::Button));
    editor->setPalette(p);
}

// The customer's name is a plain label and not a field of the record, so it does not follow
// MainTable by itself. This must run after CODIGO_CLIENTE has its value; a null result empties the
// label.
void TF_Recebimento_Titulo_Cheque_Detalhe::mostraCliente()
{
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                           QStringLiteral("CODIGO_CLIENTE"), QString(),
                                           MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString());
    L_NomeCliente->SetCaption(nome.isNull() ? QString() : nome.toString());
}

// The order matters: the defaults of a new cheque come first, then the lookups that read them,
// then the rule on several titles, which may close the form, and last the reader setup, which ends
// with the focus in the bar code field.
void TF_Recebimento_Titulo_Cheque_Detalhe::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    const Variant unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado"));
    // The label reads "Conta Contábil" for a nonzero setting; a missing setting counts as zero.
    L_Empenho->SetCaption(!unificado.isNull() && unificado.toInt() != 0 ? QStringLiteral("Conta Contábil")
                                                                         : QStringLiteral("Empenho"));
    Query &titulos = liquidacao_->Q_Recebimento_Titulo();
    if (recebimento_->operacao == QStringLiteral("N")) {
        // A new cheque takes the customer and the empenho from the current row of the titles,
        // while the proposed value further down adds up the net value of them all. Titles of
        // 100.00 and 50.00 propose 150.00.
        MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE"))
            .SetValue(titulos.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
        MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"))
            .SetValue(titulos.FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value());
        MainTable->FieldByName(QStringLiteral("NUMERO_COBRANCA")).SetAsInteger(0);
        if (mostra_valor)
            MainTable->FieldByName(QStringLiteral("VALOR"))
                .SetAsCurrency(SomaColuna(titulos, QStringLiteral("VALOR_LIQUIDO")));
    }
    // The description is written into the record, which takes assignments only while inserting or
    // editing. A cheque that is merely being browsed keeps what it has.
    if (MainTable->State() != DataSetState::Browse) {
        const Variant empenho = RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                                  QStringLiteral("CODIGO_EMPENHO"), QString(),
                                                  MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
        MainTable->FieldByName(QStringLiteral("EMPENHO")).SetValue(empenho);
    }
    mostraCliente();

    // Several titles are paid with one cheque: a second cheque is refused.
    if (titulos.RecordCount() < 2 || liquidacao_->v_total_cheques_inserido() < 1) {
        // Reached with a single title, whatever the number of cheques, or with several titles and
        // no cheque yet.
        recebimento_->SpeedButton1->SetEnabled(true);
        B_Novo->SetEnabled(true);
    } else if (MainTable->State() == DataSetState::Insert) {
        // With 2 titles and 1 cheque already counted, the pending insert is discarded and the form
        // closes. Returning here also keeps the transaction and the reader setup below from
        // running for a form that is going away.
        MainTable->CancelUpdates();
        recebimento_->SpeedButton1->SetEnabled(false);
        Close();
        return;
    } else {
        // The existing cheque can still be changed; what is blocked is going on from it to a new
        // one.
        B_Novo->SetEnabled(false);
    }
    Database *base = Database::FindDatabase(MainTable->DatabaseName());
    // Joins the transaction the receipt window normally has open already, and starts one only when
    // there is none.
    if (base && !base->InTransaction())
        base->StartTransaction();

    const Variant leitor = RetornaConfiguracao(QStringLiteral("utiliza_leitor_cheque"));
    // A missing setting counts as 0, and only the value 1 turns the reader on.
    utiliza_leitor_cheque = leitor.isNull() ? 0 : leitor.toInt();
    const bool comLeitor = utiliza_leitor_cheque == 1;
    B_Porta->setVisible(comLeitor);
    ComLed1->setVisible(comLeitor);
    // With a reader these four values come out of the bar code, so typing is closed to keep them
    // in agreement with it. Without one the user types them.
    for (QWidget *e : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2),
                       static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBEdit5)})
        editavel(e, !comLeitor);
    b_banco->SetEnabled(!comLeitor);
    if (!comLeitor) {
        // Without a reader the roles are reversed: the bar code stays closed and the fields above
        // are open, so there is no port to prepare.
        editavel(DBEdit4, false);
        B_CodigoBarra->SetEnabled(false);
        return;
    }
    try {
        // Has to run before the next line, since it loads Tipo_Leitor.
        ConfiguraLeitor();
        // Type "L" puts the code straight into the field, which must then be open. For the other
        // types the field starts locked, and B_CodigoBarra unlocks it for typing.
        const bool digitado = Tipo_Leitor == QStringLiteral("L");
        editavel(DBEdit4, digitado);
        B_CodigoBarra->SetEnabled(!digitado);
    } catch (const std::exception &) {
        // If the parameters cannot be read, the bar code can still be typed. A port that fails to
        // open does not lead here, because ConfiguraLeitor reports that itself and returns
        // normally.
        editavel(DBEdit4, true);
        B_CodigoBarra->SetEnabled(false);
    }
    DBEdit4->setFocus();
}

// Loads the reader's parameters for this company and workstation, the machine name being converted
// to upper case for the search. With no row Tipo_Leitor becomes empty. Only type "S" goes on to
// open the serial port.
void TF_Recebimento_Titulo_Cheque_Detalhe::ConfiguraLeitor()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::ParametroPerifericos));
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    q.ParamByName(QStringLiteral("ESTACAO")).SetAsString(RetornaNomeMaquina().toUpper());
    q.Open();
    Tipo_Leitor = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO_LEITOR")).AsString();
    if (q.IsEmpty() || Tipo_Leitor != QStringLiteral("S"))
        return;
    try {
        // The port may still be open from an earlier showing of this form; it is closed first so
        // that the new settings apply from the next opening.
        ComPort->Close();
        AplicaParametroLeitor(ComPort->Settings, q);
        // A reading starts with STX and "<" and ends with ":" and ETX. The character right after a
        // \x escape must not be a hexadecimal digit, or C++ would take it as part of the escape.
        ComPort->SetFraming(QByteArray("\x02<"), QByteArray(":\x03"));
        ComPort->Open();
    } catch (const std::exception &) {
        // The failure is reported and goes no further, so the cheque can still be entered through
        // B_CodigoBarra.
        Dialogs::MessageDlg(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\n"
                                           "Verifique as suas configurações no cadastro de parâmetros ou no botão "
                                           "\"Leitor\" desta Tela!"),
                            MsgDlgType::Error, mbOK);
    }
}

// Shared by the serial port and by DBEdit4Exit, so a typed code and a read one are treated alike.
// Errors end in a message here and do not reach the caller.
void TF_Recebimento_Titulo_Cheque_Detalhe::ComDataPacket1Packet(const QString &Str)
{
    try {
        // A packet can arrive while the record is just being viewed, and the fields accept values
        // only in an editing state.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        // The whole reading is cut before the first field is assigned, so one that cannot be cut
        // and throws leaves the cheque's fields as they were.
        const LeituraCMC7 l = CortaLeituraCheque(Str);
        MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsString(l.Banco);
        MainTable->FieldByName(QStringLiteral("CODIGO_AGENCIA")).SetAsString(l.Agencia);
        MainTable->FieldByName(QStringLiteral("NUMERO_CHEQUE")).SetAsString(l.Cheque);
        MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).SetAsString(l.Conta);
        MainTable->FieldByName(QStringLiteral("CODIGO_BARRA")).SetAsString(l.CodigoBarra);
        // Values assigned from code do not pass through the editor's exit event, so the bank's
        // name is looked up by an explicit call.
        DBEdit1Exit(DBEdit1);
        // The reading supplies no dates, so the user continues there; a disabled editor could not
        // take the focus.
        if (DBDateEdit1->isEnabled())
            DBDateEdit1->setFocus();
    } catch (const std::exception &) {
        Dialogs::MessageDlg(QStringLiteral("Erro na leitura do cheque!"), MsgDlgType::Error, mbOK);
    }
}

// Cuts a typed code first and checks it afterwards, because the cutting rewrites CODIGO_BARRA and
// the check has to see the final value.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit4Exit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    // A read-only field holds a code the user did not type, so it is not cut a second time.
    if (utiliza_leitor_cheque == 1 && !DBEdit4->ReadOnly())
        ComDataPacket1Packet(MainTable->FieldByName(QStringLiteral("CODIGO_BARRA")).AsString());
    // The acceptance rule is told whether the cheque is new, so an existing record can be judged
    // differently from an insert.
    if (!CodigoBarraChequeAceito(MainTable->FieldByName(QStringLiteral("CODIGO_BARRA")).AsString(),
                                 MainTable->State() == DataSetState::Insert)) {
        Dialogs::MessageDlg(QStringLiteral("Quantidade de caracteres inválida para o código de barras !"),
                            MsgDlgType::Error, mbOK);
        DBEdit4->setFocus();
        // Abort stops the action that moved the focus away, with no second message.
        throw Abort();
    }
    // B_CodigoBarraClick opened the field for this one entry; once the code is accepted it is
    // locked again. Where the button is disabled the field keeps its state.
    if (B_CodigoBarra->Enabled())
        editavel(DBEdit4, false);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_CodigoBarraClick(QObject *)
{
    editavel(DBEdit4, true);
    DBEdit4->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_PortaClick(QObject *)
{
    try {
        // The port is closed while its settings are being changed, and the new ones take effect on
        // reopening.
        ComPort->Close();
        ComPort->ShowSetupDialog(this);
        ComPort->Open();
    } catch (const std::exception &) {
        // The lamp shows whether the reader is on.
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterOpen()
{
    ComLed1->setToolTip(kLeitorAtivado);
    ComLed1->setStyleSheet(QStringLiteral("color: green"));
}

void TF_Recebimento_Titulo_Cheque_Detalhe::ComPortAfterClose()
{
    ComLed1->setToolTip(kLeitorDesativado);
    ComLed1->setStyleSheet(QStringLiteral("color: gray"));
}

// Fills the bank's name from its code. Besides leaving the field, it is called after a reading and
// after a search, since both assign the code directly. A null result clears the name, so a code
// that is not found does not keep the previous bank's.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit1Exit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                           QStringLiteral("CODIGO_BANCO"), QString(),
                                           MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsString());
    MainTable->FieldByName(QStringLiteral("BANCO")).SetValue(nome);
}

// Works like the bank's lookup, for the type of title; B_EspecieClick calls it after a choice.
void TF_Recebimento_Titulo_Cheque_Detalhe::DBEdit12Exit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    const Variant descricao = RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("CODIGO_ESPECIE"), QString(),
                                                MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString());
    MainTable->FieldByName(QStringLiteral("DESCRICAO_ESPECIE")).SetValue(descricao);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::b_bancoClick(QObject *)
{
    if (!MainTable || !TF_PesquisaGlobal)
        return;
    // The search form is shared across the program, so its statement, result column and search
    // mode are all set on each use; values left by another caller would otherwise apply. The query
    // is closed before its text changes.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::PesquisaBanco));
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant codigo = TF_PesquisaGlobal->Open();
    if (codigo.isNull())
        return;
    // The search also works from a record that is only being viewed, which must enter editing
    // before it can take the chosen code.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigo);
    DBEdit1Exit(DBEdit1);
    DBEdit1->setFocus();
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_EspecieClick(QObject *)
{
    if (!MainTable || !TF_PesquisaGlobal)
        return;
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::PesquisaEspecie));
    TF_PesquisaGlobal->ResultField = 2;
    // Set explicitly because the bank search leaves the same flag on.
    TF_PesquisaGlobal->WordSearch = false;
    const Variant codigo = TF_PesquisaGlobal->Open();
    if (codigo.isNull())
        return;
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE")).SetValue(codigo);
    DBEdit12Exit(DBEdit12);
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit1Exit(QObject *)
{
    // Only a new cheque is checked. One already recorded may well have an original due date in the
    // past.
    if (!MainTable || MainTable->State() != DataSetState::Insert)
        return;
    const Field &data = MainTable->FieldByName(QStringLiteral("VENCIMENTO_ORIGINAL"));
    if (anteriorAHoje(data)) {
        Dialogs::MessageDlg(QStringLiteral("Data de vencimento não pode ser menor que a data atual!"),
                            MsgDlgType::Error, mbOK);
        DBDateEdit1->setFocus();
        return;
    }
    // The due date follows the original one whenever that field is left during an insert, so a
    // different due date has to be typed afterwards. An empty original date passes the check and
    // is copied as empty.
    MainTable->FieldByName(QStringLiteral("VENCIMENTO")).SetValue(data.Value());
}

void TF_Recebimento_Titulo_Cheque_Detalhe::DBDateEdit2Exit(QObject *)
{
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    // This date is checked while editing too, unlike the original one. The focus goes back to the
    // field with the value still in it for correction.
    if (anteriorAHoje(MainTable->FieldByName(QStringLiteral("VENCIMENTO")))) {
        Dialogs::MessageDlg(QStringLiteral("Data de vencimento não pode ser menor que a data atual!"),
                            MsgDlgType::Error, mbOK);
        DBDateEdit2->setFocus();
    }
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_GravaClick(QObject *Sender)
{
    TF_DetailGrid2::B_GravaClick(Sender);
    // The label is not bound to the record, so it is cleared by hand after saving. If saving
    // throws, the name stays beside the cheque still being edited.
    L_NomeCliente->SetCaption(QString());
}

void TF_Recebimento_Titulo_Cheque_Detalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    L_NomeCliente->SetCaption(QString());
    // The form may have been opened to change a cheque, with "A" in operacao; from here on the
    // entry counts as a new one.
    recebimento_->operacao = QStringLiteral("N");
}
