/*
 * Runs the lists of a sales agent, such as lines, regions, quotas and substitutes, and the payment
 * criteria, with the small windows that edit their rows. The constructor builds queries, checks,
 * editors, grids and buttons in that order, since the later steps use what the earlier ones made.
 * An add button first has the agent saved, then an editor, a search or a block statement changes
 * the list. Buffered changes are sent within the entity window's transaction behind a savepoint,
 * and the list is read again. The editors find their agent through the global agent window.
 */
#include "entities/roles/ListasRepresentante.h"

#include "entities/roles/RepresentanteListasSQL.h"
#include "entities/roles/U_Entidade2_Representante.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
namespace L = RepresentanteListasSQL;

// These pointers are set by the ListasRepresentante constructor and cleared by its destructor,
// except the last one, which is set only while one action on a payment criterion runs.
TF_Entidade2_RepresentanteCateg *F_Entidade2_RepresentanteCateg = nullptr;
TF_Entidade2_Representante_Detalhe_Linha *F_Entidade2_Representante_Detalhe_Linha = nullptr;
TF_Entidade2_Representante_Detalhe_Regiao *F_Entidade2_Representante_Detalhe_Regiao = nullptr;
TF_Entidade2_Representante_Detalhe_Especie_Cobranca *F_Entidade2_Representante_Detalhe_Especie_Cobranca = nullptr;
TF_Entidade2_Representante_Detalhe_Suplente *F_Entidade2_Representante_Detalhe_Suplente = nullptr;
TF_CriterioPagamentoComissao *F_CriterioPagamentoComissao = nullptr;

namespace {

// A button's action, only while it is enabled.
void quando(SpeedButton *Botao, std::function<void()> Acao)
{
    // The state is tested at each click, so a later SetEnabled counts. Botao and Acao are copied
    // into the handler because it outlives this call.
    Botao->OnClick = [Botao, Acao](QObject *) {
        if (Botao->Enabled())
            Acao();
    };
}

// Fails with a message of its own when the connection is not registered, so callers may use the
// reference without a test.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// The agent the editors work for (the agent window is open while they are).
Variant agenteDaJanela()
{
    // Without the agent window there is no agent to work for; the exception stops the look-up
    // before a statement is built with a wrong code.
    if (!F_Entidade2_Representante)
        throw Exception(QStringLiteral("A janela do agente não está aberta."));
    return F_Entidade2_Representante->CodigoRepresentante();
}

// The code as a plain number, for statements that take it through arg() in their text instead of a
// parameter.
qint64 codigoAgente()
{
    return agenteDaJanela().toInt64();
}

// Tells the user, puts the focus on the field to correct and ends the action with Abort. It never
// returns, and callers rely on that: the lines after a refusal may read a row that was just tested
// for existence. Campo may be null when the check has no field of its own.
[[noreturn]] void recusa(const QString &Mensagem, MsgDlgType Tipo, QWidget *Campo)
{
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    // A disabled or hidden field, as when its editor is closed, is not given the focus.
    if (Campo && Campo->isEnabled() && Campo->isVisible())
        Campo->setFocus(Qt::OtherFocusReason);
    throw Abort();
}

// A null query counts as not editing, so handlers can ask before a row has been attached to their
// window.
bool editando(const DataSet *q)
{
    return q && (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert);
}

// The row is new or the column holds another value than it was read with.
bool novoOuMudou(DataSet &q, const char *Coluna)
{
    const Field &f = q.FieldByName(QLatin1String(Coluna));
    // A new row always counts as changed. In an existing one, a column read as 5 and now 7 gives
    // true, and one changed to 7 and back to 5 gives false.
    return q.State() == DataSetState::Insert || f.Value() != f.OldValue();
}

// The first look-up dialog over a statement (with :WordSearch when searching by word).
Variant pesquisaGlobal(const QString &Sql, int Resultado, bool PorPalavra)
{
    // The dialog is shared, so the query left from its last use is closed before the statement is
    // replaced, and both options are set again each time.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = PorPalavra;
    return TF_PesquisaGlobal->Open();
}

// A look-up button of a record window: while its row is in edit, the value
// Escolhe gives (null: nothing chosen) goes into the field's column, then
// the field's exit runs.
void escolheNoEditor(Query *Linha, DBEdit *Campo, const std::function<Variant()> &Escolhe,
                     const std::function<void(QObject *)> &Saida)
{
    // Checked before the dialog opens, so the user is not asked for a value that could not be
    // stored.
    if (!editando(Linha))
        return;
    const Variant v = Escolhe();
    if (v.isNull())
        return;
    // The value goes into the row's column directly, so the control has to be reloaded to show it
    // and the exit handler called by hand to fill the columns that depend on the code.
    Linha->FieldByName(Campo->DataField()).SetValue(v);
    Campo->Reload();
    Saida(Campo);
}

// The same with the word-search look-up dialog over a statement.
void pesquisaNoEditor(TF_DetailGridBase *Editor, DBEdit *Campo, const QString &Sql, int Resultado,
                      const std::function<void(QObject *)> &Saida)
{
    // The inner lambda refers to Sql and Resultado by reference, which holds because
    // escolheNoEditor calls it before it returns. Only Saida is passed through unchanged.
    escolheNoEditor(
        Editor->MainTable, Campo, [&] { return TF_PesquisaGlobal2->Open(Sql, Resultado, 1, 1, pgWordSearch); }, Saida);
}

} // namespace

// --- Record windows ---------------------------------------------------------------------------

TF_EditorListaAgente::TF_EditorListaAgente(QWidget *Owner) : TF_DetailGrid2(Owner) {}

// Stores the editor's row inside the entity window's transaction and does not commit it. On
// failure the savepoint undoes the statements, the row goes back to edit and the error travels on
// to the caller.
void TF_EditorListaAgente::GravaDetalhe()
{
    // Comes before the savepoint, which needs an open transaction to stand in.
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_detalhe_agente"));
    try {
        // Post runs the list's BeforePost checks, so a refusal there also ends in the handler
        // below; ApplyUpdates then sends the buffered row to the database.
        if (editando(MainTable))
            MainTable->Post();
        MainTable->ApplyUpdates();
    } catch (...) {
        // After a successful Post the row is in browse state, and if ApplyUpdates then fails the
        // user must still be able to correct it. A row refused by Post is still in edit and is
        // left as it is.
        if (MainTable->State() == DataSetState::Browse && !MainTable->IsEmpty())
            MainTable->Edit();
        throw;
    }
    // Released first, and only then is the buffer marked as stored: CommitUpdates before an
    // accepted store would lose the pending change.
    ponto.Release();
    MainTable->CommitUpdates();
}

void TF_EditorListaAgente::Grava()
{
    // The exit handlers fill hidden columns, such as SEQUENCIAL_LINHA from the typed code, and may
    // refuse the row, so they have to run before the store.
    ExecutaOnExit();
    GravaDetalhe();
}

