/*
 * Lists the entities, filtered by role, by active state and by a text search, and opens the entity
 * window for new, existing and contractor-driver records. The role boxes, the role types read from
 * the database and the parameters TIPO1 to TIPO9 share one index, which ties the filter together.
 * Each change of filter closes the query, sets its parameters and opens it again; a text search
 * also rebuilds the statement from the copy saved in FormCreate. The entity window lives in the
 * shared pointer F_Entidade2_Detalhe, from CriaDetalhe or the vehicle entry until LiberaDetalhe.
 * Deletions run through ExecutaTransacao, which the pre-registration window uses too.
 */
#include "entities/core/U_Entidade2.h"

#include "entities/core/EntidadeListaSQL.h"
#include "entities/core/U_ConsultaPreCadastroEntidade.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Pesquisa_Entidade2.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/Direitos.h"
#include "foundation/reports/U_KAVRO_Preferencias.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <utility>

// The first list window to be created registers itself here, and the pointer goes back to null
// when that same window is destroyed.
TF_Entidade2 *F_Entidade2 = nullptr;

namespace {

const QString Mensagem = QStringLiteral("Mensagem");

// The first slot of the role boxes and the step between slots.
constexpr int PrimeiraPosicao = 11;
constexpr int Passo = 121;

// Throws when the database is not registered, so callers can use the reference without a null
// test.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// The list's statement with the search condition after the continuation marker.
QString ComCondicao(const QString &Sql, const QString &Condicao)
{
    // The marker must stand alone on a line, after at least one condition, because the new line
    // begins with AND. Only the first marker is used, and without one the statement comes back
    // with no condition added.
    QStringList linhas = LinhasDoTexto(Sql);
    const QString marcador = QString::fromLatin1(EntidadeListaSQL::MarcadorContinuacao);
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].trimmed() == marcador) {
            linhas.insert(i + 1, QStringLiteral("AND ") + Condicao);
            break;
        }
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

// The order is part of the contract: entry 0 belongs to TIPO1 and entry 8 to TIPO9. "Terceiro"
// must stay last, because the vehicle entry ticks it as the last box.
const std::array<CaixaPapelFiltro, 9> &CaixasPapelFiltro()
{
    static const std::array<CaixaPapelFiltro, 9> caixas{{
        {"CheckBox1", "Assessor Pecuário", PapelEntidade::Assessor},
        {"CheckBox2", "Cliente", PapelEntidade::Cliente},
        {"CheckBox3", "Fornecedor", PapelEntidade::Fornecedor},
        {"CheckBox4", "Funcionário", PapelEntidade::Funcionario},
        {"CheckBox5", "Pecuarista", PapelEntidade::Pecuarista},
        {"CheckBox6", "Agente", PapelEntidade::Representante},
        {"CheckBox7", "Transportadora", PapelEntidade::Transportadora},
        {"CheckBox8", "Cooperado", PapelEntidade::Cooperado},
        {"cbxTerceiro", "Terceiro", PapelEntidade::Terceiro},
    }};
    return caixas;
}

// The combo is filled in this order and its item index is used to find the entry again, so item 1
// is "nome". The names become columns of the alias E in the list's statement.
const std::vector<CampoPesquisaEntidade> &CamposPesquisaEntidade()
{
    static const std::vector<CampoPesquisaEntidade> campos{
        {"codigo_entidade", TipoPesquisa::Numero}, {"nome", TipoPesquisa::Texto},
        {"fantasia", TipoPesquisa::Texto},         {"endereco", TipoPesquisa::Texto},
        {"bairro", TipoPesquisa::Texto},           {"cidade", TipoPesquisa::Texto},
        {"cep", TipoPesquisa::Texto},              {"uf", TipoPesquisa::Texto},
        {"e_mail", TipoPesquisa::Texto},           {"caixa_postal", TipoPesquisa::Texto},
        {"fone", TipoPesquisa::Texto},             {"fax", TipoPesquisa::Texto},
        {"tipo_entidade", TipoPesquisa::Texto},    {"cpf_cnpj", TipoPesquisa::Texto},
        {"rg_inscricao", TipoPesquisa::Texto},     {"numero_rg", TipoPesquisa::Texto},
        {"aprovacao", TipoPesquisa::Texto},        {"data_validade", TipoPesquisa::Data},
        {"observacao", TipoPesquisa::Texto},       {"id_entidade", TipoPesquisa::Numero},
        {"codigo_antigo", TipoPesquisa::Texto},
    };
    return campos;
}

