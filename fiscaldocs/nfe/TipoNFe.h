#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"

#include <QString>


// The NF-e in the documents' one lifecycle (CicloEdoc.h): the gateway's nfe
// folder, its view TspdNFe and the batch's fields, the codes 101, 135 and 155
// of an accepted cancellation, the contingency rules of the emission mode,
// and the steps over KAVRO_NFE.NOTA_FISCAL. The reading of replies and the
// state rules are the lifecycle's.
//
// A cancellation keeps the clerk's justification, user and moment on the
// note from the moment it is sent (reservaCancelamento) until the note ends
// cancelled (gravaCancelado: the product's own cancellation run with them,
// then the protocol, date and XML, in one block) or back authorised
// (devolveAutorizado: forgotten).
class TipoNFe : public TipoEdoc
{
public:
    QString nome() const override { return QStringLiteral("NFe"); }
    QString pasta() const override { return QStringLiteral("nfe"); }
    AbaEdoc aba() const override { return AbaEdoc::NFe; }
    // CamposConsultaLoteNFe: the same fields for a batch and for one note.
    QString camposConsulta() const override;
    // limite=1, the fields, Visao=TspdNFe, the key.
    QList<QPair<QString, QString>> consultaDoDocumento(const DocumentoPedido &pedido) const override;
    QStringList codigosCancelamento() const override { return CodigosCancelamentoAceito(); }
    // A line registered in the contingency of the mode (setModo) waits in
    // P with the mode's texts; the EPEC notice of code 468.
    void ajustaLeitura(LeituraEdoc &leitura) const override;

    QString situacao(int id) const override;
    void paraProcessamento(int id) override;
    // P only from A, with the justification, user and moment kept (the
    // user and moment of the session when none is given); else "Atenção!
    // Somente é permitido cancelar uma nota fiscal eletrônica na situação
    // "Autorizada"!".
    void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) override;
    // The XML a note keeps: the authorised one from `nfe/xml`, the
    // cancellation's from the consult's xmlcancdestinatario (XmlDoCancelamento).
    PedidoXml pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const override;
    QString xmlDaResposta(const QString &situacao, const QString &texto) const override;
    void gravaXml(int id, const QString &situacao, const QString &xml) override;

    // A with date and protocol.
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    // The product's cancellation (cancelarNFeBanco, with the justification,
    // user and moment kept, or the defaults) and the cancelled note (the
    // protocol, the gateway's date or the one kept), in one block.
    void gravaCancelado(int id, const TRetornoManager &retorno) override;
    void gravaDenegado(int id, const TRetornoManager &retorno) override;
    // D and the Normal emission form (with the contingency reason set by setModo).
    void gravaDigitacao(int id) override;
    // P back to A, the cancellation kept forgotten.
    void devolveAutorizado(int id) override;

    // The emission mode of the window (its description, "NORMAL", "EPEC"
    // ...) and its contingency reason.
    void setModo(const QString &descricao, const QString &motivoContingencia);
    // What the cancellation window handed over (motive, reprint, reception,
    // destination) and the selection row's values, for the product's
    // cancellation of the next note cancelled; none: the defaults.
    void setDadosCancelamento(const DadosCancelamento &dados, const LinhaCancelamento &linha);
    // The justification the product's cancellation recorded last (the one
    // kept, or the default).
    const DadosCancelamento &dadosCancelamento() const { return dados_; }

private:
    QString modo_;
    QString motivoContingencia_;
    DadosCancelamento dados_;
    LinhaCancelamento linha_;
};

// The key of a note, as the lifecycle asks for it.
DocumentoPedido PedidoDaNota(const QString &chave);
