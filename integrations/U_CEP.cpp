/*
 * Looks a postal code up in the outside service, keeps the address in Dados and records its city
 * and code in the system's tables. Consulta is the centre: it clears Dados, asks the service,
 * fills Dados from the first result and calls SincronizaTabelas. Pesquisa reaches the same point
 * through the modal window, where B_LocalizaClick fills the grid's table and the chosen row's code
 * is handed to Consulta. The global F_CEP is shared among callers, and UsoJanelaCEP creates it on
 * demand and frees it only if it made it.
 */
#include "integrations/U_CEP.h"

#include "integrations/WS_CEP.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QRegularExpression>

// Set by UsoJanelaCEP::Janela and put back to null by the window's destructor, so a non-null value
// points to a living window.
TF_CEP *F_CEP = nullptr;

namespace {

// The statements of the table sync.
namespace Sql {
// Matches both columns exactly, so the same name spelled differently is another city.
inline const char *const Cidade = R"(select id_cidade
  from kavro_fin.cidade
 where uf = :uf
   and descricao = :descricao)";
// A clerk elsewhere may add the same city at the same moment: the pair
// (uf, descricao) is unique and the city is read again afterwards.
inline const char *const InsereCidade = R"(insert into kavro_fin.cidade
       (id_cidade, codigo, descricao, uf, codigo_municipio_ibge)
values (:id_cidade, :id_cidade, :descricao, :uf, :codigo_municipio_ibge)
on conflict (uf, descricao) do nothing)";
// A code already in the table keeps its stored street, district and city; nothing is updated from
// the service's answer.
inline const char *const InsereCep = R"(insert into kavro_fin.cep
       (cep, logradouro, codigo_cidade, bairro)
values (:cep, :logradouro, :codigo_cidade, :bairro)
on conflict (cep) do nothing)";
} // namespace Sql

// "01310-100" becomes "01310100"; any other text is sent as it is.
QString CepSemHifen(const QString &cep)
{
    static const QRegularExpression comHifen(QStringLiteral("^\\d{5}-\\d{3}$"));
    // The pattern guarantees the hyphen at index 5, right after the five digits, so one character
    // is removed there. The removal works on a copy.
    return comHifen.match(cep).hasMatch() ? QString(cep).remove(5, 1) : cep;
}

// The service's "01310100" as "01310-100" (a shorter text gets the hyphen at its end).
QString CepComHifen(const QString &cep)
{
    // Expects the code without its hyphen. "01310100" gets it at index 5, while "0131" becomes
    // "0131-".
    return cep.size() >= 5 ? QString(cep).insert(5, QLatin1Char('-')) : cep + QLatin1Char('-');
}

// The city of (uf, descricao), or null.
Variant IdCidade(Database &db, const TDadosCEP &d)
{
    Query q(db);
    q.SQL.SetText(QString::fromUtf8(Sql::Cidade));
    q.ParamByName(QStringLiteral("uf")).SetAsString(d.UF);
    q.ParamByName(QStringLiteral("descricao")).SetAsString(d.Municipio);
    q.Open();
    // The null Variant is what tells SincronizaTabelas that the city has yet to be inserted.
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

} // namespace

