/*
 * Turns the receipt lines of a settlement into new receivable titles for the same client. The
 * origin lines live in the settlement window's own query, while the new titles live in a
 * cached-update query of this window and are typed in a separate line editor. Inserting and
 * posting a title fires handlers that propose its values and validate it. OK compares the two
 * totals, writes the conversion and marks the window as finished; leaving any other way empties
 * both sets of rows. The entry function at the end reopens the title query before showing the
 * window, because the handlers and totals work on an open query.
 */
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"

#include "receivables/settlement/LiquidacaoSQL.h"
#include "receivables/TituloReceberDetalheRegras.h"

#include "boleto/recebimento/RecebimentoCheque.h"
#include "boleto/recebimento/U_RRelatorioNotaPromissoria.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

// The entry function at the end passes this pointer to JanelaNoGlobal. The editor's pointer below
// is set in FormCreate and handed to LiberaDoGlobal in FormDestroy, so both are meaningful just
// while a conversion window exists.
TF_Recebimento_Titulo_Conversao *F_Recebimento_Titulo_Conversao = nullptr;
TF_Recebimento_Titulo_Conversao_Detalhe *F_Recebimento_Titulo_Conversao_Detalhe = nullptr;

namespace {

// Both totals on the window go through this one mask, so they read alike: 1234.5 shows with a
// thousands separator and two decimals.
QString total(Currency Valor)
{
    return FormatCurr(QStringLiteral(",0.00"), Valor);
}

void erro(const QString &Texto)
{
    Dialogs::MessageDlg(Texto, MsgDlgType::Error, mbOK);
}

} // namespace

TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(QWidget *Owner, TF_Recebimento_Titulo *Liquidacao)
    : TFilter(Owner), liquidacao_(Liquidacao)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Recebimento_Titulo_Conversao"));
    SetCaption(QStringLiteral("Detalhes Recebimento"));
    // Without these hints the title bar offers no close, minimise or maximise button, which leads
    // the user to OK or Cancel. FormClose still handles the other ways out.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    Panel *p = Client();

    Q_Total = new Query(QStringLiteral("Data_Base"), this);
    Q_Total->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TotalConversao));
    Q_Titulo_Destino = new Query(QStringLiteral("Data_Base"), this);
    Q_Titulo_Destino->setObjectName(QStringLiteral("Q_Titulo_Destino"));
    Q_Titulo_Destino->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TitulosDestino));
    // Changes to the new titles wait in the query's cache until ApplyUpdates sends them through
    // the commands prepared here. The update object is a member of the window and the query keeps
    // its address, so it must stay in place while the query is in use.
    ComandosDaTabela(LiquidacaoSQL::TituloDestino).Aplica(Upd_Titulo_Destino);
    Q_Titulo_Destino->SetUpdateObject(&Upd_Titulo_Destino);
    Q_Titulo_Destino->SetCachedUpdates(true);

    lbCliente = new Label(p, QStringLiteral("lbCliente"), QString());
    p->AddRow(QStringLiteral("Cliente"), lbCliente);

    // Both grids show the same six columns. They differ in the caption of the title number and in
    // the column that holds the amount: VALOR_BRUTO for the origin, VALOR for the new titles.
    const auto colunas = [](DBGrid *g, const char *numero, const char *valor) {
        const struct {
            const char *campo, *titulo;
        } c[] = {{"CODIGO_EMPRESA", "Empresa"},     {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
                 {"CODIGO_ESPECIE", "Espécie"},     {"NUMERO_TITULO", numero},
                 {"DATA_VENCIMENTO", "Vencimento"}, {valor, "Valor"}};
        // The mask test compares pointers, not text. The last entry holds the very pointer passed
        // as valor, so it is the one column that gets the money mask; filling that entry from a
        // copy of the string would lose the format.
        for (const auto &x : c)
            g->AddColumn(QString::fromLatin1(x.campo), QString::fromUtf8(x.titulo), 0,
                         x.campo == valor ? QStringLiteral(",0.00") : QString());
        g->SetReadOnly(true);
    };
    Panel *origem = Grupo(p, QStringLiteral("Origem"));
    // The grid works directly on the settlement window's query. This window does not own it, and a
    // row deleted here is gone from the settlement's rows too.
    DBGrid1 = new DBGrid(origem, QStringLiteral("DBGrid1"), &liquidacao_->Q_Recebimento_Titulo());
    colunas(DBGrid1, "Número Titulo", "VALOR_BRUTO");
    origem->AddRow(DBGrid1);
    QWidget *barraOrigem = Barra(origem);
    b_exclui_origem = Botao(barraOrigem, QStringLiteral("b_exclui_origem"), QStringLiteral("E&xclui"));
    DBText1 = new Label(origem, QStringLiteral("DBText1"), QString());
    origem->AddRow(QStringLiteral("Total"), DBText1);

    Panel *destino = Grupo(p, QStringLiteral("Destino"));
    DBGrid2 = new DBGrid(destino, QStringLiteral("DBGrid2"), Q_Titulo_Destino);
    colunas(DBGrid2, "Número Título", "VALOR");
    destino->AddRow(DBGrid2);
    QWidget *barraDestino = Barra(destino);
    b_adiciona = Botao(barraDestino, QStringLiteral("b_adiciona"), QStringLiteral("&Adiciona"));
    b_modifica = Botao(barraDestino, QStringLiteral("b_modifica"), QStringLiteral("&Modifica"));
    b_exclui = Botao(barraDestino, QStringLiteral("b_exclui"), QStringLiteral("&Exclui"));
    B_Imprime = Botao(barraDestino, QStringLiteral("B_Imprime"), QStringLiteral("Im&prime"));
    lbTotalTitulo = new Label(destino, QStringLiteral("lbTotalTitulo"), QStringLiteral("0.00"));
    destino->AddRow(QStringLiteral("Total"), lbTotalTitulo);

    auto *menuOrigem = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    // The shortcut and the menu item test the button first, so disabling the button also blocks
    // these two routes to the same deletion.
    menuOrigem->Add(QStringLiteral("Exclui1"), QStringLiteral("E&xclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                    [this](QObject *s) {
                        if (b_exclui_origem->Enabled())
                            b_exclui_origemClick(s);
                    });
    MenuDaGrade(this, menuOrigem, DBGrid1);
    auto *menuDestino = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    const struct {
        const char *nome;
        SpeedButton *botao;
        QKeySequence tecla;
        void (TF_Recebimento_Titulo_Conversao::*acao)(QObject *);
    } itens[] = {{"Adiciona1", b_adiciona, QKeySequence(Qt::Key_Insert), &TF_Recebimento_Titulo_Conversao::b_adicionaClick},
                 {"Modifica1", b_modifica, QKeySequence(Qt::Key_Return), &TF_Recebimento_Titulo_Conversao::b_modificaClick},
                 {"Exclui2", b_exclui, QKeySequence(Qt::CTRL | Qt::Key_Delete), &TF_Recebimento_Titulo_Conversao::b_excluiClick}};
    for (const auto &i : itens) {
        // The button and the method pointer are copied into locals and captured by value. The
        // lambdas outlive the constructor, while the itens array and the loop variable do not.
        SpeedButton *botao = i.botao;
        const auto acao = i.acao;
        menuDestino->Add(QString::fromLatin1(i.nome), botao->Caption(), i.tecla, [this, botao, acao](QObject *s) {
            if (botao->Enabled())
                (this->*acao)(s);
        });
        botao->OnClick = [this, acao](QObject *s) { (this->*acao)(s); };
    }
    MenuDaGrade(this, menuDestino, DBGrid2);
    b_exclui_origem->OnClick = [this](QObject *s) { b_exclui_origemClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    // A double click bypasses the button, so b_modificaClick itself has to cope with a grid that
    // has no row.
    DBGrid2->OnDblClick = [this](QObject *s) { b_modificaClick(s); };
    // The label follows every opening of the query. That is why reopening it, or calling
    // TotalOrigem and ignoring the result, is enough to refresh the origin total on screen.
    Q_Total->AfterOpen += [this](DataSet &q) {
        DBText1->SetCaption(total(q.FieldByName(QStringLiteral("VALOR")).AsCurrency()));
    };
    // The remainder is taken before the dataset enters insert state, so the blank new row plays no
    // part in the sum. With an origin of 1000.00 and one title of 600.00, the next title is
    // offered 400.00. OnNewRecord then reads the value from valor_novo_titulo.
    Q_Titulo_Destino->BeforeInsert += [this](DataSet &) {
        valor_novo_titulo = TotalOrigem() - SomaColuna(*Q_Titulo_Destino, QStringLiteral("VALOR"));
    };
    Q_Titulo_Destino->OnNewRecord += [this](DataSet &d) { novoTitulo(d); };
    // An exception thrown by this handler stops the post, so a title that fails validation does
    // not enter the dataset and the user stays in the editor.
    Q_Titulo_Destino->BeforePost += [this](DataSet &d) { antesDeGravar(d); };
    resize(760, 620);
}

// The line editor is created once per conversion window and receives this window both as owner and
// as the conversion it serves. Adding, changing and deleting titles all go through it.
void TF_Recebimento_Titulo_Conversao::FormCreate(QObject *Sender)
{
    TFilter::FormCreate(Sender);
    F_Detalhe = Form::CreateForm<TF_Recebimento_Titulo_Conversao_Detalhe>(this, this);
    F_Recebimento_Titulo_Conversao_Detalhe = F_Detalhe;
}

void TF_Recebimento_Titulo_Conversao::FormDestroy(QObject *Sender)
{
    // The editor is released before the base class runs its own destruction step, the reverse of
    // the order in FormCreate.
    LiberaDoGlobal(F_Detalhe, F_Recebimento_Titulo_Conversao_Detalhe);
    TFilter::FormDestroy(Sender);
}

void TF_Recebimento_Titulo_Conversao::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    // Each showing starts unfinished, so closing the window undoes the conversion until OK or
    // Cancel has settled the matter.
    encerrada_ = false;
    Query &origens = liquidacao_->Q_Recebimento_Titulo();
    // The client comes from the current origin row, and the heading presents it as the client of
    // the whole conversion. With no origin row a null is used instead of reading a field from an
    // empty dataset.
    const Variant cliente = origens.IsEmpty() ? Variant() : origens.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.cliente"), QStringLiteral("razao_social"),
                                           QStringLiteral("codigo_cliente"), QString(), cliente);
    lbCliente->SetCaption(cliente.toString() + QStringLiteral(" - ") + (nome.isNull() ? QString() : nome.toString()));
    // Reopening rereads the origin total, and the AfterOpen handler puts it in the label.
    Q_Total->Close();
    Q_Total->Open();
    Total_Titulo();
}

