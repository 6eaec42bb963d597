/*
 * Runs the window that views, prints or sends by e-mail the boleto of one receivable title. View
 * and print share ExecutaAcao, which checks the input, stores the choices in the list window and
 * takes either the PlugBoleto road or the local one through F_eDocImpressaoBoleto.
 * NovoBoletoGerado links the local road and the send button: once a boleto exists, later clicks
 * reuse it. In a batch the window closes itself after a title, and failures become inconsistency
 * rows instead of boxes. The title must be set with setSequencialTitulo before the window is
 * shown.
 */
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "boleto/titulo_receber/BoletoTituloReceber.h"
#include "boleto/titulo_receber/JanelasTituloReceber.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFrame>

// FormDestroy clears this when it points to the window being destroyed.
TF_Titulo_Receber_Novo_Detalhe_Boleto *F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;

namespace {

// The setting belongs to the company of the title, so it can differ from one title to the next.
const QString SqlParametrosFinanceiro = QStringLiteral(R"(SELECT p.enviar_email_boleto AS ENVIAR_EMAIL_BOLETO
  FROM kavro_fin.parametros p
  JOIN kavro_fin.titulo_receber t ON t.codigo_empresa = p.codigo_empresa
 WHERE t.sequencial_titulo_receber = :sequencial_titulo_receber)");

// clBtnFace for a locked editor, clWindow for an open one.
void Cor(QWidget *w, bool aberto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, aberto ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    w->setPalette(p);
}

QString Mensagem(const std::exception &e)
{
    // The platform's Exception carries its own text; other exceptions have just what(), read as
    // UTF-8.
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget *Owner)
    : TF_Print_Form(Owner, 5)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"));
    SetCaption(QStringLiteral("Impressão Boleto"));

    edtDataBase = new Edit(Client(), QStringLiteral("edtDataBase"));
    edtDataBase->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    Client()->AddRow(QStringLiteral("Data Base"), edtDataBase);
    mmJustificativa = new Memo(Client(), QStringLiteral("mmJustificativa"));
    mmJustificativa->setFixedHeight(70);
    Client()->AddRow(QStringLiteral("Justificativa"), mmJustificativa);
    // The order of the items is a contract: the index goes as it is to GerarBoleto and to
    // OPCAO_VALOR, and index 2 turns on the rules of the updated value.
    rdgValorDocumento = new RadioGroup(Client(), QStringLiteral("rdgValorDocumento"), QStringLiteral("Valor Documento"),
                                       {QStringLiteral("Valor Original"), QStringLiteral("Valor Em Aberto"),
                                        QStringLiteral("Valor Atualizado")});
    Client()->AddRow(rdgValorDocumento);

    ToolBar *barra = Template_ToolBar->ToolBar1;
    ToolButton1 = new QFrame(barra);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    static_cast<QFrame *>(ToolButton1)->setFrameShape(QFrame::VLine);
    // The separator takes the place of B_Sair before that button moves right by the separator's
    // width. With B_Sair at 90, the separator goes to 90 and the button to 98; moving the button
    // first would leave the separator on top of it.
    ToolButton1->setGeometry(B_Sair->geometry().x(), 2, 8, barra->ButtonHeight);
    B_Sair->move(B_Sair->geometry().x() + 8, B_Sair->geometry().y());