// Built on TF_DetailGrid5 and not on TF_EditorListaAgente, so this window does not store through
// GravaDetalhe; ListasRepresentante::edita takes care of the transaction after it.
TF_Entidade2_RepresentanteCateg::TF_Entidade2_RepresentanteCateg(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_RepresentanteCateg"));
    SetCaption(QStringLiteral("Categorias do Representante"));
    dbSequencialCateg = Codigo(Client(), QStringLiteral("dbSequencialCateg"), QStringLiteral("Código"),
                               QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"));
    psqCategoria = BotaoDePesquisa(dbSequencialCateg);
    psqCategoria->setObjectName(QStringLiteral("psqCategoria"));
    psqCategoria->OnClick = [this](QObject *) {
        escolheNoEditor(
            MainTable, dbSequencialCateg,
            [] {
                // The agent's code is read when the button is clicked, not when the window is
                // built, because the editor stays alive while the agent may change.
                return TF_PesquisaGlobal5->Open(QString::fromUtf8(L::PesquisaCategorias).arg(codigoAgente()), 1, 2, 1,
                                                pgWordSearch);
            },
            [this](QObject *s) { dbSequencialCategExit(s); });
    };
    // A typed code and one chosen in the dialog pass through the same handler, so the description
    // is filled alike.
    dbSequencialCateg->OnExit = [this](QObject *s) { dbSequencialCategExit(s); };
    ckDefault = Marca(Client(), QStringLiteral("ckDefault"), QStringLiteral("Categoria Padrão"), QStringLiteral("PADRAO"));
    FirstTabField = dbSequencialCateg;
}

void TF_Entidade2_RepresentanteCateg::dbSequencialCategExit(QObject *)
{
    // Leaving the field while the row is only being looked at must not write to it.
    if (!editando(MainTable))
        return;
    Field &codigo = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO"));
    // An emptied code takes its description with it, so the old name does not stay beside an empty
    // field.
    if (codigo.AsString().trimmed().isEmpty()) {
        descricao.Clear();
        return;
    }
    // Only a category with ativa = 1 gives its description. There is no refusal at this point; an
    // inactive one is stopped by the BeforePost check of Q_Categoria_Pedido.
    descricao.SetAsString(RetornaValorCampo(QStringLiteral("kavro_ven.categoria_pedido"), QStringLiteral("descricao"),
                                            QStringLiteral("sequencial_categoria_pedido"), QStringLiteral("ativa = 1"),
                                            codigo.Value())
                              .toString());
}

TF_Entidade2_Representante_Detalhe_Linha::TF_Entidade2_Representante_Detalhe_Linha(QWidget *Owner) : TF_EditorListaAgente(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Representante_Detalhe_Linha"));
    SetCaption(QStringLiteral("Detalhes Linha Entidade Representante"));
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Código"), QStringLiteral("CODIGO_LINHA"),
                     QStringLiteral("DESCRICAO_LINHA"));
    SpeedButton1 = BotaoDePesquisa(DBEdit1);
    SpeedButton1->OnClick = [this](QObject *) {
        // The search gets the agent and the line the row was read with. OldValue is used because
        // SEQUENCIAL_LINHA may already hold a new choice not yet stored.
        pesquisaNoEditor(this, DBEdit1,
                         QString::fromUtf8(L::PesquisaLinhas)
                             .arg(codigoAgente())
                             .arg(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).OldValue().toInt64()),
                         2, [this](QObject *s) { DBEdit1Exit(s); });
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    Campo(Client(), QStringLiteral("DBEdit2"), QStringLiteral("Desconto %"), QStringLiteral("DESCONTO"));
    Campo(Client(), QStringLiteral("DBEdit3"), QStringLiteral("Acréscimo %"), QStringLiteral("ACRESCIMO"));
    DBCheckBox1 = Marca(Client(), QStringLiteral("DBCheckBox1"), QStringLiteral("Principal"), QStringLiteral("PRINCIPAL"));
    FirstTabField = DBEdit1;
}

void TF_Entidade2_Representante_Detalhe_Linha::DBEdit1Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    const QString codigo = MainTable->FieldByName(QStringLiteral("CODIGO_LINHA")).AsString().trimmed();
    // An empty code ends here with the row unchanged.
    if (codigo.isEmpty())
        return;
    // The line of that code that the agent does not have yet (its own row's line is free).
    const auto linha = AbreSQL(R"(SELECT /* PRG #4379 */ L.SEQUENCIAL_LINHA, L.DESCRICAO
  FROM KAVRO_VEN.LINHA L
 WHERE L.CODIGO_LINHA = :CODIGO
   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.LINHA_REPRESENTANTE X
                    WHERE X.CODIGO_REPRESENTANTE = :AGENTE AND X.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA
                      AND X.SEQUENCIAL_LINHA <> :PROPRIA))",
                               {{"CODIGO", codigo},
                                {"AGENTE", agenteDaJanela()},
                                {"PROPRIA", MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).OldValue().isNull()
                                                ? Variant(0)
                                                : MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).OldValue()}});
    // One message covers both cases, because the query returns no row for an unknown code as well
    // as for a line already linked. The refusal throws, so the reads below have a row.
    if (linha->IsEmpty())
        recusa(QStringLiteral("Linha não cadastrada ou já vinculada ao agente!"), MsgDlgType::Error, DBEdit1);
    // The description is for display, the sequence is the link itself; both come from the same row
    // so that they cannot disagree.
    MainTable->FieldByName(QStringLiteral("DESCRICAO_LINHA")).SetValue(linha->FieldByName(QStringLiteral("DESCRICAO")).Value());
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).SetValue(linha->FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).Value());
}

