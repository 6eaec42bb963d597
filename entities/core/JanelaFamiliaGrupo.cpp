/*
 * Edits one family/group link of an owner in a small window, and supplies the steps for saving a
 * role's record within the entity's transaction. PreparaDetalhe must come first: it keeps the
 * owner, opens the query and puts it in insert or edit. The fields then write into that query,
 * leaving a code fills in its description, and GravaVinculo posts the row. Saving only sets and
 * releases a savepoint; the transaction itself is not committed here.
 */
#include "entities/core/JanelaFamiliaGrupo.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

// Needs a non-null query, unlike EditoresCliente::Editando, which accepts null.
bool editando(const DataSet *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

// The shared look-up dialog without word search; the chosen code (column 2).
Variant pesquisa(const QString &Sql)
{
    // The dialog is shared, so every setting is made again on each call. Column 2 is returned, so
    // the SQL passed in must select the name first and the code second.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = false;
    return TF_PesquisaGlobal->Open();
}

} // namespace

// Finds the connection by its registered name and throws when there is none, so callers get a
// usable reference without a null check.
Database &BancoDaEntidade()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// Does nothing when no entity detail window exists.
void TransacaoDaEntidade()
{
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
}

// Returns true only when the row has been written. The savepoint is there because an error in
// PostgreSQL otherwise makes the rest of the transaction fail, which would cost the user the
// entity's other changes. Both failing paths leave without Release.
bool GravaNaTransacaoDaEntidade(Query *q, const char *Restricao, const QString &Duplicado, const QString &Outro)
{
    TransacaoDaEntidade();
    ScopedSavepoint ponto(BancoDaEntidade(), QStringLiteral("grava_registro_papel"));
    try {
        if (editando(q))
            q->Post();
        q->ApplyUpdates();
    } catch (const EDBEngineError &e) {
        // The constraint may be named in the message or in its own property, so both are tried,
        // ignoring case. Restricao must not be empty: every message contains an empty text, and
        // any error would then be reported as a duplicate.
        const bool duplicado = e.message().contains(QLatin1String(Restricao), Qt::CaseInsensitive)
                               || e.constraintName().compare(QLatin1String(Restricao), Qt::CaseInsensitive) == 0;
        Dialogs::MessageBox(duplicado ? Duplicado : (Outro.isEmpty() ? e.message() : Outro), QStringLiteral("Mensagem"),
                            MsgDlgType::Warning, mbOK);
        // Post may have succeeded before ApplyUpdates failed, leaving the row out of edit. Editing
        // again lets the user correct it and keeps the question on closing.
        if (!editando(q))
            q->Edit();
        return false;
    } catch (const Abort &) {
        return false;
    }
    ponto.Release();
    q->CommitUpdates();
    return true;
}

void LigaCamposAConsulta(Form *Janela, Query *Q)
{
    // Sees only controls that already exist, so call it after building them. Those already bound
    // to a dataset keep it.
    for (QWidget *w : Janela->findChildren<QWidget *>())
        if (auto *c = dynamic_cast<DataControl *>(w); c && !c->GetDataSet())
            c->DataLink().Bind(Q, c->DataField());
}

// Yes allows closing only if Grava succeeds. No allows it without cancelling the edit, so the
// caller has to drop the row. Cancel, or any other answer, keeps the window open.
bool PodeFecharRegistro(DataSet *q, const std::function<bool()> &Grava)
{
    if (!editando(q))
        return true;
    switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"), MsgDlgType::Confirmation,
                                mbYesNoCancel)) {
    case ModalResult::Yes:
        return Grava();
    case ModalResult::No:
        return true;
    default:
        return false;
    }
}

