/*
 * Runs the supply page of a supplier: one grid with its family/group pairs and one with the
 * materials of the pair under the cursor. Abre loads the pairs, and each move of their cursor
 * reopens the materials through AbreMateriais, whose opening in turn refreshes the buttons. Adding
 * a pair first makes the window save the supplier, since the links are stored under its code.
 * Single inserts and edits go through modal dialogs, while deletes and the bulk insert run their
 * SQL here after calling TransacaoDaEntidade. The lists are read again afterwards, so the grids
 * show what the database holds.
 */
#include "entities/roles/FornecimentoFornecedor.h"

#include "entities/roles/FornecimentoSQL.h"
#include "entities/roles/JanelasFornecimento.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QRegularExpressionValidator>

using namespace Construtores;

namespace {

// The materials of a family and group, and those the supplier does not supply yet.
const char *const MateriaisDoGrupo = R"(SELECT /*PRG # 4371*/ count(*) FROM KAVRO_MAT.MATERIAL
 WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA AND CODIGO_GRUPO = :CODIGO_GRUPO)";
// With materials 10, 20 and 30 in the group and 20 already linked to the supplier, this returns 10
// and 30. The order by code matters to the bulk insert, which ends on the last row read, and the
// name is there for its failure message.
const char *const MateriaisFaltantes = R"(SELECT /*PRG # 4371*/ M.NOME, M.CODIGO_MATERIAL, M.CODIGO_UNIDADE_MEDIDA
  FROM KAVRO_MAT.MATERIAL M
 WHERE M.CODIGO_FAMILIA = :CODIGO_FAMILIA
   AND M.CODIGO_GRUPO = :CODIGO_GRUPO
   AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.MATERIAL_FORNECEDOR MF
                    WHERE MF.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL)
 ORDER BY M.CODIGO_MATERIAL)";
const char *const InsereMaterial = R"(INSERT /*PRG # 4371*/ INTO KAVRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR,
    CODIGO_FORNECEDOR, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR)
VALUES (:SEQUENCIAL, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :CODIGO_UNIDADE_MEDIDA, :CODIGO_MATERIAL_FORNECEDOR))";
// The family and group are taken from the material, reached through the link row. The count guards
// the deletion of a pair that still has materials.
const char *const MateriaisDoVinculo = R"(SELECT /*PRG # 4371*/ count(*)
  FROM KAVRO_MAT.MATERIAL_FORNECEDOR MF
  JOIN KAVRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = MF.CODIGO_MATERIAL
 WHERE M.CODIGO_FAMILIA = :CODIGO_FAMILIA AND M.CODIGO_GRUPO = :CODIGO_GRUPO AND MF.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";

// The query is left closed: its parameters are filled by Abre or AbreMateriais just before it is
// opened. Dono is its parent and destroys it.
Query *lista(QObject *Dono, const char *Nome, const QString &Sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QLatin1String(Nome));
    q->SQL.SetText(Sql);
    return q;
}

// Only an explicit Yes gives true; any other result of the box counts as a refusal.
bool pergunta(const QString &Texto, MsgDlgType Tipo = MsgDlgType::Confirmation)
{
    return Dialogs::MessageBox(Texto, QStringLiteral("Mensagem"), Tipo, mbYesNo) == ModalResult::Yes;
}

} // namespace

