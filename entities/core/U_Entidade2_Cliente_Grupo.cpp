/*
 * Shows a customer's family and group pairs in a read-only grid and changes them outside it:
 * insert and edit go through a modal sub-window with its own row, delete is one SQL statement.
 * After either path the list query is opened again, so the grid shows what the database holds. The
 * list hands itself to the sub-window, which calls back after a save to place the cursor on the
 * saved pair. Button states follow the list query's events and the window's editable state.
 */
#include "entities/core/U_Entidade2_Cliente_Grupo.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

namespace {

// Both lists read a pair with its names; a group of another family is not shown.
const char *const ListaGrupos = R"(SELECT /*PRG#4358*/ GC.CODIGO_CLIENTE, GC.CODIGO_FAMILIA, F.NOME AS DESCRICAO_FAMILIA,
       GC.CODIGO_GRUPO, G.NOME AS DESCRICAO_GRUPO
  FROM KAVRO_FIN.GRUPO_CLIENTE GC
  JOIN KAVRO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = GC.CODIGO_FAMILIA
  JOIN KAVRO_MAT.GRUPO G ON G.CODIGO_GRUPO = GC.CODIGO_GRUPO AND G.CODIGO_FAMILIA = GC.CODIGO_FAMILIA
 WHERE GC.CODIGO_CLIENTE = :CODIGO_CLIENTE)";
// Starts with AND because it is appended to ListaGrupos, which ends inside its WHERE clause. An
// ORDER BY placed in that shared text would break the combined statement.
const char *const UmGrupo = R"( AND GC.CODIGO_FAMILIA = :CODIGO_FAMILIA AND GC.CODIGO_GRUPO = :CODIGO_GRUPO)";
// The pair is its key: a change writes the new family and group over the old ones.
const TabelaGravada TabelaGrupoCliente{"KAVRO_FIN.GRUPO_CLIENTE",
                                       {"CODIGO_CLIENTE", "CODIGO_FAMILIA", "CODIGO_GRUPO"},
                                       {{"CODIGO_FAMILIA"}, {"CODIGO_GRUPO"}},
                                       "/*PRG#4358*/"};

} // namespace

void CriaFamiliaGrupoCliente(TF_Entidade2_Cliente &Janela)
{
    new FamiliaGrupoCliente(Janela);
}

// --- The customer window's list ----------------------------------------------------------------

