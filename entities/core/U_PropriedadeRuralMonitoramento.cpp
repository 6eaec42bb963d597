/*
 * Shows the monitoring requests of a rural property and exchanges them with the outside service.
 * One button serves two purposes: while the newest request is still open or under analysis it asks
 * the service for its state, otherwise it has the user confirm a new request in a small dialog.
 * Both ways call the same service method and copy its answer into the page's query, whose posts
 * are written at once. The list must be freshly opened before the choice, because the newest
 * request is expected to be the current row. The dialog gets its properties through the shared
 * IN-list table, which is filled before it opens and emptied afterwards.
 */
#include "entities/core/U_PropriedadeRuralMonitoramento.h"

#include "entities/core/PropriedadeRural.h"
#include "entities/core/U_PropriedadeRuralDetalhe.h"

#include "integrations/ArquivosNicePlanet.h"
#include "integrations/U_NicePlanetAPI.h"

#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"


using namespace Construtores;

namespace {

// Declared ahead because the page's constructor uses it, while its body comes further down in the
// same unnamed namespace.
Database &banco(Query &q);

namespace Sql {

// The property's requests and those of its cattle purchase orders, newest first.
const char *const Monitoramento = R"(SELECT /*PRG#3398*/ M.*,
       CASE M.SITUACAO_SOLICITACAO WHEN '0' THEN 'Em Aberto' WHEN '1' THEN 'Em Análise' WHEN '2' THEN 'Respondida'
                                   WHEN '3' THEN 'Dados Insuficientes' END AS DESCRICAO_SOLICITACAO,
       CASE M.SITUACAO_MONITORAMENTO WHEN '0' THEN 'Em Aberto' WHEN '1' THEN 'Liberado' WHEN '2' THEN 'Alerta'
                                     WHEN '3' THEN 'Bloqueado' END AS DESCRICAO_MONITORAMENTO
  FROM KAVRO_PEC.ORDEM_COMPRA_MONITORAMENTO M
 WHERE M.ID_ORDEM_COMPRA_GADO IN (SELECT O.ID_ORDEM_COMPRA_GADO FROM KAVRO_PEC.ORDEM_COMPRA_GADO O
                                   WHERE O.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL)
    OR (M.ID_ORDEM_COMPRA_GADO IS NULL AND M.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL)
 ORDER BY M.ID_ORDEM_COMPRA_MONITORAMENTO DESC)";

// Names the columns a post writes. DESCRICAO_SOLICITACAO and DESCRICAO_MONITORAMENTO are absent
// because the SELECT computes them from the status codes; a value set in them lasts only until the
// list is read again. A result column that is to be stored has to be listed here as well as filled
// in GravaResultado.
const TabelaGravada &TabelaMonitoramento()
{
    static const TabelaGravada t{"KAVRO_PEC.ORDEM_COMPRA_MONITORAMENTO",
                                 {"ID_ORDEM_COMPRA_MONITORAMENTO"},
                                 {{"ID_ORDEM_COMPRA_GADO"},
                                  {"ID_PROPRIEDADE_RURAL"},
                                  {"ID_SOLICITACAO"},
                                  {"DATA_SOLICITACAO"},
                                  {"USUARIO_SOLICITACAO"},
                                  {"SITUACAO_SOLICITACAO"},
                                  {"MENSAGEM"},
                                  {"ID_MONITORAMENTO"},
                                  {"DATA_CONCLUSAO"},
                                  {"SITUACAO_MONITORAMENTO"},
                                  {"BIOMA"},
                                  {"LATITUDE"},
                                  {"LONGITUDE"},
                                  {"COORDENADAS_ALTERADAS"},
                                  {"PARECER"},
                                  {"TIPO_MONITORAMENTO"},
                                  {"DATA_MONITORAMENTO"},
                                  {"ANOTACOES"},
                                  {"STATUS"},
                                  {"LATITUDE_DECIMAL"},
                                  {"LONGITUDE_DECIMAL"},
                                  {"ID_SMBA"},
                                  {"COMERCIALIZACAO"},
                                  {"DATA_CADASTRO_PARTIDA"},
                                  {"USUARIO_ALTERACAO_PERTIDA"},
                                  {"BLOCKCHAINHASH"},
                                  {"ANALISE_CARTOGRAFICA_COMPL"},
                                  {"ANALISE_CARTOGRAFICA_PARECER"},
                                  {"LINK_PDF_RESULTADO"}},
                                 "/*PRG#3398*/"};
    return t;
}

// One row of purchase parameters for the user's company; only the unit code sent to the service is
// needed.
const char *const ParametroCompra = R"(SELECT /*PRG#3398*/ P.NICEPLANET_CODIGO_UNIDADE
  FROM KAVRO_PEC.PARAMETRO_ORDEM_COMPRA_GADO P
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The properties the dialog offers: those of the IN-list key 26.
const char *const Propriedades = R"(SELECT /*PRG#3398*/ P.ID_PROPRIEDADE_RURAL, P.DESCRICAO, P.CEP,
       P.ENDERECO || ' ' || COALESCE(P.NUMERO, '') AS ENDERECO, P.TELEFONE
  FROM KAVRO_PEC.PROPRIEDADE_RURAL P
 WHERE P.ID_PROPRIEDADE_RURAL IN (SELECT C.NUMERO FROM KAVRO.CLAUSULA_IN C WHERE C.CHAVE = 26)
 ORDER BY P.DESCRICAO)";

} // namespace Sql

