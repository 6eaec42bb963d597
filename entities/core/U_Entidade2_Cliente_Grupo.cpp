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
const char *const UmGrupo = R"( AND GC.CODIGO_FAMILIA = :CODIGO_FAMILIA AND GC.CODIGO_GRUPO = :CODIGO_GRUPO)";
// The pair is its key: a change writes the new family and group over the old ones.
const TabelaGravada TabelaGrupoCliente{"KAVRO_FIN.GRUPO_CLIENTE",
                                       {"CODIGO_CLIENTE", "CODIGO_FAMILIA", "CODIGO_GRUPO"},
                                       {{"CODIGO_FAMILIA"}, {"CODIGO_GRUPO"}},
                                       "/*PRG#4358*/"};

Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// The shared look-up dialog without word search; the chosen code (column 2).
Variant pesquisa(const QString &Sql)
{
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = false;
    return TF_PesquisaGlobal->Open();
}

void transacaoDaEntidade()
{
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
}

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
    qryGrupoCliente->SQL.SetText(QString::fromUtf8(ListaGrupos) + QStringLiteral(" ORDER BY GC.CODIGO_FAMILIA, GC.CODIGO_GRUPO"));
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
    dsGrupoClienteDataChange();
}

void FamiliaGrupoCliente::dsGrupoClienteDataChange()
{
    const bool linha = qryGrupoCliente->Active() && !qryGrupoCliente->IsEmpty() && janela.Editavel();
    sbEditFamiliaGrupo->setEnabled(linha);
    sbDelFamiliaGrupo->setEnabled(linha);
    sbInsFamiliaGrupo->setEnabled(janela.Editavel());
}

void FamiliaGrupoCliente::AtualizaGridFamiliaGrupo(const Variant &Cliente, const Variant &Familia, const Variant &Grupo)
{
    AbreLista(qryGrupoCliente);
    if (!qryGrupoCliente->Locate(QStringLiteral("CODIGO_CLIENTE;CODIGO_FAMILIA;CODIGO_GRUPO"), {Cliente, Familia, Grupo}))
        qryGrupoCliente->Last();
}

void FamiliaGrupoCliente::AbreSubJanela(const Variant &Familia, const Variant &Grupo, bool Insere)
{
    auto *sub = Form::CreateForm<TF_Entidade2_Cliente_Grupo>(&janela);
    sub->Lista = this;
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
    if (!sbInsFamiliaGrupo->isEnabled() || !GravaAntesDoFilho(qryGrupoCliente))
        return;
    AbreSubJanela(-1, -1, true);
}

void FamiliaGrupoCliente::sbEditFamiliaGrupoClick(QObject *)
{
    if (!sbEditFamiliaGrupo->isEnabled() || qryGrupoCliente->IsEmpty())
        return;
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
    struct Reabre {
        FamiliaGrupoCliente *lista;
        ~Reabre() { lista->AbreLista(lista->qryGrupoCliente); }
    } reabre{this};
    transacaoDaEntidade();
    ScopedSavepoint ponto(banco(), QStringLiteral("exclui_grupo_cliente"));
    AbreSQL("DELETE /*PRG#4358*/ FROM KAVRO_FIN.GRUPO_CLIENTE WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE "
            "AND CODIGO_FAMILIA = :CODIGO_FAMILIA AND CODIGO_GRUPO = :CODIGO_GRUPO RETURNING 1",
            {{"CODIGO_CLIENTE", CodigoCliente()},
             {"CODIGO_FAMILIA", qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value()},
             {"CODIGO_GRUPO", qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value()}});
    ponto.Release();
}

// --- The sub-window ---------------------------------------------------------------------------------