// The result follows the order of CaixasPapelFiltro, not that of the rows. A role with no row in
// the table keeps its initial entry.
std::array<TipoPapelFiltro, 9> LeTiposPapelFiltro()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(EntidadeListaSQL::TiposEntidade));
    q.Open();
    std::array<TipoPapelFiltro, 9> tipos{};
    for (; !q.Eof(); q.Next()) {
        // Rows are matched by their code, but the id is what gets stored, since the list's
        // parameters take the id. The row with the code of Cliente fills entry 1, whatever its
        // position in the result.
        const int codigo = q.FieldByName(QStringLiteral("CODIGO_TIPO_ENTIDADE")).AsInteger();
        for (std::size_t i = 0; i < tipos.size(); ++i)
            if (DadosPapel(CaixasPapelFiltro()[i].Papel).Codigo == codigo)
                tipos[i] = {q.FieldByName(QStringLiteral("ID_TIPO_ENTIDADE")).AsInteger(),
                            q.FieldByName(QStringLiteral("ATIVADO")).AsInteger() != 0};
    }
    return tipos;
}

void DefineTiposFiltro(Query &Lista, const std::array<int, 9> &Tipos)
{
    // The parameters count from 1, so entry 0 goes to TIPO1. The statement must hold all nine.
    for (std::size_t i = 0; i < Tipos.size(); ++i)
        Lista.ParamByName(QStringLiteral("TIPO%1").arg(i + 1)).SetAsInteger(Tipos[i]);
}

void ExecutaTransacao(const std::function<void()> &Trabalho)
{
    Database &db = banco();
    // Inside a transaction already open, the work gets a savepoint and becomes final only when the
    // outer transaction commits. Otherwise it gets a transaction of its own.
    if (db.InTransaction()) {
        ScopedSavepoint ponto(db, QStringLiteral("entidade_lista"));
        Trabalho();
        // Reached only when the work returns normally. An exception skips the release and goes on
        // to the caller.
        ponto.Release();
        return;
    }
    ScopedTransaction transacao(db);
    Trabalho();
    // As with the savepoint, an exception from the work passes this commit by.
    transacao.Commit();
}

