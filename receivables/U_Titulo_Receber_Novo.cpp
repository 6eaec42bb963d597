/*
 * Lists the receivable titles with search, sort, selection, editing and printing, and holds the
 * rules that run when a title is posted. The list and the detail window share one query,
 * Q_Titulo_Receber, so its dataset events apply the same checks whichever window posts. A search
 * restores the saved statement and sets parameters; the BeforeOpen handler then shapes the SQL
 * from the filter, the operator and the sort. The flag vSelecao marks posts that merely tick rows,
 * which skip the rules. The printed listing at the end walks the same query.
 */
#include "receivables/U_Titulo_Receber_Novo.h"

#include "foundation/forms/Construtores.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_Preview.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "receivables/TituloReceberRegras.h"
#include "receivables/TituloReceberRelatorio.h"
#include "receivables/TituloReceberSQL.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <QRadioButton>

#include <utility>

TF_Titulo_Receber_Novo *F_Titulo_Receber_Novo = nullptr;

namespace {

QString sn(const CheckBox *c) { return c->Checked() ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

TF_Titulo_Receber_Novo::TF_Titulo_Receber_Novo(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo"));
    SetCaption(QStringLiteral("Títulos a Receber"));

    Q_Titulo_Receber = new Query(QStringLiteral("Data_Base"), this);
    Q_Titulo_Receber->setObjectName(QStringLiteral("Q_Titulo_Receber"));
    Q_Titulo_Receber->SQL.SetText(TituloReceberSQL::Lista());
    // The columns outside the list: read for a title when first asked for.
    Q_Titulo_Receber->SetDeferredSQL(TituloReceberSQL::DemaisColunas(), QStringLiteral("CHAVE"),
                                     QStringLiteral("CHAVES"));
    TituloReceberSQL::Comandos().Aplica(Upd_Titulo_Receber);
    Q_Titulo_Receber->SetUpdateObject(&Upd_Titulo_Receber);
    // With cached updates a post stays in the dataset until the updates are applied, so ticking
    // rows does not by itself write to the database.
    Q_Titulo_Receber->SetCachedUpdates(true);
    DS_Titulo_Receber = Q_Titulo_Receber;
    // Starting values for an opening that does not come from the search button: all three
    // situations, and 0 for key and company. A CHAVE other than 0 makes the BeforeOpen handler
    // treat the opening as one title.
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        Q_Titulo_Receber->ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    Q_Titulo_Receber->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    Q_Titulo_Receber->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);

    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SQL.SetText(QString::fromUtf8(EmpresasPermitidasLista));

    // The search panel.
    DBLookupComboBox1 = new ComboBox(Client(), QStringLiteral("DBLookupComboBox1"));
    Client()->AddRow(QStringLiteral("Empresa"), DBLookupComboBox1);
    QStringList itens;
    for (const CampoPesquisa &c : CamposPesquisaReceber())
        itens << QString::fromUtf8(c.Item);
    const Construtores::ControlesPesquisa pesquisa = Construtores::PainelPesquisa(
        Client(), itens, OperadoresPesquisa(), QStringLiteral("Minúsc&ulas"), QStringLiteral("I&dêntico"));
    ComboBox1 = pesquisa.Campo;
    ComboBox2 = pesquisa.Operador;
    Word_Search = pesquisa.Texto;
    RadioMaiuscula = pesquisa.Maiusculas;
    RadioMinuscula = pesquisa.Minusculas;
    RadioIdentico = pesquisa.Identico;
    CheckBox1 = new CheckBox(Client(), QStringLiteral("CheckBox1"), QStringLiteral("Abertos"));
    CheckBox2 = new CheckBox(Client(), QStringLiteral("CheckBox2"), QStringLiteral("Liquidados"));
    CheckBox3 = new CheckBox(Client(), QStringLiteral("CheckBox3"), QStringLiteral("Vencidos"));
    for (CheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        Client()->AddRow(c);
    // Ticked before the click handlers below are attached, so this first state does not run the
    // correction of the boxes.
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = [this](QObject *) { CaixaSituacaoClick(CaixaClicada::Abertos); };
    CheckBox2->OnClick = [this](QObject *) { CaixaSituacaoClick(CaixaClicada::Liquidados); };
    CheckBox3->OnClick = [this](QObject *) { CaixaSituacaoClick(CaixaClicada::Vencidos); };
    B_Pesquisa = new SpeedButton(Client(), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisa"));
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    Client()->AddRow(B_Pesquisa);
    // The operators on offer depend on the chosen field, so the list is rebuilt on each change.
    // The blocker keeps ComboBox2 from signalling while it is briefly empty, and the first
    // operator becomes the choice.
    ComboBox1->OnChange = [this](QObject *) {
        const QSignalBlocker bloqueio(ComboBox2);
        ComboBox2->clear();
        ComboBox2->addItems(OperadoresDoCampo(ComboBox1->ItemIndex()));
        ComboBox2->SetItemIndex(0);
    };

    // The grid, in its four bands.
    view_TituloReceber = new DBGrid(Client(), QStringLiteral("view_TituloReceber"), Q_Titulo_Receber);
    // AddBand returns the band's index, which the column table below uses to place each column; a
    // column's band is thus chosen by the third entry of its line.
    const int principal = view_TituloReceber->AddBand(QString());
    const int boleto = view_TituloReceber->AddBand(QStringLiteral("Boleto"));
    const int valores = view_TituloReceber->AddBand(QString());
    const int ordem = view_TituloReceber->AddBand(QStringLiteral("Ordem Venda"));
    const struct {
        const char *campo, *titulo;
        int banda;
    } colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", principal},     {"CHAVE", "Chave", principal},
        {"CODIGO_ESPECIE", "Esp.", principal},         {"NUMERO_TITULO", "Número", principal},
        {"RAZAO_SOCIAL_CLIENTE", "Cliente", principal}, {"FAVORECIDO", "Favorecido", principal},
        {"CIDADE_CLIENTE", "Cidade", principal},       {"DATA_VENCIMENTO", "Vencimento", principal},
        {"CIFRA", "Moeda", principal},                 {"VALOR", "Valor", principal},
        {"check", "Gerar", boleto},                    {"GERADO", "Gerado", boleto},
        {"DESCRICAO_ESPECIE_COBRANCA", "Espécie Cobrança", boleto},
        {"VALOR_CANCELADO", "Valor Cancelado", valores}, {"VALOR_RECEBIDO_GRID", "Valor Recebido", valores},
        {"VALOR_ATUALIZADO", "Valor Atualizado", valores}, {"DATA_EMISSAO", "Emissão", valores},
        {"DESCRICAO_TIPO_BAIXA", "Tipo Baixa", valores}, {"DESCRICAO_EMPENHO", "Empenho", valores},
        {"DATA_BAIXA", "Liquidacao", valores},         {"SEQUENCIAL_BORDERO", "Borderô", valores},
        {"NUMERO_ORDEM_VENDA", "No. Ordem Venda", ordem},
        {"NUMERO_REFERENCIA_FRIGORIFICO", "No. Referência Frigorífico", ordem},
        {"NUMERO_REFERENCIA_CLIENTE", "No. Referência Cliente", ordem},
    };
    for (const auto &c : colunas) {
        DBGridColumn *coluna = view_TituloReceber->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
        coluna->Band = c.banda;
        // The tick column is the one column the user can change in the grid; the rest are edited
        // in the detail window.
        coluna->ReadOnly = qstrcmp(c.campo, "check") != 0;
        coluna->CheckBox = qstrcmp(c.campo, "check") == 0;
    }
    // Hidden columns of the same query; the cell click further down decides by
    // QTDE_INCONSISTENCIAS.
    for (const char *oculto : {"TIPO_COBRANCA", "QTDE_INCONSISTENCIAS", "QTDE_BOLETOS"})
        view_TituloReceber->AddColumn(QString::fromLatin1(oculto), QString())->Visible = false;
    // Written-off rows black; open ones red when overdue, else blue.
    view_TituloReceber->OnCellColors = [this](int Row, DBGridColumn *, bool Selected) {
        CellColors c;
        if (Selected) {
            c.Background = QColor(0, 0, 128);
            c.Text = Qt::white;
            return c;
        }
        // Values are taken from the model for the row being painted, since the query's current
        // record is usually another row. The due date is compared with the start of today: an open
        // title due yesterday is red, one due today is still blue.
        const DataSetModel *m = view_TituloReceber->Model();
        if (!m->ValueAt(Row, Q_Titulo_Receber->FieldByName(QStringLiteral("DATA_BAIXA"))).isNull())
            c.Text = Qt::black;
        else if (m->ValueAt(Row, Q_Titulo_Receber->FieldByName(QStringLiteral("DATA_VENCIMENTO"))).toDateTime() <
                 DateTime::today())
            c.Text = Qt::red;
        else
            c.Text = Qt::blue;
        return c;
    };
    view_TituloReceber->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    // The "Gerado" cell of a title without a valid boleto that has
    // inconsistencies is their button ("Visualizar as inconsistências").
    view_TituloReceber->OnCellClick = [this](int, DBGridColumn *Column) {
        if (Column && Column->FieldName == QLatin1String("GERADO") &&
            Q_Titulo_Receber->FieldByName(QStringLiteral("GERADO")).AsString() == QStringLiteral("Não") &&
            Q_Titulo_Receber->FieldByName(QStringLiteral("QTDE_INCONSISTENCIAS")).AsInteger() > 0)
            b_GeradoClick();
    };
    view_TituloReceber->OnTitleClick = [this](DBGridColumn *Column) {
        // One sorted column; a second click on it turns the direction.
        const bool descendente = view_TituloReceber->ShowsSort(Column, Qt::AscendingOrder);
        // With the column already shown ascending, the click makes it descending; a third click
        // finds it descending and so returns to ascending. A click on another column starts that
        // one ascending.
        view_TituloReceber->SetSortIndicator(Column, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        // This records the order and does not move rows: the order enters the SQL in the
        // BeforeOpen handler, so it shows at the next opening.
        view_TituloReceberDataControllerSortingChanged({{Column->FieldName, descendente}});
    };
    Client()->AddRow(view_TituloReceber);

    b_SelecionarTodos = new SpeedButton(Client(), QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = new SpeedButton(Client(), QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = new SpeedButton(Client(), QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    b_SelecionarTodos->OnClick = [this](QObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](QObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](QObject *s) { b_InverterSelecaoClick(s); };
    for (SpeedButton *b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        Client()->AddRow(b);
    montaBoletoExportacao();

    // The rules hang on the dataset and not on this window's buttons, so posts made by the detail
    // window, which works on the same query, pass through them too.
    Q_Titulo_Receber->BeforeOpen += [this](DataSet &d) { Q_Titulo_ReceberBeforeOpen(d); };
    Q_Titulo_Receber->AfterOpen += [this](DataSet &d) { Q_Titulo_ReceberAfterOpen(d); };
    Q_Titulo_Receber->AfterInsert += [this](DataSet &d) { Q_Titulo_ReceberAfterInsert(d); };
    Q_Titulo_Receber->AfterEdit += [this](DataSet &d) { Q_Titulo_ReceberAfterEdit(d); };
    Q_Titulo_Receber->BeforePost += [this](DataSet &d) { Q_Titulo_ReceberBeforePost(d); };
    Q_Titulo_Receber->AfterPost += [this](DataSet &d) { Q_Titulo_ReceberAfterPost(d); };
    // The combo box is refilled whenever the companies are read, in the query's order;
    // DBLookupComboBox1Click relies on item and record positions matching.
    Q_Empresa->AfterOpen += [this](DataSet &) { preencheEmpresas(); };
    DBLookupComboBox1->OnChange = [this](QObject *s) { DBLookupComboBox1Click(s); };
}

// --- Life of the window --------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    // The detail window must exist before the lines below, which give it the shared query and read
    // its plano_contas_unificado.
    F_Titulo_Receber_Novo_Detalhe = Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe>(this);
    F_Titulo_Receber_Novo_Detalhe->MainTable = Q_Titulo_Receber;
    MainTable = Q_Titulo_Receber;
    // Keeps the statement as built, before any opening has changed it. B_PesquisaClick goes back
    // to this text, so it must be taken before the first BeforeOpen.
    sql_anterior = Q_Titulo_Receber->SQL.Text();
    plano_contas_unificado = F_Titulo_Receber_Novo_Detalhe->plano_contas_unificado;
    // Opening fills the combo box through AfterOpen, so the selection on the next line has items
    // to choose from.
    Q_Empresa->Open();
    SelecionaEmpresa(0);
    ExcluiClausulaIn(33);
    JanelaListaTitulosReceber = this;
}

void TF_Titulo_Receber_Novo::FormShow(QObject *Sender)
{
    vSelecao = false;
    // The order left from an earlier showing is dropped before the search, so the list opens with
    // no column sort recorded.
    OrdenacaoCxGrid.clear();
    B_PesquisaClick(Sender);
    TF_EntryGrid2::FormShow(Sender);
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    consulta = false;
    // The same field carries two meanings depending on the account plan setting, so the caption is
    // chosen at each showing; ColumnByField may find no column, hence the test.
    if (DBGridColumn *conta = view_TituloReceber->ColumnByField(QStringLiteral("DESCRICAO_EMPENHO")))
        conta->Caption = plano_contas_unificado != 0 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
    view_TituloReceber->RefreshLayout();
    showMaximized();
}

void TF_Titulo_Receber_Novo::FormDestroy(QObject *Sender)
{
    // Cleared only if it still points here, so another list window registered since then is not
    // lost.
    if (JanelaListaTitulosReceber == this)
        JanelaListaTitulosReceber = nullptr;
    TF_EntryGrid2::FormDestroy(Sender);
    // Links the titles to the outgoing note only when a note key was set; with 0 no statement is
    // run.
    if (vSeqNotaSaida > 0)
        RelacionaTitulosGerados();
    // The global is set to null before the form is freed, so the handlers that test
    // F_Titulo_Receber_Novo_Detalhe do not reach a form that is being destroyed.
    if (F_Titulo_Receber_Novo_Detalhe)
        std::exchange(F_Titulo_Receber_Novo_Detalhe, nullptr)->Free();
}

void TF_Titulo_Receber_Novo::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    TF_EntryGrid2::FormKeyDown(Sender, Key, Shift);
    if (Key == Qt::Key_F9) {
        // Zeroing the key marks F9 as handled, so that it is not processed further after the
        // search.
        Key = 0;
        B_PesquisaClick(Sender);
    }
}

void TF_Titulo_Receber_Novo::RelacionaTitulosGerados()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloReceberSQL::RelacionaTitulosGerados));
    q.ParamByName(QStringLiteral("pedido")).SetAsFloat(vSeqPedido);
    q.ParamByName(QStringLiteral("nota")).SetAsFloat(vSeqNotaSaida);
    q.ExecSQL();
}

void TF_Titulo_Receber_Novo::preencheEmpresas() { PreencheEmpresas(*Q_Empresa, *DBLookupComboBox1); }

// The leading :: selects the free function. Without it the name would resolve to this member,
// which takes one argument, and the call would not compile.
void TF_Titulo_Receber_Novo::SelecionaEmpresa(double Codigo) { ::SelecionaEmpresa(*Q_Empresa, *DBLookupComboBox1, Codigo); }

// --- Search -----------------------------------------------------------------------------------------

FiltroTituloReceber TF_Titulo_Receber_Novo::filtro()
{
    FiltroTituloReceber f;
    // Collects the search from two places: the query's parameters and the search panel's text and
    // field. The result decides which SQL blocks are active in the BeforeOpen handler.
    LeFiltroLista(f, *Q_Titulo_Receber, Word_Search->Text(), ComboBox1->ItemIndex());
    // Depends on the user who is logged in, so it is worked out again for each opening.
    f.SomenteTitulosDoUsuario = TituloReceberRegras::SomenteTitulosDoUsuario(RetornaUsuario());
    return f;
}

bool TF_Titulo_Receber_Novo::AbreTitulo(int Empresa, qint64 Chave)
{
    return AbreListaNoTitulo(*MainTable, Empresa, Chave, QStringLiteral("a receber"));
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforeOpen(DataSet &)
{
    Query &q = *Q_Titulo_Receber;
    // All optional blocks are turned off before those of the current filter are turned on.
    // Changing the company or printing reopens the query without restoring sql_anterior, so blocks
    // from the previous opening would otherwise stay active.
    AtivaBlocosSQL(q, BlocosTituloReceber(), false);
    q.ParamByName(QStringLiteral("HOJE")).SetAsDate(RetornaDataHoraServidor().date());
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario().trimmed());
    const FiltroTituloReceber f = filtro();
    AtivaBlocosSQL(q, BlocosAtivos(f), true);
    // The statement is prepared once per text and session. Opened on one
    // title (as the windows that show a title open it, one after another) it
    // is run by its one plan, as planning the list's joins costs many times
    // reading one title. The whole list is planned for its values at its
    // first openings and then kept by one plan when that costs no more (the
    // server's own rule), as planning it costs a small company's list a
    // tenth of its opening.
    q.Prepare();
    // One title was asked for by key. The operator is forced to "=" both in the block and in the
    // combo box, because the search step below reads its operator from that combo box and must not
    // pick up an older choice.
    if (f.Chave != 0) {
        ComboBox2->SetItemIndex(ComboBox2->findText(QStringLiteral("=")));
        q.SQL.SetText(AplicaOperadorPesquisa(q.SQL.Text(), BlocoPesquisa(1), QStringLiteral("="), QStringLiteral("==")));
        q.SetPlanRule(Query::PlanRule::Generic);
    } else {
        q.SetPlanRule(Query::PlanRule::Server);
    }
    // A negative ItemPesquisa means that there is no search term. Otherwise it is an index into
    // CamposPesquisaReceber, the list that also filled ComboBox1, so the order of that list must
    // stay the same for both uses.
    if (f.ItemPesquisa >= 0) {
        const QString operador = ComboBox2->Text();
        q.SQL.SetText(AplicaOperadorPesquisa(q.SQL.Text(), BlocoPesquisa(f.ItemPesquisa), operador, QStringLiteral("==")));
        // With neither of the first two buttons checked the text is matched as typed, so Identico
        // is also the fallback.
        const CaixaPesquisa caixa = RadioMaiuscula->isChecked()   ? CaixaPesquisa::Maiusculas
                                    : RadioMinuscula->isChecked() ? CaixaPesquisa::Minusculas
                                                                  : CaixaPesquisa::Identico;
        const CampoPesquisa &campo = CamposPesquisaReceber()[size_t(f.ItemPesquisa)];
        // The field's type decides how the text becomes a parameter value; the text is first
        // adapted to the letter case and to the operator, so both must be known by now.
        AtribuiParametroPesquisa(q.ParamByName(QString::fromLatin1(campo.Parametro)), campo.Tipo,
                                 PreparaTextoPesquisa(Word_Search->Text(), caixa, operador));
    }
    // Done after the operators are in place, on the text that results from them. An order recorded
    // by a title click takes effect here.
    q.SQL.SetText(AplicaOrdenacao(q.SQL.Text(), OrdenacaoCxGrid));
    // A parameter no caller set is null.
    for (int i = 0; i < q.ParamCount(); ++i)
        if (!q.Params(i).Bound())
            q.Params(i).Clear();
}

void TF_Titulo_Receber_Novo::B_PesquisaClick(QObject *)
{
    vSelecao = false;
    const HourglassCursor espera;
    Query &q = *Q_Titulo_Receber;
    // The query is closed before its text and parameters change; the new values count from the
    // Open at the end.
    q.Close();
    // The previous opening left its operators and order in the text. Starting again from the saved
    // statement keeps them from piling up from one search to the next.
    q.SQL.SetText(sql_anterior);
    // Without an open, non-empty company list the company is sent as 0, the same value the
    // constructor gives it.
    q.ParamByName(QStringLiteral("EMPRESA"))
        .SetValue(Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                      ? Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()
                      : Variant(0));
    // Cancels an earlier opening on one title; a key left here would make the BeforeOpen handler
    // search for that title again.
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("ABERTO")).SetAsString(sn(CheckBox1));
    q.ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(sn(CheckBox2));
    q.ParamByName(QStringLiteral("VENCIDO")).SetAsString(sn(CheckBox3));
    q.Open();
}

void TF_Titulo_Receber_Novo::DBLookupComboBox1Click(QObject *)
{
    // Nothing to do while the companies are not loaded or no item is chosen; an index of -1 would
    // otherwise be turned into record 0.
    if (!Q_Empresa->Active() || DBLookupComboBox1->ItemIndex() < 0)
        return;
    // Record numbers start at 1 and item indexes at 0, so the third item, index 2, is record 3.
    Q_Empresa->SetRecNo(DBLookupComboBox1->ItemIndex() + 1);
    Q_Titulo_Receber->Close();
    // Only the company changes here. The situation parameters keep the values of the last search,
    // even if the boxes were clicked since.
    Q_Titulo_Receber->ParamByName(QStringLiteral("EMPRESA")).SetValue(Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    Q_Titulo_Receber->Open();
}

void TF_Titulo_Receber_Novo::CaixaSituacaoClick(CaixaClicada Caixa)
{
    // The boxes already hold their state after the click; together with the box that was clicked
    // this gives the corrected combination, which is written back to all three. The list itself is
    // not reopened, so the change counts from the next search.
    const CaixasSituacao c =
        CorrigeCaixasSituacao({CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked()}, Caixa);
    CheckBox1->SetChecked(c.Abertos);
    CheckBox2->SetChecked(c.Liquidados);
    CheckBox3->SetChecked(c.Vencidos);
}

void TF_Titulo_Receber_Novo::view_TituloReceberDataControllerSortingChanged(const QList<ColunaOrdenada> &Colunas)
{
    OrdenacaoCxGrid = ListaOrdenacao(Colunas);
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterOpen(DataSet &DataSet)
{
    // Formats are set at each opening because they belong to the fields of the open query: two
    // decimals for amounts, four for rates and daily interest, so a rate of 5.4321 is not shown
    // rounded to 5.43.
    for (const char *c : {"VALOR", "VALOR_CONVERTIDO", "VALOR_CANCELADO", "VALOR_RECEBIDO", "VALOR_LUCRO_PERDA",
                          "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO", "VALOR_ABERTO", "VALOR_RECEBIDO_GRID",
                          "VALOR_TOTAL_CONVERTIDO", "VALOR_ATUALIZADO_DOLAR", "VALOR_ABERTO_DOLAR"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    for (const char *c : {"MORA_DIARIA", "VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.0000"));
}

// --- Selection column ----------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::marcaTodos(const std::function<int(int)> &Valor)
{
    Query &q = *Q_Titulo_Receber;
    if (!q.Active())
        return;
    vSelecao = true;
    // The walk moves the current record to the end, so the user's row is remembered and restored
    // afterwards.
    const Bookmark atual = q.GetBookmark();
    // Keeps the grid from following the walk row by row; each way out of this method has to enable
    // the controls again.
    q.DisableControls();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            // Needed inside the loop because the AfterPost handler clears the flag after each row.
            // Set just once, it would protect the first post and leave the second to the other
            // test, SoSelecao.
            vSelecao = true; // every post of the walk skips the rules
            q.Edit();
            Field &check = q.FieldByName(QStringLiteral("check"));
            // The new tick is computed from the old one, which lets one walk serve selecting,
            // clearing and inverting.
            check.SetAsInteger(Valor(check.AsInteger()));
            q.Post();
        }
    } catch (...) {
        // After a failed post the controls and the flag are restored before the error goes on; the
        // cursor stays where the walk stopped.
        q.EnableControls();
        vSelecao = false;
        throw;
    }
    q.GotoBookmark(atual);
    q.EnableControls();
    vSelecao = false;
}

void TF_Titulo_Receber_Novo::b_SelecionarTodosClick(QObject *) { marcaTodos([](int) { return 1; }); }
void TF_Titulo_Receber_Novo::b_DesmarcarTodosClick(QObject *) { marcaTodos([](int) { return 0; }); }
// Any value other than 1 counts as not ticked, so 0 becomes 1 and 1 becomes 0.
void TF_Titulo_Receber_Novo::b_InverterSelecaoClick(QObject *) { marcaTodos([](int v) { return v == 1 ? 0 : 1; }); }

// --- Record buttons ----------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    // Instalments are offered for a new title; B_AlteraClick turns the button off for an existing
    // one. Both must set it, since the same detail window serves the two cases.
    F_Titulo_Receber_Novo_Detalhe->b_parcela->SetEnabled(true);
    F_Titulo_Receber_Novo_Detalhe->NovoRegistro(Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    F_Titulo_Receber_Novo_Detalhe->b_parcela->SetEnabled(false);
    F_Titulo_Receber_Novo_Detalhe->AlteraRegistro(Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    F_Titulo_Receber_Novo_Detalhe->ExcluiRegistro(Q_Titulo_Receber);
}

// --- Posting rules ------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterInsert(DataSet &DataSet)
{
    TituloReceberRegras::ContextoNovo c;
    // With no company list open, EmpresaLista keeps its default and the rules receive no company
    // from here.
    if (Q_Empresa->Active() && !Q_Empresa->IsEmpty())
        c.EmpresaLista = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    c.Hoje = DateTime::today();
    TituloReceberRegras::PadroesNovoTitulo(DataSet, c);
    // Runs after the defaults are in the row, as if the user had just left the local company
    // field, so the detail window reacts to the value just set. Skipped while
    // AdiantamentoFornecedorDetalhe is set.
    if (!AdiantamentoFornecedorDetalhe && F_Titulo_Receber_Novo_Detalhe)
        F_Titulo_Receber_Novo_Detalhe->EmpresaLocalExit();
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterEdit(DataSet &DataSet)
{
    // The options follow the ORIGEM of the row now being edited, so they are set again at each
    // edit. The window may be gone when this runs, hence the test.
    if (F_Titulo_Receber_Novo_Detalhe)
        F_Titulo_Receber_Novo_Detalhe->HabilitaOpcoesOrigem(DataSet.FieldByName(QStringLiteral("ORIGEM")).AsString());
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberBeforePost(DataSet &DataSet)
{
    // A tick in the selection column changes nothing of the title, so it passes without any check.
    // Either the flag or the row itself can tell that this is such a post.
    if (vSelecao || TituloReceberRegras::SoSelecao(DataSet))
        return;
    TF_Titulo_Receber_Novo_Detalhe *detalhe = F_Titulo_Receber_Novo_Detalhe;
    // What another writer stored while the row was open is not overwritten.
    if (auto r = TituloReceberRegras::ChecaColunasCarregadas(DataSet)) {
        TituloReceberRegras::MostraRecusa(*r);
        // The user has already seen the refusal; Abort stops the post without a further message
        // and leaves the row open for correction.
        throw Abort();
    }
    // Reads the parameters of the row's own company before the checks, because the callbacks below
    // go through the detail window.
    if (detalhe)
        detalhe->AbreParametros(DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    TituloReceberRegras::ContextoGravacao c;
    // Taken from the detail window when there is one, otherwise from the copy made in FormCreate;
    // only the value 1 counts as unified.
    c.PlanoContasUnificado = (detalhe ? detalhe->plano_contas_unificado : plano_contas_unificado) == 1;
    c.Hoje = DateTime::today();
    c.IdAdiantamentoFornecedor = id_adiantamento_fornecedor;
    c.TelaAdiantamentoFornecedor = telaAdiantamentoFornecedor == 1;
    // These checks live in the detail window, so the rules receive them as functions. Without the
    // window they stay unset.
    if (detalhe) {
        c.VerificaContaContabil = [detalhe](const QString &empenho) { detalhe->verifica_conta_contabil(empenho); };
        c.ValidaContaCorrente = [detalhe] { detalhe->ValidaContaCorrente(); };
        c.DataEmissaoAceita = [detalhe] { detalhe->BloqueiaDataEmissao(); };
    }
    const std::optional<TituloReceberRegras::Recusa> r = TituloReceberRegras::ChecaTitulo(DataSet, c);
    // The rules may change this key through the context. It is copied back before the refusal is
    // handled, so a refused post keeps the change as well.
    id_adiantamento_fornecedor = c.IdAdiantamentoFornecedor;
    if (r) {
        TituloReceberRegras::MostraRecusa(*r);
        throw Abort();
    }
}

void TF_Titulo_Receber_Novo::Q_Titulo_ReceberAfterPost(DataSet &DataSet)
{
    // Same test as before the post. Returning here keeps a tick from linking documents, touching
    // the detail window or moving the due date, and ends the effect of the flag for this row.
    if (vSelecao || TituloReceberRegras::SoSelecao(DataSet)) {
        vSelecao = false;
        return;
    }
    // The advance belonged to the title just posted; reset so that the next title does not inherit
    // it.
    id_adiantamento_fornecedor = 0;
    const double chave = DataSet.FieldByName(QStringLiteral("CHAVE")).AsFloat();
    // Needs both the mode and a key above 0. It runs after the post because it uses the CHAVE of
    // the posted row.
    if (cte && id_cte > 0)
        TituloReceberRegras::VinculaCTe(id_cte, chave);
    TF_Titulo_Receber_Novo_Detalhe *detalhe = F_Titulo_Receber_Novo_Detalhe;
    if (detalhe) {
        if (RetornaConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1 &&
            !DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull())
            detalhe->BloqueiaEmpresa();
        // The posted bank and account become the detail window's old values, so later comparisons
        // there start from what this post stored in the row.
        detalhe->old_banco = DataSet.FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
        detalhe->old_conta = DataSet.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).Value();
    }
    // A due date on a day the local company does not work moves on; the
    // row is posted again (the rules find the date unchanged then) and the
    // save writes the moved date. The original due date stays.
    Field &vencimento = DataSet.FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    if (!vencimento.IsNull()) {
        const DateTime prorrogado = TituloReceberRegras::VencimentoProrrogado(
            DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value(), vencimento.AsDateTime());
        // Only the day counts, not the time. A title due Saturday the 10th that moves to Monday
        // the 12th differs and is posted again; on that second pass the 12th, a working day, comes
        // back unchanged. This comparison is what ends the repetition.
        if (prorrogado.date() != vencimento.AsDateTime().date()) {
            // The row went back to browse with the post, so it needs a new Edit. The Post below
            // runs both posting handlers again from inside this one.
            DataSet.Edit();
            vencimento.SetAsDateTime(prorrogado);
            DataSet.Post();
        }
    }
    vSelecao = false;
}

bool TF_Titulo_Receber_Novo::habilitarDataEmissao(DataSet &DataSet) const
{
    return TituloReceberRegras::habilitarDataEmissao(DataSet);
}

// --- Inconsistencies -------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::InsereInconsistencia(double sequencial_titulo_receber, const QString &msg)
{
    // Uses a query of its own, so the message is inserted by its own statement and the list's
    // cached rows and current record are untouched.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(TituloReceberSQL::InsereInconsistencia));
    q.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(sequencial_titulo_receber);
    q.ParamByName(QStringLiteral("msg")).SetAsString(msg);
    q.ExecSQL();
}

Variant TF_Titulo_Receber_Novo::EmpresaPrincipal()
{
    // Gives a null Variant while the list is closed, because there is no current row to read.
    return Q_Titulo_Receber->Active() ? Q_Titulo_Receber->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value() : Variant();
}

void TF_Titulo_Receber_Novo::b_GeradoClick()
{
    // The new window reads its title from this list's current record and not from an argument. The
    // global pointer is set to null before the form is freed, both after a normal close and after
    // an error.
    F_Titulo_Receber_Inconsistencias = Form::CreateForm<TF_Titulo_Receber_Inconsistencias>(this);
    try {
        F_Titulo_Receber_Inconsistencias->ShowModal();
    } catch (...) {
        std::exchange(F_Titulo_Receber_Inconsistencias, nullptr)->Free();
        throw;
    }
    std::exchange(F_Titulo_Receber_Inconsistencias, nullptr)->Free();
}

// --- Listing ------------------------------------------------------------------------------------------------

std::unique_ptr<TR_Titulo_Receber_Listagem> TF_Titulo_Receber_Novo::CriaListagem()
{
    // The report keeps a reference to the list's query and walks its rows, so this window must
    // outlive the report returned here. The caller owns it.
    auto r = std::make_unique<TR_Titulo_Receber_Listagem>(*Q_Titulo_Receber);
    r->MarcaSituacao(CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked());
    r->L_Usuario->caption = RetornaUsuario().trimmed();
    r->L_Empresa->caption = QStringLiteral("Empresa: ") + DBLookupComboBox1->Text();
    return r;
}

void TF_Titulo_Receber_Novo::B_PrintClick(QObject *Sender)
{
    TF_EntryGrid2::B_PrintClick(Sender);
    // The base class handles the event for any sender; the listing is made only when the print
    // button itself sent it.
    if (Sender != B_Print)
        return;
    const std::unique_ptr<TR_Titulo_Receber_Listagem> relatorio = CriaListagem();
    Q_Titulo_Receber->DisableControls();
    try {
        // The listing follows the grid's sort.
        if (!OrdenacaoCxGrid.isEmpty()) {
            // The grid's order is only recorded on a title click, so the query is reopened to
            // bring it into the SQL. The report holds the query and not its rows, so it prints the
            // reopened list.
            Q_Titulo_Receber->Close();
            Q_Titulo_Receber->Open();
        }
        TF_Preview *preview = Form::CreateForm<TF_Preview>(this);
        try {
            // The preview gets a plain pointer and does not own the report. It is freed on both
            // paths before relatorio goes out of scope.
            preview->Execute(relatorio.get());
        } catch (...) {
            preview->Free();
            throw;
        }
        preview->Free();
    } catch (...) {
        // The inner handler has already freed the preview; this one also covers errors from the
        // reopening, so the grid does not stay disconnected.
        Q_Titulo_Receber->EnableControls();
        throw;
    }
    Q_Titulo_Receber->EnableControls();
}

void TF_Titulo_Receber_Novo::GeraRelatorio(double Chave, const DateTime &Data, int GeraArquivo)
{
    TituloReceberRelatorio::GeraRelatorio(Chave, Data, GeraArquivo);
}

TR_Titulo_Receber_Listagem::TR_Titulo_Receber_Listagem(DataSet &Titulos) : titulos_(Titulos)
{
    // The row source is owned by linhas_, while source is a plain pointer to it, so linhas_ must
    // live as long as the report prints.
    linhas_ = std::make_unique<DataSetRowSource>(Titulos);
    source = linhas_.get();
    title = QStringLiteral("Listagem de Títulos a Receber");
    QRLabel1->caption = title;
    font.setPointSize(7);

    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, 16, QStringLiteral("ColumnHeaderBand1"));
    L_Abertos = ColumnHeaderBand1->addLabel(QString(), 0, 0, 30, 4);
    L_Liquidados = ColumnHeaderBand1->addLabel(QString(), 32, 0, 30, 4);
    L_Vencidos = ColumnHeaderBand1->addLabel(QString(), 64, 0, 30, 4);
    L_Empresa = ColumnHeaderBand1->addLabel(QString(), 96, 0, 94, 4);
    // One table places both heading and value, which keeps them aligned. Left edge plus width
    // leaves a gap of 1 before the next column: 139 + 17 = 156, and the next starts at 157. The
    // last ends at 175 + 15 = 190, so widening one column means moving those after it.
    const struct {
        const char *titulo, *campo;
        double esquerda, largura;
        bool valor;
    } colunas[] = {
        {"Emp.", "CODIGO_EMPRESA", 0, 8, false},       {"Chave", "CHAVE", 9, 14, false},
        {"Esp.", "CODIGO_ESPECIE", 24, 8, false},      {"Número", "NUMERO_TITULO", 33, 20, false},
        {"Favorecido", "FAVORECIDO", 54, 52, false},   {"Emissão", "DATA_EMISSAO", 107, 15, false},
        {"Vencimento", "DATA_VENCIMENTO", 123, 15, false}, {"Vr. Original", "VALOR", 139, 17, true},
        {"Vr. Recebido", "VALOR_RECEBIDO_GRID", 157, 17, true}, {"Vr. Atualizado", "VALOR_ATUALIZADO", 175, 15, true},
    };
    DetailBand1 = addBand(ReportBandType::Detail, 4, QStringLiteral("DetailBand1"));
    for (const auto &c : colunas) {
        ReportLabel *l = ColumnHeaderBand1->addLabel(QString::fromUtf8(c.titulo), c.esquerda, 11, c.largura, 4);
        l->font.setBold(true);
        ReportField *f = DetailBand1->addField(QString::fromLatin1(c.campo), c.esquerda, 0, c.largura, 4);
        if (c.valor) {
            l->alignment = f->alignment = ReportAlignment::Right;
            f->displayFormat = QStringLiteral(",0.00");
        } else if (QByteArray(c.campo).startsWith("DATA")) {
            f->displayFormat = QStringLiteral("dd/mm/yyyy");
        }
    }
    // Runs as each detail row is about to print, when the query stands on that row, and adds it to
    // the three totals. The summary comes after the last row and so finds them complete.
    DetailBand1->beforePrint = [this](ReportBand &, bool &) {
        original_ += titulos_.FieldByName(QStringLiteral("VALOR")).AsCurrency();
        recebido_ += titulos_.FieldByName(QStringLiteral("VALOR_RECEBIDO_GRID")).AsCurrency();
        atualizado_ += titulos_.FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsCurrency();
    };
    SummaryBand1 = addBand(ReportBandType::Summary, 6, QStringLiteral("SummaryBand1"));
    SummaryBand1->addLabel(QStringLiteral("Total"), 107, 1, 30, 4)->font.setBold(true);
    // Pairs each total with the position of its column above; these numbers must change together
    // with the column table.
    const struct {
        Currency TR_Titulo_Receber_Listagem::*soma;
        double esquerda, largura;
    } somas[] = {{&TR_Titulo_Receber_Listagem::original_, 139, 17},
                 {&TR_Titulo_Receber_Listagem::recebido_, 157, 17},
                 {&TR_Titulo_Receber_Listagem::atualizado_, 175, 15}};
    for (const auto &s : somas) {
        ReportLabel *l = SummaryBand1->addLabel(QString(), s.esquerda, 1, s.largura, 4);
        l->alignment = ReportAlignment::Right;
        // The text is produced at printing time. Formatting it here would fix it at zero, since no
        // row has been read yet. The member pointer is copied into the lambda because s ends with
        // the loop.
        l->onPrint = [this, soma = s.soma](QString &texto) { texto = FormatCurr(QStringLiteral(",0.00"), this->*soma); };
    }
    L_Usuario = QRBand4->addLabel(QString(), 90, 1, 40, 4);
    // Clears the totals at the start of each run. Printing again from the preview would otherwise
    // add to the previous run: rows worth 100 would show 200 the second time.
    beforePrint = [this](Report &) { original_ = recebido_ = atualizado_ = Currency(); };
}

void TR_Titulo_Receber_Listagem::MarcaSituacao(bool Abertos, bool Liquidados, bool Vencidos)
{
    // Builds the tick as text, for example "[X] Abertos" beside "[  ] Vencidos". The captions are
    // empty until this is called, so it has to run before printing.
    const auto caixa = [](bool marcada, const char *texto) {
        return (marcada ? QStringLiteral("[X] ") : QStringLiteral("[  ] ")) + QString::fromUtf8(texto);
    };
    L_Abertos->caption = caixa(Abertos, "Abertos");
    L_Liquidados->caption = caixa(Liquidados, "Liquidados");
    L_Vencidos->caption = caixa(Vencidos, "Vencidos");
}
