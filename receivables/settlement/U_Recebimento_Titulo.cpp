/*
 * Lets the user find open receivable titles, choose some of them and settle them under a write-off
 * type. A search builds the SQL of Q_Titulo_Aberto from a saved base text plus the conditions of
 * the chosen criterion, and the write-off type then decides whether the grid settles its current
 * row or a multiple selection. Settling stages one work row per title in DS_Recebimento_Titulo,
 * reopens that query on the staged keys and hands over to a line window, the cheque window or a
 * window registered by letter. GravaLiquidacao is the shared write step: it locks the staged
 * titles and refuses if one was settled meanwhile. In return mode (devolucao) the SQL can come
 * from an assistant and the company from the title itself. FormCreate must run before any search,
 * because it saves the base SQL texts that the later steps restore.
 */
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "receivables/settlement/LiquidacaoSQL.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "boleto/recebimento/RecebimentoCheque.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"
#include "foundation/ContaContabil.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QItemSelectionModel>
#include <QRegularExpressionValidator>

#include <map>
#include <optional>
#include <utility>

TF_Recebimento_Titulo *F_Recebimento_Titulo = nullptr;
// Consulted by abreTitulos only when devolucao is set. While it is null, return mode falls back to
// the ordinary search SQL.
TDevolucaoLiquidacao *AssistenteDevolucaoLiquidacao = nullptr;

namespace {

// The values are the item positions of ComboBox1, so the order here and the order of the captions
// in the constructor must change together. Index 3, for example, is both Periodo and the fourth
// caption, "Período".
enum Criterio { Chave = 0, NumeroTitulo = 1, Cliente = 2, Periodo = 3, CodigoBarras = 4, Representante = 5 };

// The map is a local static, built on the first call, so RegistraJanelaLiquidacao finds the
// built-in entries already there even if it runs early. Keys are upper-case letters, which is how
// liquidaSelecionados looks them up.
std::map<QChar, JanelaDeLiquidacao> &janelas()
{
    // The bank settlement and the conversion are built in; a caller (a test) may put another
    // window in its place.
    static std::map<QChar, JanelaDeLiquidacao> registro{{QLatin1Char('B'), LiquidaPorBanco},
                                                        {QLatin1Char('V'), LiquidaPorConversao}};
    return registro;
}

const char *const FormatoValor = "##,###,##0.00";

// Columns missing from the dataset are skipped, so one list can serve queries that return
// different columns.
void formata(DataSet &d, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        if (Field *f = d.FindField(QString::fromLatin1(c)))
            f->SetDisplayFormat(QString::fromLatin1(FormatoValor));
}

void informa(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Information, mbOK);
}

// Turns a numeric key into plain integer text for an SQL IN list. Going through qint64 avoids
// exponent notation: 1234567890 gives "1234567890", where printing the double directly could give
// "1.23457e+09". A fractional part would be cut off.
QString chave(const Variant &v)
{
    return QString::number(qint64(v.toDouble()));
}

// Runs a statement of the settlement in the transaction open on the library's
// database (or alone when none is).
void executa(const QString &sql)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.ExecSQL();
}

} // namespace

// Shared by GravaLiquidacao and gravaRecebimentoFatura, so both ways of settling report success
// with the same words.
void InformaLiquidacaoGravada()
{
    informa(QStringLiteral("Liquidação realizada com sucesso!"));
}

// Runs Grava only after the staged titles have been locked and found still open. NadaGravado is
// passed into the text shown when some were already settled, and in that case Grava is not called
// and Abort goes up to the caller. Any other exception from Grava is passed on too, after a
// rollback if the transaction was started here.
void GravaLiquidacao(const QString &NadaGravado, const std::function<void()> &Grava)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // Remembered before anything is started, because afterwards InTransaction would be true in
    // both cases and could not tell whose transaction it is.
    const bool propria = !base->InTransaction();
    if (propria)
        base->StartTransaction();
    // Created only when the caller already had a transaction open; otherwise the optional stays
    // empty and the tests on it below are skipped.
    std::optional<ScopedSavepoint> ponto;
    if (!propria)
        ponto.emplace(*base, QStringLiteral("liquidacao"));
    try {
        // The lock comes before the check result is used, so a title found open here is still open
        // when Grava writes. Doing the check without the lock would leave a gap in which another
        // session could settle it.
        const QStringList liquidados = TravaTitulosTrabalho();
        if (!liquidados.isEmpty()) {
            // The transaction ends before the message box, so the locks are not held while the
            // user reads it.
            if (propria)
                base->Rollback();
            ponto.reset();
            Dialogs::MessageDlg(MensagemTitulosLiquidados(liquidados, NadaGravado), MsgDlgType::Error, mbOK);
            throw Abort();
        }
        Grava();
        if (ponto)
            ponto->Release();
        base->Commit();
        // Placed after Commit so that a commit that throws is not announced as a success.
        InformaLiquidacaoGravada();
    } catch (const Abort &) {
        throw;
    } catch (...) {
        // InTransaction is asked again because the failure may have come after the transaction had
        // already ended, for instance from the success message following Commit; a rollback would
        // then have nothing to act on.
        if (propria && base->InTransaction())
            base->Rollback();
        throw;
    }
}

// The letter is stored in upper case, so registering 'b' replaces the built-in 'B' window.
// Registering 'C' has no effect on settling, because liquidaSelecionados handles that letter
// itself before it looks in the map. An empty function counts as not available.
void RegistraJanelaLiquidacao(QChar Letra, JanelaDeLiquidacao Janela)
{
    janelas()[Letra.toUpper()] = std::move(Janela);
}

