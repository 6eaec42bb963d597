/*
 * Corrects one title line of a settlement: its gross or net amount, additions, discounts and the
 * accounts these go to. FormShow decides which fields are open, from the radio choice, the
 * company's permissions and somente_contas, in that order. Leaving an amount runs Atualiza_Valor,
 * which derives whichever of gross and net was not chosen and writes it to the current row of
 * MainTable. Saving recomputes, stores the two sums, checks the accounts and then posts through
 * Grava. Tag carries the outcome, 1 for a confirmed line and 0 for leaving, and the devolucao flag
 * of the settlement changes both saving and closing.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "receivables/settlement/LiquidacaoRegras.h"
#include "receivables/settlement/LiquidacaoSQL.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "foundation/forms/Construtores.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

#include <QRadioButton>

TF_Recebimento_Titulo_Banco_Detalhe *F_Recebimento_Titulo_Banco_Detalhe = nullptr;

namespace {

// A null amount counts as zero, so the sums and the gross and net rules can run on a line that was
// only partly filled.
Currency valor(DataSet &d, const char *coluna)
{
    const Field &f = d.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// The values are matched to ValoresLinha by position. They are all Currency, so two swapped
// entries would still compile and give wrong amounts.
ValoresLinha valoresDe(DataSet &d)
{
    return {valor(d, "VALOR_BRUTO"), valor(d, "VALOR_LIQUIDO"), valor(d, "ACRESCIMO1"),
            valor(d, "ACRESCIMO2"),  valor(d, "DESCONTO1"),     valor(d, "DESCONTO2")};
}

QString texto(DataSet &d, const char *coluna)
{
    return d.FieldByName(QString::fromLatin1(coluna)).AsString();
}

} // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(QWidget *Owner,
                                                                         TF_Recebimento_Titulo *Liquidacao)
    : TF_DetailGrid2(Owner), liquidacao_(Liquidacao)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Recebimento Título"));

    Panel *p = Client();
    DBText1 = new Label(p, QStringLiteral("DBText1"), QString());
    DBText2 = new Label(p, QStringLiteral("DBText2"), QString());
    p->AddRow(QStringLiteral("Título"), Linha(p, {DBText1, DBText2}));
    DBText3 = new Label(p, QStringLiteral("DBText3"), QString());
    p->AddRow(QStringLiteral("Vencimento"), DBText3);
    DBText4 = new Label(p, QStringLiteral("DBText4"), QString());
    p->AddRow(QStringLiteral("Valor"), DBText4);
    DBText5 = new Label(p, QStringLiteral("DBText5"), QString());
    p->AddRow(QStringLiteral("Valor em Aberto"), DBText5);

    RadioBruto = new QRadioButton(QStringLiteral("&Bruto"), p);
    RadioBruto->setObjectName(QStringLiteral("RadioBruto"));
    RadioBruto->setChecked(true);
    RadioLiquido = new QRadioButton(QStringLiteral("&Líquido"), p);
    RadioLiquido->setObjectName(QStringLiteral("RadioLiquido"));
    DBEdit1 = new DBCurrencyEdit(p, QStringLiteral("DBEdit1"), nullptr, QStringLiteral("VALOR_BRUTO"));
    DBEdit6 = new DBCurrencyEdit(p, QStringLiteral("DBEdit6"), nullptr, QStringLiteral("VALOR_LIQUIDO"));
    p->AddRow(QString(), Linha(p, {RadioBruto, DBEdit1, RadioLiquido, DBEdit6}));
    DBEdit7 = new DBCurrencyEdit(p, QStringLiteral("DBEdit7"), nullptr, QStringLiteral("ACRESCIMO1"));
    DBEdit8 = new DBCurrencyEdit(p, QStringLiteral("DBEdit8"), nullptr, QStringLiteral("ACRESCIMO2"));
    p->AddRow(QStringLiteral("Acréscimo"), Linha(p, {DBEdit7, DBEdit8}));
    DBEdit9 = new DBCurrencyEdit(p, QStringLiteral("DBEdit9"), nullptr, QStringLiteral("DESCONTO1"));
    DBEdit10 = new DBCurrencyEdit(p, QStringLiteral("DBEdit10"), nullptr, QStringLiteral("DESCONTO2"));
    p->AddRow(QStringLiteral("Desconto"), Linha(p, {DBEdit9, DBEdit10}));

    // The table holds addresses of the members, so one loop can create the widgets and store them.
    // Its order is also that of contas_, which FormShow matches by index: additions 1 and 2, then
    // discounts 1 and 2. A further row would need room in contas_ and an entry there.
    const struct {
        DBEdit **campo;
        SpeedButton **botao;
        Label **descricao;
        const char *nomeCampo, *nomeBotao, *nomeDescricao, *coluna, *rotulo;
    } contas[] = {
        {&DBEdit11, &b_ca1, &Label22, "DBEdit11", "b_ca1", "Label22", "CONTA_CA1", "Conta Acréscimo 1"},
        {&DBEdit12, &b_ca2, &Label1, "DBEdit12", "b_ca2", "Label1", "CONTA_CA2", "Conta Acréscimo 2"},
        {&DBEdit13, &b_cd1, &Label2, "DBEdit13", "b_cd1", "Label2", "CONTA_CD1", "Conta Desconto 1"},
        {&DBEdit14, &b_cd2, &Label3, "DBEdit14", "b_cd2", "Label3", "CONTA_CD2", "Conta Desconto 2"},
    };
    int i = 0;
    for (const auto &c : contas) {
        *c.campo = new DBEdit(p, QString::fromLatin1(c.nomeCampo), nullptr, QString::fromLatin1(c.coluna));
        (*c.campo)->setFixedWidth(140);
        *c.botao = new SpeedButton(p, QString::fromLatin1(c.nomeBotao), QStringLiteral("..."));
        *c.descricao = new Label(p, QString::fromLatin1(c.nomeDescricao), QString());
        p->AddRow(QString::fromUtf8(c.rotulo), Linha(p, {*c.campo, *c.botao, *c.descricao}));
        LigaTeclaF3(*c.campo, *c.botao);
        // The handlers capture this pointer by value because the table they come from is a local
        // that no longer exists when they run.
        DBEdit *campo = *c.campo;
        (*c.botao)->OnClick = [this, campo](QObject *) { PesquisaConta(campo); };
        campo->OnExit = [this, campo](QObject *) { MostraDescricaoConta(campo); };
        contas_[i++] = {*c.campo, *c.botao, *c.descricao};
    }
    AdrockDBDateTimeEdit1 = Campo<DBDateEdit>(p, QStringLiteral("AdrockDBDateTimeEdit1"), QStringLiteral("Data"),
                                              QStringLiteral("DATA"));
    // Disabled here, so the test in FormShow normally passes over the date and puts the first
    // focus on an amount.
    AdrockDBDateTimeEdit1->setEnabled(false);
    DBMemo1 = Campo<DBMemo>(p, QStringLiteral("DBMemo1"), QStringLiteral("Observações"), QStringLiteral("OBSERVACAO"));
    DBMemo1->setFixedHeight(60);
    LimitaTexto(DBMemo1, 512);

    for (DBEdit *e : {DBEdit1, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        e->OnExit = [this](QObject *) { Atualiza_Valor(); };
    // The clicked signal comes from the user and not from setChecked, so FormShow has to call
    // Verifica_Opcao itself for the first state.
    QObject::connect(RadioBruto, &QRadioButton::clicked, this, [this] { Verifica_Opcao(); });
    QObject::connect(RadioLiquido, &QRadioButton::clicked, this, [this] { Verifica_Opcao(); });
    resize(560, 430);
}

// These labels are plain captions, not bound to the dataset, so they keep the previous line's
// texts until this runs. FormShow calls it at each showing.
void TF_Recebimento_Titulo_Banco_Detalhe::mostraTextos()
{
    if (!MainTable || !MainTable->Active())
        return;
    DataSet &d = *MainTable;
    DBText1->SetCaption(texto(d, "CODIGO_ESPECIE"));
    DBText2->SetCaption(texto(d, "NUMERO_TITULO"));
    const Field &vencimento = d.FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    DBText3->SetCaption(vencimento.IsNull() ? QString() : DateToStr(vencimento.AsDateTime()));
    DBText4->SetCaption(FormatCurr(QStringLiteral("##,###,##0.00"), valor(d, "VALOR")));
    DBText5->SetCaption(FormatCurr(QStringLiteral("##,###,##0.00"), valor(d, "VALOR_ABERTO")));
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormShow(QObject *Sender)
{
    // An earlier showing may have left the net field disabled, and a disabled widget cannot take
    // the focus if it is picked just below as the first field.
    DBEdit6->setEnabled(true);
    if (AdrockDBDateTimeEdit1->isEnabled())
        FirstTabField = AdrockDBDateTimeEdit1;
    else
        FirstTabField = RadioBruto->isChecked() ? DBEdit1 : DBEdit6;
    TF_DetailGrid2::FormShow(Sender);
    // Lines come from the settlement, so both ways of adding one, button and menu item, are
    // closed.
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    Verifica_Opcao();

    Query permissoes(QStringLiteral("Data_Base"));
    permissoes.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::PermissoesLinha));
    permissoes.ParamByName(QStringLiteral("empresa")).SetAsInteger(liquidacao_->EmpresaLocal());
    permissoes.Open();
    // Only the value 1 permits. With no row for the company every answer is false, and all
    // accounts, additions and discounts stay locked.
    const auto permite = [&](const char *coluna) {
        return !permissoes.IsEmpty() && permissoes.FieldByName(QString::fromLatin1(coluna)).AsInteger() == 1;
    };
    const bool contas[] = {permite("REC_ACRESCIMO1_PERMITE_CONTA"), permite("REC_ACRESCIMO2_PERMITE_CONTA"),
                           permite("REC_DESCONTO1_PERMITE_CONTA"), permite("REC_DESCONTO2_PERMITE_CONTA")};
    for (int i = 0; i < 4; ++i) {
        contas_[i].Campo->setEnabled(contas[i]);
        contas_[i].Botao->SetEnabled(contas[i]);
    }
    DBEdit7->setEnabled(permite("REC_ACRESCIMO1_PERMITE_VALOR"));
    DBEdit8->setEnabled(permite("REC_ACRESCIMO2_PERMITE_VALOR"));
    DBEdit9->setEnabled(permite("REC_DESCONTO1_PERMITE_VALOR"));
    DBEdit10->setEnabled(permite("REC_DESCONTO2_PERMITE_VALOR"));
    if (permissoes.IsEmpty()) {
        // Without parameters the gross and net amounts stay as prepared too.
        DBEdit1->setEnabled(false);
        DBEdit6->setEnabled(false);
    }
    // The radios are locked along with the amounts because a click on one would run Verifica_Opcao
    // and open an amount field again. This block comes last so that it overrides the permissions
    // above.
    RadioBruto->setEnabled(!somente_contas);
    RadioLiquido->setEnabled(!somente_contas);
    if (somente_contas)
        for (DBEdit *e : {DBEdit1, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
            e->setEnabled(false);
    for (const Conta &c : contas_)
        MostraDescricaoConta(c.Campo);
    mostraTextos();
}

// Exactly one of gross and net is open at a time; the other is the one Atualiza_Valor computes.
void TF_Recebimento_Titulo_Banco_Detalhe::Verifica_Opcao()
{
    const bool bruto = RadioBruto->isChecked();
    DBEdit1->setEnabled(bruto);
    DBEdit6->setEnabled(!bruto);
}

// The checked radio names the amount the clerk gives, and the other is the target: with RadioBruto
// checked VALOR_LIQUIDO is written, otherwise VALOR_BRUTO. Additions and discounts are read from
// the row too, which is why leaving any of those fields also leads here.
void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor()
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return;
    DataSet &d = *MainTable;
    const ValoresLinha v = valoresDe(d);
    const bool bruto = RadioBruto->isChecked();
    const Currency novo = bruto ? LiquidoDoBruto(v) : BrutoDoLiquido(v);
    Field &campo = d.FieldByName(bruto ? QStringLiteral("VALOR_LIQUIDO") : QStringLiteral("VALOR_BRUTO"));
    // An amount that does not change is not written, so an untouched line
    // is not taken for an edited one when the window closes.
    if (!campo.IsNull() && campo.AsCurrency() == novo)
        return;
    // A field can be written only while the row is being edited; a row already in edit is left in
    // that state.
    if (d.State() == DataSetState::Browse)
        d.Edit();
    campo.SetAsCurrency(novo);
}

void TF_Recebimento_Titulo_Banco_Detalhe::PesquisaConta(DBEdit *Conta)
{
    Conta->setFocus(Qt::OtherFocusReason);
    const Variant conta = PesquisaSQL(QString::fromUtf8(LiquidacaoSQL::PesquisaConta), 2, true, [this](Query &q) {
        q.ParamByName(QStringLiteral("empresa")).SetAsInteger(liquidacao_->EmpresaLocal());
    });
    if (conta.isNull())
        return;
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    // The column name is taken from the edit itself, so one routine serves all four accounts.
    // Writing to the field fires no exit event, hence the direct call for the description.
    MainTable->FieldByName(Conta->DataField()).SetAsString(conta.toString());
    MostraDescricaoConta(Conta);
}

void TF_Recebimento_Titulo_Banco_Detalhe::MostraDescricaoConta(DBEdit *Conta)
{
    // The word struct is needed: the parameter Conta hides the type of the same name.
    for (const struct Conta &c : contas_) {
        if (c.Campo != Conta)
            continue;
        const QString numero = Conta->Text().trimmed();
        QString descricao;
        if (!numero.isEmpty()) {
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::DescricaoConta));
            q.ParamByName(QStringLiteral("conta")).SetAsString(numero);
            q.ParamByName(QStringLiteral("empresa")).SetAsInteger(liquidacao_->EmpresaLocal());
            q.Open();
            if (!q.IsEmpty())
                descricao = q.Fields(0).AsString();
        }
        // Set even when nothing was found, so a blank or unknown account clears the description of
        // the one before it.
        c.Descricao->SetCaption(descricao);
    }
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_GravaClick(QObject *)
{
    // Saving may start while an edit still has the focus, so its exit handling is run first.
    // Otherwise the amounts below could be computed from a value not yet taken over.
    ExecutaOnExit();
    Atualiza_Valor();
    DataSet &d = *MainTable;
    // Atualiza_Valor returns without opening the row when the amount is unchanged, so the state
    // has to be tested again before the sums are written.
    if (d.State() == DataSetState::Browse)
        d.Edit();
    const ValoresLinha v = valoresDe(d);
    // The two parts are kept and their sum is stored beside them for the grid: additions of 3.00
    // and 1.50 give ACRESCIMOS 4.50.
    d.FieldByName(QStringLiteral("ACRESCIMOS")).SetAsCurrency(v.Acrescimo1 + v.Acrescimo2);
    d.FieldByName(QStringLiteral("DESCONTOS")).SetAsCurrency(v.Desconto1 + v.Desconto2);
    // A non-empty result is the message itself. The Abort comes before Grava and Close, so the
    // window stays open on the line with its changes not yet posted.
    const QString falta = ContaQueFalta(v, DBEdit11->Text(), DBEdit12->Text(), DBEdit13->Text(), DBEdit14->Text());
    if (!falta.isEmpty()) {
        Dialogs::MessageDlg(falta, MsgDlgType::Error, mbOK);
        throw Abort();
    }
    // Here the row is not posted by this window. Grava is skipped, so the Tag it would have set is
    // set by hand.
    if (liquidacao_->devolucao) {
        Tag = 1;
        Close();
        return;
    }
    Grava();
    Close();
}

void TF_Recebimento_Titulo_Banco_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
    // A line saved is a confirmed line, whichever button led to the save.
    Tag = 1;
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick(QObject *Sender)
{
    ExecutaOnExit();
    Atualiza_Valor();
    // Cleared before the base handler and not after it: if that handler ends in a save, Grava
    // raises Tag to 1 and the line still counts as confirmed.
    Tag = 0;
    TF_DetailGrid2::B_SairClick(Sender);
}

void TF_Recebimento_Titulo_Banco_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    // With devolucao the closing step of TF_DetailGrid2 is passed over and the one of
    // TF_Global_Form is called directly, so the row, possibly still in edit, does not go through
    // the detail grid's closing.
    if (liquidacao_->devolucao) {
        TF_Global_Form::FormClose(Sender, Action);
        return;
    }
    TF_DetailGrid2::FormClose(Sender, Action);
}
