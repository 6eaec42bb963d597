// "Títulos Liquidados" of the settlement window: the settlement acts of a
// period (a payment of one title, a bank movement, a pre-dated cheque, a
// conversion) with the titles each settled; undo of a whole act, one title
// taken out of a bank movement, the ledger accounts of a settled line, and
// the promissory notes of a conversion's new titles.

#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "receivables/settlement/LiquidacaoSQL.h"

#include "boleto/recebimento/U_RRelatorioNotaPromissoria.h"
#include "foundation/RegistroSQL.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

// A null key reads as 0, so AtoAtual can hand plain numbers to AtoDaBaixa; a row without a
// pre-dated cheque passes 0 for CHEQUE_PRE.
qint64 chaveDe(const DataSet &d, const char *coluna)
{
    const Field &f = d.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? 0 : f.Value().toInt64();
}

// Runs one undo statement bound through its :chave parameter, inside whatever transaction is open
// on Data_Base, so b_cancelarClick and SpeedButton2Click call it from within executaNaTransacao.
// The count of affected rows is not handed back; a step that depends on it needs its own Query, as
// the removal of a title does.
void executa(const char *Sql, const Variant &Chave)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    q.ParamByName(QStringLiteral("chave")).SetValue(Chave);
    q.ExecSQL();
}

} // namespace

