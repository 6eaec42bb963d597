/*
 * Lists customers' credit limit requests by period and customer, and edits one request in a detail
 * window that works on the list's own query. The list window opens the query from its filters,
 * fills the defaults of an inserted row and checks the user's permission when shown. The detail
 * window reads and writes the current row through MainTable, looks up the customer and shows the
 * credit situation beside it. Other code can start a request for a fixed customer through
 * DadosCliente, which leaves the values for FormShow to apply. The detail window is created once
 * and reused, so closing it must undo the locks set on showing.
 */
#include "entities/core/U_Solicita_Alteracao_Limite_Credito.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QMetaObject>

TF_Solicita_Alteracao_Limite_Credito *F_Solicita_Alteracao_Limite_Credito = nullptr;

namespace {

constexpr int Contendo = 3;

struct Codigo {
    const char *Codigo;
    const char *Texto;
};
// These tables feed both the CASE expressions of the list's query and the texts written into a new
// row, so both show the same wording. MostraSituacao compares against the text "Pendente", so a
// change to that text must be made there too.
const Codigo Situacoes[] = {{"P", "Pendente"}, {"E", "Em Avaliação"}, {"A", "Aprovada"}, {"C", "Recusada"}};
const Codigo Origens[] = {{"MA", "Manual"},      {"TE", "Telemarketing"}, {"EN", "Entidade Novo"},
                          {"ES", "Entidade Solicitação"}, {"PD", "Pedido Desktop"}, {"PW", "Pedido Web"},
                          {"FC", "Perfil Cliente"}};

// The tables are short, so a linear search does. A code that is not in the table gives an empty
// text.
template <std::size_t N>
QString texto(const Codigo (&Tabela)[N], const QString &Valor)
{
    for (const Codigo &c : Tabela)
        if (Valor == QLatin1String(c.Codigo))
            return QString::fromUtf8(c.Texto);
    return {};
}

// The SQL text of a column's codes (only the fixed texts of the tables above).
template <std::size_t N>
QString casoSQL(const Codigo (&Tabela)[N], const char *Coluna)
{
    // Builds, for the situation column, CASE L.SITUACAO WHEN 'P' THEN 'Pendente' and so on up to
    // END. There is no ELSE, so an unlisted code comes back as NULL. The texts go between quotes
    // unescaped, so an entry in the tables must not contain an apostrophe.
    QString s = QStringLiteral("CASE ") + QLatin1String(Coluna);
    for (const Codigo &c : Tabela)
        s += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(c.Codigo), QString::fromUtf8(c.Texto));
    return s + QStringLiteral(" END");
}

// Customer 0 switches the customer condition off. The final date gets one day added because DATA
// carries a time: for a period of the 10th to the 10th the range runs from the 10th at 00:00 to
// the 11th at 00:00, which takes in requests made at any hour of the 10th.
QString solicitacoesSQL()
{
    return QStringLiteral("SELECT L.ID_LIMITE_SOLICITACAO, L.CODIGO_CLIENTE, L.DATA, L.USUARIO, L.VALOR_SOLICITADO, L.SITUACAO, "
                          "%1 AS INFO_SITUACAO, L.DATA_SITUACAO, L.VALOR_ANTERIOR, L.MOTIVO, L.VALOR_APROVADO, "
                          "L.VALOR_RECOMENDADO, L.OBSERVACAO, L.SEQUENCIAL_SITUACAO_CLIENTE, L.SITUACAO_APROVADA, "
                          "L.DATA_APROVACAO, L.USUARIO_APROVACAO, C.TIPO_PESSOA, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, "
                          "L.ORIGEM, %2 AS ORIGEM_SOLICITACAO "
                          "FROM KAVRO_FIN.LIMITE_SOLICITACAO L JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE "
                          "WHERE (CAST(:CODIGO_CLIENTE AS NUMERIC) = 0 OR L.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)) "
                          "AND L.DATA BETWEEN CAST(:DATA_INICIO AS DATE) AND CAST(:DATA_FINAL AS DATE) + 1 "
                          "ORDER BY L.DATA")
        .arg(casoSQL(Situacoes, "L.SITUACAO"), casoSQL(Origens, "L.ORIGEM"));
}