// Makes itself a child of the window, so it is destroyed with it and the reference in janela_
// stays valid while the page is in use. The constructor builds the queries and controls but loads
// nothing; the data comes with Abre.
FornecimentoFornecedor::FornecimentoFornecedor(TF_Entidade2_Fornecedor &Janela, TabSheet *Pagina) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("FornecimentoFornecedor"));
    qryGrupoFornecedor = lista(this, "qryGrupoFornecedor", QString::fromUtf8(FornecimentoSQL::GruposFornecedor)
                                                               + QStringLiteral(" ORDER BY GF.CODIGO_FAMILIA, GF.CODIGO_GRUPO"));
    // The pieces must be joined in this order: the base select, then the restriction to one pair,
    // then the ORDER BY, which SQL accepts only at the end.
    qryFornecimento = lista(this, "qryFornecimento", QString::fromUtf8(FornecimentoSQL::MateriaisFornecedor)
                                                         + QLatin1String(FornecimentoSQL::DoGrupo) + QStringLiteral(" ORDER BY V.CODIGO_MATERIAL"));
    // The materials follow the family/group under the cursor.
    qryGrupoFornecedor->AfterScroll += [this](DataSet &) { AbreMateriais(); };
    // The handler uses button pointers that are filled further down, so neither query may be
    // opened before the constructor has finished. A scroll needs no entry of its own here, because
    // it reopens the materials and their AfterOpen brings the handler in.
    for (DataSet::Event *ev : {&qryGrupoFornecedor->AfterOpen, &qryFornecimento->AfterOpen, &qryGrupoFornecedor->AfterClose})
        ev->Add(this, [this](DataSet &) { AtualizaBotoesFornecimento(); });

    // Builds the button bar and the popup menu of one grid from the same list, so a command's
    // caption and action are written once. Each item gives the button's name, caption, shortcut,
    // the member that receives the pointer, and the method to run.
    const auto botoes = [this](Panel *pai, DBGrid *grade, std::initializer_list<std::tuple<const char *, const char *, QKeySequence,
                                                                                            SpeedButton **, void (FornecimentoFornecedor::*)()>> itens) {
        QWidget *barra = Barra(pai);
        auto *menu = new PopupMenu(&janela_, QStringLiteral("PopupMenu_") + grade->objectName());
        for (const auto &[nome, rotulo, atalho, destino, acao] : itens) {
            SpeedButton *b = Botao(barra, QLatin1String(nome), QString::fromUtf8(rotulo));
            *destino = b;
            // The method pointer is captured by copy, as the list it comes from is gone once the
            // call ends, long before a click.
            b->OnClick = [this, acao](QObject *) { (this->*acao)(); };
            // The menu entry and its shortcut click the button instead of calling the method, so
            // both ways share one path.
            menu->Add(QLatin1String(nome) + QStringLiteral("_Menu"), QString::fromUtf8(rotulo), atalho, [b](QObject *) { b->Click(); });
        }
        MenuDaGrade(&janela_, menu, grade);
    };
    Panel *grupos = Grupo(Pagina, QStringLiteral("Famílias e Grupos"));
    Panel *materiais = Grupo(Pagina, QStringLiteral("Materiais"));
    dbgGrupoFornecedor = new DBGrid(grupos, QStringLiteral("dbgGrupoFornecedor"), qryGrupoFornecedor);
    dbgGrupoFornecedor->AddColumn(QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("Família"), 70);
    dbgGrupoFornecedor->AddColumn(QStringLiteral("DESCRICAO_FAMILIA"), QStringLiteral("Nome"), 200);
    dbgGrupoFornecedor->AddColumn(QStringLiteral("CODIGO_GRUPO"), QStringLiteral("Grupo"), 70);
    dbgGrupoFornecedor->AddColumn(QStringLiteral("DESCRICAO_GRUPO"), QStringLiteral("Nome"), 200);
    // Nothing is typed into the grid; a pair changes only through its dialog or the commands.
    dbgGrupoFornecedor->SetReadOnly(true);
    Pesquisa(grupos, dbgGrupoFornecedor, cbPesqFornecimento, edtPesqFornecimento, QStringLiteral("Fornecimento"),
             {{QStringLiteral("Código Família"), QStringLiteral("CODIGO_FAMILIA")},
              {QStringLiteral("Descrição Família"), QStringLiteral("DESCRICAO_FAMILIA")},
              {QStringLiteral("Código Grupo"), QStringLiteral("CODIGO_GRUPO")},
              {QStringLiteral("Descrição Grupo"), QStringLiteral("DESCRICAO_GRUPO")}});
    dbgGrupoFornecedor->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(dbgGrupoFornecedor, c); };
    // A double click calls the method directly, not the button, which is why the method tests the
    // button's enabled state itself.
    dbgGrupoFornecedor->OnDblClick = [this](QObject *) { sbEditGrupoFornecedorClick(); };
    grupos->AddRow(dbgGrupoFornecedor);
    using F = FornecimentoFornecedor;
    botoes(grupos, dbgGrupoFornecedor,
           {{"sbInsGrupoFornecedor", "&Adiciona", QKeySequence(Qt::Key_Insert), &sbInsGrupoFornecedor, &F::sbInsGrupoFornecedorClick},
            {"sbEditGrupoFornecedor", "&Modifica", QKeySequence(Qt::Key_Return), &sbEditGrupoFornecedor, &F::sbEditGrupoFornecedorClick},
            {"sbDelGrupoFornecedor", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), &sbDelGrupoFornecedor, &F::sbDelGrupoFornecedorClick},
            {"sbAdicionaTodosGrupoFornecedor", "Adicionar &Todos", QKeySequence(), &sbAdicionaTodosGrupoFornecedor,
             &F::sbAdicionaTodosGrupoFornecedorClick}});

    DBGrid5 = new DBGrid(materiais, QStringLiteral("DBGrid5"), qryFornecimento);
    DBGrid5->AddColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Material"), 70);
    DBGrid5->AddColumn(QStringLiteral("NOME_MATERIAL"), QStringLiteral("Descrição Material"), 200);
    DBGrid5->AddColumn(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), QStringLiteral("Fabricante"), 90);
    DBGrid5->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Material Fornecedor"), 200);
    DBGrid5->AddColumn(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und."), 50);
    DBGrid5->SetReadOnly(true);
    Pesquisa(materiais, DBGrid5, cbPesqMatFornecimento, edtPesqMatFornecimento, QStringLiteral("MatFornecimento"),
             {{QStringLiteral("Código Material"), QStringLiteral("CODIGO_MATERIAL")},
              {QStringLiteral("Descrição Material"), QStringLiteral("NOME_MATERIAL")}});
    // Needed by the delete command, which works on the selected rows. The pair grid stays without
    // it, as its delete takes only the current row.
    DBGrid5->SetMultiSelect(true);
    DBGrid5->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid5, c); };
    DBGrid5->OnDblClick = [this](QObject *) { sbEditMaterialFornecedorClick(); };
    materiais->AddRow(DBGrid5);
    botoes(materiais, DBGrid5,
           {{"sbInsMaterialFornecedor", "Adiciona", QKeySequence(Qt::Key_Insert), &sbInsMaterialFornecedor, &F::sbInsMaterialFornecedorClick},
            {"sbEditMaterialFornecedor", "Modifica", QKeySequence(Qt::Key_Return), &sbEditMaterialFornecedor,
             &F::sbEditMaterialFornecedorClick},
            {"sbDelMaterialFornecedor", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), &sbDelMaterialFornecedor,
             &F::sbDelMaterialFornecedorClick}});
}

