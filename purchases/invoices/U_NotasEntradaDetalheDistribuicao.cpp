// The record window's accounting destinations: the header's commitment and
// cost object, and the tab "Financeiro" with the invoice's financial
// distribution (its lines and totals, add, change and delete through the
// line window, the checks of a line before it is stored, the allocation
// table).
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/ContaContabil.h"
#include "foundation/EmpenhoUsuario.h"
#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "purchases/invoices/NotasEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalheCusto.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QBoxLayout>
#include <QGroupBox>

using namespace Construtores;

namespace {

// Literals with accents, such as "Distribuição", must pass through UTF-8 decoding; a Latin-1
// conversion would garble them.
QString S(const char *t) { return QString::fromUtf8(t); }

// The LEFT JOINs keep a line in the result when its commitment, cost object or ledger account is
// empty or has no match; the descriptions are then null. CONTA is the account's number as the user
// sees it and comes from the join, while the line itself holds CODIGO_CONTA_CONTABIL.
const char *const Distribuicao = R"(SELECT /*PRG# 6774*/ C.ID_NOTA_ENTRADA_CUSTO,
       C.SEQUENCIAL_NOTA_ENTRADA,
       C.CODIGO_EMPENHO,
       C.CODIGO_OBJETO_CUSTO,
       C.CODIGO_CONTA_CONTABIL,
       C.VALOR,
       C.ORIGEM,
       E.DESCRICAO DESCRICAO_EMPENHO,
       O.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       CC.DESCRICAO DESCRICAO_CONTA_CONTABIL,
       CC.CONTA
  FROM KAVRO_MAT.NOTA_ENTRADA_CUSTO C
  LEFT JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
 WHERE C.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
/* Clausula WHERE */
/* Clausula ORDER BY */
 ORDER BY C.ID_NOTA_ENTRADA_CUSTO)";

// Describes how a line is written back: the table, its key and the columns to store. The
// descriptions and CONTA of the SELECT above belong to joined tables and are absent here, so a new
// stored column must be added both to the SELECT and to this list. The object is built on the
// first call and shared by reference afterwards.
const TabelaGravada &TabelaDistribuicao()
{
    // VALOR is written through an expression, so a line posted with a null amount is stored as 0
    // and not as null.
    static const TabelaGravada t{"KAVRO_MAT.NOTA_ENTRADA_CUSTO",
                                 {"ID_NOTA_ENTRADA_CUSTO"},
                                 {{"SEQUENCIAL_NOTA_ENTRADA", nullptr, nullptr, true},
                                  {"CODIGO_OBJETO_CUSTO"},
                                  {"CODIGO_EMPENHO"},
                                  {"CODIGO_CONTA_CONTABIL"},
                                  {"VALOR", "COALESCE(CAST(:VALOR AS numeric), 0)"},
                                  {"ORIGEM", nullptr, nullptr, true}},
                                 "/*PRG# 6774*/"};
    return t;
}

// SpeedButton6Click may append a further "AND" condition to this text, so it must end inside its
// WHERE clause, without an ORDER BY. The code is the second column, which is the number handed to
// PesquisaSQL there.
const char *const PesquisaEmpenhoCabecalho = R"(SELECT E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código"
  FROM KAVRO_GER.EMPENHO E
 WHERE E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)";

// SpeedButton7Click extends this text in the same way, so it too must end in its WHERE clause and
// keep the alias O, which the appended condition uses.
const char *const PesquisaObjetoCabecalho = R"(SELECT O.DESCRICAO "Descrição", O.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1)";

// The table's id comes first here, unlike in the two searches above, since SpeedButton11Click
// takes the result as that id.
const char *const PesquisaTabelaRateio = R"(SELECT T.ID_TABELA_RATEIO "Tabela", T.DESCRICAO "Descrição"
  FROM KAVRO_GER.TABELA_RATEIO T)";

// The function is called through a SELECT, so the statement has to be opened as a query for its
// effect to take place.
const char *const IncluiTabelaRateio =
    R"(SELECT /*PRG# 6774*/ KAVRO_GER.PKG_TABELA_RATEIO_ITEM__INCLUIR_NOTA_ENTRADA_CUSTO(:P_ID_TABELA_RATEIO, :P_SEQUENCIAL_NOTA_ENTRADA))";