// Must stay equal to the 26 written in Sql::Propriedades, or the dialog would look for its
// properties under another key.
constexpr int ChaveClausulaPropriedades = 26;

} // namespace

// --- "Prioridade Solicitação Monitoramento" ---------------------------------------------------------

TF_OrdemCompraDetalhePrioridadeMonitoramento::TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *Owner)
    : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalhePrioridadeMonitoramento"));
    SetCaption(QStringLiteral("Prioridade Solicitação Monitoramento"));
    B_Solicitar = AddButton(QStringLiteral("B_Solicitar"), QStringLiteral("&Solicitar"), QStringLiteral("Solicitar"));
    B_Solicitar->OnClick = [this](QObject *) { B_SolicitarClick(); };
    // Leaving by this button does not touch vConfirmaSolicitacao, which is how the caller tells a
    // cancel from a confirmation.
    B_Sair->setText(QStringLiteral("&Cancelar"));
    Q_Propriedades = new Query(QStringLiteral("Data_Base"), this);
    Q_Propriedades->SQL.SetText(QString::fromUtf8(Sql::Propriedades));
    pnlPropriedade = Grupo(Client(), QStringLiteral("Propriedade Rural"));
    cbPropriedade = new ComboBox(pnlPropriedade, QStringLiteral("cbPropriedade"));
    pnlPropriedade->AddRow(cbPropriedade);
    // The order matters: Prioridade() reads the choice by its position, 0 for Normal and 1 for
    // Urgente.
    rgPrioridade = new RadioGroup(Client(), QStringLiteral("rgPrioridade"), QStringLiteral("Prioridade da Consulta"),
                                  {QStringLiteral("Normal"), QStringLiteral("Urgente")});
    Client()->AddRow(rgPrioridade);
    Panel *observacao = Grupo(Client(), QStringLiteral("Observação"));
    memObservacao = new Memo(observacao, QStringLiteral("memObservacao"));
    observacao->AddRow(memObservacao);
}

// Prepares the dialog for another request, since the same window is shown each time: the
// confirmation and the remark of the previous one are removed and the properties are read again.
// The priority is not reset here; NovaSolicitacao does that before showing the window.
void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    vConfirmaSolicitacao = false;
    memObservacao->clear();
    Q_Propriedades->Close();
    Q_Propriedades->Open();
    cbPropriedade->clear();
    for (Q_Propriedades->First(); !Q_Propriedades->Eof(); Q_Propriedades->Next())
        cbPropriedade->addItem(Q_Propriedades->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    // The first property is chosen in advance; -1 leaves the box without a choice when the list is
    // empty.
    cbPropriedade->SetItemIndex(cbPropriedade->count() > 0 ? 0 : -1);
    // With a single property there is nothing to choose, so the surrounding group is hidden: one
    // row hides it, two show it. The page puts just one property in the list.
    pnlPropriedade->parentWidget()->setVisible(Q_Propriedades->RecordCount() > 1);
}