// Adds a search row to a panel: a list of column titles and a text box that moves the grid as one
// types. Colunas and Texto are references to the caller's members and receive the new controls.
// Opcoes pairs each title with its field name, and its order is the order of the list.
void FornecimentoFornecedor::Pesquisa(Panel *Pai, DBGrid *Grade, ComboBox *&Colunas, Edit *&Texto, const QString &Nome,
                                      const QList<std::pair<QString, QString>> &Opcoes)
{
    QStringList titulos;
    for (const auto &o : Opcoes)
        titulos << o.first;
    Colunas = new ComboBox(Pai, QStringLiteral("cbPesq") + Nome, titulos);
    Colunas->setEditable(false); // the column is chosen from the list
    Texto = new Edit(Pai, QStringLiteral("edtPesq") + Nome);
    Pai->AddRow(QStringLiteral("Pesquisa"), Linha(Pai, {Colunas, Texto}));
    Colunas->SetItemIndex(0);
    // The lambdas below outlive this call, so they keep copies of the pointers and of Opcoes, not
    // references to the parameters.
    ComboBox *colunas = Colunas;
    Edit *texto = Texto;
    // An index outside the list, such as -1 for no choice, gives an empty field name instead of an
    // access out of range.
    const auto coluna = [colunas, Opcoes] { return Opcoes.value(colunas->ItemIndex()).second; };
    // A code column takes digits only.
    const auto filtro = [texto, coluna] {
        // Decided by the field's name: CODIGO_FAMILIA accepts digits only, DESCRICAO_FAMILIA gets
        // no validator and accepts any text. A new search column holding a code must therefore
        // begin with CODIGO to be limited to digits.
        texto->setValidator(coluna().startsWith(QLatin1String("CODIGO"))
                                ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), texto)
                                : nullptr);
    };
    // The text is cleared before the filter changes, so letters typed for a description do not
    // remain in a box that now takes digits. The signal comes only from a choice by the user, not
    // from setting the index in code.
    QObject::connect(colunas, &QComboBox::activated, texto, [texto, filtro](int) {
        texto->clear();
        filtro();
        FocaControle(texto);
    });
    // The list moves to the first row whose column begins with the text; a failed search is ignored.
    QObject::connect(texto, &QLineEdit::textChanged, Grade, [Grade, coluna](const QString &t) {
        // Also catches the clearing done on a change of column, so that does not move the grid.
        if (t.isEmpty() || !Grade->GetDataSet() || !Grade->GetDataSet()->Active())
            return;
        try {
            // Typing 12 in a code column stops at the first code beginning with 12, for instance
            // 120. In the pair grid the move also changes the materials shown below.
            Grade->GetDataSet()->Locate(coluna(), Variant(t), loCaseInsensitive | loPartialKey);
        } catch (const std::exception &) {
        }
    });
    // Applies the filter for the first column, as SetItemIndex does not send the signal connected
    // above.
    filtro();
}

