#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/TiposEdoc.h"
#include "fiscaldocs/pos/RetornoNFCe.h"
#include "fiscaldocs/pos/TipoNFCe.h"
#include "host_api/PontoVendaNFCe.h"

#include "platform/types/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Query;
class TSAT;

// The point-of-sale operations of the document manager: a front end issues
// the NFC-e (or the NF-e) of a coupon, re-sends, resolves, consults,
// cancels, discards, prints and mails it, disables numbers and changes the
// gateway's mode. Coupon statements run on the point-of-sale connection
// (ConexaoPDV.h, which must exist while the operations run); the gateway is
// the one of the till's parameters (setarParametrosEDocNFCe).
//
// Progress goes to the caller's fita (optional; FitaNFCe), line by line in
// its current style, and the coupon's log follows it (RegistrarLogNFCe).
class TOperacoesNFCe
{
public:
    TOperacoesNFCe();
    ~TOperacoesNFCe();
    TOperacoesNFCe(const TOperacoesNFCe &) = delete;
    TOperacoesNFCe &operator=(const TOperacoesNFCe &) = delete;

    // --- Issuing -----------------------------------------------------------
    void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double sequencialPDV, TOrigemEnvio_Log origem);
    bool EnviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo);
    bool ReenviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                      TTipoEnvioNFCe tipo, int docPendente);
    QString ResolverNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo);
    TRetornoManager ConsultarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo);
    double GerarNFCeNumeroLote(TTipoEnvioNFCe tipo);
    void RegistrarLogNFCe(const QString &ocorrencia, FitaNFCe *fita, double idCupom);
    void TratarRejeicaoManagerNFCe(const QString &retorno, double idCupom);
    TRetornoManager ConsultarNFCeManager(double idCupom, const QString &chave, TTipoEnvioNFCe tipo);
    // The coupon's returned XML and the raw reply; the coupon not transmitted.
    void GravarXMLRetornoSefaz(const QString &xml, const QString &retornoSefaz, double idCupom);
    void marcarCupomNaoTransmitido(double idCupom);

    // --- SAT coupons (CF-e; OperacoesSAT.cpp) ------------------------------
    // EnviarNFCe, ReenviarNFCe and CancelarNFCe of a TeCFE come here. The
    // send writes its errors on the fita and never raises.
    TRetornoManager EnviarCFeSAT(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo);
    bool ReenviarCFe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                     TTipoEnvioNFCe tipo);
    void CancelarCFe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                     const QString &usuario, TTipoEnvioNFCe tipo);

    // --- Mode and contingency ---------------------------------------------
    TStatusNFCe ConsultarStatusNFCe(FitaNFCe *fita);
    TStatusNFCe ConsultarStatusNFe(FitaNFCe *fita);
    QString ConsultarStatusNFeParametros();
    bool verificarManagerAtivoNFCe();
    QString ConsultaFormaEmissaoNFCE();
    QString ConsultaFormaEmissaoNFE();
    void SetarModoManagerNFCe(const QString &modo);
    void AlterarModoNFeParametros(const QString &modo);
    // `dataContingencia` zero (or before 1900): none.
    void AtualizarTipoEmissaoPDVs(const QString &tipoEmissao, TTipoConexao tipoConexao, double codigoEmpresa,
                                  const QString &motivoContingencia, const DateTime &dataContingencia);
    void InserirLogTipoEmissao(double sequencialPDV, double tipoEmissao, double idUsuario, double codigoEmpresa,
                               const QString &motivo, const QString &usuario, const QString &contingenciaForma,
                               TTipoConexao tipoConexao);
    // The reasons of the till's parameters appended to `itens` (none selected).
    void CarregarMotivosContingenciaNFCe(QStringList &itens);
    DateTime ServerDate();
    DateTime fDataServidor();

    // --- Follow-up ---------------------------------------------------------
    void CancelarNFCe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                      const QString &usuario, TTipoEnvioNFCe tipo);
    TRetornoManager InutilizarNFCe(const QString &serie, const QString &notaIni, const QString &notaFin,
                                   const QString &motivo, bool mostrarExcecao, TTipoEnvioNFCe tipo);
    void DescartarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo);
    QString ImprimirNFe_NFCeManagerEdoc(double idCupom, const QString &chave, TTipoEnvioNFCe tipo,
                                        const QString &tipoImpressao);
    void ImprimirNFCe(const QString &chave, FitaNFCe *fita);
    void PreviewNFCe(const QString &chave, FitaNFCe *fita);
    void EnviarEmailNFCe(double idCupom, const QString &emails, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo);
    void RecuperarXMLNFCe(const QString &chave, FitaNFCe *fita, double idCupom, TTipoEnvioNFCe tipo);

    // The last failed NFC-e send or resolve was the gateway's stand-by.
    bool exceptionStandBy() const { return exceptionStandBy_; }
    ClienteEdoc &cliente() { return cliente_; }
    // The environment label's text, when a window shows one (the text's
    // AMBIENTE); empty: the gateway's NFC-e status tells it.
    void setAmbiente(const QString &ambiente) { ambiente_ = ambiente; }
    // How a fetched PDF or XML reaches the desktop (tests replace them):
    // opened, or printed.
    std::function<bool(const QString &arquivo)> abreArquivo;
    std::function<bool(const QString &arquivo)> imprimeArquivo;