// Builds the queries, the controls and the event wiring. No query is opened here: the base SQL
// texts have to be saved in FormCreate first, and the combo boxes are filled by the AfterOpen
// handlers attached at the end.
TF_Recebimento_Titulo::TF_Recebimento_Titulo(QWidget *Owner) : TF_Single_Form(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Recebimento_Titulo"));
    SetCaption(QStringLiteral("Liquidação de Títulos"));

    Q_Local = new Query(QStringLiteral("Data_Base"), this);
    Q_Local->setObjectName(QStringLiteral("Q_Local"));
    Q_Local->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Local));
    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Empresa));

    Q_Titulo_Aberto = new Query(QStringLiteral("Data_Base"), this);
    Q_Titulo_Aberto->setObjectName(QStringLiteral("Q_Titulo_Aberto"));
    Q_Titulo_Aberto->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TitulosAbertos));

    DS_Recebimento_Titulo = new Query(QStringLiteral("Data_Base"), this);
    DS_Recebimento_Titulo->setObjectName(QStringLiteral("Q_Recebimento_Titulo"));
    DS_Recebimento_Titulo->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::Trabalho));
    ComandosDaTabela(LiquidacaoSQL::TabelaTrabalho).Aplica(Upd_Recebimento_Titulo);
    DS_Recebimento_Titulo->SetUpdateObject(&Upd_Recebimento_Titulo);
    // Edits stay in memory until ApplyUpdates is called, which preparaLinha does for each staged
    // row. Upd_Recebimento_Titulo supplies the statements that carry them to the work table.
    DS_Recebimento_Titulo->SetCachedUpdates(true);

    DS_Cheque_Pre = new Query(QStringLiteral("Data_Base"), this);
    DS_Cheque_Pre->setObjectName(QStringLiteral("Q_Cheque_Pre"));
    DS_Cheque_Pre->SQL.SetText(QString::fromUtf8(LiquidacaoSQL::ChequesLiquidacao));
    ComandosDaTabela(LiquidacaoSQL::ChequePre).Aplica(Upd_Cheque_Pre);
    DS_Cheque_Pre->SetUpdateObject(&Upd_Cheque_Pre);
    // Cheques typed in the cheque window are cached as well, which is what allows
    // chequeAposIncluir to drop them with CancelUpdates when the account is refused.
    DS_Cheque_Pre->SetCachedUpdates(true);

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), QStringLiteral("Títulos Pendentes"));
    Panel *p = TabSheet1;

    DBLookupComboBox1 = new ComboBox(p, QStringLiteral("DBLookupComboBox1"));
    p->AddRow(QStringLiteral("&Local"), DBLookupComboBox1);
    DBLookupComboBox3 = new ComboBox(p, QStringLiteral("DBLookupComboBox3"));
    p->AddRow(QStringLiteral("&Empresa"), DBLookupComboBox3);
    DataBase = new Edit(p, QStringLiteral("DataBase"));
    DataBase->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    p->AddRow(QStringLiteral("Da&ta Base"), DataBase);
    // Captions must stay in the order of the Criterio enum, since the handlers compare ItemIndex
    // with its values.
    ComboBox1 = new ComboBox(p, QStringLiteral("ComboBox1"),
                             {QStringLiteral("Chave"), QStringLiteral("Número Título"), QStringLiteral("Cliente"),
                              QStringLiteral("Período"), QStringLiteral("Código Barras"), QStringLiteral("Representante")});
    p->AddRow(QStringLiteral("&Critério"), ComboBox1);

    // The code edits take digits only: the key, the customer or
    // representative, the month and the write-off type.
    const auto digitos = [](Edit *e, int maximo) {
        // The pattern limits the length as well as the characters: digitos(Edit_Mes, 2) yields
        // \d{0,2}, which accepts an empty field, "3" or "12" but not "123". The validator is a
        // child of the edit and is destroyed with it.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maximo)), e));
    };
    Edit1 = new Edit(p, QStringLiteral("Edit1"));
    digitos(Edit1, 10);
    // Left without a digits validator because it takes title numbers and bar codes, which are
    // handled as text.
    Edit4 = new Edit(p, QStringLiteral("Edit4"));
    Edit2 = new Edit(p, QStringLiteral("Edit2"));
    digitos(Edit2, 10);
    b_cliente = new SpeedButton(p, QStringLiteral("b_cliente"), QStringLiteral("..."));
    Label2 = new Label(p, QStringLiteral("Label2"), QString());
    Edit_Mes = new Edit(p, QStringLiteral("Edit_Mes"));
    digitos(Edit_Mes, 2);
    DateEdit1 = new Edit(p, QStringLiteral("DateEdit1"));
    DateEdit2 = new Edit(p, QStringLiteral("DateEdit2"));
    for (Edit *d : {DateEdit1, DateEdit2})
        d->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    Edit3 = new Edit(p, QStringLiteral("Edit3"));
    digitos(Edit3, 6);
    for (Edit *e : {Edit1, Edit2, Edit3})
        e->setToolTip(QStringLiteral("Tecle insert para inserir um título"));
    b_executa = new SpeedButton(p, QStringLiteral("b_executa"), QStringLiteral("Executa Consulta"));
    // The criterion's editors share one row; the criterion shows its own.
    LabelMes = new Label(p, QStringLiteral("LabelMes"), QStringLiteral("Mês &Vencimento"));
    LabelMes->setBuddy(Edit_Mes);
    LabelPeriodo = new Label(p, QStringLiteral("LabelPeriodo"), QStringLiteral("a"));
    for (Edit *e : {Edit1, Edit2, DateEdit1, DateEdit2})
        e->setFixedWidth(110);
    Edit4->setFixedWidth(220);
    Edit_Mes->setFixedWidth(40);
    p->AddRow(QString(), Linha(p, {Edit1, Edit4, Edit2, b_cliente, Label2, LabelMes, Edit_Mes, DateEdit1, LabelPeriodo,
                                   DateEdit2, b_executa}));
    LigaTeclaF3(Edit2, b_cliente);

    DBGrid3 = new DBGrid(p, QStringLiteral("DBGrid3"), Q_Titulo_Aberto);
    // Field names are plain ASCII, but the titles carry accents and therefore go through fromUtf8.
    // The valor flag marks the money columns, which get the two-decimal format; the others get
    // none.
    const struct {
        const char *campo, *titulo;
        bool valor;
    } colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", false}, {"SEQUENCIAL_TITULO_RECEBER", "Chave", false},
        {"CODIGO_ESPECIE", "Espécie", false}, {"NUMERO_TITULO", "Título", false},
        {"DESCRICAO", "Favorecido", false},   {"DATA_VENCIMENTO", "Vencimento", false},
        {"VALOR", "Valor", true},             {"VALOR_ABERTO", "Valor Aberto", true},
        {"VALOR_ATUALIZADO", "Valor Atualizado", true},
    };
    for (const auto &c : colunas)
        DBGrid3->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), 0,
                           c.valor ? QString::fromLatin1(FormatoValor) : QString());
    DBGrid3->SetReadOnly(true);
    // Only the text colour of selected rows is changed; the other cells keep the defaults of
    // CellColors.
    DBGrid3->OnCellColors = [](int, DBGridColumn *, bool Selected) {
        CellColors c;
        if (Selected)
            c.Text = Qt::white;
        return c;
    };
    p->AddRow(DBGrid3);
    b_detalhes = new SpeedButton(p, QStringLiteral("b_detalhes"), QStringLiteral("&Detalhes"));
    p->AddRow(b_detalhes);

    b_tipobaixa = new SpeedButton(p, QStringLiteral("b_tipobaixa"), QStringLiteral("..."));
    Label4 = new Label(p, QStringLiteral("Label4"), QString());
    b_baixar = new SpeedButton(p, QStringLiteral("b_baixar"), QStringLiteral("&Baixar"));
    Edit3->setFixedWidth(80);
    p->AddRow(QStringLiteral("Tipo Baixa"), Linha(p, {Edit3, b_tipobaixa, Label4, b_baixar}));
    LigaTeclaF3(Edit3, b_tipobaixa);

    montaLiquidados();

    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(menu);
    // F9 has to respect the button's visibility. Under the key, number and bar code criteria the
    // button is hidden, and b_executaClick would take its last branch and try to read the empty
    // period dates.
    menu->Add(QStringLiteral("ExecutaConsulta1"), QStringLiteral("Executa Consulta"), QKeySequence(Qt::Key_F9),
              [this](QObject *s) {
                  if (b_executa->Visible())
                      b_executaClick(s);
              });
    auto *insere = new PopupMenu(this, QStringLiteral("PopupMenu2"));
    // Insert adds the typed title without leaving the field, by calling the exit handler directly
    // and putting the focus back. The menu is shared by Edit1 and Edit4, so the focus tells which
    // of them was meant.
    insere->Add(QStringLiteral("InsereTitulos1"), QStringLiteral("Insere Títulos"), QKeySequence(Qt::Key_Insert),
                [this](QObject *s) {
                    if (Edit1->hasFocus()) {
                        Edit1Exit(s);
                        Edit1->setFocus();
                    } else if (Edit4->hasFocus()) {
                        Edit4Exit(s);
                        Edit4->setFocus();
                    }
                });
    RegisterMenu(insere, Edit1);
    RegisterMenu(insere, Edit4);

    Edit3->OnExit = [this](QObject *s) { Edit3Exit(s); };
    b_tipobaixa->OnClick = [this](QObject *s) { b_tipobaixaClick(s); };
    b_baixar->OnClick = [this](QObject *s) { b_baixarClick(s); };
    ComboBox1->OnChange = [this](QObject *s) { ComboBox1Change(s); };
    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    Edit4->OnExit = [this](QObject *s) { Edit4Exit(s); };
    Edit2->OnExit = [this](QObject *s) { Edit2Exit(s); };
    b_cliente->OnClick = [this](QObject *s) { b_clienteClick(s); };
    Edit_Mes->OnExit = [this](QObject *s) { Edit_MesExit(s); };
    b_executa->OnClick = [this](QObject *s) { b_executaClick(s); };
    DataBase->OnEnter = [this](QObject *s) { DataBaseEnter(s); };
    DataBase->OnExit = [this](QObject *s) { DataBaseExit(s); };
    DBLookupComboBox1->OnChange = [this](QObject *s) { DBLookupComboBox1CloseUp(s); };
    b_detalhes->OnClick = [this](QObject *s) { b_detalhesClick(s); };
    // A double click follows the state of the button, which is disabled while there are no rows to
    // show.
    DBGrid3->OnDblClick = [this](QObject *s) {
        if (b_detalhes->Enabled())
            b_detalhesClick(s);
    };
    DBGrid3->OnTitleClick = [this](DBGridColumn *Column) { OrdenaGridPorColuna(DBGrid3, Column); };

    // Filling the combo on AfterOpen keeps its items in step with the query rows, which
    // EmpresaSelecionada relies on when it turns an item index into a record number.
    Q_Local->AfterOpen += [this](DataSet &) { PreencheEmpresas(*Q_Local, *DBLookupComboBox1); };
    Q_Empresa->AfterOpen += [this](DataSet &) { PreencheEmpresas(*Q_Empresa, *DBLookupComboBox3); };
    // Formats are applied once the query is open, when its fields can be found. The details button
    // is switched in the same place, so any reopening of the query updates it.
    Q_Titulo_Aberto->AfterOpen += [this](DataSet &d) {
        formata(d, {"VALOR", "VALOR_RECEBIDO", "VALOR_ABERTO", "VALOR_ATUALIZADO", "ACRESCIMO1", "DESCONTO1"});
        b_detalhes->SetEnabled(!d.IsEmpty());
    };
    DS_Recebimento_Titulo->AfterOpen += [](DataSet &d) {
        formata(d, {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR",
                    "VALOR_ABERTO", "ACRESCIMOS", "DESCONTOS"});
    };
    // Runs for rows posted by preparaLinha and for later edits posted through this dataset, so the
    // account keys follow the account numbers in both cases.
    DS_Recebimento_Titulo->BeforePost += [this](DataSet &d) { trabalhoAntesDeGravar(d); };
    DS_Cheque_Pre->AfterOpen += [](DataSet &d) { formata(d, {"VALOR", "VALOR_BAIXADO", "ACRESCIMO", "DESCONTO"}); };
    // Takes the number of cheques before the new one is added; a closed dataset counts as zero.
    DS_Cheque_Pre->BeforeInsert += [this](DataSet &d) { v_total_cheques_inserido_ = d.Active() ? d.RecordCount() : 0; };
    DS_Cheque_Pre->OnNewRecord += [this](DataSet &d) { chequeAposIncluir(d); };
    DS_Cheque_Pre->BeforePost += [this](DataSet &d) { chequeAntesDeGravar(d); };
    resize(900, 640);
}