// The flag is set before closing because the caller reads it as soon as ShowModal returns.
void TF_OrdemCompraDetalhePrioridadeMonitoramento::B_SolicitarClick()
{
    vConfirmaSolicitacao = true;
    Close();
}

// Gives the service's code as text: "1" for the second option, "0" for the first and also when
// none is selected.
QString TF_OrdemCompraDetalhePrioridadeMonitoramento::Prioridade() const
{
    return rgPrioridade->ItemIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

// --- The page ----------------------------------------------------------------------------------------

MonitoramentoPropriedade::MonitoramentoPropriedade(TF_PropriedadeRuralDetalhe &Janela, Panel *Pagina)
    : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("MonitoramentoPropriedade"));
    Q_Monitoramento = Construtores::Consulta(this, QStringLiteral("Q_Monitoramento"), QString::fromUtf8(Sql::Monitoramento),
                               Sql::TabelaMonitoramento());
    // Fills what the service does not supply. ID_ORDEM_COMPRA_GADO is left unset, and the list
    // depends on that: a request without a purchase order is found by its ID_PROPRIEDADE_RURAL.
    Q_Monitoramento->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"))
            .SetAsFloat(RetornaProximoSequencial(QStringLiteral("kavro_pec.sq_ordem_compra_monitoramento")));
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(janela_.IdPropriedade());
        q.FieldByName(QStringLiteral("USUARIO_SOLICITACAO")).SetAsString(RetornaUsuario());
    };
    // Each post goes to the database at once, so the reopening at the end of btnMonitoramentoClick
    // finds the row just changed.
    Q_Monitoramento->AfterPost += [this](DataSet &) { PropriedadeRural::GravaNaHora(*Q_Monitoramento); };
    Q_Parametro_Compra = new Query(QStringLiteral("Data_Base"), this);
    Q_Parametro_Compra->SQL.SetText(QString::fromUtf8(Sql::ParametroCompra));

    grdMonitoramento = new DBGrid(Pagina, QStringLiteral("grdMonitoramento"), Q_Monitoramento);
    // AddBand returns the number that ties a column to its heading; the table below refers to
    // these three values. The third band has no title and holds the message.
    const int solicitacao = grdMonitoramento->AddBand(QStringLiteral("Solicitação"));
    const int monitoramento = grdMonitoramento->AddBand(QStringLiteral("Monitoramento"));
    const int outros = grdMonitoramento->AddBand(QString());
    struct Coluna {
        int banda;
        const char *campo, *titulo;
        int largura;
    };
    // One entry per grid column, in display order: band, field, title and width. Titles repeat
    // between bands ("ID", "Data", "Situação"), so the band is what tells them apart.
    const Coluna colunas[] = {
        {solicitacao, "ID_SOLICITACAO", "ID", 70},
        {solicitacao, "DATA_SOLICITACAO", "Data", 120},
        {solicitacao, "DESCRICAO_SOLICITACAO", "Situação", 120},
        {solicitacao, "USUARIO_SOLICITACAO", "Usuário", 80},
        {monitoramento, "ID_MONITORAMENTO", "ID", 70},
        {monitoramento, "DATA_CONCLUSAO", "Data", 120},
        {monitoramento, "DESCRICAO_MONITORAMENTO", "Situação", 90},
        {monitoramento, "BIOMA", "Bioma", 100},
        {monitoramento, "LATITUDE", "Latitude", 80},
        {monitoramento, "LONGITUDE", "Longitude", 80},
        {monitoramento, "COORDENADAS_ALTERADAS", "Coordenadas Alteradas", 80},
        {monitoramento, "PARECER", "Parecer", 200},
        {monitoramento, "TIPO_MONITORAMENTO", "Tipo", 90},
        {monitoramento, "DATA_MONITORAMENTO", "Data", 120},
        {monitoramento, "ANOTACOES", "Anotações", 200},
        {monitoramento, "STATUS", "Status", 80},
        {monitoramento, "LATITUDE_DECIMAL", "Latitude Decimal", 90},
        {monitoramento, "LONGITUDE_DECIMAL", "Longitude Decimal", 90},
        {monitoramento, "ID_SMBA", "ID SMBA", 70},
        {monitoramento, "COMERCIALIZACAO", "Comercialização", 90},
        {monitoramento, "DATA_CADASTRO_PARTIDA", "Data Partida", 120},
        {monitoramento, "USUARIO_ALTERACAO_PERTIDA", "Usuário Partida", 90},
        {monitoramento, "BLOCKCHAINHASH", "Código Hash", 120},
        {monitoramento, "ANALISE_CARTOGRAFICA_COMPL", "Analise Cartográfica Complementar", 200},
        {monitoramento, "ANALISE_CARTOGRAFICA_PARECER", "Analise Cartográfica Receber", 200},
        {monitoramento, "LINK_PDF_RESULTADO", "Arquivo Retorno NicePlanet", 220},
        {outros, "MENSAGEM", "Mensagem", 250},
    };
    for (const Coluna &c : colunas) {
        // Field names are plain ASCII, but the titles contain accents and have to be decoded as
        // UTF-8.
        DBGridColumn *col = grdMonitoramento->AddColumn(QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura);
        col->Band = c.banda;
        col->ReadOnly = true;
    }
    grdMonitoramento->SetReadOnly(true);
    grdMonitoramento->OnCellClick = [this](int, DBGridColumn *c) {
        if (c && c->FieldName == QLatin1String("LINK_PDF_RESULTADO")) {
            // The service's PDF: fetched only from the service's own host into the
            // private folder and opened as a document, never handed to the desktop
            // as an address.
            const QString link = Q_Monitoramento->FieldByName(c->FieldName).AsString().trimmed();
            if (link.isEmpty())
                return;
            // Built from the monitoring number, so each result gets its own file: 812 gives
            // Monitoramento_812.pdf.
            const QString nome = QStringLiteral("Monitoramento_%1.pdf")
                                     .arg(Q_Monitoramento->FieldByName(QStringLiteral("ID_MONITORAMENTO")).AsString().trimmed());
            AbreDocumentoNicePlanet(BaixaArquivoNicePlanet(link, UrlApiNicePlanet(banco(*Q_Monitoramento)), nome));
        }
    };
    Pagina->AddRow(grdMonitoramento);
    QWidget *barra = Barra(Pagina);
    btnMonitoramento = Botao(barra, QStringLiteral("btnMonitoramento"), QStringLiteral("Monitoramento"),
                             QStringLiteral("Solicitar Monitoramento"));
    btnMonitoramento->OnClick = [this](QObject *) { btnMonitoramentoClick(); };
    // Created once with the page and reused for each request, which is why its state has to be
    // reset before it is shown again.
    Prioridade = Form::CreateForm<TF_OrdemCompraDetalhePrioridadeMonitoramento>(&Janela);
}