// Builds the page and wires its events without opening a query: the write-off types are read when
// the page is first shown, the acts when the clerk runs the search.
void TF_Recebimento_Titulo::montaLiquidados()
{
    using namespace Construtores;
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), QStringLiteral("Títulos Liquidados"));
    Panel *p = TabSheet2;

    Q_Tipo_Baixa = new Query(QStringLiteral("Data_Base"), this);
    Q_Tipo_Baixa->setObjectName(QStringLiteral("Q_Tipo_Baixa"));
    Q_Tipo_Baixa->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TiposBaixaLiquidados));
    Q_Baixa = new Query(QStringLiteral("Data_Base"), this);
    Q_Baixa->setObjectName(QStringLiteral("Q_Baixa"));
    Q_Baixa->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Baixas));
    // Q_Linhas gets no SQL here, because its text depends on the kind of act; baixaMudou sets it
    // for the current row.
    Q_Linhas = new Query(QStringLiteral("Data_Base"), this);
    Q_Linhas->setObjectName(QStringLiteral("Q_Linhas"));

    AdrockDateTimeEdit1 = new Edit(p, QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = new Edit(p, QStringLiteral("AdrockDateTimeEdit2"));
    for (Edit *d : {AdrockDateTimeEdit1, AdrockDateTimeEdit2}) {
        d->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
        d->setFixedWidth(110);
    }
    auto *a = new Label(p, QStringLiteral("LabelPeriodoLiquidados"), QStringLiteral("a"));
    DBLookupComboBox2 = new ComboBox(p, QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setMinimumWidth(220);
    SpeedButton1 = new SpeedButton(p, QStringLiteral("SpeedButton1"), QStringLiteral("Executa Consulta"));
    p->AddRow(QStringLiteral("Período"), Linha(p, {AdrockDateTimeEdit1, a, AdrockDateTimeEdit2}));
    p->AddRow(QStringLiteral("Tipo Baixa"), Linha(p, {DBLookupComboBox2, SpeedButton1}));

    Panel *movimento = Grupo(p, QStringLiteral("Movimento"));
    DBGrid1 = new DBGrid(movimento, QStringLiteral("DBGrid1"), Q_Baixa);
    // A null format leaves the column without a display format. The titles go through fromUtf8
    // because of their accents, while the field names are plain ASCII.
    const struct {
        const char *campo, *titulo, *formato;
    } atos[] = {{"DATA", "Data", nullptr},         {"CODIGO_TIPO_BAIXA", "Tipo", nullptr},
                {"ESPECIE", "Esp.", nullptr},      {"DOCUMENTO", "Documento", nullptr},
                {"DESCRICAO_HISTORICO", "Histórico", nullptr}, {"VALOR", "Valor", "##,###,##0.00"}};
    for (const auto &c : atos)
        DBGrid1->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), 0,
                           c.formato ? QString::fromLatin1(c.formato) : QString());
    DBGrid1->SetReadOnly(true);
    movimento->AddRow(DBGrid1);
    QWidget *barraAtos = Barra(movimento);
    b_cancelar = Botao(barraAtos, QStringLiteral("b_cancelar"), QStringLiteral("C&ancelar"));
    B_Imprime = Botao(barraAtos, QStringLiteral("B_Imprime"), QStringLiteral("Im&prime"),
                      QStringLiteral("Imprime os titulos"));
    LabelQuantidade = new Label(movimento, QStringLiteral("LabelQuantidade"), QString());
    LabelValorTotal = new Label(movimento, QStringLiteral("LabelValorTotal"), QString());
    movimento->AddRow(QStringLiteral("Quantidade"), Linha(movimento, {LabelQuantidade}));
    movimento->AddRow(QStringLiteral("Valor Total"), Linha(movimento, {LabelValorTotal}));

    Panel *detalhes = Grupo(p, QStringLiteral("Detalhes do Movimento"));
    DBGrid2 = new DBGrid(detalhes, QStringLiteral("DBGrid2"), Q_Linhas);
    // The flag marks the four money columns, which are shown with the format ",0.00".
    const struct {
        const char *campo, *titulo;
        bool valor;
    } linhas[] = {{"CODIGO_ESPECIE", "Espécie", false}, {"NUMERO_TITULO", "Título", false},
                  {"CODIGO_CLIENTE", "Cliente", false},  {"DESCRICAO", "Sacado", false},
                  {"VALOR_BRUTO", "Bruto", true},        {"ACRESCIMOS", "Acrésc.", true},
                  {"DESCONTOS", "Desc.", true},          {"VALOR_LIQUIDO", "Líquido", true}};
    for (const auto &c : linhas)
        DBGrid2->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), 0,
                           c.valor ? QStringLiteral(",0.00") : QString());
    DBGrid2->SetReadOnly(true);
    detalhes->AddRow(DBGrid2);
    QWidget *barraLinhas = Barra(detalhes);
    SpeedButton2 = Botao(barraLinhas, QStringLiteral("SpeedButton2"), QStringLiteral("Ca&ncelar"));
    b_modifica = Botao(barraLinhas, QStringLiteral("b_modifica"), QStringLiteral("&Modifica"));
    // No act is on show yet, so nothing can be undone, printed or changed. baixaAberta and
    // baixaMudou switch the buttons from here on.
    for (SpeedButton *b : {b_cancelar, B_Imprime, SpeedButton2, b_modifica})
        b->SetEnabled(false);

    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenuLiquidados"));
    menu->Add(QStringLiteral("MenuItem2"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
              [this](QObject *) { Close(); });
    menu->Add(QStringLiteral("ExecutaConsulta2"), QStringLiteral("Executa Consulta"), QKeySequence(Qt::Key_F9),
              [this](QObject *s) {
                  // The shortcut does not pass through the button, so a hidden button has to block
                  // F9 here.
                  if (SpeedButton1->Visible())
                      SpeedButton1Click(s);
              });
    RegisterMenu(menu, TabSheet2);

    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    b_cancelar->OnClick = [this](QObject *s) { b_cancelarClick(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    b_modifica->OnClick = [this](QObject *s) { b_modificaClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    // A double click reaches the grid even while the button is disabled, hence the test of its
    // state.
    DBGrid2->OnDblClick = [this](QObject *s) {
        if (b_modifica->Enabled() && b_modifica->Visible())
            b_modificaClick(s);
    };
    DBGrid1->OnTitleClick = [this](DBGridColumn *Column) { OrdenaGridPorColuna(DBGrid1, Column); };
    DBGrid2->OnTitleClick = [this](DBGridColumn *Column) { OrdenaGridPorColuna(DBGrid2, Column); };
    // Opening and moving are handled apart: baixaAberta also covers a result without rows and
    // fills the totals, while baixaMudou reloads the titles for the act the cursor lands on.
    Q_Baixa->AfterOpen += [this](DataSet &) { baixaAberta(); };
    Q_Baixa->AfterScroll += [this](DataSet &) { baixaMudou(); };
}

// The kind of act is derived from the keys of the current row; with the list closed or empty it is
// Nenhum, which the callers treat as nothing to do. A single payment and a conversion both keep
// their key in SEQUENCIAL_RECEBIMENTO_FATURA, so that column cannot tell them apart and TITULO is
// passed along with it.
AtoLiquidacao TF_Recebimento_Titulo::AtoAtual() const
{
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty())
        return AtoLiquidacao::Nenhum;
    return AtoDaBaixa(chaveDe(*Q_Baixa, "SEQUENCIAL_RECEBIMENTO_FATURA"), chaveDe(*Q_Baixa, "TITULO"),
                      chaveDe(*Q_Baixa, "MOVIMENTO_BANCARIO"), chaveDe(*Q_Baixa, "CHEQUE_PRE"));
}

// On the first page the details button follows the list of open titles; on the other page it is
// off, and the search fields get their starting values.
void TF_Recebimento_Titulo::PageControl1Change(QObject *)
{
    if (PageControl1->ActivePage() == TabSheet1) {
        b_detalhes->SetEnabled(Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty());
        return;
    }
    b_detalhes->SetEnabled(false);
    DateTime vazio;
    // The period of the first page is taken over when the end date here is not a valid date and
    // ComboBox1 stands at index 3. A valid end date keeps both fields, so a period the clerk typed
    // survives switching pages.
    if (!TryStrToDate(AdrockDateTimeEdit2->Text(), vazio) && ComboBox1->ItemIndex() == 3) {
        AdrockDateTimeEdit1->SetText(DateEdit1->Text());
        AdrockDateTimeEdit2->SetText(DateEdit2->Text());
    }
    // The open query marks the list as loaded: later visits skip this block and keep the type the
    // clerk chose.
    if (!Q_Tipo_Baixa->Active()) {
        Q_Tipo_Baixa->Open();
        DBLookupComboBox2->clear();
        for (Q_Tipo_Baixa->First(); !Q_Tipo_Baixa->Eof(); Q_Tipo_Baixa->Next())
            DBLookupComboBox2->addItem(Q_Tipo_Baixa->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                       Q_Tipo_Baixa->FieldByName(QStringLiteral("CODIGO_TIPO_BAIXA")).AsInteger());
        // The entry with code 0 is preselected. Without one, findData gives -1 and nothing is
        // selected, which SpeedButton1Click also turns into type 0.
        DBLookupComboBox2->SetItemIndex(DBLookupComboBox2->findData(0));
    }
}

// Binds the period, company, local and type and opens Q_Baixa; the totals, buttons and titles then
// follow from its AfterOpen handler.
void TF_Recebimento_Titulo::SpeedButton1Click(QObject *)
{
    // Both dates are converted before the query is closed, so a text that is no date raises its
    // error while the previous result is still on screen.
    const DateTime inicial = StrToDate(AdrockDateTimeEdit1->Text());
    const DateTime final_ = StrToDate(AdrockDateTimeEdit2->Text());
    Q_Baixa->Close();
    Q_Baixa->ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(inicial);
    Q_Baixa->ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(final_);
    Q_Baixa->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSelecionada(DBLookupComboBox3));
    // In return mode the local comes from the settlement itself, otherwise from EmpresaLocal().
    // The Variant around the latter gives both branches one type.
    Q_Baixa->ParamByName(QStringLiteral("LOCAL")).SetValue(devolucao ? EmpresaLiquidacao() : Variant(EmpresaLocal()));
    const QVariant tipo = DBLookupComboBox2->currentData();
    Q_Baixa->ParamByName(QStringLiteral("TIPO_BAIXA")).SetAsInteger(tipo.isValid() ? tipo.toInt() : 0);
    Q_Baixa->Open();
}

// Sets what depends on the whole result. Undoing an act needs permite_cancelar to be 1, and
// b_cancelar gets its state here alone, not on each scroll.
void TF_Recebimento_Titulo::baixaAberta()
{
    const bool linhas = !Q_Baixa->IsEmpty();
    b_cancelar->SetEnabled(linhas && permite_cancelar == 1);
    b_modifica->SetEnabled(linhas);
    // Count and total are read from the current row, not added up here, so the query has to
    // deliver them with its rows.
    LabelQuantidade->SetCaption(linhas ? Q_Baixa->FieldByName(QStringLiteral("QUANTIDADE_TOTAL")).AsString() : QString());
    LabelValorTotal->SetCaption(
        linhas ? FormatCurr(QStringLiteral("##,###,##0.00"), Q_Baixa->FieldByName(QStringLiteral("VALOR_TOTAL")).AsCurrency())
               : QString());
    // Without this branch the titles of the act shown before would stay in the lower grid after a
    // search that finds nothing.
    if (!linhas) {
        Q_Linhas->Close();
        SpeedButton2->SetEnabled(false);
        B_Imprime->setVisible(false);
        return;
    }
    // Loads the titles of the first act. It also has the last word on b_modifica, replacing the
    // state set above with the one for this kind of act.
    baixaMudou();
}

// Reloads the lower grid and the buttons for the act under the cursor.
void TF_Recebimento_Titulo::baixaMudou()
{
    const AtoLiquidacao ato = AtoAtual();
    const char *sql = nullptr;
    Variant chave;
    // Each kind has its own SQL and key column. Fatura and Conversao share the key column but not
    // the SQL, so a wrong kind would look the same number up in the wrong place.
    switch (ato) {
    case AtoLiquidacao::Fatura:
        sql = LiquidacaoSQL::LinhasFatura;
        chave = Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value();
        break;
    case AtoLiquidacao::Movimento:
        sql = LiquidacaoSQL::LinhasMovimento;
        chave = Q_Baixa->FieldByName(QStringLiteral("MOVIMENTO_BANCARIO")).Value();
        break;
    case AtoLiquidacao::Cheque:
        sql = LiquidacaoSQL::LinhasCheque;
        chave = Q_Baixa->FieldByName(QStringLiteral("CHEQUE_PRE")).Value();
        break;
    case AtoLiquidacao::Conversao:
        sql = LiquidacaoSQL::LinhasConversao;
        chave = Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value();
        break;
    case AtoLiquidacao::Nenhum:
        break;
    }
    // The query is closed before its text changes, and it stays closed when the act is Nenhum.
    Q_Linhas->Close();
    if (sql) {
        Q_Linhas->SQL.SetText(QString::fromUtf8(sql));
        Q_Linhas->ParamByName(QStringLiteral("chave")).SetValue(chave);
        Q_Linhas->Open();
    }
    // BotoesDoAto decides from the kind and the permission. Print is hidden as well as disabled
    // where it does not apply.
    const BotoesAto botoes = BotoesDoAto(ato, permite_cancelar == 1);
    b_modifica->SetEnabled(botoes.Modifica);
    SpeedButton2->SetEnabled(botoes.RetiraTitulo);
    B_Imprime->setVisible(botoes.Imprime);
    B_Imprime->SetEnabled(botoes.Imprime);
}

// Runs the work in the open transaction (one is started when none is);
// commits it except in return mode, where the caller commits. A failure
// rolls the whole transaction back and reaches the error window.
void TF_Recebimento_Titulo::executaNaTransacao(const std::function<void()> &Trabalho)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // An open transaction is joined, not nested, so earlier work of the caller shares the fate of
    // this one.
    if (!base->InTransaction())
        base->StartTransaction();
    try {
        Trabalho();
    } catch (...) {
        // The state is asked again because the work may have ended the transaction itself. The
        // rethrow then keeps the callers from refreshing their lists as if the work had succeeded.
        if (base->InTransaction())
            base->Rollback();
        throw;
    }
    // In return mode the changes and any row locks stay pending until the caller ends the
    // transaction.
    if (!devolucao)
        base->Commit();
}