    B_Visualiza->OnClick = [this](QObject *s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    B_Envia->OnClick = [this](QObject *s) { B_EnviaClick(s); };
    rdgValorDocumento->OnClick = [this](QObject *s) { rdgValorDocumentoClick(s); };

    qryParametrosFinanceiro = new Query(QStringLiteral("Data_Base"), this);
    qryParametrosFinanceiro->setObjectName(QStringLiteral("qryParametrosFinanceiro"));
    qryParametrosFinanceiro->SQL->SetText(SqlParametrosFinanceiro);
    // The window owns the queries, while this object holds the values their handlers read.
    PlugBoleto = std::make_unique<TConsultasPlugBoleto>(this);
    resize(420, 250);
}

// Defined here because the unique_ptr needs the complete TConsultasPlugBoleto to destroy it.
TF_Titulo_Receber_Novo_Detalhe_Boleto::~TF_Titulo_Receber_Novo_Detalhe_Boleto() = default;

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormCreate(QObject *Sender)
{
    TF_Print_Form::FormCreate(Sender);
    // Both flags start false, so a caller that opens the window from the receivables screen must
    // set its flag after creation.
    NovoBoletoGerado = false;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (JanelaDetalheTituloReceber)
        JanelaDetalheTituloReceber->vMostrouTelaImpressaoBoleto = false;
    // The printing form is reached through a global pointer, and every action of this window uses
    // it, so it has to exist before the first click.
    F_eDocImpressaoBoleto = Form::CreateForm<TF_eDocImpressaoBoleto>(this);
    FSQLPlugBoleto = PlugBoleto->FSQLPlugBoleto;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormDestroy(QObject *Sender)
{
    // Freed when it is a child of this window; one created under another parent is left alone. The
    // pointer is cleared so that nobody reaches a freed form.
    if (F_eDocImpressaoBoleto && F_eDocImpressaoBoleto->parent() == this) {
        F_eDocImpressaoBoleto->Free();
        F_eDocImpressaoBoleto = nullptr;
    }
    // The global may already point to a newer window, which must keep it.
    if (F_Titulo_Receber_Novo_Detalhe_Boleto == this)
        F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
    TF_Print_Form::FormDestroy(Sender);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(double vSequencialTitulo)
{
    SequencialTitulo = vSequencialTitulo;
    // The old clause goes first so that the new title replaces the previous one instead of joining
    // it.
    ExcluiClausulaIn(10);
    InsereClausulaIn(10, Variant(vSequencialTitulo));
}

DateTime TF_Titulo_Receber_Novo_Detalhe_Boleto::DataBase() const
{
    DateTime data;
    // An empty or half-typed mask does not convert and gives a zero date, which
    // RecusaDataBaseJustificativa treats as missing.
    if (!TryStrToDate(edtDataBase->Text(), data))
        return DateTime();
    return data;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::SetDataBase(const DateTime &Data)
{
    // A zero date is shown as an empty editor, so it reads back as zero through DataBase.
    edtDataBase->SetText(Data.isZero() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), Data));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::EstadoDataBase(bool somenteLeitura)
{
    // Locking empties the date and opening proposes the server's current day, so a date typed
    // earlier is lost either way. ExecutaAcao skips its date and justification check while the
    // editor is read-only.
    SetDataBase(somenteLeitura ? DateTime() : RetornaDataHoraServidor().date());
    edtDataBase->SetReadOnly(somenteLeitura);
    Cor(edtDataBase, !somenteLeitura);
    // Without this a locked editor would still take the focus by Tab or click.
    edtDataBase->setFocusPolicy(somenteLeitura ? Qt::NoFocus : Qt::StrongFocus);
    rdgValorDocumento->SetItemIndex(0);
    rdgValorDocumento->setEnabled(!somenteLeitura);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool habilitar)
{
    EstadoDataBase(habilitar);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::HabilitaDesabilitaComponentes(bool habilitar)
{
    // Acts on the window in the global pointer, which must be set before the call. EstadoDataBase
    // takes the opposite sense, read-only, hence the negation; it also resets the date and the
    // value choice.
    F_Titulo_Receber_Novo_Detalhe_Boleto->EstadoDataBase(!habilitar);
    Memo *memo = F_Titulo_Receber_Novo_Detalhe_Boleto->mmJustificativa;
    memo->setEnabled(habilitar);
    Cor(memo, habilitar);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow(QObject *Sender)
{
    TF_Print_Form::FormShow(Sender);
    SetDataBase(RetornaDataHoraServidor().date());
    mmJustificativa->SetText(QString());
    rdgValorDocumento->SetItemIndex(0);

    qryParametrosFinanceiro->Close();
    // Uses the title as it is at this moment, so a title set after showing does not change the
    // send button.
    qryParametrosFinanceiro->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(SequencialTitulo);
    qryParametrosFinanceiro->Open();
    // Sending must be turned on explicitly: no parameters row, a null or any value other than 1
    // hides the button.
    const bool envia = !qryParametrosFinanceiro->IsEmpty() &&
                       !qryParametrosFinanceiro->FieldByName(QStringLiteral("ENVIAR_EMAIL_BOLETO")).IsNull() &&
                       qryParametrosFinanceiro->FieldByName(QStringLiteral("ENVIAR_EMAIL_BOLETO")).AsInteger() == 1;
    B_Envia->SetEnabled(envia);
    B_Envia->SetVisible(envia);
    // Has to follow the visibility change, since a hidden send button takes no room.
    EmpacotaBarra();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::EmpacotaBarra()
{
    int x = 0;
    for (QWidget *w : {static_cast<QWidget *>(B_Visualiza), static_cast<QWidget *>(B_Imprime),
                       static_cast<QWidget *>(B_Envia), ToolButton1, static_cast<QWidget *>(B_Sair)}) {
        // isHidden tells an explicit hide; isVisible would also be false while the window itself
        // is not yet on screen. With buttons 60 wide and this one hidden, the separator lands at
        // 120 and, being 8 wide, puts B_Sair at 128.
        if (w == B_Envia && B_Envia->isHidden())
            continue;
        w->move(x, w->geometry().y());
        x += w->width();
    }
}

DateTime TF_Titulo_Receber_Novo_Detalhe_Boleto::VencimentoOriginal()
{
    // Without the list window there is no title row to read, and the caller gets a zero date.
    if (!JanelaListaTitulosReceber)
        return DateTime();
    return JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick(QObject *)
{
    // Just the updated value proposes a date; going back to another choice keeps whatever date is
    // in the editor.
    if (rdgValorDocumento->ItemIndex() != 2)
        return;
    SetDataBase(DataBaseValorAtualizado(RetornaDataHoraServidor(), VencimentoOriginal()));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_VisualizaClick(QObject *)
{
    ExecutaAcao(true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_ImprimeClick(QObject *)
{
    ExecutaAcao(false);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::ExecutaAcao(bool Visualizar)
{
    // Copied at each action because the caller may change the flag after FormCreate.
    F_eDocImpressaoBoleto->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
    // Each title of a batch needs a boleto of its own; with the flag left on, GeraOuReimprime
    // would take the reprint road for the next title.
    if (EmLote())
        NovoBoletoGerado = false;

    // A read-only date editor is empty by design, so demanding a date there would refuse every
    // action.
    if (!edtDataBase->ReadOnly()) {
        const QString recusa = RecusaDataBaseJustificativa(DataBase(), mmJustificativa->Text());
        if (!recusa.isEmpty()) {
            Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
            // In a batch the window stays open for the clerk to correct the input, and no
            // inconsistency is written.
            if (EmLote())
                return;
            throw Abort();
        }
    }

    // Stored before the work starts, so later titles of the batch can replay these choices even if
    // this title fails.
    if (JanelaListaTitulosReceber) {
        JanelaListaTitulosReceber->ImprimeVisualiza = Visualizar ? QStringLiteral("V") : QStringLiteral("I");
        JanelaListaTitulosReceber->ImpressaoBoletoDataBase = DataBase();
        JanelaListaTitulosReceber->ImpressaoBoletoJustificativa = mmJustificativa->Text();
        JanelaListaTitulosReceber->ImpressaoBoletoValorDocumento = rdgValorDocumento->ItemIndex();
    }
    F_eDocImpressaoBoleto->Imprimir = Visualizar ? 0 : 1;

    try {
        if (rdgValorDocumento->ItemIndex() == 2) {
            // The date is checked again because the clerk can type over the proposed one. The
            // server's day is used, not the workstation's.
            const QString recusa =
                RecusaDataBaseValorAtualizado(DataBase(), RetornaDataHoraServidor(), VencimentoOriginal());
            if (!recusa.isEmpty()) {
                Dialogs::MessageDlg(recusa, MsgDlgType::Information, mbOK);
                throw Abort();
            }
        }
        // The account of the title decides the road: PM and PA register through PlugBoleto,
        // anything else, including no account, is generated here.
        if (RemessaPlugBoleto(TipoRemessaTitulo(SequencialTitulo)))
            ViaPlugBoleto(Visualizar);
        else
            GeraOuReimprime(Visualizar);
        // After a success the value choice is locked, as a reprint would not take a new choice
        // into account.
        rdgValorDocumento->setEnabled(false);
        // The batch learns of a homologation divergence through this flag, which must be copied
        // before the window closes.
        if (EmLote()) {
            if (JanelaDetalheTituloReceber)
                JanelaDetalheTituloReceber->vErroHomologacao = F_eDocImpressaoBoleto->VDivergenciaHomologacao;
            Close();
        }
    } catch (const std::exception &e) {
        const QString mensagem = Mensagem(e);
        // Outside a batch the clerk sees the message and the window stays open for another
        // attempt. In a batch the message goes to the title's inconsistencies without a box, so
        // the remaining titles are not held up.
        if (!EmLote()) {
            Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
            throw Abort();
        }
        if (JanelaDetalheTituloReceber)
            JanelaDetalheTituloReceber->vErroHomologacao = F_eDocImpressaoBoleto->VDivergenciaHomologacao;
        if (JanelaListaTitulosReceber)
            JanelaListaTitulosReceber->InsereInconsistencia(SequencialTitulo, mensagem);
        // Closes just as after a success, so the batch must tell a failure by the flag or the
        // inconsistency row.
        Close();
    }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::GeraOuReimprime(bool Visualizar)
{
    // A reprint takes the title alone: a date or justification changed since the generation has no
    // effect on it.
    if (NovoBoletoGerado) {
        F_eDocImpressaoBoleto->ImprimeBoletoGerado(SequencialTitulo, Visualizar);
        return;
    }
    // If GerarBoleto returns false the flag stays off, and the next click tries to generate again.
    NovoBoletoGerado = F_eDocImpressaoBoleto->GerarBoleto(
        QStringLiteral("M"), Visualizar ? QStringLiteral("V") : QStringLiteral("I"), rdgValorDocumento->ItemIndex(),
        DataBase(), mmJustificativa->Text(), true, true, false);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::ViaPlugBoleto(bool Visualizar)
{
    TConsultasPlugBoleto &pb = *PlugBoleto;
    // These fields must be filled before Reabre, because the queries bind from them while opening.
    pb.Titulo = SequencialTitulo;
    pb.OpcaoValor = rdgValorDocumento->ItemIndex();
    pb.DataBase = DataBase();
    pb.FSQLPlugBoleto = FSQLPlugBoleto;
    pb.Reabre();
    // Numbering precedes registration so that the request carries the number. If it raises, or the
    // clerk declines in Registra, nothing below runs.
    pb.NumeraSeNecessario();
    pb.Registra();
    // Reopened so that the consultation and the printing work on the title as it stands after the
    // registration.
    pb.Q_SolicitaPlugBoleto->Close();
    pb.Q_SolicitaPlugBoleto->Open();
    ConsultarBoletosPlugBoleto(*pb.Q_SolicitaPlugBoleto, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"),
                               mmJustificativa->Text());
    ImprimirBoletosPlugBoleto(*pb.Q_SolicitaPlugBoleto, Visualizar ? QStringLiteral("Open") : QStringLiteral("Print"),
                              nullptr, QString());
    // Done last, so the detail window's list is read after the registration and consultation.
    if (JanelaDetalheTituloReceber)
        JanelaDetalheTituloReceber->ReabreBoletosTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::Notifica(const QString &MensagemFalha)
{
    // The caller supplies the failure text, since a send after an earlier boleto and a send right
    // after generation word it differently.
    if (F_eDocImpressaoBoleto->GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
        Dialogs::MessageDlg(QStringLiteral("Notificação de Envio de E-mail gerado com sucesso!"), MsgDlgType::Information,
                            mbOK);
    else
        Dialogs::MessageDlg(MensagemFalha, MsgDlgType::Error, mbOK);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick(QObject *)
{
    // FormShow disables the button when the company does not send by e-mail; this also stops a
    // direct call of the handler.
    if (!B_Envia->isEnabled())
        return;
    // The boleto was already generated in this window, so it is just notified, without asking for
    // date and justification again.
    if (NovoBoletoGerado) {
        Notifica(QStringLiteral("Não foi possível gerar a notificação. Verifique se o email do destinatário para o "
                                "tipo Financeiro está preenchido!"));
        return;
    }
    // Asked also while the base date cannot be typed: such a send is refused.
    const QString recusa = RecusaDataBaseJustificativa(DataBase(), mmJustificativa->Text(), true);
    if (!recusa.isEmpty()) {
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // Generates with "N", where viewing passes "V" and printing "I". The result goes to the same
    // flag, so a later view or print outside a batch reprints this boleto instead of generating a
    // second one.
    NovoBoletoGerado = F_eDocImpressaoBoleto->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"),
                                                          rdgValorDocumento->ItemIndex(), DataBase(),
                                                          mmJustificativa->Text(), true, true, false);
    // Without a boleto there is nothing to notify, and the next click starts over from the checks.
    if (NovoBoletoGerado)
        Notifica(QStringLiteral("Falha ao gerar Notificação de Envio de E-mail."));
}
