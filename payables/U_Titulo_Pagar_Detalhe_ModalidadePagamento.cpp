// The tab "Modalidade Pagamento" of the payable detail window: the payment
// modality rows of the title with their totals, the three actions that open
// the modality window on them, the defaults of a new row, the checks a row
// passes before it is stored, and the title's wallet value, which the rows
// decide and a save the user starts writes.
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "payables/TituloPagarModalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/types/Exception.h"

using namespace Construtores;

namespace {

// Decodes the literal as UTF-8, so accented captions such as "Agência" come out whole. The column
// names that also pass through it are plain ASCII, which reads the same either way.
QString S(const char *t) { return QString::fromUtf8(t); }

const QString FormatoValor = QStringLiteral("##,###,##0.00");

} // namespace

// Creates the tab's controls and wires the row query's events without opening anything.
// AbreModalidades opens the rows later, so the handlers must be attached here first or the first
// open would run without its wallet calculation.
void TF_Titulo_Pagar_Detalhe::MontaModalidades()
{
    Q_Titulo_Modalidade->SQL.SetText(TituloPagarModalidadeSQL::Lista());
    ComandosDaTabela(TituloPagarModalidadeSQL::Tabela()).Aplica(Upd_Titulo_Modalidade);
    Q_Titulo_Modalidade->SetUpdateObject(&Upd_Titulo_Modalidade);
    Q_Titulo_Modalidade->SetCachedUpdates(true);
    Q_Titulo_Modalidade->AfterOpen += [this](DataSet &d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade->AfterInsert += [this](DataSet &d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade->BeforePost += [this](DataSet &d) { Q_Titulo_ModalidadeBeforePost(d); };
    Q_Total_Modalidade = new Query(QStringLiteral("Data_Base"), this);
    Q_Total_Modalidade->setObjectName(QStringLiteral("Q_Total_Modalidade"));
    Q_Total_Modalidade->SQL.SetText(S(TituloPagarModalidadeSQL::TotalModalidade));

    DBGrid2 = new DBGrid(TabSheet4, QStringLiteral("DBGrid2"), Q_Titulo_Modalidade);
    DBGrid2->SetReadOnly(true);
    DBGrid2->AddColumn(QStringLiteral("CODIGO_BANCO_MODALIDADE"), S("Banco"), 50);
    DBGrid2->AddColumn(QStringLiteral("DESCRICAO_MODALIDADE"), S("Modalidade"), 220);
    DBGrid2->AddColumn(QStringLiteral("VALOR"), S("Valor"), 90);
    DBGrid2->AddColumn(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), S("Favorecido"), 200);
    DBGrid2->AddColumn(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), S("Banco Fav."), 70);
    DBGrid2->AddColumn(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), S("Agência"), 70);
    DBGrid2->AddColumn(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), S("Conta"), 90);
    SpeedButton1 = new SpeedButton(TabSheet4, QStringLiteral("SpeedButton1"), S("Ad&iciona"));
    SpeedButton2 = new SpeedButton(TabSheet4, QStringLiteral("SpeedButton2"), S("&Modifica"));
    SpeedButton3 = new SpeedButton(TabSheet4, QStringLiteral("SpeedButton3"), S("Excl&ui"));
    TabSheet4->AddRow(DBGrid2);
    TabSheet4->AddRow(Linha(TabSheet4, {SpeedButton1, SpeedButton2, SpeedButton3}));
    PopupMenuModalidade = new PopupMenu(this, QStringLiteral("PopupMenuModalidade"));
    // Ties each menu item to the button it stands for: the item borrows that button's caption, and
    // the key here is its shortcut.
    const struct {
        SpeedButton *botao;
        const char *nome;
        QKeySequence tecla;
    } itens[] = {{SpeedButton1, "Adiciona3", QKeySequence(Qt::Key_Insert)},
                 {SpeedButton2, "Modifica3", QKeySequence(Qt::Key_Return)},
                 {SpeedButton3, "Exclui3", QKeySequence(Qt::CTRL | Qt::Key_Delete)}};
    // The lambda copies the button pointer because i refers to the loop's element, which is gone
    // by the time the item is chosen. Testing the button first makes the shortcut obey the same
    // limits as the button itself.
    for (const auto &i : itens)
        PopupMenuModalidade->Add(QString::fromLatin1(i.nome), i.botao->Caption(), i.tecla, [b = i.botao](QObject *) {
            if (b->isEnabled())
                b->Click();
        });
    MenuDaGrade(this, PopupMenuModalidade, DBGrid2);
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    DBGrid2->OnDblClick = [this](QObject *s) {
        if (SpeedButton2->isEnabled())
            SpeedButton2Click(s);
    };
}