TF_Entidade2_Cliente_Grupo::TF_Entidade2_Cliente_Grupo(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Grupo"));
    SetCaption(QStringLiteral("Família/Grupo"));
    qryGrupoCliente = Consulta(this, QStringLiteral("qryGrupoCliente"),
                               QString::fromUtf8(ListaGrupos).replace(QStringLiteral("JOIN KAVRO_MAT"),
                                                                      QStringLiteral("LEFT JOIN KAVRO_MAT"))
                                   + QString::fromUtf8(UmGrupo),
                               TabelaGrupoCliente);
    qryGrupoCliente->OnNewRecord += [this](DataSet &q) { q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(cliente_); };
    for (DataSet::Event *ev : {&qryGrupoCliente->AfterOpen, &qryGrupoCliente->AfterEdit, &qryGrupoCliente->AfterInsert,
                               &qryGrupoCliente->AfterPost, &qryGrupoCliente->AfterCancel, &qryGrupoCliente->AfterClose})
        ev->Add(this, [this](DataSet &) { dsGrupoClienteDataChange(); });

    Panel *p = Client();
    dbeFamilia = Codigo(p, QStringLiteral("dbeFamilia"), QStringLiteral("Família"), QStringLiteral("CODIGO_FAMILIA"),
                        QStringLiteral("DESCRICAO_FAMILIA"));
    sbPesquisaFamilia = BotaoDePesquisa(dbeFamilia);
    sbPesquisaFamilia->setObjectName(QStringLiteral("sbPesquisaFamilia"));
    dbegrupo = Codigo(p, QStringLiteral("dbegrupo"), QStringLiteral("Grupo"), QStringLiteral("CODIGO_GRUPO"),
                      QStringLiteral("DESCRICAO_GRUPO"));
    sbPesquisaGrupo = BotaoDePesquisa(dbegrupo);
    sbPesquisaGrupo->setObjectName(QStringLiteral("sbPesquisaGrupo"));
    // The window has its own query: its fields are bound to it once.
    for (QWidget *w : findChildren<QWidget *>())
        if (auto *c = dynamic_cast<DataControl *>(w); c && !c->GetDataSet())
            c->DataLink().Bind(qryGrupoCliente, c->DataField());
    sbPesquisaFamilia->OnClick = [this](QObject *s) { sbPesquisaFamiliaClick(s); };
    sbPesquisaGrupo->OnClick = [this](QObject *s) { sbPesquisaGrupoClick(s); };
    dbeFamilia->OnExit = [this](QObject *s) { dbeFamiliaExit(s); };
    dbegrupo->OnExit = [this](QObject *s) { dbegrupoExit(s); };
    // A change of family clears the group typed before.
    QObject::connect(dbeFamilia, &QLineEdit::textEdited, this, [this](const QString &) {
        if (Editando(qryGrupoCliente)) {
            qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).Clear();
            qryGrupoCliente->FieldByName(QStringLiteral("DESCRICAO_GRUPO")).Clear();
        }
    });
    FirstTabField = dbeFamilia;
    resize(460, 160);
}

// The framework's steps of creating, showing and closing a record window do
// not apply: the window works on its own query.
void TF_Entidade2_Cliente_Grupo::FormCreate(QObject *) {}

void TF_Entidade2_Cliente_Grupo::FormShow(QObject *)
{
    dsGrupoClienteDataChange();
    FocaControle(dbeFamilia);
}

void TF_Entidade2_Cliente_Grupo::PreparaDetalhe(const Variant &CCliente, const Variant &CFamilia, const Variant &CGrupo,
                                                 bool Insere)
{
    cliente_ = CCliente;
    qryGrupoCliente->Close();
    qryGrupoCliente->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CCliente);
    qryGrupoCliente->ParamByName(QStringLiteral("CODIGO_FAMILIA")).SetValue(CFamilia);
    qryGrupoCliente->ParamByName(QStringLiteral("CODIGO_GRUPO")).SetValue(CGrupo);
    qryGrupoCliente->Open();
    if (Insere)
        qryGrupoCliente->Insert();
    else if (!qryGrupoCliente->IsEmpty())
        qryGrupoCliente->Edit();
}

void TF_Entidade2_Cliente_Grupo::dsGrupoClienteDataChange()
{
    const bool edita = Editando(qryGrupoCliente);
    B_Grava->SetEnabled(edita);
    Grava1->SetEnabled(edita);
}