FamiliaGrupoCliente::FamiliaGrupoCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("FamiliaGrupoCliente"));
    qryGrupoCliente = new Query(QStringLiteral("Data_Base"), &Janela);
    qryGrupoCliente->setObjectName(QStringLiteral("qryGrupoCliente"));
    // The order is added here and not in ListaGrupos, since the sub-window appends another
    // condition to the same text.
    qryGrupoCliente->SQL.SetText(QString::fromUtf8(ListaGrupos) + QStringLiteral(" ORDER BY GC.CODIGO_FAMILIA, GC.CODIGO_GRUPO"));
    // Opening, moving and closing each recompute the buttons, so Modifica and Exclui do not stay
    // enabled over a closed or empty list. The handler uses the three buttons created further
    // down, so the query must not be opened before they exist.
    for (DataSet::Event *ev : {&qryGrupoCliente->AfterOpen, &qryGrupoCliente->AfterScroll, &qryGrupoCliente->AfterClose})
        ev->Add(this, [this](DataSet &) { dsGrupoClienteDataChange(); });

    TabSheet *ts = Janela.Aba(AbaCliente::FamiliaGrupo);
    dbgGrupoCliente = new DBGrid(ts, QStringLiteral("dbgGrupoCliente"), qryGrupoCliente);
    dbgGrupoCliente->AddColumn(QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Família"), 70);
    dbgGrupoCliente->AddColumn(QStringLiteral("DESCRICAO_FAMILIA"), QStringLiteral("Descrição"), 220);
    dbgGrupoCliente->AddColumn(QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo"), 70);
    dbgGrupoCliente->AddColumn(QStringLiteral("DESCRICAO_GRUPO"), QStringLiteral("Descrição"), 220);
    dbgGrupoCliente->SetReadOnly(true);
    ts->AddRow(dbgGrupoCliente);
    const auto b = EditoresCliente::BotoesDaLista(Janela, ts, dbgGrupoCliente, {"sbInsFamiliaGrupo", "&Adiciona"},
                                                  {"sbEditFamiliaGrupo", "&Modifica"}, {"sbDelFamiliaGrupo", "&Exclui"});
    sbInsFamiliaGrupo = b.Adiciona;
    sbEditFamiliaGrupo = b.Modifica;
    sbDelFamiliaGrupo = b.Exclui;
    sbInsFamiliaGrupo->OnClick = [this](QObject *s) { sbInsFamiliaGrupoClick(s); };
    sbEditFamiliaGrupo->OnClick = [this](QObject *s) { sbEditFamiliaGrupoClick(s); };
    sbDelFamiliaGrupo->OnClick = [this](QObject *s) { sbDelFamiliaGrupoClick(s); };
}

void FamiliaGrupoCliente::Abre()
{
    AbreLista(qryGrupoCliente);
}

void FamiliaGrupoCliente::Habilita(bool)
{
    // The argument is not used: the handler asks janela.Editavel() itself, so the window's state
    // must already have changed when this runs.
    dsGrupoClienteDataChange();
}

void FamiliaGrupoCliente::dsGrupoClienteDataChange()
{
    // Modify and delete need an open list, a row and an editable window, while insert needs only
    // the editable window. With an empty list in an editable window linha is false and only the
    // insert button is enabled.
    const bool linha = qryGrupoCliente->Active() && !qryGrupoCliente->IsEmpty() && janela.Editavel();
    sbEditFamiliaGrupo->setEnabled(linha);
    sbDelFamiliaGrupo->setEnabled(linha);
    sbInsFamiliaGrupo->setEnabled(janela.Editavel());
}

void FamiliaGrupoCliente::AtualizaGridFamiliaGrupo(const Variant &Cliente, const Variant &Familia, const Variant &Grupo)
{
    AbreLista(qryGrupoCliente);
    // The inner joins of the list drop a group that does not belong to the family, so a stored
    // pair is not certain to be found. The cursor then goes to the last row.
    if (!qryGrupoCliente->Locate(QStringLiteral("CODIGO_CLIENTE;CODIGO_FAMILIA;CODIGO_GRUPO"), {Cliente, Familia, Grupo}))
        qryGrupoCliente->Last();
}

void FamiliaGrupoCliente::AbreSubJanela(const Variant &Familia, const Variant &Grupo, bool Insere)
{
    auto *sub = Form::CreateForm<TF_Entidade2_Cliente_Grupo>(&janela);
    sub->Lista = this;
    // The destructor runs on every way out, also when preparing or showing the window throws. It
    // frees the window first and then reads the list again, so a failed edit also leaves the grid
    // on stored rows.
    struct Libera {
        FamiliaGrupoCliente *lista;
        TF_Entidade2_Cliente_Grupo *f;
        ~Libera()
        {
            f->Free();
            lista->AbreLista(lista->qryGrupoCliente);
        }
    } libera{this, sub};
    sub->PreparaDetalhe(CodigoCliente(), Familia, Grupo, Insere);
    sub->ShowModal();
}

void FamiliaGrupoCliente::sbInsFamiliaGrupoClick(QObject *)
{
    // The handler is public and can be called without a click, so the button's state is tested
    // again here.
    if (!sbInsFamiliaGrupo->isEnabled() || !GravaAntesDoFilho(qryGrupoCliente))
        return;
    // A new row has no pair yet, so -1 is passed for both codes and the last argument asks for an
    // insert.
    AbreSubJanela(-1, -1, true);
}

void FamiliaGrupoCliente::sbEditFamiliaGrupoClick(QObject *)
{
    if (!sbEditFamiliaGrupo->isEnabled() || qryGrupoCliente->IsEmpty())
        return;
    // Both codes are copied before the window opens, because AbreSubJanela reads the list again
    // and the current row is lost. They are needed afterwards to find the row, by the codes it had
    // before the edit.
    const Variant familia = qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value();
    const Variant grupo = qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value();
    AbreSubJanela(familia, grupo, false);
    qryGrupoCliente->Locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), {familia, grupo});
}

