/*
 * Shows the customer's agent links in a read-only grid and changes them through one editor window.
 * Adding and modifying first store the customer and then hand the link query to the editor, whose
 * rows pass through AfterInsert and BeforePost here. Removing and reviving a link bypass the
 * query: they run their own statements after the entity window's transaction is started, and the
 * list is then read again. The editor calls back into this class for the sales region, the
 * entity's state and the revival.
 */
#include "entities/core/U_Entidade2_Cliente_Agentes.h"

#include "entities/core/AgentesCliente.h"
#include "entities/core/EditoresCliente.h"
#include "entities/core/JanelasPapeis.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_Cliente_Agente.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

void CriaAgentesVendasCliente(TF_Entidade2_Cliente &Janela)
{
    new AgentesVendasCliente(Janela);
}

AgentesVendasCliente::AgentesVendasCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("AgentesVendasCliente"));
    Q_ClienteRepresentante = Consulta(&Janela, QStringLiteral("Q_ClienteRepresentante"),
                                      QString::fromUtf8(AgentesCliente::ListaVinculos), AgentesCliente::TabelaVinculo);
    // The formats are set at every opening, because AbreLista reads the list again after most
    // changes. With this pattern 1234.5 is shown with a thousands separator and two decimals.
    Q_ClienteRepresentante->AfterOpen += [this](DataSet &q) {
        for (const char *c : {"LIMITE_PEDIDO", "MEDIA_COMPRA"})
            q.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    Q_ClienteRepresentante->AfterInsert += [this](DataSet &) { AfterInsert(); };
    Q_ClienteRepresentante->BeforePost += [this](DataSet &) { BeforePost(); };

    TabSheet *ts = Janela.Aba(AbaCliente::AgentesVendas);
    DBGrid1 = new DBGrid(ts, QStringLiteral("DBGrid1"), Q_ClienteRepresentante);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_REPRESENTANTE"), QStringLiteral("Código"), 70);
    DBGrid1->AddColumn(QStringLiteral("FANTASIA"), QStringLiteral("Fantasia"), 200);
    DBGrid1->AddColumn(QStringLiteral("ROTA_VISITA"), QStringLiteral("Rota"), 70);
    DBGrid1->AddColumn(QStringLiteral("SEQUENCIA_VISITA"), QStringLiteral("Seq. Visita"), 70);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_PERIODICIDADE"), QStringLiteral("Periodicidade"), 90);
    DBGrid1->AddColumn(QStringLiteral("DESC_DIA_VISITA"), QStringLiteral("Dia Semana"), 80);
    DBGrid1->AddColumn(QStringLiteral("DESC_DIA_VISITA2"), QStringLiteral("Dia Semana 2"), 80);
    DBGrid1->AddColumn(QStringLiteral("DIA_MES_VISITA"), QStringLiteral("Dia do Mês"), 70);
    DBGrid1->SetReadOnly(true);
    ts->AddRow(DBGrid1);
    const auto b = EditoresCliente::BotoesDaLista(Janela, ts, DBGrid1, {"SpeedButton1", "Adiciona"}, {"SpeedButton8", "Modifica"},
                                                  {"SpeedButton3", "Exclui"});
    SpeedButton1 = b.Adiciona;
    SpeedButton8 = b.Modifica;
    SpeedButton3 = b.Exclui;
    SpeedButton17 = Botao(b.Barra, QStringLiteral("SpeedButton17"), QStringLiteral("Detalhes"));
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    SpeedButton8->OnClick = [this](QObject *s) { SpeedButton8Click(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    SpeedButton17->OnClick = [this](QObject *s) { SpeedButton17Click(s); };

    // One editor serves all later additions and changes, so it has to reset its own state each
    // time it is shown. Without the Agentes pointer it would skip the look-up, the region check
    // and the revival.
    Editor = Form::CreateForm<TF_Entidade2_Cliente_Agente>(&Janela);
    Editor->Agentes = this;
}

void AgentesVendasCliente::Abre()
{
    AbreLista(Q_ClienteRepresentante);
}

// Called with the tab being entered; the list is read again only for its own tab.
void AgentesVendasCliente::Entra(TabSheet *Aba)
{
    if (Aba == janela.Aba(AbaCliente::AgentesVendas))
        AbreLista(Q_ClienteRepresentante);
}

// Taken from the current row of the customer query, not from a separate read. Null means that no
// region is set, and the editor's look-up then refuses to open.
Variant AgentesVendasCliente::RegiaoCliente() const
{
    return janela.qryCliente->FieldByName(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).Value();
}

// Without an entity window the entity counts as active, so the editor stays usable. Permitido
// takes the opposite side and refuses.
bool AgentesVendasCliente::EntidadeAtiva() const
{
    return !F_Entidade2_Detalhe || F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0;
}

// A true result also guarantees that F_Entidade2_Detalhe is not null, which SpeedButton3Click
// relies on when it starts the transaction.
bool AgentesVendasCliente::Permitido() const
{
    return F_Entidade2_Detalhe && F_Entidade2_Detalhe->Verifica_Permissao_Manutencao_Agente();
}

// The key is drawn from the sequence as soon as the row is added, so a cancelled row leaves a gap
// in the numbers. The letter and its description are set together because the grid shows the
// description while the editor works from the letter.
void AgentesVendasCliente::AfterInsert()
{
    DataSet &q = *Q_ClienteRepresentante;
    q.FieldByName(QStringLiteral("ID_CLIENTE_REPRESENTANTE"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_REPRESENTANTE")));
    q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    q.FieldByName(QStringLiteral("PERIODICIDADE_VISITA")).SetAsString(QStringLiteral("S"));
    q.FieldByName(QStringLiteral("DESCRICAO_PERIODICIDADE")).SetAsString(AgentesCliente::DescricaoPeriodicidade(QStringLiteral("S")));
    q.FieldByName(QStringLiteral("MEDIA_COMPRA")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("LIMITE_PEDIDO")).SetAsInteger(0);
}

// Abort keeps the row pending instead of writing it. The focus moves only if the editor is
// visible, since a hidden window cannot usefully take it.
void AgentesVendasCliente::BeforePost()
{
    // No link is written without its agent.
    if (Q_ClienteRepresentante->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).AsString().trimmed().isEmpty()) {
        if (Editor->isVisible())
            FocaControle(Editor->DBEdit1);
        throw Abort();
    }
    // The editor's weekday lists are bound to the name fields DESC_DIA_VISITA and
    // DESC_DIA_VISITA2, so the days are applied from those names at the last step before the row
    // is written.
    AgentesCliente::AplicaDiasPelosNomes(*Q_ClienteRepresentante);
}

bool AgentesVendasCliente::AtualizaDataExclusaoAgente(const Variant &Cliente, const Variant &Agente)
{
    // The tests run from left to right, so the database is searched for a removed link only when a
    // new row with an agent is pending.
    if (Q_ClienteRepresentante->State() != DataSetState::Insert || Agente.isNull()
        || AgentesCliente::VinculoRemovido(Cliente, Agente).isNull())
        return false;
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->IniciaTransacao();
    AgentesCliente::ReativaVinculo(Cliente, Agente);
    // The pending row is dropped before the list is reopened, since it stands for the same agent
    // as the revived link. Locate then puts the cursor on that link, where the user expects the
    // agent just entered.
    Q_ClienteRepresentante->Cancel();
    AbreLista(Q_ClienteRepresentante);
    Q_ClienteRepresentante->Locate(QStringLiteral("CODIGO_REPRESENTANTE"), Agente);
    return true;
}

void AgentesVendasCliente::SpeedButton1Click(QObject *)
{
    // The permission is asked before the customer is stored, so a refused user causes no write.
    if (!SpeedButton1->isEnabled() || !Permitido())
        return;
    // The list is read again afterwards, also when the customer could not be stored.
    if (GravaAntesDoFilho(Q_ClienteRepresentante))
        OperaFilho(Q_ClienteRepresentante, [this] { Editor->NovoRegistro(Q_ClienteRepresentante); });
    AbreLista(Q_ClienteRepresentante);
}

void AgentesVendasCliente::SpeedButton8Click(QObject *)
{
    // Storing the customer comes last in the chain because it is the only test that writes; an
    // empty list or a refused permission stops before it.
    if (!SpeedButton8->isEnabled() || Q_ClienteRepresentante->IsEmpty() || !Permitido()
        || !GravaAntesDoFilho(Q_ClienteRepresentante))
        return;
    OperaFilho(Q_ClienteRepresentante, [this] { Editor->AlteraRegistro(Q_ClienteRepresentante); });
}

void AgentesVendasCliente::SpeedButton3Click(QObject *)
{
    if (!SpeedButton3->isEnabled() || Q_ClienteRepresentante->IsEmpty() || !Permitido())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    F_Entidade2_Detalhe->IniciaTransacao();
    // The link is removed by its key and not through the query. VinculoRemovido can still find it
    // later, which is what lets the same agent be brought back.
    AgentesCliente::RemoveVinculo(Q_ClienteRepresentante->FieldByName(QStringLiteral("ID_CLIENTE_REPRESENTANTE")).Value(),
                                  RetornaUsuario());
    AbreLista(Q_ClienteRepresentante);
}

// The agent's entity read-only in its role window; the entity window is then
// prepared on the customer's entity again.
void AgentesVendasCliente::SpeedButton17Click(QObject *)
{
    if (Q_ClienteRepresentante->IsEmpty() || !F_Entidade2_Detalhe)
        return;
    const FabricaJanelaPapel fabrica = JanelaDoPapel(PapelEntidade::Representante);
    if (!fabrica) {
        Dialogs::MessageDlg(TextoPapelSemJanela(PapelEntidade::Representante), MsgDlgType::Information, mbOK);
        return;
    }
    // The customer's entity must be read before PreparaDetalhe moves the entity window to the
    // agent, because qryEntidade would then no longer give it.
    const int entidadeCliente = F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
    // The destructor restores the customer's entity on every way out, also after an exception.
    // Locals are destroyed in reverse order, so the role window is freed first and the entity
    // window is moved back afterwards.
    struct Volta {
        int id;
        ~Volta()
        {
            if (F_Entidade2_Detalhe)
                F_Entidade2_Detalhe->PreparaDetalhe(id, false);
        }
    } volta{entidadeCliente};
    F_Entidade2_Detalhe->PreparaDetalhe(Q_ClienteRepresentante->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger(), false);
    Form *agente = fabrica(&janela);
    struct Libera {
        Form *f;
        ~Libera() { f->Free(); }
    } libera{agente};
    // The viewing mode of a role window: read-only whatever the entity's state.
    agente->setProperty("SomenteConsulta", true);
    HabilitaControles(agente, false);
    // The exit button was disabled together with the rest and is enabled again so that the user
    // can leave the modal window.
    if (auto *sair = agente->findChild<SpeedButton *>(QStringLiteral("B_Sair")))
        sair->setEnabled(true);
    agente->ShowModal();
}
