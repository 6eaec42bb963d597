/*
 * Builds the agent window of an entity and keeps its row, qryRepresentante, in step with the lists
 * that hang on the agent's code. FormShow reads the company's branch, opens the lists by
 * CodigoRepresentante and then sets what is visible and enabled. Typed or searched codes pass
 * through exit handlers that fill descriptions, and the row's BeforePost decides whether it may be
 * stored. Actions on child rows call GravaPrimeiro first, so that the agent exists before anything
 * refers to it. Closing goes through VerificaFechamento, which can keep the window open.
 */
#include "entities/roles/U_Entidade2_Representante.h"

#include "entities/roles/ListasRepresentante.h"
#include "entities/roles/RepresentanteSQL.h"
#include "entities/roles/U_Entidade2_Representante_Adiciona_Cliente.h"

#include "entities/core/AgentesCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

using namespace Construtores;

// Set by FormCreate and put back to null when the window is destroyed, so it has to be tested or
// used only while the window lives.
TF_Entidade2_Representante *F_Entidade2_Representante = nullptr;

namespace {

// The stored letter for each option of dbrgTipoAgente, matched by position: index 0 "G" is
// Gerente, index 3 "R" is Representante, index 9 "A" is Atendente. Inserting or moving a letter
// without doing the same to the captions in the constructor would store the wrong type. FormShow
// also uses the position to show "R" for an agent without a row.
const QStringList TiposAgente{QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("R"),
                              QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("M"),
                              QStringLiteral("O"), QStringLiteral("A")};

// The one test for who may keep team commission. RecusaTipoAgente, the BeforePost checks and the
// visibility of the team group all depend on it, so a new leading type has to be added here and
// nowhere else.
bool lideraEquipe(const QString &Tipo)
{
    return Tipo == QLatin1String("G") || Tipo == QLatin1String("S");
}

// Reads a column as text by its exact name, without trimming; callers that compare with an empty
// string trim the result themselves.
QString texto(const DataSet *q, const char *coluna)
{
    return q->FieldByName(QLatin1String(coluna)).AsString();
}

// Empty, or the text "0" (a code edit that holds nothing).
bool vazioOuZero(const Field &f)
{
    const QString t = f.AsString().trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Creates a query owned by dono, with its SQL set but not opened: each caller still has to bind
// the agent or type and open it, usually through reabre. No table to write to is given here,
// unlike the Consulta calls in the constructor that back the team and payment lists.
Query *lista(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

// Runs one statement outside the datasets, on the same "Data_Base" name as the window's queries.
// Nothing on screen is refreshed and nothing is committed here; the caller does both where it
// needs them.
void executa(const char *Sql, BindsSQL Binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    for (const auto &[nome, v] : Binds)
        q.ParamByName(QLatin1String(nome)).SetValue(v);
    q.ExecSQL();
}

// The query is closed before the new value is bound because an open result keeps the rows of the
// old value. Reopening also drops the cursor position, so callers can't count on the current row
// afterwards.
void reabre(Query *q, const char *parametro, const Variant &valor)
{
    q->Close();
    q->ParamByName(QLatin1String(parametro)).SetValue(valor);
    q->Open();
}

// Shows an option without acting on it (no pick handler, no write to a field).
void mostra(RadioGroup *Grupo, int Indice)
{
    // The block lasts until the function returns and covers the button group's signals. Without
    // it, showing the grouping in FormShow would reach rgTipoAgenteClick, which saves the agent
    // and commits, just because the window was opened.
    const QSignalBlocker bloqueio(Grupo->findChild<QButtonGroup *>());
    Grupo->SetItemIndex(Indice);
}

// The mode's statement of the customer list.
const char *clientesDoModo(bool excluido)
{
    // Both statements take the CODIGO_REPRESENTANTE parameter that AbreClientes binds after the
    // swap, and both must return the columns of DBGrid3 and the ID_CLIENTE_REPRESENTANTE that
    // CodigosMarcados reads.
    return excluido ? AgentesCliente::ClientesExcluidosDoAgente : AgentesCliente::ClientesDoAgente;
}

} // namespace

// "AGRI" turns on the first flag and "OUTR" the second; any other branch turns both off. The
// comparison is exact, which is why FormShow trims the branch before keeping it in ramo_.
PaginasRamo PaginasPorRamo(const QString &RamoAtividade)
{
    return {RamoAtividade == QLatin1String("AGRI"), RamoAtividade == QLatin1String("OUTR")};
}

// Decides whether an agent may take the type Novo, returning the refusal text or an empty string
// when it may. A leading type passes at once, whatever the team fields hold. For the others, "V"
// with team commission ticked gets the first message, "V" unticked with type "7" gets the second,
// and "V" unticked with "0" or blanks is accepted.
QString RecusaTipoAgente(const QString &Novo, bool RecebeComissaoEquipe, const QString &TipoComissaoEquipe)
{
    if (lideraEquipe(Novo))
        return {};
    if (RecebeComissaoEquipe)
        return QStringLiteral("Não é Permitido alterar o Tipo do Agente quando o Parâmetro \"Recebe Comissão por Equipe\" "
                              "estiver marcado. !");
    // A code edit that holds nothing can give the text "0", so it counts as no commission type
    // here.
    const QString tipo = TipoComissaoEquipe.trimmed();
    if (!tipo.isEmpty() && tipo != QLatin1String("0"))
        return QStringLiteral("Não é Permitido alterar o Tipo do Agente quando o Parâmetro \"Tipo Comissão\" do grupo "
                              "\"Recebe Comissão por Equipe\" for informado. !");
    return {};
}

// Takes the totals in hundredths of a percent, so 100% is 10000 and the comparison is exact. The
// first total that differs decides the message: {10000, 9950} passes the first and returns the
// "menor" text for the second, while {10050, 9950} stops at "maior". An empty list gives no
// refusal.
QString RecusaPercentualPagamento(const QList<qint64> &TotaisEmCentesimos)
{
    for (const qint64 total : TotaisEmCentesimos) {
        if (total > 10000)
            return QStringLiteral("O Percentual Pagamento não pode ser maior que 100%");
        if (total < 10000)
            return QStringLiteral("O Percentual Pagamento não pode ser menor que 100%");
    }
    return {};
}

// Creates the queries first, then the pages with the controls bound to them, and finally the
// helper for the preference lists. Nothing is opened here: the data arrives in FormShow, when the
// entity and the company are read.
TF_Entidade2_Representante::TF_Entidade2_Representante(QWidget *Owner)
    : TF_Entidade2_Papel(Owner, PapelEntidade::Representante)
{
    setObjectName(QStringLiteral("TF_Entidade2_Representante"));
    SetCaption(QStringLiteral("Agente"));
    // The agent's own row. Its events carry most of the window's rules: defaults on insert, checks
    // before post, and tipoAgente_ refreshed on open, insert, post and cancel so that it holds the
    // last accepted type.
    qryRepresentante = DefineConsultaPapel(QStringLiteral("qryRepresentante"), RepresentanteSQL::Representante,
                                           RepresentanteSQL::TabelaRepresentante);
    qryRepresentante->AfterInsert += [this](DataSet &) { qryRepresentanteAfterInsert(); };
    qryRepresentante->BeforePost += [this](DataSet &) { qryRepresentanteBeforePost(); };
    qryRepresentante->AfterOpen += [this](DataSet &) { qryRepresentanteAfterOpen(); };
    qryRepresentante->AfterPost += [this](DataSet &) { tipoAgente_ = texto(qryRepresentante, "TIPO_AGENTE"); };
    // Cancelling puts the old values back, so a typed password is dropped, and the accepted type
    // and the team group are taken again from the restored row. Without this a later refused
    // change would restore a type the row no longer has.
    qryRepresentante->AfterCancel += [this](DataSet &) {
        mostraSenhaPocket();
        tipoAgente_ = texto(qryRepresentante, "TIPO_AGENTE");
        MostraGrupoEquipe();
    };
    Q_Tipo_Comissao = lista(this, "Q_Tipo_Comissao", RepresentanteSQL::TipoComissao);
    Q_Tipo_Comissao_Variavel = lista(this, "Q_Tipo_Comissao_Variavel", RepresentanteSQL::CriteriosVariaveis);
    // The variable criteria follow the commission type as a detail list: each opening of
    // Q_Tipo_Comissao reopens them for its ID_TIPO_COMISSAO, or with a null when no type was
    // found. Callers therefore only need AbreTipoComissao to refresh both. The display formats are
    // set here because they are applied to the fields of the opened query.
    Q_Tipo_Comissao->AfterOpen += [this](DataSet &q) {
        for (const char *c : {"COMISSAO_FIXA", "COMISSAO_VARIAVEL", "FATURAMENTO", "LIQUIDACAO"})
            q.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral("##0.00"));
        reabre(Q_Tipo_Comissao_Variavel, "ID_TIPO_COMISSAO",
               q.IsEmpty() ? Variant() : q.FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).Value());
    };
    Q_HistoricoBloqueio = lista(this, "Q_HistoricoBloqueio", RepresentanteSQL::HistoricoBloqueio);
    // The team and payment lists are created with the table they are written to, so that rows
    // inserted or deleted in them can go to the database through ApplyUpdates, as the team buttons
    // do.
    Q_AgenteVendedor = Consulta(this, QStringLiteral("Q_AgenteVendedor"), QString::fromUtf8(RepresentanteSQL::Equipe),
                                RepresentanteSQL::TabelaEquipe);
    Q_PagamentoComissao = Consulta(this, QStringLiteral("Q_PagamentoComissao"),
                                   QString::fromUtf8(RepresentanteSQL::PagamentoComissao),
                                   RepresentanteSQL::TabelaPagamentoComissao);
    Q_Setor = lista(this, "Q_Setor", RepresentanteSQL::Setores);
    Q_Cliente_Representante = lista(this, "Q_Cliente_Representante", AgentesCliente::ClientesDoAgente);
    // AbreClientes cancels these pending updates before it reads again, so ticks don't survive a
    // refresh or a switch between active and excluded customers.
    Q_Cliente_Representante->SetCachedUpdates(true); // the marks live only in the list

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabComissoes = PageControl1->AddSheet(QStringLiteral("TabComissoes"), QStringLiteral("Comissões"));
    TabClientes = PageControl1->AddSheet(QStringLiteral("TabClientes"), QStringLiteral("Clientes"));
    TabHistoricoBloqueio = PageControl1->AddSheet(QStringLiteral("TabHistoricoBloqueio"), QStringLiteral("Histórico Bloqueio"));
    TabPreferencias = PageControl1->AddSheet(QStringLiteral("TabPreferencias"), QStringLiteral("Preferências"));
    TabEquipe = PageControl1->AddSheet(QStringLiteral("TabEquipe"), QStringLiteral("Equipe Vendas"));
    TabSuplente = PageControl1->AddSheet(QStringLiteral("TabSuplente"), QStringLiteral("Suplente"));
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };

    // --- Comissões
    Panel *com = TabComissoes;
    // The pattern of the code edits in this window: the edit shows a code with its description
    // beside it, the search button writes the chosen code, and the same exit method then runs for
    // a typed and for a searched code. A new code edit needs all three parts wired.
    DBEdit1 = Codigo(com, QStringLiteral("DBEdit1"), QStringLiteral("Tipo Comissão"), QStringLiteral("ID_TIPO_COMISSAO"),
                     QStringLiteral("DESCRICAO_TIPO_COMISSAO"));
    SpeedButton3 = BotaoDePesquisa(DBEdit1);
    SpeedButton3->OnClick = [this](QObject *) {
        Pesquisa(DBEdit1, RepresentanteSQL::PesquisaTipoComissao, 1, QStringLiteral("ID_TIPO_COMISSAO"),
                 &TF_Entidade2_Representante::DBEdit1Exit);
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit5 = Codigo(com, QStringLiteral("DBEdit5"), QStringLiteral("Tipo Fechamento Comissão"),
                     QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO"), QStringLiteral("DESC_TIPO_FECHAMENTO_COMISSAO"));
    SpeedButton4 = BotaoDePesquisa(DBEdit5);
    SpeedButton4->OnClick = [this](QObject *) {
        Pesquisa(DBEdit5, RepresentanteSQL::PesquisaTipoFechamento, 1, QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO"),
                 &TF_Entidade2_Representante::DBEdit5Exit);
    };
    DBEdit5->OnExit = [this](QObject *s) { DBEdit5Exit(s); };
    dbrgTipoAgente = new DBRadioGroup(com, QStringLiteral("dbrgTipoAgente"), QStringLiteral("Tipo do Agente"),
                                      {QStringLiteral("Gerente"), QStringLiteral("Supervisor"), QStringLiteral("Vendedor"),
                                       QStringLiteral("Representante"), QStringLiteral("Filial"), QStringLiteral("Suplente"),
                                       QStringLiteral("Promotor"), QStringLiteral("Demonstrador"),
                                       QStringLiteral("Operador de Telemarketing"), QStringLiteral("Atendente")},
                                      nullptr, QStringLiteral("TIPO_AGENTE"), TiposAgente);
    Panel *opcoes = new Panel(com, QStringLiteral("pnlOpcoesComissao"));
    Marca(opcoes, QStringLiteral("cbBloqueioAutomatico"), QStringLiteral("Bloqueio automático para os Clientes"),
          QStringLiteral("BLOQUEIO_AUTOMATICO"));
    Marca(opcoes, QStringLiteral("cbVerificaLimiteCredito"), QStringLiteral("Verifica Limite de Crédito"),
          QStringLiteral("VERIFICA_LIMITE_CREDITO"));
    com->AddRow(Linha(com, {dbrgTipoAgente, opcoes}));
    gbComissaoEquipe = Grupo(com, QStringLiteral("Recebe Comissão por Equipe"));
    // Grupo returns the inner panel, and the group that is seen is its parent. The name therefore
    // goes on the parent, and MostraGrupoEquipe hides the parent as well; hiding only
    // gbComissaoEquipe would leave the empty frame on screen.
    gbComissaoEquipe->parentWidget()->setObjectName(QStringLiteral("gbComissaoEquipe"));
    adrRecebe_comissao_equipe = Marca(gbComissaoEquipe, QStringLiteral("adrRecebe_comissao_equipe"),
                                      QStringLiteral("Recebe Comissão por Equipe"), QStringLiteral("RECEBE_COMISSAO_EQUIPE"));
    adrRecebe_comissao_equipe->OnClick = [this](QObject *s) { adrRecebe_comissao_equipeClick(s); };
    DBEdit7 = Codigo(gbComissaoEquipe, QStringLiteral("DBEdit7"), QStringLiteral("Tipo Comissão"),
                     QStringLiteral("ID_TIPO_COMISSAO_EQUIPE"), QStringLiteral("DESCRICAO_TIPO_COMISSAO_EQUIPE"));
    btnTipoComissaoEquipe = BotaoDePesquisa(DBEdit7);
    btnTipoComissaoEquipe->setObjectName(QStringLiteral("btnTipoComissaoEquipe"));
    btnTipoComissaoEquipe->OnClick = [this](QObject *) {
        Pesquisa(DBEdit7, RepresentanteSQL::PesquisaTipoComissaoEquipe, 1, QStringLiteral("ID_TIPO_COMISSAO_EQUIPE"),
                 &TF_Entidade2_Representante::DBEdit7Exit);
    };
    DBEdit7->OnExit = [this](QObject *s) { DBEdit7Exit(s); };
    // The letters are stored by position: "C" bases the calculation on the team's commission value
    // and "L" on the value of the team's settlements. New rows start with "C".
    rgBaseCalculo = new DBRadioGroup(gbComissaoEquipe, QStringLiteral("rgBaseCalculo"), QStringLiteral("Base para o Cálculo"),
                                     {QStringLiteral("Valor Comissão Equipe"), QStringLiteral("Valor Liquidação Equipe")}, nullptr,
                                     QStringLiteral("BASE_COMISSAO_SUPERVISOR"), {QStringLiteral("C"), QStringLiteral("L")});
    PnlBaseCalculo = new Panel(gbComissaoEquipe, QStringLiteral("PnlBaseCalculo"));
    gbComissaoEquipe->AddRow(Linha(gbComissaoEquipe, {rgBaseCalculo, PnlBaseCalculo}));
    // The commission type's composition and payment form, read only.
    Panel *composicao = Grupo(com, QStringLiteral("Composição / Forma de Pagamento"));
    QList<QWidget *> numeros;
    for (const auto &[coluna, rotulo] : {std::pair{"COMISSAO_FIXA", "Fixa"}, {"COMISSAO_VARIAVEL", "Variável"},
                                         {"FATURAMENTO", "Faturamento"}, {"LIQUIDACAO", "Liquidação"}}) {
        // These edits show Q_Tipo_Comissao, not the agent's row, so they change when
        // AbreTipoComissao runs after a new type is accepted. They are read only because the
        // percentages belong to the commission type, which other agents can share.
        numeros << new Label(composicao, QStringLiteral("lb") + QLatin1String(coluna), QString::fromUtf8(rotulo));
        auto *e = new DBEdit(composicao, QStringLiteral("db") + QLatin1String(coluna), Q_Tipo_Comissao, QLatin1String(coluna));
        e->SetReadOnly(true);
        e->setProperty("SomenteLeitura", true);
        numeros << e;
    }
    composicao->AddRow(Linha(composicao, numeros));
    Panel *log = Grupo(com, QStringLiteral("Log Tipo Comissão"));
    for (auto *e : {Campo(log, QStringLiteral("dbDataAlteracao"), QStringLiteral("Data Alteração"),
                          QStringLiteral("DATA_ALTERACAO_TIPO_COMISSAO")),
                    Campo(log, QStringLiteral("dbUsuarioAlteracao"), QStringLiteral("Usuário Alteração"),
                          QStringLiteral("USUARIO_ALTERA_TIPO_COMISSAO"))})
        e->setEnabled(false);
    PageControl2 = new PageControl(com, QStringLiteral("PageControl2"));
    com->AddRow(PageControl2);
    TabCriterioVariavel = PageControl2->AddSheet(QStringLiteral("TabCriterioVariavel"), QStringLiteral("Critério para Comissão Variável"));
    TabCriterioPagamento = PageControl2->AddSheet(QStringLiteral("TabCriterioPagamento"), QStringLiteral("Critério para Pagamento Comissão"));
    auto *variaveis = new DBGrid(TabCriterioVariavel, QStringLiteral("DBGrid2"), Q_Tipo_Comissao_Variavel);
    variaveis->SetReadOnly(true);
    for (const auto &[coluna, titulo] : {std::pair{"TIPO", "Tipo"}, {"DESCRICAO", "Descrição"}, {"FAIXA_INICIAL", "De %"},
                                         {"FAIXA_FINAL", "Até %"}, {"PREMIO", "Prêmio %"}})
        variaveis->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), 90);
    TabCriterioVariavel->AddRow(variaveis);
    DBGrid14 = new DBGrid(TabCriterioPagamento, QStringLiteral("DBGrid14"), Q_PagamentoComissao);
    DBGrid14->SetReadOnly(true);
    for (const auto &[coluna, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"CODIGO_ESPECIE", "Código Espécie"},
                                         {"PERCENTUAL_PAGAMENTO", "% Pagamento"}, {"CODIGO_ENTIDADE", "Código Entidade"},
                                         {"NOME", "Razão Social"}})
        DBGrid14->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), 100,
                            QLatin1String(coluna) == QLatin1String("PERCENTUAL_PAGAMENTO") ? QStringLiteral(",#,##,0.00")
                                                                                           : QString());
    TabCriterioPagamento->AddRow(DBGrid14);
    // The total of the current row's company, which must reach 100 for the window to close.
    DBEdit_PercentualTotal = new DBCurrencyEdit(TabCriterioPagamento, QStringLiteral("DBEdit_PercentualTotal"),
                                                Q_PagamentoComissao, QStringLiteral("PERCENTUAL_TOTAL"));
    DBEdit_PercentualTotal->DisplayFormat = QStringLiteral(",#,##,0.00");
    DBEdit_PercentualTotal->SetReadOnly(true);
    DBEdit_PercentualTotal->setMaximumWidth(110);
    TabCriterioPagamento->AddRow(QStringLiteral("Percentual Total"), DBEdit_PercentualTotal);

    // --- Clientes
    Panel *cli = TabClientes;
    RadioButton1 = new QRadioButton(QStringLiteral("Ativo"), cli);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Excluído"), cli);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // The click runs inside RunHandler because Qt doesn't support exceptions that leave a slot,
    // and the handlers query the database. The clicked signal comes from the user only: setChecked
    // in code doesn't send it, so code that changes the mode must call AbreClientes itself.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton1Click(RadioButton1); }); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton2Click(RadioButton2); }); });
    auto *legenda = new Label(cli, QStringLiteral("lbNaoAtualizado"), QStringLiteral("■ Não Atualizado"));
    legenda->setStyleSheet(QStringLiteral("color: red"));
    cli->AddRow(Linha(cli, {RadioButton1, RadioButton2, legenda}));
    QWidget *barraCli = Barra(cli);
    b_SelecionarTodos = Botao(barraCli, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = Botao(barraCli, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    btnInverterTodosImportar = Botao(barraCli, QStringLiteral("btnInverterTodosImportar"), QStringLiteral("Inverter Seleção"));
    b_add_cliente = Botao(barraCli, QStringLiteral("b_add_cliente"), QStringLiteral("Adiciona"));
    b_del_cliente = Botao(barraCli, QStringLiteral("b_del_cliente"), QStringLiteral("Exclui"));
    b_Ativa = Botao(barraCli, QStringLiteral("b_Ativa"), QStringLiteral("Ativa"));
    // The argument is the mode of MarcaClientes: 1 ticks every row, 0 unticks every row, 2 inverts
    // each one.
    b_SelecionarTodos->OnClick = [this](QObject *) { MarcaClientes(1); };
    b_DesmarcarTodos->OnClick = [this](QObject *) { MarcaClientes(0); };
    btnInverterTodosImportar->OnClick = [this](QObject *) { MarcaClientes(2); };
    b_add_cliente->OnClick = [this](QObject *s) { b_add_clienteClick(s); };
    b_del_cliente->OnClick = [this](QObject *s) { b_del_clienteClick(s); };
    b_Ativa->OnClick = [this](QObject *s) { b_AtivaClick(s); };
    DBGrid3 = new DBGrid(cli, QStringLiteral("DBGrid3"), Q_Cliente_Representante);
    // The tick column is the one column of this grid left writable; the customer's data columns
    // added after it are read only.
    DBGridColumn *marca = DBGrid3->AddColumn(QStringLiteral("SELECAO"), QString(), 30);
    marca->CheckBox = true;
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"CODIGO_CLIENTE", "Código", 60}, {"CGC", "C.N.P.J", 130}, {"DESCRICAO_CIDADE", "Cidade", 120},
          {"NOME_FANTAZIA", "Fantasia", 160}, {"FONE", "Telefone", 115}, {"E_MAIL", "E-Mail", 160},
          {"ENDERECO", "Endereço", 160}, {"BAIRRO", "Bairro", 100}, {"CEP", "CEP", 80}})
        DBGrid3->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura)->ReadOnly = true;
    DBGrid3->AddColumn(QStringLiteral("ATUALIZADO"), QString())->Visible = false;
    // Rows not yet updated by the other programs ("1") in red.
    DBGrid3->OnRowTextColor = [this](int linha) {
        // Colours are asked for per painted row, so the value comes from the grid's model by row
        // number and not from the query's current record, which would give every row the same
        // colour. Without the ATUALIZADO column the default colour is used.
        const Field *f = Q_Cliente_Representante->FindField(QStringLiteral("ATUALIZADO"));
        return f && DBGrid3->Model()->ValueAt(linha, *f).toString() == QLatin1String("1") ? QColor(Qt::red) : QColor();
    };
    cli->AddRow(DBGrid3);

    // --- Histórico Bloqueio
    auto *historico = new DBGrid(TabHistoricoBloqueio, QStringLiteral("DBGrid5"), Q_HistoricoBloqueio);
    historico->SetReadOnly(true);
    for (const auto &[coluna, titulo, largura] : {std::tuple{"DATA", "Data", 130}, {"MOTIVO", "Motivo", 300},
                                                  {"TIPO", "Tipo", 100}, {"USUARIO", "Usuário", 100}})
        historico->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    TabHistoricoBloqueio->AddRow(historico);

    // --- Preferências
    Panel *pref = TabPreferencias;
    Panel *atendimento = Grupo(pref, QStringLiteral("Atendimento"));
    atendimento->AddRow(QStringLiteral("Padrão"),
                        new DBRadioGroup(atendimento, QStringLiteral("rgVendaPadrao"), QString(),
                                         {QStringLiteral("Balcão"), QStringLiteral("Telefone"), QStringLiteral("Visita")},
                                         nullptr, QStringLiteral("VENDA_PADRAO"),
                                         {QStringLiteral("BA"), QStringLiteral("TE"), QStringLiteral("VI")}));
    atendimento->AddRow(QStringLiteral("Permitido"),
                        Linha(atendimento, {Caixa(atendimento, QStringLiteral("cbVendaBalcao"), QStringLiteral("Balcão"),
                                                  QStringLiteral("VENDA_BALCAO")),
                                            Caixa(atendimento, QStringLiteral("cbVendaTelefone"), QStringLiteral("Telefone"),
                                                  QStringLiteral("VENDA_TELEFONE")),
                                            Caixa(atendimento, QStringLiteral("cbVendaVisita"), QStringLiteral("Visita"),
                                                  QStringLiteral("VENDA_VISITA"))}));
    Panel *descontos = Grupo(pref, QStringLiteral("Descontos no Pedido"));
    Marca(descontos, QStringLiteral("cbPromocional"), QStringLiteral("Promocional"), QStringLiteral("DESCONTO_PROMOCIONAL"));
    gbAcrescimo = Grupo(pref, QStringLiteral("Acréscimo Máx. Pedido"));
    // As with the team group, the parent is the visible frame, and FormShow hides that parent from
    // users who may not see the limit.
    gbAcrescimo->parentWidget()->setObjectName(QStringLiteral("gbAcrescimo"));
    DBEdit_PercentualLimite = Campo(gbAcrescimo, QStringLiteral("DBEdit_PercentualLimite"), QStringLiteral("% Máx. Item"),
                                    QStringLiteral("PERCENTUAL_LIMITE_PEDIDO"));
    // Not bound to a column of the agent's row: FormShow reads the grouping by its own query and
    // rgTipoAgenteClick writes it with its own statement. The option's index is the stored value,
    // 0 for Atacado and 1 for Varejo, so the order of the captions matters.
    rgTipoAgente = new RadioGroup(pref, QStringLiteral("rgTipoAgente"), QStringLiteral("Tipo de Agente"),
                                  {QStringLiteral("Atacado"), QStringLiteral("Varejo")});
    rgTipoAgente->OnClick = [this](QObject *s) { rgTipoAgenteClick(s); };
    pref->AddRow(rgTipoAgente);
    Panel *contabil = Grupo(pref, QStringLiteral("Contabilidade"));
    DBEdit19 = Codigo(contabil, QStringLiteral("DBEdit19"), QStringLiteral("Conta"), QStringLiteral("NUMERO_CONTA"),
                      QStringLiteral("DESCRICAO_CONTA"));
    b_conta = BotaoDePesquisa(DBEdit19);
    b_conta->OnClick = [this](QObject *) {
        Pesquisa(DBEdit19, RepresentanteSQL::PesquisaConta, 1, QStringLiteral("NUMERO_CONTA"),
                 &TF_Entidade2_Representante::DBEdit19Exit);
    };
    DBEdit19->OnExit = [this](QObject *s) { DBEdit19Exit(s); };
    dbObjCusto = Codigo(contabil, QStringLiteral("dbObjCusto"), QStringLiteral("Obj."), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                        QStringLiteral("DESCRICAO_OBJ_CUSTO"));
    b_objCusto = BotaoDePesquisa(dbObjCusto);
    b_objCusto->OnClick = [this](QObject *) {
        Pesquisa(dbObjCusto, RepresentanteSQL::PesquisaObjetoCusto, 1, QStringLiteral("CODIGO_OBJETO_CUSTO"),
                 &TF_Entidade2_Representante::dbObjCustoExit);
    };
    dbObjCusto->OnExit = [this](QObject *s) { dbObjCustoExit(s); };
    Panel *pocket = Grupo(pref, QStringLiteral("Pocket"));
    // Stored as typed for the handheld device, which is the one that reads
    // it: the window writes a newly typed one and never reads it back (an
    // empty edit keeps the stored one).
    edtSenhaPocket = new Edit(pocket, QStringLiteral("edtSenhaPocket"));
    edtSenhaPocket->SetPasswordChar(QLatin1Char('*'));
    edtSenhaPocket->setMaxLength(30);
    pocket->AddRow(QStringLiteral("Senha Pocket"), edtSenhaPocket);
    // The textEdited signal is sent for typing and not for clear(), so mostraSenhaPocket can empty
    // the edit without putting the row in edit.
    connect(edtSenhaPocket, &QLineEdit::textEdited, this, [this] {
        // A typed password is a change of the row, as a typed field is.
        if (qryRepresentante->IsEmpty() && qryRepresentante->State() != DataSetState::Insert)
            qryRepresentante->Insert();
        else if (qryRepresentante->State() == DataSetState::Browse)
            qryRepresentante->Edit();
        AtualizaGrava();
    });
    Panel *financeiro = Grupo(pref, QStringLiteral("Financeiro"));
    Marca(financeiro, QStringLiteral("cbAbatimentoAutomatico"), QStringLiteral("Abatimento Automático"),
          QStringLiteral("ABATIMENTO_AUTOMATICO_TIT"));
    financeiro->AddRow(new DBRadioGroup(financeiro, QStringLiteral("rgAcessarCobranca"), QStringLiteral("Cobrança"),
                                        {QStringLiteral("Permitir"), QStringLiteral("Não permitir")}, nullptr,
                                        QStringLiteral("ACESSAR_COBRANCA"), {QStringLiteral("1"), QStringLiteral("0")}));
    Marca(financeiro, QStringLiteral("cbParticipaCampanha"), QStringLiteral("Participa Campanha Venda"),
          QStringLiteral("PARTICIPA_CAMPANHA_VENDA"));
    PageControl3 = new PageControl(pref, QStringLiteral("PageControl3"));
    pref->AddRow(PageControl3);
    TabCategoriaPedido = PageControl3->AddSheet(QStringLiteral("TabCategoriaPedido"), QStringLiteral("Categoria Pedido"));
    TabLinhas = PageControl3->AddSheet(QStringLiteral("TabLinhas"), QStringLiteral("Linhas"));
    TabTabelasPreco = PageControl3->AddSheet(QStringLiteral("TabTabelasPreco"), QStringLiteral("Tabelas de Preço"));
    TabCondicoesPagamento = PageControl3->AddSheet(QStringLiteral("TabCondicoesPagamento"), QStringLiteral("Condições de Pagamento"));
    TabRegioes = PageControl3->AddSheet(QStringLiteral("TabRegioes"), QStringLiteral("Regiões de Venda"));
    TabEspeciePagamento = PageControl3->AddSheet(QStringLiteral("TabEspeciePagamento"), QStringLiteral("Espécie Pagamento"));
    TabCotas = PageControl3->AddSheet(QStringLiteral("TabCotas"), QStringLiteral("Cotas"));

    // --- Equipe Vendas
    Panel *equipe = TabEquipe;
    dbdtCODIGO_GERENTE = Campo(equipe, QStringLiteral("dbdtCODIGO_GERENTE"), QStringLiteral("Gerente"),
                               QStringLiteral("CODIGO_GERENTE"));
    // The manager's name isn't a field of the row, so this label doesn't follow the dataset;
    // AtualizaGerente has to be called whenever CODIGO_GERENTE may have changed.
    lblGerente = new Label(equipe, QStringLiteral("lblGerente"), QString());
    B_gerente = new SpeedButton(equipe, QStringLiteral("B_gerente"), QStringLiteral("..."));
    equipe->AddRow(Linha(equipe, {B_gerente, lblGerente}));
    LigaTeclaF3(dbdtCODIGO_GERENTE, B_gerente);
    B_gerente->OnClick = [this](QObject *) {
        Pesquisa(dbdtCODIGO_GERENTE, RepresentanteSQL::PesquisaGerente, 1, QStringLiteral("CODIGO_GERENTE"),
                 &TF_Entidade2_Representante::dbdtCODIGO_GERENTEExit);
    };
    dbdtCODIGO_GERENTE->OnExit = [this](QObject *s) { dbdtCODIGO_GERENTEExit(s); };
    QWidget *barraEquipe = Barra(equipe);
    SpeedButton1 = Botao(barraEquipe, QStringLiteral("SpeedButton1"), QStringLiteral("Adiciona"));
    SpeedButton2 = Botao(barraEquipe, QStringLiteral("SpeedButton2"), QStringLiteral("Exclui"));
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    DBGrid8 = new DBGrid(equipe, QStringLiteral("DBGrid8"), Q_AgenteVendedor);
    DBGrid8->SetReadOnly(true);
    DBGrid8->AddColumn(QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("Código"), 80);
    DBGrid8->AddColumn(QStringLiteral("NOME VENDEDOR"), QStringLiteral("Vendedor"), 300);
    DBGrid8->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid8, c); };
    equipe->AddRow(DBGrid8);

    // Comes last because the helper receives the whole form, whose queries and pages must exist by
    // then.
    Listas = new ListasRepresentante(*this);
    FirstTabField = DBEdit1;
    resize(820, 720);
}