TF_Entidade2_Representante_Detalhe_Regiao::TF_Entidade2_Representante_Detalhe_Regiao(QWidget *Owner) : TF_EditorListaAgente(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Representante_Detalhe_Regiao"));
    SetCaption(QStringLiteral("Detalhes Entidade Região Venda"));
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Setor"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                     QStringLiteral("NOME_SETOR"));
    b_setor = BotaoDePesquisa(DBEdit1);
    b_setor->setObjectName(QStringLiteral("b_setor"));
    DBEdit2 = Codigo(Client(), QStringLiteral("DBEdit2"), QStringLiteral("Região"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                     QStringLiteral("NOME_REGIAO"));
    b_regiao = BotaoDePesquisa(DBEdit2);
    b_regiao->setObjectName(QStringLiteral("b_regiao"));
    // Sectors are offered for the current agent; the exit handler then fetches the chosen sector's
    // name.
    b_setor->OnClick = [this](QObject *) {
        escolheNoEditor(
            MainTable, DBEdit1, [] { return pesquisaGlobal(QString::fromUtf8(L::PesquisaSetores).arg(codigoAgente()), 2, false); },
            [this](QObject *s) { DBEdit1Exit(s); });
    };
    // The region search also takes the sector of the row, so the sector has to be filled in first
    // for the search to offer its regions.
    b_regiao->OnClick = [this](QObject *) {
        escolheNoEditor(
            MainTable, DBEdit2,
            [this] {
                return pesquisaGlobal(QString::fromUtf8(L::PesquisaRegioes)
                                          .arg(codigoAgente())
                                          .arg(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_SETOR_VENDA")).AsFloat()),
                                      2, false);
            },
            [this](QObject *s) { DBEdit2Exit(s); });
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    FirstTabField = DBEdit1;
}

void TF_Entidade2_Representante_Detalhe_Regiao::DBEdit1Exit(QObject *)
{
    // The name follows whatever code the row holds, looked up again at each exit. This handler
    // refuses nothing.
    if (editando(MainTable))
        MainTable->FieldByName(QStringLiteral("NOME_SETOR"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.setor_venda"), QStringLiteral("nome"),
                                        QStringLiteral("sequencial_setor_venda"), QString(),
                                        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_SETOR_VENDA")).Value()));
}

void TF_Entidade2_Representante_Detalhe_Regiao::DBEdit2Exit(QObject *)
{
    // Works like the sector's handler. A region the agent already has is refused later, by the
    // BeforePost check of Q_Regiao_Venda.
    if (editando(MainTable))
        MainTable->FieldByName(QStringLiteral("NOME_REGIAO"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.regiao_venda"), QStringLiteral("nome"),
                                        QStringLiteral("sequencial_regiao_venda"), QString(),
                                        MainTable->FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).Value()));
}

TF_Entidade2_Representante_Detalhe_Especie_Cobranca::TF_Entidade2_Representante_Detalhe_Especie_Cobranca(QWidget *Owner)
    : TF_EditorListaAgente(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Representante_Detalhe_Especie_Cobranca"));
    SetCaption(QStringLiteral("Detalhe Cobrança Entidade Representante"));
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Código"), QStringLiteral("ID_ESPECIE_COBRANCA"),
                     QStringLiteral("DESCRICAO"));
    SpeedButton1 = BotaoDePesquisa(DBEdit1);
    SpeedButton1->OnClick = [this](QObject *) {
        // Only the agent goes into the statement here; the row's own charge kind is not passed,
        // unlike in the line editor.
        pesquisaNoEditor(this, DBEdit1, QString::fromUtf8(L::PesquisaEspecies).arg(codigoAgente()), 1,
                         [this](QObject *s) { DBEdit1Exit(s); });
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    Campo(Client(), QStringLiteral("DBEdit2"), QStringLiteral("Pedido Mínimo"), QStringLiteral("PEDIDO_MINIMO"));
    FirstTabField = DBEdit1;
}

// A known code brings its description, an empty one clears it and an unknown one clears it and is
// refused. An empty code is not refused here.
void TF_Entidade2_Representante_Detalhe_Especie_Cobranca::DBEdit1Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    const Field &especie = MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"));
    const Variant descricao = especie.IsNull() ? Variant()
                                               : RetornaValorCampo(QStringLiteral("kavro_fin.especie_cobranca"),
                                                                   QStringLiteral("descricao"),
                                                                   QStringLiteral("id_especie_cobranca"), QString(),
                                                                   especie.Value());
    // Written before the refusal, so that an unknown code does not keep the description of the
    // previous one on screen.
    MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetValue(descricao);
    if (!especie.IsNull() && descricao.isNull())
        recusa(QStringLiteral("Espécie Cobrança não Cadastrada !"), MsgDlgType::Error, DBEdit1);
}

// Like the category editor, this one does not store through GravaDetalhe, so its actions run
// inside ListasRepresentante::edita.
TF_Entidade2_Representante_Detalhe_Suplente::TF_Entidade2_Representante_Detalhe_Suplente(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Representante_Detalhe_Suplente"));
    SetCaption(QStringLiteral("Detalhes Suplente"));
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Suplente"), QStringLiteral("CODIGO_SUPLENTE"),
                     QStringLiteral("RAZAO_SOCIAL"));
    SpeedButton3 = BotaoDePesquisa(DBEdit1);
    SpeedButton3->OnClick = [this](QObject *) {
        // This search goes through the first look-up dialog with its word search switched on,
        // whereas the region editor uses the same dialog with it off.
        escolheNoEditor(
            MainTable, DBEdit1, [] { return pesquisaGlobal(QString::fromUtf8(L::PesquisaSuplentes).arg(codigoAgente()), 1, true); },
            [this](QObject *s) { DBEdit1Exit(s); });
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    Panel *periodo = Grupo(Client(), QStringLiteral("Período"));
    Campo<DBDateEdit>(periodo, QStringLiteral("DBDateEdit1"), QStringLiteral("Inicial"), QStringLiteral("DATA_INICIAL"));
    Campo<DBDateEdit>(periodo, QStringLiteral("DBDateEdit2"), QStringLiteral("Final"), QStringLiteral("DATA_FINAL"));
    // Shown but disabled: these values belong to the substitute's own record and are filled in by
    // DBEdit1Exit.
    for (const auto &[coluna, rotulo] : {std::pair{"FONE", "Telefone"}, {"FONE_CELULAR", "Celular"}, {"E_MAIL", "E-Mail"}})
        Campo(Client(), QStringLiteral("db") + QLatin1String(coluna), QString::fromUtf8(rotulo), QLatin1String(coluna))
            ->setEnabled(false);
    FirstTabField = DBEdit1;
}

void TF_Entidade2_Representante_Detalhe_Suplente::DBEdit1Exit(QObject *)
{
    // An empty code leaves the row as it is, including details copied earlier.
    if (!editando(MainTable) || MainTable->FieldByName(QStringLiteral("CODIGO_SUPLENTE")).IsNull())
        return;
    // The same statement is used by the BeforePost check of Q_Suplente, so the field and the save
    // accept the same substitutes.
    const auto suplente = AbreSQL(L::Suplente, {{"CODIGO", MainTable->FieldByName(QStringLiteral("CODIGO_SUPLENTE")).Value()}});
    if (suplente->IsEmpty())
        recusa(QStringLiteral("Suplente Inválido !"), MsgDlgType::Error, DBEdit1);
    // The four columns are copied under the same names in both queries, so a column added here
    // must exist in both.
    for (const char *c : {"RAZAO_SOCIAL", "FONE", "FONE_CELULAR", "E_MAIL"})
        MainTable->FieldByName(QLatin1String(c)).SetValue(suplente->FieldByName(QLatin1String(c)).Value());
}

TF_CriterioPagamentoComissao::TF_CriterioPagamentoComissao(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_CriterioPagamentoComissao"));
    SetCaption(QStringLiteral("Critério Pagamento Comissão"));
    // One line of the table per code field: where to keep the control, its names and columns, its
    // search statement and the handler that resolves the code.
    struct Item {
        DBEdit **campo;
        const char *nome, *rotulo, *coluna, *descricao, *pesquisa;
        void (TF_CriterioPagamentoComissao::*saida)(QObject *);
    };
    const Item itens[] = {
        {&DBEdit1, "DBEdit1", "Espécie Título", "CODIGO_ESPECIE", "DESCRICAO", L::PesquisaEspeciesTitulo,
         &TF_CriterioPagamentoComissao::DBEdit1Exit},
        {&DBEdit2, "DBEdit2", "Entidade", "CODIGO_ENTIDADE", "NOME", L::PesquisaEntidades,
         &TF_CriterioPagamentoComissao::DBEdit2Exit},
        {&DBEdit4, "DBEdit4", "Empresa", "CODIGO_EMPRESA", "EMPRESA", L::PesquisaEmpresas,
         &TF_CriterioPagamentoComissao::DBEdit4Exit},
    };
    for (const Item &i : itens) {
        *i.campo = Codigo(Client(), QLatin1String(i.nome), QString::fromUtf8(i.rotulo), QLatin1String(i.coluna),
                          QLatin1String(i.descricao));
        // Copied into locals because the handlers below live on after the constructor, while the
        // table they come from does not.
        DBEdit *campo = *i.campo;
        const auto saida = i.saida;
        const char *pesquisa = i.pesquisa;
        BotaoDePesquisa(campo)->OnClick = [this, campo, saida, pesquisa](QObject *) {
            // The chosen code is stored as its text.
            escolheNoEditor(
                MainTable, campo,
                [pesquisa] {
                    // Null is returned unchanged, since escolheNoEditor takes it as nothing
                    // chosen; a chosen 12 becomes the text "12".
                    const Variant v = TF_PesquisaGlobal5->Open(QString::fromUtf8(pesquisa), 1, 2, 1, pgWordSearch);
                    return v.isNull() ? v : Variant(v.toString());
                },
                [this, saida](QObject *s) { (this->*saida)(s); });
        };
        campo->OnExit = [this, saida](QObject *s) { (this->*saida)(s); };
    }
    DBEdit3 = Campo(Client(), QStringLiteral("DBEdit3"), QStringLiteral("% Pagamento"), QStringLiteral("PERCENTUAL_PAGAMENTO"));
    FirstTabField = DBEdit1;
}

// Resolves the typed code to the title kind's sequence and description. With an unknown code both
// columns are cleared, so the sequence of an earlier choice cannot be stored with the new code; a
// null code returns with the row untouched.
void TF_CriterioPagamentoComissao::DBEdit1Exit(QObject *)
{
    if (!editando(MainTable) || MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE")).IsNull())
        return;
    const auto e = RetornaValoresCampos(QStringLiteral("kavro_fin.especie_titulo"), QStringLiteral("sequencial_especie_titulo, descricao"),
                                        QStringLiteral("codigo_especie"), QString(),
                                        Variant(MainTable->FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString().trimmed()));
    // The look-up hands its values over as text, so "15" is turned back into the number 15 before
    // it goes into the key column.
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
        .SetValue(e ? Variant(e->ParamByName(QStringLiteral("sequencial_especie_titulo")).AsString().toLongLong()) : Variant());
    MainTable->FieldByName(QStringLiteral("DESCRICAO")).SetValue(e ? Variant(e->ParamByName(QStringLiteral("descricao")).AsString()) : Variant());
}

// Resolves the entity's code to its id and name. An empty or unknown code clears both, which
// matters because the supplier check before the post reads ID_ENTIDADE and not the typed code.
void TF_CriterioPagamentoComissao::DBEdit2Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    const Field &codigo = MainTable->FieldByName(QStringLiteral("CODIGO_ENTIDADE"));
    // The database is asked only when there is a code; the null pointer then stands for both no
    // code and no row found.
    const auto e = codigo.IsNull() ? nullptr
                                   : RetornaValoresCampos(QStringLiteral("kavro_ven.entidade"), QStringLiteral("id_entidade, nome"),
                                                          QStringLiteral("codigo_entidade"), QString(), codigo.Value());
    MainTable->FieldByName(QStringLiteral("ID_ENTIDADE"))
        .SetValue(e ? Variant(e->ParamByName(QStringLiteral("id_entidade")).AsString().toLongLong()) : Variant());
    MainTable->FieldByName(QStringLiteral("NOME")).SetValue(e ? Variant(e->ParamByName(QStringLiteral("nome")).AsString()) : Variant());
}

void TF_CriterioPagamentoComissao::DBEdit4Exit(QObject *)
{
    // Fills the display name only: the row keeps CODIGO_EMPRESA itself as the link, so no hidden
    // key has to follow it.
    if (editando(MainTable))
        MainTable->FieldByName(QStringLiteral("EMPRESA"))
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"),
                                        QStringLiteral("codigo_empresa"), QString(),
                                        MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
}

// --- The lists --------------------------------------------------------------------------------

ListasRepresentante::ListasRepresentante(TF_Entidade2_Representante &Janela) : QObject(&Janela), janela_(Janela)
{
    // One list of the agent: the member that receives the query, its name and statement, the table
    // its changes are written to, and the sequence and column of its key.
    struct Lista {
        Query **q;
        const char *nome, *sql;
        const TabelaGravada &tabela;
        const char *sequencia, *chave;
    };
    // A further list of the agent needs a line here, and also a place in Abre, where the lists are
    // opened. The table itself is gone after the constructor, but the names in it are literals and
    // stay valid for the handlers that keep them.
    const Lista listas[] = {
        {&Q_Categoria_Pedido, "Q_Categoria_Pedido", L::Categorias, L::TabelaCategorias, "KAVRO_VEN.SQ_CATEGORIA_PEDIDO_REPRESENT",
         "ID_CATEGORIA_PEDIDO_REPRESENT"},
        {&Q_Linha, "Q_Linha", L::Linhas, L::TabelaLinhas, "KAVRO_VEN.SQ_LINHA_REPRESENTANTE", "SEQUENCIAL_LINHA_REPRESENTANTE"},
        {&Q_Tabela_Preco, "Q_Tabela_Preco", L::Tabelas, L::TabelaTabelas, "KAVRO_VEN.SQ_TABELA_PRECO_REPRESENTANTE",
         "ID_TABELA_PRECO_REPRESENTANTE"},
        {&Q_Condicao_Pagamento, "Q_Condicao_Pagamento", L::Condicoes, L::TabelaCondicoes, "KAVRO_VEN.SQ_CONDICAO_PAGAMENTO_REPRES",
         "ID_CONDICAO_PAGAMENTO_REPRES"},
        {&Q_Regiao_Venda, "Q_Regiao_Venda", L::Regioes, L::TabelaRegioes, "KAVRO_FIN.SQ_REGIAO_REPRESENTANTE",
         "SEQUENCIAL_REGIAO_REPRESENTANT"},
        {&Q_Especie_Pagamento, "Q_Especie_Pagamento", L::Especies, L::TabelaEspecies, "KAVRO_FIN.SQ_ESPECIE_COBRANCA_REPRES",
         "ID_ESPECIE_COBRANCA_REPRES"},
        {&Q_Cota, "Q_Cota", L::Cotas, L::TabelaCotas, "KAVRO_VEN.SQ_COTA_VENDA_REPRESENTANTE", "ID_COTA_VENDA_REPRESENTANTE"},
        {&Q_Numeracao_Pedidos, "Q_Numeracao_Pedidos", L::Numeracao, L::TabelaNumeracao, "KAVRO_VEN.SQ_PEDIDO_CONTROLE_NUMERO",
         "ID_PEDIDO_CONTROLE_NUMERO"},
        {&Q_Suplente, "Q_Suplente", L::Suplentes, L::TabelaSuplentes, "KAVRO_FIN.SQ_SUPLENTE", "ID_SUPLENTE"},
    };
    // A new row: its key from the list's sequence, the agent's code.
    auto chaveENovo = [this](Query *q, const char *sequencia, const char *chave) {
        // The agent is read at the moment of the insert, so the row belongs to the agent then
        // shown. The key is drawn at once and not at the post, so a row given up afterwards leaves
        // its number unused.
        q->AfterInsert += [this, q, sequencia, chave](DataSet &) {
            q->FieldByName(QLatin1String(chave)).SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QLatin1String(sequencia))));
            q->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(agente());
        };
    };
    // The queries have to exist before the handlers below are attached to them and before the
    // grids are bound to them.
    for (const Lista &l : listas) {
        *l.q = Consulta(&janela_, QLatin1String(l.nome), QString::fromUtf8(l.sql), l.tabela);
        chaveENovo(*l.q, l.sequencia, l.chave);
    }
    // This query belongs to the agent window, so it is not created here and gets only the key
    // handler.
    chaveENovo(janela_.Q_PagamentoComissao, "KAVRO_FIN.SQ_CRITERIO_PAGAMENTO_COMISSAO", "ID_CRITERIO_PAGAMENTO_COMISSAO");
    // Handlers are added, not replaced: this default comes on top of the key and agent set by the
    // handler above.
    Q_Categoria_Pedido->AfterInsert += [this](DataSet &q) { q.FieldByName(QStringLiteral("PADRAO")).SetAsInteger(0); };
    // A new line starts with zero discount and surcharge and not as the main line.
    Q_Linha->AfterInsert += [](DataSet &q) {
        for (const char *c : {"DESCONTO", "ACRESCIMO", "PRINCIPAL"})
            q.FieldByName(QLatin1String(c)).SetAsInteger(0);
    };
    // Attached to AfterOpen so that the formats are set again each time reabre closes and opens
    // the list.
    Q_Linha->AfterOpen += [](DataSet &q) {
        for (const char *c : {"DESCONTO", "ACRESCIMO", "VERBA_ATUAL"})
            q.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    };

    // The checks before a row is written.
    Q_Categoria_Pedido->BeforePost += [](DataSet &q) {
        // Only a new row or a changed category is tested, so a row whose category became inactive
        // later can still be edited, for example to change PADRAO.
        if (novoOuMudou(q, "SEQUENCIAL_CATEGORIA_PEDIDO") &&
            !VerificaCategoriaPedidoAtiva(q.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).AsFloat())) {
            // The check also runs when the editor is not on screen, so the pointer and the field's
            // visibility are tested before the focus moves.
            if (F_Entidade2_RepresentanteCateg && F_Entidade2_RepresentanteCateg->dbSequencialCateg->isVisible())
                F_Entidade2_RepresentanteCateg->dbSequencialCateg->setFocus(Qt::OtherFocusReason);
            throw Abort();
        }
        // Keeps the grid's "Padrão" column in step with the flag: 1 shows "Sim", another value
        // shows nothing. Without it the grid would keep the old text until the list is read again.
        q.FieldByName(QStringLiteral("DESCRICAO_DEFAULT"))
            .SetAsString(q.FieldByName(QStringLiteral("PADRAO")).AsInteger() == 1 ? QStringLiteral("Sim") : QString());
    };
    Q_Linha->BeforePost += [this](DataSet &q) {
        // A line that is not the main one is stored as null and not as 0: the 0 set by AfterInsert
        // or by the unticked box is cleared here, and 1 stays.
        Field &principal = q.FieldByName(QStringLiteral("PRINCIPAL"));
        if (principal.AsInteger() != 1)
            principal.Clear();
        // The statement gets only the agent and the line, with no way to leave out the row itself,
        // so an unchanged line is not tested.
        if (novoOuMudou(q, "SEQUENCIAL_LINHA") &&
            !ValorSQL(L::LinhaRepetida, {{"AGENTE", agente()}, {"LINHA", q.FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).Value()}})
                 .isNull())
            recusa(QStringLiteral("Linha já cadastrada!"), MsgDlgType::Information, nullptr);
    };
    // Tested at each post without asking for a change: this page has only add, delete and add-all
    // buttons, so a posted region row is a new one.
    Q_Regiao_Venda->BeforePost += [this](DataSet &q) {
        if (!ValorSQL(L::RegiaoRepetida,
                      {{"AGENTE", agente()}, {"REGIAO", q.FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).Value()}})
                 .isNull())
            recusa(QStringLiteral("Região de venda já cadastrada!"), MsgDlgType::Information, nullptr);
    };
    // As for the lines, an existing row that keeps its charge kind, for example when only the
    // minimum order changes, skips the duplicate test.
    Q_Especie_Pagamento->BeforePost += [this](DataSet &q) {
        if (novoOuMudou(q, "ID_ESPECIE_COBRANCA") &&
            !ValorSQL(L::EspecieRepetida,
                      {{"AGENTE", agente()}, {"ESPECIE", q.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).Value()}})
                 .isNull())
            recusa(QStringLiteral("Espécie pagamento já cadastrada!"), MsgDlgType::Information, nullptr);
    };
    Q_Suplente->BeforePost += [](DataSet &q) {
        // Whatever way the code came in, only an agent of type 'P' substitutes.
        if (ValorSQL(L::Suplente, {{"CODIGO", q.FieldByName(QStringLiteral("CODIGO_SUPLENTE")).Value()}}).isNull())
            recusa(QStringLiteral("Suplente Inválido !"), MsgDlgType::Error, nullptr);
    };
    // Reads the id that DBEdit2Exit resolved from the typed code. The beneficiary of a commission
    // must be found as a supplier, or the row is not posted.
    janela_.Q_PagamentoComissao->BeforePost += [](DataSet &q) {
        if (ValorSQL(L::FavorecidoFornecedor, {{"ID_ENTIDADE", q.FieldByName(QStringLiteral("ID_ENTIDADE")).Value()}}).isNull())
            recusa(QStringLiteral("Entidade não cadastrada como Fornecedor!"), MsgDlgType::Information, nullptr);
    };
    // The numbering has no editor window: its rows are typed into the grid, so the post itself is
    // what triggers the store.
    Q_Numeracao_Pedidos->AfterPost += [this](DataSet &) { numeracaoGravada(); };
    // Makes the region grid follow the sector grid: each move to another sector reads that
    // sector's regions.
    janela_.Q_Setor->AfterScroll += [this](DataSet &) { AbreRegioes(); };

    // The editors live as long as the window (the criterion's, one action).
    F_Entidade2_RepresentanteCateg = Form::CreateForm<TF_Entidade2_RepresentanteCateg>(nullptr);
    // Owned by the window, so these four editors are destroyed with it and the destructor only
    // clears their pointers.
    F_Entidade2_Representante_Detalhe_Linha = Form::CreateForm<TF_Entidade2_Representante_Detalhe_Linha>(&janela_);
    F_Entidade2_Representante_Detalhe_Regiao = Form::CreateForm<TF_Entidade2_Representante_Detalhe_Regiao>(&janela_);
    F_Entidade2_Representante_Detalhe_Especie_Cobranca =
        Form::CreateForm<TF_Entidade2_Representante_Detalhe_Especie_Cobranca>(&janela_);
    F_Entidade2_Representante_Detalhe_Suplente = Form::CreateForm<TF_Entidade2_Representante_Detalhe_Suplente>(&janela_);

    // --- Layout: a grid and its buttons per page.
    auto grade = [](TabSheet *pagina, const char *nome, Query *q,
                    std::initializer_list<std::tuple<const char *, const char *, int>> colunas) {
        // Only builds the grid; the caller adds it to the page, because the regions page puts two
        // grids side by side in one row.
        auto *g = new DBGrid(pagina, QLatin1String(nome), q);
        // Rows change through the editors and buttons, never by typing into these grids.
        g->SetReadOnly(true);
        for (const auto &[coluna, titulo, largura] : colunas)
            g->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
        // The grid's own pointer is captured, as the handler receives nothing but the column that
        // was clicked.
        g->OnTitleClick = [g](DBGridColumn *c) { AlternaOrdemGrid(g, c); };
        return g;
    };
    // Creates the buttons in one bar and stores each in its member. It must run before the actions
    // further down, which copy those pointers.
    auto botoes = [](Panel *pagina, std::initializer_list<std::tuple<SpeedButton **, const char *, const char *>> lista) {
        QWidget *barra = Barra(pagina);
        for (const auto &[b, nome, rotulo] : lista)
            *b = Botao(barra, QLatin1String(nome), QString::fromUtf8(rotulo));
    };

    botoes(janela_.TabCategoriaPedido, {{&b_adiciona_cat_pedido, "b_adiciona_cat_pedido", "Adiciona"},
                                        {&b_modifica_cat_pedido, "b_modifica_cat_pedido", "Modifica"},
                                        {&b_exclui_cat_pedido, "b_exclui_cat_pedido", "Exclui"},
                                        {&b_AdicionarTodasCatPedido, "b_AdicionarTodasCatPedido", "Adicionar Todas"}});
    DBGrid *g6 = grade(janela_.TabCategoriaPedido, "DBGrid6", Q_Categoria_Pedido,
                       {{"SEQUENCIAL_CATEGORIA_PEDIDO", "Código", 70}, {"DESCRICAO", "Nome", 250}, {"DESCRICAO_DEFAULT", "Padrão", 60}});
    janela_.TabCategoriaPedido->AddRow(g6);
    botoes(janela_.TabLinhas, {{&b_adiciona_linha, "b_adiciona_linha", "Adiciona"},
                               {&b_modifica_linha, "b_modifica_linha", "Modifica"},
                               {&b_exclui_linha, "b_exclui_linha", "Exclui"},
                               {&b_AdicionarTodasLinhas, "b_AdicionarTodasLinhas", "Adicionar Todas"}});
    DBGrid *g7 = grade(janela_.TabLinhas, "DBGrid7", Q_Linha,
                       {{"DESCRICAO_PRINCIPAL", "Principal", 60}, {"CODIGO_LINHA", "Código", 60}, {"DESCRICAO_LINHA", "Descrição", 200},
                        {"ACRESCIMO", "Acréscimo", 80}, {"DESCONTO", "Desconto", 80}, {"VERBA_ATUAL", "Verba Atual", 90}});
    janela_.TabLinhas->AddRow(g7);
    // Price tables have no "Modifica" button: a row is only the link to a table, so it is added or
    // deleted.
    botoes(janela_.TabTabelasPreco, {{&b_adiciona_tab_preco, "b_adiciona_tab_preco", "Adiciona"},
                                     {&b_exclui_tab_preco, "b_exclui_tab_preco", "Exclui"},
                                     {&b_AdicionarTodasTabelas, "b_AdicionarTodasTabelas", "Adicionar Todas"}});
    janela_.TabTabelasPreco->AddRow(grade(janela_.TabTabelasPreco, "DBGrid9", Q_Tabela_Preco,
                                          {{"NUMERO_TABELA", "Número", 70}, {"DESCRICAO", "Descrição", 250}, {"TIPO_PRECO", "Preço", 90}}));
    botoes(janela_.TabCondicoesPagamento, {{&b_adiciona_cond_pgto, "b_adiciona_cond_pgto", "Adiciona"},
                                           {&b_exclui_cond_pgto, "b_exclui_cond_pgto", "Exclui"},
                                           {&AdicinarTodasCondicoes, "AdicinarTodasCondicoes", "Adicionar Todas"}});
    janela_.TabCondicoesPagamento->AddRow(grade(janela_.TabCondicoesPagamento, "DBGrid10", Q_Condicao_Pagamento,
                                                {{"CODIGO_CONDICAO_PAGAMENTO", "Código", 70}, {"DESCRICAO", "Descrição", 250},
                                                 {"QTDE_PARCELAS", "Qtde. Parcelas", 90}}));
    botoes(janela_.TabRegioes, {{&b_adiciona_reg_venda, "b_adiciona_reg_venda", "Adiciona"},
                                {&b_exclui_reg_venda, "b_exclui_reg_venda", "Exclui"},
                                {&b_AdicinarTodasRegioes, "b_AdicinarTodasRegioes", "Adicionar Todas"}});
    // The left grid shows the window's own sector query, the right one the regions of the sector
    // selected there.
    DBGrid12 = grade(janela_.TabRegioes, "DBGrid12", janela_.Q_Setor, {{"SEQUENCIAL_SETOR_VENDA", "Setor", 70}, {"NOME_SETOR", "Descrição", 200}});
    DBGrid11 = grade(janela_.TabRegioes, "DBGrid11", Q_Regiao_Venda,
                     {{"SEQUENCIAL_REGIAO_VENDA", "Região", 70}, {"NOME_REGIAO", "Descrição", 200}});
    janela_.TabRegioes->AddRow(Linha(janela_.TabRegioes, {DBGrid12, DBGrid11}));
    botoes(janela_.TabEspeciePagamento, {{&b_adiciona_esp_pgto, "b_adiciona_esp_pgto", "Adiciona"},
                                         {&b_modifica_esp_pgto, "b_modifica_esp_pgto", "Modifica"},
                                         {&b_exclui_esp_pgto, "b_exclui_esp_pgto", "Exclui"},
                                         {&b_AdicinarTodasEspecies, "b_AdicinarTodasEspecies", "Adicionar Todas"}});
    DBGrid *g13 = grade(janela_.TabEspeciePagamento, "DBGrid13", Q_Especie_Pagamento,
                        {{"ID_ESPECIE_COBRANCA", "Código", 70}, {"DESCRICAO", "Descrição", 220}, {"TIPO", "Tipo", 100},
                         {"PEDIDO_MINIMO", "Pedido Mínimo", 100}});
    janela_.TabEspeciePagamento->AddRow(g13);
    botoes(janela_.TabCotas, {{&b_AddCota, "b_AddCota", "Adiciona"},
                              {&b_ExCota, "b_ExCota", "Exclui"},
                              {&b_AdicinarTodasCotas, "b_AdicinarTodasCotas", "Adicionar Todas"}});
    DBGrid *g4 = grade(janela_.TabCotas, "DBGrid4", Q_Cota,
                       {{"CODIGO_COTA", "Código", 70}, {"DESCRICAO", "Descrição", 200}, {"ESPECIE", "Espécie", 130},
                        {"VOLUME_GERAL", "Volume Geral de Vendas", 140}});
    janela_.TabCotas->AddRow(g4);
    // The quota grid's menu: Insert adds, Ctrl+Del deletes.
    auto *menuCotas = new PopupMenu(&janela_, QStringLiteral("PopupCotas"));
    // Both entries press the buttons instead of calling the actions, so the enabled test in quando
    // holds for the keyboard too.
    menuCotas->Add(QStringLiteral("AdicionaCota1"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
                   [this](QObject *) { b_AddCota->Click(); });
    menuCotas->Add(QStringLiteral("ExcluiCota1"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   [this](QObject *) { b_ExCota->Click(); });
    MenuDaGrade(&janela_, menuCotas, g4);
    Panel *numeracao = Grupo(janela_.TabPreferencias, QStringLiteral("Numeração dos Pedidos"));
    botoes(numeracao, {{&b_adiciona_pedidos, "b_adiciona_pedidos", "Adiciona"}, {&b_exclui_pedidos, "b_exclui_pedidos", "Exclui"}});
    // Created without the grade helper because it must stay writable: the user types the new
    // numbering row here.
    DBCtrlGrid1 = new DBGrid(numeracao, QStringLiteral("DBCtrlGrid1"), Q_Numeracao_Pedidos);
    DBCtrlGrid1->AddColumn(QStringLiteral("SEQUENCIAL_GRUPO"), QStringLiteral("Lote"), 80);
    DBCtrlGrid1->AddColumn(QStringLiteral("VALOR_LIMITE"), QStringLiteral("Limite"), 100, QStringLiteral(",0.00;-,0.00"));
    DBCtrlGrid1->AddColumn(QStringLiteral("ULTIMO_PEDIDO"), QStringLiteral("Último Pedido"), 100);
    numeracao->AddRow(DBCtrlGrid1);
    botoes(janela_.TabSuplente, {{&SpeedButton12, "SpeedButton12", "Adiciona"},
                                 {&SpeedButton7, "SpeedButton7", "Modifica"},
                                 {&SpeedButton10, "SpeedButton10", "Exclui"}});
    janela_.TabSuplente->AddRow(grade(janela_.TabSuplente, "DBGrid1", Q_Suplente,
                                      {{"CODIGO_SUPLENTE", "Código", 60}, {"RAZAO_SOCIAL", "Suplente", 200},
                                       {"DATA_INICIAL", "Data Inicial", 90}, {"DATA_FINAL", "Data Final", 90},
                                       {"FONE", "Telefone", 100}, {"FONE_CELULAR", "Celular", 100}, {"E_MAIL", "E-Mail", 150}}));
    botoes(janela_.TabCriterioPagamento, {{&b_AddPagamentoComissao, "b_AddPagamentoComissao", "Adiciona"},
                                          {&b_ModPagamentoComissao, "b_ModPagamentoComissao", "Modifica"},
                                          {&b_ExcPagamentoComissao, "b_ExcPagamentoComissao", "Exclui"}});

    // --- Actions.
    auto *categ = F_Entidade2_RepresentanteCateg;
    // Local copies of the editors' pointers, so that the handlers can capture them by value.
    auto *linha = F_Entidade2_Representante_Detalhe_Linha;
    auto *especie = F_Entidade2_Representante_Detalhe_Especie_Cobranca;
    auto *suplente = F_Entidade2_Representante_Detalhe_Suplente;
    // False goes to GravaPrimeiro for this TF_DetailGrid5 window, as for the criterion's; the
    // lines and the charge kinds, both TF_EditorListaAgente, pass true.
    ligaEditor(b_adiciona_cat_pedido, b_modifica_cat_pedido, g6, categ, Q_Categoria_Pedido, false);
    quando(b_exclui_cat_pedido, [=, this] {
        if (Q_Categoria_Pedido->IsEmpty()) {
            Dialogs::MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."),
                                MsgDlgType::Warning, mbOK);
            return;
        }
        // The deletion goes through the editor, so edita must follow it with a transaction and a
        // fresh read of the list.
        edita([=, this] { categ->ExcluiRegistro(Q_Categoria_Pedido); }, Q_Categoria_Pedido);
    });
    quando(b_AdicionarTodasCatPedido, [this] {
        adicionaTodos(L::TodasCategorias, QStringLiteral("Confirma a inclusão de todas as categorias?"), Q_Categoria_Pedido);
    });

    ligaEditor(b_adiciona_linha, b_modifica_linha, g7, linha, Q_Linha, true);
    quando(b_exclui_linha, [this] { excluiLinha(Q_Linha); });
    quando(b_AdicionarTodasLinhas,
           [this] { adicionaTodos(L::TodasLinhas, QStringLiteral("Confirma a inclusão de todas as linhas?"), Q_Linha); });

    // Column 3 of the search result is what the row stores in SEQUENCIAL_TABELA_PRECO. No editor
    // opens, since the link has no other values to type.
    quando(b_adiciona_tab_preco, [this] { adicionaPesquisa(Q_Tabela_Preco, L::PesquisaTabelas, 3, "SEQUENCIAL_TABELA_PRECO"); });
    quando(b_exclui_tab_preco, [this] { excluiLinha(Q_Tabela_Preco); });
    quando(b_AdicionarTodasTabelas, [this] {
        adicionaTodos(L::TodasTabelas, QStringLiteral("Confirma a inclusão de todas as tabelas de preço?"), Q_Tabela_Preco);
    });

    quando(b_adiciona_cond_pgto, [this] {
        // Here the search returns a value that is not the key to store, so a further statement
        // turns it into SEQUENCIAL_CONDICAO_PAGAMENTO first.
        adicionaPesquisa(Q_Condicao_Pagamento, L::PesquisaCondicoes, 1, "SEQUENCIAL_CONDICAO_PAGAMENTO", L::CondicaoDoCodigo);
    });
    quando(b_exclui_cond_pgto, [this] { excluiLinha(Q_Condicao_Pagamento); });
    quando(AdicinarTodasCondicoes, [this] {
        adicionaTodos(L::TodasCondicoes, QStringLiteral("Confirma a inclusão de todas as condições de pagamento?"),
                      Q_Condicao_Pagamento);
    });

    quando(b_adiciona_reg_venda, [this] {
        // The agent has to be stored before a region can refer to it.
        janela_.GravaPrimeiro();
        // The editor inserts into the region query, which must be open for that.
        if (!Q_Regiao_Venda->Active())
            AbreRegioes();
        edita([this] { F_Entidade2_Representante_Detalhe_Regiao->NovoRegistro(Q_Regiao_Venda); }, Q_Regiao_Venda);
        // The new region may belong to a sector the left grid does not show yet, so the sectors
        // are read again first and the regions of the selected one after them.
        reabre(janela_.Q_Setor);
        AbreRegioes();
    });
    quando(b_exclui_reg_venda, [this] {
        // Tested before the agent is saved, so a click on an empty list changes nothing.
        if (!Q_Regiao_Venda->Active() || Q_Regiao_Venda->IsEmpty())
            return;
        janela_.GravaPrimeiro();
        if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
            return;
        // The delete is only buffered until grava sends it to the database.
        Q_Regiao_Venda->Delete();
        grava(Q_Regiao_Venda);
        // Set after the store, so a failed deletion does not mark the window.
        janela_.Excluiu_Regiao_Representante = true;
        reabre(janela_.Q_Setor);
        AbreRegioes();
    });
    quando(b_AdicinarTodasRegioes, [this] {
        // The sector list is passed as the one to read again, because the new regions may bring
        // new sectors; the regions need their sector as well and are read separately.
        adicionaTodos(L::TodasRegioes, QStringLiteral("Confirma a inclusão de todas as regiões de venda?"), janela_.Q_Setor);
        AbreRegioes();
    });

    ligaEditor(b_adiciona_esp_pgto, b_modifica_esp_pgto, g13, especie, Q_Especie_Pagamento, true);
    quando(b_exclui_esp_pgto, [this] { excluiLinha(Q_Especie_Pagamento); });
    quando(b_AdicinarTodasEspecies, [this] {
        adicionaTodos(L::TodasEspecies, QStringLiteral("Confirma a inclusão de todas as espécies de pagamento?"), Q_Especie_Pagamento);
    });

    quando(b_AddCota, [this] { adicionaPesquisa(Q_Cota, L::PesquisaCotas, 3, "ID_COTA_VENDA"); });
    quando(b_ExCota, [this] { excluiLinha(Q_Cota); });
    quando(b_AdicinarTodasCotas,
           [this] { adicionaTodos(L::TodasCotas, QStringLiteral("Confirma a inclusão de todas as cotas?"), Q_Cota); });

    quando(b_adiciona_pedidos, [this] {
        janela_.GravaPrimeiro();
        // Only opens an empty row in the grid. The user types into it, and posting the row leads
        // to numeracaoGravada.
        Q_Numeracao_Pedidos->Insert();
        DBCtrlGrid1->setFocus(Qt::OtherFocusReason);
    });
    quando(b_exclui_pedidos, [this] {
        // Left before the button is touched, so an empty list does not change whether adding is
        // allowed.
        if (Q_Numeracao_Pedidos->IsEmpty())
            return;
        excluiLinha(Q_Numeracao_Pedidos);
        // Storing a numbering row switched the add button off in numeracaoGravada; here it comes
        // back.
        b_adiciona_pedidos->SetEnabled(true);
    });

    // Written out instead of using ligaEditor because only the add saves the agent first; for
    // changing and deleting, a row that exists is enough.
    quando(SpeedButton12, [=, this] {
        janela_.GravaPrimeiro();
        edita([=, this] { suplente->NovoRegistro(Q_Suplente); }, Q_Suplente);
    });
    quando(SpeedButton7, [=, this] {
        if (!Q_Suplente->IsEmpty())
            edita([=, this] { suplente->AlteraRegistro(Q_Suplente); }, Q_Suplente);
    });
    quando(SpeedButton10, [=, this] {
        if (!Q_Suplente->IsEmpty())
            edita([=, this] { suplente->ExcluiRegistro(Q_Suplente); }, Q_Suplente);
    });

    // The three buttons share one method, which tells them apart by its Sender.
    for (SpeedButton *b : {b_AddPagamentoComissao, b_ModPagamentoComissao, b_ExcPagamentoComissao})
        b->OnClick = [this, b](QObject *) {
            if (b->Enabled())
                b_AddPagamentoComissaoClick(b);
        };
    // The grid is passed as the sender, which is neither the add nor the delete button, so a
    // double click means change.
    janela_.DBGrid14->OnDblClick = [this](QObject *) { b_AddPagamentoComissaoClick(janela_.DBGrid14); };
}