TF_CEP::TF_CEP(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("F_CEP"));
    SetCaption(QStringLiteral("Pesquisa CEP"));
    Panel_ToolBar = new ToolBarStrip(this);
    // Index 0 puts the tool bar above the rest of the form's main layout.
    MainLayout()->insertWidget(0, Panel_ToolBar);
    B_OK = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Localiza = Panel_ToolBar->ToolBar1->AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject *s) { B_CancelaClick(s); };
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };

    auto *painel = new Panel(Client(), QStringLiteral("Panel1"));
    E_UF = new Edit(painel, QStringLiteral("E_UF"));
    E_UF->setMaxLength(2);
    E_UF->setMaximumWidth(50);
    E_Municipio = new Edit(painel, QStringLiteral("E_Municipio"));
    E_Endereco = new Edit(painel, QStringLiteral("E_Endereco"));
    E_Bairro = new Edit(painel, QStringLiteral("E_Bairro"));
    for (Edit *e : {E_UF, E_Municipio, E_Endereco, E_Bairro})
        e->SetCharCase(EditCharCase::UpperCase);
    SE_Limite = new SpinEdit(painel, QStringLiteral("SE_Limite"), 1, 9999, 30);
    auto *linhaLimite = new QWidget(painel);
    auto *l = new QHBoxLayout(linhaLimite);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(SE_Limite);
    l->addWidget(new Label(linhaLimite, QStringLiteral("Label6"), QStringLiteral("Resultados")));
    l->addStretch();
    painel->AddRow(QStringLiteral("UF"), E_UF);
    painel->AddRow(QStringLiteral("Município"), E_Municipio);
    painel->AddRow(QStringLiteral("Endereço"), E_Endereco);
    painel->AddRow(QStringLiteral("Bairro"), E_Bairro);
    painel->AddRow(QStringLiteral("Limitar ao máximo"), linhaLimite);
    Client()->AddRow(painel);

    // The fields are declared before CreateDataSet builds the table from them. The grid columns,
    // B_LocalizaClick and Pesquisa find them by these same names, so a rename has to be made in
    // all of them.
    M_Resultado = new MemTable(this);
    M_Resultado->setObjectName(QStringLiteral("M_Resultado"));
    M_Resultado->AddField(QStringLiteral("Cep"), FieldType::String, 20);
    M_Resultado->AddField(QStringLiteral("Endereco"), FieldType::String, 100);
    M_Resultado->AddField(QStringLiteral("Bairro"), FieldType::String, 100);
    M_Resultado->AddField(QStringLiteral("Municipio"), FieldType::String, 100);
    M_Resultado->AddField(QStringLiteral("Uf"), FieldType::String, 20);
    M_Resultado->CreateDataSet();
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), M_Resultado);
    DBGrid1->SetReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("Cep"), QStringLiteral("CEP"), 80);
    DBGrid1->AddColumn(QStringLiteral("Endereco"), QStringLiteral("Endereco"), 260);
    DBGrid1->AddColumn(QStringLiteral("Bairro"), QStringLiteral("Bairro"), 150);
    DBGrid1->AddColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 150);
    DBGrid1->AddColumn(QStringLiteral("Uf"), QStringLiteral("UF"), 40);
    // Goes through the button's Click, as the menu entries do, so every way of confirming ends in
    // B_OKClick.
    DBGrid1->OnDblClick = [this](QObject *) { B_OK->Click(); };
    Client()->AddRow(DBGrid1);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1, DBGrid1);
    Localizar1 = PopupMenu1->Add(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3),
                                 [this](QObject *) { B_Localiza->Click(); });
    OK1 = PopupMenu1->Add(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                          [this](QObject *) { B_OK->Click(); });
    Cancela1 = PopupMenu1->Add(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                               [this](QObject *) { B_Cancela->Click(); });
    resize(760, 460);
}

TF_CEP::~TF_CEP()
{
    // Compared with this because a window created outside UsoJanelaCEP may not be the global one;
    // destroying it must not clear a pointer to another.
    if (F_CEP == this)
        F_CEP = nullptr;
}

void TF_CEP::Inicializa()
{
    // A fresh structure resets everything at once: IDCidade goes back to 0 and the texts to empty.
    Dados = TDadosCEP();
}

// Every exception, whatever its type, becomes CEP_FALHA, so callers need to test only the returned
// number.
int TF_CEP::Consulta(const QString &pCEP)
{
    try {
        const QString cep = CepSemHifen(pCEP);
        // Cleared before the service is asked, so the address of an earlier look-up cannot be
        // mistaken for the answer when the code is not found or the call fails.
        Inicializa();
        const CredencialCep credencial = CredencialServicoCep();
        const CepStructArray r = GetISDMCep()->ConsultaCep(credencial.HashAut, cep, credencial.Info);
        if (r.isEmpty())
            return CEP_NAO_ENCONTRADO;
        // Only the first address counts, even if the service returns several.
        const CepStruct &e = r.first();
        Dados.CodigoMunicipio = e.cod_munic;
        Dados.CEP = CepComHifen(e.cep);
        Dados.Endereco = e.endereco;
        Dados.UF = e.uf;
        Dados.Municipio = e.nome_munic;
        Dados.Bairro = e.bairro;
        // Runs before success is reported: if the database fails here the result is CEP_FALHA,
        // although Dados already holds the service's address.
        SincronizaTabelas();
        return CEP_ENCONTRADO;
    } catch (...) {
        return CEP_FALHA;
    }
}