// --- Opening ----------------------------------------------------------------------------------

void TF_Entidade2_Representante::FormCreate(QObject *Sender)
{
    TF_Entidade2_Papel::FormCreate(Sender);
    F_Entidade2_Representante = this;
    // Clears the global pointer when the window goes, so code that tests it doesn't reach a
    // destroyed window.
    connect(this, &QObject::destroyed, [] { F_Entidade2_Representante = nullptr; });
    PageControl1->SetActivePage(TabComissoes);
    PageControl3->SetActivePage(TabCategoriaPedido);
}

// Empties the edit after an opening, a save or a cancel. The placeholder "(inalterada)" appears
// whenever the agent has a row, whether or not a password is stored, because the stored one isn't
// read.
void TF_Entidade2_Representante::mostraSenhaPocket()
{
    edtSenhaPocket->clear();
    edtSenhaPocket->setPlaceholderText(qryRepresentante->IsEmpty() ? QString() : QStringLiteral("(inalterada)"));
}

void TF_Entidade2_Representante::qryRepresentanteAfterOpen()
{
    mostraSenhaPocket();
    qryRepresentante->FieldByName(QStringLiteral("PERCENTUAL_LIMITE_PEDIDO")).SetDisplayFormat(QStringLiteral("##0.00"));
    tipoAgente_ = texto(qryRepresentante, "TIPO_AGENTE");
    // The agent type: a change away from manager or supervisor is refused
    // while the agent keeps team commission, and the team group follows it.
    Field &tipo = qryRepresentante->FieldByName(QStringLiteral("TIPO_AGENTE"));
    // The capture copies the handler that was there before this one is assigned, so the earlier
    // handler still runs, last, through seguinte. A refusal leaves by Abort before reaching it, so
    // it isn't told of a value that was rejected.
    tipo.OnChange = [this, seguinte = tipo.OnChange](Field &campo) {
        if (!restaurando_) {
            const QString recusa =
                RecusaTipoAgente(campo.AsString(), qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).AsInteger() == 1,
                                 texto(qryRepresentante, "ID_TIPO_COMISSAO_EQUIPE"));
            if (!recusa.isEmpty()) {
                Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
                // Writing the old type back fires this same handler again. The flag makes that
                // inner call skip the check and still pass the restored value on to seguinte.
                // Example: a "G" agent with team commission picks "V"; the message appears, the
                // field returns to "G" and Abort ends the change.
                restaurando_ = true;
                campo.SetAsString(tipoAgente_);
                restaurando_ = false;
                throw Abort();
            }
            // The new type is remembered before the group is redrawn; from now on this is the
            // value a later refusal returns to.
            tipoAgente_ = campo.AsString();
            MostraGrupoEquipe();
        }
        if (seguinte)
            seguinte(campo);
    };
}