// Undoes the current act as a whole, in one transaction, after the clerk confirms; how many
// statements that takes depends on the kind.
void TF_Recebimento_Titulo::b_cancelarClick(QObject *Sender)
{
    const AtoLiquidacao ato = AtoAtual();
    // The permission is tested here too, so the rule does not rest on the state of the button
    // alone.
    if (ato == AtoLiquidacao::Nenhum || permite_cancelar != 1)
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja Realmente Cancelar a Baixa ?"), MsgDlgType::Confirmation,
                            mbYes | mbNo) != ModalResult::Yes)
        return;
    executaNaTransacao([&] {
        switch (ato) {
        case AtoLiquidacao::Fatura:
            executa(LiquidacaoSQL::DesfazFatura, Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value());
            break;
        case AtoLiquidacao::Movimento: {
            const Variant movimento = Q_Baixa->FieldByName(QStringLiteral("MOVIMENTO_BANCARIO")).Value();
            // The receipts carry the key of their movement, so they are undone first and the
            // movement after them.
            executa(LiquidacaoSQL::DesfazRecebimentosMovimento, movimento);
            executa(LiquidacaoSQL::DesfazMovimento, movimento);
            break;
        }
        case AtoLiquidacao::Cheque:
            executa(LiquidacaoSQL::DesfazCheque, Q_Baixa->FieldByName(QStringLiteral("CHEQUE_PRE")).Value());
            break;
        case AtoLiquidacao::Conversao: {
            const Variant conversao = Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value();
            // As with the movement, the dependent items go before the conversion they belong to.
            executa(LiquidacaoSQL::DesfazItensConversao, conversao);
            executa(LiquidacaoSQL::DesfazConversao, conversao);
            break;
        }
        case AtoLiquidacao::Nenhum:
            break;
        }
    });
    Reativa_Sql(Sender);
    // Reopening reuses the parameters of the last search, so the list keeps that period even if
    // the date fields have been edited since. AfterOpen then renews totals, titles and buttons.
    Q_Baixa->Close();
    Q_Baixa->Open();
}