// Reads the total afresh from the database on each call, so a caller sees origin rows removed
// since the last opening. The reopening also updates the label through AfterOpen.
Currency TF_Recebimento_Titulo_Conversao::TotalOrigem()
{
    Q_Total->Close();
    Q_Total->Open();
    const Field &v = Q_Total->FieldByName(QStringLiteral("VALOR"));
    // A sum over no rows comes back null, and here that counts as zero so callers can subtract and
    // compare without a test.
    return v.IsNull() ? Currency() : v.AsCurrency();
}

// Recomputes the total of the new titles from the dataset and leaves the cursor on the first
// title. It is called after each visit to the editor, saved or not, so the selected row moves back
// to the top.
void TF_Recebimento_Titulo_Conversao::Total_Titulo()
{
    lbTotalTitulo->SetCaption(total(SomaColuna(*Q_Titulo_Destino, QStringLiteral("VALOR"))));
    if (Q_Titulo_Destino->Active())
        Q_Titulo_Destino->First();
}

// --- New titles ----------------------------------------------------------------------------------------

void TF_Recebimento_Titulo_Conversao::novoTitulo(DataSet &Titulo)
{
    // Proposes the values of a new title from the current row of the origin query. The due dates
    // are not filled here, nor is the bank, so they stay for the user to enter.
    Query &origem = liquidacao_->Q_Recebimento_Titulo();
    const auto daOrigem = [&](const char *coluna) { return origem.FieldByName(QString::fromLatin1(coluna)).Value(); };
    const auto poe = [&](const char *coluna, const Variant &v) { Titulo.FieldByName(QString::fromLatin1(coluna)).SetValue(v); };
    // The key is drawn from the sequence when the row is created, not when it is posted. It
    // therefore can serve at once as the proposed title number and be shown by the editor before
    // anything is saved.
    const Variant chave = Variant(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_titulo_receber"))));
    poe("SEQUENCIAL_TITULO_RECEBER", chave);
    poe("NUMERO_TITULO", Variant(chave.toString()));
    // All three company columns receive the origin's CODIGO_EMPRESA. The origin's own local
    // company, if it differs, is not carried over.
    for (const char *c : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
        poe(c, daOrigem("CODIGO_EMPRESA"));
    poe("ORIGEM", Variant(QStringLiteral("D")));
    for (const char *c : {"CODIGO_INDICE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
        poe(c, daOrigem(c));
    // The new title is issued on the date of the settlement line, not on today's date.
    poe("DATA_EMISSAO", daOrigem("DATA"));
    // These amounts start at zero instead of null, so a title posted without touching them holds
    // real numbers.
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"})
        poe(c, Variant(Currency()));
    poe("NUMERO_TITULO_BANCO", Variant(QStringLiteral(".")));
    // One look-up serves two purposes: it proves that the NPR kind exists and brings its
    // description. If the kind is not registered, both columns stay empty and the user has to
    // choose one.
    const Variant npr = RetornaValorCampo(QStringLiteral("KAVRO_FIN.especie_titulo"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_especie"), QString(), Variant(QStringLiteral("NPR")));
    if (!npr.isNull()) {
        poe("CODIGO_ESPECIE", Variant(QStringLiteral("NPR")));
        poe("DESCRICAO_ESPECIE_TITULO", npr);
    }
    // The proposal has a floor of zero. With an origin of 1000.00 and titles that already add up
    // to 1100.00, the remainder is -100.00 and the field starts at 0.00.
    poe("VALOR", Variant(valor_novo_titulo > Currency() ? valor_novo_titulo : Currency()));
}

// Runs on each post of a new title, whether inserted or changed. It derives the internal key of
// the title's kind, then checks the cost item. Each refusal shows its own message first and then
// throws Abort, which ends the post without a second error box.
void TF_Recebimento_Titulo_Conversao::antesDeGravar(DataSet &Titulo)
{
    // The user types the kind's code, but the row also stores its internal key. The key is looked
    // up again on each post, so it follows a changed code, and it is set to null when the code was
    // cleared.
    const Field &especie = Titulo.FieldByName(QStringLiteral("CODIGO_ESPECIE"));
    Titulo.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
        .SetValue(especie.IsNull() ? Variant()
                                   : RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"),
                                                       QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                                                       QStringLiteral("CODIGO_ESPECIE"), QString(), especie.Value()));
    // The editor reads this setting each time it is shown, so the value here is the one from its
    // latest showing. Any nonzero value selects the wording about the ledger account, whereas the
    // second check further down runs only for exactly 1.
    const bool unificado = F_Detalhe && F_Detalhe->plano_contas_unificado != 0;
    const Variant empenho = Titulo.FieldByName(QStringLiteral("CODIGO_EMPENHO")).Value();
    Query grupo(QStringLiteral("Data_Base"));
    grupo.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::GrupoEmpenho));
    grupo.ParamByName(QStringLiteral("codigo_empenho")).SetValue(empenho);
    grupo.Open();
    // No row means the cost item belongs to no accepted group, and the title is refused.
    if (grupo.IsEmpty()) {
        erro(unificado ? QStringLiteral("A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")
                       : QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"));
        throw Abort();
    }
    // With the unified chart of accounts the chosen item must also be found as an account for the
    // title's own company. Changing the company on an existing title therefore can make a
    // previously accepted account fail here.
    if (F_Detalhe && F_Detalhe->plano_contas_unificado == 1 && !empenho.isNull()) {
        Query conta(QStringLiteral("Data_Base"));
        conta.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::EmpenhoContaContabil));
        conta.ParamByName(QStringLiteral("codigo_empenho")).SetValue(empenho);
        conta.ParamByName(QStringLiteral("empresa")).SetValue(Titulo.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        conta.Open();
        if (conta.IsEmpty()) {
            erro(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                                "É necessário configurá-la no cadastro de Plano de Contas! "));
            throw Abort();
        }
    }
}

void TF_Recebimento_Titulo_Conversao::b_adicionaClick(QObject *)
{
    // The editor starts the insert on this query, which sets off the chain of BeforeInsert,
    // OnNewRecord and, on saving, BeforePost wired in the constructor.
    F_Detalhe->NovoRegistro(Q_Titulo_Destino);
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_modificaClick(QObject *)
{
    // The menu key, the button and the double click all end here, so the test for a closed or
    // empty query sits in the method and not in its callers.
    if (!Q_Titulo_Destino->Active() || Q_Titulo_Destino->IsEmpty())
        return;
    F_Detalhe->AlteraRegistro(Q_Titulo_Destino);
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_excluiClick(QObject *)
{
    if (!Q_Titulo_Destino->Active() || Q_Titulo_Destino->IsEmpty())
        return;
    F_Detalhe->ExcluiRegistro(Q_Titulo_Destino);
    Total_Titulo();
}

// Takes one line out of the conversion, after a question. The deletion is committed at once and is
// not brought back by cancelling the conversion later.
void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick(QObject *)
{
    Query &origens = liquidacao_->Q_Recebimento_Titulo();
    if (!origens.Active() || origens.IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYes | mbNo) !=
        ModalResult::Yes)
        return;
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // A transaction that is already open is joined rather than nested. The commit below then also
    // makes permanent whatever that transaction held.
    if (!base->InTransaction())
        base->StartTransaction();
    try {
        origens.Delete();
        // The order matters: the change is sent, the transaction is committed, and the cache is
        // cleared last. If either earlier step fails, the cache still holds the pending deletion.
        origens.ApplyUpdates();
        base->Commit();
        origens.CommitUpdates();
    } catch (...) {
        // The test is needed because the failure may have come from a step that left no
        // transaction open. The exception goes on to the caller after the rollback, so the total
        // is not refreshed.
        if (base->InTransaction())
            base->Rollback();
        throw;
    }
    // Called for its side effect: the reopening rereads the sum and the AfterOpen handler shows
    // it.
    TotalOrigem();
}

void TF_Recebimento_Titulo_Conversao::B_ImprimeClick(QObject *)
{
    if (!Q_Titulo_Destino->Active() || Q_Titulo_Destino->IsEmpty())
        return;
    // The print routine takes a list of title keys; here it gets one, the title under the cursor,
    // not all the titles of the conversion.
    VisualizaNotasPromissorias({Q_Titulo_Destino->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value()});
}

// --- Confirming and cancelling ------------------------------------------------------------------------------

void TF_Recebimento_Titulo_Conversao::B_OKClick(QObject *Sender)
{
    // Each refusal throws Abort before anything is written and before the base class handles OK,
    // so the window stays open and the user can correct the rows.
    Query &origens = liquidacao_->Q_Recebimento_Titulo();
    const bool semDestino = !Q_Titulo_Destino->Active() || Q_Titulo_Destino->IsEmpty();
    // This refusal is for a conversion with neither origin rows nor new titles. If just one side
    // is empty, the comparison of totals below decides.
    if (semDestino && (!origens.Active() || origens.IsEmpty())) {
        erro(QStringLiteral("Dados inválidos ! Processo Cancelado."));
        throw Abort();
    }
    // Compared as shown, to the cent.
    const QString origem = FormatCurr(QStringLiteral(",##0.00"), TotalOrigem());
    const QString destino = FormatCurr(QStringLiteral(",##0.00"), SomaColuna(*Q_Titulo_Destino, QStringLiteral("VALOR")));
    // An origin of 1000.00 against titles of 999.99 is refused. Differences that vanish when
    // rounded to two decimals are accepted, since the formatted texts are then equal.
    if (origem != destino) {
        Dialogs::MessageDlg(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                                           "Processamento Cancelado."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    grava();
    // Set once grava has returned. If grava throws, the flag stays false and closing the window
    // still undoes the new titles; after a good save it keeps FormClose from deleting them.
    encerrada_ = true;
    liquidacao_->Reativa_Sql(Sender);
    TFilter::B_OKClick(Sender);
}

// Writes the conversion record, its origin items, its destination items and the receipts, in that
// order, all inside one callback of GravaLiquidacao. The titles themselves are not inserted here;
// this method links them by key.
void TF_Recebimento_Titulo_Conversao::grava()
{
    Query &origens = liquidacao_->Q_Recebimento_Titulo();
    GravaLiquidacao(QStringLiteral("A conversão não foi gravada."), [&] {
        // One key is drawn for the whole conversion and ties the header to the items on both
        // sides.
        const Variant conversao =
            Variant(qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.sq_conversao_receber"))));
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereConversao));
        q.ParamByName(QStringLiteral("conversao")).SetValue(conversao);
        // Date and client come from the current origin row, so the single header speaks for all
        // the lines.
        q.ParamByName(QStringLiteral("data")).SetValue(origens.FieldByName(QStringLiteral("DATA")).Value());
        q.ParamByName(QStringLiteral("cliente")).SetValue(origens.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
        q.ExecSQL();
        // The origin side takes one execution with just the conversion key, without walking the
        // grid; the statement finds the rows by itself.
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereItensOrigem));
        q.ParamByName(QStringLiteral("conversao")).SetValue(conversao);
        q.ExecSQL();
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereItemDestino));
        // The destination side needs one execution per title, from the first row to the end. The
        // loop leaves the cursor of the title grid at the end.
        for (Q_Titulo_Destino->First(); !Q_Titulo_Destino->Eof(); Q_Titulo_Destino->Next()) {
            q.ParamByName(QStringLiteral("conversao")).SetValue(conversao);
            q.ParamByName(QStringLiteral("titulo"))
                .SetValue(Q_Titulo_Destino->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
            q.ExecSQL();
        }
        q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereRecebimentosConversao));
        q.ExecSQL();
    });
}

