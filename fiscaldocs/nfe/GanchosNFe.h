#pragma once

#include <QString>

#include <memory>

class DataSet;

// Where the NF-e send and resolve hand their notes to the services of other
// areas: the card pre-authorisation and its transactions, the Duzevare Rod
// invoicing, boletos and cancellation, the boletos of authorised notes, trip
// monitoring and traceability, the carrier e-mail and expedition files.
// `notas` is the manager's selection (Q_NFeSelecionada, id_nota_fiscal ...).
// The library registers the services' hooks when it loads
// (fiscaldocs/manager/GanchosEdoc.h); until then GanchosNFeVazios, which do
// nothing, stand. An error a hook raises ends the action like any other and
// is logged in red.
class GanchosNFe
{
public:
    virtual ~GanchosNFe() = default;

    // Shipping-list tab, before the batch: the Duzevare Rod pre-authorisation
    // check and the card-payment check.
    virtual void antesDoEnvioRomaneio(DataSet &notas) = 0;
    // Shipping-list tab after a send, and after every resolve: the Duzevare
    // Rod invoicing and boletos and the card transaction update.
    virtual void faturamentoEBoletos(DataSet &notas) = 0;
    // After a send: the boletos of the notes authorised by it.
    virtual void boletosNotasAutorizadas(DataSet &notas) = 0;
    // After a send, when the company monitors trips / uses traceability.
    virtual void enviarMonitoramento(DataSet &notas) = 0;
    virtual void enviarSafeTrace(DataSet &notas) = 0;
    // The last step of a send: the shipping lists of the window to the
    // trip-monitoring service once their invoices are issued.
    virtual void integrarMonitoramentoViagem() = 0;
    // After a resolve, for each note, and after an explicit cancellation:
    // the Duzevare Rod cancellation.
    virtual void cancelamentoNota(int idNota) = 0;
    // After a cancellation run, when the company monitors trips: the trips
    // of the cancelled notes cancelled at the monitoring service.
    virtual void cancelarViagemMonitoramento(DataSet &notas) = 0;
    // Before an invoicing is undone: the outgoing webhook of the shipping
    // list's reclassification with operation "D".
    virtual void reclassificacaoRomaneio(double sequencialRomaneio, const QString &operacao) = 0;
    // Shipping-list tab, the last step of a send and of an e-mail re-send,
    // with the notes selected again: the carrier e-mail, then the
    // customers' expedition files.
    virtual void aposEnvioRomaneio(DataSet &notas) = 0;
    // The e-mail re-send's boleto question answered Yes: the boletos of the
    // authorised notes e-mailed again.
    virtual void reenviarEmailBoletos(DataSet &notas) = 0;

    // The manager's "Documentos" button asks the boleto services too: the
    // remittance type of the selection's boleto account ("SM" the batch
    // boleto window, "PM"/"PA" PlugBoleto, "SM" when none is set), the
    // PlugBoleto run of the selected notes, and two checks before the
    // boletos are shown: every title of the invoices of IN-list 9 is settled;
    // the titles of the notes of IN-list 7 may have boletos (the check warns
    // itself when not). Without the services: "SM", nothing, false, true.
    virtual QString tipoRemessaBoleto() { return QStringLiteral("SM"); }
    virtual void boletosPlugBoleto() {}
    virtual bool titulosReceberBaixados() { return false; }
    virtual bool boletosHomologados() { return true; }
};

class GanchosNFeVazios : public GanchosNFe
{
public:
    void antesDoEnvioRomaneio(DataSet &) override {}
    void faturamentoEBoletos(DataSet &) override {}
    void boletosNotasAutorizadas(DataSet &) override {}
    void enviarMonitoramento(DataSet &) override {}
    void enviarSafeTrace(DataSet &) override {}
    void integrarMonitoramentoViagem() override {}
    void cancelamentoNota(int) override {}
    void cancelarViagemMonitoramento(DataSet &) override {}
    void reclassificacaoRomaneio(double, const QString &) override {}
    void aposEnvioRomaneio(DataSet &) override {}
    void reenviarEmailBoletos(DataSet &) override {}
};

// The hooks in force (GanchosNFeVazios until others are registered).
GanchosNFe &GanchosEnvioNFe();
// Replaces them (null puts the empty ones back).
void RegistraGanchosNFe(std::unique_ptr<GanchosNFe> ganchos);
