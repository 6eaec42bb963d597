#include "entities/roles/U_Entidade2_Papel.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/forms/U_Controles.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// The savepoint a role window takes when it opens: "No" on a role being
// created goes back to it.
const char *const PontoJanela = "janela_papel";

Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// The role window writes into the entity window's transaction; when a
// sub-window's own save has ended it, the writes that follow still go in
// one transaction, committed by the entity window after the role window.
void garanteTransacao()
{
    Database &db = banco();
    if (!db.InTransaction())
        db.StartTransaction();
}

TF_Entidade2_Detalhe &entidade()
{
    if (!F_Entidade2_Detalhe)
        throw Exception(QStringLiteral("A janela da entidade não está aberta."));
    return *F_Entidade2_Detalhe;
}

} // namespace

TF_Entidade2_Papel::TF_Entidade2_Papel(QWidget *Owner, PapelEntidade Papel) : TF_DetailGrid2(Owner), papel_(Papel) {}

Query *TF_Entidade2_Papel::DefineConsultaPapel(const QString &Nome, const char *Sql, const TabelaGravada &Tabela)
{
    QryPapel = new Query(QStringLiteral("Data_Base"), this);
    QryPapel->setObjectName(Nome);
    QryPapel->SQL.SetText(QString::fromUtf8(Sql));
    ComandosDaTabela(Tabela).Aplica(UpdPapel);
    QryPapel->SetUpdateObject(&UpdPapel);
    QryPapel->SetCachedUpdates(true);
    for (DataSet::Event *ev : {&QryPapel->AfterOpen, &QryPapel->AfterEdit, &QryPapel->AfterInsert, &QryPapel->AfterPost,
                               &QryPapel->AfterCancel, &QryPapel->AfterClose, &QryPapel->AfterDelete})
        ev->Add(this, [this](DataSet &) { AtualizaGrava(); });
    // Every change of a value counts, also while the row is already being inserted.
    QryPapel->AfterOpen.Add(this, [this](DataSet &q) {
        for (int i = 0; i < q.FieldCount(); ++i) {
            Field &f = q.Fields(i);
            f.OnChange = [this, anterior = f.OnChange](Field &campo) {
                if (anterior)
                    anterior(campo);
                AtualizaGrava();
            };
        }
    });
    return QryPapel;
}

int TF_Entidade2_Papel::IdEntidade() const
{
    return entidade().qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
}

int TF_Entidade2_Papel::IdTipoEntidade() const
{
    return entidade().Q_Parametro_Setup->FieldByName(QLatin1String(DadosPapel(papel_).ColunaSetup)).AsInteger();
}

bool TF_Entidade2_Papel::EntidadeAtiva() const
{
    const Query *e = entidade().qryEntidade;
    return e->IsEmpty() || e->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0;
}

bool TF_Entidade2_Papel::Editando() const
{
    return QryPapel && (QryPapel->State() == DataSetState::Edit || QryPapel->State() == DataSetState::Insert);
}

// --- Opening ----------------------------------------------------------------------------------

void TF_Entidade2_Papel::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    B_Novo->setVisible(false);
    B_Novo->setFixedWidth(0);
    Novo1->SetEnabled(false);
    MainTable = QryPapel;
    VinculaControles(nullptr);
    QryPapel->Close();
    QryPapel->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    QryPapel->Open();
    papelNovo_ = QryPapel->IsEmpty();
    // Whatever the window writes can be undone up to here (a role being
    // created and then left with "No").
    Database &db = banco();
    garanteTransacao();
    transacao_ = IdTransacaoAtual();
    db.ExecuteDirect(QLatin1String("SAVEPOINT ") + QLatin1String(PontoJanela));
}

void TF_Entidade2_Papel::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    AntesDeHabilitar();
    HabilitaJanela();
}

void TF_Entidade2_Papel::HabilitaJanela()
{
    const bool habilita = EntidadeAtiva() && !SomenteConsulta;
    HabilitaControles(Client(), habilita);
    B_Sair->SetEnabled(true);
    Sair1->SetEnabled(true);
    // Nothing has changed yet.
    B_Grava->SetEnabled(false);
    Grava1->SetEnabled(false);
}

void TF_Entidade2_Papel::AtualizaGrava()
{
    const bool grava = Editando() && EntidadeAtiva() && !SomenteConsulta && AceitaAlteracoes();
    B_Grava->SetEnabled(grava);
    Grava1->SetEnabled(grava);
}

// --- Saving -----------------------------------------------------------------------------------

void TF_Entidade2_Papel::CopiaEntidade()
{
    QryPapel->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(Entidade.ID);
}

void TF_Entidade2_Papel::CopiaTextosEntidade(std::initializer_list<ColunaEntidade> Colunas)
{
    for (const auto &[coluna, membro] : Colunas)
        QryPapel->FieldByName(QLatin1String(coluna)).SetAsString(Entidade.*membro);
}

bool TF_Entidade2_Papel::GravaDados()
{
    entidade().PegaDadosEntidade(Entidade);
    garanteTransacao();
    if (Editando())
        CopiaEntidade();
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_papel"));
    try {
        if (Editando())
            QryPapel->Post();
        QryPapel->ApplyUpdates();
        GaranteRelacionamentoEntidade(Entidade.ID, IdTipoEntidade());
    } catch (...) {
        if (QryPapel->State() == DataSetState::Browse && !QryPapel->IsEmpty())
            QryPapel->Edit();
        throw;
    }
    ponto.Release();
    QryPapel->CommitUpdates();
    return true;
}

void TF_Entidade2_Papel::GravaAntesDoFilho()
{
    if (QryPapel->State() != DataSetState::Insert)
        return;
    GravaDados();
    QryPapel->Edit();
}

// --- Commands and closing -------------------------------------------------------------------

void TF_Entidade2_Papel::B_NovoClick(QObject *) {}

void TF_Entidade2_Papel::B_GravaClick(QObject *)
{
    if (!B_Grava->Enabled())
        return; // Ctrl+S before any change
    ExecutaOnExit();
    // "&Grava" may be on with nothing to write (the agent window turns it on
    // at a page change): the window then closes without writing.
    if (!Editando() || GravaDados())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Papel::B_SairClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

void TF_Entidade2_Papel::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Global_Form::FormClose(Sender, Action);
    if (!Editando() || SomenteConsulta || !AceitaAlteracoes())
        return;
    try {
        switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                    MsgDlgType::Confirmation, mbYesNoCancel)) {
        case ModalResult::Yes:
            GravaDados();
            break;
        case ModalResult::No:
            QryPapel->Cancel();
            QryPapel->CancelUpdates();
            DesfazPapelNovo();
            break;
        default:
            Action = CloseAction::None;
            break;
        }
    } catch (const Abort &) {
        Action = CloseAction::None;
    } catch (const std::exception &e) {
        Action = CloseAction::None;
        Application::HandleException(this, e);
    }
}

void TF_Entidade2_Papel::DesfazPapelNovo()
{
    // Only while the savepoint is still there: a sub-window that committed
    // ended the transaction it belonged to, and what it stored stays.
    if (!papelNovo_ || transacao_ == 0 || IdTransacaoAtual() != transacao_)
        return;
    banco().ExecuteDirect(QLatin1String("ROLLBACK TO SAVEPOINT ") + QLatin1String(PontoJanela));
}