// The global is cleared only if it points to this instance, so destroying one window does not wipe
// the pointer to another.
TF_Recebimento_Titulo::~TF_Recebimento_Titulo()
{
    if (F_Recebimento_Titulo == this)
        F_Recebimento_Titulo = nullptr;
}

// --- Life of the window --------------------------------------------------------------------------

void TF_Recebimento_Titulo::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // The base texts are kept before any condition is appended. abreTitulos, reabreTrabalho and
    // liquidaSelecionados start again from them, otherwise the conditions of one search or
    // settlement would pile up on the next.
    sql_anterior = DS_Recebimento_Titulo->SQL.Text();
    sql_anterior_titulo = Q_Titulo_Aberto->SQL.Text();
    sql_anterior_cheque = DS_Cheque_Pre->SQL.Text();
    // The session's work rows start empty; nothing is created or dropped, so
    // a caller's open transaction goes on untouched.
    executa(QString::fromUtf8(LiquidacaoSQL::LimpaTrabalho));
    Q_Empresa->Open();
}

// In return mode the search runs at once and no defaults are filled in, so the base date and the
// search fields it reads must be set before the window is shown. Otherwise the window starts with
// the user's company, the server's date and the key criterion, with nothing searched yet.
void TF_Recebimento_Titulo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    PageControl1->SetActivePage(TabSheet1);
    if (!Q_Empresa->Active())
        Q_Empresa->Open();
    if (devolucao) {
        b_executaClick(Sender);
    } else {
        if (!Q_Local->Active())
            Q_Local->Open();
        // Must follow the opening of Q_Local, because it picks an item from a combo that is filled
        // when that query opens.
        SelecionaLocal(RetornaEmpresa().toInt());
        SelecionaEmpresa(0);
        DataBase->SetText(DateToStr(RetornaDataHoraServidor().date()));
        // Recording the default date as the current one means that leaving the field untouched
        // does not count as a change in DataBaseExit.
        v_data_base = DataBaseInformada();
        ComboBox1->SetItemIndex(Chave);
        // Called explicitly so that the right editors are shown from the start and not only after
        // the user changes the criterion.
        ComboBox1Change(Sender);
        b_detalhes->SetEnabled(false);
        b_baixar->SetEnabled(false);
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::CancelarLiquidacao));
    q.Open();
    // With no row the result is 0, the same as a stored zero.
    permite_cancelar = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    B_Imprime->setVisible(false);
    if (!devolucao)
        DataBase->setFocus();
}

// --- Companies, base date --------------------------------------------------------------------------

int TF_Recebimento_Titulo::EmpresaSelecionada(ComboBox *Seletor) const
{
    Query *q = Seletor == DBLookupComboBox1 ? Q_Local : Q_Empresa;
    if (!q->Active() || Seletor->ItemIndex() < 0)
        return 0;
    q->SetRecNo(Seletor->ItemIndex() + 1);
    return q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
}

void TF_Recebimento_Titulo::SelecionaLocal(int Codigo)
{
    ::SelecionaEmpresa(*Q_Local, *DBLookupComboBox1, Codigo);
}

void TF_Recebimento_Titulo::SelecionaEmpresa(int Codigo)
{
    ::SelecionaEmpresa(*Q_Empresa, *DBLookupComboBox3, Codigo);
}

int TF_Recebimento_Titulo::EmpresaLocal() const
{
    return EmpresaSelecionada(DBLookupComboBox1);
}