// Only the amount and the motive of a stored request change here.
const TabelaGravada TabelaSolicitacao{"KAVRO_FIN.LIMITE_SOLICITACAO",
                                      {"ID_LIMITE_SOLICITACAO"},
                                      {{"CODIGO_CLIENTE", nullptr, nullptr, true},
                                       {"DATA", nullptr, nullptr, true},
                                       {"USUARIO", nullptr, nullptr, true},
                                       {"MOTIVO"},
                                       {"VALOR_SOLICITADO"},
                                       {"SITUACAO", nullptr, nullptr, true},
                                       {"ORIGEM", nullptr, nullptr, true}}};

// Both joined tables must have a row: a company without parameters, or a database user without a
// permission record in that company, gives an empty result. FormShow passes that on as
// TemPermissao = false.
const char *const ValidaUsuario = R"(SELECT P.ATIVAR_CONTROLE_ANALI_CREDITO, A.SOLICITAR_CREDITO
  FROM KAVRO_VEN.PARAMETROS P
  JOIN KAVRO_VEN.PERMISSAO_ANALISE_CREDITO A ON A.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND A.USERNAME = USER
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The customer's credit situation; the order category's tolerance counts
// only when one is given.
const char *const SituacaoCliente = R"(SELECT S.*,
       COALESCE(S.VALOR_DEBITO_FINANCEIRO, 0) + COALESCE(S.VALOR_DEBITO_PED_EXIBICAO, 0) AS VALOR_DEBITO_TOTAL,
       COALESCE(S.VALOR_CREDITO_TOTAL, 0) + COALESCE(S.VALOR_TOLERANCIA_CTG, 0) - COALESCE(S.VALOR_DEBITO_FINANCEIRO, 0)
           - COALESCE(S.VALOR_DEBITO_PED_EXIBICAO, 0) AS VALOR_DISPONIVEL_EXIBICAO
  FROM (SELECT COALESCE(C.LIMITE_PEDIDO, 0) AS VALOR_LIMITE_PEDIDO,
               COALESCE((SELECT MAX(M.LIMITE_PEDIDO) FROM KAVRO_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0)
                   AS VALOR_LIMITE_PEDIDO_REDE,
               KAVRO_FIN.PKG_CLIENTE__LIMITE_CREDITO(C.CODIGO_CLIENTE) AS VALOR_CREDITO_TOTAL,
               COALESCE(KAVRO_FIN.PKG_CLIENTE__LIMITE_CREDITO(C.CODIGO_CLIENTE), 0)
                   * COALESCE((SELECT CP.TOLERANCIA FROM KAVRO_VEN.CATEGORIA_PEDIDO CP
                                WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = CAST(:SEQUENCIAL_CATEGORIA_PEDIDO AS NUMERIC)), 0) / 100
                   AS VALOR_TOLERANCIA_CTG,
               KAVRO_FIN.PKG_CLIENTE__VALOR_DEBITO(C.CODIGO_CLIENTE) AS VALOR_DEBITO_FINANCEIRO,
               KAVRO_FIN.PKG_CLIENTE__PEDIDOS_PENDENTES(C.CODIGO_CLIENTE, 0, 0) AS VALOR_DEBITO_PED_EXIBICAO,
               SC.DESCRICAO AS DESCRICAO_SITUACAO,
               C.CGC_MATRIZ
          FROM KAVRO_FIN.CLIENTE C
          LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
         WHERE C.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)) S)";

const char *const ClienteDoCodigo = R"(SELECT CODIGO_CLIENTE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA
  FROM KAVRO_FIN.CLIENTE
 WHERE CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC))";

const char *const PesquisaClientes =
    "SELECT /*PRG# 9086*/ C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\" FROM KAVRO_FIN.CLIENTE C "
    "ORDER BY C.RAZAO_SOCIAL";

const char *const FormatoValor = "###,###,##0.00";

// A number typed in a filter (0 when it is none).
qint64 numeroDe(const QString &Texto)
{
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// A date that cannot be read, such as a half-filled mask, becomes today, so the query always gets
// a valid date.
DateTime dataDe(const Edit *E)
{
    DateTime d;
    return TryStrToDate(E->Text(), d) ? d : DateTime::today();
}

// Changes a copy of the label's own palette, so its other colours stay as they were.
void pintaTexto(Label *L, const QColor &Cor)
{
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, Cor);
    L->setPalette(p);
}

// Shared by the list's filter and the detail window. Both take a null result as no choice and
// leave their customer unchanged.
Variant pesquisaCliente()
{
    return TF_PesquisaGlobal5->Open(QString::fromUtf8(PesquisaClientes), 1, 2, Contendo, pgWordSearch);
}

} // namespace

