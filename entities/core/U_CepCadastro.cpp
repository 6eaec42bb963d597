/*
 * Lists, edits and prints postal codes, and looks up the city of each. The list window owns one
 * query with cached updates and hands that same query to the detail window for every insert,
 * change and deletion, and to the printed listing. The detail window turns a city code, typed or
 * picked in the search, into the city's name. FormCreate has to run before the buttons are used,
 * because it creates the detail window they call.
 */
#include "entities/core/U_CepCadastro.h"

#include "entities/core/CepCadastroSQL.h"
#include "entities/core/U_Relatorio_Cep.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"


QString DescricaoCidade(const Variant &Codigo)
{
    // A null or blank code returns before the database is asked. The lookup gets the trimmed text,
    // so " 12 " finds city 12.
    if (Codigo.isNull() || Codigo.toString().trimmed().isEmpty())
        return {};
    const Variant d = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("ID_CIDADE"), QString(), Codigo.toString().trimmed());
    return d.isNull() ? QString() : d.toString();
}

Q_Cep_Class::Q_Cep_Class(QObject *parent) : Query(QStringLiteral("Data_Base"), parent)
{
    setObjectName(QStringLiteral("Q_Cep"));
    SQL.SetText(QString::fromUtf8(CepCadastroSQL::Lista));
    // Edits stay in the query's cache until they are applied, and Upd_Cep then supplies the
    // statements that write them.
    ComandosDaTabela(CepCadastroSQL::Tabela).Aplica(Upd_Cep);
    SetUpdateObject(&Upd_Cep);
    SetCachedUpdates(true);
    // The mask is set on the field at each opening, so it is in place again after the list is
    // closed and reopened.
    AfterOpen += [](DataSet &q) { q.FieldByName(QStringLiteral("CEP")).SetEditMask(QString::fromLatin1(MASCARA_CEP)); };
}

TF_CepCadastroDetalhe::TF_CepCadastroDetalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_CepCadastroDetalhe"));
    SetCaption(QStringLiteral("Detalhes Cep"));
    E_Cep = Campo(Client(), QStringLiteral("E_Cep"), QStringLiteral("Cep"), QStringLiteral("CEP"));
    E_Cep->setMaximumWidth(110);
    E_Logradouro = Campo(Client(), QStringLiteral("E_Logradouro"), QStringLiteral("Logradouro"), QStringLiteral("LOGRADOURO"));
    E_Logradouro->setMinimumWidth(380);
    E_Codigo_Cidade = Codigo(Client(), QStringLiteral("E_Codigo_Cidade"), QStringLiteral("Cidade"),
                             QStringLiteral("CODIGO_CIDADE"), QStringLiteral("CIDADE"));
    // Codigo() builds the description box along with the code box, and it is found here by name.
    // Renaming E_Codigo_Cidade without changing this text would leave E_Cidade null.
    E_Cidade = Client()->findChild<DBEdit *>(QStringLiteral("E_Codigo_Cidade_Descricao"));
    B_Pesquisa_Cidade = BotaoDePesquisa(E_Codigo_Cidade);
    B_Pesquisa_Cidade->SetHint(QStringLiteral("Pesquisa a cidade (F3)"));
    B_Pesquisa_Cidade->OnClick = [this](QObject *s) { B_Pesquisa_CidadeClick(s); };
    E_Codigo_Cidade->OnExit = [this](QObject *s) { E_Codigo_CidadeExit(s); };
    FirstTabField = E_Cep;
    resize(560, 170);
}

void TF_CepCadastroDetalhe::B_Pesquisa_CidadeClick(QObject *)
{
    if (!MainTable || !TF_PesquisaGlobal2)
        return;
    const Variant codigo = TF_PesquisaGlobal2->Open(QString::fromUtf8(CepCadastroSQL::PesquisaCidade), 1, 2, 1,
                                                    pgWordSearch);
    // No city was chosen, so the record is left untouched and is not put into edit.
    if (codigo.isNull())
        return;
    // A record that is only being browsed goes into edit first. The exit handler called below also
    // does nothing in Browse, so without this step the name would stay old.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CODIGO_CIDADE")).SetValue(codigo);
    // Setting the field from code does not move the focus out of the box, so the exit handler is
    // called directly to bring the name in line.
    E_Codigo_CidadeExit(E_Codigo_Cidade);
}

void TF_CepCadastroDetalhe::E_Codigo_CidadeExit(QObject *)
{
    // Passing through the box while browsing must not write to the record.
    if (!MainTable || MainTable->State() == DataSetState::Browse)
        return;
    MainTable->FieldByName(QStringLiteral("CIDADE"))
        .SetAsString(DescricaoCidade(MainTable->FieldByName(QStringLiteral("CODIGO_CIDADE")).Value()));
}

TF_CepCadastro::TF_CepCadastro(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_CepCadastro"));
    SetCaption(QStringLiteral("Cep"));
    Q_Cep = new Q_Cep_Class(this);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Cep);
    DBGrid1->AddColumn(QStringLiteral("CEP"), QStringLiteral("Cep"), 90);
    DBGrid1->AddColumn(QStringLiteral("LOGRADOURO"), QStringLiteral("Logradouro"), 320);
    DBGrid1->AddColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 220);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OnCliqueTitulo(c); };
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Client()->AddRow(DBGrid1);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    resize(700, 420);
}

void TF_CepCadastro::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Cep;
    // One detail window serves New, Change and Delete until FormDestroy frees it.
    F_CepCadastroDetalhe = Form::CreateForm<TF_CepCadastroDetalhe>(this);
}

void TF_CepCadastro::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    // The test and the reset to null keep a second call from freeing the window twice.
    if (F_CepCadastroDetalhe) {
        F_CepCadastroDetalhe->Free();
        F_CepCadastroDetalhe = nullptr;
    }
}

void TF_CepCadastro::FormShow(QObject *Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    // Closing first makes each showing read the rows again, even if the query was already open.
    Q_Cep->Close();
    Q_Cep->Open();
}

void TF_CepCadastro::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    F_CepCadastroDetalhe->NovoRegistro(Q_Cep);
}

void TF_CepCadastro::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // A double click on the grid also arrives here, and an empty list has no row to open.
    if (Q_Cep->IsEmpty())
        return;
    F_CepCadastroDetalhe->AlteraRegistro(Q_Cep);
}

void TF_CepCadastro::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (Q_Cep->IsEmpty())
        return;
    F_CepCadastroDetalhe->ExcluiRegistro(Q_Cep);
}

void TF_CepCadastro::B_PrintClick(QObject *Sender)
{
    TF_EntryGrid2::B_PrintClick(Sender);
    TF_Relatorio_Cep::Visualiza(*Q_Cep);
}