// Both conditions are needed for every change made from this window: the entity must be active and
// the window must not be open for consultation only. Buttons and searches ask this instead of
// testing the two separately.
bool TF_Entidade2_Representante::Editavel() const
{
    return EntidadeAtiva() && !SomenteConsulta;
}

// Null means there is no agent yet. The state is tested together with IsEmpty because a row being
// inserted can already have its code while the dataset still counts as empty. The same pair of
// tests appears wherever this window asks whether there is a row.
Variant TF_Entidade2_Representante::CodigoRepresentante() const
{
    if (qryRepresentante->IsEmpty() && qryRepresentante->State() != DataSetState::Insert)
        return {};
    return qryRepresentante->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value();
}

// Reopens every list for the current agent, using one code read at the start. ramo_ must already
// be set, because the quota list is opened or not according to the branch.
void TF_Entidade2_Representante::AbreListas()
{
    const Variant codigo = CodigoRepresentante();
    AbreClientes();
    reabre(Q_HistoricoBloqueio, "CODIGO_REPRESENTANTE", codigo);
    reabre(Q_Setor, "CODIGO_REPRESENTANTE", codigo);
    reabre(Q_AgenteVendedor, "CODIGO_REPRESENTANTE", codigo);
    reabre(Q_PagamentoComissao, "CODIGO_REPRESENTANTE", codigo);
    Listas->Abre(PaginasPorRamo(ramo_).Cotas);
    AbreTipoComissao();
}