void FornecimentoFornecedor::tsFornecimentoShow()
{
    // The page can be shown while the search box itself is hidden; the focus is moved only when
    // the box can be seen.
    if (edtPesqFornecimento->isVisible())
        FocaControle(edtPesqFornecimento);
}

// Read from the window's supplier row at each call, so a code given by a save in between is picked
// up. Without a row it returns null, and the comparisons with the supplier's code in this page's
// own statements then match nothing.
Variant FornecimentoFornecedor::CodigoFornecedor() const
{
    return janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
}

void FornecimentoFornecedor::Abre()
{
    qryGrupoFornecedor->Close();
    qryGrupoFornecedor->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
    qryGrupoFornecedor->Open();
    // Needed although the cursor event also does it: a supplier without pairs may cause no scroll,
    // and the materials of the previous supplier would stay on screen.
    AbreMateriais();
}

void FornecimentoFornecedor::AbreMateriais()
{
    qryFornecimento->Close();
    // Without a current pair, the family and group go as null, so the query still opens but is not
    // tied to a pair left over from before.
    const bool linha = qryGrupoFornecedor->Active() && !qryGrupoFornecedor->IsEmpty();
    qryFornecimento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
    qryFornecimento->ParamByName(QStringLiteral("CODIGO_FAMILIA"))
        .SetValue(linha ? qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value() : Variant());
    qryFornecimento->ParamByName(QStringLiteral("CODIGO_GRUPO"))
        .SetValue(linha ? qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value() : Variant());
    qryFornecimento->Open();
}

void FornecimentoFornecedor::AtualizaBotoesFornecimento()
{
    // A window that may only be looked at keeps every command off.
    const bool editavel = janela_.EntidadeAtiva() && !janela_.SomenteConsulta;
    // Each level requires the one before: an editable window, then a current pair, then a
    // material. A pair that has no materials yet allows changing or deleting the pair and adding
    // materials, but not editing or deleting a material.
    const bool grupos = editavel && qryGrupoFornecedor->Active() && !qryGrupoFornecedor->IsEmpty();
    const bool materiais = grupos && qryFornecimento->Active() && !qryFornecimento->IsEmpty();
    sbEditGrupoFornecedor->setEnabled(grupos);
    sbDelGrupoFornecedor->setEnabled(grupos);
    sbInsMaterialFornecedor->setEnabled(grupos);
    sbEditMaterialFornecedor->setEnabled(materiais);
    sbDelMaterialFornecedor->setEnabled(materiais);
}

// Reloads both lists and puts the cursor back on the given pair. If that pair no longer exists,
// for example after its key was changed in the dialog, the cursor goes to the last row.
void FornecimentoFornecedor::AtualizaGridFamiliaGrupo(const Variant &Familia, const Variant &Grupo)
{
    Abre();
    // The values must follow the order of the field names, family first and then group.
    if (!qryGrupoFornecedor->Locate(QStringLiteral("CODIGO_FAMILIA;CODIGO_GRUPO"), {Familia, Grupo}))
        qryGrupoFornecedor->Last();
}

