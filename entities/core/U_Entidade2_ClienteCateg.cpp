/*
 * Builds two small record windows over a customer's child rows, one linking an order category and
 * one a product line with its refused SIF codes. In both, a code is typed or picked from a search
 * that leaves out what the customer already has, and the exit handler then looks up the
 * description, so a pick and a typed code end in the same check. The handlers work on the row in
 * MainTable and change it only while it is being edited. The product-line window also keeps a
 * dependent list in Q_RestricaoSIFCliente, whose rows hang on the line row, so that row is stored
 * before the list is touched.
 */
#include "entities/core/U_Entidade2_ClienteCateg.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

namespace {

constexpr int Contendo = 3;

// The customer of the row as a number (0 when it is not one).
qint64 clienteDaLinha(const Query *q)
{
    bool ok = false;
    // Text such as " 42 " gives 42, while an empty or non-numeric code gives 0. The result is
    // always a number, so the searches can place it in their SQL text without quotes.
    const qint64 c = q->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString().trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

} // namespace

// --- Order category ---------------------------------------------------------------------------------

TF_Entidade2_ClienteCateg::TF_Entidade2_ClienteCateg(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_ClienteCateg"));
    SetCaption(QStringLiteral("Categorias do Cliente"));
    Panel *p = Client();
    dbSequencialCateg = Codigo(p, QStringLiteral("dbSequencialCateg"), QStringLiteral("Código"),
                               QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"));
    sbCategoria = BotaoDePesquisa(dbSequencialCateg);
    cbPadrao = Marca(p, QStringLiteral("cbPadrao"), QStringLiteral("Categoria Padrão"), QStringLiteral("DEFAULT"));
    sbCategoria->OnClick = [this](QObject *s) { sbCategoriaClick(s); };
    dbSequencialCateg->OnExit = [this](QObject *s) { dbSequencialCategExit(s); };
    FirstTabField = dbSequencialCateg;
    resize(460, 150);
}

void TF_Entidade2_ClienteCateg::sbCategoriaClick(QObject *)
{
    if (!sbCategoria->isEnabled())
        return;
    // Only active categories not yet linked to this customer are offered. A null result leaves the
    // row as it was.
    const Variant v = TF_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG#4358*/ C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\" "
                       "FROM KAVRO_VEN.CATEGORIA_PEDIDO C WHERE C.ATIVA = 1 AND NOT EXISTS (SELECT 1 FROM "
                       "KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE X WHERE X.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO "
                       "AND X.CODIGO_CLIENTE = %1)")
            .arg(clienteDaLinha(MainTable)),
        1, 2, Contendo, pgWordSearch);
    if (v.isNull())
        return;
    // The row has to be in edit before the exit handler is called below, because that handler
    // returns at once otherwise and the description would stay unchanged.
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetValue(v);
    dbSequencialCategExit(dbSequencialCateg);
}

// An unregistered or inactive category has no description (the list's save refuses it).
void TF_Entidade2_ClienteCateg::dbSequencialCategExit(QObject *)
{
    // Passing through the field of a row that is only being viewed must not change it.
    if (!Editando(MainTable))
        return;
    const Field &categoria = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO"));
    // An emptied code also clears the description, so the text of the previous category does not
    // remain beside it.
    if (categoria.AsString().trimmed().isEmpty()) {
        descricao.Clear();
        return;
    }
    descricao.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_VEN.CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("ATIVA = 1"),
                                         categoria.Value()));
}

// --- Product line ------------------------------------------------------------------------------------

TF_Entidade2_ClienteLinha::TF_Entidade2_ClienteLinha(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_ClienteLinha"));
    SetCaption(QStringLiteral("Preferências por Linha de Produto"));
    Panel *p = Client();
    dbLinha = Codigo(p, QStringLiteral("dbLinha"), QStringLiteral("Linha"), QStringLiteral("CODIGO_LINHA"),
                     QStringLiteral("DESCRICAO"));
    sbLinha = BotaoDePesquisa(dbLinha);
    dbLimite = Campo(p, QStringLiteral("dbLimite"), QStringLiteral("Dias máximo produção aceito"),
                     QStringLiteral("LIMITE_DATA_PRODUCAO"));
    Panel *sif = Grupo(p, QStringLiteral("Restrição SIF"));
    dbgRestricao = new DBGrid(sif, QStringLiteral("dbgRestricao"));
    dbgRestricao->AddColumn(QStringLiteral("CODIGO_SIF"), QStringLiteral("SIF não Permitido (Lista Negra)"), 220);
    sif->AddRow(dbgRestricao);
    QWidget *barra = Barra(sif);
    B_AdicionaSIF = Botao(barra, QStringLiteral("B_AdicionaSIF"), QStringLiteral("&Adiciona"));
    B_ExcluiSIF = Botao(barra, QStringLiteral("B_ExcluiSIF"), QStringLiteral("&Exclui"));
    // The menu items run the same handlers as the buttons, and those handlers test the button's
    // enabled state, so the menu cannot act while its button is disabled.
    Adiciona1->OnClick = [this](QObject *s) { B_AdicionaSIFClick(s); };
    Exclui1->OnClick = [this](QObject *s) { B_ExcluiSIFClick(s); };
    MenuDaGrade(this, PopupMenu2, dbgRestricao);
    sbLinha->OnClick = [this](QObject *s) { sbLinhaClick(s); };
    B_AdicionaSIF->OnClick = [this](QObject *s) { B_AdicionaSIFClick(s); };
    B_ExcluiSIF->OnClick = [this](QObject *s) { B_ExcluiSIFClick(s); };
    // Both edits share one exit handler, so leaving the day limit checks the line code again.
    for (DBEdit *e : {dbLinha, dbLimite})
        e->OnExit = [this](QObject *s) { dbLinhaExit(s); };
    FirstTabField = dbLinha;
    resize(520, 360);
}