// Binds the type now in the row, saved or not, so the composition on screen follows a type that
// was just typed. An agent without a row binds null. The criteria list follows through the
// AfterOpen handler set in the constructor.
void TF_Entidade2_Representante::AbreTipoComissao()
{
    reabre(Q_Tipo_Comissao, "ID_TIPO_COMISSAO",
           qryRepresentante->IsEmpty() && qryRepresentante->State() != DataSetState::Insert
               ? Variant()
               : qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).Value());
}

void TF_Entidade2_Representante::FormShow(QObject *Sender)
{
    // Read before AbreListas, which depends on it to decide about the quotas. It is trimmed
    // because PaginasPorRamo compares the whole text.
    ramo_ = RetornaRamoAtividade(RetornaEmpresa().toDouble()).trimmed();
    AbreListas();
    const PaginasRamo paginas = PaginasPorRamo(ramo_);
    PageControl1->setTabVisible(PageControl1->indexOf(TabEquipe), paginas.Equipe);
    PageControl3->setTabVisible(PageControl3->indexOf(TabCotas), paginas.Cotas);
    PageControl3->SetActivePage(TabCategoriaPedido);
    const Variant codigo = CodigoRepresentante();
    const Variant grupo = codigo.isNull() ? Variant()
                                          : ValorSQL(RepresentanteSQL::Agrupamento, {{"CODIGO_REPRESENTANTE", codigo}});
    // An agent without a stored grouping shows index 0, Atacado, though nothing is stored.
    // VerificaFechamento asks the database and not this control, so a company that requires the
    // grouping still gets the refusal until an option is really picked.
    mostra(rgTipoAgente, grupo.isNull() ? 0 : grupo.toInt());
    Excluiu_Regiao_Representante = false;
    if (qryRepresentante->IsEmpty()) {
        // A new agent shows the defaults it will get; the row is made by the first change.
        mostra(dbrgTipoAgente, TiposAgente.indexOf(QStringLiteral("R")));
        mostra(findChild<DBRadioGroup *>(QStringLiteral("rgVendaPadrao")), 0);
    }
    // Only users allowed to see it see the order-increase limit (kept either way).
    const Variant ve = ValorSQL("SELECT /* PRG #4379 */ VISUALIZA_PERC_LIMITE_PEDIDO FROM KAVRO_RH.FUNCIONARIO "
                                "WHERE TRIM(USERNAME) = TRIM(:USUARIO) LIMIT 1",
                                {{"USUARIO", RetornaUsuario()}});
    gbAcrescimo->parentWidget()->setVisible(!ve.isNull() && ve.toInt() == 1);
    AtualizaGerente();
    PageControl2->SetActivePage(TabCriterioVariavel);
    // The commission type to compare with at saving. It is 0 for an agent without a row, so the
    // first type chosen for a new agent counts as a change and is stamped.
    tipoComissaoAnterior = qryRepresentante->IsEmpty() ? 0 : qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).AsInteger();
    // The customers' document column by the entity's person type.
    const QString pessoa = texto(F_Entidade2_Detalhe->qryEntidade, "TIPO_ENTIDADE");
    // Outside country 55 the configured name is used when there is one; otherwise the title is
    // CNPJ for "J" and CPF for "F". For instance, "F" abroad with an empty setting still shows
    // CPF. Any other person type keeps the neutral "NºDocumento".
    const bool exterior = RetornaConfiguracao(QStringLiteral("codigo_pais_empresa")).toInt() != 55;
    QString titulo = QStringLiteral("NºDocumento");
    if (pessoa == QLatin1String("J") || pessoa == QLatin1String("F")) {
        const QString nome = RetornaConfiguracao(pessoa == QLatin1String("J") ? QStringLiteral("nomenclatura_registro_exterior")
                                                                             : QStringLiteral("exterior_nomenclatura_fisica"))
                                 .toString();
        titulo = exterior && !nome.isEmpty() ? nome : pessoa == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    }
    DBGrid3->ColumnByField(QStringLiteral("CGC"))->Caption = titulo;
    DBGrid3->RefreshLayout();
    TF_Entidade2_Papel::FormShow(Sender);
    // These two come after the inherited FormShow so that the visibility of the team group and the
    // state of the customer buttons set here are the ones that remain.
    MostraGrupoEquipe();
    BotoesClientes(false);
}