// FormShow does not open Q_Local in return mode, so the selected company cannot be relied on there
// and the company comes from the current title instead. Without a title the answer is 0.
Variant TF_Recebimento_Titulo::EmpresaLiquidacao() const
{
    if (devolucao)
        return Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty()
                   ? Q_Titulo_Aberto->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value()
                   : Variant(0);
    return Variant(EmpresaLocal());
}

DateTime TF_Recebimento_Titulo::DataBaseInformada() const
{
    return StrToDate(DataBase->Text());
}

// Keeps the date from before the edit for DataBaseExit to compare with. Text that is not a date
// leaves the earlier value in place.
void TF_Recebimento_Titulo::DataBaseEnter(QObject *)
{
    DateTime d;
    if (TryStrToDate(DataBase->Text(), d))
        v_data_base = d;
}

// Reruns the search only when the date really changed. Only DATA_BASE is set again: the SQL and
// the other parameters stay as the last search left them, so the same titles are recalculated for
// the new date. With no search open, the date is just remembered.
void TF_Recebimento_Titulo::DataBaseExit(QObject *)
{
    const DateTime d = DataBaseInformada();
    if (d == v_data_base)
        return;
    v_data_base = d;
    if (!Q_Titulo_Aberto->Active())
        return;
    Q_Titulo_Aberto->Close();
    Q_Titulo_Aberto->ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(d);
    Q_Titulo_Aberto->Open();
    // The reopened query may have other rows at the same positions, so the old selection must not
    // carry over.
    limpaSelecao();
}

// The company used as a search filter follows the local company when the user changes the latter;
// it can still be changed separately afterwards.
void TF_Recebimento_Titulo::DBLookupComboBox1CloseUp(QObject *)
{
    SelecionaEmpresa(EmpresaLocal());
}

// --- The search ------------------------------------------------------------------------------------

void TF_Recebimento_Titulo::ComboBox1Change(QObject *)
{
    clausula_in_titulo.clear();
    Q_Titulo_Aberto->Close();
    b_detalhes->SetEnabled(false);
    const int c = ComboBox1->ItemIndex();
    const bool codigo = c == Cliente || c == Representante;
    Edit1->setVisible(c == Chave);
    // One editor serves two criteria; Edit4Exit looks at the criterion again to choose the lookup.
    Edit4->setVisible(c == NumeroTitulo || c == CodigoBarras);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit2, b_cliente, Label2, LabelMes, Edit_Mes})
        w->setVisible(codigo);
    for (QWidget *w : std::initializer_list<QWidget *>{DateEdit1, LabelPeriodo, DateEdit2})
        w->setVisible(c == Periodo);
    // The other criteria have no button because leaving their editor already adds the title.
    b_executa->setVisible(codigo || c == Periodo);
    for (Edit *e : {Edit1, Edit4, Edit2, Edit_Mes, DateEdit1, DateEdit2})
        e->SetText(QString());
    Label2->SetCaption(QString());
}

// Common path of the searches. The SQL is rebuilt from its base text, each condition is added as
// one more line, the three common parameters are bound, and Parametros then binds those that
// belong to the conditions. Both the ordinary SQL and the assistant's must therefore contain
// EMPRESA, LOCAL and DATA_BASE.
void TF_Recebimento_Titulo::abreTitulos(const QStringList &Condicoes, const std::function<void(Query &)> &Parametros)
{
    Q_Titulo_Aberto->Close();
    QString sql = devolucao && AssistenteDevolucaoLiquidacao ? AssistenteDevolucaoLiquidacao->SqlTitulosDevolucao()
                                                              : sql_anterior_titulo;
    Q_Titulo_Aberto->SQL.SetText(sql);
    for (const QString &c : Condicoes)
        Q_Titulo_Aberto->SQL.Add(c);
    Q_Titulo_Aberto->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSelecionada(DBLookupComboBox3));
    Q_Titulo_Aberto->ParamByName(QStringLiteral("LOCAL")).SetAsInteger(EmpresaLocal());
    Q_Titulo_Aberto->ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DataBaseInformada());
    // Has to come after the conditions are added, since the parameters it binds exist only in
    // their text, and before Open. An empty function means the conditions have none.
    if (Parametros)
        Parametros(*Q_Titulo_Aberto);
    Q_Titulo_Aberto->Open();
    limpaSelecao();
}

// Checks that the typed title exists, adds its key to clausula_in_titulo and searches again for
// the whole list. Typing the titles with keys 15 and then 27 makes the list "15" and then "15,27",
// so both are shown. A title typed twice gives "15,15", which an SQL IN treats like a single 15.
void TF_Recebimento_Titulo::titulosUmAUm(Edit *Editor, const char *Condicao, const Variant &Valor, const char *Mensagem)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(LiquidacaoSQL::TituloDigitado(Condicao));
    q.ParamByName(QStringLiteral("empresa")).SetAsInteger(EmpresaSelecionada(DBLookupComboBox3));
    q.ParamByName(QStringLiteral("local")).SetValue(devolucao ? EmpresaLiquidacao() : Variant(EmpresaLocal()));
    q.ParamByName(QStringLiteral("valor")).SetValue(Valor);
    q.Open();
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(QString::fromUtf8(Mensagem), MsgDlgType::Error, mbOK);
        Editor->setFocus();
        // Leaves before the list is touched, so a title that was not found does not alter the ones
        // already shown.
        throw Abort();
    }
    if (!clausula_in_titulo.isEmpty())
        clausula_in_titulo += QLatin1Char(',');
    clausula_in_titulo += chave(q.Fields(0).Value());
    abreTitulos({QStringLiteral("AND SEQUENCIAL_TITULO_RECEBER IN (") + clausula_in_titulo + QStringLiteral(")")}, {});
    // Emptied and focused again, ready for the next title. The empty text also makes the exit
    // handler return at once when the user moves on.
    Editor->SetText(QString());
    Editor->setFocus();
}

void TF_Recebimento_Titulo::Edit1Exit(QObject *)
{
    // The field accepts ten digits, more than a 32-bit integer can hold, hence toLongLong. Empty
    // text converts to 0 and is skipped, so tabbing through the field does nothing.
    const qlonglong valor = Edit1->Text().trimmed().toLongLong();
    if (valor == 0)
        return;
    titulosUmAUm(Edit1, LiquidacaoSQL::PorChave, Variant(valor),
                 "Título receber inexistente nesta empresa ou já liquidado !");
}

void TF_Recebimento_Titulo::Edit4Exit(QObject *)
{
    const QString texto = Edit4->Text().trimmed();
    if (texto.isEmpty())
        return;
    if (ComboBox1->ItemIndex() == CodigoBarras)
        titulosUmAUm(Edit4, LiquidacaoSQL::PorNumeroBanco, Variant(texto), "Título receber inexistente nesta empresa!");
    else
        titulosUmAUm(Edit4, LiquidacaoSQL::PorNumero, Variant(texto),
                     "Título receber inexistente nesta empresa ou já liquidado!");
}

