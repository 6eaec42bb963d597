#pragma once

#include "platform/net/SoapClient.h"

#include <QString>

// Cargo-insurance registration of a CT-e with the insurer's SOAP service
// (ATM web service, RPC/encoded, ISO-8859-1). A normal CT-e whose carrier is
// responsible for the insurance (`responsavel_seguro` 4) is registered once
// authorised and has its registration cancelled once cancelled; the reply is
// written to the insurance row whose insurer was called.

// The insurer's service. The port lives for one call.
class ATMWebSvrPortType
{
public:
    explicit ATMWebSvrPortType(QString endereco);

    // The operation as sent: namespace "urn:ATMWebSvr", SOAPAction
    // "urn:ATMWebSvr#" + name, RPC.
    static SoapOperation Operacao(const QString &nome);

    // The service's reply XML (the text of the response's "return").
    QString averbaCTe20(const QString &usuario, const QString &senha, const QString &codatm, const QString &xmlCTe) const;

    const SoapClient &cliente() const { return cliente_; }

private:
    SoapClient cliente_;
};

// The port at `endereco`; empty: the insurer's host of the deployment setting
// VALTRINO_AVERBACAO_ATM_HOST followed by "/index.soap".
ATMWebSvrPortType RetornaPortaATMWebSvr(const QString &endereco = {});

// What goes to the insurer for a CT-e: the first own-insurance row not
// cancelled (lowest id) decides the insurer and its credentials.
// retorno: 1 the insurer uses the web service, 0 it does not, -1 no row.
struct TEnvioAverbacao {
    bool utilizaWebService = false;
    QString usuario;
    QString senha;
    QString codAtm;
    QString xmlCte;
    QString xmlCteCancel;
    int retorno = -1;
    qint64 idCteSeguro = 0; // the insurance row read
};

enum class TTipoRetorno { trAverbado, trErroAverbacao, trTeste, trNaoUtilizaWebService, trNaoPossuiSeguradora };

struct TXMLAverbacao {
    QString XML;
    QString NumDoc;
    QString SerieDoc;
    QString FilialDoc;
    QString CNPJEmissor;
    QString DataAverbacao;
    QString HoraAverbacao;
    QString ProtocoloAverbacao;
    QString CodigoErro;
    QString ValorEnviado;
    QString ValorEsperado;
    QString Limite;
    QString DescCompletaErro;
    TTipoRetorno tipoRetorno = TTipoRetorno::trErroAverbacao;
    qint64 idCteSeguro = 0; // the insurance row whose insurer answered
};

TEnvioAverbacao LeDadosEnvioAverbacao(int idCte);

// Reads the insurer's reply: "<AVERBADO>" registered, "<TESTE>" the
// insurer's test environment (recorded as registered), anything else an
// error, where code "001" (already registered) counts as registered with the
// protocol under ERRODETALHE/PROTOCOLO. A reply that is not XML raises.
TXMLAverbacao LeRetornoAverbacao(const QString &retorno);

// Registers (or, with `cancelamento`, cancels the registration of) the CT-e
// with its insurer. Without an own-insurance row or with an insurer that does
// not use the web service nothing is called (and no setting read); else the
// port of RetornaPortaATMWebSvr(endereco) is called. Transport and SOAP faults
// raise; the insurer's password never appears in the raised text.
TXMLAverbacao AverbarCTe(bool cancelamento, int idCte, const QString &endereco = {});

// Writes the reply to the insurance row that was sent, one committed block:
// registered ('A', or 'C' for a cancellation) with the reply, protocol,
// database user and date (the reply's date and hour, else the server's
// time), and a registration's protocol also on the insurance rows of the
// CT-e's trip orders with the same insurer; else only the situation 'P'. A
// registration also writes its protocol into the first insurance row of the
// MDF-e that carry the CT-e (once: not when one of their insurance rows
// holds it already); a cancellation deletes the first such row holding the
// protocol.
void gravarRetornoAverbacao(const TXMLAverbacao &retorno, bool cancelamento, int idCte);