void FornecimentoFornecedor::AtualizaGridMaterial(const Variant &Material)
{
    // Only the materials are reloaded, so the cursor on the pairs does not move.
    AbreMateriais();
    if (!qryFornecimento->Locate(QStringLiteral("CODIGO_MATERIAL"), Material))
        qryFornecimento->Last();
}

// Shows one of the page's dialogs. The dialog type is named at the call, while the type of the
// preparation is deduced from the lambda. Any type used here needs a Lista member that accepts
// this object, which gives the dialog a way back to the lists.
template <class Janela, class Prepara>
void FornecimentoFornecedor::AbreJanela(Prepara Preparo)
{
    auto *j = Form::CreateForm<Janela>(&janela_);
    j->Lista = this;
    try {
        Preparo(j);
        j->ShowModal();
    } catch (...) {
        // A failure in the preparation or while the dialog is open still frees it, and the error
        // then goes on to the caller.
        j->Free();
        throw;
    }
    j->Free();
}

void FornecimentoFornecedor::sbInsGrupoFornecedorClick()
{
    // The enabled test comes first, so a disabled command does not cause a save. The save must
    // succeed before going on, as the new pair is stored under the supplier's code.
    if (!sbInsGrupoFornecedor->isEnabled() || !janela_.GravaPrimeiro())
        return;
    // A null parameter means the list was opened before the supplier had a code; it is opened
    // again with the code the save has just provided.
    if (!qryGrupoFornecedor->Active() || qryGrupoFornecedor->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).IsNull())
        Abre();
    // An insert passes -1 as family and group and true as the last argument; an edit passes the
    // current pair and false.
    AbreJanela<TF_Entidade2_Fornecedor_Grupo>([this](TF_Entidade2_Fornecedor_Grupo *j) { j->PreparaDetalhe(CodigoFornecedor(), -1, -1, true); });
}

void FornecimentoFornecedor::sbEditGrupoFornecedorClick()
{
    if (!sbEditGrupoFornecedor->isEnabled() || qryGrupoFornecedor->IsEmpty())
        return;
    const Variant familia = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value();
    const Variant grupo = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value();
    // The destructor reloads the list when the method ends, after the dialog has been freed and
    // also when it ended in an error. It holds its own copies of the keys, as the row they came
    // from is gone once the list is reopened.
    struct Volta {
        FornecimentoFornecedor *f;
        Variant familia, grupo;
        ~Volta() { f->AtualizaGridFamiliaGrupo(familia, grupo); }
    } volta{this, familia, grupo};
    AbreJanela<TF_Entidade2_Fornecedor_Grupo>([&](TF_Entidade2_Fornecedor_Grupo *j) { j->PreparaDetalhe(CodigoFornecedor(), familia, grupo, false); });
}

void FornecimentoFornecedor::sbDelGrupoFornecedorClick()
{
    if (!sbDelGrupoFornecedor->isEnabled() || qryGrupoFornecedor->IsEmpty())
        return;
    const Variant familia = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value();
    const Variant grupo = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value();
    // Counted in the database and not in the material grid, so rows added elsewhere since the grid
    // was opened are also seen.
    Query materiais(QStringLiteral("Data_Base"));
    materiais.SQL.SetText(QString::fromUtf8(MateriaisDoVinculo));
    materiais.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(familia);
    materiais.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(grupo);
    materiais.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
    materiais.Open();
    if (materiais.Fields(0).AsInteger() > 0) {
        Dialogs::MessageDlg(QStringLiteral("É necessario excluir os materiais! "), MsgDlgType::Error, mbOK);
        return;
    }
    if (!pergunta(QStringLiteral("Deseja excluir esta linha?")))
        return;
    // Declared only after the confirmation, so a refusal leaves both lists and their cursors
    // alone. From here on they are reopened on leaving, even if the DELETE fails.
    struct Reabre {
        FornecimentoFornecedor *f;
        ~Reabre() { f->Abre(); }
    } reabre{this};
    // Called before the DELETE, as before the other writes on this page. Nothing on this page
    // commits.
    TransacaoDaEntidade();
    Query exclui(QStringLiteral("Data_Base"));
    exclui.SQL.SetText(QStringLiteral("DELETE /*PRG # 4371*/ FROM KAVRO_MAT.GRUPO_FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR "
                                      "AND CODIGO_FAMILIA = :CODIGO_FAMILIA AND CODIGO_GRUPO = :CODIGO_GRUPO"));
    exclui.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
    exclui.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(familia);
    exclui.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(grupo);
    exclui.ExecSQL();
}

