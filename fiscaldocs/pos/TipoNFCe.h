#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "host_api/PontoVendaNFCe.h"

#include <QString>

#include <functional>

// A coupon's document as a kind of the one lifecycle (CicloEdoc.h): the
// NFC-e (or the coupon's NF-e) gives only what differs, the gateway's
// folder, view and fields and the coupon's row of KAVRO_PDV.CUPOM on the
// point-of-sale connection. The reading of replies and the state rules are
// the lifecycle's.
class TipoNFCe : public TipoEdoc
{
public:
    // `base`: the connection of the coupon's statements (the point-of-sale
    // one unless a SAT client runs on the main database).
    explicit TipoNFCe(TTipoEnvioNFCe tipo, QString base = QString());

    QString nome() const override;  // "NFCe", "NFe"
    QString pasta() const override; // "nfce", "nfe"
    AbaEdoc aba() const override { return AbaEdoc::NFCe; }
    QString camposConsulta() const override;
    // limite=1, the fields, the kind's view, the key.
    QList<QPair<QString, QString>> consultaDoDocumento(const DocumentoPedido &pedido) const override;
    LimitesEdoc limites() const override;
    // The coupon's own readings: the descriptions that leave it in P
    // (SituacaoRetornoNFCe), and a send's contingency (AplicaContingenciaEnvioNFCe)
    // of the form set by setFormaEnvio, which leaves it in P.
    void ajustaLeitura(LeituraEdoc &leitura) const override;

    QString situacao(int id) const override;
    void paraProcessamento(int id) override;
    // From A only (else the kind's refusal): P with the clerk's date, reason and user.
    void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) override;
    // A with protocol, date and key; a cancellation kept is forgotten. A
    // missing date is asked once more (dataAutorizacao), else stored as none.
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    // kavro_pdv.marca_cupom_cancelado (a cancellation kept keeps the clerk's
    // values; else the gateway's date, "Cancelamento da NFCe" and the user
    // set by setUsuario), with the gateway's protocol.
    void gravaCancelado(int id, const TRetornoManager &retorno) override;
    void gravaDenegado(int id, const TRetornoManager &retorno) override;
    // From P only, and never a coupon with an authorisation stored (a
    // cancellation in doubt): back to typing.
    void gravaDigitacao(int id) override;
    // P back to A, the cancellation kept forgotten.
    void devolveAutorizado(int id) override;

    // The send's emission form (its description; empty: no contingency).
    void setFormaEnvio(const QString &descricao) { formaEnvio_ = descricao; }
    // Who a cancellation found at the gateway is written by, when no clerk's is kept.
    void setUsuario(const QString &usuario) { usuario_ = usuario; }
    // The authorisation date of a key asked once more (empty: none).
    std::function<QString(const QString &chave)> dataAutorizacao;

    TTipoEnvioNFCe tipoEnvio() const { return tipo_; }

protected:
    QString base_;
    QString usuarioCancelamento() const { return usuario_; }

private:
    TTipoEnvioNFCe tipo_;
    QString formaEnvio_;
    QString usuario_;
};

// The SAT's coupon (CF-e): the same coupon's row, its authorisation and
// cancellation stored as the SAT's query tells them (SATSQL::AtualizaCupom:
// the key and number of a CF-e once authorised kept).
class TipoCFe : public TipoNFCe
{
public:
    explicit TipoCFe(QString base);
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    void gravaCancelado(int id, const TRetornoManager &retorno) override;

private:
    void atualiza(int id, const QString &situacao, const TRetornoManager &retorno);
};

// The key of a coupon, as the lifecycle asks for it.
DocumentoPedido PedidoDoCupom(const QString &chave);