ListasRepresentante::~ListasRepresentante()
{
    // The category editor has no owner: it goes with the window.
    if (F_Entidade2_RepresentanteCateg) {
        F_Entidade2_RepresentanteCateg->Free();
        F_Entidade2_RepresentanteCateg = nullptr;
    }
    // The objects belong to the window and are destroyed with it; clearing the pointers keeps
    // later code from using editors that are gone.
    F_Entidade2_Representante_Detalhe_Linha = nullptr;
    F_Entidade2_Representante_Detalhe_Regiao = nullptr;
    F_Entidade2_Representante_Detalhe_Especie_Cobranca = nullptr;
    F_Entidade2_Representante_Detalhe_Suplente = nullptr;
}

// Connects the add and change buttons and the double click of a list to its editor. Edita is
// handed on to GravaPrimeiro.
void ListasRepresentante::ligaEditor(SpeedButton *Adiciona, SpeedButton *Modifica, DBGrid *Grade, TF_DetailGridBase *Editor,
                                     Query *q, bool Edita)
{
    quando(Adiciona, [=, this] {
        janela_.GravaPrimeiro(Edita);
        // Editor and q are captured by value, since the handlers run long after this method has
        // returned.
        edita([=] { Editor->NovoRegistro(q); }, q);
    });
    quando(Modifica, [=, this] {
        // Asked before the agent is saved, so that an empty list causes no save.
        if (q->IsEmpty())
            return;
        janela_.GravaPrimeiro(Edita);
        edita([=] { Editor->AlteraRegistro(q); }, q);
    });
    // Goes through the button, so a double click is ignored while "Modifica" is disabled.
    Grade->OnDblClick = [Modifica](QObject *) { Modifica->Click(); };
}