// Closing before the parameter is set makes the open run for the title now current. The open fires
// Q_Titulo_ModalidadeAfterOpen, so every call also refreshes the wallet value and the state of the
// buttons.
void TF_Titulo_Pagar_Detalhe::AbreModalidades()
{
    Q_Titulo_Modalidade->Close();
    Q_Titulo_Modalidade->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_Titulo_Modalidade->Open();
}

// Runs the totals query again on each call instead of reusing an earlier result, so a new row's
// defaults and the checks before a post work from current sums.
TotalModalidade TF_Titulo_Pagar_Detalhe::AbreTotalModalidade()
{
    Q_Total_Modalidade->Close();
    Q_Total_Modalidade->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_Total_Modalidade->Open();
    return LeTotalModalidade(*Q_Total_Modalidade);
}

// The wallet value is worked out here and kept; the title is neither put into
// editing nor saved by showing it (a consulted or approved title stays as
// stored). A save the user starts writes it (aplicaValorCarteira).
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(DataSet &Linha)
{
    for (const char *c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO",
                          "VALOR_OUTRAS_ENTIDADES"})
        Linha.FieldByName(S(c)).SetDisplayFormat(FormatoValor);
    DataSet &t = titulo();
    DadosCarteira d;
    d.ValorLiquido = RetornaValorLiquido();
    d.PagoSemModalidade = TotalPagoSemModalidade();
    abreBaixa();
    // The two totals come as columns of the rows themselves, so they can be read just when there
    // is a row. With none, Lancado and Rejeitado keep the defaults of DadosCarteira.
    d.TemLinhas = !Linha.IsEmpty();
    if (d.TemLinhas) {
        d.Lancado = Linha.FieldByName(QStringLiteral("VALOR_TOTAL_LANCADO")).AsFloat();
        d.Rejeitado = Linha.FieldByName(QStringLiteral("VALOR_TOTAL_REJEITADO")).AsFloat();
    }
    d.Baixado = !t.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull();
    const CarteiraTitulo c = CalculaCarteira(d);
    // Both conditions must hold: the calculation has to allow another row, and
    // v_nota_entrada_fechado has to be false.
    SpeedButton1->SetEnabled(c.PodeAdicionar && !v_nota_entrada_fechado);
    valorCarteira_ = c.ValorCarteira;
    // The title's payee can be changed here just while it has no modality rows; the first row
    // locks both the editor and its button.
    edtFavorecido->setEnabled(!d.TemLinhas);
    btnFavorecido->setEnabled(!d.TemLinhas);
}

// Writes the value kept by the last open of the rows. It does nothing if no value has been worked
// out yet or the title is not being edited.
void TF_Titulo_Pagar_Detalhe::aplicaValorCarteira()
{
    if (!valorCarteira_ || !editando())
        return;
    Field &carteira = titulo().FieldByName(QStringLiteral("VALOR_CARTEIRA"));
    // Null is tested apart from the number, so an empty wallet field is filled even when the
    // calculated value is 0. An equal value is not written again.
    if (carteira.IsNull() || carteira.AsFloat() != *valorCarteira_)
        carteira.SetAsFloat(*valorCarteira_);
    // Comes after the wallet value is set, so the net value is recalculated with the new figure in
    // place.
    Calcula_Valor_Liquido();
}