QString DescricaoSituacaoSolicitacao(const QString &Situacao)
{
    return texto(Situacoes, Situacao);
}

QString DescricaoOrigemSolicitacao(const QString &Origem)
{
    return texto(Origens, Origem);
}

// An empty result means the user may go on. With a permission row and the control active but
// SolicitarCredito 0, as in (true, 1, 0), the text names the missing permission. In the other
// refusals, as in (true, 0, 1) or without a row, it names the sales parameter. Without a row the
// two numbers do not affect the outcome.
QString VerificaPermissaoSolicitacao(bool TemPermissao, int AtivarControle, int SolicitarCredito)
{
    if (TemPermissao && AtivarControle != 0 && SolicitarCredito != 0)
        return {};
    if (TemPermissao && AtivarControle != 0)
        return QStringLiteral("Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em "
                              "Parâmetros de Vendas, abas Crédito e Cobrança, Análise de Crédito.");
    return QStringLiteral("Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise "
                          "de Crédito\" estiver marcado. Por favor, verifique!");
}

// --- The list ----------------------------------------------------------------------------------

TF_Solicita_Alteracao_Limite_Credito::TF_Solicita_Alteracao_Limite_Credito(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito"));
    SetCaption(QStringLiteral("Solicitação de Limite de Crédito"));
    Q_Solicitacoes = new Query(QStringLiteral("Data_Base"), this);
    Q_Solicitacoes->setObjectName(QStringLiteral("MainTable"));
    Q_Solicitacoes->SQL.SetText(solicitacoesSQL());
    // The select joins the customer table and has computed columns, so the write commands are
    // built from TabelaSolicitacao, which names the columns of the request table itself.
    ComandosDaTabela(TabelaSolicitacao).Aplica(UPD_MainTable);
    Q_Solicitacoes->SetUpdateObject(&UPD_MainTable);
    Q_Solicitacoes->SetCachedUpdates(true);
    // Fills a new row as a pending, manually entered request. INFO_SITUACAO and ORIGEM_SOLICITACAO
    // are computed by the select, so a row that has not been fetched yet has no value for them;
    // they are set here from the same tables to make the detail window show them. DadosCliente's
    // origin replaces "MA" later, in the detail window's FormShow.
    Q_Solicitacoes->AfterInsert += [](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_LIMITE_SOLICITACAO")));
        q.FieldByName(QStringLiteral("DATA")).SetAsDateTime(RetornaDataHoraServidor());
        q.FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
        q.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("P"));
        q.FieldByName(QStringLiteral("INFO_SITUACAO")).SetAsString(DescricaoSituacaoSolicitacao(QStringLiteral("P")));
        q.FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("MA"));
        q.FieldByName(QStringLiteral("ORIGEM_SOLICITACAO")).SetAsString(DescricaoOrigemSolicitacao(QStringLiteral("MA")));
    };
    // The formats are tied to opening because AbreSolicitacoes closes and reopens the query for
    // each search.
    Q_Solicitacoes->AfterOpen += [](DataSet &q) {
        for (const char *c : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
            q.FieldByName(QLatin1String(c)).SetDisplayFormat(QLatin1String(FormatoValor));
    };
    Q_ValidaUsuario = new Query(QStringLiteral("Data_Base"), this);
    Q_ValidaUsuario->setObjectName(QStringLiteral("Q_ValidaUsuario"));
    Q_ValidaUsuario->SQL.SetText(QString::fromUtf8(ValidaUsuario));

    Panel *filtros = Grupo(Client(), QStringLiteral("Filtros"));
    edtDataInicial = new Edit(filtros, QStringLiteral("edtDataInicial"));
    edtDataFinal = new Edit(filtros, QStringLiteral("edtDataFinal"));
    for (Edit *e : {edtDataInicial, edtDataFinal}) {
        e->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
        // Both dates start as today and the customer as 0, so the first opening lists today's
        // requests of all customers.
        e->SetText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), DateTime::today()));
    }
    filtros->AddRow(QStringLiteral("Período"), Linha(filtros, {edtDataInicial, new Label(filtros, QStringLiteral("lbA"), QStringLiteral("a")),
                                                                edtDataFinal}));
    edtCliente = new Edit(filtros, QStringLiteral("edtCliente"));
    edtCliente->SetText(QStringLiteral("0"));
    B_ClienteSolicitaLimite = new SpeedButton(filtros, QStringLiteral("B_ClienteSolicitaLimite"), QStringLiteral("..."));
    lbCliente = new Label(filtros, QStringLiteral("lbCliente"), QStringLiteral("< Todos >"));
    filtros->AddRow(QStringLiteral("Cliente"), Linha(filtros, {edtCliente, B_ClienteSolicitaLimite, lbCliente}));
    LigaTeclaF3(edtCliente, B_ClienteSolicitaLimite);
    edtCliente->OnExit = [this](QObject *s) { edtClienteExit(s); };
    B_ClienteSolicitaLimite->OnClick = [this](QObject *s) { B_ClienteSolicitaLimiteClick(s); };

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Solicitacoes);
    const int solicitacao = DBGrid1->AddBand(QStringLiteral("Solicitação"));
    const int aprovacao = DBGrid1->AddBand(QStringLiteral("Aprovação"));
    struct Coluna {
        const char *Campo, *Titulo;
        int Largura;
        int Banda;
    };
    // The titles "Valor", "Data" and "Usuário" occur in both bands, so the band is what tells
    // request from approval. The first entry names its type because the compiler deduces the type
    // of the whole list from it.
    for (const Coluna &c : {Coluna{"ID_LIMITE_SOLICITACAO", "ID", 60, solicitacao}, {"ORIGEM_SOLICITACAO", "Origem", 120, solicitacao},
                            {"CODIGO_CLIENTE", "Código Cliente", 80, solicitacao}, {"RAZAO_SOCIAL", "Razão Social", 220, solicitacao},
                            {"DATA", "Data", 120, solicitacao}, {"USUARIO", "Usuário", 80, solicitacao},
                            {"MOTIVO", "Motivo", 200, solicitacao}, {"VALOR_SOLICITADO", "Valor", 100, solicitacao},
                            {"VALOR_APROVADO", "Valor", 100, aprovacao}, {"DATA_APROVACAO", "Data", 120, aprovacao},
                            {"USUARIO_APROVACAO", "Usuário", 80, aprovacao}, {"INFO_SITUACAO", "Situação", 100, aprovacao}})
        DBGrid1->AddColumn(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo), c.Largura)->Band = c.Banda;
    DBGrid1->SetReadOnly(true);
    // A pending request in red; the selected row white on dark blue.
    DBGrid1->OnCellColors = [this](int Linha, DBGridColumn *, bool Selecionada) -> CellColors {
        // Selection is tested first, so a selected pending row is drawn white on blue and not in
        // red.
        if (Selecionada)
            return {QColor(0x0A, 0x24, 0x6A), Qt::white};
        const Field &situacao = Q_Solicitacoes->FieldByName(QStringLiteral("SITUACAO"));
        // The value is read from the grid's model by line number, because the line being painted
        // need not be the dataset's current row; the field only says which column to read.
        if (DBGrid1->Model()->ValueAt(Linha, situacao).toString() == QLatin1String("P"))
            return {{}, Qt::red};
        return {};
    };
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Client()->AddRow(DBGrid1);
    Grid = DBGrid1;
    SetMainTable(Q_Solicitacoes);
    Detalhe = new TF_Solicita_Alteracao_Limite_Credito_Detalhe(this);
    resize(900, 500);
}