// Asks the window each time instead of keeping a copy, so that inserts and reads follow the agent
// it shows now.
Variant ListasRepresentante::agente() const
{
    return janela_.CodigoRepresentante();
}

// Reads a list again for the current agent. The query is closed first, so that Open runs the
// statement with the new parameter value; it fits the queries whose only variable part is the
// agent.
void ListasRepresentante::reabre(Query *q)
{
    q->Close();
    q->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(agente());
    q->Open();
}

// Opens the lists for the current agent. The regions stay out of the loop because they need a
// sector too, taken from Q_Setor, which the caller should have opened before. The quotas are
// opened only on request.
void ListasRepresentante::Abre(bool Cotas)
{
    for (Query *q : {Q_Linha, Q_Tabela_Preco, Q_Categoria_Pedido, Q_Especie_Pagamento, Q_Condicao_Pagamento, Q_Numeracao_Pedidos,
                     Q_Suplente})
        reabre(q);
    AbreRegioes();
    if (Cotas)
        reabre(Q_Cota);
}

void ListasRepresentante::AbreRegioes()
{
    Q_Regiao_Venda->Close();
    Q_Regiao_Venda->ParamByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(agente());
    // With no sector selected 0 is sent, so the query still opens instead of failing on a missing
    // value. With the cursor on sector 7, 7 is sent.
    Q_Regiao_Venda->ParamByName(QStringLiteral("SEQUENCIAL_SETOR_VENDA"))
        .SetValue(janela_.Q_Setor->Active() && !janela_.Q_Setor->IsEmpty()
                      ? janela_.Q_Setor->FieldByName(QStringLiteral("SEQUENCIAL_SETOR_VENDA")).Value()
                      : Variant(0));
    Q_Regiao_Venda->Open();
}