TF_FamiliaGrupo::TF_FamiliaGrupo(QWidget *Owner, const VinculoFamiliaGrupo &Vinculo) : TF_DetailGrid2(Owner), vinculo_(Vinculo)
{
    using namespace Construtores;
    SetCaption(QStringLiteral("Família/Grupo"));
    qryVinculo = Consulta(this, QStringLiteral("qryVinculo"), Vinculo.Consulta, Vinculo.Tabela);
    // Reads dono_ at the moment of the insert, so this one handler serves whichever owner
    // PreparaDetalhe set last.
    qryVinculo->OnNewRecord += [this](DataSet &q) { q.FieldByName(QLatin1String(vinculo_.ColunaDono)).SetValue(dono_); };
    // These events cover the changes of state, so saving is enabled exactly while a row is
    // pending.
    for (DataSet::Event *ev : {&qryVinculo->AfterOpen, &qryVinculo->AfterEdit, &qryVinculo->AfterInsert, &qryVinculo->AfterPost,
                               &qryVinculo->AfterCancel, &qryVinculo->AfterClose})
        ev->Add(this, [this](DataSet &) {
            B_Grava->SetEnabled(editando(qryVinculo));
            Grava1->SetEnabled(editando(qryVinculo));
        });
    Panel *p = Client();
    dbeFamilia = Codigo(p, QStringLiteral("dbeFamilia"), QStringLiteral("Família"), QStringLiteral("CODIGO_FAMILIA"),
                        QStringLiteral("DESCRICAO_FAMILIA"));
    sbPesquisaFamilia = BotaoDePesquisa(dbeFamilia);
    sbPesquisaFamilia->setObjectName(QStringLiteral("sbPesquisaFamilia"));
    dbeGrupo = Codigo(p, QStringLiteral("dbeGrupo"), QStringLiteral("Grupo"), QStringLiteral("CODIGO_GRUPO"),
                      QStringLiteral("DESCRICAO_GRUPO"));
    sbPesquisaGrupo = BotaoDePesquisa(dbeGrupo);
    sbPesquisaGrupo->setObjectName(QStringLiteral("sbPesquisaGrupo"));
    LigaCamposAConsulta(this, qryVinculo);
    sbPesquisaFamilia->OnClick = [this](QObject *s) { sbPesquisaFamiliaClick(s); };
    sbPesquisaGrupo->OnClick = [this](QObject *s) { sbPesquisaGrupoClick(s); };
    dbeFamilia->OnExit = [this](QObject *s) { dbeFamiliaExit(s); };
    dbeGrupo->OnExit = [this](QObject *s) { dbeGrupoExit(s); };
    FirstTabField = dbeFamilia;
    resize(460, 160);
}

// The framework's steps of creating a record window do not apply: the
// window works on its own query.
void TF_FamiliaGrupo::FormCreate(QObject *) {}

void TF_FamiliaGrupo::FormShow(QObject *)
{
    B_Grava->SetEnabled(editando(qryVinculo));
    FocaControle(dbeFamilia);
}

void TF_FamiliaGrupo::PreparaDetalhe(const Variant &CDono, const Variant &CFamilia, const Variant &CGrupo, bool Insere)
{
    // Must be set before Insert, whose new-record handler copies it into the row.
    dono_ = CDono;
    qryVinculo->Close();
    qryVinculo->ParamByName(QLatin1String(vinculo_.ColunaDono)).SetValue(CDono);
    qryVinculo->ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(CFamilia);
    qryVinculo->ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(CGrupo);
    qryVinculo->Open();
    // An existing link is put in edit; if none matches, the query stays out of edit and saving
    // remains disabled.
    if (Insere)
        qryVinculo->Insert();
    else if (!qryVinculo->IsEmpty())
        qryVinculo->Edit();
}

bool TF_FamiliaGrupo::GravaVinculo()
{
    ExecutaOnExit();
    if (!GravaNaTransacaoDaEntidade(qryVinculo, vinculo_.Restricao, QString::fromUtf8(vinculo_.Repetido),
                                    vinculo_.OutroErro ? QString::fromUtf8(vinculo_.OutroErro) : QString()))
        return false;
    // Runs only after a successful save, with the keys read back from the row, so the listener can
    // find the link.
    if (AposGravar)
        AposGravar(qryVinculo->FieldByName(QLatin1String(vinculo_.ColunaDono)).Value(),
                   qryVinculo->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value(),
                   qryVinculo->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value());
    return true;
}

void TF_FamiliaGrupo::B_GravaClick(QObject *)
{
    if (B_Grava->Enabled() && GravaVinculo())
        SetModalResult(ModalResult::OK);
}

