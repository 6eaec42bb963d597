/*
 * Collects the number of instalments, the way their due dates run and the optional forecast data,
 * then hands them to GeraParcelas as one PedidoParcelas. Detalhe supplies the source title: its
 * row fills the boxes when the window is shown or an option is clicked, and its key goes into the
 * request. Detalhe has to be set before B_OK is clicked, while the handlers that fill the boxes
 * also run without it. The same window can be shown again and again, so FormShow puts the
 * per-title state back to its start.
 */
#include "payables/U_GerarParcelasContasPagar.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/CustoTituloPagarRegras.h"
#include "payables/TituloPagarDetalheRegras.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar = nullptr;

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// An empty box, or text that is no real date such as 31/02/2024, gives an invalid QDate; texto
// turns an invalid date back into empty text.
QDate dataDigitada(const Edit *e) { return QDate::fromString(e->Text().trimmed(), QStringLiteral("dd/MM/yyyy")); }
QString texto(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

Edit *Rotulado(Panel *p, const char *nome, const char *rotulo)
{
    auto *e = new Edit(p, S(nome));
    p->AddRow(S(rotulo), e);
    return e;
}

} // namespace

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_GerarParcelasContasPagar"));
    SetCaption(S("Gerar Parcelas Contas Pagar"));
    Panel *p = Client();
    Edit1 = Rotulado(p, "Edit1", "Parcelas");
    // The order of the items matters: AdrockRadioGroup1Click tests the index 0, 1 or 2, and
    // B_OKClick casts it straight to ModoVencimento.
    AdrockRadioGroup1 = new RadioGroup(p, QStringLiteral("AdrockRadioGroup1"), QString(),
                                       {S("Data Fixa"), S("Dia Fixo"), S("Projeção Dias")});
    p->AddRow(AdrockRadioGroup1);
    cxDateEdit1 = Rotulado(p, "cxDateEdit1", "Data");
    edtDiaFixo = Rotulado(p, "edtDiaFixo", "Dia");
    Edit2 = Rotulado(p, "Edit2", "Prazo");
    Edit2->SetText(QStringLiteral("30"));
    // Counts and days: digits only.
    Edit1->SetNumerico(4);
    edtDiaFixo->SetNumerico(2);
    Edit2->SetNumerico(4);
    Label7 = new Label(p, QStringLiteral("Label7"), QString());
    p->AddRow(S("Valor Parcela"), Label7);
    cxRadioGroup1 = new RadioGroup(p, QStringLiteral("cxRadioGroup1"), QString(), {S("Manter  Origem"), S("Previsão")});
    p->AddRow(cxRadioGroup1);
    Panel2 = new Panel(p, QStringLiteral("Panel2"));
    p->AddRow(Panel2);
    EditEmpresaLocal = Rotulado(Panel2, "EditEmpresaLocal", "Local");
    B_Local = new SpeedButton(Panel2, QStringLiteral("B_Local"), QStringLiteral("..."));
    Label10 = new Label(Panel2, QStringLiteral("Label10"), QString());
    Panel2->AddRow(Linha(Panel2, {B_Local, Label10}));
    cxDateEdit2 = Rotulado(Panel2, "cxDateEdit2", "Emissão");
    B_OK = AddButton(QStringLiteral("B_OK"), S("&OK"), S("Grava e fecha a tela"));

    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    AdrockRadioGroup1->OnClick = [this](QObject *s) { AdrockRadioGroup1Click(s); };
    cxRadioGroup1->OnClick = [this](QObject *s) { cxRadioGroup1Click(s); };
    B_Local->OnClick = [this](QObject *s) { B_LocalClick(s); };
    EditEmpresaLocal->OnExit = [this](QObject *s) { EditEmpresaLocalExit(s); };
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
}

// The figure is the VALOR of the current row as it stands, whatever count Edit1 holds; without
// Detalhe it is zero.
QString TF_GerarParcelasContasPagar::valorParcela() const
{
    const double v = Detalhe ? Detalhe->MainTable->FieldByName(QStringLiteral("VALOR")).AsFloat() : 0.0;
    return FormatFloat(QStringLiteral("##,###,##0.00"), v);
}

// The due-date mode is not reset here, while the forecast option goes back to its first item. The
// closing call to AdrockRadioGroup1Click matches the visible boxes to the mode in force and, on
// mode 0, reloads the date from the title now shown.
void TF_GerarParcelasContasPagar::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    bool ok = false;
    const double n = Edit1->Text().trimmed().replace(u',', u'.').toDouble(&ok);
    if (ok)
        Edit1->SetText(FormatFloat(QStringLiteral("####"), n));
    v_new_sequencial = 0;
    cxRadioGroup1->SetItemIndex(0);
    Panel2->setVisible(false);
    AdrockRadioGroup1Click(AdrockRadioGroup1);
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject *)
{
    if (Edit1->Text().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Digite a quantidade de parcelas !"), MsgDlgType::Error, mbOK);
        Edit1->setFocus();
        throw Abort();
    }
    Label7->SetCaption(valorParcela());
}