void FornecimentoFornecedor::sbAdicionaTodosGrupoFornecedorClick()
{
    if (!sbAdicionaTodosGrupoFornecedor->isEnabled() || !janela_.GravaPrimeiro())
        return;
    auto *dialogo = Form::CreateForm<TF_Entidade2_Fornecedor_Grupo_Adiciona>(&janela_);
    // On leaving, with or without an error, the dialog is freed first and then the lists are read
    // again, so pairs added in the dialog appear.
    struct Libera {
        FornecimentoFornecedor *f;
        Form *d;
        ~Libera()
        {
            d->Free();
            f->Abre();
        }
    } libera{this, dialogo};
    // Must be set before the dialog is shown; GravaPrimeiro has already made sure that the
    // supplier is saved.
    dialogo->Fornecedor = CodigoFornecedor();
    dialogo->ShowModal();
}

// Offers two ways to add materials to the current pair: all the missing ones at once, or one
// through the dialog. Both need the pair to have at least one material that the supplier does not
// supply yet.
void FornecimentoFornecedor::sbInsMaterialFornecedorClick()
{
    if (!sbInsMaterialFornecedor->isEnabled() || qryGrupoFornecedor->IsEmpty())
        return;
    const Variant familia = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value();
    const Variant grupo = qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value();
    const QString nomeFamilia = qryGrupoFornecedor->FieldByName(QStringLiteral("DESCRICAO_FAMILIA")).AsString();
    const QString nomeGrupo = qryGrupoFornecedor->FieldByName(QStringLiteral("DESCRICAO_GRUPO")).AsString();
    Query existentes(QStringLiteral("Data_Base"));
    existentes.SQL.SetText(QString::fromUtf8(MateriaisDoGrupo));
    existentes.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(familia);
    existentes.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(grupo);
    existentes.Open();
    // This test has to come before the next one: the query of missing materials is empty both for
    // a pair without materials and for one already complete. With 0 materials this message
    // appears; with 5 materials, all linked, the other one does.
    if (existentes.Fields(0).AsInteger() == 0) {
        Dialogs::MessageDlg(QStringLiteral("Não existe materiais cadastrados pertencentes a família ") + nomeFamilia
                                + QStringLiteral(" e grupo ") + nomeGrupo,
                            MsgDlgType::Error, mbOK);
        return;
    }
    Query faltantes(QStringLiteral("Data_Base"));
    faltantes.SQL.SetText(QString::fromUtf8(MateriaisFaltantes));
    faltantes.ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(familia);
    faltantes.ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(grupo);
    faltantes.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
    faltantes.Open();
    if (faltantes.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Todos os materiais desta família/grupo já foram adicionados"), MsgDlgType::Error, mbOK);
        return;
    }
    // Answering no does not cancel the command; it leads to the dialog for a single material,
    // where -1 says that none is chosen yet.
    if (!pergunta(QStringLiteral("Deseja incluir todos os materiais pertencentes a família ") + nomeFamilia + QStringLiteral(" e grupo ")
                      + nomeGrupo + QStringLiteral(" ?"),
                  MsgDlgType::Information)) {
        janela_.modifica = false;
        AbreJanela<TF_Entidade2_Fornecedor_Material>(
            [&](TF_Entidade2_Fornecedor_Material *j) { j->PreparaDetalhe(CodigoFornecedor(), familia, grupo, -1, true); });
        return;
    }
    // Every missing material or none: a failing one undoes the whole insert.
    TransacaoDaEntidade();
    // Follows the loop, so it names the failing material in the message or, after success, the
    // last one inserted.
    Variant material;
    QString falha;
    {
        // The savepoint limits the undo to these inserts; what the transaction did earlier, such
        // as saving the supplier, is kept.
        ScopedSavepoint ponto(BancoDaEntidade(), QStringLiteral("inclui_materiais_fornecedor"));
        Query insere(QStringLiteral("Data_Base"));
        insere.SQL.SetText(QString::fromUtf8(InsereMaterial));
        try {
            for (faltantes.First(); !faltantes.Eof(); faltantes.Next()) {
                material = faltantes.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value();
                // One number is drawn for each row, so every link gets its own key.
                insere.ParamByName(QStringLiteral("SEQUENCIAL")).SetValue(RetornaProximoSequencial(QStringLiteral("kavro_mat.sq_material_fornecedor")));
                insere.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CodigoFornecedor());
                insere.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(material);
                insere.ParamByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"))
                    .SetValue(faltantes.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).Value());
                // The supplier's own code for the material starts as a copy of the house code,
                // written as text; the user can change it later through the edit command.
                insere.ParamByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"))
                    .SetAsString(faltantes.FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsString());
                insere.ExecSQL();
            }
            // Reached only when every row went in. An error jumps past it, and the end of the
            // block then undoes the inserts.
            ponto.Release();
        } catch (const std::exception &e) {
            // The missing list still stands on the row that failed, so its name matches the code
            // kept in material.
            falha = QStringLiteral("Não foi possível incluir o material %1 - %2; nenhum material da família/grupo foi incluído.\r%3")
                        .arg(material.toString(), faltantes.FieldByName(QStringLiteral("NOME")).AsString(), QString::fromUtf8(e.what()));
        }
    } // a savepoint not released goes back to before the first material
    // The message waits until the savepoint block has ended, so the inserts are already undone
    // while the box waits for the user.
    if (!falha.isEmpty()) {
        Dialogs::MessageDlg(falha, MsgDlgType::Error, mbOK);
        AbreMateriais();
        return;
    }
    // The rows were inserted in code order, so the cursor lands on the highest code just added.
    AtualizaGridMaterial(material);
}

