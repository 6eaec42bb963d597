#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"

struct DadosCancelamento;
class Variant;

// The CT-e (every layout) in the documents' one lifecycle (CicloEdoc): the
// gateway's cte folder and line, the codes 101 and 135 of an accepted
// cancellation, an FS-DA registration read as pending, a paused authority
// service answered to a resolve read as pending, the authorised and the
// cancellation XML, and the steps of KAVRO_FIS.CTE. A cancellation keeps the
// clerk's justification and user on the CT-e from the moment it is sent
// until it ends cancelled (the ERP's own cancellation run with them, the
// protocol and date written) or back authorised (cleared).
class TipoCTe : public TipoEdoc
{
public:
    QString nome() const override { return QStringLiteral("CTe"); }
    QString pasta() const override { return QStringLiteral("cte"); }
    AbaEdoc aba() const override { return AbaEdoc::CTe; }
    QString camposConsulta() const override;
    QStringList codigosCancelamento() const override { return {QStringLiteral("101"), QStringLiteral("135")}; }
    // The emission mode the send uses ("Normal", "FS-DA" ...): a line of a
    // CT-e registered in FS-DA ("REGISTRADA" with 999) waits in P.
    void defineModo(const QString &modo) { modo_ = modo; }
    void ajustaLeitura(LeituraEdoc &leitura) const override;
    void ajustaConfirmacao(const QString &operacao, LeituraEdoc &leitura) const override;
    PedidoXml pedidoXml(const QString &situacao, const DocumentoPedido &pedido) const override;
    QString xmlDaResposta(const QString &situacao, const QString &texto) const override;
    void gravaXml(int id, const QString &situacao, const QString &xml) override;

    QString situacao(int id) const override;
    void paraProcessamento(int id) override;
    // P only from A with the justification and the user kept; "Atenção!
    // Somente é permitido cancelar uma CTe na situação "Autorizada"!".
    void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) override;
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    void gravaCancelado(int id, const TRetornoManager &retorno) override;
    void gravaDenegado(int id, const TRetornoManager &retorno) override;
    void gravaDigitacao(int id) override;
    void devolveAutorizado(int id) override;

    // A CT-e issued outside the system, cancelled in the ERP alone (the
    // gateway never had it): P only from A ("Atenção! Somente é permitido
    // cancelar uma CTe na situação "Autorizada"!"), then the ERP's own
    // cancellation (`dados`, the clerk's, else `justificativa`) and C in one
    // transaction; a failure back to A, raised again.
    void cancelaForaDoSistema(int id, const QString &dataCancelamento, DadosCancelamento &dados, const Variant &justificativa);

private:
    QString modo_;
};