// Shows the name that belongs to the typed code. An unknown code just blanks the label; no message
// is given and the search is not blocked.
void TF_Recebimento_Titulo::Edit2Exit(QObject *)
{
    const Variant codigo = Variant(Edit2->Text().trimmed().toLongLong());
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ComboBox1->ItemIndex() == Cliente ? LiquidacaoSQL::RazaoSocialCliente
                                                                       : LiquidacaoSQL::RazaoSocialRepresentante));
    q.ParamByName(QStringLiteral("codigo")).SetValue(codigo);
    q.Open();
    Label2->SetCaption(q.IsEmpty() ? QString() : q.Fields(0).AsString());
}

void TF_Recebimento_Titulo::b_clienteClick(QObject *Sender)
{
    if (!TF_PesquisaGlobal2)
        return;
    const Variant codigo = TF_PesquisaGlobal2->Open(
        QString::fromUtf8(ComboBox1->ItemIndex() == Cliente ? LiquidacaoSQL::PesquisaCliente
                                                            : LiquidacaoSQL::PesquisaRepresentante),
        2, 1, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    Edit2->SetText(codigo.toString());
    // Setting the text from code does not leave the field, so the name lookup is called by hand.
    Edit2Exit(Sender);
}

// The month is the last of the code editors, and leaving it starts the search without a click on
// the button.
void TF_Recebimento_Titulo::Edit_MesExit(QObject *Sender)
{
    b_executaClick(Sender);
}

// Searches by customer or representative, or else by period. The query is closed before the input
// is checked, so a refused search leaves the grid empty instead of showing the previous result. A
// code of 0 searches nothing.
void TF_Recebimento_Titulo::b_executaClick(QObject *)
{
    Q_Titulo_Aberto->Close();
    const int c = ComboBox1->ItemIndex();
    if (c == Cliente || c == Representante) {
        const qlonglong codigo = Edit2->Text().trimmed().toLongLong();
        if (codigo != 0) {
            const int mes = Edit_Mes->Text().trimmed().toInt();
            // An empty month converts to 0, which is accepted. Two digits can be typed, so 13 to
            // 99 have to be refused here.
            if (mes < 0 || mes > 12) {
                Dialogs::MessageDlg(QStringLiteral("Mês de vencimento inválido (0 a 12)."), MsgDlgType::Error, mbOK);
                Edit_Mes->setFocus();
                throw Abort();
            }
            abreTitulos({QString::fromUtf8(c == Cliente ? LiquidacaoSQL::CondicaoCliente
                                                        : LiquidacaoSQL::CondicaoRepresentante),
                         QString::fromUtf8(LiquidacaoSQL::CondicaoMes)},
                        [&](Query &q) {
                            q.ParamByName(QStringLiteral("codigo")).SetValue(Variant(codigo));
                            // Sent as two characters: 3 becomes "03", 12 stays "12" and an empty
                            // month becomes "00".
                            q.ParamByName(QStringLiteral("MES"))
                                .SetAsString(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
                        });
        }
    } else {
        const DateTime inicial = StrToDate(DateEdit1->Text());
        const DateTime final_ = StrToDate(DateEdit2->Text());
        // Equal dates pass, which allows a period of a single day.
        if (final_ < inicial) {
            Dialogs::MessageDlg(QStringLiteral("Data Inicial não pode ser maior que Data Final !"), MsgDlgType::Error,
                                mbOK);
            DateEdit1->SetText(QString());
            DateEdit1->setFocus();
            throw Abort();
        }
        abreTitulos({QString::fromUtf8(LiquidacaoSQL::CondicaoPeriodo)}, [&](Query &q) {
            q.ParamByName(QStringLiteral("INICIAL")).SetAsDate(inicial);
            q.ParamByName(QStringLiteral("FINAL")).SetAsDate(final_);
        });
    }
    PageControl1->SetActivePage(TabSheet1);
}

// Refreshes the list after a settlement. For the criteria other than the period, reopening is
// enough, since the SQL and parameters are still those of the last search; a closed query stays
// closed. The period is rebuilt from the two date fields, and if either does not hold a date
// nothing happens.
void TF_Recebimento_Titulo::Reativa_Sql(QObject *)
{
    if (ComboBox1->ItemIndex() != Periodo) {
        if (!Q_Titulo_Aberto->SQL.Text().isEmpty() && Q_Titulo_Aberto->Active()) {
            Q_Titulo_Aberto->Close();
            Q_Titulo_Aberto->Open();
            limpaSelecao();
        }
        return;
    }
    DateTime inicial, final_;
    if (!TryStrToDate(DateEdit1->Text(), inicial) || !TryStrToDate(DateEdit2->Text(), final_))
        return;
    abreTitulos({QString::fromUtf8(LiquidacaoSQL::CondicaoPeriodo)}, [&](Query &q) {
        q.ParamByName(QStringLiteral("INICIAL")).SetAsDate(inicial);
        q.ParamByName(QStringLiteral("FINAL")).SetAsDate(final_);
    });
    // AfterOpen has already set the button by the rows alone; this also requires the pending
    // titles page to be in front.
    b_detalhes->SetEnabled(PageControl1->ActivePage() == TabSheet1 && !Q_Titulo_Aberto->IsEmpty());
}

// Opens the current title in the detail window for viewing, through a title form created just for
// this and freed on the way out.
void TF_Recebimento_Titulo::b_detalhesClick(QObject *)
{
    if (!Q_Titulo_Aberto->Active() || Q_Titulo_Aberto->IsEmpty())
        return;
    const Variant empresa = Q_Titulo_Aberto->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    const Variant titulo = Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    F_Titulo_Receber_Novo = Form::CreateForm<TF_Titulo_Receber_Novo>(this);
    // Frees the form on any way out, exceptions included. The global is set to null before Free,
    // so it does not point to a form that is being destroyed.
    struct Libera {
        ~Libera()
        {
            if (F_Titulo_Receber_Novo)
                std::exchange(F_Titulo_Receber_Novo, nullptr)->Free();
        }
    } libera;
    Query &q = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
    q.Close();
    q.ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa);
    q.ParamByName(QStringLiteral("CHAVE")).SetValue(titulo);
    // All three states are asked for, so the title is found whichever of them it is in.
    for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q.Open();
    // Everything is disabled first and the exit button enabled afterwards; in the opposite order
    // the user would be left without it.
    HabilitaControles(F_Titulo_Receber_Novo_Detalhe, false);
    F_Titulo_Receber_Novo_Detalhe->B_Sair->SetEnabled(true);
    F_Titulo_Receber_Novo_Detalhe->ConsultaRegistro(&q);
}

// --- The write-off type ----------------------------------------------------------------------------

int TF_Recebimento_Titulo::codigoTipoBaixa() const
{
    return Edit3->Text().trimmed().toInt();
}

QString TF_Recebimento_Titulo::TipoBaixa() const
{
    return Edit3->Text().trimmed();
}

void TF_Recebimento_Titulo::b_tipobaixaClick(QObject *Sender)
{
    const Variant codigo = PesquisaSQL(QString::fromUtf8(LiquidacaoSQL::PesquisaTipoBaixa), 2, true);
    if (codigo.isNull())
        return;
    Edit3->SetText(codigo.toString());
    Edit3Exit(Sender);
}

// Reads the description and letter of the typed write-off type and prepares the grid for it. A
// missing code, a type without a letter or a refused form disables b_baixar and throws Abort.
// b_baixarClick calls it again before settling, so v_tipo_baixa matches the code in the field at
// that moment.
void TF_Recebimento_Titulo::Edit3Exit(QObject *)
{
    const int codigo = codigoTipoBaixa();
    if (codigo == 0) {
        b_baixar->SetEnabled(false);
        throw Abort();
    }
    const QString filtro = QString::fromUtf8(LiquidacaoSQL::FiltroTipoBaixa);
    const Variant tabela = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("CODIGO_TIPO_BAIXA"), filtro, Variant(codigo));
    Label4->SetCaption(tabela.isNull() ? QString() : tabela.toString());
    const Variant letra = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TIPO_BAIXA"), QStringLiteral("TIPO"),
                                            QStringLiteral("CODIGO_TIPO_BAIXA"), filtro, Variant(codigo));
    v_tipo_baixa = letra.isNull() ? QString() : letra.toString().trimmed();
    if (v_tipo_baixa.isEmpty()) {
        b_baixar->SetEnabled(false);
        throw Abort();
    }
    switch (FormaDoTipoBaixa(v_tipo_baixa)) {
    case FormaLiquidacao::TituloAtual:
        DBGrid3->SetMultiSelect(false);
        limpaSelecao();
        b_baixar->SetEnabled(true);
        break;
    case FormaLiquidacao::Selecionados:
        // The selection is cleared only when the mode changes. b_baixarClick passes through here
        // again, and clearing it each time would lose the rows the user has just marked.
        if (!DBGrid3->MultiSelect()) {
            // The current row of the single-row grid is no selection.
            DBGrid3->SetMultiSelect(true);
            limpaSelecao();
        }
        b_baixar->SetEnabled(true);
        break;
    case FormaLiquidacao::Recusada:
        informa(QStringLiteral("Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
                               "'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."));
        b_baixar->SetEnabled(false);
        Edit3->setFocus();
        throw Abort();
    }
}