TF_Solicita_Alteracao_Limite_Credito::~TF_Solicita_Alteracao_Limite_Credito()
{
    // The global pointer is cleared only if it refers to this window, so destroying one instance
    // does not drop the reference to another.
    if (F_Solicita_Alteracao_Limite_Credito == this)
        F_Solicita_Alteracao_Limite_Credito = nullptr;
}

// Parameters are taken from the filters on each call and set while the query is closed. The detail
// window also calls this, through DadosCliente, to have an open query to insert into.
void TF_Solicita_Alteracao_Limite_Credito::AbreSolicitacoes()
{
    Q_Solicitacoes->Close();
    Q_Solicitacoes->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(Variant(numeroDe(edtCliente->Text())));
    Q_Solicitacoes->ParamByName(QStringLiteral("DATA_INICIO")).SetValue(Variant(dataDe(edtDataInicial)));
    Q_Solicitacoes->ParamByName(QStringLiteral("DATA_FINAL")).SetValue(Variant(dataDe(edtDataFinal)));
    Q_Solicitacoes->Open();
}

// The query is opened before the base class shows the form. The permission check comes last, and a
// refused user gets the message before the window closes.
void TF_Solicita_Alteracao_Limite_Credito::FormShow(QObject *Sender)
{
    AbreSolicitacoes();
    TF_EntryGrid5::FormShow(Sender);
    Q_ValidaUsuario->Close();
    Q_ValidaUsuario->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    Q_ValidaUsuario->Open();
    const QString recusa = VerificaPermissaoSolicitacao(
        !Q_ValidaUsuario->IsEmpty(), Q_ValidaUsuario->FieldByName(QStringLiteral("ATIVAR_CONTROLE_ANALI_CREDITO")).AsInteger(),
        Q_ValidaUsuario->FieldByName(QStringLiteral("SOLICITAR_CREDITO")).AsInteger());
    if (recusa.isEmpty())
        return;
    Dialogs::MessageDlg(recusa, MsgDlgType::Error, mbOK);
    // Closing is queued so that it happens once control is back in the event loop, not while the
    // form is still inside its own show handler.
    QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

void TF_Solicita_Alteracao_Limite_Credito::B_LocalizaClick(QObject *Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    AbreSolicitacoes();
    AtualizaRotuloCliente();
}

void TF_Solicita_Alteracao_Limite_Credito::AtualizaRotuloCliente()
{
    const qint64 codigo = numeroDe(edtCliente->Text());
    if (codigo == 0) {
        lbCliente->SetCaption(QStringLiteral("< Todos >"));
        return;
    }
    lbCliente->SetCaption(ValorSQL("SELECT RAZAO_SOCIAL FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = CAST(:C AS NUMERIC)",
                                   {{"C", Variant(codigo)}})
                              .toString());
}

// Code 0 skips the lookup, since it stands for all customers. An unknown code is reported, the
// field is emptied and the focus returns to it; an empty field reads as 0 again, so a search made
// then covers all customers.
void TF_Solicita_Alteracao_Limite_Credito::edtClienteExit(QObject *)
{
    const qint64 codigo = numeroDe(edtCliente->Text());
    if (codigo != 0
        && ValorSQL("SELECT COUNT(*) FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE = CAST(:C AS NUMERIC)", {{"C", Variant(codigo)}})
                   .toInt()
               == 0) {
        Dialogs::MessageDlg(QStringLiteral("Cliente não Cadastrado no Sistema!"), MsgDlgType::Warning, mbOK);
        edtCliente->clear();
        FocaControle(edtCliente);
        return;
    }
    AtualizaRotuloCliente();
}

void TF_Solicita_Alteracao_Limite_Credito::B_ClienteSolicitaLimiteClick(QObject *)
{
    const Variant v = pesquisaCliente();
    if (v.isNull())
        return;
    edtCliente->SetText(v.toString());
    AtualizaRotuloCliente();
}

void TF_Solicita_Alteracao_Limite_Credito::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    Detalhe->NovoRegistro(Q_Solicitacoes);
    // Searches again once the detail call returns, so the list is read afresh from the database.
    // The new request shows up only if its date and customer fit the filters.
    B_LocalizaClick(Sender);
}