void TF_Entidade2_ClienteLinha::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (!Q_RestricaoSIFCliente)
        return;
    dbgRestricao->SetDataSet(Q_RestricaoSIFCliente);
    // The list is closed, given the key of the line row now shown, and reopened, so it does not
    // keep the rows of a line shown earlier.
    Q_RestricaoSIFCliente->Close();
    Q_RestricaoSIFCliente->ParamByName(QStringLiteral("ID_LINHA_CLIENTE"))
        .SetValue(MainTable->FieldByName(QStringLiteral("ID_LINHA_CLIENTE")).Value());
    Q_RestricaoSIFCliente->Open();
}

void TF_Entidade2_ClienteLinha::sbLinhaClick(QObject *)
{
    if (!sbLinha->isEnabled())
        return;
    // Lines are excluded by their key SEQUENCIAL_LINHA, but the chosen value is the visible
    // CODIGO_LINHA; dbLinhaExit turns it into the key.
    const Variant v = TF_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG#4358*/ L.CODIGO_LINHA \"Linha\", L.DESCRICAO \"Descrição\" FROM KAVRO_VEN.LINHA L "
                       "WHERE NOT EXISTS (SELECT 1 FROM KAVRO_VEN.LINHA_CLIENTE X WHERE X.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA "
                       "AND X.CODIGO_CLIENTE = %1) ORDER BY L.CODIGO_LINHA")
            .arg(clienteDaLinha(MainTable)),
        1, 2, Contendo, pgWordSearch);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_LINHA")).SetAsString(v.toString());
    dbLinhaExit(dbLinha);
}

void TF_Entidade2_ClienteLinha::dbLinhaExit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const QString codigo = MainTable->FieldByName(QStringLiteral("CODIGO_LINHA")).AsString().trimmed();
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO"));
    Field &linha = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_LINHA"));
    // An empty code is accepted without a message, and both the description and the key are
    // cleared so that neither still points to the previous line.
    if (codigo.isEmpty()) {
        descricao.Clear();
        linha.Clear();
        return;
    }
    const Variant d = RetornaValorCampo(QStringLiteral("KAVRO_VEN.LINHA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_LINHA"), QString(), codigo);
    descricao.SetValue(d);
    const Variant chave = RetornaValorCampo(QStringLiteral("KAVRO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                            QStringLiteral("CODIGO_LINHA"), QString(), codigo);
    if (!chave.isNull())
        linha.SetValue(chave);
    // The description doubles as the existence test: an unknown code returns null, which becomes
    // empty text here. A registered line with a blank description is refused in the same way.
    if (d.toString().trimmed().isEmpty()) {
        FocaControle(dbLinha);
        Dialogs::MessageBox(QStringLiteral("Linha não cadastrada!"), QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning,
                            mbOK);
        // The throw also leaves a caller such as sbLinhaClick, so nothing after the check runs
        // with a refused code.
        throw Abort();
    }
}

// Both SIF handlers call this before changing the list, because its rows refer to the line row
// through ID_LINHA_CLIENTE. It does nothing when the line is not being edited.
void TF_Entidade2_ClienteLinha::GravaLinha()
{
    if (!Editando(MainTable))
        return;
    Grava();
    Altera();
}

void TF_Entidade2_ClienteLinha::B_AdicionaSIFClick(QObject *)
{
    if (!B_AdicionaSIF->isEnabled() || !Q_RestricaoSIFCliente)
        return;
    // If storing the line throws, Append is not reached and no SIF row is started. Append itself
    // only opens a new row for typing; this handler does not write it to the database.
    GravaLinha();
    Q_RestricaoSIFCliente->Append();
    FocaControle(dbgRestricao);
}

// The refused code is deleted at once, without a question.
void TF_Entidade2_ClienteLinha::B_ExcluiSIFClick(QObject *)
{
    if (!B_ExcluiSIF->isEnabled() || !Q_RestricaoSIFCliente)
        return;
    // A closed or empty list ends here, before the line row is stored or a transaction is started.
    if (!Q_RestricaoSIFCliente->Active() || Q_RestricaoSIFCliente->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    GravaLinha();
    // A savepoint needs an open transaction, so the entity window's one is started first when that
    // window exists.
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    // The line row was stored before this point, so the savepoint covers the deletion alone. If
    // Delete or ApplyUpdates throws, neither Release nor CommitUpdates is reached.
    ScopedSavepoint ponto(*db, QStringLiteral("exclui_restricao_sif"));
    Q_RestricaoSIFCliente->Delete();
    Q_RestricaoSIFCliente->ApplyUpdates();
    ponto.Release();
    // This clears the list's cached changes once they are written; it does not commit the database
    // transaction.
    Q_RestricaoSIFCliente->CommitUpdates();
}