void TF_CEP::SincronizaTabelas()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados Data_Base não encontrado."));
    // Covers the city and the code as one unit. Release, the last statement, is reached only when
    // both steps have gone through; an exception leaves the scope before it.
    ScopedSavepoint protecao(*db, QStringLiteral("sincroniza_cep"));

    // Looked up first so that a known city uses up no sequence value.
    Variant id = IdCidade(*db, Dados);
    if (id.isNull()) {
        // A municipality code that is not a number stops here, before any insert.
        const int ibge = StrToInt(Dados.CodigoMunicipio);
        Query q(*db);
        q.SQL.SetText(QString::fromUtf8(Sql::InsereCidade));
        q.ParamByName(QStringLiteral("id_cidade")).SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CIDADE")));
        q.ParamByName(QStringLiteral("descricao")).SetAsString(Dados.Municipio);
        q.ParamByName(QStringLiteral("uf")).SetAsString(Dados.UF);
        q.ParamByName(QStringLiteral("codigo_municipio_ibge")).SetAsInteger(ibge);
        q.ExecSQL();
        // Read again instead of trusting the generated number, because the insert may have done
        // nothing. If the sequence gave 501 but another session had just stored the city as 500,
        // this yields 500, the number the postal code must refer to.
        id = IdCidade(*db, Dados);
    }
    Dados.IDCidade = id.toDouble();

    Query q(*db);
    q.SQL.SetText(QString::fromUtf8(Sql::InsereCep));
    q.ParamByName(QStringLiteral("cep")).SetAsString(Dados.CEP);
    q.ParamByName(QStringLiteral("logradouro")).SetAsString(Dados.Endereco);
    q.ParamByName(QStringLiteral("codigo_cidade")).SetAsFloat(Dados.IDCidade);
    q.ParamByName(QStringLiteral("bairro")).SetAsString(Dados.Bairro);
    q.ExecSQL();
    protecao.Release();
}

int TF_CEP::Pesquisa()
{
    if (ShowModal() != ModalResult::OK)
        return CEP_PESQUISA_CANCELADA;
    // Takes the row the table's cursor is on. With an empty list the code is an empty text, which
    // is still passed to Consulta.
    const QString cep = M_Resultado->IsEmpty() ? QString() : M_Resultado->FieldByName(QStringLiteral("Cep")).AsString();
    return Consulta(cep);
}

// Nothing is caught here, unlike in Consulta: a service failure leaves the handler as an
// exception. The table is emptied only after the reply arrives, so the previous results survive
// such a failure.
void TF_CEP::B_LocalizaClick(QObject *)
{
    HourglassCursor cursor;
    const CredencialCep credencial = CredencialServicoCep();
    const CepStructArray r =
        GetISDMCep()->ConsultaEndereco(credencial.HashAut, E_Endereco->Text(), E_Bairro->Text(), E_Municipio->Text(),
                                       E_UF->Text(), SE_Limite->Value(), credencial.Info);
    // Keeps the grid from following every appended row; EnableControls must come after the last
    // one.
    M_Resultado->DisableControls();
    M_Resultado->EmptyTable();
    for (const CepStruct &e : r) {
        M_Resultado->Append();
        // Stored with the hyphen for display. Consulta takes it off again, so "01310100" is shown
        // as "01310-100" and sent back as "01310100".
        M_Resultado->FieldByName(QStringLiteral("Cep")).SetAsString(CepComHifen(e.cep));
        M_Resultado->FieldByName(QStringLiteral("Endereco")).SetAsString(e.endereco);
        M_Resultado->FieldByName(QStringLiteral("Bairro")).SetAsString(e.bairro);
        M_Resultado->FieldByName(QStringLiteral("Municipio")).SetAsString(e.nome_munic);
        M_Resultado->FieldByName(QStringLiteral("Uf")).SetAsString(e.uf);
        M_Resultado->Post();
    }
    // Appending leaves the cursor on the last row; going back to the first makes OK without a
    // selection take the first result.
    M_Resultado->First();
    M_Resultado->EnableControls();
    DBGrid1->setFocus();
}

void TF_CEP::B_OKClick(QObject *)
{
    SetModalResult(ModalResult::OK);
}

void TF_CEP::B_CancelaClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

// Only notes the owner; the window is not created until Janela is first called.
UsoJanelaCEP::UsoJanelaCEP(QWidget *Owner) : owner_(Owner) {}

UsoJanelaCEP::~UsoJanelaCEP()
{
    // criada_ becomes null by itself if the window is destroyed meanwhile, and it stays null if
    // the window was someone else's; in both cases nothing is freed.
    if (criada_ && F_CEP == criada_.data())
        criada_->Free();
}

TF_CEP *UsoJanelaCEP::Janela()
{
    if (!F_CEP) {
        F_CEP = Form::CreateForm<TF_CEP>(owner_);
        // Remembered only on this path, which is what marks the window as this object's to free.
        criada_ = F_CEP;
    }
    return F_CEP;
}