// Shows the team group only for a leading type and then sets its controls from the stored tick. An
// agent without a row counts as "R", the type it will be given, so the group stays hidden. It has
// to run after every change of type, of row or of the general enabling.
void TF_Entidade2_Representante::MostraGrupoEquipe()
{
    const QString tipo = qryRepresentante->IsEmpty() && qryRepresentante->State() != DataSetState::Insert
                             ? QStringLiteral("R")
                             : texto(qryRepresentante, "TIPO_AGENTE");
    gbComissaoEquipe->parentWidget()->setVisible(lideraEquipe(tipo));
    PnlBaseCalculo->setVisible(RetornaConfiguracao(QStringLiteral("utiliza_comissao_variavel")).toInt() == 0);
    HabilitaComissaoEquipe(qryRepresentante->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE")).AsInteger());
}

// --- New row and checks -----------------------------------------------------------------------

void TF_Entidade2_Representante::qryRepresentanteAfterInsert()
{
    DataSet *q = qryRepresentante;
    q->FieldByName(QStringLiteral("TIPO_AGENTE")).SetAsString(QStringLiteral("R"));
    for (const char *c : {"COMISSAO", "PERCENTUAL_FATURAMENTO", "PERCENTUAL_RECEBIMENTO", "COMISSAO_AVISTA", "COMISSAO_OUTROS",
                          "RECEBE_COMISSAO_EQUIPE", "VENDA_BALCAO", "VENDA_TELEFONE", "VENDA_VISITA", "DESCONTO_PROMOCIONAL",
                          "DESCONTO_CONCEDIDO", "DESCONTO_ESPECIAL", "ABATIMENTO_AUTOMATICO_TIT", "ACESSAR_COBRANCA",
                          "PARTICIPA_CAMPANHA_VENDA"})
        q->FieldByName(QLatin1String(c)).SetAsInteger(0);
    q->FieldByName(QStringLiteral("BLOQUEIO_AUTOMATICO")).SetAsInteger(1);
    q->FieldByName(QStringLiteral("VERIFICA_LIMITE_CREDITO")).SetAsInteger(1);
    q->FieldByName(QStringLiteral("PERCENTUAL_LIMITE_PEDIDO")).SetAsInteger(20);
    q->FieldByName(QStringLiteral("BASE_COMISSAO_SUPERVISOR")).SetAsString(QStringLiteral("C"));
    q->FieldByName(QStringLiteral("VENDA_PADRAO")).SetAsString(QStringLiteral("BA"));
    q->FieldByName(QStringLiteral("TIPO_PESSOA")).SetAsString(QStringLiteral("F"));
    // The link to the entity is set at once, since the password statement in GravaDados finds the
    // agent by this id.
    q->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    // Keeps the accepted type equal to the new row's, so that a refused change on this row goes
    // back to "R" and not to the type of a row seen before.
    tipoAgente_ = QStringLiteral("R");
}

// Shows the message, moves the focus and throws Abort; it never returns to the caller. The checks
// rely on this and go on to use values that the refusal has just ruled out, such as the fields of
// a lookup that found no row. The focus is tried only on a control that is enabled and visible,
// and null is accepted for no control.
void TF_Entidade2_Representante::Recusa(const QString &Mensagem, MsgDlgType Tipo, QWidget *Campo)
{
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    if (Campo && Campo->isEnabled() && Campo->isVisible())
        Campo->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

void TF_Entidade2_Representante::qryRepresentanteBeforePost()
{
    DataSet *q = qryRepresentante;
    Field &recebe = q->FieldByName(QStringLiteral("RECEBE_COMISSAO_EQUIPE"));
    Field &tipoEquipe = q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE"));
    // A leading agent that receives team commission needs a commission type, and that type must
    // have composition "S". Both refusals stop the post and leave the row in edit with the user's
    // values.
    if (lideraEquipe(texto(q, "TIPO_AGENTE"))) {
        if (recebe.AsInteger() == 1) {
            if (tipoEquipe.AsString().trimmed().isEmpty())
                Recusa(QStringLiteral("É necessário informar o Tipo de Comissão referente a Comissão por Equipe!"),
                       MsgDlgType::Warning, DBEdit7);
            // The method of the type as stored now, whatever the edit showed.
            const Variant metodo = ValorSQL("SELECT /* PRG #4379 */ COMPOSICAO FROM KAVRO_FIN.TIPO_COMISSAO "
                                            "WHERE ID_TIPO_COMISSAO = :ID",
                                            {{"ID", tipoEquipe.Value()}});
            if (metodo.toString() != QLatin1String("S"))
                Recusa(QStringLiteral("O Tipo Comissão por Equipe informado não é do Tipo Método Apuração Padrão! Informe outro "
                                      "Tipo Comissão que seja do Tipo Método Apuração Padrão."),
                       MsgDlgType::Warning, DBEdit7);
        }
    } else {
        // An agent that doesn't lead a team can't carry team data, so it is emptied without a
        // question. Because of this, the next check, a type given without the tick, can refuse
        // only a manager or supervisor.
        recebe.SetAsInteger(0);
        tipoEquipe.Clear();
    }
    if (!tipoEquipe.AsString().trimmed().isEmpty() && recebe.AsInteger() != 1)
        Recusa(QStringLiteral("É necessário marcar o parâmetro \"Recebe Comissão por Equipe\" quando o \"Tipo Comissão\" for "
                              "informado!"),
               MsgDlgType::Warning, adrRecebe_comissao_equipe);

    const Field &gerente = q->FieldByName(QStringLiteral("CODIGO_GERENTE"));
    // The query returns a name only for an agent accepted as manager, so a null result covers an
    // unknown code as well as an agent of another type. An empty manager is allowed.
    if (!gerente.IsNull() && ValorSQL(RepresentanteSQL::NomeGerente, {{"CODIGO", gerente.Value()}}).isNull())
        Recusa(QStringLiteral("ATENÇÃO: O Gerente deve ser um Agente do Tipo \"Supervisor\" ou \"Gerente\""), MsgDlgType::Warning,
               dbdtCODIGO_GERENTE);

    // The user types NUMERO_CONTA, while the row stores CODIGO_CONTA_CONTABIL. The code is worked
    // out here at each save, after the account has been found, is active and has no accounts below
    // it; an emptied number clears the code too.
    Field &conta = q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"));
    const QString numero = texto(q, "NUMERO_CONTA").trimmed();
    if (numero.isEmpty()) {
        conta.Clear();
    } else {
        Query c(QStringLiteral("Data_Base"));
        c.SQL.SetText(QString::fromUtf8(RepresentanteSQL::ContaDoNumero));
        c.ParamByName(QStringLiteral("CONTA")).SetAsString(numero);
        c.Open();
        if (c.IsEmpty())
            Recusa(QStringLiteral("Conta Contábil não cadastrada!"), MsgDlgType::Error, DBEdit19);
        if (c.FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0)
            Recusa(QStringLiteral("Conta Contábil informada está desativada!"), MsgDlgType::Error, DBEdit19);
        if (c.FieldByName(QStringLiteral("POSSUI_FILHOS")).AsInteger() > 0)
            Recusa(QStringLiteral("A conta contábil não é do último nível !"), MsgDlgType::Error, nullptr);
        conta.SetValue(c.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    }

    // Every save while the type differs from the one shown stamps date and user.
    if (q->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).AsInteger() != tipoComissaoAnterior) {
        // Nothing in this method moves tipoComissaoAnterior. A window opened with type 3 and saved
        // twice with type 5 stamps both saves; going back to 3 adds no new stamp, but leaves the
        // date and user already written.
        q->FieldByName(QStringLiteral("DATA_ALTERACAO_TIPO_COMISSAO")).SetAsDateTime(RetornaDataHoraServidor());
        q->FieldByName(QStringLiteral("USUARIO_ALTERA_TIPO_COMISSAO")).SetAsString(RetornaUsuario());
    }
}

// --- Saving -----------------------------------------------------------------------------------

void TF_Entidade2_Representante::CopiaEntidade()
{
    DataSet *q = qryRepresentante;
    // The agent takes the entity's code only while no agent uses it. On later saves the code is in
    // use, by this agent itself if it got it, and the field keeps what it has.
    if (ValorSQL(RepresentanteSQL::CodigoEmUso, {{"CODIGO", Entidade.CodigoEntidade}}).isNull())
        q->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetAsInteger(Entidade.CodigoEntidade);
    q->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(Entidade.ID);
    // Pairs of agent column and entity member. These texts are a copy of the entity's data,
    // refreshed at each save, so a value put directly in one of these columns is overwritten by
    // the next one.
    CopiaTextosEntidade({{"TIPO_PESSOA", &TEntidade::TipoPessoa}, {"CGC_CPF", &TEntidade::CGC},
                         {"INSCRICAO_ESTADUAL_RG", &TEntidade::IE}, {"RAZAO_SOCIAL", &TEntidade::Nome},
                         {"NOME_FANTASIA", &TEntidade::Fantasia}, {"CEP", &TEntidade::CEP},
                         {"ENDERECO", &TEntidade::Endereco}, {"NUMERO", &TEntidade::Numero},
                         {"BAIRRO", &TEntidade::Bairro}, {"CIDADE", &TEntidade::Cidade}, {"UF", &TEntidade::UF},
                         {"CAIXA_POSTAL", &TEntidade::CaixaPostal}, {"E_MAIL", &TEntidade::EMail},
                         {"FONE", &TEntidade::Fone}, {"FAX", &TEntidade::FAX}, {"FONE_CELULAR", &TEntidade::Celular}});
}

// Saves the agent through the role's general save and then, if one was typed, the handheld's
// password by a statement of its own. Checks that fail in BeforePost leave by Abort, so the
// password isn't written for a refused row.
bool TF_Entidade2_Representante::GravaDados()
{
    // The entity's data is copied at every save: a browsing row is edited first.
    if (!qryRepresentante->IsEmpty() && qryRepresentante->State() == DataSetState::Browse)
        qryRepresentante->Edit();
    TF_Entidade2_Papel::GravaDados();
    // Runs after the general save because the statement looks for the agent by ID_ENTIDADE, and a
    // new agent must have its row by then. An empty edit skips the statement and so keeps the
    // stored password.
    if (!edtSenhaPocket->Text().isEmpty()) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(RepresentanteSQL::GravaSenhaPocket));
        q.ParamByName(QStringLiteral("SENHA")).SetAsString(edtSenhaPocket->Text());
        q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
        q.ExecSQL();
        edtSenhaPocket->clear();
    }
    mostraSenhaPocket();
    // Remembered for closing: "&Grava" goes off after a save, and without this mark
    // VerificaFechamento would skip the company's requirements for an agent saved here.
    gravouNaJanela_ = true;
    return true;
}