// A new row's defaults start from the title's updated value and the freshly read total of its
// modalities, together with the title's key and supplier.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(DataSet &Linha)
{
    DataSet &t = titulo();
    PadroesNovaModalidade(Linha, t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value(),
                          t.FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsFloat(), AbreTotalModalidade(),
                          t.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
}

// Collects the title's figures and the bank context for ChecaModalidade. An empty result lets the
// post go on; a refusal is shown to the user and then stops the post.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(DataSet &Linha)
{
    DataSet &t = titulo();
    ContextoModalidade c;
    c.ValorLiquido = t.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
    c.Valor = t.FieldByName(QStringLiteral("VALOR")).AsFloat();
    c.ValorAberto = t.FieldByName(QStringLiteral("VALOR_ABERTO")).AsFloat();
    c.ValorAtualizado = t.FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsFloat();
    // Must stay ahead of the totals query, so that the sum the row is checked against is read
    // after this call has dealt with the title.
    TravaTituloParaModalidades(t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    c.Total = AbreTotalModalidade();
    // Just the value 1 turns the document check on; a setting that is empty or not a number
    // converts to 0 and leaves it off.
    c.ValidaDocumento = RetornaConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() == 1;
    // The rows can be posted without the modality window; the layout is then empty and the bar
    // code callback stays unset.
    c.LeiautePagFor = F_Modalidade ? F_Modalidade->leiaute_pagfor : QString();
    if (F_Modalidade)
        c.CopiaGradeCodigoBarras = [this](DataSet &) { F_Modalidade->SetaValorCampoBoleto(true); };
    const std::optional<RecusaModalidade> r = ChecaModalidade(Linha, c);
    if (!r)
        return;
    Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
    if (!r->Campo.isEmpty() && F_Modalidade && F_Modalidade->isVisible())
        F_Modalidade->FocaColuna(r->Campo);
    // The user has already seen the reason, so the exception serves just to keep the row from
    // being posted.
    throw Abort();
}

// --- The three actions ----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::gravaAntesDaModalidade()
{
    if (devolucao()) {
        Gravar(MainTable);
        return;
    }
    // Grava can leave the title out of editing, so it is put back: the user is still working on it
    // when the modality window closes.
    Grava();
    if (!editando())
        titulo().Edit();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(QObject *)
{
    if (!SpeedButton1->isEnabled() || !editando())
        return;
    gravaAntesDaModalidade();
    abreJanelaModalidade(true);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(QObject *)
{
    if (!Q_Titulo_Modalidade->Active() || Q_Titulo_Modalidade->IsEmpty())
        return;
    // A title still being inserted is saved before the window opens on its row; one already stored
    // goes straight to the window.
    if (titulo().State() == DataSetState::Insert)
        gravaAntesDaModalidade();
    abreJanelaModalidade(false);
}

// Opens the window on a new or the current row. The two modes differ in who puts the row into
// editing: this method for a return, NovoRegistro or AlteraRegistro otherwise. Either way the rows
// are read again afterwards.
void TF_Titulo_Pagar_Detalhe::abreJanelaModalidade(bool Nova)
{
    F_Modalidade->Detalhe = this;
    if (devolucao()) {
        // The returns wizard saves the rows with the title: no framework opening.
        if (Nova)
            Q_Titulo_Modalidade->Insert();
        else
            Q_Titulo_Modalidade->Edit();
        // Assigned after Insert or Edit, so the window receives a row that is already open for
        // editing.
        F_Modalidade->MainTable = Q_Titulo_Modalidade;
        F_Modalidade->ShowModal();
    } else if (Nova) {
        F_Modalidade->NovoRegistro(Q_Titulo_Modalidade);
    } else {
        F_Modalidade->AlteraRegistro(Q_Titulo_Modalidade);
    }
    if (!v_nota_entrada_fechado && !editando())
        titulo().Edit();
    // Reopening the rows reruns the wallet calculation, which needs the title back in its editing
    // state if a later save is to write the result.
    AbreModalidades();
    AbreTotalModalidade();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(QObject *)
{
    if (!SpeedButton3->isEnabled() || !Q_Titulo_Modalidade->Active() || Q_Titulo_Modalidade->IsEmpty())
        return;
    if (devolucao()) {
        Q_Titulo_Modalidade->Delete();
    } else {
        F_Modalidade->ExcluiRegistro(Q_Titulo_Modalidade);
        // After the window's own delete the rows are read again, which also decides anew whether
        // the payee and the add button are available.
        AbreModalidades();
    }
    AbreTotalModalidade();
}
