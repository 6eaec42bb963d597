/*
 * Edit windows for what a supplier provides: one family/group link, one supplied material, a bulk
 * adding of family/group links, and the ledger account tied to an entry category. In the material
 * and account windows PreparaDetalhe has to run first: it keeps the supplier, opens the query on
 * one row and puts it in insert or edit state, and the save button follows that state. Leaving a
 * field fills the names beside the codes, a save runs those exits again before posting, and the
 * list window, when there is one, is refreshed only after the save succeeded. The bulk window
 * holds no row; it passes its codes to a database function.
 */
#include "entities/roles/JanelasFornecimento.h"

#include "entities/roles/ContasEmpresaFornecedor.h"
#include "entities/roles/FornecedorSQL.h"
#include "entities/roles/FornecimentoFornecedor.h"
#include "entities/roles/FornecimentoSQL.h"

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

#include <QApplication>
#include <QIntValidator>
#include <QLocale>

using namespace Construtores;

namespace {

// The link is its three codes: a change writes the new family and group over the old ones.
const TabelaGravada TabelaGrupoFornecedor{"KAVRO_MAT.GRUPO_FORNECEDOR",
                                          {"CODIGO_FORNECEDOR", "CODIGO_FAMILIA", "CODIGO_GRUPO"},
                                          {{"CODIGO_FAMILIA"}, {"CODIGO_GRUPO"}},
                                          "/*PRG # 4373*/"};

// The row is identified by its sequence number, so supplier and material are ordinary written
// columns. NOME_MATERIAL is shown by the window but is not listed here, because it belongs to the
// material's own table.
const TabelaGravada TabelaFornecimento{"KAVRO_MAT.MATERIAL_FORNECEDOR",
                                       {"SEQUENCIAL_MATERIAL_FORNECEDOR"},
                                       {{"CODIGO_FORNECEDOR"}, {"CODIGO_MATERIAL"}, {"CODIGO_UNIDADE_MEDIDA"},
                                        {"CODIGO_MATERIAL_FORNECEDOR"}, {"DESCRICAO"}, {"CATEGORIA"}, {"SUBCATEGORIA"},
                                        {"GRUPO"}, {"SUBGRUPO"}},
                                       "/*PRG # 4371*/"};

// True while the row has a pending change or insertion. The exits test it before writing a field,
// the save buttons are enabled from it, and B_NovoClick uses it to decide whether something must
// be saved first.
bool editando(const DataSet *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

// A row already being inserted or edited is left as it is, so a search result can be written
// whatever state the row was in.
void emEdicao(DataSet *q)
{
    if (!editando(q))
        q->Edit();
}

// The shared look-up dialog without word search (or with it); the chosen code.
Variant pesquisa(const QString &Sql, int Resultado, bool ComPalavras = false)
{
    // The dialog is one shared object, so statement, result column and word search are all set on
    // every call; otherwise it would keep those of its previous user. Callers take a null result
    // as nothing chosen and leave their fields alone.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = ComPalavras;
    return TF_PesquisaGlobal->Open();
}

Variant nomeFamilia(const Variant &Familia)
{
    return RetornaValorCampo(QStringLiteral("KAVRO_MAT.Familia"), QStringLiteral("Nome"), QStringLiteral("Codigo_Familia"), QString(),
                             Familia);
}

// The name is looked up by family and group together, since the group code alone does not select
// the row here. No matching row gives a null value, which the caller turns into a caption.
Variant nomeGrupo(const Variant &Familia, const Variant &Grupo)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT /*PRG # 4373*/ NOME FROM KAVRO_MAT.GRUPO WHERE CODIGO_GRUPO = :G AND CODIGO_FAMILIA = :F"));
    q.ParamByName(QStringLiteral("G")).SetValue(Grupo);
    q.ParamByName(QStringLiteral("F")).SetValue(Familia);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

} // namespace

// --- Família/Grupo ----------------------------------------------------------------------------------

namespace {

// The statement is the supplier's list of groups with a condition appended that narrows it to one
// link, so list and edit window read the same columns.
const VinculoFamiliaGrupo VinculoFornecedor{
    QString::fromUtf8(FornecimentoSQL::GruposFornecedor) + QLatin1String(FornecimentoSQL::UmGrupo),
    TabelaGrupoFornecedor,
    "CODIGO_FORNECEDOR",
    "MAT0148_0005",
    "Esta família e este grupo de materiais já estão cadastrados.",
    nullptr};

} // namespace

// The work is done by TF_FamiliaGrupo, driven by VinculoFornecedor; this class only adds the name
// and the refresh of the list after a save.
TF_Entidade2_Fornecedor_Grupo::TF_Entidade2_Fornecedor_Grupo(QWidget *Owner) : TF_FamiliaGrupo(Owner, VinculoFornecedor)
{
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_Grupo"));
    // A second name for the query of the base class, not another query: closing or editing through
    // one is seen through the other.
    qryGrupoFornecedor = qryVinculo;
    AposGravar = [this](const Variant &, const Variant &Familia, const Variant &Grupo) {
        // The window can be used without a list behind it, so the pointer is tested at the moment
        // of the save, not when the handler is installed.
        if (Lista)
            Lista->AtualizaGridFamiliaGrupo(Familia, Grupo);
    };
}

// --- Material --------------------------------------------------------------------------------------------

TF_Entidade2_Fornecedor_Material::TF_Entidade2_Fornecedor_Material(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_Material"));
    SetCaption(QStringLiteral("Material"));
    // The supplier's materials statement with a condition for one material. Its two parameters are
    // filled by PreparaDetalhe, so the query is not opened here.
    qryFornecimento = Consulta(this, QStringLiteral("qryFornecimento"),
                               QString::fromUtf8(FornecimentoSQL::MateriaisFornecedor) + QLatin1String(FornecimentoSQL::UmMaterial),
                               TabelaFornecimento);
    // Runs on each insertion and reads fornecedor_ at that moment, which is why PreparaDetalhe
    // stores the supplier before it calls Insert.
    qryFornecimento->OnNewRecord += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("SEQUENCIAL_MATERIAL_FORNECEDOR"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_MATERIAL_FORNECEDOR")));
        q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(fornecedor_);
    };
    // Each of these events can move the query into or out of edit state, so the save button and
    // the save menu item are set again after every one of them. A change of state that bypassed
    // this list would leave them showing the old state.
    for (DataSet::Event *ev : {&qryFornecimento->AfterOpen, &qryFornecimento->AfterEdit, &qryFornecimento->AfterInsert,
                               &qryFornecimento->AfterPost, &qryFornecimento->AfterCancel})
        ev->Add(this, [this](DataSet &) {
            B_Grava->SetEnabled(editando(qryFornecimento));
            Grava1->SetEnabled(editando(qryFornecimento));
        });
    // Only prepared here; FormShow opens it, so the units are read when the window appears and not
    // when it is built.
    Q_Unidade = new Query(QStringLiteral("Data_Base"), this);
    Q_Unidade->SQL.SetText(QStringLiteral("SELECT /*PRG # 4371*/ CODIGO_UNIDADE_MEDIDA, DESCRICAO FROM KAVRO_MAT.UNIDADE_MEDIDA ORDER BY DESCRICAO"));

    Panel *p = Client();
    dbeMaterial = Codigo(p, QStringLiteral("dbeMaterial"), QStringLiteral("Material"), QStringLiteral("CODIGO_MATERIAL"),
                         QStringLiteral("NOME_MATERIAL"));
    sbPesquisaMaterial = BotaoDePesquisa(dbeMaterial);
    sbPesquisaMaterial->setObjectName(QStringLiteral("sbPesquisaMaterial"));
    dbeCodigoFornecedor = Campo(p, QStringLiteral("dbeCodigoFornecedor"), QStringLiteral("Código Material no Fornecedor"),
                                QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"));
    DBEdit *descricao = Campo(p, QStringLiteral("dbeDescricao"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    descricao->setMaxLength(40);
    auto *unidade = new DBLookupComboBox(p, QStringLiteral("cbUnidade"), nullptr, QStringLiteral("CODIGO_UNIDADE_MEDIDA"), Q_Unidade,
                                         QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Unidade"), unidade);
    // Collects the four classification edits so that the loop below can give them the same F3 key
    // and exit as the two code edits.
    QList<DBEdit *> classificacao;
    for (const auto &[nome, rotulo, coluna] : {std::tuple{"dbeCategoria", "Categoria", "CATEGORIA"},
                                               {"dbeSubcategoria", "Subcategoria", "SUBCATEGORIA"},
                                               {"dbeGrupo", "Grupo", "GRUPO"},
                                               {"dbeSubgrupo", "Subgrupo", "SUBGRUPO"}})
        classificacao << Campo(p, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
    // Placed after the fields are laid out: it links the fields of this window to the query, and
    // the unit combo above was created with no data set of its own.
    LigaCamposAConsulta(this, qryFornecimento);
    sbPesquisaMaterial->OnClick = [this](QObject *) { sbPesquisaMaterialClick(); };
    // F3 in any of the six edits searches the material; leaving any of them names it.
    for (DBEdit *e : QList<DBEdit *>{dbeMaterial, dbeCodigoFornecedor} + classificacao) {
        // dbeMaterial got the button directly from BotaoDePesquisa above; the other five edits are
        // tied to that same button here. The description edit and the unit combo are not in the
        // list.
        if (e != dbeMaterial)
            LigaTeclaF3(e, sbPesquisaMaterial);
        e->OnExit = [this](QObject *) { dbeMaterialExit(); };
    }
    FirstTabField = dbeMaterial;
    resize(560, 360);
}

void TF_Entidade2_Fornecedor_Material::FormCreate(QObject *) {}

void TF_Entidade2_Fornecedor_Material::FormShow(QObject *)
{
    // Closed and opened again so that a window shown a second time reads the units afresh. The
    // combo is reloaded after that, because it takes its items from this query.
    Q_Unidade->Close();
    Q_Unidade->Open();
    if (auto *unidade = findChild<DBLookupComboBox *>(QStringLiteral("cbUnidade")))
        unidade->Reload();
    B_Grava->SetEnabled(editando(qryFornecimento));
    // An existing link keeps its material: edit and search button are locked and the focus starts
    // on the supplier's own code, since a disabled edit cannot take it. For a new link the
    // material comes first.
    dbeMaterial->SetReadOnly(Modifica);
    dbeMaterial->setEnabled(!Modifica);
    sbPesquisaMaterial->setEnabled(!Modifica);
    FocaControle(Modifica ? static_cast<QWidget *>(dbeCodigoFornecedor) : dbeMaterial);
}

void TF_Entidade2_Fornecedor_Material::PreparaDetalhe(const Variant &CFornec, const Variant &CFamilia, const Variant &CGrupo,
                                                      const Variant &CMaterial, bool Insere)
{
    // These are kept beyond this call: the supplier goes into each new row, family and group limit
    // the material search, and B_NovoClick passes all three again for the next row.
    fornecedor_ = CFornec;
    familia_ = CFamilia;
    grupo_ = CGrupo;
    // The query is closed before its parameters change and opened after both are set, so the row
    // read belongs to the new supplier and material.
    qryFornecimento->Close();
    qryFornecimento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CFornec);
    qryFornecimento->ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(CMaterial);
    qryFornecimento->Open();
    // Insert adds a blank row whatever the query returned. Without Insere, an existing row goes
    // into edit state; if none was found the query stays in browse state and the save buttons
    // remain disabled.
    if (Insere)
        qryFornecimento->Insert();
    else if (!qryFornecimento->IsEmpty())
        qryFornecimento->Edit();
}

bool TF_Entidade2_Fornecedor_Material::GravaMaterial()
{
    // Comes before the save because the exit of the material field fills its name and, when blank,
    // the supplier's code. Without it a save made with the cursor still in the field could post
    // the row without them.
    ExecutaOnExit();
    if (!GravaNaTransacaoDaEntidade(qryFornecimento, "MAT0166_0001", QStringLiteral("Este material já está cadastrado."),
                          QStringLiteral("Erro durante a gravação dos dados.")))
        return false;
    // The list is told the code of the saved material only after the save succeeded; a failed save
    // has already returned and leaves the list untouched.
    if (Lista)
        Lista->AtualizaGridMaterial(qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    return true;
}

void TF_Entidade2_Fornecedor_Material::B_GravaClick(QObject *)
{
    // The button's enabled state mirrors the edit state, so the handler does nothing when it is
    // reached some other way with no row being edited. The window gets its OK result only from a
    // successful save; after a failure the user stays on the row.
    if (B_Grava->Enabled() && GravaMaterial())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Fornecedor_Material::B_NovoClick(QObject *)
{
    // A pending row is saved before the next one is started. If that save is refused, the window
    // stays on the pending row and nothing typed is lost.
    if (editando(qryFornecimento) && !GravaMaterial())
        return;
    // Has to be reset before FormShow runs below, since FormShow reads it to unlock the material
    // field for the new link.
    Modifica = false;
    // Supplier, family and group carry over from the previous row; -1 fills the material
    // parameter, as a new row has no material yet. The row itself comes from the Insert that the
    // last argument asks for.
    PreparaDetalhe(fornecedor_, familia_, grupo_, -1, true);
    // Called by hand because the window is already on screen: it unlocks the material field and
    // puts the focus there.
    FormShow(this);
}

void TF_Entidade2_Fornecedor_Material::B_SairClick(QObject *)
{
    // Only ends the dialog. What becomes of a pending row is settled in FormClose.
    SetModalResult(ModalResult::Cancel);
}

void TF_Entidade2_Fornecedor_Material::FormClose(QObject *, CloseAction &Action)
{
    // The check gets GravaMaterial as the way to save a pending row. When it answers false the
    // close is cancelled and both queries stay open, because the window goes on using them.
    if (!PodeFecharRegistro(qryFornecimento, [this] { return GravaMaterial(); })) {
        Action = CloseAction::None;
        return;
    }
    Q_Unidade->Close();
    qryFornecimento->Close();
}

void TF_Entidade2_Fornecedor_Material::sbPesquisaMaterialClick()
{
    // Needed although FormShow disables the button: F3 in the other edits is linked to this search
    // too, and an existing link must keep its material.
    if (Modifica)
        return;
    FocaControle(dbeMaterial);
    // Family and group are numbers kept from the list, never typed text.
    const Variant v = pesquisa(QStringLiteral("SELECT NOME \"Nome\", CODIGO_MATERIAL \"Código\" FROM KAVRO_MAT.MATERIAL "
                                              "WHERE CODIGO_FAMILIA = %1 AND CODIGO_GRUPO = %2 AND UPPER(NOME) LIKE UPPER(:WordSearch)")
                                   .arg(qint64(familia_.toDouble()))
                                   .arg(qint64(grupo_.toDouble())),
                               2, true);
    // The statement lists the name first, so the result column asked for is 2, the code. A null
    // value means nothing was chosen, and the row is not even put into edit state.
    if (v.isNull())
        return;
    // Edit state comes first, then the value, then the exit. Writing the field does not mean the
    // user left the edit, so the exit is called directly to fetch the name and propose the
    // supplier's code.
    emEdicao(qryFornecimento);
    qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(v);
    dbeMaterialExit();
}

void TF_Entidade2_Fornecedor_Material::dbeMaterialExit()
{
    // Merely passing through the fields of a row that is not being edited must not change it, and
    // writing a field needs edit or insert state.
    if (!editando(qryFornecimento))
        return;
    const Field &material = qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL"));
    // The name follows the code: an emptied code empties the name as well, without a look-up.
    qryFornecimento->FieldByName(QStringLiteral("NOME_MATERIAL"))
        .SetValue(material.IsNull() ? Variant()
                                    : RetornaValorCampo(QStringLiteral("KAVRO_MAT.MATERIAL"), QStringLiteral("Nome"),
                                                        QStringLiteral("Codigo_Material"), QString(), material.Value()));
    // The supplier's code is proposed from our own only while it is blank. With material 1234 and
    // an empty field it becomes "1234"; a typed "A-77" stays, and so does a code proposed earlier
    // when the material changes afterwards.
    Field &codigo = qryFornecimento->FieldByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"));
    if (!material.IsNull() && codigo.AsString().trimmed().isEmpty())
        codigo.SetAsString(material.AsString());
}

// --- Família / Grupo (adding many) ------------------------------------------------------------------

TF_Entidade2_Fornecedor_Grupo_Adiciona::TF_Entidade2_Fornecedor_Grupo_Adiciona(QWidget *Owner) : TFilter5(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_Grupo_Adiciona"));
    SetCaption(QStringLiteral("Família / Grupo"));
    Panel *p = Client();
    // Builds one filter row and hands the new edit, label and button back through the reference
    // parameters, so family and group are laid out alike. The label starts with the text for
    // "all".
    const auto linha = [p](const char *nome, const char *rotulo, const char *todos, Edit *&edit, Label *&texto, SpeedButton *&botao) {
        edit = new Edit(p, QLatin1String(nome));
        // Keeps the code between 0 and 999999, so a negative number cannot be typed.
        edit->setValidator(new QIntValidator(0, 999999, edit));
        texto = new Label(p, QLatin1String(nome) + QStringLiteral("_Nome"), QString::fromUtf8(todos));
        p->AddRow(QString::fromUtf8(rotulo), Linha(p, {edit, texto}));
        botao = BotaoDePesquisa(edit);
    };
    linha("neditFamilia", "Família", "<Todas>", neditFamilia, lbFamilia, sbPesquisaFamilia);
    linha("neditGrupo", "Grupo", "<Todos>", neditGrupo, lbGrupo, sbPesquisaGrupo);
    neditFamilia->setText(QStringLiteral("0"));
    neditGrupo->setText(QStringLiteral("0"));
    // textEdited fires when the user types, not when setText is called. Code that sets the family,
    // like the search, therefore has to call neditFamiliaChange itself, and resetting the fields
    // here triggers nothing.
    QObject::connect(neditFamilia, &QLineEdit::textEdited, this, [this](const QString &) { neditFamiliaChange(); });
    neditFamilia->OnExit = [this](QObject *) { neditFamiliaExit(); };
    neditGrupo->OnExit = [this](QObject *) { neditGrupoExit(); };
    sbPesquisaFamilia->OnClick = [this](QObject *) { sbPesquisaFamiliaClick(); };
    sbPesquisaGrupo->OnClick = [this](QObject *) { sbPesquisaGrupoClick(); };
    resize(460, 150);
}

// Dots are dropped as thousands separators, so "1.234" reads as 1234. Text that is not a number,
// including an empty field, gives 0, which this window treats as all families.
qint64 TF_Entidade2_Fornecedor_Grupo_Adiciona::familia() const
{
    return QLocale::c().toLongLong(QString(neditFamilia->text()).remove(QLatin1Char('.')).trimmed());
}

// Reads the group by the same rules as familia(): an empty field is 0, meaning all groups.
qint64 TF_Entidade2_Fornecedor_Grupo_Adiciona::grupo() const
{
    return QLocale::c().toLongLong(QString(neditGrupo->text()).remove(QLatin1Char('.')).trimmed());
}

// Locks or unlocks the group edit together with its search button, so that neither can be used
// without the other. The edit's background switches to the button colour to show the locked state.
void TF_Entidade2_Fornecedor_Grupo_Adiciona::HabilitaGrupo(bool Habilita)
{
    neditGrupo->setEnabled(Habilita);
    sbPesquisaGrupo->setEnabled(Habilita);
    QPalette cor = neditGrupo->palette();
    cor.setColor(QPalette::Base, Habilita ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    neditGrupo->setPalette(cor);
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::FormShow(QObject *Sender)
{
    TFilter5::FormShow(Sender);
    // Runs after the base class has shown the form. The window starts with no family chosen, and a
    // group can be given only within a family.
    HabilitaGrupo(false);
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::neditFamiliaChange()
{
    // While a family is being typed its name is not looked up yet: the label returns to "<Todas>"
    // so it never shows the name of the former code, and the exit fills in the new name.
    if (familia() != 0) {
        lbFamilia->SetCaption(QStringLiteral("<Todas>"));
        HabilitaGrupo(true);
        return;
    }
    // Family 0 means all families, so a group left over from before is reset to 0 too before its
    // field is locked; otherwise the locked field would still show one group.
    neditGrupo->setText(QStringLiteral("0"));
    lbGrupo->SetCaption(QStringLiteral("<Todos>"));
    lbFamilia->SetCaption(QStringLiteral("<Todas>"));
    HabilitaGrupo(false);
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::neditFamiliaExit()
{
    // The look-up is made here rather than at each keystroke, so typing 125 costs one query
    // instead of three.
    if (familia() != 0) {
        lbFamilia->SetCaption(nomeFamilia(familia()).toString());
        return;
    }
    // With no family the group stays locked and the focus goes back to the family edit.
    lbFamilia->SetCaption(QStringLiteral("<Todas>"));
    HabilitaGrupo(false);
    FocaControle(neditFamilia);
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::neditGrupoExit()
{
    lbGrupo->SetCaption(grupo() <= 0 ? QStringLiteral("<Todos>") : nomeGrupo(familia(), grupo()).toString());
}

// Offers only families with at least one active group the supplier does not have yet. If family 10
// has active groups 1 and 2 and the supplier has group 1, the family is listed; once both are
// linked it is not. The join gives one row per free group, hence the DISTINCT.
void TF_Entidade2_Fornecedor_Grupo_Adiciona::sbPesquisaFamiliaClick()
{
    // The supplier's code is a number of its row, never typed text.
    const Variant v = pesquisa(QStringLiteral("SELECT DISTINCT F.Codigo_Familia \"Código\", F.Nome \"Familia\" FROM KAVRO_MAT.Familia F "
                                              "JOIN KAVRO_MAT.Grupo G ON G.Codigo_Familia = F.Codigo_Familia AND G.Ativo = 1 "
                                              "WHERE NOT EXISTS (SELECT 1 FROM KAVRO_MAT.Grupo_Fornecedor GF WHERE GF.Codigo_Fornecedor = %1 "
                                              "AND GF.Codigo_Familia = G.Codigo_Familia AND GF.Codigo_Grupo = G.Codigo_Grupo) "
                                              "ORDER BY 1")
                                   .arg(qint64(Fornecedor.toDouble())),
                               1);
    if (v.isNull())
        return;
    // Going through a whole number keeps decimals and separators out of the edit, whatever numeric
    // form the database returned.
    neditFamilia->setText(QString::number(qint64(v.toDouble())));
    // The order matters: the change handler unlocks the group and sets the label to "<Todas>", and
    // the exit then replaces that with the family's name. The other way round the name would be
    // lost.
    neditFamiliaChange();
    neditFamiliaExit();
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::sbPesquisaGrupoClick()
{
    // The search lists the groups of one family, so without a family it explains this and returns
    // to the family edit.
    if (familia() <= 0) {
        Dialogs::MessageBox(QStringLiteral("O código da família não é válido."), QStringLiteral("Mensagem"), MsgDlgType::Information, mbOK);
        FocaControle(neditFamilia);
        return;
    }
    // Lists the active groups of the chosen family that are not linked to this supplier yet, the
    // same rule the family search applies.
    const Variant v = pesquisa(QStringLiteral("SELECT G.Codigo_Grupo \"Código\", G.Nome \"Grupo\" FROM KAVRO_MAT.Grupo G "
                                              "WHERE G.Codigo_Familia = %1 AND G.Ativo = 1 AND NOT EXISTS (SELECT 1 FROM "
                                              "KAVRO_MAT.Grupo_Fornecedor GF WHERE GF.Codigo_Fornecedor = %2 AND GF.Codigo_Familia = "
                                              "G.Codigo_Familia AND GF.Codigo_Grupo = G.Codigo_Grupo) ORDER BY G.Codigo_Grupo, G.Codigo_Familia")
                                   .arg(familia())
                                   .arg(qint64(Fornecedor.toDouble())),
                               1);
    if (v.isNull())
        return;
    neditGrupo->setText(QString::number(qint64(v.toDouble())));
    neditGrupoExit();
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::SpeedButton2Click(QObject *Sender)
{
    TFilter5::SpeedButton2Click(Sender);
    // True only when the user answers yes; any other way out of the question leaves the links as
    // they are.
    const auto pergunta = [](const QString &texto) {
        return Dialogs::MessageDlg(texto, MsgDlgType::Information, mbYesNo) == ModalResult::Yes;
    };
    // A single group is added without asking; the wider cases ask first. Family 10 with group 3
    // calls Incluir(10, supplier, 3), family 10 with group 0 asks about the whole family, and 0
    // with 0 asks about everything.
    if (familia() > 0 && grupo() > 0)
        Incluir(familia(), Fornecedor, grupo());
    else if (familia() > 0) {
        // The name in the question is the label's caption, which the exit of the family field
        // wrote.
        if (pergunta(QStringLiteral("Deseja incluir todos os registros da familia \"") + lbFamilia->Caption() + QStringLiteral("\" ?")))
            Incluir(familia(), Fornecedor, 0);
    } else if (pergunta(QStringLiteral("Deseja incluir todas as familias e grupos ?"))) {
        Incluir(0, Fornecedor, 0);
    }
}

void TF_Entidade2_Fornecedor_Grupo_Adiciona::Incluir(qint64 codigo_familia, const Variant &codigo_fornecedor, qint64 codigo_grupo)
{
    // Comes before the query so that the links added belong to the transaction of the entity being
    // edited.
    TransacaoDaEntidade();
    // The function does its work when the SELECT is evaluated, so Open is what runs it and the
    // returned value is not read. A 0 for family or group is passed on as it is.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT /*PRG # 7652*/ kavro_mat.pkg_grupo_fornecedor__incluir(:p_codigo_familia, :p_codigo_fornecedor, "
                                 ":p_codigo_grupo)"));
    // The codes travel as doubles; the edits limit them to 999999, and a double holds whole
    // numbers of that size exactly.
    q.ParamByName(QStringLiteral("p_codigo_familia")).SetAsFloat(double(codigo_familia));
    q.ParamByName(QStringLiteral("p_codigo_fornecedor")).SetValue(codigo_fornecedor);
    q.ParamByName(QStringLiteral("p_codigo_grupo")).SetAsFloat(double(codigo_grupo));
    q.Open();
}

// --- Conta Categoria ---------------------------------------------------------------------------------

namespace {

// Account, history and company are joined with LEFT JOIN, so a row without one of them still
// opens; the category is an inner join, so its row must exist. The account number, the history
// code and the descriptions are read for display and typing, while the table itself stores the
// keys.
const char *const ContaCategoria = R"(SELECT /*PRG # 4372*/ CG.*, CNE.DESCRICAO AS DESCRICAO_CATEGORIA_ENTRADA, C.CONTA AS NUMERO_CONTA,
       C.DESCRICAO AS DESCRICAO_CONTA, H.CODIGO_HISTORICO, SUBSTR(H.DESCRICAO, 1, 40) AS DESCRICAO_HISTORICO,
       E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA
  FROM KAVRO_MAT.CONTA_CATEGORIA CG
  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CNE ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = CG.SEQUENCIAL_CATEGORIA_ENTRADA
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CG.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = CG.ID_HISTORICO
  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CG.CODIGO_EMPRESA
 WHERE CG.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
   AND CG.SEQUENCIAL_CONTA_CATEGORIA = :SEQUENCIAL_CONTA_CATEGORIA)";
// The typed account number and history code are not written columns. qryContaCategoriaBeforePost
// turns them into CODIGO_CONTA_CONTABIL and ID_HISTORICO, the columns listed here.
const TabelaGravada TabelaContaCategoria{"KAVRO_MAT.CONTA_CATEGORIA",
                                         {"SEQUENCIAL_CONTA_CATEGORIA"},
                                         {{"SEQUENCIAL_CATEGORIA_ENTRADA"}, {"CODIGO_FORNECEDOR"}, {"CODIGO_CONTA_CONTABIL"},
                                          {"ID_HISTORICO"}, {"CODIGO_EMPRESA"}},
                                         "/*PRG # 4372*/"};

// The company's supplier account of that number, or of a company that has it as a branch.
const char *const ContaDaEmpresa = R"(SELECT /*PRG # 4372*/ C.CODIGO_CONTA_CONTABIL, C.DESCRICAO, C.ATIVA,
       KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) AS FILHOS
  FROM KAVRO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :CONTA
   AND (C.CODIGO_EMPRESA = :EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))
   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_FORNECEDOR X WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)
 ORDER BY C.CODIGO_CONTA_CONTABIL)";

} // namespace

// Edits one account of an entry category. The exits only fill the descriptions shown; the rules
// that decide whether a row may be stored are in qryContaCategoriaBeforePost.
TF_Entidade2_Fornecedor_Conta_Categoria::TF_Entidade2_Fornecedor_Conta_Categoria(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_Conta_Categoria"));
    SetCaption(QStringLiteral("Conta Categoria"));
    qryContaCategoria = Consulta(this, QStringLiteral("qryContaCategoria"), QString::fromUtf8(ContaCategoria), TabelaContaCategoria);
    // As in the material window, fornecedor_ is read when the row is inserted, so it must be set
    // before Insert.
    qryContaCategoria->OnNewRecord += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_CONTA_CATEGORIA")));
        q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(fornecedor_);
    };
    // Tied to the query and not to the save button, so the checks and derived keys apply to every
    // post of this row.
    qryContaCategoria->BeforePost += [this](DataSet &) { qryContaCategoriaBeforePost(); };
    for (DataSet::Event *ev : {&qryContaCategoria->AfterOpen, &qryContaCategoria->AfterEdit, &qryContaCategoria->AfterInsert,
                               &qryContaCategoria->AfterPost, &qryContaCategoria->AfterCancel})
        ev->Add(this, [this](DataSet &) {
            B_Grava->SetEnabled(editando(qryContaCategoria));
            Grava1->SetEnabled(editando(qryContaCategoria));
        });
    Panel *p = Client();
    dbeEmpresa = Codigo(p, QStringLiteral("dbeEmpresa"), QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"),
                        QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    dbeCategoria = Codigo(p, QStringLiteral("dbeCategoria"), QStringLiteral("Categoria Entrada"), QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
                          QStringLiteral("DESCRICAO_CATEGORIA_ENTRADA"));
    dbeConta = Codigo(p, QStringLiteral("dbeConta"), QStringLiteral("Conta Contábil"), QStringLiteral("NUMERO_CONTA"),
                      QStringLiteral("DESCRICAO_CONTA"));
    dbeHistorico = Codigo(p, QStringLiteral("dbeHistorico"), QStringLiteral("Histórico"), QStringLiteral("CODIGO_HISTORICO"),
                          QStringLiteral("DESCRICAO_HISTORICO"));
    LigaCamposAConsulta(this, qryContaCategoria);
    // The names beside the codes follow what is typed.
    dbeEmpresa->OnExit = [this](QObject *) {
        if (editando(qryContaCategoria))
            qryContaCategoria->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
                .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                                            QString(), qryContaCategoria->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
    };
    dbeCategoria->OnExit = [this](QObject *) {
        if (editando(qryContaCategoria))
            qryContaCategoria->FieldByName(QStringLiteral("DESCRICAO_CATEGORIA_ENTRADA"))
                .SetValue(RetornaValorCampo(QStringLiteral("kavro_mat.categoria_nota_entrada"), QStringLiteral("descricao"),
                                            QStringLiteral("sequencial_categoria_entrada"), QString(),
                                            qryContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value()));
    };
    // Works on the typed code and brings only the description; the history's key is looked up
    // before the post.
    dbeHistorico->OnExit = [this](QObject *) {
        if (editando(qryContaCategoria))
            qryContaCategoria->FieldByName(QStringLiteral("DESCRICAO_HISTORICO"))
                .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.historico"), QStringLiteral("descricao"), QStringLiteral("codigo_historico"),
                                            QString(), qryContaCategoria->FieldByName(QStringLiteral("CODIGO_HISTORICO")).Value()));
    };
    dbeConta->OnExit = [this](QObject *) { dbeContaExit(); };
    // Typing another category clears the account chosen for the former one.
    QObject::connect(dbeCategoria, &QLineEdit::textEdited, this, [this](const QString &) {
        // With the number cleared, the save is refused until an account is given again, so the
        // former category's account is not carried over unnoticed.
        if (editando(qryContaCategoria)) {
            qryContaCategoria->FieldByName(QStringLiteral("NUMERO_CONTA")).Clear();
            qryContaCategoria->FieldByName(QStringLiteral("DESCRICAO_CONTA")).Clear();
        }
    });
    // The searches: a chosen code is written (the row put into edit) and its exit runs.
    const auto busca = [this](DBEdit *campo, std::function<Variant()> abre) {
        // The handler runs long after the constructor has returned, so the edit pointer and the
        // search function are captured by copy, not by reference.
        BotaoDePesquisa(campo)->OnClick = [this, campo, abre](QObject *) {
            FocaControle(campo);
            const Variant v = abre();
            if (v.isNull())
                return;
            emEdicao(qryContaCategoria);
            // The column is taken from the edit itself, so one handler serves the four fields,
            // each storing its own code.
            qryContaCategoria->FieldByName(campo->DataField()).SetValue(v);
            // Setting the field's value is not the same as leaving the edit, so the exit is called
            // here to fetch the description or check the account.
            if (campo->OnExit)
                campo->OnExit(campo);
        };
    };
    // Offers only companies the user may use and that have accounts. A typed code does not pass
    // through this list, so the same two conditions are tested again before the post.
    busca(dbeEmpresa, [] {
        return TF_PesquisaGlobal5->Open(QStringLiteral("SELECT /*PRG # 4372*/ E.codigo_empresa \"Código\", E.razao_social \"Razão Social\" "
                                                       "FROM KAVRO_FIS.EMPRESA E WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1 "
                                                       "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA) "),
                                        1, 2, 3, pgWordSearch);
    });
    // Lists active categories only, searched by words of the description; the code is the second
    // column. The post repeats the active check for codes typed by hand.
    busca(dbeCategoria, [] {
        return pesquisa(QStringLiteral("SELECT /*PRG # 4372*/ Descricao \"Descrição\", Sequencial_Categoria_Entrada \"Categoria Entrada\" "
                                       "FROM KAVRO_MAT.Categoria_Nota_Entrada WHERE Ativa = 1 AND UPPER(Descricao) LIKE UPPER(:WordSearch)"),
                        2, true);
    });
    busca(dbeConta, [this] {
        const Field &empresa = qryContaCategoria->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
        // A row without a company is counted as 0, and the statement then counts the supplier
        // accounts of all companies.
        const int contas = ValorSQL((QByteArray("SELECT /*PRG # 4372*/ COUNT(1) FROM KAVRO_FIS.CONTA_CONTABIL C WHERE ")
                                     + FornecedorSQL::ContaDeFornecedor + " AND (:EMPRESA = 0 OR C.CODIGO_EMPRESA = :EMPRESA)")
                                        .constData(),
                                    {{"EMPRESA", empresa.IsNull() ? Variant(0) : empresa.Value()}})
                               .toInt();
        // Only a notice that the accounts have not been set up: the search below opens all the
        // same.
        if (contas <= 0)
            Dialogs::MessageDlg(QStringLiteral("Atenção: Por favor, parametrizar as contas na tela de \"Parâmetros Contábeis\""),
                                MsgDlgType::Information, mbOK);
        // The company is a number of the row or the session, never typed text.
        const qint64 e = qint64(Empresa().toDouble());
        // A single arg call fills both places marked %1 with the company. The supplier condition
        // is appended after it, so nothing in that text is taken for a place marker.
        return TF_PesquisaGlobal5->Open(
            QStringLiteral("SELECT /*PRG # 4372*/ C.conta \"Conta Contábil\", C.descricao \"Descrição\", C.classificacao \"Classificação\" "
                           "FROM KAVRO_FIS.CONTA_CONTABIL C WHERE (C.CODIGO_EMPRESA = %1 OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
                           "FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = %1)) AND ")
                    .arg(e)
                + QString::fromUtf8(FornecedorSQL::ContaDeFornecedor),
            1, 2, 3, pgWordSearch, QStringLiteral("Classificação"));
    });
    busca(dbeHistorico, [] { return pesquisa(QString::fromUtf8(FornecedorSQL::PesquisaHistorico), 2); });
    FirstTabField = dbeEmpresa;
    resize(560, 220);
}

void TF_Entidade2_Fornecedor_Conta_Categoria::FormCreate(QObject *) {}

void TF_Entidade2_Fornecedor_Conta_Categoria::FormShow(QObject *)
{
    B_Grava->SetEnabled(editando(qryContaCategoria));
    FocaControle(dbeEmpresa);
}

void TF_Entidade2_Fornecedor_Conta_Categoria::PreparaDetalhe(const Variant &CFornec, const Variant &CSequencial, bool Insere)
{
    // Stored before Insert, since OnNewRecord copies it into the new row.
    fornecedor_ = CFornec;
    qryContaCategoria->Close();
    qryContaCategoria->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(CFornec);
    qryContaCategoria->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).SetValue(CSequencial);
    qryContaCategoria->Open();
    // If the sequence finds no row, the query stays in browse state and nothing can be saved.
    if (Insere)
        qryContaCategoria->Insert();
    else if (!qryContaCategoria->IsEmpty())
        qryContaCategoria->Edit();
}

// The account of the company (the row's or the current one) or of a company that has it as a branch.
void TF_Entidade2_Fornecedor_Conta_Categoria::dbeContaExit()
{
    if (!editando(qryContaCategoria))
        return;
    Field &descricao = qryContaCategoria->FieldByName(QStringLiteral("DESCRICAO_CONTA"));
    // A number made up only of blanks counts as empty: the description goes and no account is
    // searched.
    const QString numero = qryContaCategoria->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString().trimmed();
    if (numero.isEmpty()) {
        descricao.Clear();
        return;
    }
    Query conta(QStringLiteral("Data_Base"));
    conta.SQL.SetText(QString::fromUtf8(ContaDaEmpresa));
    conta.ParamByName(QStringLiteral("CONTA")).SetAsString(numero);
    conta.ParamByName(QStringLiteral("EMPRESA")).SetValue(Empresa());
    conta.Open();
    // An unknown number empties the description, so the former account's text does not stay beside
    // it. The Abort then also stops whoever ran the exit: in GravaContaCategoria the save is never
    // reached.
    if (conta.IsEmpty()) {
        descricao.Clear();
        Dialogs::MessageDlg(QStringLiteral("Não foi localizado conta contábil para empresa, ou não existe no Quorvane!"), MsgDlgType::Warning, mbOK);
        if (dbeConta->isVisible())
            FocaControle(dbeConta);
        throw Abort();
    }
    // The first row is used. If company 5 is a branch of company 1 and both have an account with
    // this number, the one with the lower CODIGO_CONTA_CONTABIL is taken, by the statement's ORDER
    // BY; the check before the post uses the same statement and so the same account.
    descricao.SetValue(conta.FieldByName(QStringLiteral("DESCRICAO")).Value());
}

// Falls back to the session's company when the row has none. The value serves the account look-ups
// and is not written into the row, whose company stays null.
Variant TF_Entidade2_Fornecedor_Conta_Categoria::Empresa() const
{
    const Field &empresa = qryContaCategoria->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    return empresa.IsNull() ? RetornaEmpresa() : empresa.Value();
}

// Checks the row and fills in its derived keys just before it is stored. Any refusal raises Abort,
// so the post does not happen and the row stays in edit state to be corrected.
void TF_Entidade2_Fornecedor_Conta_Categoria::qryContaCategoriaBeforePost()
{
    Query *q = qryContaCategoria;
    // Never returns: it shows the reason, moves to the field concerned and throws. The lines after
    // each call can therefore rely on the test having passed, without an else.
    const auto recusa = [](const QString &Mensagem, QWidget *Campo) {
        Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
        if (Campo && Campo->isVisible())
            FocaControle(Campo);
        throw Abort();
    };
    const QString historico = q->FieldByName(QStringLiteral("CODIGO_HISTORICO")).AsString().trimmed();
    // The user types the history's code but the row stores its key. An empty code stores null,
    // which also removes a history chosen before.
    q->FieldByName(QStringLiteral("ID_HISTORICO"))
        .SetValue(historico.isEmpty() ? Variant()
                                      : RetornaValorCampo(QStringLiteral("kavro_fis.historico"), QStringLiteral("id_historico"),
                                                          QStringLiteral("codigo_historico"), QString(), Variant(historico)));
    const QString numero = q->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString().trimmed();
    if (numero.isEmpty())
        recusa(QStringLiteral("A conta contábil deve ser informada!"), dbeConta);
    // The account is read again instead of trusting the exit, which kept only the description. The
    // key, the active flag and the number of sub-accounts are needed here.
    Query conta(QStringLiteral("Data_Base"));
    conta.SQL.SetText(QString::fromUtf8(ContaDaEmpresa));
    conta.ParamByName(QStringLiteral("CONTA")).SetAsString(numero);
    conta.ParamByName(QStringLiteral("EMPRESA")).SetValue(Empresa());
    conta.Open();
    if (conta.IsEmpty())
        recusa(QStringLiteral("Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!"), dbeConta);
    if (conta.FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0)
        recusa(QStringLiteral("Conta Contábil informada está desativada!!"), dbeConta);
    // An account with others beneath it is a summary level; only one at the last level can be
    // used.
    if (conta.FieldByName(QStringLiteral("FILHOS")).AsFloat() > 0)
        recusa(QStringLiteral("Conta Contábil informada não é de último nível!!"), dbeConta);
    // Written after the account passed its own checks; this key, not the typed number, is what the
    // table stores.
    q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(conta.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    const Field &empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // A row may be saved without a company, and then there is no permission to test.
    if (!empresa.IsNull()) {
        Query permitida(QStringLiteral("Data_Base"));
        permitida.SQL.SetText(QStringLiteral("SELECT /*PRG # 4372*/ 1 FROM KAVRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :EMPRESA "
                                             "AND KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1 "
                                             "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"));
        permitida.ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa.Value());
        permitida.Open();
        if (permitida.IsEmpty())
            recusa(QStringLiteral("A Empresa informada não possui plano de contas cadastrado ou o usuário não tem permissão para usá-la!!"),
                   dbeEmpresa);
    }
    // A category that does not exist counts as inactive.
    if (RetornaValorCampo(QStringLiteral("kavro_mat.categoria_nota_entrada"), QStringLiteral("ativa"), QStringLiteral("sequencial_categoria_entrada"),
                          QString(), q->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value())
            .toInt()
        == 0)
        recusa(QStringLiteral("A categoria informada não está ativa!"), dbeCategoria);
}

bool TF_Entidade2_Fornecedor_Conta_Categoria::GravaContaCategoria()
{
    // The exit of the account field may throw Abort here, and then neither the save nor the
    // refresh below runs.
    ExecutaOnExit();
    if (!GravaNaTransacaoDaEntidade(qryContaCategoria, "MAT0135_0001",
                                    QStringLiteral("Esta Categoria de Entrada e esta Conta Contábil já estão cadastradas."),
                                    QStringLiteral("Erro durante a gravação dos dados.")))
        return false;
    // The whole list is opened again, so the joined descriptions of the saved row are read from
    // the database.
    if (Lista)
        Lista->Abre();
    return true;
}

void TF_Entidade2_Fornecedor_Conta_Categoria::B_GravaClick(QObject *)
{
    // The window closes with OK only after a successful save; with the button disabled there is no
    // row in edit state and nothing happens.
    if (B_Grava->Enabled() && GravaContaCategoria())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Fornecedor_Conta_Categoria::B_NovoClick(QObject *)
{
    // A pending row has to be saved before another is begun; a refused save keeps the user on it.
    if (editando(qryContaCategoria) && !GravaContaCategoria())
        return;
    // A new row has no sequence yet, so 0 fills the parameter; OnNewRecord assigns the real number
    // during the Insert.
    PreparaDetalhe(fornecedor_, 0, true);
}

void TF_Entidade2_Fornecedor_Conta_Categoria::B_SairClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

void TF_Entidade2_Fornecedor_Conta_Categoria::FormClose(QObject *, CloseAction &Action)
{
    // A pending row can be saved through GravaContaCategoria on the way out. If the check answers
    // false the window stays open with its query, since the row is still in use.
    if (!PodeFecharRegistro(qryContaCategoria, [this] { return GravaContaCategoria(); })) {
        Action = CloseAction::None;
        return;
    }
    qryContaCategoria->Close();
}