// Makes sure the agent is stored before a child row or statement uses its code. With no row it
// inserts one, with its defaults; a row in edit or insert is saved; a browsing row is left alone.
// Edita puts the saved row back in edit for callers that go on changing it. A failed check throws,
// so the caller's action doesn't start.
void TF_Entidade2_Representante::GravaPrimeiro(bool Edita)
{
    if (qryRepresentante->IsEmpty() && qryRepresentante->State() != DataSetState::Insert)
        qryRepresentante->Insert();
    if (Editando()) {
        GravaDados();
        if (Edita)
            qryRepresentante->Edit();
    }
}

// --- Closing ----------------------------------------------------------------------------------

bool TF_Entidade2_Representante::VerificaFechamento()
{
    if (Q_PagamentoComissao->Active() && !Q_PagamentoComissao->IsEmpty()) {
        QList<qint64> totais;
        // The loop moves the list's cursor, so the grid is detached meanwhile and the bookmark
        // brings back the row the user was on.
        Q_PagamentoComissao->DisableControls();
        const Bookmark volta = Q_PagamentoComissao->GetBookmark();
        // Each row carries the total of its own company, so rows of one company repeat the same
        // number, which is harmless to the check. Rounding to hundredths removes floating-point
        // noise: a sum read as 99.99999999 becomes 10000 and passes, while 99.99 becomes 9999 and
        // is refused.
        for (Q_PagamentoComissao->First(); !Q_PagamentoComissao->Eof(); Q_PagamentoComissao->Next())
            totais << qint64(std::llround(Q_PagamentoComissao->FieldByName(QStringLiteral("PERCENTUAL_TOTAL")).AsFloat() * 100));
        Q_PagamentoComissao->GotoBookmark(volta);
        Q_PagamentoComissao->EnableControls();
        const QString recusa = RecusaPercentualPagamento(totais);
        if (!recusa.isEmpty()) {
            Dialogs::MessageDlg(recusa, MsgDlgType::Information, mbOK);
            return false;
        }
    }
    // The company's requirements, whenever "&Grava" is on at closing (a page
    // change of an active agent turns it on) and for an agent saved in this
    // window, whose save turned it off. An agent without a row has neither.
    if (!B_Grava->Enabled() && !gravouNaJanela_)
        return true;
    const Variant codigo = CodigoRepresentante();
    Query parametros(QStringLiteral("Data_Base"));
    parametros.SQL.SetText(QString::fromUtf8(RepresentanteSQL::ParametrosVenda));
    parametros.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    parametros.Open();
    if (parametros.IsEmpty())
        return true;
    // The regions are read again because they may have changed since the window opened. When
    // Excluiu_Regiao_Representante is true this requirement is skipped; FormShow resets it at each
    // opening.
    if (parametros.FieldByName(QStringLiteral("REGIAO_VENDA_AGENTE")).AsInteger() == 1 && !Excluiu_Regiao_Representante) {
        reabre(Q_Setor, "CODIGO_REPRESENTANTE", codigo);
        if (Q_Setor->IsEmpty()) {
            Dialogs::ShowMessage(QStringLiteral("É necessário o Agente possuir um Setor/Região de Venda!!!"));
            return false;
        }
    }
    // Asks for the stored grouping, not the option on screen, since an agent without one displays
    // Atacado all the same.
    if (parametros.FieldByName(QStringLiteral("AGRUPAMENTO_AGENTE")).AsInteger() == 1 &&
        ValorSQL(RepresentanteSQL::Agrupamento, {{"CODIGO_REPRESENTANTE", codigo}}).isNull()) {
        Dialogs::ShowMessage(QStringLiteral("É necessário definir o Tipo do Agente (Atacado ou Varejo)!!!"));
        return false;
    }
    return true;
}

