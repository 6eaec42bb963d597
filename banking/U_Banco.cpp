/*
 * Lists the registered banks in a grid and hands each insertion, change and deletion to an editor
 * window that works on the list's own query. The constructor ties the query to its update commands
 * and to the bank rules, FormCreate makes it the form's MainTable and creates the editor, and each
 * showing reads the list again.
 */
#include "banking/U_Banco.h"

#include "banking/BancoRegras.h"
#include "banking/BancoSQL.h"
#include "banking/U_Banco_Detalhe.h"

TF_Banco *F_Banco = nullptr;

TF_Banco::TF_Banco(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Banco"));
    SetCaption(QStringLiteral("Banco"));
    Q_Banco = new Query(QStringLiteral("Data_Base"), this);
    Q_Banco->setObjectName(QStringLiteral("Q_Banco"));
    Q_Banco->SQL.SetText(QString::fromUtf8(BancoSQL::Lista));
    ComandosDaTabela(BancoSQL::Tabela).Aplica(UpdateSQL1);
    Q_Banco->SetUpdateObject(&UpdateSQL1);
    Q_Banco->SetCachedUpdates(true);
    // The defaults and checks hang on the query, so they also run when the editor inserts or posts
    // through it.
    Q_Banco->AfterInsert += [](DataSet &d) { PadroesNovoBanco(d); };
    Q_Banco->BeforePost += [](DataSet &d) { AntesGravarBanco(d); };
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Banco);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Código"), 70);
    DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
    DBGrid1->AddColumn(QStringLiteral("HOME_PAGE"), QStringLiteral("Home Page"), 240);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Client()->AddRow(DBGrid1);
    resize(680, 420);
}

void TF_Banco::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Banco;
    F_Banco_Detalhe = Form::CreateForm<TF_Banco_Detalhe>(this);
    ::F_Banco_Detalhe = F_Banco_Detalhe;
}

void TF_Banco::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    if (F_Banco_Detalhe) {
        // The global is cleared only while it still points to this window's editor; a later
        // TF_Banco may have put its own there.
        if (::F_Banco_Detalhe == F_Banco_Detalhe)
            ::F_Banco_Detalhe = nullptr;
        F_Banco_Detalhe->Free();
        F_Banco_Detalhe = nullptr;
    }
}

void TF_Banco::FormShow(QObject *Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    Q_Banco->Close();
    Q_Banco->Open();
}

void TF_Banco::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_Banco_Detalhe->NovoRegistro(Q_Banco);
}

void TF_Banco::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // The grid's double click also arrives here, so an empty list has to be tolerated.
    if (!Q_Banco->IsEmpty())
        F_Banco_Detalhe->AlteraRegistro(Q_Banco);
}

void TF_Banco::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (!Q_Banco->IsEmpty())
        F_Banco_Detalhe->ExcluiRegistro(Q_Banco);
}