// Turns an optional refusal into control flow: with no reason it returns and the caller goes on;
// with one it shows the message and throws Abort, so nothing after the call runs. Callers can
// therefore list their checks one after another without testing results.
void recusa(const std::optional<QString> &Motivo, MsgDlgType Tipo)
{
    if (!Motivo)
        return;
    Dialogs::MessageDlg(*Motivo, Tipo, mbOK);
    throw Abort();
}

} // namespace

// Builds the controls and queries of the distribution once. DBEdit46, DBEdit47, pnlEmpenho and
// TabSheet9 must already exist, because buttons, descriptions and the group are attached to them.
// The line window is created last; until then F_Custo is not usable, which is why AbreTotalCusto
// tests it.
void TF_NotasEntradaDetalhe::MontaDistribuicao()
{
    // The header's commitment and cost object: descriptions and look-ups.
    DBEdit_DescricaoEmpenho = new DBEdit(pnlEmpenho, QStringLiteral("DBEdit_DescricaoEmpenho"), nullptr,
                                         QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit_DescricaoObjetoCusto = new DBEdit(pnlEmpenho, QStringLiteral("DBEdit_DescricaoObjetoCusto"), nullptr,
                                             QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    SpeedButton6 = BotaoDePesquisa(DBEdit46);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton7 = BotaoDePesquisa(DBEdit47);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    // Each description is placed in the layout directly after its search button, at the button's
    // index plus one. It is read-only and takes no focus, so the Tab key passes from code to code.
    // If the button's parent has no box layout, the description is not inserted.
    for (auto [depois, descricao] : {std::pair<QWidget *, DBEdit *>{SpeedButton6, DBEdit_DescricaoEmpenho},
                                     {SpeedButton7, DBEdit_DescricaoObjetoCusto}}) {
        descricao->SetReadOnly(true);
        descricao->setFocusPolicy(Qt::NoFocus);
        if (auto *l = qobject_cast<QBoxLayout *>(depois->parentWidget()->layout()))
            l->insertWidget(l->indexOf(depois) + 1, descricao);
    }
    DBEdit46->OnExit = [this](QObject *s) { DBEdit46Exit(s); };
    DBEdit47->OnExit = [this](QObject *s) { DBEdit47Exit(s); };
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject *s) { SpeedButton7Click(s); };

    // "Financeiro": the distribution.
    Q_DistribuicaoCusto = Consulta(this, QStringLiteral("Q_DistribuicaoCusto"), S(Distribuicao), TabelaDistribuicao());
    Q_DistribuicaoCusto->AfterInsert += [this](DataSet &d) { Q_DistribuicaoCustoAfterInsert(d); };
    Q_DistribuicaoCusto->BeforePost += [this](DataSet &d) { Q_DistribuicaoCustoBeforePost(d); };
    // Moving between lines reads the totals again, except when SITUACAO is "F". The tests on
    // MainTable come first because nota() is read right after them and the scroll event can also
    // fire when no invoice is open.
    Q_DistribuicaoCusto->AfterScroll += [this](DataSet &) {
        if (MainTable && MainTable->Active() && nota().FieldByName(QStringLiteral("SITUACAO")).AsString() != QLatin1String("F"))
            AbreTotalCusto();
    };
    // The format is set after each opening, when the result's fields are at hand; a result without
    // VALOR is left as it is.
    Q_DistribuicaoCusto->AfterOpen += [](DataSet &d) {
        if (Field *f = d.FindField(QStringLiteral("VALOR")))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
    };
    // A separate query for the sums, without update commands, since it is only read by
    // ValorDistribuido and ADistribuir.
    Q_Total_Custo = new Query(QStringLiteral("Data_Base"), this);
    Q_Total_Custo->setObjectName(QStringLiteral("Q_Total_Custo"));
    Q_Total_Custo->SQL.SetText(S(NotasEntradaSQL::TotalCusto));

    Panel *grupo = Grupo(TabSheet9, S("Distribuição Financeira"));
    DBGrid9 = new DBGrid(grupo, QStringLiteral("DBGrid9"), Q_DistribuicaoCusto);
    DBGrid9->SetReadOnly(true);
    DBGrid9->AddColumn(QStringLiteral("CODIGO_EMPENHO"), S("Cód."), 70);
    // The column pointer is kept because AbreDistribuicao changes its caption according to the
    // chart in use.
    colunaEmpenho_ = DBGrid9->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), S("Empenho"), 200);
    DBGrid9->AddColumn(QStringLiteral("CODIGO_OBJETO_CUSTO"), S("Cód."), 60);
    DBGrid9->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), S("Objeto Custo"), 180);
    // These two columns are kept together so that AbreDistribuicao can hide them both under the
    // unified chart.
    colunasConta_ = {DBGrid9->AddColumn(QStringLiteral("CONTA"), S("Cód."), 80),
                     DBGrid9->AddColumn(QStringLiteral("DESCRICAO_CONTA_CONTABIL"), S("Conta Contábil"), 180)};
    DBGrid9->AddColumn(QStringLiteral("VALOR"), S("Valor"), 90, QStringLiteral(",0.00"));
    grupo->AddRow(DBGrid9);
    QWidget *barra = Barra(grupo);
    b_AdicionaCusto = Botao(barra, QStringLiteral("b_AdicionaCusto"), S("&Adiciona"));
    b_ModificaCusto = Botao(barra, QStringLiteral("b_ModificaCusto"), S("M&odifica"));
    b_ExcluiCusto = Botao(barra, QStringLiteral("b_ExcluiCusto"), S("E&xclui"));
    lblValorNota = new Label(grupo, QStringLiteral("lblValorNota"), QString());
    lblDistribuido = new Label(grupo, QStringLiteral("lblDistribuido"), QString());
    lblADistribuir = new Label(grupo, QStringLiteral("lblADistribuir"), QString());
    grupo->AddRow(Linha(grupo, {new Label(grupo, QStringLiteral("Label_ValorNota"), S("Valor Nota")), lblValorNota,
                                new Label(grupo, QStringLiteral("Label_Distribuido"), S("Distribuído")), lblDistribuido,
                                new Label(grupo, QStringLiteral("Label_ADistribuir"), S("A Distribuir")),
                                lblADistribuir}));
    PnlTabela = new Panel(grupo, QStringLiteral("PnlTabela"));
    Edit2 = new Edit(PnlTabela, QStringLiteral("Edit2"));
    SpeedButton11 = new SpeedButton(PnlTabela, QStringLiteral("SpeedButton11"), QStringLiteral("..."));
    SpeedButton12 = new SpeedButton(PnlTabela, QStringLiteral("SpeedButton12"), S("Aplicar"));
    lblTabela = new Label(PnlTabela, QStringLiteral("lblTabela"), QString());
    PnlTabela->AddRow(S("Tabela"), Linha(PnlTabela, {Edit2, SpeedButton11, SpeedButton12, lblTabela}));
    grupo->AddRow(PnlTabela);

    PopupMenuCusto = new PopupMenu(this, QStringLiteral("PopupMenuCusto"));
    // The menu item asks the button for its state and clicks it, so enabling or disabling
    // b_AdicionaCusto is enough to govern both.
    MenuItem6 = PopupMenuCusto->Add(QStringLiteral("MenuItem6"), S("A&diciona"), {}, [this](QObject *) {
        if (b_AdicionaCusto->isEnabled())
            b_AdicionaCusto->Click();
    });
    // Calls the handler directly, without testing the button, because the handler has something to
    // tell the user about certain lines even when the button is disabled. The grid's double click
    // below does the same.
    MenuItem7 = PopupMenuCusto->Add(QStringLiteral("MenuItem7"), S("&Modifica"), {},
                                    [this](QObject *s) { b_ModificaCustoClick(s); });
    MenuItem8 = PopupMenuCusto->Add(QStringLiteral("MenuItem8"), S("&Exclui"), {}, [this](QObject *) {
        if (b_ExcluiCusto->isEnabled())
            b_ExcluiCusto->Click();
    });
    MenuDaGrade(this, PopupMenuCusto, DBGrid9);
    b_AdicionaCusto->OnClick = [this](QObject *s) { b_AdicionaCustoClick(s); };
    b_ModificaCusto->OnClick = [this](QObject *s) { b_ModificaCustoClick(s); };
    b_ExcluiCusto->OnClick = [this](QObject *s) { b_ExcluiCustoClick(s); };
    DBGrid9->OnDblClick = [this](QObject *s) { b_ModificaCustoClick(s); };
    DBGrid9->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid9, c); };
    SpeedButton11->OnClick = [this](QObject *s) { SpeedButton11Click(s); };
    SpeedButton12->OnClick = [this](QObject *s) { SpeedButton12Click(s); };

    // The line window belongs to this one. The global pointer is set to the same object, so it
    // refers to the line window of the record window built last; code in this class should go
    // through F_Custo.
    F_Custo = F_NotasEntradaDetalheCusto = Form::CreateForm<TF_NotasEntradaDetalheCusto>(this);
    F_Custo->Detalhe = this;
}