void FamiliaGrupoCliente::sbDelFamiliaGrupoClick(QObject *)
{
    if (!sbDelFamiliaGrupo->isEnabled() || qryGrupoCliente->IsEmpty())
        return;
    const QString pergunta = QStringLiteral("Deseja excluir esta linha (família %1 e grupo %2)?")
                                 .arg(qryGrupoCliente->FieldByName(QStringLiteral("DESCRICAO_FAMILIA")).AsString(),
                                      qryGrupoCliente->FieldByName(QStringLiteral("DESCRICAO_GRUPO")).AsString());
    if (Dialogs::MessageBox(pergunta, QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Declared before the savepoint, so it is destroyed after it: locals go in reverse order. When
    // the delete throws, the savepoint's own cleanup therefore comes first and the list is read
    // again last.
    struct Reabre {
        FamiliaGrupoCliente *lista;
        ~Reabre() { lista->AbreLista(lista->qryGrupoCliente); }
    } reabre{this};
    // A savepoint can only exist inside a transaction, so the entity's transaction comes first.
    TransacaoDaEntidade();
    ScopedSavepoint ponto(BancoDaEntidade(), QStringLiteral("exclui_grupo_cliente"));
    // RETURNING 1 gives the delete a result set, as it is run through AbreSQL like a query.
    AbreSQL("DELETE /*PRG#4358*/ FROM KAVRO_FIN.GRUPO_CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE "
            "AND CODIGO_FAMILIA = :CODIGO_FAMILIA AND CODIGO_GRUPO = :CODIGO_GRUPO RETURNING 1",
            {{"CODIGO_CLIENTE", CodigoCliente()},
             {"CODIGO_FAMILIA", qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value()},
             {"CODIGO_GRUPO", qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value()}});
    ponto.Release();
}

// --- The sub-window ---------------------------------------------------------------------------------

namespace {

// Turning both joins into outer ones keeps the link row readable when its family or group has no
// matching master row; the names are then null. The replacement looks for the exact text "JOIN
// KAVRO_MAT", so ListaGrupos must keep that spelling. This object must also stay below
// TabelaGrupoCliente, because objects of one file are initialised in the order they are defined.
const VinculoFamiliaGrupo VinculoCliente{
    QString::fromUtf8(ListaGrupos).replace(QStringLiteral("JOIN KAVRO_MAT"), QStringLiteral("LEFT JOIN KAVRO_MAT"))
        + QString::fromUtf8(UmGrupo),
    TabelaGrupoCliente,
    "CODIGO_CLIENTE",
    "FIN0485_0004",
    "Esta família e este grupo já estão cadastrados.",
    "Erro durante a gravação dos dados."};

} // namespace

TF_Entidade2_Cliente_Grupo::TF_Entidade2_Cliente_Grupo(QWidget *Owner) : TF_FamiliaGrupo(Owner, VinculoCliente)
{
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Grupo"));
    // These are second names for the base window's own query and edit, not new objects.
    qryGrupoCliente = qryVinculo;
    dbegrupo = dbeGrupo;
    dbegrupo->setObjectName(QStringLiteral("dbegrupo"));
    AposGravar = [this](const Variant &Cliente, const Variant &Familia, const Variant &Grupo) {
        // Lista is null when the window was not opened from the list; the save then has no grid to
        // move.
        if (Lista)
            Lista->AtualizaGridFamiliaGrupo(Cliente, Familia, Grupo);
    };
    // A change of family clears the group typed before.
    QObject::connect(dbeFamilia, &QLineEdit::textEdited, this, [this](const QString &) {
        // Qt sends textEdited for typing but not for text set by the program, so loading a row
        // keeps its group. The test leaves the fields alone when the row is not being edited.
        if (Editando(qryVinculo)) {
            qryVinculo->FieldByName(QStringLiteral("CODIGO_GRUPO")).Clear();
            qryVinculo->FieldByName(QStringLiteral("DESCRICAO_GRUPO")).Clear();
        }
    });
}