// Opens the list for the window's present property and stays on the first row, the newest request
// because the query sorts by descending key. AtualizaDica and btnMonitoramentoClick read that row.
void MonitoramentoPropriedade::Abre()
{
    Q_Monitoramento->Close();
    Q_Monitoramento->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(janela_.IdPropriedade());
    Q_Monitoramento->Open();
    Q_Monitoramento->First();
}

// Reads the current row, so it belongs after Abre. An empty list gives the text for a new request.
void MonitoramentoPropriedade::AtualizaDica()
{
    const bool consulta = !Q_Monitoramento->IsEmpty()
                          && Q_Monitoramento->FieldByName(QStringLiteral("ID_MONITORAMENTO")).AsString().trimmed().isEmpty();
    btnMonitoramento->setToolTip(consulta ? QStringLiteral("Consultar Monitoramento") : QStringLiteral("Solicitar Monitoramento"));
}

// Chooses between following up the newest request and making a new one. The list and the company's
// parameters are read first, since both paths use them; the list and the button's hint are
// refreshed on the way out, whatever happened.
void MonitoramentoPropriedade::btnMonitoramentoClick()
{
    if (!btnMonitoramento->isEnabled())
        return;
    // Runs on return and on exception alike. Errors are swallowed because a destructor that lets
    // one escape ends the program, and a failed refresh must not replace the error already on its
    // way to the user.
    struct Fim {
        MonitoramentoPropriedade *p;
        ~Fim()
        {
            try {
                p->Abre();
                p->AtualizaDica();
            } catch (...) {
            }
        }
    } fim{this};
    // Read again before deciding, as the status may have changed since the page was opened.
    Abre();
    Q_Parametro_Compra->Close();
    Q_Parametro_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    Q_Parametro_Compra->Open();
    bool pendente = false;
    if (!Q_Monitoramento->IsEmpty()) {
        Q_Monitoramento->First();
        const int situacao = Q_Monitoramento->FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).AsInteger();
        // Pending means status 0 or 1. The null test is needed because an absent status must not
        // pass for 0: with 0 or 1 the service is consulted, with 2, 3, null or an empty list a new
        // request is made.
        pendente = !Q_Monitoramento->FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).IsNull() && (situacao == 0 || situacao == 1);
    }
    if (pendente)
        ConsultaSolicitacao();
    else
        NovaSolicitacao();
}