void FornecimentoFornecedor::sbEditMaterialFornecedorClick()
{
    if (!sbEditMaterialFornecedor->isEnabled() || qryFornecimento->IsEmpty())
        return;
    const Variant material = qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value();
    // As for the pairs, the materials are reloaded on every way out and the cursor returns to the
    // edited one.
    struct Volta {
        FornecimentoFornecedor *f;
        Variant material;
        ~Volta() { f->AtualizaGridMaterial(material); }
    } volta{this, material};
    janela_.modifica = true;
    AbreJanela<TF_Entidade2_Fornecedor_Material>([&](TF_Entidade2_Fornecedor_Material *j) {
        // The dialog's own flag is set before PreparaDetalhe, like the window's flag above; the
        // false at the end marks an edit of an existing material.
        j->Modifica = true;
        j->PreparaDetalhe(CodigoFornecedor(), qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value(),
                          qryGrupoFornecedor->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value(), material, false);
    });
}

void FornecimentoFornecedor::sbDelMaterialFornecedorClick()
{
    if (!sbDelMaterialFornecedor->isEnabled() || qryFornecimento->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o(s) registro(s)?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    const QList<Bookmark> escolhidas = DBGrid5->SelectedRows();
    // The row under the cursor is not taken as a choice: without a selected row nothing is
    // deleted. This also keeps the list of codes below from being empty, which SQL does not accept
    // inside IN.
    if (escolhidas.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) materiais(es) !"), MsgDlgType::Information, mbOK);
        FocaControle(DBGrid5->View());
        return;
    }
    // The codes are numbers read from the list, never typed text.
    QStringList codigos;
    for (const Bookmark &b : escolhidas) {
        qryFornecimento->GotoBookmark(b);
        // The conversion to a whole number gives plain digits with no decimals or thousands
        // separators: codes 12 and 15 become "in (12,15)".
        codigos << QString::number(qint64(qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsFloat()));
    }
    TransacaoDaEntidade();
    Query exclui(QStringLiteral("Data_Base"));
    exclui.SQL.SetText(QStringLiteral("DELETE FROM /*PRG # 4371*/ KAVRO_MAT.Material_Fornecedor WHERE codigo_fornecedor = :codigo_fornecedor "
                                      "AND codigo_material in (%1)")
                           .arg(codigos.join(QLatin1Char(','))));
    exclui.ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(CodigoFornecedor());
    exclui.ExecSQL();
    // Reading the list again also drops the cursor moves made while collecting the codes; the pair
    // stays current.
    AbreMateriais();
}