bool TF_Entidade2_Cliente_Grupo::GravaGrupoCliente()
{
    ExecutaOnExit();
    transacaoDaEntidade();
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_grupo_cliente"));
    try {
        qryGrupoCliente->Post();
        qryGrupoCliente->ApplyUpdates();
    } catch (const EDBEngineError &e) {
        const bool duplicado = e.message().contains(QStringLiteral("KAVRO_FIN.FIN0485_0004"), Qt::CaseInsensitive)
                               || e.constraintName().compare(QStringLiteral("FIN0485_0004"), Qt::CaseInsensitive) == 0;
        Dialogs::MessageBox(duplicado ? QStringLiteral("Esta família e este grupo já estão cadastrados.")
                                      : QStringLiteral("Erro durante a gravação dos dados."),
                            QStringLiteral("Mensagem"), MsgDlgType::Warning, mbOK);
        if (!Editando(qryGrupoCliente))
            qryGrupoCliente->Edit();
        return false;
    } catch (const Abort &) {
        return false;
    }
    ponto.Release();
    qryGrupoCliente->CommitUpdates();
    if (Lista)
        Lista->AtualizaGridFamiliaGrupo(qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value(),
                                        qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).Value(),
                                        qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).Value());
    return true;
}

void TF_Entidade2_Cliente_Grupo::B_GravaClick(QObject *)
{
    if (!B_Grava->Enabled())
        return;
    if (GravaGrupoCliente())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Cliente_Grupo::B_NovoClick(QObject *)
{
    if (Editando(qryGrupoCliente) && !GravaGrupoCliente())
        return;
    PreparaDetalhe(cliente_, -1, -1, true);
    FocaControle(dbeFamilia);
}

void TF_Entidade2_Cliente_Grupo::B_SairClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

void TF_Entidade2_Cliente_Grupo::FormClose(QObject *, CloseAction &Action)
{
    if (Editando(qryGrupoCliente)) {
        switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                    MsgDlgType::Confirmation, mbYesNoCancel)) {
        case ModalResult::Yes:
            if (!GravaGrupoCliente()) {
                Action = CloseAction::None;
                return;
            }
            break;
        case ModalResult::No:
            break;
        default:
            Action = CloseAction::None;
            return;
        }
    }
    // A row still pending is dropped.
    qryGrupoCliente->Close();
}

void TF_Entidade2_Cliente_Grupo::sbPesquisaFamiliaClick(QObject *)
{
    FocaControle(dbeFamilia);
    const Variant v = pesquisa(QStringLiteral("SELECT Nome \"Familia\", Codigo_Familia \"Código\" FROM KAVRO_MAT.Familia "));
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(qryGrupoCliente);
    qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).SetAsInteger(v.toInt());
    dbeFamiliaExit(dbeFamilia);
}

void TF_Entidade2_Cliente_Grupo::sbPesquisaGrupoClick(QObject *)
{
    if (dbeFamilia->Text().trimmed().isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("O código da família não é válido."), QStringLiteral("Mensagem"),
                            MsgDlgType::Information, mbOK);
        FocaControle(dbeFamilia);
        return;
    }
    FocaControle(dbegrupo);
    // The family is a number of the row, never typed text.
    const qint64 familia = qint64(qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA")).AsFloat());
    const Variant v = pesquisa(
        QStringLiteral("SELECT Nome \"Grupo\", Codigo_Grupo \"Código\" FROM KAVRO_MAT.Grupo WHERE Grupo.Codigo_Familia = %1")
            .arg(familia));
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(qryGrupoCliente);
    qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO")).SetAsInteger(v.toInt());
    dbegrupoExit(dbegrupo);
}

void TF_Entidade2_Cliente_Grupo::dbeFamiliaExit(QObject *)
{
    const Field &familia = qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_FAMILIA"));
    if (!Editando(qryGrupoCliente) || familia.IsNull())
        return;
    qryGrupoCliente->FieldByName(QStringLiteral("DESCRICAO_FAMILIA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.Familia"), QStringLiteral("Nome"),
                                    QStringLiteral("Codigo_Familia"), QString(), familia.Value()));
}

// The group is not checked against the family here: such a pair is written
// and the lists, which join the group's family, do not show it.
void TF_Entidade2_Cliente_Grupo::dbegrupoExit(QObject *)
{
    const Field &grupo = qryGrupoCliente->FieldByName(QStringLiteral("CODIGO_GRUPO"));
    if (!Editando(qryGrupoCliente) || grupo.IsNull())
        return;
    qryGrupoCliente->FieldByName(QStringLiteral("DESCRICAO_GRUPO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.Grupo"), QStringLiteral("Nome"), QStringLiteral("Codigo_Grupo"),
                                    QString(), grupo.Value()));
}