void TF_Entidade2_Representante::FormClose(QObject *Sender, CloseAction &Action)
{
    // The inherited close comes first, as it can cancel the closing itself. In that case, or in a
    // window for consultation only, there is nothing more to check.
    TF_Entidade2_Papel::FormClose(Sender, Action);
    if (Action == CloseAction::None || SomenteConsulta)
        return;
    // A false result of VerificaFechamento is turned into Abort, and RunHandler reports a handler
    // that didn't finish by returning false. A database error during the checks thus keeps the
    // window open in the same way as an unmet requirement.
    if (!Application::RunHandler(this, [&] {
            if (!VerificaFechamento())
                throw Abort();
        }))
        Action = CloseAction::None;
}

// --- Field rules ------------------------------------------------------------------------------

void TF_Entidade2_Representante::Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, const QString &Coluna,
                                          void (TF_Entidade2_Representante::*Saida)(QObject *))
{
    // The common path of every search button: it opens the search, writes the chosen value in
    // Coluna and then calls Saida, the edit's own exit method, so a searched code gets the same
    // lookup and refusal as a typed one. Closing the search without a choice changes nothing.
    if (!Editavel())
        return;
    Campo->setFocus(Qt::OtherFocusReason);
    const Variant valor = TF_PesquisaGlobal2->Open(QString::fromUtf8(Sql), Resultado, 2, 1, pgWordSearch);
    if (valor.isNull())
        return;
    // The row goes to edit only once something was chosen, so that looking through the search
    // doesn't count as a change.
    if (!Editando())
        qryRepresentante->Edit();
    qryRepresentante->FieldByName(Coluna).SetValue(valor);
    // The edit already had the focus when the value was written, so it is told to read the field
    // again; otherwise it could write its old text back on leaving.
    Campo->Reload();
    (this->*Saida)(Campo);
}

void TF_Entidade2_Representante::DBEdit1Exit(QObject *)
{
    if (!Editando() || qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).IsNull())
        return;
    const Variant descricao = RetornaValorCampo(QStringLiteral("kavro_fin.tipo_comissao"), QStringLiteral("descricao"),
                                                QStringLiteral("id_tipo_comissao"), QString(),
                                                qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO")).Value());
    // A code that isn't found is refused here, with the focus back on the edit, and neither the
    // description nor the composition lists are touched.
    if (descricao.isNull())
        Recusa(QStringLiteral("Tipo de Comissão não Cadastrado !"), MsgDlgType::Error, DBEdit1);
    qryRepresentante->FieldByName(QStringLiteral("DESCRICAO_TIPO_COMISSAO")).SetValue(descricao);
    AbreTipoComissao();
}