void TF_Recebimento_Titulo_Conversao::B_CancelaClick(QObject *Sender)
{
    // The undo runs before the base class closes the window. It also sets encerrada_, so the
    // FormClose that follows does not repeat it.
    desfaz();
    TFilter::B_CancelaClick(Sender);
}

// Closed without OK or Cancel (the title bar's close, Alt+F4): the new
// titles already stored are taken back as Cancel does, or they would stay
// as open titles of no conversion next to the origin titles.
void TF_Recebimento_Titulo_Conversao::FormClose(QObject *Sender, CloseAction &Action)
{
    if (!encerrada_)
        desfaz();
    TFilter::FormClose(Sender, Action);
}

// Undoes an unfinished conversion for both Cancel and a plain close.
void TF_Recebimento_Titulo_Conversao::desfaz()
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // An open transaction is rolled back first, so the deletions that follow do not become part of
    // half-finished work.
    if (base->InTransaction())
        base->Rollback();
    Cancelar_Operacao();
    // Set last on purpose: if the deletion of the titles throws, the conversion still counts as
    // unfinished and a later close tries again.
    encerrada_ = true;
}

void TF_Recebimento_Titulo_Conversao::Cancelar_Operacao()
{
    // Empties both sides. The origin rows are deleted from the settlement's query without applying
    // the updates here, while the deletions of the new titles are sent to the database below.
    Query &origens = liquidacao_->Q_Recebimento_Titulo();
    if (origens.Active())
        while (!origens.IsEmpty()) {
            origens.First();
            origens.Delete();
        }
    if (!Q_Titulo_Destino->Active())
        return;
    // Each pass goes back to the first row and deletes it, so the loop ends when the dataset is
    // empty, wherever the cursor stood before.
    while (!Q_Titulo_Destino->IsEmpty()) {
        Q_Titulo_Destino->First();
        Q_Titulo_Destino->Delete();
    }
    try {
        Q_Titulo_Destino->ApplyUpdates();
        Q_Titulo_Destino->CommitUpdates();
    } catch (...) {
        // If sending the deletions fails, the cached changes are dropped, so the titles show again
        // in the grid instead of seeming deleted while still stored.
        Q_Titulo_Destino->CancelUpdates();
        throw;
    }
}