// --- The header's commitment and cost object -------------------------------------------------------

void TF_NotasEntradaDetalhe::DBEdit46Exit(QObject *)
{
    // Outside of edit mode the field must not be touched, so leaving the box does nothing. While
    // editing, the description is refreshed first, then the code is checked.
    if (!editando())
        return;
    DataSet &n = nota();
    const QString empenho = n.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    // An empty code also clears the description, so no text of the previous commitment stays
    // beside an empty box.
    n.FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(empenho.isEmpty() ? Variant()
                                    : RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CODIGO_EMPENHO"), QString(), empenho));
    // An empty commitment is accepted here; the checks below need a code.
    if (empenho.isEmpty())
        return;
    // Under the unified chart the commitment is an account, and that account has a say in the
    // header's cost object, so it is looked at as soon as the code is known.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho);
    // A refused code stays in the field: the user gets the message and the focus back in the box,
    // and Abort ends the exit.
    if (const std::optional<QString> r = RecusaEmpenhoDoCabecalho(empenho)) {
        Dialogs::MessageDlg(*r, MsgDlgType::Warning, mbOK);
        DBEdit46->setFocus();
        throw Abort();
    }
}

// Follows the same course as the commitment's exit: description first, an empty code accepted,
// then the refusal with the focus returned. The code is tested as a null value here, not as
// trimmed text.
void TF_NotasEntradaDetalhe::DBEdit47Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    const Variant objeto = n.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value();
    n.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))
        .SetValue(objeto.isNull() ? Variant()
                                  : RetornaValorCampo(QStringLiteral("KAVRO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                                      QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), objeto));
    if (objeto.isNull())
        return;
    if (const std::optional<QString> r = RecusaObjetoDoCabecalho(objeto)) {
        Dialogs::MessageDlg(*r, MsgDlgType::Warning, mbOK);
        DBEdit47->setFocus();
        throw Abort();
    }
}

void TF_NotasEntradaDetalhe::SpeedButton6Click(QObject *)
{
    DBEdit46->setFocus();
    QString sql = S(PesquisaEmpenhoCabecalho);
    // With the unified chart the list is narrowed by a condition on the account behind each
    // commitment, built for the invoice's company. The company must therefore be filled in for the
    // list to match it.
    if (plano_contas_unificado == 1)
        sql += QStringLiteral("\n   AND ") +
               CondicaoContaContabilVisivel(QStringLiteral("E.CODIGO_EMPENHO"),
                                            nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    pesquisa(DBEdit46, QStringLiteral("CODIGO_EMPENHO"), PesquisaSQL(sql, 2, false));
}

void TF_NotasEntradaDetalhe::SpeedButton7Click(QObject *)
{
    DBEdit47->setFocus();
    QString sql = S(PesquisaObjetoCabecalho);
    // The commitment's account decides which cost objects are offered. verifica_conta_contabil
    // runs first, then the account is read for the invoice's company to see whether the list has
    // to be narrowed.
    if (plano_contas_unificado == 1) {
        const QString empenho = nota().FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
        verifica_conta_contabil(empenho);
        const ContaContabil conta = LeContaContabil(empenho, nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        // For a value of 2 or more only the cost objects linked to the account are listed. With
        // account code 123 the text gains "X.CODIGO_CONTA_CONTABIL = 123"; with 0 or 1 all active
        // cost objects remain. The code is converted to an integer before it enters the SQL text.
        if (conta.PossuiObjetoCusto > 1)
            sql += QStringLiteral("\n   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO"
                                  " FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = %1)")
                       .arg(qint64(conta.Codigo.toDouble()));
    }
    pesquisa(DBEdit47, QStringLiteral("CODIGO_OBJETO_CUSTO"), PesquisaSQL(sql, 2, false));
}

// --- The distribution -----------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::AbreDistribuicao()
{
    // The query is closed and opened again so that the new invoice key takes effect and the stored
    // lines are read afresh.
    Q_DistribuicaoCusto->Close();
    Q_DistribuicaoCusto->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_DistribuicaoCusto->Open();
    // Asked for explicitly because the scroll handler skips invoices whose SITUACAO is "F"; their
    // totals would otherwise stay those of the invoice shown before.
    AbreTotalCusto();
    // Under the unified chart the commitment is an account: the table panel
    // (only without the product items' own split) and no account columns.
    const bool unificado = plano_contas_unificado == 1;
    PnlTabela->setVisible(unificado && !PageControl1->isTabVisible(PageControl1->indexOf(TabSheet2)));
    colunaEmpenho_->Caption = unificado ? S("Conta Contábil") : S("Empenho");
    for (DBGridColumn *c : colunasConta_)
        c->Visible = !unificado;
    // Caption and visibility were changed as plain members of the columns, so the grid has to be
    // told to lay itself out again.
    DBGrid9->RefreshLayout();
}

// Reads the sums from the database and shows them in this window and in the line window, so both
// agree. The invoice's total is taken from the record in memory, while the distributed and
// remaining amounts come from the query. Call it after each change to the lines.
void TF_NotasEntradaDetalhe::AbreTotalCusto()
{
    Q_Total_Custo->Close();
    Q_Total_Custo->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_Total_Custo->Open();
    const QString formato = QStringLiteral(",0.00");
    lblValorNota->SetCaption(FormatFloat(formato, nota().FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat()));
    lblDistribuido->SetCaption(FormatFloat(formato, ValorDistribuido()));
    lblADistribuir->SetCaption(FormatFloat(formato, ADistribuir()));
    if (F_Custo)
        F_Custo->MostraTotais(ValorDistribuido(), ADistribuir());
}

// Gives 0 while the totals query is closed or has no row, so callers need no test of their own.
double TF_NotasEntradaDetalhe::ValorDistribuido() const
{
    return Q_Total_Custo->Active() && !Q_Total_Custo->IsEmpty()
               ? Q_Total_Custo->FieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).AsFloat()
               : 0.0;
}

// The remainder is the query's own column and is not worked out here from the invoice total;
// changes to the rule belong in the query.
double TF_NotasEntradaDetalhe::ADistribuir() const
{
    return Q_Total_Custo->Active() && !Q_Total_Custo->IsEmpty()
               ? Q_Total_Custo->FieldByName(QStringLiteral("A_DISTRIBUIR")).AsFloat()
               : 0.0;
}

// Distribution lines refer to the invoice by its key and the totals are read from the database, so
// pending changes of the invoice are stored before lines are added or changed.
void TF_NotasEntradaDetalhe::gravaNotaAntesDaDistribuicao()
{
    if (editando())
        GravaNotaCom({});
}

// Compares the invoice's entry date with the configured date. If either is missing there is
// nothing to compare and the action goes on. The amounts are passed as zero here; the add button
// applies the same rule a second time with the amounts and without dates.
void TF_NotasEntradaDetalhe::verificaDataSistemaCusto()
{
    const Variant data = RetornaConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
    const Field &entrada = nota().FieldByName(QStringLiteral("DATA_ENTRADA"));
    if (data.isNull() || entrada.IsNull())
        return;
    recusa(RecusaNovaDistribuicao(data.toDateTime().toQDate(), entrada.AsDateTime().toQDate(), 0, 0), MsgDlgType::Warning);
}

// The order matters: the date is checked before the invoice is saved, so a refusal there saves
// nothing; the invoice is saved before the totals are read; and the totals are fresh when the rule
// on the remaining amount is applied. They are read once more after the line window returns.
void TF_NotasEntradaDetalhe::b_AdicionaCustoClick(QObject *)
{
    // Only while the tab shows the invoice's lines.
    if (!b_AdicionaCusto->isEnabled() || !Q_DistribuicaoCusto->Active())
        return;
    verificaDataSistemaCusto();
    gravaNotaAntesDaDistribuicao();
    AbreTotalCusto();
    recusa(RecusaNovaDistribuicao({}, {}, ADistribuir(), ValorDistribuido()), MsgDlgType::Warning);
    F_Custo->NovoRegistro(Q_DistribuicaoCusto);
    AbreTotalCusto();
}

void TF_NotasEntradaDetalhe::b_ModificaCustoClick(QObject *)
{
    if (!Q_DistribuicaoCusto->Active() || Q_DistribuicaoCusto->IsEmpty())
        return;
    const Variant chave = nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value();
    // Comes before the test of the button, so a double click or the menu on a line that stems from
    // an item's split explains the refusal even when the button is disabled.
    if (EmpenhoDoRateioDoItem(chave, Q_DistribuicaoCusto->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString()))
        recusa(S(MensagemDistribuicaoDoItem), MsgDlgType::Information);
    if (!b_ModificaCusto->isEnabled())
        return;
    // The rule weighs the user's rights, the payment approval setting and the invoice's titles,
    // all read at this moment and not when the tab was opened.
    recusa(RecusaDistribuicao(OperacaoDistribuicao::Modifica, LeDireitosDistribuicao(), AprovacaoPagamentoLigada(),
                              LeTitulosDaNota(chave)),
           MsgDlgType::Information);
    // Kept as a lambda because it is run from two places: after a normal save, and after the
    // invoice's changes had to be dropped.
    const auto abre = [this] {
        // Until the line window is shown again with the focus on the value, the exits of its code
        // boxes must not check anything.
        F_Custo->vchecaFormShow = false;
        F_Custo->AlteraRegistro(Q_DistribuicaoCusto);
        AbreTotalCusto();
    };
    try {
        gravaNotaAntesDaDistribuicao();
        abre();
    } catch (const Abort &) {
        // An Abort means the user has already been told, so it passes on without a second message.
        // Handlers are tried in order, so this one has to stand before the general one.
        throw;
    } catch (const std::exception &e) {
        // The invoice's unsaved changes go; the line is still opened.
        Dialogs::MessageBox(QString::fromUtf8(e.what()), S("Atenção"), MsgDlgType::Warning, mbOK);
        // The invoice is put back into edit mode after the cancel, so the user finds the window in
        // the state it was in, minus the unsaved changes.
        Cancela();
        editaNota();
        abre();
    }
}

// Applies the same rule as the change, with the delete operation, before the line window removes
// the current line. The totals are then read again, since the line's amount no longer counts as
// distributed.
void TF_NotasEntradaDetalhe::b_ExcluiCustoClick(QObject *)
{
    if (!b_ExcluiCusto->isEnabled() || !Q_DistribuicaoCusto->Active() || Q_DistribuicaoCusto->IsEmpty())
        return;
    recusa(RecusaDistribuicao(OperacaoDistribuicao::Exclui, LeDireitosDistribuicao(), AprovacaoPagamentoLigada(),
                              LeTitulosDaNota(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value())),
           MsgDlgType::Information);
    F_Custo->ExcluiRegistro(Q_DistribuicaoCusto);
    AbreTotalCusto();
}

// Prepares a new line as soon as it is inserted, before the user sees it: its key from the
// sequence, the invoice it belongs to, its origin and a proposed amount.
void TF_NotasEntradaDetalhe::Q_DistribuicaoCustoAfterInsert(DataSet &Linha)
{
    Linha.FieldByName(QStringLiteral("ID_NOTA_ENTRADA_CUSTO"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_NOTA_ENTRADA_CUSTO")));
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Linha.FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("M"));
    // Read just before the amount is proposed, so the proposal is the current remainder: if
    // A_DISTRIBUIR is 400.00, the new line starts with a VALOR of 400.00.
    AbreTotalCusto();
    Linha.FieldByName(QStringLiteral("VALOR")).SetAsFloat(ADistribuir());
}

// Last gate before a line is stored. It gathers the line's codes, has them checked as a whole and
// writes back what the check settled. It follows the chart setting held by the line window, not
// this window's member of the same name.
void TF_NotasEntradaDetalhe::Q_DistribuicaoCustoBeforePost(DataSet &Linha)
{
    const bool unificado = F_Custo->plano_contas_unificado == 1;
    LinhaDistribuicao l;
    l.Empenho = Linha.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString().trimmed();
    // Must run before the fields below are read, because it can change the line's cost object and
    // CONTA; values read earlier would be out of date.
    if (unificado && !l.Empenho.isEmpty())
        F_Custo->verifica_conta_contabil(l.Empenho);
    l.ObjetoCusto = Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value();
    l.Conta = Linha.FieldByName(QStringLiteral("CONTA")).AsString();
    l.CodigoContaContabil = Linha.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value();
    // A refusal is handed to the line window, which shows it at the box concerned and aborts, so
    // the post does not go through.
    if (auto r = ChecaLinhaDistribuicao(l, nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(), unificado))
        F_Custo->Recusa(*r);
    // What gets stored is the account's internal code, not the CONTA typed by the user, so a code
    // found by the check is copied into the line.
    if (!l.CodigoContaContabil.isNull())
        Linha.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(l.CodigoContaContabil);
    // If the check left the line without a cost object while the field still has one, the code and
    // its description are cleared together; otherwise the grid would show a name for a code that
    // is gone.
    if (l.ObjetoCusto.isNull() && !Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).IsNull()) {
        Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Clear();
        Linha.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).Clear();
    }
}

// --- Allocation table -------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::SpeedButton11Click(QObject *)
{
    SQL = S(PesquisaTabelaRateio);
    // Without a search window, or if nothing is picked, the result is null and the table chosen
    // before stays in the box.
    Result = TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(SQL, 1, 2, 1, pgWordSearch) : Variant();
    if (Result.isNull())
        return;
    Edit2->SetText(Result.toString());
    lblTabela->SetCaption(DescricaoTabelaRateio(qint64(Result.toDouble())));
}

// Applies an allocation table to the invoice: checks and save first, then the question, then the
// database function in a transaction. The table is taken from the text of the box, so it may have
// been typed as well as picked. An empty box ends the action after the invoice has been saved.
void TF_NotasEntradaDetalhe::SpeedButton12Click(QObject *)
{
    if (!Q_DistribuicaoCusto->Active())
        return;
    verificaDataSistemaCusto();
    gravaNotaAntesDaDistribuicao();
    const QString texto = Edit2->Text().trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    // The text must be a whole number: "12" gives table 12, while "12a" raises the exception
    // before anything is written.
    const qint64 tabela = texto.toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    lblTabela->SetCaption(DescricaoTabelaRateio(tabela));
    if (Dialogs::MessageDlg(S("Deseja incluir a Distribuição Financeira com base na Tabela ") + lblTabela->Caption() +
                                S("?"),
                            MsgDlgType::Confirmation, mbYes | mbNo) != ModalResult::Yes)
        return;
    Database &db = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // Started only after the user has answered, so no transaction is held open while the question
    // is on the screen.
    ScopedTransaction tr(db);
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(IncluiTabelaRateio));
    q.ParamByName(QStringLiteral("P_ID_TABELA_RATEIO")).SetValue(Variant(tabela));
    q.ParamByName(QStringLiteral("P_SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    q.Open();
    // The commit comes before the lines are read again, and is not reached if the function raises
    // an error.
    tr.Commit();
    AbreDistribuicao();
}