void TF_FamiliaGrupo::B_NovoClick(QObject *)
{
    if (editando(qryVinculo) && !GravaVinculo())
        return;
    // Saved or unchanged, the old row is left behind; -1 for family and group are keys meant to
    // match no link before the insert.
    PreparaDetalhe(dono_, -1, -1, true);
    FocaControle(dbeFamilia);
}

void TF_FamiliaGrupo::B_SairClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

// After a successful save nothing is pending, so the window closes without asking.
void TF_FamiliaGrupo::FormClose(QObject *, CloseAction &Action)
{
    if (!PodeFecharRegistro(qryVinculo, [this] { return GravaVinculo(); })) {
        Action = CloseAction::None;
        return;
    }
    // A row still pending is dropped.
    qryVinculo->Close();
}

void TF_FamiliaGrupo::sbPesquisaFamiliaClick(QObject *)
{
    FocaControle(dbeFamilia);
    const Variant v = pesquisa(QStringLiteral("SELECT Nome \"Familia\", Codigo_Familia \"Código\" FROM KAVRO_MAT.Familia "));
    if (v.isNull())
        return;
    if (!editando(qryVinculo))
        qryVinculo->Edit();
    qryVinculo->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(v);
    // Setting the field from code is not the user leaving the control, so the exit step is called
    // here to fill the description.
    dbeFamiliaExit(dbeFamilia);
}

void TF_FamiliaGrupo::sbPesquisaGrupoClick(QObject *)
{
    // The group search is limited to one family, so it cannot start without a family code.
    const Field &familia = qryVinculo->FieldByName(QStringLiteral("CODIGO_FAMILIA"));
    if (familia.IsNull()) {
        Dialogs::MessageBox(QStringLiteral("O código da família não é válido."), QStringLiteral("Mensagem"), MsgDlgType::Information,
                            mbOK);
        FocaControle(dbeFamilia);
        return;
    }
    FocaControle(dbeGrupo);
    // The family is a number of the row, never typed text.
    const Variant v = pesquisa(
        QStringLiteral("SELECT Nome \"Grupo\", Codigo_Grupo \"Código\" FROM KAVRO_MAT.Grupo WHERE Codigo_Familia = %1")
            .arg(qint64(familia.AsFloat())));
    if (v.isNull())
        return;
    if (!editando(qryVinculo))
        qryVinculo->Edit();
    qryVinculo->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetValue(v);
    dbeGrupoExit(dbeGrupo);
}

void TF_FamiliaGrupo::dbeFamiliaExit(QObject *)
{
    if (!editando(qryVinculo))
        return;
    const Field &familia = qryVinculo->FieldByName(QStringLiteral("CODIGO_FAMILIA"));
    qryVinculo->FieldByName(QStringLiteral("DESCRICAO_FAMILIA"))
        .SetValue(familia.IsNull() ? Variant()
                                   : RetornaValorCampo(QStringLiteral("KAVRO_MAT.Familia"), QStringLiteral("Nome"),
                                                       QStringLiteral("Codigo_Familia"), QString(), familia.Value()));
}

void TF_FamiliaGrupo::dbeGrupoExit(QObject *)
{
    if (!editando(qryVinculo))
        return;
    // The group is looked up within its family: family 3 and group 12 search code 12 under
    // "codigo_familia = 3". If either is null the description is cleared.
    const Field &grupo = qryVinculo->FieldByName(QStringLiteral("CODIGO_GRUPO"));
    const Field &familia = qryVinculo->FieldByName(QStringLiteral("CODIGO_FAMILIA"));
    // The group's name within the row's family (a number, never typed text).
    qryVinculo->FieldByName(QStringLiteral("DESCRICAO_GRUPO"))
        .SetValue(grupo.IsNull() || familia.IsNull()
                      ? Variant()
                      : RetornaValorCampo(QStringLiteral("KAVRO_MAT.Grupo"), QStringLiteral("Nome"), QStringLiteral("Codigo_Grupo"),
                                          QStringLiteral("codigo_familia = %1").arg(qint64(familia.AsFloat())), grupo.Value()));
}
