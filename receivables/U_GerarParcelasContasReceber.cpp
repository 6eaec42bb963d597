/*
 * Asks for a number of instalments and how they fall due, then has GeraParcelas create them from
 * one source title. Prepara sets the source key and the starting inputs, and OK turns the inputs
 * into a request, after saving pending edits of the detail window. The outcome is left in
 * v_new_sequencial and v_numero_titulo.
 */
#include "receivables/U_GerarParcelasContasReceber.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "receivables/TituloReceberDetalheRegras.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

TF_GerarParcelasContasReceber *F_GerarParcelasContasReceber = nullptr;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

} // namespace

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_GerarParcelasContasReceber"));
    SetCaption(S("Gerar Parcelas Contas Receber"));
    Panel *p = Client();
    Edit1 = new Edit(p, QStringLiteral("Edit1"));
    p->AddRow(S("Parcelas"), Edit1);
    AdrockRadioGroup1 = new RadioGroup(p, QStringLiteral("AdrockRadioGroup1"), QString(), {S("Fixo"), S("Projeção Dias")});
    p->AddRow(AdrockRadioGroup1);
    Edit2 = new Edit(p, QStringLiteral("Edit2"));
    Edit2->SetText(QStringLiteral("30"));
    p->AddRow(S("Prazo"), Edit2);
    Label3 = new Label(p, QStringLiteral("Label3"), QString());
    p->AddRow(S("Vencimento"), Label3);
    Label7 = new Label(p, QStringLiteral("Label7"), QString());
    p->AddRow(S("Valor Parcela"), Label7);
    Label5 = new Label(p, QStringLiteral("Label5"), S("Valor Total"));
    Label8 = new Label(p, QStringLiteral("Label8"), QString());
    Label6 = new Label(p, QStringLiteral("Label6"), S("Valor Contrato"));
    DBText1 = new Label(p, QStringLiteral("DBText1"), QString());
    for (Label *l : {Label5, Label8, Label6, DBText1})
        p->AddRow(l);
    B_OK = AddButton(QStringLiteral("B_OK"), S("&OK"), S("Grava e fecha a tela"));

    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    AdrockRadioGroup1->OnClick = [this](QObject *s) { AdrockRadioGroup1Click(s); };
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
}

// The due date and value are only displayed: the request built on OK carries the key, not these
// two.
void TF_GerarParcelasContasReceber::Prepara(double Chave, DateTime VencimentoOriginal, Currency Valor)
{
    origem_ = Chave;
    Label3->SetCaption(FormatDateTime(DefaultFormatSettings().ShortDateFormat, VencimentoOriginal));
    Label7->SetCaption(FormatFloat(QStringLiteral("##,###,##0.00"), Valor.toDouble()));
    Edit1->SetText(QStringLiteral("1"));
    for (Label *l : {Label5, Label8, Label6, DBText1})
        l->setVisible(false);
    // Starts on the projection by days; the handler is called directly so that the visible field
    // agrees with the choice.
    AdrockRadioGroup1->SetItemIndex(1);
    AdrockRadioGroup1Click(AdrockRadioGroup1);
}

void TF_GerarParcelasContasReceber::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    v_new_sequencial = 0;
}

void TF_GerarParcelasContasReceber::AdrockRadioGroup1Click(QObject *)
{
    // Item 0 shows the original due date; otherwise the term in days is shown for typing.
    const bool fixo = AdrockRadioGroup1->ItemIndex() == 0;
    Label3->setVisible(fixo);
    Edit2->setVisible(!fixo);
}

void TF_GerarParcelasContasReceber::Edit1Exit(QObject *)
{
    if (!Edit1->Text().trimmed().isEmpty())
        return;
    Dialogs::MessageDlg(S("Digite a quantidade de parcelas !"), MsgDlgType::Error, mbOK);
    Edit1->setFocus();
}

void TF_GerarParcelasContasReceber::B_OKClick(QObject *)
{
    // Converted before the question and the save, so a conversion that throws leaves nothing
    // written.
    const int n = StrToInt(Edit1->Text().trimmed());
    if (Dialogs::MessageDlg(S("Confirma a criação das parcelas?"), MsgDlgType::Information, mbYesNo) != ModalResult::Yes)
        return;
    TF_Titulo_Receber_Novo_Detalhe *detalhe = F_Titulo_Receber_Novo_Detalhe;
    if (detalhe && detalhe->MainTable) {
        const DataSetState estado = detalhe->MainTable->State();
        if (estado == DataSetState::Edit || estado == DataSetState::Insert)
            detalhe->Grava();
        // Read after Grava, so the key is that of the saved record; it replaces the one given to
        // Prepara.
        origem_ = detalhe->MainTable->FieldByName(QStringLiteral("CHAVE")).AsFloat();
    }
    TituloReceberDetalhe::PedidoParcelas pedido;
    pedido.Quantidade = n;
    pedido.Projecao = AdrockRadioGroup1->ItemIndex() == 1;
    // The term is converted only for a projection, so hidden text cannot interfere: 3 instalments
    // with term 30 send Quantidade 3 and Prazo 30, while the fixed choice sends Prazo 0.
    pedido.Prazo = pedido.Projecao ? StrToInt(Edit2->Text().trimmed()) : 0;
    pedido.Origem = origem_;
    TituloReceberDetalhe::ResultadoParcelas parcial;
    try {
        const TituloReceberDetalhe::ResultadoParcelas r = TituloReceberDetalhe::GeraParcelas(pedido, &parcial);
        v_new_sequencial = r.UltimoSequencial;
        // An empty number keeps the previous one.
        if (!r.UltimoNumero.isEmpty())
            v_numero_titulo = r.UltimoNumero;
        // Duplicado carries the message to show. The results are already copied above, so
        // v_new_sequencial keeps the returned value although the success message is skipped.
        if (r.Duplicado) {
            Dialogs::MessageDlg(*r.Duplicado, MsgDlgType::Warning, mbOK);
            return;
        }
    } catch (...) {
        // Clears a value left by an earlier OK, so a failed run does not look like a generated
        // title; the exception still goes on to the caller.
        v_new_sequencial = 0;
        throw;
    }
    Dialogs::MessageDlg(S("Parcelas geradas com sucesso !"), MsgDlgType::Warning, mbOK);
    Edit1->setFocus();
}
