#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"

// The MDF-e in the documents' one lifecycle (CicloEdoc): the gateway's mdfe
// folder, its line with the closing's date and protocol, the code 135 of an
// accepted event, the consult after a send (without cstat), a contingency
// registration read as pending, the authorised and the cancellation XML,
// and the steps of KAVRO_FIS.MDFE. A cancellation keeps the
// clerk's justification and user on the MDF-e from the moment it is sent
// until it ends cancelled (written with them) or back authorised (cleared).
class TipoMDFe : public TipoEdoc
{
public:
    QString nome() const override { return QStringLiteral("MDFe"); }
    QString pasta() const override { return QStringLiteral("mdfe"); }
    AbaEdoc aba() const override { return AbaEdoc::MDFe; }
    QString camposConsulta() const override;
    QStringList codigosCancelamento() const override { return {QStringLiteral("135")}; }
    QStringList codigosEvento() const override { return {QStringLiteral("135")}; }
    QList<QPair<QString, QString>> consultaAposEnvio(const DocumentoPedido &pedido) const override;
    // The emission mode the send uses ("NORMAL", "CONTINGENCIA"): a line of
    // an MDF-e registered in contingency waits in P.
    void defineModo(const QString &modo) { modo_ = modo; }
    void ajustaLeitura(LeituraEdoc &leitura) const override;
    PedidoXml pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const override;
    QString xmlDaResposta(const QString &situacao, const QString &texto) const override;
    void gravaXml(int id, const QString &situacao, const QString &xml) override;

    QString situacao(int id) const override;
    void paraProcessamento(int id) override;
    // P only from A (the closing), "Atenção! Somente é permitido encerrar uma
    // MDFe na situação "Autorizada"!" when it is no longer A.
    void reservaEvento(int id) override;
    // P only from A with the justification and the user kept; "Atenção!
    // Somente é permitido cancelar uma MDFe na situação "Autorizada"!".
    void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) override;
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    void gravaCancelado(int id, const TRetornoManager &retorno) override;
    void gravaEncerrado(int id, const TRetornoManager &retorno) override;
    void gravaDenegado(int id, const TRetornoManager &retorno) override;
    void gravaDigitacao(int id) override;
    void devolveAutorizado(int id) override;

private:
    QString modo_;
};