void TF_Solicita_Alteracao_Limite_Credito::B_AlteraClick(QObject *Sender)
{
    // A double click on the grid also arrives here, so there may be no row to edit; the detail
    // window needs a current one.
    if (!Q_Solicitacoes->Active() || Q_Solicitacoes->IsEmpty())
        return;
    TF_EntryGrid5::B_AlteraClick(Sender);
    Detalhe->AlteraRegistro(Q_Solicitacoes);
}

void TF_Solicita_Alteracao_Limite_Credito::B_ExcluiClick(QObject *Sender)
{
    if (!Q_Solicitacoes->Active() || Q_Solicitacoes->IsEmpty())
        return;
    TF_EntryGrid5::B_ExcluiClick(Sender);
    Detalhe->ExcluiRegistro(Q_Solicitacoes);
}

// --- One request ----------------------------------------------------------------------------------

TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(TF_Solicita_Alteracao_Limite_Credito *Lista)
    : TF_DetailGrid5(Lista), lista_(Lista)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Solicita_Alteracao_Limite_Credito_Detalhe"));
    SetCaption(QStringLiteral("Detalhes Solicitação de Limite de Crédito"));
    Q_Situacao_Cliente = new Query(QStringLiteral("Data_Base"), this);
    Q_Situacao_Cliente->setObjectName(QStringLiteral("Q_Situacao_Cliente"));
    Q_Situacao_Cliente->SQL.SetText(QString::fromUtf8(SituacaoCliente));

    Panel *p = Client();
    DBE_Codigo = new DBEdit(p, QStringLiteral("DBE_Codigo"), nullptr, QStringLiteral("CODIGO_CLIENTE"));
    B_ProcuraCliente = new SpeedButton(p, QStringLiteral("B_ProcuraCliente"), QStringLiteral("..."));
    p->AddRow(QStringLiteral("Cliente"), Linha(p, {DBE_Codigo, B_ProcuraCliente}));
    LigaTeclaF3(DBE_Codigo, B_ProcuraCliente);
    lbDocumento = new Label(p, QStringLiteral("lbDocumento"), QStringLiteral("CNPJ "));
    DBE_CGC = new DBEdit(p, QStringLiteral("DBE_CGC"), nullptr, QStringLiteral("CGC"));
    p->AddRow(Linha(p, {lbDocumento, DBE_CGC}));
    lbNome = new Label(p, QStringLiteral("lbNome"), QStringLiteral("Razão Social "));
    DBE_RazaoSocial = new DBEdit(p, QStringLiteral("DBE_RazaoSocial"), nullptr, QStringLiteral("RAZAO_SOCIAL"));
    p->AddRow(Linha(p, {lbNome, DBE_RazaoSocial}));
    DBE_Fantasia = Campo(p, QStringLiteral("DBE_Fantasia"), QStringLiteral("Fantasia"), QStringLiteral("NOME_FANTAZIA"));
    for (DBEdit *e : {DBE_CGC, DBE_RazaoSocial, DBE_Fantasia})
        e->SetReadOnly(true);
    DBE_Data = Campo(p, QStringLiteral("DBE_Data"), QStringLiteral("Data"), QStringLiteral("DATA"));
    DBE_Usuario = Campo(p, QStringLiteral("DBE_Usuario"), QStringLiteral("Usuário"), QStringLiteral("USUARIO"));
    DBE_Origem = Campo(p, QStringLiteral("DBE_Origem"), QStringLiteral("Origem"), QStringLiteral("ORIGEM_SOLICITACAO"));
    for (DBEdit *e : {DBE_Data, DBE_Usuario, DBE_Origem})
        e->SetReadOnly(true);
    DBE_ValorSolicitado = Campo(p, QStringLiteral("DBE_ValorSolicitado"), QStringLiteral("Limite Solicitado"),
                                QStringLiteral("VALOR_SOLICITADO"));
    DBM_Motivo = Campo<DBMemo>(p, QStringLiteral("DBM_Motivo"), QStringLiteral("Motivo"), QStringLiteral("MOTIVO"));
    LimitaTexto(DBM_Motivo, 128);

    Panel *esta = Grupo(p, QStringLiteral("Esta Solicitação"));
    lbSituacaoSolicitacao = new Label(esta, QStringLiteral("lbSituacaoSolicitacao"), QString());
    esta->AddRow(QStringLiteral("Situação"), lbSituacaoSolicitacao);
    gbSituacao = Grupo(p, QStringLiteral("Situação do Cliente"));
    lbTituloRede = new Label(gbSituacao, QStringLiteral("lbTituloRede"), QStringLiteral("Rede"));
    gbSituacao->AddRow(QString(), Linha(gbSituacao, {new Label(gbSituacao, QStringLiteral("lbTituloCliente"), QStringLiteral("Cliente")),
                                                     lbTituloRede}));
    const char *linhas[] = {"Limite p/ Pedido", "Limite Crédito", "Tolerância Categ.", "Débito", "Pedidos Pendentes", "Saldo"};
    // The position in `linhas` is the key: MostraSituacao fills Situacao[i] from entry i of its
    // own column list, so both lists must keep the same order and length. Rows 3 and 4, debts and
    // pending orders, are red; the others are dark blue.
    for (int i = 0; i < 6; ++i) {
        LinhaSituacao l{new Label(gbSituacao, QStringLiteral("lbCliente%1").arg(i), QString()),
                        new Label(gbSituacao, QStringLiteral("lbRede%1").arg(i), QString())};
        for (Label *lb : {l.Cliente, l.Rede}) {
            lb->setMinimumWidth(120);
            lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            pintaTexto(lb, i == 3 || i == 4 ? QColor(Qt::red) : QColor(0, 0, 0x80));
        }
        gbSituacao->AddRow(QString::fromUtf8(linhas[i]), Linha(gbSituacao, {l.Cliente, l.Rede}));
        Situacao.push_back(l);
    }
    lbSituacaoCliente = new Label(gbSituacao, QStringLiteral("lbSituacaoCliente"), QString());
    gbSituacao->AddRow(QStringLiteral("Situação"), lbSituacaoCliente);

    DBE_Codigo->OnExit = [this](QObject *s) { DBE_CodigoExit(s); };
    B_ProcuraCliente->OnClick = [this](QObject *s) { B_ProcuraClienteClick(s); };
    FirstTabField = DBE_Codigo;
    resize(560, 620);
}

