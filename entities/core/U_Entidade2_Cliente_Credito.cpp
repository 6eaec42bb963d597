/*
 * Builds the credit section of the customer window and runs its buttons: a limit panel, a list of
 * limit requests and a list of documents. The constructor sets up both lists with their write
 * conditions and events, Abre loads them, and the events bring every change of row or state back
 * to AtualizaBotoes. The add, change and delete clicks first have the customer saved through
 * GravaAntesDoFilho, then pass the list to one of two line windows, which edit its current row as
 * MainTable. Deletions test the stored row before they start, and the lists' delete statements
 * repeat that test at the moment of writing.
 */
#include "entities/core/U_Entidade2_Cliente_Credito.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Simulador_Credito.h"
#include "entities/core/U_Solicita_Alteracao_Limite_Credito.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QLayout>

using EditoresCliente::Editando;

namespace {

constexpr int Contendo = 3;

// The situation is joined from the left, so a request without one still appears, with a blank code
// and description. The highest ID comes first, which is the same order AtualizaBotoes uses to find
// the newest request.
const char *const Limite = R"(SELECT /*PRG#4358*/ L.*,
       CASE L.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'E' THEN 'Em avaliação' WHEN 'A' THEN 'Aprovada'
                       WHEN 'C' THEN 'Recusada' END AS DESC_SITUACAO,
       S.CODIGO_SITUACAO,
       S.DESCRICAO
  FROM KAVRO_FIN.LIMITE_SOLICITACAO L
  LEFT JOIN KAVRO_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = L.SEQUENCIAL_SITUACAO_CLIENTE
 WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY L.ID_LIMITE_SOLICITACAO DESC)";
// CODIGO_SITUACAO and DESCRICAO come from the join and are not columns written here. What is
// stored of the situation is SEQUENCIAL_SITUACAO_CLIENTE, which Q_LimiteBeforePost derives from
// the typed code. VALOR_APROVADO is shown in the grid but is not in this list either.
const TabelaGravada TabelaLimite{"KAVRO_FIN.LIMITE_SOLICITACAO",
                                 {"ID_LIMITE_SOLICITACAO"},
                                 {{"DATA"}, {"USUARIO"}, {"VALOR_SOLICITADO"}, {"SITUACAO"}, {"DATA_SITUACAO"},
                                  {"VALOR_ANTERIOR"}, {"MOTIVO"}, {"CODIGO_CLIENTE"}, {"OBSERVACAO"},
                                  {"SEQUENCIAL_SITUACAO_CLIENTE"}},
                                 "/*PRG#4358*/"};

// DESCRICAO belongs to the document type, not to the customer's document. While a row is being
// added, DBE_DocumentoExit fills it for display, and the reopened list then reads it from the
// join.
const char *const Documentacao = R"(SELECT /*PRG#4358*/ D.*,
       T.DESCRICAO
  FROM KAVRO_FIN.CLIENTE_DOCUMENTOS D
  LEFT JOIN KAVRO_FIN.TIPO_CADASTRO_DOCUMENTO T ON T.ID_TIPO_CADASTRO_DOCUMENTO = D.ID_TIPO_CADASTRO_DOCUMENTO
 WHERE D.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY D.ID_CLIENTE_DOCUMENTO)";
const TabelaGravada TabelaDocumentacao{"KAVRO_FIN.CLIENTE_DOCUMENTOS",
                                       {"ID_CLIENTE_DOCUMENTO"},
                                       {{"CODIGO_CLIENTE", nullptr, nullptr, true},
                                        {"ID_TIPO_CADASTRO_DOCUMENTO", nullptr, nullptr, true},
                                        {"DATA_VENCIMENTO"},
                                        {"DATA_ENTREGA"},
                                        {"USUARIO"}},
                                       "/*PRG#4358*/"};

// The zeros in the mask force one whole digit and two decimals, so half a unit shows as 0.50 and
// nothing as 0.00, with the locale's separators.
const char *const FormatoValor = "###,###,##0.00";

// The customer window's row (the line windows bind to its lists).
Query *clienteAberto()
{
    // Null while no customer window exists, so callers must test the result before they read a
    // field.
    return F_Entidade2_Cliente ? F_Entidade2_Cliente->qryCliente : nullptr;
}

// The document type of the code typed, when it belongs to the customer's registration type.
std::unique_ptr<Query> tipoDocumento(const Variant &Tipo)
{
    Query *c = clienteAberto();
    // A null type or a null registration type makes its comparison never true, so the query comes
    // back open but empty, and callers test IsEmpty for a refusal. The casts let a code typed as
    // text be compared with a number; text that is not numeric makes the query fail instead of
    // finding nothing.
    return AbreSQL("SELECT /*PRG#4358*/ DESCRICAO, PRAZO_ENTREGA FROM KAVRO_FIN.TIPO_CADASTRO_DOCUMENTO "
                   "WHERE ID_TIPO_CADASTRO_DOCUMENTO = CAST(:TIPO AS NUMERIC) AND ID_TIPO_CADASTRO = CAST(:CADASTRO AS NUMERIC)",
                   {{"TIPO", Tipo}, {"CADASTRO", c ? c->FieldByName(QStringLiteral("ID_TIPO_CADASTRO")).Value() : Variant()}});
}