void ListasRepresentante::HabilitaNumeracao(bool Habilita)
{
    b_adiciona_pedidos->SetEnabled(Habilita);
}

// Sends the buffered changes of a list to the database without committing the transaction. The
// savepoint keeps a refusal from undoing what the window stored earlier; the buffer is not cleared
// here on failure, which is left to the callers.
void ListasRepresentante::grava(Query *q)
{
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_lista_agente"));
    // The order matters: apply, then give up the savepoint, and only then mark the buffered
    // changes as stored.
    q->ApplyUpdates();
    ponto.Release();
    q->CommitUpdates();
}

void ListasRepresentante::gravaOuDesfaz(Query *q)
{
    try {
        grava(q);
    } catch (...) {
        // Drops the refused change and reads the stored rows again, so the grid does not show a
        // deletion or an insert that never took place. The first error is then passed on.
        q->CancelUpdates();
        reabre(q);
        throw;
    }
}

// Called after each post in the numbering grid. If the store fails, the row goes back to edit so
// that what was typed can be corrected, and the add button keeps its state.
void ListasRepresentante::numeracaoGravada()
{
    try {
        grava(Q_Numeracao_Pedidos);
    } catch (...) {
        Q_Numeracao_Pedidos->Edit();
        throw;
    }
    // Once a numbering row is stored no second one can be added until the delete button or
    // HabilitaNumeracao switches adding on again.
    b_adiciona_pedidos->SetEnabled(false);
}