// Starts a request for a given customer and origin. The list must be opened first because the new
// row is inserted into its query, and the pending values must be set before NovoRegistro because
// FormShow reads them. The flag stays set until FormClose accepts the closing.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(const QString &AOrigem, const Variant &ACodigoCliente)
{
    lista_->AbreSolicitacoes();
    origemPendente_ = AOrigem;
    clientePendente_ = ACodigoCliente;
    fixaCliente_ = true;
    NovoRegistro(lista_->Q_Solicitacoes);
}

// Prepares the window for the state of the row: a preset customer is filled in and locked, a
// stored request keeps its customer, and an approved one has its amount, motive and save controls
// locked as well. The customer has to be in the row before MostraSituacao, which takes the code
// from there.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (!MainTable)
        return;
    // Runs after AfterInsert has set the manual origin and overwrites it: origin "PD" puts "PD" in
    // ORIGEM and "Pedido Desktop" in its text. DBE_CodigoExit is called by hand to fetch the
    // customer's names, since nobody leaves the field.
    if (fixaCliente_) {
        MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(clientePendente_);
        MainTable->FieldByName(QStringLiteral("ORIGEM")).SetAsString(origemPendente_);
        MainTable->FieldByName(QStringLiteral("ORIGEM_SOLICITACAO")).SetAsString(DescricaoOrigemSolicitacao(origemPendente_));
        DBE_CodigoExit(DBE_Codigo);
        for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, DBE_Codigo, B_ProcuraCliente})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
    }
    // A stored request brings its person type from the select. DBE_CodigoExit does not copy the
    // type into a new row, so for a preset customer the value here is empty and the labels and
    // mask it has just set stay in place.
    ConfiguraTipoPessoa(MainTable->FieldByName(QStringLiteral("TIPO_PESSOA")).AsString());
    if (MainTable->State() == DataSetState::Edit) {
        for (QWidget *w : std::initializer_list<QWidget *>{DBE_Codigo, B_ProcuraCliente, B_Novo})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
        // An approved request is only shown.
        if (MainTable->FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("A")) {
            for (QWidget *w : std::initializer_list<QWidget *>{DBE_ValorSolicitado, DBM_Motivo, B_Grava})
                w->setEnabled(false);
            Grava1->SetEnabled(false);
        }
    }
    MostraSituacao();
    // A locked field cannot take the focus, so it is set only when the customer may still be
    // chosen.
    if (DBE_Codigo->isEnabled())
        FocaControle(DBE_Codigo);
    if (MainTable->State() == DataSetState::Browse)
        DBE_CodigoExit(DBE_Codigo);
}

