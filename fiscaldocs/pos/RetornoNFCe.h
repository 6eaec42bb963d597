#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"
#include "host_api/PontoVendaNFCe.h"

#include <exception>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The rules of the point-of-sale operations without database or network:
// how a coupon's reply is read, which situation it leads to, the status
// texts, the mode codes, the print requests by the till's print form, and
// the disabling reply. Tested as tables.

// The fields a coupon's consult asks for (NF-e of a coupon: no cstat).
inline const QString CamposConsultaNFCe =
    QStringLiteral("nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
                   "xmldestinatario");
inline const QString CamposConsultaNFeCupom =
    QStringLiteral("nprotenvio,chave,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,"
                   "xmldestinatario");

// The gateway's folder, view and kind word of a coupon's document.
QString PastaNFCe(TTipoEnvioNFCe tipo);  // "nfe" or "nfce"
QString VisaoNFCe(TTipoEnvioNFCe tipo);  // "TspdNFe" or "TspdNFCe"
QString EspecieNFCe(TTipoEnvioNFCe tipo); // "NFe" or "NFCe"

// The situation of a coupon's reply: AUTORIZADA A, CANCELADA C, DENEGADA G,
// REJEITADA and INUTILIZADA D, PENDENTE, EM PROCESSAMENTO and PROCESSANDO P,
// any other word as it came (case ignored);
// then P when the description tells an undue request, an authorised
// document, a batch in processing, a duplicate, a bad content type, a
// time-out, a document the authority does not hold, or a document sent;
// failing these, P for a description holding "NULL" unless the situation
// begins with A, C or G.
QString SituacaoRetornoNFCe(const QString &situacao, const QString &descricaoRetorno);

// A consult by key: code 100 (or a description "100") and 150 read as
// authorised: "Autorizado o uso da NFe" for an NF-e, "Autorizado o uso da
// NFCe" for an NFC-e, "..., Autorização Fora Do Prazo" with 150.
void DescricaoAutorizacaoNFCe(TRetornoManager &retorno, TTipoEnvioNFCe tipo);

// Whether a send's reply counts as registered in the contingency of the
// form's description ("FS-DA", "DPEC", "OFFLINE", "FSDA", "Contingencia
// Offline"), and the reply record as that contingency gives it.
bool ContingenciaDoEnvioNFCe(const QString &descricaoForma, const QString &resposta);
void AplicaContingenciaEnvioNFCe(TRetornoManager &retorno, const QString &descricaoForma, TTipoEnvioNFCe tipo);

// A returned XML out of its character-data wrapper: "<![CDATA[" (9
// characters) taken out where "<![CDATA[<" stands, then the first
// "\\linedelimiter]]>" and the first "]]>". Nothing else changes.
QString LimparXMLRetorno(QString xml);

// Whether the coupon counts as issued after a send: False when the reply's
// description holds "Exception" (this case); else A or G, or any situation
// in a contingency form (code other than 1).
bool EnvioContaComoEmitido(const QString &descricaoRetorno, const QString &situacaoCupom, int codigoForma);
// Whether an error tells the gateway is in stand-by.
bool ErroStandBy(const QString &mensagem);
// Whether a pending coupon's rejection frees it from the offline
// contingency's resolve.
bool RejeicaoLiberaContingencia(const QString &retorno);

// A failed request that never reached the peer: nothing listened at the
// address or the name did not resolve. Any other failure (a time-out, a
// cut connection, an HTTP error status) may come after the peer acted.
bool PedidoNaoSaiu(const std::exception &erro);

// A service's status as the gateway tells it.
struct TStatusNFCe {
    QString Ambiente;
    QString SitScan;
    QString SitSefaz;
    int Modo = 0; // 0 normal, 1 FS-DA, 2 DPEC, 3 SCAN; NF-e: 4 SVC-AN or EPEC, 5 SVC-RS; else unchanged
};
// The NFC-e status (markers AMBIENTE=, MODOATUAL= up to NORMAL=, SCAN= + 8,
// NORMAL= + 10, up to "[Estatística]") and the NF-e status (MODOATUAL= up
// to SCAN=, SCAN= + 17, NORMAL= + 19). `status` keeps the mode of a text
// the table does not know.
TStatusNFCe ValidarStatusNFCe(const QString &retorno, TStatusNFCe status = {});
TStatusNFCe ValidarStatusNFeParametros(const QString &retorno, TStatusNFCe status = {});

// The gateway's NFC-e mode of a till's emission code: "1" normal, "5"
// "FSDA", "9" "10" (offline contingency), any other empty.
QString ModoManagerNFCe(const QString &codigo);
// The gateway's NF-e mode of a mode name ("FS-DA" is "FSDA").
QString ModoNFeParametros(const QString &modo);
// The notice after an NF-e mode change.
QString TextoModoNFeAlterado(const QString &modo);

// The contingency reasons of the parameters: the pieces between ";",
// trimmed, blanks left out.
QStringList MotivosContingenciaNFCe(const QString &motivos);

// The print request of a coupon's document by its kind, the till's print
// form ("E", "L", "P") and the print kind ("I" first print, "R" reprint).
struct PedidoImpressaoNFCe {
    enum class Metodo { Nenhum, Get, PostPrintManager } metodo = Metodo::Nenhum;
    QString caminho;                              // "/ManagerAPIWeb/nfce/imprime"
    QList<QPair<QString, QString>> campos;        // the query's or the form's pairs, in order
    enum class Arquivo { Nenhum, Abrir, Imprimir } arquivo = Arquivo::Nenhum; // the PDF the reply names
};
PedidoImpressaoNFCe PedidoDeImpressaoNFCe(TTipoEnvioNFCe tipo, const QString &formaImpressao, const QString &tipoImpressao,
                                          const QString &chave, const QString &impressora, const QString &cnpj,
                                          const QString &grupo);

// A disabling reply shown as an error: one holding "EXCEPTION" (this case),
// "REJEICAO" or "Rejeição" (any case), or "|102|"; its message is the reply
// without its first two fields.
bool InutilizacaoExibida(const QString &resposta);
QString MensagemInutilizacao(const QString &resposta, const QString &delimitador);