// The list's modify and delete statements find the row only while it still meets
// their condition; otherwise the write fails as one changed by another user.
void condicionaGravacao(Query *Lista, const TabelaGravada &Tabela, const char *Altera, const char *Exclui)
{
    // The extra condition is simply appended, which works because the generated statements end in
    // their WHERE clause. The :OLD_ parameters stand for the values the row was read with.
    // Nullable columns need IS NOT DISTINCT FROM: an open document has a null DATA_ENTREGA, and a
    // plain "=" against null would match no row, so its delivery could not be written.
    const ComandosRegistro comandos = ComandosDaTabela(Tabela);
    Lista->UpdateObject()->ModifySQL.SetText(comandos.Altera + QStringLiteral(" AND ") + QLatin1String(Altera));
    Lista->UpdateObject()->DeleteSQL.SetText(comandos.Exclui + QStringLiteral(" AND ") + QLatin1String(Exclui));
}

bool vazio(const Field &F)
{
    // Blanks alone count as empty, but a limit of 0 does not, because it reads as the text "0".
    return F.AsString().trimmed().isEmpty();
}

} // namespace

void CriaCreditoCliente(TF_Entidade2_Cliente &Janela)
{
    // The pointer is not kept here. The part holds on to the window it is given and creates its
    // lists and line windows with that window as their owner.
    new CreditoCliente(Janela);
}

