/*
 * Lists the financial parameters by company and runs new, alter and delete through a detail window
 * created for each action. The form class builds the query with cached updates and its update
 * object; the derived class attaches the events. While an action runs, the global
 * F_ParametroFinanceiroDetalhe points at the window, and the dataset events use it to reach the
 * controls. Those events give a new row its key and defaults and check the row before each post.
 */
#include "finparams/U_ParametroFinanceiro.h"

#include "finparams/ParametroFinanceiroRegras.h"
#include "finparams/ParametroFinanceiroSQL.h"
#include "finparams/U_ParametroFinanceiroDetalhe.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_FiltroGlobal.h"

#include <QScopeGuard>

TF_ParametroFinanceiro *F_ParametroFinanceiro = nullptr;

TCF_ParametroFinanceiro::TCF_ParametroFinanceiro(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_ParametroFinanceiro"));
    SetCaption(QStringLiteral("Parâmetros Financeiro"));
    Q_Parametros = new Query(QStringLiteral("Data_Base"), this);
    Q_Parametros->setObjectName(QStringLiteral("MainTable"));
    Q_Parametros->SQL.SetText(ParametroFinanceiroSQL::Lista());
    ParametroFinanceiroSQL::Comandos().Aplica(UPD_MainTable);
    Q_Parametros->SetUpdateObject(&UPD_MainTable);
    // Posted changes stay in the query's cache until they are applied through UPD_MainTable, so
    // the update object has to be filled and attached to this query.
    Q_Parametros->SetCachedUpdates(true);
    SetMainTable(Q_Parametros);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Parametros);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código"));
    DBGrid1->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Empresa"), 537);
    DBGrid1->SetReadOnly(true);
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    // The locate button is hidden and the main search one pixel wide.
    B_Localiza->setVisible(false);
    B_Pesquisa_Principal->setFixedWidth(1);
    resize(700, 420);
}

TF_ParametroFinanceiro::TF_ParametroFinanceiro(QWidget *Owner) : TCF_ParametroFinanceiro(Owner)
{
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    // After the list base's own handler (buttons follow the rows).
    MainTable->AfterOpen += [this](DataSet &d) { MainTableAfterOpen(d); };
    // These handlers are added with += so that whatever the base class attached to the same events
    // keeps running.
    MainTable->AfterInsert += [this](DataSet &d) { MainTableAfterInsert(d); };
    MainTable->BeforePost += [this](DataSet &d) { MainTableBeforePost(d); };
}

void TF_ParametroFinanceiro::acaoRegistro(const std::function<void(TF_ParametroFinanceiroDetalhe *)> &acao)
{
    // The global is set before the action because inserting or posting fires MainTableAfterInsert
    // and MainTableBeforePost, which look for the window there.
    F_ParametroFinanceiroDetalhe = Form::CreateForm<TF_ParametroFinanceiroDetalhe>(this);
    // Runs on a normal return and on an exception alike. The global becomes null before the window
    // is freed, so no dataset event can find a window that is being released.
    auto libera = qScopeGuard([] { std::exchange(F_ParametroFinanceiroDetalhe, nullptr)->Free(); });
    acao(F_ParametroFinanceiroDetalhe);
}

void TF_ParametroFinanceiro::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    acaoRegistro([this](TF_ParametroFinanceiroDetalhe *f) { f->NovoRegistro(MainTable); });
}

void TF_ParametroFinanceiro::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // With no row there is nothing to open; this also covers a double-click on an empty grid.
    if (MainTable->IsEmpty())
        return;
    acaoRegistro([this](TF_ParametroFinanceiroDetalhe *f) { f->AlteraRegistro(MainTable); });
}

void TF_ParametroFinanceiro::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (MainTable->IsEmpty())
        return;
    acaoRegistro([this](TF_ParametroFinanceiroDetalhe *f) { f->ExcluiRegistro(MainTable, true); });
}

void TF_ParametroFinanceiro::B_PrintClick(QObject *Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid5::B_PrintClick(Sender);
}

void TF_ParametroFinanceiro::PreparaFiltro(LegendasFiltro &Filtro)
{
    // This window exists only to supply its captions and is kept out of the global, so dataset
    // events do not take it for an open record.
    auto *detalhe = Form::CreateForm<TF_ParametroFinanceiroDetalhe>(this);
    auto libera = qScopeGuard([detalhe] { detalhe->Free(); });
    AcrescentaLegendasDoDetalhe(Filtro, detalhe);
}

void TF_ParametroFinanceiro::MainTableAfterInsert(DataSet &DataSet)
{
    // The key is drawn as soon as the row is inserted, because child lines and look-ups refer to
    // ID_PARAMETRO before the row is saved.
    DataSet.FieldByName(QStringLiteral("ID_PARAMETRO")).SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_PARAMETROS")));
    PadroesNovoParametro(DataSet, DateTime::today());
    // The window's FormShow sets the PDV instruction fields only for a row in edit, so a new row
    // gets them switched off here.
    if (F_ParametroFinanceiroDetalhe)
        F_ParametroFinanceiroDetalhe->habilitaInstrucaoPDV(false);
}

void TF_ParametroFinanceiro::MainTableBeforePost(DataSet &DataSet)
{
    ContextoRegrasParametro contexto;
    // An open window supplies its radio choices, focus test and warnings. Without one, the rules
    // only get a way to ask a yes or no question.
    if (F_ParametroFinanceiroDetalhe)
        contexto = F_ParametroFinanceiroDetalhe->ContextoRegras();
    else
        contexto.Confirma = [](const QString &p) {
            return Dialogs::MessageDlg(p, MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
        };
    try {
        RegrasGravacaoParametro(DataSet, contexto);
    } catch (const RecusaParametro &r) {
        if (F_ParametroFinanceiroDetalhe)
            F_ParametroFinanceiroDetalhe->ExibeRecusa(r);
        else
            Dialogs::MessageDlg(r.message(), r.Tipo, mbOK);
        // Abort stops the post after the refusal has been shown, leaving the row in edit or insert
        // for correction.
        throw Abort();
    }
}

void TF_ParametroFinanceiro::MainTableAfterOpen(DataSet &DataSet)
{
    for (const char *c : {"PERCENTUAL_MORA_DIARIA", "VALOR_LIMITE_COBRANCA", "TOLERANCIA_ACORDO", "TOLERANCIA_AC_PAGAR"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    for (const char *c : {"DIA_INICIO_HISTORICO_CLIENTE", "DIA_FIM_HISTORICO_CLIENTE"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("#,###"));
}
