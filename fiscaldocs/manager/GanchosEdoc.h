#pragma once

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "fiscaldocs/nfe/GanchosNFe.h"

#include <QString>

// The hooks of the document manager into the services of other areas, as
// the library registers them when it loads (RegistraGanchosEdoc): boletos
// of the authorised notes (the batch boleto window, or PlugBoleto by the
// account's remittance type), trip monitoring (Ravex layout "R" after a send
// and a cancellation, Trafegus "T" once a shipping list's notes are all
// issued), traceability (SafeTrace), the reclassification webhook, the
// Duzevare Rod credit service, the card pre-authorisation and its capture,
// and the carrier e-mail and expedition files of a shipping list.
//
// They work on the manager's selection (IN-list 1 and the dataset handed
// in) and on the window's shipping lists (IN-list 14, filled only while the
// window works on shipping lists, which is how "the shipping-list tab"
// reads here); every line goes to the manager's progress log (F_eDoc).
class GanchosEdoc : public GanchosNFe
{
public:
    void antesDoEnvioRomaneio(DataSet &notas) override;
    void faturamentoEBoletos(DataSet &notas) override;
    void boletosNotasAutorizadas(DataSet &notas) override;
    void enviarMonitoramento(DataSet &notas) override;
    void enviarSafeTrace(DataSet &notas) override;
    void integrarMonitoramentoViagem() override;
    void cancelamentoNota(int idNota) override;
    void cancelarViagemMonitoramento(DataSet &notas) override;
    void reclassificacaoRomaneio(double sequencialRomaneio, const QString &operacao) override;
    void aposEnvioRomaneio(DataSet &notas) override;
    void reenviarEmailBoletos(DataSet &notas) override;
    QString tipoRemessaBoleto() override;
    void boletosPlugBoleto() override;
    bool titulosReceberBaixados() override;
    bool boletosHomologados() override;
};

void RegistraGanchosEdoc();

namespace ganchos {

// ---- The rules of the hooks, without database ----------------------------------

// A shipping list as the monitoring candidates read it.
struct RomaneioMonitorado
{
    int utiliza = 0;    // the carrier's (Ravex) or the company's (Trafegus) monitoring flag
    int pendentes = 0;  // its outgoing invoices not yet issued ('G', or none)
    int aprovadas = 0;  // its invoices issued ('I')
    QString status;     // monitoring status, 'P' when never sent
};
// Ravex: sent once its invoices are all issued and it was never sent.
bool EnviaMonitoramento(const RomaneioMonitorado &r);
// Ravex: cancelled when it was sent ('A' or 'M') and none of its invoices is
// still issued.
bool CancelaMonitoramento(const RomaneioMonitorado &r);
// Trafegus: sent once its invoices are all issued while its status is 'P'
// or 0; 1, 2 and 3 are not sent again.
bool EnviaTrafegus(const RomaneioMonitorado &r);

// How the boletos of a send are made, by the account's remittance type:
// "SM" (also when none) the batch boleto window, "PM"/"PA" PlugBoleto.
enum class RotaBoleto { Janela, PlugBoleto, Nenhuma };
RotaBoleto RotaDoTipoRemessa(const QString &tipoRemessa);

// ---- The boleto run, on the database --------------------------------------------

// The remittance type of the default account of the run's first title ("SM"
// when none). Reading it fills the run's IN-lists: on shipping lists key 9
// with every invoice of the window's lists, otherwise key 10 with the titles
// of the selected notes.
QString TipoRemessaPlugBoleto();
// What the batch boleto window is asked for the selection (`notas`:
// situacao, id_nota_fiscal): key 7 with the authorised notes, key 9 with
// their invoices that are not duplicatas; the company of the lowest
// invoice; made only with the remittance type "SM" and an invoice left.
struct PlanoBoletos
{
    bool geraBoletos = false;
    double empresa = 0;
    QString tipoRemessa;
};
PlanoBoletos PlanejaBoletos(DataSet &notas);
// A re-send when the first note already has a boleto's digitable line.
TOperacaoBoleto OperacaoAposEnvio(DataSet &notas);
// True when no receivable title of the invoices of IN-list 9 is still open
// (also when they have none).
bool TitulosBaixados();
// True when the titles of the notes of IN-list 7 exist and each species and
// account is homologated for boletos (VerificaHomologacaoBoleto warns of the
// first that is not) or carries a supplier authorisation code.
bool VerificarHomologacaoBoletos();

// The card's pre-authorisation as the newest payment read gives it; the
// refusal's log line, empty when the invoice may stand.
struct PreAutorizacaoCartao
{
    double sequencialPedido = 0;
    double agora = 0;     // the server's date and time (DateTime days)
    double vigencia = 0;  // end of the pre-authorisation's validity
    int status = 0;
    QString descricaoStatus;
    double valorNota = 0;
    double valorPreAutorizado = 0;
};
QString RecusaPreAutorizacao(const PreAutorizacaoCartao &p);
// The history's text of a status (any code beyond 7 reads "Chargeback").
QString DescricaoStatusCartao(int status);

} // namespace ganchos
