/*
 * Edits one agent link in place, on the row of the customer's link list that the base window holds
 * as MainTable. Leaving a text field checks the agent against the customer's sales region, and the
 * periodicity letter decides which day lists are visible. Saving, starting another record and
 * closing each test first whether a pending new row repeats a link that was removed earlier. If it
 * does, Agentes revives the old link and the base window's own handling is skipped, and reativado_
 * carries that result over to the close.
 */
#include "entities/core/U_Entidade2_Cliente_Agente.h"

#include "entities/core/AgentesCliente.h"
#include "entities/core/EditoresCliente.h"
#include "entities/core/U_Entidade2_Cliente_Agentes.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

TF_Entidade2_Cliente_Agente::TF_Entidade2_Cliente_Agente(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Agente"));
    SetCaption(QStringLiteral("Detalhes Agente"));
    Panel *p = Client();
    DBEdit1 = Codigo(p, QStringLiteral("DBEdit1"), QStringLiteral("Agente"), QStringLiteral("CODIGO_REPRESENTANTE"),
                     QStringLiteral("FANTASIA"));
    SpeedButton1 = BotaoDePesquisa(DBEdit1);
    rgPeriodicidade = new DBRadioGroup(p, QStringLiteral("rgPeriodicidade"), QStringLiteral("Periodicidade"),
                                       AgentesCliente::TextosPeriodicidade(), nullptr,
                                       QStringLiteral("PERIODICIDADE_VISITA"), AgentesCliente::Periodicidades());
    p->AddRow(rgPeriodicidade);
    DBEdit3 = Campo(p, QStringLiteral("DBEdit3"), QStringLiteral("Rota"), QStringLiteral("ROTA_VISITA"));
    DBEdit4 = Campo(p, QStringLiteral("DBEdit4"), QStringLiteral("Sequencia Visita"), QStringLiteral("SEQUENCIA_VISITA"));
    DBEdit5 = Campo(p, QStringLiteral("DBEdit5"), QStringLiteral("Média Compra"), QStringLiteral("MEDIA_COMPRA"));
    DBEdit6 = Campo(p, QStringLiteral("DBEdit6"), QStringLiteral("Limite Pedido"), QStringLiteral("LIMITE_PEDIDO"));
    cbDiaSemana = new DBComboBox(p, QStringLiteral("cbDiaSemana"), AgentesCliente::DiasSemana(), nullptr,
                                 QStringLiteral("DESC_DIA_VISITA"));
    cbDiaSemana2 = new DBComboBox(p, QStringLiteral("cbDiaSemana2"), AgentesCliente::DiasSemana(), nullptr,
                                  QStringLiteral("DESC_DIA_VISITA2"));
    QStringList dias;
    for (int d = 1; d <= 31; ++d)
        dias << QString::number(d);
    cbDiaMes = new DBComboBox(p, QStringLiteral("cbDiaMes"), dias, nullptr, QStringLiteral("DIA_MES_VISITA"));
    // "Mensal" shows the day of the month in the weekday row.
    p->AddRow(QStringLiteral("Dia Semana"), Linha(p, {cbDiaSemana, cbDiaSemana2, cbDiaMes}));

    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    // The five text fields share one exit check, so a wrong agent is noticed whichever of them the
    // user leaves. They also share the look-up button for F3.
    for (DBEdit *e : {DBEdit1, DBEdit3, DBEdit4, DBEdit5, DBEdit6}) {
        e->OnExit = [this](QObject *s) { VerificaAgente(s); };
        LigaTeclaF3(e, SpeedButton1);
    }
    rgPeriodicidade->OnClick = [this](QObject *) { AplicaPeriodicidade(); };
    FirstTabField = DBEdit1;
    resize(520, 320);
}

void TF_Entidade2_Cliente_Agente::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // The tab creates this window once and shows it again for each record. A flag left over from
    // an earlier revival would make FormClose skip the base handling for the new record.
    reativado_ = false;
    // The agent can be changed only while the row is not in Edit state, so an existing link keeps
    // its agent and only its visit data and amounts can change.
    const bool novo = !MainTable || MainTable->State() != DataSetState::Edit;
    DBEdit1->setEnabled(novo);
    SpeedButton1->setEnabled(novo);
    EditoresCliente::PintaHabilitado(DBEdit1, novo);
    // This comes after the settings for a new row and overrides them. For an inactive entity
    // everything is disabled, then the exit button alone is enabled again so that the window can
    // be left.
    if (Agentes && !Agentes->EntidadeAtiva()) {
        HabilitaControles(this, false);
        B_Sair->setEnabled(true);
    }
}

void TF_Entidade2_Cliente_Agente::FormActivate(QObject *Sender)
{
    TF_DetailGrid2::FormActivate(Sender);
    AplicaPeriodicidade();
}