CreditoCliente::CreditoCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("CreditoCliente"));

    panLimiteCredito = Grupo(Janela.Aba(AbaCliente::DadosPessoais), QStringLiteral("Limite de Crédito"));
    panLimiteCredito->setObjectName(QStringLiteral("panLimiteCredito"));
    DBE_LimiteVigencia = new DBEdit(panLimiteCredito, QStringLiteral("DBE_LimiteVigencia"), nullptr, QStringLiteral("LIMITE_CREDITO"));
    DBE_LimiteCliente = new DBEdit(panLimiteCredito, QStringLiteral("DBE_LimiteCliente"), nullptr,
                                   QStringLiteral("LIMITE_CREDITO_AJUSTADO"));
    DBT_Situacao = new DBEdit(panLimiteCredito, QStringLiteral("DBT_Situacao"), nullptr, QStringLiteral("INFO_SITUACAO"));
    B_SolicitarCredito = new SpeedButton(panLimiteCredito, QStringLiteral("B_SolicitarCredito"), QStringLiteral("Solicitar Crédito"),
                                         QStringLiteral("Criar Solicitação de Crédito"));
    panLimiteCredito->AddRow(QStringLiteral("Limite Crédito"),
                             Linha(panLimiteCredito, {DBE_LimiteVigencia,
                                                      new Label(panLimiteCredito, QStringLiteral("lbVigencia"), QStringLiteral("(Em vigência)")),
                                                      DBE_LimiteCliente, DBT_Situacao, B_SolicitarCredito}));
    B_SolicitarCredito->OnClick = [this](QObject *s) { B_SolicitarCreditoClick(s); };

    TabSheet *ts = Janela.Aba(AbaCliente::Credito);
    Panel *solicitacoes = Grupo(ts, QStringLiteral("Solicitações de Limite de Crédito"));
    Q_Limite = Consulta(&Janela, QStringLiteral("Q_Limite"), QString::fromUtf8(Limite), TabelaLimite);
    Q_Limite->AfterInsert += [this](DataSet &q) {
        // The key is drawn from the sequence as soon as the row is inserted, not when it is saved.
        // A request that is cancelled therefore leaves a gap in the numbers, which is harmless
        // since only their order matters here.
        q.FieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_LIMITE_SOLICITACAO")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        // The server's clock is read once for both dates, so a new request has exactly the same
        // DATA and DATA_SITUACAO, and a wrong clock on the workstation has no effect.
        const DateTime agora = RetornaDataHoraServidor();
        q.FieldByName(QStringLiteral("DATA")).SetAsDateTime(agora);
        q.FieldByName(QStringLiteral("DATA_SITUACAO")).SetAsDateTime(agora);
        q.FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
        q.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("P"));
    };
    Q_Limite->BeforePost += [this](DataSet &) { Q_LimiteBeforePost(); };
    // The situation is the credit analysis's: a request is changed only while it
    // still has the situation it was read with, and deleted only while pending
    // (another clerk may have answered it since the list was read).
    condicionaGravacao(Q_Limite, TabelaLimite, "SITUACAO IS NOT DISTINCT FROM :OLD_SITUACAO", "SITUACAO = 'P'");
    // The format is set on the fields after opening, when the result's fields are there to receive
    // it.
    Q_Limite->AfterOpen += [](DataSet &q) {
        for (const char *c : {"VALOR_SOLICITADO", "VALOR_APROVADO"})
            q.FieldByName(QLatin1String(c)).SetDisplayFormat(QLatin1String(FormatoValor));
    };
    DBGrid_Limite = new DBGrid(solicitacoes, QStringLiteral("DBGrid_Limite"), Q_Limite);
    struct Coluna {
        const char *Campo, *Titulo;
        int Largura;
        const char *Formato = "";
    };
    // In this mask "nn" stands for minutes, since "mm" already means the month.
    const char *dataHora = "dd/mm/yyyy hh:nn";
    // The first entry must name Coluna: the element type of the list is deduced from it, and the
    // bare braces that follow are then converted to that type. An entry without a fourth value
    // gets the empty format.
    for (const Coluna &c : {Coluna{"DATA", "Data Solicitação", 130, dataHora}, {"USUARIO", "Usuário", 80},
                            {"DESCRICAO", "St Solicitada", 120}, {"VALOR_SOLICITADO", "Vlr Solicitado", 100, FormatoValor},
                            {"VALOR_APROVADO", "Vlr Aprovado", 100, FormatoValor}, {"DATA_SITUACAO", "Data Situação", 130, dataHora},
                            {"DESC_SITUACAO", "Situação", 90}, {"MOTIVO", "Motivo", 180}, {"OBSERVACAO", "Observação", 180}})
        DBGrid_Limite->AddColumn(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo), c.Largura, QLatin1String(c.Formato));
    // Rows are not typed in the grid. They change through the line window, where the rules about
    // what may be edited are applied.
    DBGrid_Limite->SetReadOnly(true);
    solicitacoes->AddRow(DBGrid_Limite);
    QWidget *barra = Barra(solicitacoes);
    b_adiciona_solicitacao = Botao(barra, QStringLiteral("b_adiciona_solicitacao"), QStringLiteral("Adiciona"));
    b_modifica_solicitacao = Botao(barra, QStringLiteral("b_modifica_solicitacao"), QStringLiteral("Modifica"));
    b_exclui_solicitacao = Botao(barra, QStringLiteral("b_exclui_solicitacao"), QStringLiteral("Exclui"));
    b_adiciona_solicitacao->OnClick = [this](QObject *s) { b_adiciona_solicitacaoClick(s); };
    b_modifica_solicitacao->OnClick = [this](QObject *s) { b_modifica_solicitacaoClick(s); };
    b_exclui_solicitacao->OnClick = [this](QObject *s) { b_exclui_solicitacaoClick(s); };

    Panel *documentos = Grupo(ts, QStringLiteral("Documentação"));
    Q_Documentacao = Consulta(&Janela, QStringLiteral("Q_Documentacao"), QString::fromUtf8(Documentacao), TabelaDocumentacao);
    // A delivery is registered once, and a delivered document is kept (another
    // clerk may have registered it since the list was read).
    condicionaGravacao(Q_Documentacao, TabelaDocumentacao, "DATA_ENTREGA IS NOT DISTINCT FROM :OLD_DATA_ENTREGA",
                       "DATA_ENTREGA IS NULL");
    Q_Documentacao->AfterInsert += [this](DataSet &q) {
        // Only the key and the customer are set here. The due date follows in the line window's
        // Grava, and DATA_ENTREGA and USUARIO stay empty until the delivery is registered.
        q.FieldByName(QStringLiteral("ID_CLIENTE_DOCUMENTO"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_DOCUMENTOS")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    DBGrid_Documentacao = new DBGrid(documentos, QStringLiteral("DBGrid_Documentacao"), Q_Documentacao);
    for (const Coluna &c : {Coluna{"ID_TIPO_CADASTRO_DOCUMENTO", "Código", 70}, {"DESCRICAO", "Documento", 240},
                            {"DATA_VENCIMENTO", "Vencimento", 130, dataHora}, {"DATA_ENTREGA", "Data Entrega", 130, dataHora},
                            {"USUARIO", "Usuário", 80}})
        DBGrid_Documentacao->AddColumn(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo), c.Largura, QLatin1String(c.Formato));
    DBGrid_Documentacao->SetReadOnly(true);
    documentos->AddRow(DBGrid_Documentacao);
    QWidget *barraDocumentos = Barra(documentos);
    b_Adiciona_Documento = Botao(barraDocumentos, QStringLiteral("b_Adiciona_Documento"), QStringLiteral("Adiciona"));
    b_Exclui_Documento = Botao(barraDocumentos, QStringLiteral("b_Exclui_Documento"), QStringLiteral("Exclui"));
    b_Registrar = Botao(barraDocumentos, QStringLiteral("b_Registrar"), QStringLiteral("Registrar"));
    b_Adiciona_Documento->OnClick = [this](QObject *s) { b_Adiciona_DocumentoClick(s); };
    b_Exclui_Documento->OnClick = [this](QObject *s) { b_Exclui_DocumentoClick(s); };
    b_Registrar->OnClick = [this](QObject *s) { b_RegistrarClick(s); };

    // AfterScroll is needed because the document buttons depend on the current row, and the other
    // events because they change the rows or their values. The handlers read both lists, so they
    // are attached only once both exist. Each of these events can cost a database read in
    // AtualizaBotoes, so avoid needless scrolling through the lists.
    for (Query *q : {Q_Limite, Q_Documentacao})
        for (DataSet::Event *ev : {&q->AfterOpen, &q->AfterScroll, &q->AfterPost, &q->AfterDelete, &q->AfterCancel})
            ev->Add(this, [this](DataSet &) { AtualizaBotoes(); });
    // Both windows are created once and reused for every row, so whatever they show outside the
    // bound fields must be reset in their FormShow.
    Solicitacao = Form::CreateForm<TF_Entidade2_Cliente_Solicitacao_Credito>(&Janela);
    Documento = Form::CreateForm<TF_Entidade2_Cliente_Documento_Credito>(&Janela);
}

int CreditoCliente::aprovacaoLimiteCredito() const
{
    // Without the detail window the answer is 0, which Abre and AtualizaBotoes treat as the
    // control being switched off. The setting is read again at each call and not cached.
    return F_Entidade2_Detalhe ? F_Entidade2_Detalhe->Config().AprovacaoLimiteCredito : 0;
}

void CreditoCliente::Abre()
{
    // With any value other than 1 the lists are not opened, which is why the rest of the class
    // tests Active before it reads a row.
    if (aprovacaoLimiteCredito() != 1)
        return;
    AbreLista(Q_Limite);
    AbreLista(Q_Documentacao);
}

// The panel by the sales parameters (the analysis control and the user's
// right to ask for credit); the tab's buttons by their rows.
void CreditoCliente::Habilita(bool Editavel)
{
    const Query *panel = janela.Q_ValidaPanel;
    // A closed or empty parameter query counts as "no" for both flags: the panel is hidden and
    // credit cannot be requested.
    const bool controle = panel->Active() && !panel->IsEmpty()
                          && panel->FieldByName(QStringLiteral("ATIVAR_CONTROLE_ANALI_CREDITO")).AsInteger() == 1;
    const bool solicita = panel->Active() && !panel->IsEmpty()
                          && panel->FieldByName(QStringLiteral("SOLICITAR_CREDITO")).AsInteger() == 1;
    // Hiding a parent in Qt hides its children too, so the panel and its editors disappear
    // together with the widget that holds them.
    panLimiteCredito->parentWidget()->setVisible(controle);
    const Query *c = janela.qryCliente;
    // One filled value is enough to allow a request. A customer with a LIMITE_CREDITO of 500 and
    // the other two fields blank passes, while one with all three blank, or no customer row at
    // all, does not.
    const bool semCredito = c->IsEmpty()
                            || (vazio(c->FieldByName(QStringLiteral("INFO_SITUACAO"))) && vazio(c->FieldByName(QStringLiteral("LIMITE_CREDITO")))
                                && vazio(c->FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO"))));
    B_SolicitarCredito->setEnabled(Editavel && solicita && !semCredito);
    // The adjusted limit is typed only for a new customer; the limit in force and the situation are shown.
    DBE_LimiteCliente->setEnabled(Editavel && c->State() == DataSetState::Insert);
    for (DBEdit *e : {DBE_LimiteVigencia, DBT_Situacao}) {
        e->SetReadOnly(true);
        e->setEnabled(false);
    }
    AtualizaBotoes();
}

void CreditoCliente::AtualizaBotoes()
{
    const bool editavel = janela.Editavel();
    // This also guards the pending test below, so an empty or closed list costs no query. That
    // test reads the table and not the list, whose cursor may be on an older row. Only the newest
    // request counts: with request 12 at 'A' and 15 at 'P' nothing can be added, but with 12 at
    // 'P' and 15 at 'C' it can.
    const bool solicitacoes = Q_Limite->Active() && !Q_Limite->IsEmpty();
    // While the newest request is pending no other is added.
    const bool pendente = solicitacoes && aprovacaoLimiteCredito() == 1
                          && ValorSQL("SELECT /*PRG#4358*/ SITUACAO FROM KAVRO_FIN.LIMITE_SOLICITACAO "
                                      "WHERE CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC) "
                                      "ORDER BY ID_LIMITE_SOLICITACAO DESC LIMIT 1",
                                      {{"CODIGO_CLIENTE", CodigoCliente()}})
                                     .toString()
                                 == QLatin1String("P");
    b_adiciona_solicitacao->setEnabled(editavel && !pendente);
    // Modifying stays possible whatever the situation, because for a stored request the line
    // window opens only the observation.
    b_modifica_solicitacao->setEnabled(editavel && solicitacoes);
    b_exclui_solicitacao->setEnabled(editavel && solicitacoes);
    const bool documento = Q_Documentacao->Active() && !Q_Documentacao->IsEmpty();
    // An undelivered document can be registered or deleted; once it has a delivery date both
    // buttons go off. The test is for the current row, so it changes as the user moves through the
    // list.
    const bool aEntregar = documento && Q_Documentacao->FieldByName(QStringLiteral("DATA_ENTREGA")).IsNull();
    b_Adiciona_Documento->setEnabled(editavel);
    b_Registrar->setEnabled(editavel && aEntregar);
    b_Exclui_Documento->setEnabled(editavel && aEntregar);
}

// --- "Solicitar Crédito" ---------------------------------------------------------------------

void CreditoCliente::B_SolicitarCreditoClick(QObject *)
{
    // A request needs the stored customer (and the request's own save commits).
    if (!B_SolicitarCredito->isEnabled() || !GravaAntesDoFilho())
        return;
    auto *lista = Form::CreateForm<TF_Solicita_Alteracao_Limite_Credito>(nullptr);
    F_Solicita_Alteracao_Limite_Credito = lista;
    // The window is created without an owner, so nothing else would free it. The destructor does
    // so on every way out, including an exception thrown inside OperaFilho.
    struct Libera {
        TF_Solicita_Alteracao_Limite_Credito *f;
        ~Libera() { f->Free(); }
    } libera{lista};
    OperaFilho(lista->Q_Solicitacoes, [&] { lista->Detalhe->DadosCliente(QStringLiteral("ES"), CodigoCliente()); });
    // The other window writes the request through its own query, so this list has to be read again
    // to show it. It is left alone if Abre never opened it.
    if (Q_Limite->Active())
        AbreLista(Q_Limite);
}

// --- Requests ------------------------------------------------------------------------------------

void CreditoCliente::Q_LimiteBeforePost()
{
    // The user types the code, but the table stores the situation's key, so the key is looked up
    // just before the row is posted. A blank code leaves the key untouched. The comparison is made
    // on text, so the code must be typed just as the stored one converts to text.
    const QString codigo = Q_Limite->FieldByName(QStringLiteral("CODIGO_SITUACAO")).AsString().trimmed();
    if (codigo.isEmpty())
        return;
    // An unregistered code stops the post with the conversion's error.
    const Variant s = ValorSQL("SELECT /*PRG#4358*/ SEQUENCIAL_SITUACAO_CLIENTE FROM KAVRO_FIN.SITUACAO_CLIENTE "
                               "WHERE CAST(CODIGO_SITUACAO AS VARCHAR) = :CODIGO",
                               {{"CODIGO", codigo}});
    Q_Limite->FieldByName(QStringLiteral("SEQUENCIAL_SITUACAO_CLIENTE")).SetAsFloat(StrToFloat(s.toString()));
}

void CreditoCliente::b_adiciona_solicitacaoClick(QObject *)
{
    // The enabled state is tested again because this public method can be called without going
    // through the button.
    if (!b_adiciona_solicitacao->isEnabled() || !GravaAntesDoFilho(Q_Limite))
        return;
    OperaFilho(Q_Limite, [this] { Solicitacao->NovoRegistro(Q_Limite); });
    // The reopened list shows what only the query can supply for the new row, such as
    // DESC_SITUACAO, and puts it in its place at the top.
    AbreLista(Q_Limite);
}

void CreditoCliente::b_modifica_solicitacaoClick(QObject *)
{
    if (!b_modifica_solicitacao->isEnabled() || Q_Limite->IsEmpty() || !GravaAntesDoFilho(Q_Limite))
        return;
    OperaFilho(Q_Limite, [this] { Solicitacao->AlteraRegistro(Q_Limite); });
}

void CreditoCliente::b_exclui_solicitacaoClick(QObject *)
{
    if (!b_exclui_solicitacao->isEnabled() || Q_Limite->IsEmpty())
        return;
    // The stored situation, not the one the list was read with.
    const QString lida = Q_Limite->FieldByName(QStringLiteral("SITUACAO")).AsString();
    // This test comes before GravaAntesDoFilho, so a refused deletion does not save the customer
    // as a side effect. If the request is answered between here and the write, the condition in
    // the delete statement still stops it.
    const QString situacao = ValorSQL("SELECT /*PRG#4358*/ SITUACAO FROM KAVRO_FIN.LIMITE_SOLICITACAO "
                                      "WHERE ID_LIMITE_SOLICITACAO = CAST(:ID AS NUMERIC)",
                                      {{"ID", Q_Limite->FieldByName(QStringLiteral("ID_LIMITE_SOLICITACAO")).Value()}})
                                 .toString();
    if (situacao != QLatin1String("P")) {
        Dialogs::ShowMessage(QStringLiteral("Solicitação não está pendente, não pode ser excluída!"));
        // The list is reloaded only when it was out of date. If it shows 'P' and the table holds
        // 'A', the user gets the message and then the current row; if both hold 'A', the message
        // is enough.
        if (situacao != lida)
            AbreLista(Q_Limite);
        return;
    }
    if (!GravaAntesDoFilho(Q_Limite))
        return;
    OperaFilho(Q_Limite, [this] { Solicitacao->ExcluiRegistro(Q_Limite); });
    AbreLista(Q_Limite);
}

// --- Documents ---------------------------------------------------------------------------------------

void CreditoCliente::b_Adiciona_DocumentoClick(QObject *)
{
    // A document is a child row of the stored customer, and the window's own save commits.
    if (!b_Adiciona_Documento->isEnabled() || !GravaAntesDoFilho(Q_Documentacao))
        return;
    OperaFilho(Q_Documentacao, [this] { Documento->NovoRegistro(Q_Documentacao); });
    AbreLista(Q_Documentacao);
}

void CreditoCliente::b_Exclui_DocumentoClick(QObject *)
{
    if (!b_Exclui_Documento->isEnabled() || Q_Documentacao->IsEmpty())
        return;
    // The stored delivery, not the one the list was read with.
    const bool lidaEntregue = !Q_Documentacao->FieldByName(QStringLiteral("DATA_ENTREGA")).IsNull();
    const bool entregue = !ValorSQL("SELECT /*PRG#4358*/ DATA_ENTREGA FROM KAVRO_FIN.CLIENTE_DOCUMENTOS "
                                    "WHERE ID_CLIENTE_DOCUMENTO = CAST(:ID AS NUMERIC)",
                                    {{"ID", Q_Documentacao->FieldByName(QStringLiteral("ID_CLIENTE_DOCUMENTO")).Value()}})
                               .isNull();
    // Either reading is enough to refuse. If another clerk registered the delivery after the list
    // was read, lidaEntregue is false and entregue true, so the message appears and the list is
    // reloaded to show the date.
    if (lidaEntregue || entregue) {
        Dialogs::ShowMessage(QStringLiteral("Documentação já foi entregue, não pode ser excluída!"));
        if (entregue != lidaEntregue)
            AbreLista(Q_Documentacao);
        return;
    }
    if (!GravaAntesDoFilho(Q_Documentacao))
        return;
    OperaFilho(Q_Documentacao, [this] { Documento->ExcluiRegistro(Q_Documentacao); });
    AbreLista(Q_Documentacao);
}

void CreditoCliente::b_RegistrarClick(QObject *)
{
    if (!b_Registrar->isEnabled() || Q_Documentacao->IsEmpty())
        return;
    // No line window is involved: the row is changed in the list, posted there, and GravaLista
    // then writes it. The update still requires the DATA_ENTREGA that was read, here null, so a
    // second clerk registering the same document finds no row and cannot overwrite the first
    // delivery. USUARIO therefore names who registered the delivery.
    Q_Documentacao->Edit();
    Q_Documentacao->FieldByName(QStringLiteral("DATA_ENTREGA")).SetAsDateTime(RetornaDataHoraServidor());
    Q_Documentacao->FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    Q_Documentacao->Post();
    GravaLista(Q_Documentacao);
    // The button goes off before the reload, and the list's AfterOpen then sets it again for the
    // row that is current.
    b_Registrar->setEnabled(false);
    AbreLista(Q_Documentacao);
}

// --- "Solicitação de Crédito" ----------------------------------------------------------------------

TF_Entidade2_Cliente_Solicitacao_Credito::TF_Entidade2_Cliente_Solicitacao_Credito(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Solicitacao_Credito"));
    SetCaption(QStringLiteral("Solicitação de Crédito"));
    Panel *p = Client();
    DBE_Data = Campo(p, QStringLiteral("DBE_Data"), QStringLiteral("Data Solicitação"), QStringLiteral("DATA"));
    DBE_Usuario = Campo(p, QStringLiteral("DBE_Usuario"), QStringLiteral("Usuário"), QStringLiteral("USUARIO"));
    for (DBEdit *e : {DBE_Data, DBE_Usuario})
        e->SetReadOnly(true);
    DBE_Valor = Campo(p, QStringLiteral("DBE_Valor"), QStringLiteral("Valor"), QStringLiteral("VALOR_SOLICITADO"));
    B_Simulador = new SpeedButton(p, QStringLiteral("B_Simulador"), QStringLiteral("Simulador"));
    // The simulator button goes beside the amount when that editor sits in a row with a layout,
    // and otherwise gets a row of its own.
    if (QWidget *linha = DBE_Valor->parentWidget(); linha && linha->layout())
        linha->layout()->addWidget(B_Simulador);
    else
        p->AddRow(B_Simulador);
    DBE_Situacao = Campo(p, QStringLiteral("DBE_Situacao"), QStringLiteral("St Solicitada"), QStringLiteral("CODIGO_SITUACAO"));
    sbSituacao = new SpeedButton(p, QStringLiteral("sbSituacao"), QStringLiteral("..."));
    lbSituacao = new Label(p, QStringLiteral("lbSituacao"), QString());
    p->AddRow(Linha(p, {sbSituacao, lbSituacao}));
    DBM_Observacao = Campo<DBMemo>(p, QStringLiteral("DBM_Observacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"));
    LigaTeclaF3(DBE_Situacao, sbSituacao);
    sbSituacao->OnClick = [this](QObject *s) { sbSituacaoClick(s); };
    DBE_Situacao->OnExit = [this](QObject *s) { DBE_SituacaoExit(s); };
    B_Simulador->OnClick = [this](QObject *s) { B_SimuladorClick(s); };
    FirstTabField = DBM_Observacao;
    resize(520, 330);
}

// Only a new request takes a value and a situation; a stored one only its observation.
void TF_Entidade2_Cliente_Solicitacao_Credito::FormShow(QObject *Sender)
{
    // The base runs first so that the enabled states and the focus set below have the last word.
    TF_DetailGrid2::FormShow(Sender);
    const bool inserindo = MainTable && MainTable->State() == DataSetState::Insert;
    // The list type is written out because the controls are of different classes, and a common
    // pointer type could not be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{DBE_Valor, DBE_Situacao, sbSituacao})
        w->setEnabled(inserindo);
    if (inserindo)
        FocaControle(DBE_Situacao);
    B_Simulador->setVisible(RetornaRamoAtividade(RetornaEmpresa().toDouble()) == QLatin1String("AGRI"));
    // The window is reused, so without this the label would still show the situation of the
    // request opened before.
    lbSituacao->SetCaption(MainTable ? MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString());
}

void TF_Entidade2_Cliente_Solicitacao_Credito::sbSituacaoClick(QObject *)
{
    if (!sbSituacao->isEnabled() || !MainTable)
        return;
    const Variant v = TF_PesquisaGlobal2->Open(QStringLiteral("SELECT /*PRG#4358*/ CODIGO_SITUACAO \"Código\", DESCRICAO "
                                                              "\"Descrição\" FROM KAVRO_FIN.SITUACAO_CLIENTE"),
                                               1, 2, Contendo, pgWordSearch);
    if (v.isNull())
        return;
    // The row must be in editing before its field can be set. Closing the look-up without a choice
    // has already returned above, so it does not put the row into editing.
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_SITUACAO")).SetAsString(v.toString());
    // Setting the field from code does not make the editor lose the focus, so its exit handler is
    // called by hand to refresh the description.
    DBE_SituacaoExit(DBE_Situacao);
}

void TF_Entidade2_Cliente_Solicitacao_Credito::DBE_SituacaoExit(QObject *)
{
    // The label is cleared first so that a blank code never keeps the old description. An unknown
    // code is not refused here and only leaves the label empty; the refusal comes when the row is
    // posted, in Q_LimiteBeforePost.
    lbSituacao->SetCaption(QString());
    const QString codigo = DBE_Situacao->Text().trimmed();
    if (codigo.isEmpty())
        return;
    lbSituacao->SetCaption(ValorSQL("SELECT /*PRG#4358*/ DESCRICAO FROM KAVRO_FIN.SITUACAO_CLIENTE "
                                    "WHERE CAST(CODIGO_SITUACAO AS VARCHAR) = :CODIGO",
                                    {{"CODIGO", codigo}})
                               .toString());
}

void TF_Entidade2_Cliente_Solicitacao_Credito::B_SimuladorClick(QObject *)
{
    if (!MainTable)
        return;
    ExecutaOnExit();
    TF_Simulador_Credito simulador(this);
    simulador.valor = MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO")).AsFloat();
    // The amount goes back only into a request whose value may change.
    const bool devolve = Editando(MainTable) && DBE_Valor->isEnabled();
    // For a stored request the simulator opens for calculation only, with its OK disabled. The
    // flag is worked out before the window is shown, so the button and the write after it follow
    // the same decision.
    simulador.B_OK->setEnabled(devolve);
    simulador.ShowModal();
    if (devolve)
        MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO")).SetAsFloat(simulador.valor);
}

// --- "Cliente - Documento Crédito" --------------------------------------------------------------------

TF_Entidade2_Cliente_Documento_Credito::TF_Entidade2_Cliente_Documento_Credito(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Documento_Credito"));
    SetCaption(QStringLiteral("Cliente - Documento Crédito"));
    DBE_Documento = Codigo(Client(), QStringLiteral("DBE_Documento"), QStringLiteral("Documento"),
                           QStringLiteral("ID_TIPO_CADASTRO_DOCUMENTO"), QStringLiteral("DESCRICAO"));
    sbDocumento = BotaoDePesquisa(DBE_Documento);
    sbDocumento->OnClick = [this](QObject *s) { sbDocumentoClick(s); };
    DBE_Documento->OnExit = [this](QObject *s) { DBE_DocumentoExit(s); };
    FirstTabField = DBE_Documento;
    resize(480, 140);
}

void TF_Entidade2_Cliente_Documento_Credito::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // This comes after the base FormShow so that nothing set there turns the command back on. The
    // window then serves only the one document it was opened for.
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    Novo1->SetEnabled(false);
}

void TF_Entidade2_Cliente_Documento_Credito::sbDocumentoClick(QObject *)
{
    Query *c = clienteAberto();
    if (!sbDocumento->isEnabled() || !MainTable || !c)
        return;
    // The look-up query is shared, so it is closed before its text is replaced, and the parameters
    // are set only after the new text has defined them. Types the customer already has are left
    // out: with types 1, 2 and 3 in the registration type and 2 already filed, the list offers 1
    // and 3.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT /*PRG#4358*/ T.DESCRICAO \"Descrição\", T.ID_TIPO_CADASTRO_DOCUMENTO \"Código\" "
        "FROM KAVRO_FIN.TIPO_CADASTRO_DOCUMENTO T WHERE T.ID_TIPO_CADASTRO = CAST(:ID_TIPO_CADASTRO AS NUMERIC) "
        "AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_DOCUMENTOS D WHERE D.ID_TIPO_CADASTRO_DOCUMENTO = "
        "T.ID_TIPO_CADASTRO_DOCUMENTO AND D.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)) "
        "AND T.DESCRICAO LIKE :wordsearch ORDER BY T.ID_TIPO_CADASTRO_DOCUMENTO"));
    TF_PesquisaGlobal->Query->ParamByName(QStringLiteral("ID_TIPO_CADASTRO")).SetValue(c->FieldByName(QStringLiteral("ID_TIPO_CADASTRO")).Value());
    TF_PesquisaGlobal->Query->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(c->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    // Counted from 1 in the select list, this is the "Código" column, the value stored in the row.
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant v = TF_PesquisaGlobal->Open();
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("ID_TIPO_CADASTRO_DOCUMENTO")).SetValue(v);
    // As the field was set from code, the exit handler is called directly to check the type and
    // fill in its description.
    DBE_DocumentoExit(DBE_Documento);
}