namespace {

// A company without a parameter row gives an empty unit code instead of an error.
QString unidade(Query &parametros)
{
    return parametros.IsEmpty() ? QString() : parametros.FieldByName(QStringLiteral("NICEPLANET_CODIGO_UNIDADE")).AsString();
}

// Turns a query without a database into a readable error, because callers need a reference and a
// null pointer cannot give one.
Database &banco(Query &q)
{
    Database *db = q.GetDatabase();
    if (!db)
        throw Exception(QStringLiteral("Banco de dados da consulta não encontrado"));
    return *db;
}

} // namespace

// Asks the service about the request in the current row, identified by its ID_SOLICITACAO, and
// updates that row. The caller must have placed the query on the pending request and opened the
// parameters.
void MonitoramentoPropriedade::ConsultaSolicitacao()
{
    DataSet &q = *Q_Monitoramento;
    tNicePlanetAPI api(banco(*Q_Monitoramento));
    const TMonitoramento m = api.obterMonitoramento(
        janela_.MainTable->FieldByName(QStringLiteral("NUMERO_CAR")).AsString(), unidade(*Q_Parametro_Compra), QStringLiteral("0"),
        q.FieldByName(QStringLiteral("ID_SOLICITACAO")).AsString(), true, QStringLiteral("0"), QStringLiteral(" "),
        janela_.IdPropriedade().toString());
    // An answer without a request number carries nothing to store; the row has not been put in
    // edit yet and stays as it was.
    if (m.idSolicitacao.isEmpty())
        return;
    q.Edit();
    q.FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).SetAsString(m.status_solicitacao);
    // Not a stored column: it keeps the open row in step with the new code until the list is read
    // again.
    q.FieldByName(QStringLiteral("DESCRICAO_SOLICITACAO")).SetAsString(m.status_solicitacao_descricao);
    q.FieldByName(QStringLiteral("ID_SOLICITACAO")).SetAsString(m.idSolicitacao);
    q.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(m.smessage);
    // Only an answered request, status 2, brings a result. With any other status the number,
    // conclusion date and result columns keep their values, and only the status, request number
    // and message change.
    if (m.status_solicitacao == QLatin1String("2")) {
        q.FieldByName(QStringLiteral("DATA_CONCLUSAO")).SetValue(m.data_conclusao);
        q.FieldByName(QStringLiteral("ID_MONITORAMENTO")).SetAsString(m.monitoramento);
        q.FieldByName(QStringLiteral("SITUACAO_MONITORAMENTO")).SetAsString(m.status_monitoramento);
        q.FieldByName(QStringLiteral("DESCRICAO_MONITORAMENTO")).SetAsString(m.status_monitoramento_descricao);
        GravaResultado(m);
    }
    q.Post();
}