// Works from the letter in the row: S or Q shows the first weekday list, B shows both weekday
// lists, M shows the day of the month, and another or empty letter hides all three.
void TF_Entidade2_Cliente_Agente::AplicaPeriodicidade()
{
    if (!MainTable || !MainTable->Active())
        return;
    const QString letra = MainTable->FieldByName(QStringLiteral("PERIODICIDADE_VISITA")).AsString();
    // This method also runs when the window is merely activated, so the description is written
    // only if the row is being edited.
    if (Editando(MainTable))
        MainTable->FieldByName(QStringLiteral("DESCRICAO_PERIODICIDADE")).SetAsString(AgentesCliente::DescricaoPeriodicidade(letra));
    const bool semanal = letra == QLatin1String("S") || letra == QLatin1String("Q");
    const bool bissemanal = letra == QLatin1String("B");
    cbDiaSemana->setVisible(semanal || bissemanal);
    cbDiaSemana2->setVisible(bissemanal);
    cbDiaMes->setVisible(letra == QLatin1String("M"));
}

void TF_Entidade2_Cliente_Agente::SpeedButton1Click(QObject *)
{
    // The handler tests the enabled state itself, so a call for an existing link or an inactive
    // entity changes nothing.
    if (!SpeedButton1->isEnabled() || !Agentes)
        return;
    const Variant regiao = Agentes->RegiaoCliente();
    if (regiao.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Informe a Região de Venda para o Cliente!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    // The region goes into the SQL text as a whole number, so a value read as 12.0 is written as
    // 12.
    const QString sql = QString::fromUtf8(AgentesCliente::AgentesDaRegiao).arg(qint64(regiao.toDouble()));
    const Variant escolhido = TF_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).SetValue(escolhido);
    // The check is called directly because setting the field from code is not a field exit. It
    // fills in FANTASIA, and if it aborts, the focus does not move on to the route.
    VerificaAgente(DBEdit1);
    FocaControle(DBEdit3);
}

void TF_Entidade2_Cliente_Agente::VerificaAgente(QObject *)
{
    if (!Agentes || !Editando(MainTable))
        return;
    const Variant agente = MainTable->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value();
    if (agente.isNull() || agente.toString().trimmed().isEmpty()) {
        FocaControle(DBEdit1);
        return;
    }
    Field &fantasia = MainTable->FieldByName(QStringLiteral("FANTASIA"));
    const Variant nome = AgentesCliente::FantasiaDoAgenteNaRegiao(Agentes->RegiaoCliente(), agente);
    // One query gives both the name and the region test: a null name means the agent does not
    // serve the region. FANTASIA is cleared so that the row does not keep the previous agent's
    // name, and Abort stops whatever called the check.
    if (nome.isNull()) {
        fantasia.Clear();
        FocaControle(DBEdit1);
        Dialogs::MessageDlg(QStringLiteral("O agente não pertence a região desse cliente!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    fantasia.SetValue(nome);
    if (AgentesCliente::AgenteBloqueado(agente)) {
        FocaControle(DBEdit1);
        Dialogs::MessageDlg(QStringLiteral("Não é possível realizar esta operação com um agente bloqueado !"),
                            MsgDlgType::Error, mbOK);
    }
}

void TF_Entidade2_Cliente_Agente::ValidaVisita()
{
    AgentesCliente::LimpaDiasNaoUsados(*MainTable);
}

// Applies only to a row in Insert state. A successful revival cancels that row, so a second call
// would answer false; the result is therefore kept in reativado_.
bool TF_Entidade2_Cliente_Agente::Reativou()
{
    if (!Agentes || MainTable->State() != DataSetState::Insert)
        return false;
    reativado_ = Agentes->AtualizaDataExclusaoAgente(Agentes->Cliente(),
                                                      MainTable->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value());
    return reativado_;
}

void TF_Entidade2_Cliente_Agente::B_GravaClick(QObject *Sender)
{
    // The exit handling runs before anything else, so an Abort raised there leaves the days
    // untouched and no link revived. The revival test must come before the base save, which would
    // otherwise post a second link for the same agent.
    ExecutaOnExit();
    ValidaVisita();
    if (Reativou()) {
        Close();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Entidade2_Cliente_Agente::B_NovoClick(QObject *Sender)
{
    ExecutaOnExit();
    if (Reativou()) {
        // The window stays open for the next record, so the flag must not survive into it. Append
        // gives the new row its key and defaults through the list's AfterInsert.
        reativado_ = false;
        MainTable->Append();
        DoShow();
        return;
    }
    TF_DetailGrid2::B_NovoClick(Sender);
}

// The flag is tested first because, after B_GravaClick has revived a link, the row is no longer in
// Insert state and Reativou alone would answer false.
void TF_Entidade2_Cliente_Agente::FormClose(QObject *Sender, CloseAction &Action)
{
    // A revived link leaves nothing to ask about.
    if (reativado_ || Reativou()) {
        TF_Global_Form::FormClose(Sender, Action);
        return;
    }
    TF_DetailGrid2::FormClose(Sender, Action);
}