TF_Entidade2::TF_Entidade2(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Entidade2"));
    SetCaption(QStringLiteral("Entidade"));

    qryEntidades = new Query(QStringLiteral("Data_Base"), this);
    qryEntidades->setObjectName(QStringLiteral("qryEntidades"));
    qryEntidades->SQL.SetText(QString::fromUtf8(EntidadeListaSQL::Entidades));
    dsEntidades = qryEntidades;
    qryExcluiEntidade = new Query(QStringLiteral("Data_Base"), this);
    qryExcluiEntidade->setObjectName(QStringLiteral("qryExcluiEntidade"));
    qryExcluiEntidade->SQL.SetText(QString::fromUtf8(EntidadeListaSQL::ExcluiEntidade));
    Q_Tipo_Entidade = new Query(QStringLiteral("Data_Base"), this);
    Q_Tipo_Entidade->setObjectName(QStringLiteral("Q_Tipo_Entidade"));
    Q_Tipo_Entidade->SQL.SetText(QString::fromUtf8(EntidadeListaSQL::TiposEntidade));
    // MainTable, dsEntidades and qryEntidades are one and the same dataset.
    MainTable = qryEntidades;

    // The role filter: the boxes take their slots when the window is shown.
    GroupBox1 = new QGroupBox(Client());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedHeight(46);
    QFont pequena = GroupBox1->font();
    pequena.setPointSizeF(7.5);
    GroupBox1->setFont(pequena);
    for (std::size_t i = 0; i < CaixasPapel.size(); ++i) {
        // Box i takes its name and caption from entry i, which keeps the boxes in step with the
        // type ids.
        const CaixaPapelFiltro &c = CaixasPapelFiltro()[i];
        CaixasPapel[i] = new CheckBox(GroupBox1, QString::fromLatin1(c.Nome), QString::fromUtf8(c.Legenda));
        CaixasPapel[i]->OnClick = [this](QObject *) { Atualiza_Grid(); };
    }
    ckTodas = new CheckBox(GroupBox1, QStringLiteral("ckTodas"), QStringLiteral("Todas"));
    ckTodas->OnClick = [this](QObject *s) { ckTodasClick(s); };
    // No box has been hidden yet, so the measured width counts all nine.
    GroupBox1->setMinimumWidth(PosicionaCaixas()); // room for every role
    Client()->AddRow(GroupBox1);

    QStringList campos;
    // Must add the columns in their given order, since B_PesquisaClick uses the combo's index on
    // the same list.
    for (const CampoPesquisaEntidade &c : CamposPesquisaEntidade())
        campos << QString::fromLatin1(c.Coluna);
    const Construtores::ControlesPesquisa pesquisa = Construtores::PainelPesquisa(
        Client(), campos, OperadoresPesquisa(), QStringLiteral("Mi&núsculas"), QStringLiteral("&Idêntico"),
        {QStringLiteral("&Campo"), QStringLiteral("&Operador"), QStringLiteral("Co&nteúdo")});
    ComboBox1 = pesquisa.Campo;
    ComboBox2 = pesquisa.Operador;
    Word_Search = pesquisa.Texto;
    RadioMaiuscula = pesquisa.Maiusculas;
    RadioMinuscula = pesquisa.Minusculas;
    RadioIdentico = pesquisa.Identico;
    B_Pesquisa = new SpeedButton(Client(), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    cxRGAtivas = new RadioGroup(Client(), QStringLiteral("cxRGAtivas"), QString(),
                                {QStringLiteral("Ativas"), QStringLiteral("Inativas")});
    // Chosen before OnClick is set, so it cannot refresh the list while the window is still being
    // built.
    cxRGAtivas->SetItemIndex(0);
    cxRGAtivas->OnClick = [this](QObject *) { Atualiza_Grid(); };
    Client()->AddRow(Construtores::Linha(Client(), {B_Pesquisa, cxRGAtivas}));
    // Enter in the search text runs the search.
    auto *menuPesquisa = new PopupMenu(this, QStringLiteral("PopupMenuPesquisa"));
    Pesquisar1 = menuPesquisa->Add(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                   QKeySequence(Qt::Key_Return), [this](QObject *) { B_Pesquisa->Click(); });
    RegisterMenu(menuPesquisa, Word_Search);

    ListaEntidades = new DBGrid(Client(), QStringLiteral("ListaEntidades"), qryEntidades);
    ListaEntidades->AddColumn(QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("Entidade"), 70);
    ListaEntidades->AddColumn(QStringLiteral("NOME"), QStringLiteral("Razão Social"), 300);
    ListaEntidades->AddColumn(QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia"), 200);
    ListaEntidades->AddColumn(QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF / CNPJ"), 140);
    ListaEntidades->AddColumn(QStringLiteral("RG_INSCRICAO"), QStringLiteral("Inscrição Estadual"), 130);
    ListaEntidades->SetReadOnly(true);
    ListaEntidades->OnTitleClick = [this](DBGridColumn *c) { ListaEntidadesTitleClick(c); };
    ListaEntidades->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Grid = ListaEntidades;
    Client()->AddRow(ListaEntidades);

    B_Filtro->setVisible(false);
    Filtro1->SetEnabled(false);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);

    ToolBar1->ButtonWidth = 96; // room for "&Pré Cadastros"
    B_PreCadastro = ToolBar1->AddButton(QStringLiteral("B_PreCadastro"), QStringLiteral("&Pré Cadastros"),
                                        QStringLiteral("Consulta os Pré Cadastros Pendentes"), B_Print);
    B_PreCadastro->OnClick = [this](QObject *s) { B_PreCadastroClick(s); };
    PreCadastro1 = PopupMenu1->Add(QStringLiteral("PreCadastro1"), QStringLiteral("&Pré Cadastros"), {},
                                   [this](QObject *) { B_PreCadastro->Click(); });
    SpeedButton1 = AddButton(QStringLiteral("SpeedButton1"), QStringLiteral("Pes&quisa"),
                             QStringLiteral("Seleciona os tipos de entidade"));
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton1->setVisible(false);
    resize(1000, 560);
}

void TF_Entidade2::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    if (!F_Entidade2)
        F_Entidade2 = this;
    // Created without an owner, so FormDestroy has to free it.
    F_Pesquisa_Entidade2 = Form::CreateForm<TF_Pesquisa_Entidade2>(nullptr);
    F_Pesquisa_Entidade2->Lista = qryEntidades;
    // Item 1 is "nome", so a search goes by name unless the user picks another field.
    ComboBox1->SetItemIndex(1);
    ComboBox2->SetItemIndex(0);
    // The statement without any search condition. B_PesquisaClick starts from it each time, so
    // searches do not pile up and an empty text restores the full list.
    sqlEntidades_ = qryEntidades->SQL.Text();
}

void TF_Entidade2::FormShow(QObject *Sender)
{
    alterandoCliente = false;
    isNovoCliente = false;
    Query permite(QStringLiteral("Data_Base"));
    permite.SQL.SetText(QString::fromUtf8(EntidadeListaSQL::PermiteEfetivarPreCadastro));
    permite.Open();
    // Only a first column equal to 1 grants the right; a query without rows counts as a refusal.
    const bool preCadastro = !permite.IsEmpty() && permite.Fields(0).AsInteger() == 1;
    B_PreCadastro->setVisible(preCadastro);
    B_PreCadastro->SetEnabled(preCadastro);
    PreCadastro1->SetEnabled(preCadastro);
    // Fills tipos_, which DefineParametros reads, so it has to come first. The ticks it sets are
    // cleared again below.
    MostraCaixasPapel();
    ckTodas->SetChecked(true);
    for (CheckBox *c : CaixasPapel)
        c->SetChecked(false);
    // The parameters must be set before the base class opens the list.
    DefineParametros();
    // The rights and the first opening of the list.
    TF_EntryGrid2::FormShow(Sender);
    B_Filtro->setVisible(false);
    try {
        // Restores the ticks that FormDestroy saved under the same object name.
        CarregaPreferenciasUsuario(objectName(), GroupBox1);
    } catch (const std::exception &) {
        // A choice that cannot be read back leaves the boxes as they are.
    }
    // A saved tick may belong to a role that is no longer active. Its box is hidden, so the tick
    // would narrow the list without the user seeing why.
    for (std::size_t i = 0; i < CaixasPapel.size(); ++i)
        if (!tipos_[i].Ativado)
            CaixasPapel[i]->SetChecked(false);
    // The base class opened the list before the saved ticks were restored, so it is opened again
    // with them.
    Atualiza_Grid();
}

void TF_Entidade2::FormDestroy(QObject *Sender)
{
    // The ticks are saved before the base class's teardown. A failure to save is reported and does
    // not stop the rest of the cleanup.
    try {
        SalvaPreferenciasUsuario(objectName(), GroupBox1);
    } catch (const std::exception &e) {
        Application::HandleException(this, e);
    }
    TF_EntryGrid2::FormDestroy(Sender);
    // Another list window may be the registered one, and then the pointer is left alone.
    if (F_Entidade2 == this)
        F_Entidade2 = nullptr;
    if (F_Pesquisa_Entidade2)
        std::exchange(F_Pesquisa_Entidade2, nullptr)->Free();
}

// Reads the role types again, so a role switched on or off in the database shows at the next
// opening of the window. The boxes are placed last because hidden ones take no slot.
void TF_Entidade2::MostraCaixasPapel()
{
    tipos_ = LeTiposPapelFiltro();
    for (std::size_t i = 0; i < CaixasPapel.size(); ++i) {
        CaixasPapel[i]->setVisible(tipos_[i].Ativado);
        CaixasPapel[i]->SetChecked(tipos_[i].Ativado);
    }
    PosicionaCaixas();
}

int TF_Entidade2::PosicionaCaixas()
{
    // The visible boxes take the slots left to right: the first at 11, the
    // second at 132, each later one after the widest caption so far.
    int x = PrimeiraPosicao;
    std::size_t vaga = 0;
    for (CheckBox *c : CaixasPapel) {
        if (c->isHidden())
            continue;
        posicao[vaga++] = x;
        c->adjustSize();
        c->move(x, 18);
        // The step is 121 or the box's width plus 6, whichever is greater. After the first box at
        // 11, a width of 100 puts the next at 132, and a width of 130 puts it at 11 + 136 = 147.
        x += std::max(Passo, c->width() + 6);
    }
    // Slots without a visible box take the position after the last one, where ckTodas also goes.
    for (std::size_t i = vaga; i < posicao.size(); ++i)
        posicao[i] = x;
    ckTodas->adjustSize();
    ckTodas->move(x, 18);
    // The width the group box needs, with the left margin of 11 repeated on the right.
    return x + ckTodas->width() + PrimeiraPosicao;
}

void TF_Entidade2::DefineParametros()
{
    // No tick at all means every role, and ckTodas is made to show that.
    bool alguma = false;
    for (CheckBox *c : CaixasPapel)
        alguma = alguma || c->Checked();
    ckTodas->SetChecked(!alguma);
    std::array<int, 9> tipos{};
    // With only "Cliente" ticked, TIPO2 gets that role's id and the other eight get 0. With
    // nothing ticked, each parameter gets its role's id, including roles whose box is hidden.
    for (std::size_t i = 0; i < tipos.size(); ++i)
        tipos[i] = !alguma || CaixasPapel[i]->Checked() ? tipos_[i].Id : 0;
    DefineTiposFiltro(*qryEntidades, tipos);
    // "Inativas" is item 1 and gives 0; any other state of the group gives 1.
    qryEntidades->ParamByName(QStringLiteral("ATIVA")).SetAsInteger(cxRGAtivas->ItemIndex() == 1 ? 0 : 1);
}

void TF_Entidade2::Atualiza_Grid()
{
    // The query is closed first because the new values take effect when it is opened again.
    qryEntidades->Close();
    DefineParametros();
    qryEntidades->Open();
}

void TF_Entidade2::ckTodasClick(QObject *)
{
    // With the role boxes cleared, DefineParametros ticks ckTodas again, so clicking it while it
    // is ticked does not leave it empty.
    for (CheckBox *c : CaixasPapel)
        c->SetChecked(false);
    Atualiza_Grid();
}

// For "nome" the condition is on E.NOME. The parameter name PESQUISA must match the one
// B_PesquisaClick fills.
QString TF_Entidade2::Predicado(const QString &Operador, const CampoPesquisaEntidade &Campo) const
{
    return CondicaoParametroPesquisa(QStringLiteral("E.") + QString::fromLatin1(Campo.Coluna).toUpper(), Campo.Tipo,
                                     Operador, QStringLiteral("PESQUISA"));
}

void TF_Entidade2::B_PesquisaClick(QObject *)
{
    HourglassCursor cursor;
    qryEntidades->Close();
    const QString texto = Word_Search->Text();
    const int item = ComboBox1->ItemIndex();
    // The index is -1 when no field is chosen. The range test protects the two accesses to the
    // field list below.
    const bool pesquisa = !texto.trimmed().isEmpty() && item >= 0 && item < int(CamposPesquisaEntidade().size());
    QString sql = sqlEntidades_;
    const QString operador = ComboBox2->Text();
    if (pesquisa)
        sql = ComCondicao(sql, Predicado(operador, CamposPesquisaEntidade()[std::size_t(item)]));
    qryEntidades->SQL.SetText(sql);
    // Called after the text is replaced, so the role and active-state parameters are set on the
    // statement that is about to open.
    DefineParametros();
    if (pesquisa) {
        const CampoPesquisaEntidade &campo = CamposPesquisaEntidade()[std::size_t(item)];
        const CaixaPesquisa caixa = RadioMaiuscula->isChecked()   ? CaixaPesquisa::Maiusculas
                                    : RadioMinuscula->isChecked() ? CaixaPesquisa::Minusculas
                                                                  : CaixaPesquisa::Identico;
        // The parameter's type and the prepared text follow the same field type and operator as
        // the condition, and the three must agree. It is set only when a condition was added,
        // since the plain statement has no search parameter from here.
        AtribuiParametroPesquisa(qryEntidades->ParamByName(QStringLiteral("PESQUISA")),
                                 TipoParametroPesquisa(campo.Tipo, operador),
                                 PreparaTextoPesquisa(texto, caixa, operador));
    }
    qryEntidades->Open();
}

void TF_Entidade2::ListaEntidadesTitleClick(DBGridColumn *Column)
{
    OrdenaPorTitulo(Column, RegraMarcadorWhere::Nunca);
}

// --- The entity window -----------------------------------------------------------------------------

void TF_Entidade2::CriaDetalhe(int IdEntidade, bool Insere)
{
    // If preparing the window fails, it is freed and the pointer is null again before the
    // exception goes on, so callers need no cleanup for this step.
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(this);
    try {
        F_Entidade2_Detalhe->PreparaDetalhe(IdEntidade, Insere);
        F_Entidade2_Detalhe->situacao = Insere ? QStringLiteral("N") : QStringLiteral("A");
        // A missing update right does not keep an existing entity from being opened, as NO_Insert
        // does for a new one. The window opens with this flag set instead.
        if (!Insere && NO_Update)
            F_Entidade2_Detalhe->SetFlagAnaliseCreditoDetalhes(true);
    } catch (...) {
        LiberaDetalhe();
        throw;
    }
}

void TF_Entidade2::LiberaDetalhe()
{
    // The pointer is set to null before the window is freed, so a second call does nothing.
    if (TF_Entidade2_Detalhe *d = std::exchange(F_Entidade2_Detalhe, nullptr))
        d->Free();
}

void TF_Entidade2::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid2::B_NovoClick(Sender);
    if (NO_Insert)
        return;
    // Id 0 goes with the insert flag, since a new entity has no id yet.
    CriaDetalhe(0, true);
    isNovoCliente = true;
    try {
        F_Entidade2_Detalhe->ShowModal();
    } catch (...) {
        LiberaDetalhe();
        throw;
    }
    LiberaDetalhe();
}