// --- Grid selection --------------------------------------------------------------------------------

QList<Bookmark> TF_Recebimento_Titulo::selecionados() const
{
    // A grid that takes only the current row has no selection of its own.
    if (!DBGrid3->MultiSelect())
        return {};
    return DBGrid3->SelectedRows();
}

void TF_Recebimento_Titulo::selecionaAtual()
{
    if (!Q_Titulo_Aberto->Active() || Q_Titulo_Aberto->IsEmpty())
        return;
    // RecNo counts from 1 and the model's rows from 0, so record 3 is row 2.
    const QModelIndex linha = DBGrid3->Model()->index(Q_Titulo_Aberto->RecNo() - 1, 0);
    // Select adds the row to those already marked; it does not replace them.
    DBGrid3->View()->selectionModel()->select(linha, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TF_Recebimento_Titulo::limpaSelecao()
{
    DBGrid3->View()->selectionModel()->clearSelection();
}

// --- Settling --------------------------------------------------------------------------------------

void TF_Recebimento_Titulo::b_baixarClick(QObject *Sender)
{
    if (codigoTipoBaixa() == 0) {
        informa(QStringLiteral("Tipo de baixa inválida !"));
        b_baixar->SetEnabled(false);
        Edit3->setFocus();
        throw Abort();
    }
    Edit3Exit(Sender);
    if (!Q_Titulo_Aberto->Active() || Q_Titulo_Aberto->IsEmpty())
        return;
    // Rows left by an earlier attempt that was abandoned would otherwise be mixed with the ones
    // staged now.
    executa(QString::fromUtf8(LiquidacaoSQL::LimpaTrabalho));

    const int c = ComboBox1->ItemIndex();
    // When titles were typed one by one, the current one is added to the selection, so the user
    // can settle it without marking it in the grid.
    const FormaLiquidacao forma = FormaDoTipoBaixa(v_tipo_baixa);
    if ((c == Chave || c == NumeroTitulo || c == CodigoBarras) && forma == FormaLiquidacao::Selecionados)
        selecionaAtual();

    // The species check covers every title this settlement takes: the
    // selection, or the current title when it is settled alone.
    ExcluiClausulaIn(1);
    const QList<Bookmark> escolhidos = forma == FormaLiquidacao::TituloAtual ? QList<Bookmark>() : selecionados();
    const Bookmark atual = Q_Titulo_Aberto->GetBookmark();
    for (const Bookmark &b : escolhidos.isEmpty() ? QList<Bookmark>{atual} : escolhidos) {
        Q_Titulo_Aberto->GotoBookmark(b);
        InsereClausulaIn(1, Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    }
    // The loop moved the cursor; both ways of settling may read the current row as the title to
    // settle.
    Q_Titulo_Aberto->GotoBookmark(atual);

    Query especies(QStringLiteral("Data_Base"));
    especies.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::EspeciesRecusadas));
    especies.ParamByName(QStringLiteral("tipo")).SetAsInteger(codigoTipoBaixa());
    especies.Open();
    if (!especies.IsEmpty()) {
        QStringList numeros;
        // Collects all the refused titles, so the user sees them in one message. One refusal stops
        // the whole settlement, including the titles that would have been accepted.
        for (especies.First(); !especies.Eof(); especies.Next())
            numeros << especies.Fields(0).AsString();
        informa(QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): ") +
                numeros.join(QStringLiteral(", ")) + QStringLiteral("!"));
        throw Abort();
    }

    const std::optional<ParametrosLiquidacao> parametros = LeParametrosLiquidacao(EmpresaLiquidacao());
    if (!parametros) {
        Dialogs::MessageDlg(QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    if (forma == FormaLiquidacao::TituloAtual)
        liquidaTituloAtual(*parametros);
    else
        liquidaSelecionados(*parametros);
    // The condition with the staged keys is removed again and the list of titles reloaded to show
    // the state after the settlement.
    DS_Recebimento_Titulo->Close();
    DS_Recebimento_Titulo->SQL.SetText(sql_anterior);
    Reativa_Sql(Sender);
}

// Stages the current title of Q_Titulo_Aberto as one work row and writes it to the database at
// once. The amounts and accounts come from PreparaLinhaTrabalho; the flag for a full return is
// passed only for a type that settles the current title alone. DS_Recebimento_Titulo must be open.
void TF_Recebimento_Titulo::preparaLinha(const ParametrosLiquidacao &Parametros)
{
    const LinhaTrabalho l = PreparaLinhaTrabalho(LeTituloAberto(*Q_Titulo_Aberto), Parametros, codigoTipoBaixa(),
                                                 DataBaseInformada(), devolucao_integral &&
                                                     FormaDoTipoBaixa(v_tipo_baixa) == FormaLiquidacao::TituloAtual);
    Query &w = *DS_Recebimento_Titulo;
    w.Append();
    const auto poe = [&](const char *coluna, const Variant &v) { w.FieldByName(QString::fromLatin1(coluna)).SetValue(v); };
    // An account that was not given is stored as null, not as empty text.
    const auto conta = [](const QString &numero) { return numero.isEmpty() ? Variant() : Variant(numero); };
    poe("SEQUENCIAL_TITULO_RECEBER", l.Titulo);
    // The value matters later: liquidaSelecionados reopens the work rows with the condition
    // SEQUENCIAL_MOVIMENTO_BANCARIO = 1 and would miss rows holding anything else.
    poe("SEQUENCIAL_MOVIMENTO_BANCARIO", Variant(1));
    poe("SEQUENCIAL_CHEQUE_PRE", Variant(1));
    poe("VALOR_LIQUIDO", Variant(l.Liquido));
    poe("VALOR_BRUTO", Variant(l.Bruto));
    poe("CONTA_CA1", conta(l.ContaAcrescimo1));
    poe("CONTA_CA2", conta(l.ContaAcrescimo2));
    poe("CONTA_CD1", conta(l.ContaDesconto1));
    poe("CONTA_CD2", conta(l.ContaDesconto2));
    poe("ACRESCIMO1", Variant(l.Acrescimo1));
    poe("ACRESCIMO2", Variant(l.Acrescimo2));
    poe("DESCONTO1", Variant(l.Desconto1));
    poe("DESCONTO2", Variant(l.Desconto2));
    poe("CODIGO_TIPO_BAIXA", Variant(l.TipoBaixa));
    poe("DATA", Variant(l.Data));
    w.Post();
    // The row has to reach the table now, because reabreTrabalho closes the dataset and reads it
    // back. CommitUpdates then empties the cache, so the same insert is not applied a second time.
    w.ApplyUpdates();
    w.CommitUpdates();
}

// Reads the staged rows back through the full query, narrowed by Linha. This also fills columns
// that preparaLinha does not set, such as NUMERO_TITULO and CODIGO_REPRESENTANTE, which the later
// steps use.
void TF_Recebimento_Titulo::reabreTrabalho(const QString &Linha)
{
    DS_Recebimento_Titulo->Close();
    DS_Recebimento_Titulo->SQL.SetText(sql_anterior);
    DS_Recebimento_Titulo->SQL.Add(Linha);
    DS_Recebimento_Titulo->Open();
}

// Settles one title: stage it, let the user adjust the line and write the receipt if the window
// answers 1. With any other answer no receipt is written, and the staged row remains until the
// next LimpaTrabalho.
void TF_Recebimento_Titulo::liquidaTituloAtual(const ParametrosLiquidacao &Parametros)
{
    DS_Recebimento_Titulo->Close();
    DS_Recebimento_Titulo->SQL.SetText(sql_anterior);
    DS_Recebimento_Titulo->Open();
    preparaLinha(Parametros);
    const Variant titulo = Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    reabreTrabalho(QStringLiteral("AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (") + chave(titulo) +
                   QStringLiteral(")"));

    if (editaLinha(true, false) == 1)
        gravaRecebimentoFatura(titulo);
}

// Both settings are made before AlteraRegistro, which uses the window with them. The answer is the
// window's Tag, read before the window goes out of scope.
int TF_Recebimento_Titulo::editaLinha(bool DataLiberada, bool SomenteContas)
{
    JanelaNoGlobal<TF_Recebimento_Titulo_Banco_Detalhe> linha(F_Recebimento_Titulo_Banco_Detalhe, this, this);
    linha->AdrockDBDateTimeEdit1->setEnabled(DataLiberada);
    linha->somente_contas = SomenteContas;
    linha->AlteraRegistro(DS_Recebimento_Titulo);
    return linha->Tag;
}

// Writes the receipt of a single title after locking it and checking that it is still open.
// Returns false, with a warning and no receipt, when another user settled it while the line window
// was open.
bool TF_Recebimento_Titulo::gravaRecebimentoFatura(const Variant &Titulo)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    // In return mode the caller's transaction holds the payment row.
    OwnTransaction transacao(*base, !devolucao);
    Query trava(QStringLiteral("Data_Base"));
    trava.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::TravaTituloAberto));
    trava.ParamByName(QStringLiteral("titulo")).SetValue(Titulo);
    trava.Open();
    if (trava.IsEmpty()) {
        // Ended before the warning is shown, so nothing is kept waiting while the user reads it.
        transacao.Rollback();
        Dialogs::MessageDlg(QStringLiteral("Este título foi liquidado por outro usuário enquanto estava aberto; "
                                           "nenhum recebimento foi gravado."),
                            MsgDlgType::Warning, mbOK);
        return false;
    }
    Query insere(QStringLiteral("Data_Base"));
    insere.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::InsereRecebimentoFatura));
    insere.ParamByName(QStringLiteral("titulo")).SetValue(Titulo);
    insere.ExecSQL();
    transacao.Commit();
    InformaLiquidacaoGravada();
    return true;
}