// Takes one title out of a bank movement: lock the movement, remove the receipt, reopen the title,
// then bring the movement to the new total or delete it when no title is left. The other kinds of
// act are undone whole, by b_cancelarClick.
void TF_Recebimento_Titulo::SpeedButton2Click(QObject *Sender)
{
    if (AtoAtual() != AtoLiquidacao::Movimento || !SpeedButton2->Enabled() || !Q_Linhas->Active() ||
        Q_Linhas->IsEmpty())
        return;
    const Variant movimento = Q_Baixa->FieldByName(QStringLiteral("MOVIMENTO_BANCARIO")).Value();
    const Variant titulo = Q_Linhas->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    bool semTitulos = false;
    bool retirado = true;
    executaNaTransacao([&] {
        // The movement is locked before its receipts are touched. Otherwise two clerks removing
        // different titles could each sum while the other's receipt still counted, and the
        // movement would end with a wrong value or without titles.
        Query trava(QStringLiteral("Data_Base"));
        trava.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TravaMovimento));
        trava.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
        trava.Open();
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::RetiraRecebimento));
        q.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
        q.ParamByName(QStringLiteral("titulo")).SetValue(titulo);
        q.ExecSQL();
        // Another clerk took it out already (the list shown is older): the
        // title may have been settled again since, and is left as it is.
        retirado = q.RowsAffected() > 0;
        // This leaves the work without an error, so executaNaTransacao commits as usual, with
        // nothing changed.
        if (!retirado)
            return;
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::ReabreTitulo));
        q.ParamByName(QStringLiteral("titulo")).SetValue(titulo);
        q.ExecSQL();
        // The sum runs after the removal and in the same transaction, so it covers the remaining
        // titles. With receipts of 104.00 and 200.00, removing the first leaves a count of 1 and
        // 200.00 as the movement's value; removing the second as well gives a count of 0. The
        // count decides, not the sum, because a remaining receipt may have a net value of zero.
        Query soma(QStringLiteral("Data_Base"));
        soma.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::SomaLiquido));
        soma.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
        soma.Open();
        semTitulos = soma.FieldByName(QStringLiteral("CONTADOR")).AsInteger() == 0;
        if (semTitulos) {
            executa(LiquidacaoSQL::DesfazMovimento, movimento);
        } else {
            q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::ValorMovimento));
            q.ParamByName(QStringLiteral("valor")).SetValue(soma.FieldByName(QStringLiteral("VALOR")).Value());
            q.ParamByName(QStringLiteral("movimento")).SetValue(movimento);
            q.ExecSQL();
        }
    });
    // The title number comes from the row still on screen, so the message has to come before the
    // lists are reopened.
    if (!retirado)
        Dialogs::MessageDlg(QStringLiteral("O título %1 já foi retirado deste movimento por outro usuário. Nada foi alterado.")
                                .arg(Q_Linhas->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString()),
                            MsgDlgType::Error, mbOK);
    // The acts are read again when the movement is gone or the list proved outdated. Otherwise
    // reloading the titles is enough, and the clerk keeps the place in the list of acts.
    if (semTitulos || !retirado) {
        Q_Baixa->Close();
        Q_Baixa->Open();
    } else {
        Q_Linhas->Close();
        Q_Linhas->Open();
    }
    Reativa_Sql(Sender);
}