void ListasRepresentante::excluiLinha(Query *q)
{
    // The list may not have been opened yet, so Active is asked before IsEmpty.
    if (!q->Active() || q->IsEmpty())
        return;
    // The agent's own pending changes are stored before the question, so they remain even when the
    // user answers no.
    janela_.GravaPrimeiro();
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Removes the row from the buffer only; the next call sends the deletion and brings the row
    // back if the database refuses it.
    q->Delete();
    gravaOuDesfaz(q);
}

// Runs one statement that links everything still missing for the agent, bypassing the query's
// buffer. The BeforePost checks and AfterInsert defaults of the list therefore do not run, and the
// statement has to do that work itself.
void ListasRepresentante::adicionaTodos(const char *Sql, const QString &Pergunta, Query *q)
{
    janela_.GravaPrimeiro();
    if (Dialogs::MessageDlg(Pergunta, MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Opened before the savepoint, which cannot stand outside a transaction.
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
    ScopedSavepoint ponto(banco(), QStringLiteral("adiciona_todos_agente"));
    Query bloco(QStringLiteral("Data_Base"));
    bloco.SQL.SetText(QString::fromUtf8(Sql));
    bloco.ParamByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(agente());
    bloco.ExecSQL();
    ponto.Release();
    // The rows were written behind the query's back, so the grid shows them only after this new
    // read.
    reabre(q);
}

// Adds one row whose only typed value is a choice from the search dialog. Resultado names the
// result column to take and Coluna the column that receives it: the quotas take column 3 into
// ID_COTA_VENDA.
void ListasRepresentante::adicionaPesquisa(Query *q, const char *Pesquisa, int Resultado, const char *Coluna,
                                           const char *Conversao)
{
    janela_.GravaPrimeiro();
    Variant v = TF_PesquisaGlobal2->Open(QString::fromUtf8(Pesquisa).arg(agente().toInt64()), Resultado, 1, 1, pgWordSearch);
    // Leaving the dialog without a choice ends here, before a row is inserted or a key drawn.
    if (v.isNull())
        return;
    if (Conversao)
        v = ValorSQL(Conversao, {{"VALOR", v}});
    // Insert fires the AfterInsert handlers, which set the key and the agent, so only the chosen
    // column is left to fill.
    q->Insert();
    q->FieldByName(QLatin1String(Coluna)).SetValue(v);
    q->Post();
    gravaOuDesfaz(q);
    // The grid's descriptions come from the list's statement and not from the inserted row, so the
    // list is read again.
    reabre(q);
}

// Runs an editor's action and afterwards, whether it succeeded or threw, makes sure that a
// transaction is open and reads the list again. An error is passed on once that is done.
void ListasRepresentante::edita(const std::function<void()> &Operacao, Query *q)
{
    const auto segue = [this, q] {
        // A base save committed: the window goes on in a new transaction.
        if (F_Entidade2_Detalhe)
            F_Entidade2_Detalhe->IniciaTransacao();
        // The region query cannot go through reabre, which would leave its sector parameter as it
        // was, so the sectors are read in its place.
        reabre(q == Q_Regiao_Venda ? janela_.Q_Setor : q);
    };
    try {
        Operacao();
    } catch (...) {
        segue();
        throw;
    }
    segue();
}

// Serves the three buttons and the double click. The criteria hang on the agent's row, so that row
// is saved first, and the editor window exists only for this one action.
void ListasRepresentante::b_AddPagamentoComissaoClick(QObject *Sender)
{
    Query *q = janela_.Q_PagamentoComissao;
    const bool adiciona = Sender == b_AddPagamentoComissao;
    if (!adiciona && q->IsEmpty())
        return;
    // Noted before the save, because GravaPrimeiro may change both the state and the emptiness of
    // the agent's row.
    const bool gravou = janela_.Editando() || janela_.qryRepresentante->IsEmpty();
    janela_.GravaPrimeiro(false);
    // If the user was editing the agent, or was creating it, the row is put back in edit so that
    // work can go on after the criterion.
    if (gravou && !janela_.qryRepresentante->IsEmpty())
        janela_.qryRepresentante->Edit();
    F_CriterioPagamentoComissao = Form::CreateForm<TF_CriterioPagamentoComissao>(nullptr);
    // A local object frees the editor at the end of the method, even when edita throws, so neither
    // the window nor its global pointer outlives the action.
    struct Libera {
        ~Libera()
        {
            F_CriterioPagamentoComissao->Free();
            F_CriterioPagamentoComissao = nullptr;
        }
    } libera;
    edita(
        [&] {
            // A sender other than the add and delete buttons means a change, which covers
            // "Modifica" and the grid.
            if (adiciona)
                F_CriterioPagamentoComissao->NovoRegistro(q);
            else if (Sender == b_ExcPagamentoComissao)
                F_CriterioPagamentoComissao->ExcluiRegistro(q);
            else
                F_CriterioPagamentoComissao->AlteraRegistro(q);
        },
        q);
}