// Stages the selected titles, or the current one when none is marked, and passes them to the
// window of the write-off letter. Cheques ('C') have their own window here; other letters go
// through the map. For titles 15 and 27 with net values 100.00 and 250.50, the work rows are
// reopened on "15,27" and the total handed over is 350.50.
void TF_Recebimento_Titulo::liquidaSelecionados(const ParametrosLiquidacao &Parametros)
{
    DS_Cheque_Pre->Close();
    DS_Cheque_Pre->SQL.SetText(sql_anterior_cheque);
    DS_Recebimento_Titulo->Close();
    DS_Recebimento_Titulo->SQL.SetText(sql_anterior);
    DS_Recebimento_Titulo->Open();

    QStringList chaves;
    Currency total;
    const auto prepara = [&] {
        preparaLinha(Parametros);
        chaves << chave(Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
        // preparaLinha leaves the new row as the current one, so this reads the net value of the
        // title just staged.
        total += DS_Recebimento_Titulo->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsCurrency();
    };
    const QList<Bookmark> escolhidos = selecionados();
    if (escolhidos.isEmpty()) {
        prepara();
    } else {
        const Bookmark atual = Q_Titulo_Aberto->GetBookmark();
        // Keeps the grid from following the cursor as it jumps from title to title.
        Q_Titulo_Aberto->DisableControls();
        for (const Bookmark &b : escolhidos) {
            Q_Titulo_Aberto->GotoBookmark(b);
            prepara();
        }
        Q_Titulo_Aberto->GotoBookmark(atual);
        Q_Titulo_Aberto->EnableControls();
    }
    // The bookmarks have been used by now; clearing earlier would have left nothing to stage.
    limpaSelecao();
    reabreTrabalho(QStringLiteral("AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1) AND "
                                  "WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER IN (") +
                   chaves.join(QLatin1Char(',')) + QStringLiteral(")"));

    // Upper case to match the keys of the map. An empty type gives a null character, which has no
    // entry and ends in the message for unavailable types.
    const QChar letra = v_tipo_baixa.isEmpty() ? QChar() : v_tipo_baixa.at(0).toUpper();
    if (letra == QLatin1Char('C')) {
        // Drawn from the sequence that also numbers new cheques in chequeAposIncluir, and drawn
        // before the window can add any.
        const double ultima = RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CHEQUE_PRE"));
        DS_Cheque_Pre->ParamByName(QStringLiteral("ultima_sequence")).SetAsFloat(ultima);
        DS_Cheque_Pre->ParamByName(QStringLiteral("DATA")).SetAsDate(DataBaseInformada());
        DS_Cheque_Pre->Open();
        F_Recebimento_Titulo_Cheque = Form::CreateForm<TF_Recebimento_Titulo_Cheque>(this, this);
        // Resetting the global matters beyond freeing the window: chequeAposIncluir tests it to
        // decide whether there is an account number to check.
        struct Libera {
            ~Libera()
            {
                if (F_Recebimento_Titulo_Cheque)
                    std::exchange(F_Recebimento_Titulo_Cheque, nullptr)->Free();
            }
        } libera;
        F_Recebimento_Titulo_Cheque->operacao_cheque = QStringLiteral("N");
        F_Recebimento_Titulo_Cheque->ShowModal();
        return;
    }
    if (letra == QLatin1Char('V')) {
        Query clientes(QStringLiteral("Data_Base"));
        clientes.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::ClientesTrabalho));
        clientes.Open();
        // A conversion accepts titles of one customer only, so two or more rows from this query
        // refuse it.
        if (clientes.RecordCount() >= 2) {
            Dialogs::MessageDlg(QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !"), MsgDlgType::Error,
                                mbOK);
            throw Abort();
        }
    }
    EntregaLiquidacao entrega;
    entrega.Total = total;
    // A single title lends its own number to the document; several share the text "DIVERSOS".
    entrega.Documento = DS_Recebimento_Titulo->RecordCount() == 1
                            ? DS_Recebimento_Titulo->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString()
                            : QStringLiteral("DIVERSOS");
    const auto janela = janelas().find(letra);
    // Covers both a letter that was not registered and one registered with an empty function,
    // which would throw if called.
    if (janela == janelas().end() || !janela->second) {
        informa(QStringLiteral("A liquidação por este tipo de baixa não está disponível nesta instalação."));
        throw Abort();
    }
    janela->second(*this, entrega);
}