void TF_Entidade2_Representante::DBEdit5Exit(QObject *)
{
    if (!Editando() || qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO")).IsNull())
        return;
    // A code that isn't found empties the description and isn't refused at this point, unlike the
    // commission type in DBEdit1Exit.
    qryRepresentante->FieldByName(QStringLiteral("DESC_TIPO_FECHAMENTO_COMISSAO"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.tipo_fechamento_comissao"), QStringLiteral("descricao"),
                                    QStringLiteral("id_tipo_fechamento_comissao"), QString(),
                                    qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO")).Value()));
}

void TF_Entidade2_Representante::DBEdit7Exit(QObject *)
{
    if (!Editando())
        return;
    Field &tipo = qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE"));
    Field &descricao = qryRepresentante->FieldByName(QStringLiteral("DESCRICAO_TIPO_COMISSAO_EQUIPE"));
    // The team commission type is optional while typing, so an emptied code just clears its
    // description; whether it is required is decided in qryRepresentanteBeforePost.
    if (tipo.IsNull()) {
        descricao.Clear();
        return;
    }
    const auto linha = RetornaValoresCampos(QStringLiteral("kavro_fin.tipo_comissao"), QStringLiteral("descricao, composicao"),
                                            QStringLiteral("id_tipo_comissao"), QString(), tipo.Value());
    // The lines below use linha without another test, which holds because Recusa throws.
    if (!linha)
        Recusa(QStringLiteral("Tipo de Comissão não Cadastrado !"), MsgDlgType::Error, DBEdit7);
    descricao.SetAsString(linha->ParamByName(QStringLiteral("descricao")).AsString());
    // COMPOSICAO is put in the row with the description, but the check before post reads it again
    // from the table and doesn't depend on this copy.
    qryRepresentante->FieldByName(QStringLiteral("COMPOSICAO")).SetAsString(linha->ParamByName(QStringLiteral("composicao")).AsString());
}

void TF_Entidade2_Representante::DBEdit19Exit(QObject *)
{
    if (!Editando())
        return;
    // Only active accounts are looked up, so a disabled or unknown number shows no description.
    // The refusal, with its exact reason, comes at saving.
    qryRepresentante->FieldByName(QStringLiteral("DESCRICAO_CONTA"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.conta_contabil"), QStringLiteral("descricao"), QStringLiteral("conta"),
                                    QStringLiteral("ativa = 1"), Variant(texto(qryRepresentante, "NUMERO_CONTA").trimmed())));
}

void TF_Entidade2_Representante::dbObjCustoExit(QObject *)
{
    if (!Editando())
        return;
    qryRepresentante->FieldByName(QStringLiteral("DESCRICAO_OBJ_CUSTO"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_ger.objeto_custo"), QStringLiteral("descricao"),
                                    QStringLiteral("codigo_objeto_custo"), QString(),
                                    qryRepresentante->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value()));
}

// Uses the same query as the manager check before post. A code that would be refused at saving
// therefore shows an empty name beforehand.
void TF_Entidade2_Representante::AtualizaGerente()
{
    const Field &gerente = qryRepresentante->FieldByName(QStringLiteral("CODIGO_GERENTE"));
    lblGerente->SetCaption(gerente.IsNull() ? QString()
                                            : ValorSQL(RepresentanteSQL::NomeGerente, {{"CODIGO", gerente.Value()}}).toString());
}

void TF_Entidade2_Representante::dbdtCODIGO_GERENTEExit(QObject *)
{
    AtualizaGerente();
}

// Enables the type, its search and the calculation base when team commission is ticked (Value 1)
// and the window may be changed. With Value 0 during an edit it also empties the type and its
// description: unticking an agent with type 7 clears the 7, which BeforePost would otherwise
// refuse.
void TF_Entidade2_Representante::HabilitaComissaoEquipe(double Value)
{
    const bool habilita = Value == 1 && Editavel();
    DBEdit7->setEnabled(habilita);
    DBEdit7->setStyleSheet(habilita ? QStringLiteral("background: white") : QStringLiteral("background: palette(button)"));
    btnTipoComissaoEquipe->setEnabled(DBEdit7->isEnabled());
    rgBaseCalculo->setEnabled(DBEdit7->isEnabled());
    // Writes only in a row being edited and only when there is something to clear, because this
    // also runs when the window merely shows a row.
    if (Value == 0 && Editando() && !vazioOuZero(qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE")))) {
        qryRepresentante->FieldByName(QStringLiteral("ID_TIPO_COMISSAO_EQUIPE")).Clear();
        qryRepresentante->FieldByName(QStringLiteral("DESCRICAO_TIPO_COMISSAO_EQUIPE")).Clear();
    }
}

void TF_Entidade2_Representante::adrRecebe_comissao_equipeClick(QObject *)
{
    HabilitaComissaoEquipe(adrRecebe_comissao_equipe->isChecked() ? 1 : 0);
}

// The grouping is written and committed at once (the agent stored first).
void TF_Entidade2_Representante::rgTipoAgenteClick(QObject *)
{
    // An index other than 0 or 1, such as -1 for no option, isn't a grouping and is ignored.
    const int indice = rgTipoAgente->ItemIndex();
    if (!Editavel() || (indice != 0 && indice != 1))
        return;
    // The grouping row refers to the agent's code, so a new agent is saved first and its code read
    // afterwards.
    GravaPrimeiro();
    executa(RepresentanteSQL::AtualizaAgrupamento,
               {{"CODIGO_REPRESENTANTE", CodigoRepresentante()}, {"TIPO_AGRUPAMENTO", indice}});
    // The commit takes along what was pending in the entity window's transaction, including the
    // agent just saved, so cancelling later doesn't undo it. A new transaction is started right
    // away for the changes that follow.
    F_Entidade2_Detalhe->ConfirmaTransacao(PapelEntidade::Representante);
    F_Entidade2_Detalhe->IniciaTransacao();
}

void TF_Entidade2_Representante::PageControl1Change(QObject *)
{
    const bool habilita = Editavel();
    // Sets every control of the page area alike, so the exceptions must come after it: leaving
    // stays possible when nothing may be changed, and the team group and the customer buttons get
    // their narrower rules at the end. Moving those calls up would let this one override them.
    HabilitaControles(Client(), habilita);
    B_Sair->SetEnabled(true);
    Sair1->SetEnabled(true);
    // "&Grava" comes on with every control, so closing checks the company's
    // requirements for the agent even when nothing was typed.
    B_Grava->SetEnabled(habilita);
    Grava1->SetEnabled(habilita);
    MostraGrupoEquipe();
    BotoesClientes(false);
}

// --- Team -------------------------------------------------------------------------------------

void TF_Entidade2_Representante::SpeedButton1Click(QObject *)
{
    // The button's state is tested in the handler too, so a call that doesn't come from a click on
    // an enabled button does nothing.
    if (!SpeedButton1->Enabled())
        return;
    GravaPrimeiro();
    // Read after GravaPrimeiro: for a new agent the code is settled during the save by
    // CopiaEntidade. The search needs it as well, as its statement is built around this agent's
    // code.
    const Variant codigo = CodigoRepresentante();
    const Variant membro = TF_PesquisaGlobal2->Open(
        QString::fromUtf8(RepresentanteSQL::PesquisaMembros).arg(codigo.toInt64()), 2, 1, 1, pgWordSearch);
    if (membro.isNull())
        return;
    // The new member is posted, sent to the database and confirmed in the cache within the click,
    // so it doesn't wait for "&Grava". The list is then read again because only the codes were
    // filled here, while the grid also shows the seller's name.
    Q_AgenteVendedor->Insert();
    Q_AgenteVendedor->FieldByName(QStringLiteral("ID_AGENTE_VENDEDOR"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_AGENTE_VENDEDOR"))));
    Q_AgenteVendedor->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(codigo);
    Q_AgenteVendedor->FieldByName(QStringLiteral("CODIGO_VENDEDOR")).SetValue(membro);
    Q_AgenteVendedor->Post();
    Q_AgenteVendedor->ApplyUpdates();
    Q_AgenteVendedor->CommitUpdates();
    reabre(Q_AgenteVendedor, "CODIGO_REPRESENTANTE", codigo);
}

void TF_Entidade2_Representante::SpeedButton2Click(QObject *)
{
    if (!SpeedButton2->Enabled() || !Q_AgenteVendedor->Active() || Q_AgenteVendedor->IsEmpty())
        return;
    // The agent is saved before the question, so pending edits of its row are stored even when the
    // user answers no.
    GravaPrimeiro();
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir este registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    Q_AgenteVendedor->Delete();
    Q_AgenteVendedor->ApplyUpdates();
    Q_AgenteVendedor->CommitUpdates();
}

// --- Customers --------------------------------------------------------------------------------

bool TF_Entidade2_Representante::ModoExcluido() const
{
    return RadioButton2->isChecked();
}

// Opens the customer list for the current mode. The SQL is replaced each time, so its parameter
// must be bound again before opening. An agent without a code binds 0 instead of null.
void TF_Entidade2_Representante::AbreClientes()
{
    Q_Cliente_Representante->Close();
    Q_Cliente_Representante->CancelUpdates();
    Q_Cliente_Representante->SQL.SetText(QString::fromUtf8(clientesDoModo(ModoExcluido())));
    const Variant codigo = CodigoRepresentante();
    Q_Cliente_Representante->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(codigo.isNull() ? Variant(0) : codigo);
    Q_Cliente_Representante->Open();
}

// Adding and excluding belong to the active list and "Ativa" to the excluded one, so they are
// never on together. TestaVazia also turns "Ativa" off for an empty excluded list; it is passed as
// true after the list was read for a chosen mode, and as false when the window opens or changes
// page.
void TF_Entidade2_Representante::BotoesClientes(bool TestaVazia)
{
    const bool habilita = Editavel();
    const bool excluido = ModoExcluido();
    b_add_cliente->SetEnabled(habilita && !excluido);
    b_del_cliente->SetEnabled(habilita && !excluido);
    b_Ativa->SetEnabled(habilita && excluido && (!TestaVazia || !Q_Cliente_Representante->IsEmpty()));
}

void TF_Entidade2_Representante::RadioButton1Click(QObject *)
{
    AbreClientes();
    BotoesClientes(true);
}

void TF_Entidade2_Representante::RadioButton2Click(QObject *)
{
    AbreClientes();
    BotoesClientes(true);
}

// Sets the tick of every listed customer by going through the whole list. Modo 0 and 1 are written
// as they are; 2 inverts, so a row with 1 gets 0 and a row with 0 or null gets 1. The list ends on
// its first row, not on the one the user had selected.
void TF_Entidade2_Representante::MarcaClientes(int Modo)
{
    DataSet *q = Q_Cliente_Representante;
    if (!q->Active())
        return;
    q->DisableControls();
    try {
        for (q->First(); !q->Eof(); q->Next()) {
            Field &marca = q->FieldByName(QStringLiteral("SELECAO"));
            const int valor = Modo == 2 ? (marca.AsInteger() != 0 ? 0 : 1) : Modo;
            q->Edit();
            marca.SetAsInteger(valor);
            q->Post();
        }
        q->First();
    } catch (...) {
        q->EnableControls();
        throw;
    }
    q->EnableControls();
}

// Gathers the ids of the ticked links, not the customers' codes, before the caller changes
// anything. The whole list is read first because the callers reopen it afterwards, which drops the
// ticks. It moves the cursor to the first row.
QStringList TF_Entidade2_Representante::CodigosMarcados() const
{
    QStringList ids;
    DataSet *q = Q_Cliente_Representante;
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("SELECAO")).AsInteger() == 1)
            ids << q->FieldByName(QStringLiteral("ID_CLIENTE_REPRESENTANTE")).AsString();
    q->First();
    return ids;
}

void TF_Entidade2_Representante::b_add_clienteClick(QObject *)
{
    if (!b_add_cliente->Enabled() || !F_Entidade2_Detalhe->Verifica_Permissao_Manutencao_Agente())
        return;
    GravaPrimeiro();
    auto *dialogo = Form::CreateForm<TF_Entidade2_Representante_Adiciona_Cliente>(nullptr);
    F_Entidade2_Representante_Adiciona_Cliente = dialogo;
    // Frees the dialog and clears its global pointer on every way out, including an exception from
    // ShowModal. It is declared before the dialog is shown for that reason.
    struct Libera {
        Form *f;
        ~Libera()
        {
            f->Free();
            F_Entidade2_Representante_Adiciona_Cliente = nullptr;
        }
    } libera{dialogo};
    dialogo->ShowModal();
    // Reads the list whatever the dialog's result, so customers added in it appear; ticks made
    // before are lost.
    AbreClientes();
}

void TF_Entidade2_Representante::b_del_clienteClick(QObject *)
{
    if (!b_del_cliente->Enabled() || !F_Entidade2_Detalhe->Verifica_Permissao_Manutencao_Agente())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Todos os clientes selecionados serão excluídos. Confirma?"), MsgDlgType::Confirmation,
                            mbYesNo) != ModalResult::Yes)
        return;
    // Started after the confirmation, so a "no" leaves the transaction untouched. The exclusions
    // aren't committed in this method. With no customer ticked the loop does nothing.
    F_Entidade2_Detalhe->IniciaTransacao();
    for (const QString &id : CodigosMarcados())
        AgentesCliente::RemoveVinculo(Variant(id.toLongLong()), RetornaUsuario());
    // Goes to the active list by code, which sends no clicked signal, so the list and the buttons
    // are refreshed explicitly below.
    RadioButton1->setChecked(true);
    AbreClientes();
    BotoesClientes(false);
}

void TF_Entidade2_Representante::b_AtivaClick(QObject *)
{
    if (!b_Ativa->Enabled() || !F_Entidade2_Detalhe->Verifica_Permissao_Manutencao_Agente())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Todos os clientes selecionados serão ativados novamente. Confirma?"),
                            MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Works like the exclusion: one transaction for all the ticked links, and no commit here. The
    // links are found by their own id, since an excluded link still has its row.
    F_Entidade2_Detalhe->IniciaTransacao();
    for (const QString &id : CodigosMarcados())
        AgentesCliente::ReativaVinculoPorId(Variant(id.toLongLong()));
    // The reactivated customers leave the list; the others had no mark.
    AbreClientes();
    // Passes true because the reactivation may have emptied the excluded list, and then "Ativa"
    // has nothing left to work on.
    BotoesClientes(true);
}