// Borrows the work-row dataset to edit the ledger accounts of the selected line, then gives it
// back.
void TF_Recebimento_Titulo::b_modificaClick(QObject *)
{
    const AtoLiquidacao ato = AtoAtual();
    if (!b_modifica->Enabled() || !Q_Linhas->Active() || Q_Linhas->IsEmpty())
        return;
    // The SELECT and the table description must belong to the same kind of act: the first loads
    // the line, the second supplies the commands that write it back.
    const char *sql = nullptr;
    const TabelaGravada *tabela = nullptr;
    switch (ato) {
    case AtoLiquidacao::Fatura:
        sql = LiquidacaoSQL::CorrecaoFatura;
        tabela = &LiquidacaoSQL::ContasFatura;
        break;
    case AtoLiquidacao::Movimento:
        sql = LiquidacaoSQL::CorrecaoMovimento;
        tabela = &LiquidacaoSQL::ContasMovimento;
        break;
    case AtoLiquidacao::Cheque:
        sql = LiquidacaoSQL::CorrecaoCheque;
        tabela = &LiquidacaoSQL::ContasCheque;
        break;
    // Neither has a line to correct here, and returning now leaves the work-row dataset untouched.
    case AtoLiquidacao::Conversao:
    case AtoLiquidacao::Nenhum:
        return;
    }
    // The work-row dataset reads the settled line for the line window and
    // writes only its accounts; it is the work rows' again afterwards.
    Query &w = *DS_Recebimento_Titulo;
    // The destructor runs on a normal return and on an exception alike, so a failing Open or an
    // aborted edit cannot leave the settlement working on the SQL of a settled line. It restores
    // the text and the update commands but leaves the dataset closed.
    struct Restaura {
        TF_Recebimento_Titulo *janela;
        ~Restaura()
        {
            Query &w = *janela->DS_Recebimento_Titulo;
            w.Close();
            w.SQL.SetText(janela->sql_anterior);
            ComandosDaTabela(LiquidacaoSQL::TabelaTrabalho).Aplica(janela->Upd_Recebimento_Titulo);
        }
    } restaura{this};
    w.Close();
    w.SQL.SetText(QString::fromUtf8(sql));
    ComandosDaTabela(*tabela).Aplica(Upd_Recebimento_Titulo);
    // The SQL for the lines gives its key under the one name CHAVE_LINHA, so no case by kind is
    // needed here.
    w.ParamByName(QStringLiteral("chave")).SetValue(Q_Linhas->FieldByName(QStringLiteral("CHAVE_LINHA")).Value());
    w.Open();
    // The dataset is restored as soon as this method ends, so the editing has to be finished when
    // editaLinha returns.
    editaLinha(false, true);
}

// Promissory notes exist here for the new titles of a conversion; for other acts the click does
// nothing.
void TF_Recebimento_Titulo::B_ImprimeClick(QObject *)
{
    if (AtoAtual() != AtoLiquidacao::Conversao)
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::DestinosConversao));
    q.ParamByName(QStringLiteral("chave")).SetValue(Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value());
    q.Open();
    // The keys are collected in the order of the query and handed over as one list, so a single
    // call covers all the new titles.
    QList<Variant> titulos;
    for (q.First(); !q.Eof(); q.Next())
        titulos << q.FieldByName(QStringLiteral("SEQUENCIAL")).Value();
    VisualizaNotasPromissorias(titulos);
}