// --- Work rows and cheque staging ------------------------------------------------------------------

void TF_Recebimento_Titulo::trabalhoAntesDeGravar(DataSet &Linha)
{
    const Variant empresa = EmpresaLiquidacao();
    const struct {
        const char *numero, *chave;
    } contas[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1"},
                  {"CONTA_CA2", "CONTA_ACRESCIMO2"},
                  {"CONTA_CD1", "CONTA_DESCONTO1"},
                  {"CONTA_CD2", "CONTA_DESCONTO2"}};
    for (const auto &c : contas) {
        const QString numero = Linha.FieldByName(QString::fromLatin1(c.numero)).AsString().trimmed();
        Field &destino = Linha.FieldByName(QString::fromLatin1(c.chave));
        if (numero.isEmpty() || numero == QLatin1String("0")) {
            destino.Clear();
            continue;
        }
        const ContaContabil conta = LeContaContabil(numero, empresa);
        if (conta.Existe)
            destino.SetValue(conta.Codigo);
        else
            destino.Clear();
    }
}

// Fills a new cheque with its defaults: company, base date, key from the sequence, representative,
// account and species. An invalid account number in the cheque window cancels the insertion and
// throws Abort.
void TF_Recebimento_Titulo::chequeAposIncluir(DataSet &Cheque)
{
    const Variant empresa = EmpresaLiquidacao();
    Cheque.FieldByName(QStringLiteral("TIPO_PESSOA")).SetAsString(QStringLiteral("F"));
    Cheque.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    Cheque.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetValue(empresa);
    Cheque.FieldByName(QStringLiteral("NUMERO_COBRANCA")).SetAsInteger(0);
    Cheque.FieldByName(QStringLiteral("DATA")).SetAsDateTime(DataBaseInformada());
    Cheque.FieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CHEQUE_PRE")));
    // With several titles staged, the representative is that of the work row that is current at
    // this moment.
    if (DS_Recebimento_Titulo->Active() && !DS_Recebimento_Titulo->IsEmpty())
        Cheque.FieldByName(QStringLiteral("CODIGO_REPRESENTANTE"))
            .SetValue(DS_Recebimento_Titulo->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value());
    // Only the cheque window has the account field; without the window this check is skipped and
    // the account stays unset.
    if (F_Recebimento_Titulo_Cheque) {
        Query conta(QStringLiteral("Data_Base"));
        conta.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::ContaCorrenteDoNumero));
        conta.ParamByName(QStringLiteral("conta")).SetAsString(F_Recebimento_Titulo_Cheque->Edit3->Text().trimmed());
        conta.ParamByName(QStringLiteral("tipo")).SetAsInteger(codigoTipoBaixa());
        conta.Open();
        if (conta.IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), MsgDlgType::Error, mbOK);
            F_Recebimento_Titulo_Cheque->Edit3->setFocus();
            // The record is cancelled before Abort, so the dataset is not left in the middle of an
            // insertion.
            Cheque.Cancel();
            DS_Cheque_Pre->CancelUpdates();
            throw Abort();
        }
        Cheque.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetValue(conta.Fields(0).Value());
    }
    Query especie(QStringLiteral("Data_Base"));
    especie.SQL.SetText(QString::fromUtf8(LiquidacaoSQL::EspecieCheque));
    especie.ParamByName(QStringLiteral("empresa")).SetValue(empresa);
    especie.Open();
    // When no species is found for the company, both fields are left as they were and the cheque
    // can still be entered.
    if (!especie.IsEmpty()) {
        Cheque.FieldByName(QStringLiteral("CODIGO_ESPECIE")).SetValue(especie.Fields(0).Value());
        Cheque.FieldByName(QStringLiteral("DESCRICAO_ESPECIE")).SetValue(especie.Fields(1).Value());
    }
}

// Looks up the internal keys of the agency and the species from the codes typed. Doing it at each
// post keeps the keys right when a code is changed later. The agency code is searched within the
// cheque's bank, since different banks can use the same code.
void TF_Recebimento_Titulo::chequeAntesDeGravar(DataSet &Cheque)
{
    const Variant agencia =
        RetornaValorCampo(QStringLiteral("KAVRO_FIN.AGENCIA"), QStringLiteral("SEQUENCIAL_AGENCIA"),
                          QStringLiteral("CODIGO_AGENCIA"),
                          QStringLiteral("CODIGO_BANCO = %1")
                              .arg(QString::number(Cheque.FieldByName(QStringLiteral("CODIGO_BANCO")).AsInteger())),
                          Cheque.FieldByName(QStringLiteral("CODIGO_AGENCIA")).Value());
    Cheque.FieldByName(QStringLiteral("SEQUENCIAL_AGENCIA")).SetValue(agencia);
    Cheque.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.ESPECIE_TITULO"),
                                    QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), QStringLiteral("CODIGO_ESPECIE"),
                                    QString(), Cheque.FieldByName(QStringLiteral("CODIGO_ESPECIE")).Value()));
}

// --- The line window for the cheque receiving ------------------------------------------------------

Form *TF_Recebimento_Titulo::CriaDetalheTitulo(Form *Dono)
{
    return Form::CreateForm<TF_Recebimento_Titulo_Banco_Detalhe>(Dono, this);
}

// Acts on the current work row. A null pointer or a form of another type makes the cast fail, and
// the call then does nothing.
void TF_Recebimento_Titulo::AlteraTitulo(Form *Detalhe)
{
    if (auto *linha = dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(Detalhe))
        linha->AlteraRegistro(DS_Recebimento_Titulo);
}

// Follows the same rule as AlteraTitulo: a form that is not a line window is ignored and no row is
// removed.
void TF_Recebimento_Titulo::ExcluiTitulo(Form *Detalhe)
{
    if (auto *linha = dynamic_cast<TF_Recebimento_Titulo_Banco_Detalhe *>(Detalhe))
        linha->ExcluiRegistro(DS_Recebimento_Titulo);
}