// Shows the credit figures of the row's customer. The balance is credit plus tolerance minus both
// debts: a credit of 10,000 with debts of 2,500 and pending orders of 1,500 leaves 6,000.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::MostraSituacao()
{
    Q_Situacao_Cliente->Close();
    Q_Situacao_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
        .SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    // No order category applies to a request, so the parameter is null; the tolerance lookup then
    // finds nothing and the query counts it as 0.
    Q_Situacao_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetValue(Variant());
    Q_Situacao_Cliente->Open();
    // Without a customer row the figures are left blank, so that missing data does not look like
    // an amount of 0.00.
    const auto valor = [this](const char *coluna) {
        return Q_Situacao_Cliente->IsEmpty()
                   ? QString()
                   : FormatFloat(QStringLiteral("#,###,###,##0.00"), Q_Situacao_Cliente->FieldByName(QLatin1String(coluna)).AsFloat());
    };
    const char *cliente[] = {"VALOR_LIMITE_PEDIDO", "VALOR_CREDITO_TOTAL", "VALOR_TOLERANCIA_CTG",
                             "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO"};
    for (std::size_t i = 0; i < Situacao.size(); ++i) {
        Situacao[i].Cliente->SetCaption(valor(cliente[i]));
        // The order limit has a network figure of its own, the highest limit among the customers
        // registered under the head office's document. The remaining rows use the same column on
        // both sides.
        Situacao[i].Rede->SetCaption(valor(i == 0 ? "VALOR_LIMITE_PEDIDO_REDE" : cliente[i]));
    }
    lbSituacaoCliente->SetCaption(Q_Situacao_Cliente->IsEmpty() ? QString()
                                                                : Q_Situacao_Cliente->FieldByName(QStringLiteral("DESCRICAO_SITUACAO")).AsString());
    // The network's column only for a customer with a head office.
    const bool rede = !Q_Situacao_Cliente->IsEmpty()
                      && !Q_Situacao_Cliente->FieldByName(QStringLiteral("CGC_MATRIZ")).AsString().trimmed().isEmpty();
    lbTituloRede->setVisible(rede);
    for (const LinhaSituacao &l : Situacao)
        l.Rede->setVisible(rede);
    const QString situacao = MainTable->FieldByName(QStringLiteral("INFO_SITUACAO")).AsString();
    lbSituacaoSolicitacao->SetCaption(situacao);
    pintaTexto(lbSituacaoSolicitacao, situacao == QLatin1String("Pendente") ? QColor(Qt::red) : QColor(0, 0, 0x80));
}

