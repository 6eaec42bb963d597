#pragma once

// "Histórico Monitoramento" of the rural property window: the monitoring
// requests of the property (and of the cattle purchase orders of it) made to
// the livestock-compliance service (KAVRO_PEC.ORDEM_COMPRA_MONITORAMENTO),
// and the button that asks for a new monitoring (priority and observation
// chosen in "Prioridade Solicitação Monitoramento") or fetches the answer to
// the newest request while it is open or under analysis.

#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

class TF_PropriedadeRuralDetalhe;
struct TMonitoramento;

// "Prioridade Solicitação Monitoramento": the priority and observation of a new request.
class TF_OrdemCompraDetalhePrioridadeMonitoramento : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *Owner = nullptr);

    bool vConfirmaSolicitacao = false;
    bool vNovaSolicitacao = false;
    SpeedButton *B_Solicitar;
    Query *Q_Propriedades;
    Panel *pnlPropriedade;
    ComboBox *cbPropriedade;
    RadioGroup *rgPrioridade;
    Memo *memObservacao;

    void FormShow(QObject *Sender) override;
    void B_SolicitarClick();
    // The chosen priority: "0" normal, "1" urgent.
    QString Prioridade() const;
};

// The page, made by the property window.
class MonitoramentoPropriedade : public QObject
{
    Q_OBJECT
public:
    MonitoramentoPropriedade(TF_PropriedadeRuralDetalhe &Janela, Panel *Pagina);

    Query *Q_Monitoramento;
    Query *Q_Parametro_Compra;
    DBGrid *grdMonitoramento;
    SpeedButton *btnMonitoramento;
    TF_OrdemCompraDetalhePrioridadeMonitoramento *Prioridade;

    // Opens the history of the property (and sets the button's hint).
    void Abre();
    // Asks for a new monitoring, or fetches the pending request.
    void btnMonitoramentoClick();

private:
    void ConsultaSolicitacao();
    void NovaSolicitacao();
    void GravaResultado(const TMonitoramento &m);
    void AtualizaDica();
    TF_PropriedadeRuralDetalhe &janela_;
};