void TF_Entidade2_Cliente_Documento_Credito::DBE_DocumentoExit(QObject *)
{
    if (!MainTable)
        return;
    const QString codigo = DBE_Documento->Text().trimmed();
    // A blank code is passed as null, which matches no type, so leaving the editor empty is
    // refused in the same way as a wrong code.
    const auto t = tipoDocumento(codigo.isEmpty() ? Variant() : Variant(codigo));
    if (t->IsEmpty()) {
        Dialogs::ShowMessage(QStringLiteral("Este documento não pertence ao tipo de cadastro informado no cliente !"));
        FocaControle(DBE_Documento);
        // Abort ends the action that made the editor lose the focus without a second message,
        // since the reason has already been shown.
        throw Abort();
    }
    // A row that is only being viewed is not touched. The description is for display and is not
    // among the columns written to the table.
    if (Editando(MainTable))
        MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetValue(t->FieldByName(QStringLiteral("DESCRICAO")).Value());
}

void TF_Entidade2_Cliente_Documento_Credito::Grava()
{
    // Only a new document gets a due date, so saving an existing one later does not move it.
    // DateTime counts in days: with a PRAZO_ENTREGA of 10, a document saved at 14:30 is due ten
    // days later at 14:30. The type is read again here by the code in the row, and if none is
    // found the date is left as it is.
    if (MainTable && MainTable->State() == DataSetState::Insert) {
        const auto t = tipoDocumento(MainTable->FieldByName(QStringLiteral("ID_TIPO_CADASTRO_DOCUMENTO")).Value());
        if (!t->IsEmpty())
            MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO"))
                .SetAsDateTime(RetornaDataHoraServidor() + t->FieldByName(QStringLiteral("PRAZO_ENTREGA")).AsFloat());
    }
    // The base save comes last so that the due date is already in the row when it is written.
    TF_DetailGrid2::Grava();
}