void TF_Entidade2::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (!qryEntidades->Active() || qryEntidades->IsEmpty())
        return;
    // The row is remembered before the window opens, so the list can return to it afterwards. If
    // that fails, the handler below still frees the window.
    const Bookmark linha = qryEntidades->GetBookmark();
    CriaDetalhe(qryEntidades->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger(), false);
    alterandoCliente = true;
    try {
        F_Entidade2_Detalhe->ShowModal();
        qryEntidades->GotoBookmark(linha);
    } catch (...) {
        LiberaDetalhe();
        throw;
    }
    LiberaDetalhe();
}

void TF_Entidade2::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (NO_Delete || !qryEntidades->Active() || qryEntidades->IsEmpty())
        return;
    // Name and id are copied from the row first, for the question, the deletion and the error
    // message.
    const QString nome = qryEntidades->FieldByName(QStringLiteral("NOME")).AsString();
    const Variant id = qryEntidades->FieldByName(QStringLiteral("ID_ENTIDADE")).Value();
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir a entidade \"%1\" (código %2)?").arg(nome, id.toString()),
                            Mensagem, MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    try {
        // A refused deletion leaves ExecutaTransacao by exception, before its commit or release.
        ExecutaTransacao([&] {
            qryExcluiEntidade->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(id);
            qryExcluiEntidade->ExecSQL();
        });
    } catch (const EDBEngineError &e) {
        // Other records point to the entity (a foreign key refused the delete).
        if (e.sqlState() == QLatin1String("23503"))
            Dialogs::MessageBox(QStringLiteral("A entidade \"%1\" não pode ser excluída porque está relacionada a "
                                               "outras informações no sistema.")
                                    .arg(nome),
                                Mensagem, MsgDlgType::Error, mbOK);
        else
            Dialogs::MessageBox(QString::fromUtf8(e.what()), Mensagem, MsgDlgType::Error, mbOK);
        // Nothing was deleted, so the list stays open on its current row.
        return;
    }
    // Reopened with the same statement and parameters, so the current search and filter stay in
    // force.
    qryEntidades->Close();
    qryEntidades->Open();
}