// --- The line editor -----------------------------------------------------------------------------------------

TF_Recebimento_Titulo_Conversao_Detalhe::TF_Recebimento_Titulo_Conversao_Detalhe(QWidget *Owner,
                                                                                 TF_Recebimento_Titulo_Conversao *Conversao)
    : TF_DetailGrid2(Owner), conversao_(Conversao)
{
    using namespace Construtores;
    // The controls made directly here get a column name and a null dataset; the rows come later
    // through MainTable. The handlers below therefore test MainTable before using it.
    setObjectName(QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Recebimento"));
    Panel *p = Client();

    // Builds a code edit whose description is itself a column of the title row, with a search
    // button beside it. Compare comRotulo, where the description is a plain label.
    const auto codigo = [&](DBEdit **campo, const char *nome, const char *rotulo, const char *coluna,
                            const char *descricao, SpeedButton **botao, const char *nomeBotao) {
        *campo = Codigo(p, QString::fromLatin1(nome), QString::fromUtf8(rotulo), QString::fromLatin1(coluna),
                        QString::fromLatin1(descricao));
        *botao = BotaoDePesquisa(*campo);
        (*botao)->setObjectName(QString::fromLatin1(nomeBotao));
    };
    // For codes whose description has no column in the row: the text goes to a label, which has to
    // be filled by code on showing and after each change.
    const auto comRotulo = [&](DBEdit **campo, const char *nome, const char *rotulo, const char *coluna, Label **texto,
                               const char *nomeTexto, SpeedButton **botao, const char *nomeBotao) {
        *campo = new DBEdit(p, QString::fromLatin1(nome), nullptr, QString::fromLatin1(coluna));
        (*campo)->setFixedWidth(110);
        *texto = new Label(p, QString::fromLatin1(nomeTexto), QString());
        QList<QWidget *> itens{*campo};
        // The button is optional. The client is built without one, and its edit is then made read
        // only, because the new titles must stay with the client of the origin lines.
        if (botao) {
            *botao = new SpeedButton(p, QString::fromLatin1(nomeBotao), QStringLiteral("..."));
            itens << *botao;
            LigaTeclaF3(*campo, *botao);
        }
        itens << *texto;
        p->AddRow(QString::fromUtf8(rotulo), Linha(p, itens));
    };
    codigo(&DBEdit11, "DBEdit11", "Local", "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_ORIGEM", &b_Local, "b_Local");
    comRotulo(&DBEdit30, "DBEdit30", "Empresa", "CODIGO_EMPRESA", &Label42, "Label42", &b_empresa, "b_empresa");
    DBEdit1 = Campo(p, QStringLiteral("DBEdit1"), QStringLiteral("Número"), QStringLiteral("NUMERO_TITULO"));
    DBText1 = new Label(p, QStringLiteral("DBText1"), QString());
    p->AddRow(QStringLiteral("Chave"), DBText1);
    comRotulo(&DBEdit2, "DBEdit2", "Cliente", "CODIGO_CLIENTE", &Label30, "Label30", nullptr, nullptr);
    DBEdit2->SetReadOnly(true);
    // The cost item's caption follows the chart of accounts in use.
    LabelEmpenho = new Label(p, QStringLiteral("LabelEmpenho"), QStringLiteral("Empenho"));
    DBEdit3 = new DBEdit(p, QStringLiteral("DBEdit3"), nullptr, QStringLiteral("CODIGO_EMPENHO"));
    DBEdit3->setFixedWidth(110);
    b_empenho = new SpeedButton(p, QStringLiteral("b_empenho"), QStringLiteral("..."));
    LigaTeclaF3(DBEdit3, b_empenho);
    auto *descricaoEmpenho = new DBEdit(p, QStringLiteral("DBEdit3_Descricao"), nullptr, QStringLiteral("DESCRICAO_EMPENHO"));
    descricaoEmpenho->SetReadOnly(true);
    descricaoEmpenho->setFocusPolicy(Qt::NoFocus);
    p->AddRow(QString(), Linha(p, {LabelEmpenho, DBEdit3, b_empenho, descricaoEmpenho}));
    comRotulo(&DBEdit27, "DBEdit27", "Banco", "CODIGO_BANCO", &Label36, "Label36", &b_banco, "b_banco");
    codigo(&DBEdit12, "DBEdit12", "Espécie", "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO", &B_Especie, "B_Especie");
    codigo(&DBEdit16, "DBEdit16", "Agente", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", &b_representante,
           "b_representante");
    codigo(&DBEdit8, "DBEdit8", "Espécie Cobrança", "ID_ESPECIE_COBRANCA", "DESCRICAO_ESPECIE_COBRANCA",
           &b_Especie_Cobranca, "b_Especie_Cobranca");
    AdrockDBDateTimeEdit1 = Campo<DBDateEdit>(p, QStringLiteral("AdrockDBDateTimeEdit1"), QStringLiteral("Emissão"),
                                              QStringLiteral("DATA_EMISSAO"));
    AdrockDBDateTimeEdit2 = Campo<DBDateEdit>(p, QStringLiteral("AdrockDBDateTimeEdit2"),
                                              QStringLiteral("Vencimento Original"),
                                              QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    AdrockDBDateTimeEdit3 = Campo<DBDateEdit>(p, QStringLiteral("AdrockDBDateTimeEdit3"), QStringLiteral("Vencimento"),
                                              QStringLiteral("DATA_VENCIMENTO"));
    DBEdit4 = Campo<DBCurrencyEdit>(p, QStringLiteral("DBEdit4"), QStringLiteral("Valor"), QStringLiteral("VALOR"));
    DBEdit5 = Campo<DBCurrencyEdit>(p, QStringLiteral("DBEdit5"), QStringLiteral("Multa"), QStringLiteral("MULTA"));
    DBEdit6 = Campo(p, QStringLiteral("DBEdit6"), QStringLiteral("Mora Diária"), QStringLiteral("MORA_DIARIA"));
    DBEdit7 = new DBCurrencyEdit(p, QStringLiteral("DBEdit7"), nullptr, QStringLiteral("DESCONTO"));
    DBDateEdit4 = new DBDateEdit(p, QStringLiteral("DBDateEdit4"), nullptr, QStringLiteral("DATA_DESCONTO"));
    p->AddRow(QStringLiteral("Desconto"), Linha(p, {DBEdit7, new Label(p, QStringLiteral("LabelAte"),
                                                                         QStringLiteral("%  até")),
                                                    DBDateEdit4}));
    codigo(&DBEdit13, "DBEdit13", "Moeda", "CODIGO_INDICE", "DESCRICAO_INDICE", &b_indice, "b_indice");
    DBEdit9 = Campo<DBCurrencyEdit>(p, QStringLiteral("DBEdit9"), QStringLiteral("Despesas"), QStringLiteral("DESPESAS"));
    DBEdit10 = Campo(p, QStringLiteral("DBEdit10"), QStringLiteral("Nº Título Banco"), QStringLiteral("NUMERO_TITULO_BANCO"));
    DBMemo1 = Campo<DBMemo>(p, QStringLiteral("DBMemo1"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"));
    DBMemo1->setFixedHeight(50);
    LimitaTexto(DBMemo1, 1024);
    const TituloReceberDetalhe::OpcoesOrigem origens = TituloReceberDetalhe::Origens(false);
    AdrockDBRadioGroup1 = new DBRadioGroup(p, QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Origem"),
                                           origens.Rotulos, nullptr, QStringLiteral("ORIGEM"), origens.Valores);
    // The origin kind is shown but cannot be changed by the user; novoTitulo sets it.
    AdrockDBRadioGroup1->setEnabled(false);
    p->AddRow(AdrockDBRadioGroup1);

    const QString empresas = QString::fromUtf8(LiquidacaoSQL::PesquisaEmpresaConversao);
    b_Local->OnClick = [this, empresas](QObject *) { pesquisa(DBEdit11, empresas, 2, true); };
    b_empresa->OnClick = [this, empresas](QObject *) { pesquisa(DBEdit30, empresas, 2, true); };
    B_Especie->OnClick = [this](QObject *) {
        pesquisa(DBEdit12, QString::fromUtf8(LiquidacaoSQL::PesquisaEspecieTitulo), 2, false);
    };
    b_representante->OnClick = [this](QObject *) {
        // The last argument makes this the one search that does not move the focus to its edit
        // before opening.
        pesquisa(DBEdit16, QString::fromUtf8(LiquidacaoSQL::PesquisaRepresentanteConversao), 2, true, false);
    };
    b_empenho->OnClick = [this](QObject *) {
        pesquisa(DBEdit3, QString::fromUtf8(LiquidacaoSQL::PesquisaEmpenho), 2, true);
    };
    b_Especie_Cobranca->OnClick = [this](QObject *) {
        pesquisa(DBEdit8, QString::fromUtf8(LiquidacaoSQL::PesquisaEspecieCobranca), 1, true);
    };
    b_banco->OnClick = [this](QObject *) {
        pesquisa(DBEdit27, QString::fromUtf8(LiquidacaoSQL::PesquisaBancoConversao), 2, true);
    };
    b_indice->OnClick = [this](QObject *) { pesquisa(DBEdit13, QString::fromUtf8(LiquidacaoSQL::PesquisaIndice), 2, false); };
    // Leaving any of these edits refreshes its description, which covers codes typed by hand. The
    // client's edit is not in the list, as it is read only and its label is filled in FormShow.
    for (DBEdit *e : {DBEdit11, DBEdit30, DBEdit12, DBEdit16, DBEdit3, DBEdit8, DBEdit27, DBEdit13})
        e->OnExit = [this, e](QObject *) { descricoes(e); };
    AdrockDBDateTimeEdit2->OnExit = [this](QObject *) {
        // For a new title the due date is the original due date, so it is copied, its edit is
        // locked and the focus jumps to the currency. When an existing title is being changed the
        // two dates stay independent.
        if (MainTable && MainTable->State() == DataSetState::Insert) {
            MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO"))
                .SetValue(MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).Value());
            AdrockDBDateTimeEdit3->setEnabled(false);
            DBEdit13->setFocus();
        }
    };
    // Makes the date reachable again after the handler below has disabled it; otherwise a discount
    // typed later could not be given its limit date.
    DBEdit7->OnEnter = [this](QObject *) { DBDateEdit4->setEnabled(true); };
    DBDateEdit4->OnEnter = [this](QObject *) {
        // A limit date makes sense just with a discount. Entering the date while the discount is
        // zero clears the date, disables its edit and moves on to the expenses.
        if (MainTable && MainTable->FieldByName(QStringLiteral("DESCONTO")).AsCurrency() == Currency()) {
            MainTable->FieldByName(QStringLiteral("DATA_DESCONTO")).Clear();
            DBDateEdit4->setEnabled(false);
            DBEdit9->setFocus();
        }
    };
    resize(640, 720);
}

// True when field values may be assigned. Writing to a field of a dataset that is merely browsing
// raises an error, so descricoes asks here first.
bool TF_Recebimento_Titulo_Conversao_Detalhe::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Insert || MainTable->State() == DataSetState::Edit);
}

void TF_Recebimento_Titulo_Conversao_Detalhe::FormShow(QObject *Sender)
{
    FirstTabField = DBEdit11;
    // Undoes the lock left by an earlier insert, since the same editor is reused for all the
    // titles of the conversion.
    AdrockDBDateTimeEdit3->setEnabled(true);
    TF_DetailGrid2::FormShow(Sender);
    const Variant cliente = MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CLIENTE"), QStringLiteral("razao_social"),
                                           QStringLiteral("codigo_cliente"), QString(), cliente);
    Label30->SetCaption(nome.isNull() ? QString() : nome.toString());
    const Variant unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado"));
    // A missing setting counts as 0, the separate cost item plan. The value is kept because the
    // cost item search and the window's antesDeGravar both depend on it.
    plano_contas_unificado = unificado.isNull() ? 0 : unificado.toInt();
    LabelEmpenho->SetCaption(plano_contas_unificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    DBText1->SetCaption(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsString());
    // These two descriptions live in labels, not in the row, so without these calls the labels
    // would still show the previous title's company and bank.
    descricoes(DBEdit30);
    descricoes(DBEdit27);
}

// Runs one search and puts the chosen code in the column of the given edit. Cancelling the search
// returns null and leaves the row untouched.
void TF_Recebimento_Titulo_Conversao_Detalhe::pesquisa(DBEdit *Campo, const QString &Sql, int Resultado,
                                                       bool PorPalavra, bool FocaAntes)
{
    if (FocaAntes)
        Campo->setFocus();
    if (!MainTable)
        return;
    // Parameters are set just for the cost item search, which depends on the chart of accounts in
    // use and on the company now in the row. The other statements are opened without any being set
    // here.
    const Variant escolhido = PesquisaSQL(Sql, Resultado, PorPalavra, [this, Campo](Query &q) {
        if (Campo == DBEdit3) {
            q.ParamByName(QStringLiteral("unificado")).SetAsInteger(plano_contas_unificado);
            q.ParamByName(QStringLiteral("empresa")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        }
    });
    if (escolhido.isNull())
        return;
    // A row that is just being viewed must enter edit state before it can take the value; one
    // being inserted or edited already accepts it.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(Campo->DataField()).SetValue(escolhido);
    // Setting the field from code does not fire the edit's OnExit, so the description has to be
    // refreshed explicitly.
    descricoes(Campo);
}

// Refreshes whatever depends on the code in one edit. The edit's identity selects the table to
// read and the target: a column of the row or a label.
void TF_Recebimento_Titulo_Conversao_Detalhe::descricoes(DBEdit *Campo)
{
    if (!MainTable || !MainTable->Active())
        return;
    DataSet &t = *MainTable;
    const Variant valor = t.FieldByName(Campo->DataField()).Value();
    // A null or blank code gives a null description without a query, so emptying a code clears its
    // text.
    const auto le = [&](const char *tabela, const char *coluna, const char *chave) {
        return valor.isNull() || valor.toString().trimmed().isEmpty()
                   ? Variant()
                   : RetornaValorCampo(QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                                       QString::fromLatin1(chave), QString(), valor);
    };
    // Merely passing through an edit while browsing must not change the row, so the description is
    // stored just during an insert or edit.
    const auto poe = [&](const char *coluna, const Variant &v) {
        if (editando())
            t.FieldByName(QString::fromLatin1(coluna)).SetValue(v);
    };
    if (Campo == DBEdit11)
        poe("RAZAO_SOCIAL_EMPRESA_ORIGEM", le("KAVRO_FIS.Empresa", "Razao_Social", "Codigo_Empresa"));
    else if (Campo == DBEdit30)
        Label42->SetCaption(le("KAVRO_FIS.Empresa", "Razao_Social", "Codigo_Empresa").toString());
    else if (Campo == DBEdit12)
        poe("DESCRICAO_ESPECIE_TITULO", le("KAVRO_FIN.ESPECIE_TITULO", "Descricao", "Codigo_Especie"));
    else if (Campo == DBEdit16)
        poe("RAZAO_SOCIAL_REPRESENTANTE", le("KAVRO_FIN.REPRESENTANTE", "razao_social", "codigo_representante"));
    else if (Campo == DBEdit3 && !valor.isNull())
        poe("DESCRICAO_EMPENHO", le("KAVRO_GER.EMPENHO", "descricao", "codigo_empenho"));
    else if (Campo == DBEdit8 && !valor.isNull())
        poe("DESCRICAO_ESPECIE_COBRANCA", le("KAVRO_FIN.Especie_Cobranca", "Descricao", "id_especie_cobranca"));
    else if (Campo == DBEdit27)
        Label36->SetCaption(le("KAVRO_FIN.Banco", "Nome", "codigo_banco").toString());
    else if (Campo == DBEdit13) {
        poe("DESCRICAO_INDICE", le("KAVRO_FIN.indice", "Descricao", "codigo_indice"));
        // The amounts take the currency's own mask.
        const Variant mascara = le("KAVRO_FIN.indice", "mascara", "codigo_indice");
        // The mask is a display setting and not row data, so it is applied even while browsing. A
        // currency without a mask falls back to two decimals, which also replaces the mask of a
        // previously chosen currency.
        for (const char *c : {"VALOR", "MULTA", "DESPESAS"})
            t.FieldByName(QString::fromLatin1(c))
                .SetDisplayFormat(mascara.isNull() || mascara.toString().isEmpty() ? QStringLiteral(",0.00")
                                                                                  : mascara.toString());
    }
}

// --- From the settlement window ---------------------------------------------------------------------------------

void LiquidaPorConversao(TF_Recebimento_Titulo &Liquidacao, const EntregaLiquidacao &)
{
    // The settlement window is both the owner and the source of the origin lines. The delivery
    // argument is left unnamed because this way of settling makes no use of it.
    JanelaNoGlobal<TF_Recebimento_Titulo_Conversao> janela(F_Recebimento_Titulo_Conversao, &Liquidacao, &Liquidacao);
    // Closing and opening again discards the rows of an earlier conversion. It must come before
    // the window is shown, since FormShow already adds up the titles.
    janela->Q_Titulo_Destino->Close();
    janela->Q_Titulo_Destino->Open();
    // The modal result is ignored: by the time the call returns, the OK handler has saved and
    // refreshed the settlement, or the undo has run.
    janela->ShowModal();
}