private:
    struct Envio;
    // A resolve: the gateway's reply (accents folded), and whether the
    // gateway said it holds no such document (the coupon is then in typing).
    struct Resolucao {
        QString resposta;
        bool semDocumento = false;
    };
    Resolucao resolve(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo);
    // `recusado`: the coupon was no longer in typing when the send came to
    // take it (another till took it): nothing sent.
    TRetornoManager transmitir(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo,
                               bool &recusado);
    // Typing to processing, checked by the database: false when the coupon
    // was not in typing (another till took it, or it was issued).
    bool reservaEnvio(double idCupom);
    // The SAT's cancellation of a coupon in A (raising while it is not):
    // the situation it ends in, and what the fita shows of the SAT's answer.
    QString cancelaNoSAT(double idCupom, const QString &chave, const CancelamentoEdoc &cancelamento, FitaNFCe *fita,
                         std::unique_ptr<TSAT> &clienteSat, QString &motivo);
    // The coupon's document as a kind of the one lifecycle, and that
    // lifecycle over the till's gateway client, its lines on the fita.
    TipoNFCe &tipoDe(TTipoEnvioNFCe tipo);
    CicloEdoc ciclo(TTipoEnvioNFCe tipo, FitaNFCe *fita, double idCupom);
    QString nomeDocumento(double idCupom, TTipoEnvioNFCe tipo) const;
    // The lifecycle's consult of the coupon by key, and the record the
    // operations hand back of a reading (one that tells nothing of the
    // coupon: no situation, its reason as the description).
    LeituraEdoc consultaCupom(double idCupom, const QString &chave, TTipoEnvioNFCe tipo);
    TRetornoManager retornoDaLeitura(const LeituraEdoc &leitura, double idCupom, TTipoEnvioNFCe tipo);
    void setaSituacao(double idCupom, const QString &situacao, const QString &prefixo);
    QString descricaoSituacao(const QString &situacao);
    QString retornaNumeroAutomatico(TTipoEnvioNFCe tipo);
    QString baixaPdf(const QString &resposta, const QString &chave);
    // A line on the fita (when there is one) in a style, the coupon's log first.
    void linha(FitaNFCe *fita, double idCupom, const QString &texto, int cor = CorLogPasso, bool negrito = false);
    void estilo(FitaNFCe *fita, int cor, bool negrito);
    std::unique_ptr<Query> comando(const char *sql, TTipoConexao conexao = TTipoConexao::tcDBE) const;
    QString parametro(const char *coluna) const;

    ClienteEdoc cliente_;
    TipoNFCe tipoNFCe_{TTipoEnvioNFCe::teNFCE};
    TipoNFCe tipoNFe_{TTipoEnvioNFCe::TeNFE};
    std::unique_ptr<Query> parametros_;
    TTipoConexao tipoConexao_ = TTipoConexao::tcDBE;
    TOrigemEnvio_Log origem_ = TOrigemEnvio_Log::oePDV;
    bool exceptionStandBy_ = false;
    QString ambiente_;
};

// The lock a session holds on a coupon while it sends, re-sends or
// resolves it (OperacoesNFCeSQL::TravaCupom), taken without waiting; it is
// the session's, so the same session may take it again (a re-send that
// sends). Released by the destructor.
class TravaCupomPDV
{
public:
    explicit TravaCupomPDV(double idCupom);
    ~TravaCupomPDV();
    TravaCupomPDV(const TravaCupomPDV &) = delete;
    TravaCupomPDV &operator=(const TravaCupomPDV &) = delete;
    // False: another session is sending the coupon.
    bool obtida() const { return obtida_; }

private:
    double idCupom_;
    bool obtida_ = false;
};

// What the clerk reads when another till is sending the coupon.
inline const QString CupomEmEnvioNoutroCaixa =
    QStringLiteral("Atenção! Este cupom está sendo enviado por outro caixa. Aguarde o término do envio.");

// The separator line of the fita.
inline const QString SeparadorFita = QString(40, u'-');