// Has the user confirm priority and remark, sends the request and records it as a new row. Nothing
// is inserted until the service has answered with a status, so a cancel or an unusable answer
// leaves no row behind.
void MonitoramentoPropriedade::NovaSolicitacao()
{
    // The dialog offers the properties of IN-list key 26: this property.
    const Variant id = janela_.IdPropriedade();
    // Emptied before the insert, so that the dialog finds this property alone even if an earlier
    // run left entries under the key.
    ExcluiClausulaIn(ChaveClausulaPropriedades);
    InsereClausulaIn(ChaveClausulaPropriedades, id);
    // Takes the property out of the IN list on each way out of the method, including a cancel or a
    // failing service call. Errors are swallowed since they may not leave a destructor; the
    // deletion at the start of the next request makes up for a missed one.
    struct Limpa {
        ~Limpa()
        {
            try {
                ExcluiClausulaIn(ChaveClausulaPropriedades);
            } catch (...) {
            }
        }
    } limpa;
    // The window keeps its last choice, so without this an earlier "Urgente" would be offered
    // again for the next request.
    Prioridade->rgPrioridade->SetItemIndex(0);
    Prioridade->ShowModal();
    if (!Prioridade->vConfirmaSolicitacao)
        return;
    tNicePlanetAPI api(banco(*Q_Monitoramento));
    // The empty request number is what differs from ConsultaSolicitacao, which sends an existing
    // one; priority and remark come from the dialog.
    const TMonitoramento m =
        api.obterMonitoramento(janela_.MainTable->FieldByName(QStringLiteral("NUMERO_CAR")).AsString(), unidade(*Q_Parametro_Compra),
                               QStringLiteral("0"), QString(), true, Prioridade->Prioridade(),
                               Prioridade->memObservacao->toPlainText(), id.toString());
    // Without a status, or with request number "0", there is no request to follow up, so none is
    // recorded.
    if (m.status_solicitacao.isEmpty() || m.idSolicitacao == QLatin1String("0"))
        return;
    DataSet &q = *Q_Monitoramento;
    // Insert fires the AfterInsert handler, which supplies key, property and user; the lines below
    // add only what comes from the answer and the date.
    q.Insert();
    q.FieldByName(QStringLiteral("ID_SOLICITACAO")).SetAsString(m.idSolicitacao);
    q.FieldByName(QStringLiteral("DESCRICAO_SOLICITACAO")).SetAsString(m.status_solicitacao_descricao);
    q.FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).SetAsString(m.status_solicitacao);
    // The database server's clock is used, so requests from different workstations carry
    // comparable times.
    q.FieldByName(QStringLiteral("DATA_SOLICITACAO")).SetAsDateTime(RetornaDataHoraServidor());
    q.FieldByName(QStringLiteral("MENSAGEM")).SetAsString(m.smessage);
    GravaResultado(m);
    q.Post();
}

// Copies the result columns that both paths share into the current row. The row must already be in
// insert or edit, and the caller posts it. ID_MONITORAMENTO, DATA_CONCLUSAO and
// SITUACAO_MONITORAMENTO are not set here; ConsultaSolicitacao writes them itself for an answered
// request.
void MonitoramentoPropriedade::GravaResultado(const TMonitoramento &m)
{
    DataSet &q = *Q_Monitoramento;
    // Pairs each column with the address of the answer's text. The pointers are used only within
    // this call, while m is alive, so no text is copied into the table.
    const std::pair<const char *, const QString *> textos[] = {
        {"BIOMA", &m.bioma},
        {"LATITUDE", &m.latitude},
        {"LONGITUDE", &m.longitude},
        {"COORDENADAS_ALTERADAS", &m.coordenadas_alteradas},
        {"PARECER", &m.parecer},
        {"TIPO_MONITORAMENTO", &m.tipo_monitoramento},
        {"ANOTACOES", &m.anotacoes},
        {"STATUS", &m.status},
        {"LATITUDE_DECIMAL", &m.latitudeDecimal},
        {"LONGITUDE_DECIMAL", &m.longitudeDecimal},
        {"ID_SMBA", &m.id_smba},
        {"COMERCIALIZACAO", &m.nao_teve_comercializacao},
        {"USUARIO_ALTERACAO_PERTIDA", &m.user_alteracao_partida},
        {"BLOCKCHAINHASH", &m.blockChainHash},
        {"ANALISE_CARTOGRAFICA_COMPL", &m.analise_cartografica_complemento},
        {"ANALISE_CARTOGRAFICA_PARECER", &m.analise_cartografica_parecer},
        {"LINK_PDF_RESULTADO", &m.pdf},
    };
    for (const auto &[coluna, valor] : textos)
        q.FieldByName(QLatin1String(coluna)).SetAsString(*valor);
    // The dates stay outside the table above because they are passed on as values, not as text.
    q.FieldByName(QStringLiteral("DATA_MONITORAMENTO")).SetValue(m.data_monitoramento);
    q.FieldByName(QStringLiteral("DATA_CADASTRO_PARTIDA")).SetValue(m.data_cadastro_partida);
}