// Choosing mode 0 overwrites the date box with the title's original due date. Hiding a box does
// not clear it: B_OKClick reads the date, the day and the term in all three modes, so text typed
// under another mode still goes into the request.
void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click(QObject *)
{
    const int modo = AdrockRadioGroup1->ItemIndex();
    if (modo == 0 && Detalhe) {
        const Field &f = Detalhe->MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
        cxDateEdit1->SetText(f.IsNull() ? QString() : texto(f.AsDateTime().toQDate()));
    }
    cxDateEdit1->setVisible(modo == 0);
    edtDiaFixo->setVisible(modo == 1);
    Edit2->setVisible(modo == 2);
}

// Each click on the forecast option copies the local company and issue date from the title again,
// replacing what was typed in the panel.
void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject *)
{
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    Panel2->setVisible(previsao);
    if (!previsao || !Detalhe)
        return;
    DataSet &t = *Detalhe->MainTable;
    EditEmpresaLocal->SetText(t.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsString());
    EditEmpresaLocalExit(EditEmpresaLocal);
    const Field &emissao = t.FieldByName(QStringLiteral("DATA_EMISSAO"));
    cxDateEdit2->SetText(emissao.IsNull() ? QString() : texto(emissao.AsDateTime().toQDate()));
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject *)
{
    if (!TF_PesquisaGlobal)
        return;
    // The search window is shared, so its query is closed and its statement, result column and
    // search mode are set again before Open. A null answer means nothing was chosen and leaves the
    // box as it was.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(R"(SELECT E.CODIGO_EMPRESA "Código Empresa", E.RAZAO_SOCIAL "Razão Social"
  FROM KAVRO_FIS.EMPRESA E
 WHERE E.RAZAO_SOCIAL LIKE :wordsearch
   AND E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS P)
 ORDER BY E.CODIGO_EMPRESA)"));
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant escolhido = TF_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    EditEmpresaLocal->SetText(escolhido.toString());
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject *)
{
    // A code that is no integer clears the name, so the label does not keep the company typed
    // before.
    const QString codigo = EditEmpresaLocal->Text().trimmed();
    bool ok = false;
    const int empresa = codigo.toInt(&ok);
    Label10->SetCaption(ok ? RazaoSocialEmpresa(Variant(empresa)) : QString());
}

// The leading :: picks the free function; without it the method would look up its own name. The
// doubles are cut to qint64, which is exact for whole keys up to 2^53.
void TF_GerarParcelasContasPagar::CopiaCustoTituloPagar(double Valor, double NovoSequencial, double Sequencial)
{
    ::CopiaCustoTituloPagar(Valor, Variant(qint64(NovoSequencial)), Variant(qint64(Sequencial)));
}

void TF_GerarParcelasContasPagar::B_OKClick(QObject *)
{
    const QString quantidade = Edit1->Text().trimmed();
    if (quantidade.isEmpty()) {
        Dialogs::MessageDlg(S("Digite a quantidade de parcelas !"), MsgDlgType::Error, mbOK);
        Edit1->setFocus();
        return;
    }
    bool ok = false;
    const int n = quantidade.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(quantidade));
    if (Dialogs::MessageDlg(S("Confirma a criação das parcelas?"), MsgDlgType::Information, mbYes | mbNo) !=
        ModalResult::Yes)
        return;
    // The save comes before the request is filled because the request names the source title by
    // its key alone, so edits still pending in the window would not travel with it.
    Detalhe->SalvaTituloAntesDasParcelas();
    DataSet &t = *Detalhe->MainTable;
    PedidoParcelas p;
    p.Origem = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    p.Quantidade = n;
    p.Modo = ModoVencimento(AdrockRadioGroup1->ItemIndex());
    p.Base = dataDigitada(cxDateEdit1);
    bool diaOk = false;
    const int dia = edtDiaFixo->Text().trimmed().toInt(&diaOk);
    // Only a day from 1 to 31 is passed on; an empty box or 45 leaves p.Dia as PedidoParcelas
    // initialises it.
    if (diaOk && dia >= 1 && dia <= 31)
        p.Dia = dia;
    // An empty term converts to 0.
    p.Prazo = Edit2->Text().trimmed().toInt();
    p.Previsao = cxRadioGroup1->ItemIndex() == 1;
    if (p.Previsao) {
        const QString local = EditEmpresaLocal->Text().trimmed();
        p.EmpresaLocal = local.isEmpty() ? Variant() : Variant(local.toLongLong());
        p.Emissao = dataDigitada(cxDateEdit2);
    }
    p.Rateio = [this] { return Detalhe->RecusaRateio(); };
    const ResultadoParcelas r = GeraParcelas(p);
    // The condition groups as (stopped or nothing created) ? 0 : last key. Keys 501, 502 and 503
    // without a stop give 503; with a stop the result is 0 even if Criados holds keys.
    v_new_sequencial = r.Parada || r.Criados.isEmpty() ? 0 : r.Criados.last();
    if (r.Parada) {
        Dialogs::MessageDlg(r.Parada->Mensagem, r.Parada->Tipo, mbOK);
        return;
    }
    Dialogs::MessageDlg(S("Parcelas geradas com sucesso !"), MsgDlgType::Information, mbOK);
    Edit1->setFocus();
}