void TF_Entidade2::B_PreCadastroClick(QObject *)
{
    if (!B_PreCadastro->Enabled())
        return;
    auto *consulta = Form::CreateForm<TF_ConsultaPreCadastroEntidade>(this);
    try {
        consulta->ShowModal();
    } catch (...) {
        consulta->Free();
        throw;
    }
    consulta->Free();
}

void TF_Entidade2::SpeedButton1Click(QObject *)
{
    F_Pesquisa_Entidade2->Show();
}

// --- The contractor-driver entry of the vehicle register -------------------------------------------

void TF_Entidade2::entidadeTerceiroPeloCadastroVeiculo(const QString &operacao, DataSet *table)
{
    // CriaDetalhe is not used here because the flags below have to be set between creating the
    // window and preparing it.
    F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(this);
    double codigo = 0;
    try {
        TF_Entidade2_Detalhe *d = F_Entidade2_Detalhe;
        d->B_Novo->SetEnabled(false);
        d->Novo1->SetEnabled(false);
        d->ativandoDaTelaVeiculos = true;
        // 0 stands for no driver, and is written to the vehicle as null at the end.
        d->codigoFuncionarioVeiculo = 0;
        d->AbreParametroSetup(true);
        if (operacao != QLatin1String("INSERT")) {
            // Remembered before the filter changes, because the refreshed list may no longer hold
            // this row.
            const Bookmark linha = qryEntidades->GetBookmark();
            CaixasPapel.back()->SetChecked(true);
            // Loaded here as well, so the filter does not depend on FormShow having run before.
            tipos_ = LeTiposPapelFiltro();
            Atualiza_Grid();
            const Variant motorista = table->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).Value();
            // A null driver code is settled before the search, and both cases give the same
            // warning.
            if (motorista.isNull()
                || !qryEntidades->Locate(QStringLiteral("CODIGO_FUNCIONARIO"), motorista)) {
                Dialogs::MessageDlg(QStringLiteral("Motorista não Encontrado no Cadastro de Entidades!"),
                                    MsgDlgType::Warning, mbOK);
                try {
                    qryEntidades->GotoBookmark(linha);
                } catch (const std::exception &) {
                    // The remembered row is not in the list refreshed for contractors.
                }
                LiberaDetalhe();
                // Leaves before the vehicle's record is touched, so its driver code stays as it
                // was.
                return;
            }
            d->PreparaDetalhe(qryEntidades->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger(), false);
            d->situacao = QStringLiteral("A");
            d->codigoFuncionarioVeiculo = qryEntidades->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsFloat();
            d->MarcaPapel(PapelEntidade::Terceiro);
            d->ShowModal();
            // Returning to the old row is optional, and a failure must not lose the driver chosen
            // in the window.
            try {
                qryEntidades->GotoBookmark(linha);
            } catch (const std::exception &) {
            }
        } else {
            d->PreparaDetalhe(0, true);
            d->situacao = QStringLiteral("N");
            d->MarcaPapel(PapelEntidade::Terceiro);
            d->ShowModal();
        }
        // Read before LiberaDetalhe, which frees the window that holds it.
        codigo = d->codigoFuncionarioVeiculo;
    } catch (...) {
        LiberaDetalhe();
        throw;
    }
    LiberaDetalhe();
    // A record being browsed must go into edit before its field can be set; one already in insert
    // or edit is left in that state.
    if (table->State() == DataSetState::Browse)
        table->Edit();
    Field &campo = table->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    // A driver code of 0 becomes null, so the vehicle does not point to a driver numbered 0.
    if (codigo != 0)
        campo.SetAsFloat(codigo);
    else
        campo.SetValue(Variant());
}