// Refreshes the document and names in the row from the customer code. A code without a customer
// clears them, so the data of a previously chosen customer does not remain. Other methods call
// this directly after setting the code themselves.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DBE_CodigoExit(QObject *)
{
    if (!MainTable)
        return;
    const auto c = AbreSQL(ClienteDoCodigo, {{"CODIGO_CLIENTE", MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()}});
    // Fields can be written only while the row is being edited or inserted, so a row that is
    // merely browsed is switched to edit first.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    for (const char *coluna : {"CGC", "RAZAO_SOCIAL", "NOME_FANTAZIA"}) {
        Field &f = MainTable->FieldByName(QLatin1String(coluna));
        if (c->IsEmpty())
            f.Clear();
        else
            f.SetValue(c->FieldByName(QLatin1String(coluna)).Value());
    }
    ConfiguraTipoPessoa(c->IsEmpty() ? QString() : c->FieldByName(QStringLiteral("TIPO_PESSOA")).AsString());
}

// Writes the chosen code into the row, then runs the exit handler and the situation query, in that
// order, because both read the code from the row. Nothing happens while the customer is locked.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::B_ProcuraClienteClick(QObject *)
{
    if (!B_ProcuraCliente->isEnabled() || !MainTable)
        return;
    const Variant v = pesquisaCliente();
    if (v.isNull())
        return;
    MainTable->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(v);
    DBE_CodigoExit(DBE_Codigo);
    MostraSituacao();
}

// "F" gives the labels and mask of a CPF, "J" those of a CNPJ; any other value, empty included,
// leaves the current ones. The 0 in the mask's second part keeps the punctuation out of the field:
// 11122233344 is stored and displayed as 111.222.333-44.
void TF_Solicita_Alteracao_Limite_Credito_Detalhe::ConfiguraTipoPessoa(const QString &TipoPessoa)
{
    if (!MainTable)
        return;
    Field &cgc = MainTable->FieldByName(QStringLiteral("CGC"));
    if (TipoPessoa == QLatin1String("F")) {
        lbDocumento->SetCaption(QStringLiteral("CPF "));
        lbNome->SetCaption(QStringLiteral("Nome "));
        cgc.SetEditMask(QStringLiteral("999.999.999-99;0;_"));
    } else if (TipoPessoa == QLatin1String("J")) {
        lbDocumento->SetCaption(QStringLiteral("CNPJ "));
        lbNome->SetCaption(QStringLiteral("Razão Social "));
        cgc.SetEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    }
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    // The base class may refuse the closing. The window then stays open on the same row, so its
    // locks and the preset customer must remain.
    if (Action == CloseAction::None)
        return;
    // Undoes whatever FormShow may have locked, without checking which case applied. Otherwise the
    // next request opened in this same window would inherit the locks of an approved one, or the
    // customer preset by DadosCliente.
    fixaCliente_ = false;
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, DBE_Codigo, B_ProcuraCliente, DBE_ValorSolicitado, DBM_Motivo, B_Grava})
        w->setEnabled(true);
    B_ProcuraCliente->setVisible(true);
    Novo1->SetEnabled(true);
    Grava1->SetEnabled(true);
}
