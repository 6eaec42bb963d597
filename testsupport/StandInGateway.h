#pragma once

#include "testsupport/StandInServer.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// A stand-in of the document gateway (Manager eDoc) on StandInServer, for the
// tests of the gateway client and for the demo (edoc-standin). It answers
// under /ManagerAPIWeb/{nfe,nfce,cte,mdfe,nfse}/ as the client expects:
//
//  - every request carries the cookie "ManagerAPIWeb=cnpj=...&grupo=...
//    &usuario=...&senha=...;" of the account given; any other gets the error
//    reply "EXCEPTION|EspdManCookieException|<message>";
//  - names of paths, query items and form fields compare without case; a
//    query item without "=" is a flag; `Filtro` is "field=value" pairs joined
//    by " and ";
//  - `envia` takes "arquivo" (a TX2 text) and keeps each document between
//    INCLUIR and SALVAR by its key (ID_A03 / id_3 without the kind's letters),
//    with its batch (NumLote), number, series, e-mails and a handle;
//  - `consulta` answers one line per document, the fields in `Campos` order,
//    "|" between them, the XML inside <![CDATA[ ... ]]>;
//  - a CT-e text holds "incluirCTe" ... "salvarCTe" per document after the
//    batch header "incluirenviCTe" (idLote) ... "salvarenviCTe"; a CT-e
//    without script is "Autorizado o uso do CT-e";
//  - `cte/inutiliza` takes the issuer's `cnpj`, the range and `arquivo`;
//    a key the gateway does not hold gives the kind's
//    "EspdMan<kind>HandleNotFoundException"; `resolve` may answer a scripted
//    text (a paused service);
//  - `resolve` and `descarta` take "chaveNota"; `xml` and `imprime` take
//    "ChaveNota"; `imprime` with url=1 answers the address of a small valid
//    PDF (tests/data/impressao) that this server gives under /impressao/,
//    without url=1 the printer's reply "OK|Documento enviado para a
//    impressora" (an unknown printer is refused); DOCUMENTO (an event's
//    printout) names the PDF, TextoLivre is taken; `status` answers the INI-like status text (AMBIENTE=,
//    MODOATUAL=, SCAN=, NORMAL= with their codes, [Estatística]); `modo`
//    answers "GetConfig=1"/"getconfig" with ModoOperacao, NumeroAutomatico
//    and AMBIENTE, "GETVENCIMENTOCERTIFICADO" with the certificate's expiry,
//    takes "Modo=" (an unknown mode is refused) and
//    "ImprimirUnidadeTributada=";
//  - `cancela` takes "ChaveNota" and "Justificativa" (an NFS-e's
//    "IDIntegracao"), answers "protocol|cstat|text" and, once cancelled, the
//    consult says CANCELADA with dtCancelamento, nprotcanc and
//    xmlcancdestinatario (<procCancNFe>); a key it never received is taken
//    as a document authorised before it started (the demo's authorised
//    notes); `email` takes one encoded text of "name=value" lines and
//    answers "OK,Email enviado com sucesso"; `nfse/exportaxml` answers the
//    address of the NFS-e's XML file, which `nfse/arquivoxml?numero=N` (no cookie)
//    serves in UTF-8;
//  - the NFS-e module: `envia` takes RPS blocks (INCLUIRRPS ... SALVARRPS)
//    and answers one line per RPS, "handle|idintegracao|REGISTRADA" or the
//    error "EspdManNFSeJaExiste" naming rps(N) and série(S) of an RPS it
//    holds for that CNPJ; `resolve` (Handle) applies the script; `consulta`
//    filters by handle, idintegracao or cnpj + nrps + serie and answers
//    "NENHUM REGISTRO ENCONTRADO" when nothing matches; `descarta` and
//    `email` (EmailTomador, Handle) by handle; `imprime` by NumRPS/SerieRPS.
//
//  - the MDF-e module: `envia` of "incluirenviMDFe" ... "salvarenviMDFe"
//    blocks (the groups after one belong to it) answers one line per MDF-e,
//    "lote|key|reason", or in the CONTINGENCIA mode "key|999|CONTINGÊNCIA
//    - ..." with the MDF-e REGISTRADA; `encerra` and `inccond` of an
//    authorised MDF-e answer "protocol|135|text" (closing: ENCERRADA with
//    dtEncerramento and nprotenc; a driver inclusion's sequence used before
//    for the key is refused); its status writes the mode as a word
//    ("Normal"); its XML is <mdfeProc>, its cancellation <procCancMDFe>;
//    `imprime` with Url=1 gives the address of a one-page PDF.
//
// What a document becomes is scripted per key (Roteiro); without a script a
// document is authorised. Replies are laid out by hand from the documented
// formats; every request is kept (requests()).
class StandInGateway
{
public:
    struct Conta {
        QString grupo;
        QString usuario;
        QString senha;
    };

    // The outcome of a document: the gateway's situation text, cstat and
    // reason; " EPEC " in the reason marks an EPEC event; an exception name
    // and message make `envia` of that key fail with an error reply (and
    // `resolve` or `xml` with theirs). `resolve` applies the key's script as
    // it stands then, so a test may change it between a send and a resolve.
    struct Roteiro {
        QString situacao = QStringLiteral("AUTORIZADA");
        QString cstat = QStringLiteral("100");
        QString motivo = QStringLiteral("Autorizado o uso da NF-e");
        QString excecao;
        QString mensagemExcecao;
        // The same for `resolve` and for `xml` of that key.
        QString excecaoResolve;
        QString mensagemExcecaoResolve;
        QString excecaoXml;
        QString mensagemExcecaoXml;
        // A reply `resolve` gives as it is (a paused service ...).
        QString respostaResolve;
        // `cancela` of that key (an NFS-e's: its integration id): an error
        // reply, or a refusal "|cstat|motivo" that leaves it authorised;
        // neither: cancelled ("...|135|Evento registrado e vinculado a NF-e").
        QString excecaoCancelamento;
        QString mensagemExcecaoCancelamento;
        QString cstatCancelamento;
        QString motivoCancelamento;
        // An NFS-e whose `cancela` answers as accepted while its consult
        // still says AUTORIZADA.
        bool nfseNaoCancelaNaConsulta = false;
        // An authorised document whose consult tells no authorisation date.
        bool semDataAutorizacao = false;
        // An RPS whose `envia` reply line starts with the delimiter (no handle).
        bool nfseSemHandle = false;
        // An NFS-e whose situation consults (by integration id, RPS or
        // handle) answer 200 with an empty body, as a front proxy may.
        bool nfseConsultaVazia = false;
        // `imprime` of that key: an error reply, or a text of its own (not
        // an address) instead of the address or the printer's reply.
        QString excecaoImpressao;
        QString mensagemExcecaoImpressao;
        QString respostaImpressao;
    };

    struct Documento {
        QString tipo; // nfe, nfce, cte, mdfe, nfse
        QString chave;
        QString lote;
        QString handle;
        QString numero;
        QString serie;
        QString email;
        QString situacao;
        QString cstat;
        QString motivo;
        QString protocolo;
        QString dataAutorizacao;
        QString protocoloCancelamento;
        QString dataCancelamento;
        QString protocoloEncerramento;
        QString dataEncerramento;
        QMap<QString, QString> campos; // the TX2 fields as sent (names in lower case)
    };

    explicit StandInGateway(Conta conta, quint16 porta = 0);
    // Over HTTPS with the given certificate (StandInServer::testCertificate()).
    StandInGateway(Conta conta, const StandInServer::Tls &tls);
    ~StandInGateway();
    StandInGateway(const StandInGateway &) = delete;
    StandInGateway &operator=(const StandInGateway &) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://localhost:<port>".
    QString url() const;

    // `conscad` (the taxpayer registry; Basic credentials of the account,
    // the header lines encode, cnpj and grupo, no cookie): the XML answered
    // for that CNPJ and state; unknown ones get cStat 259.
    void setCadastro(const QString &cnpj, const QString &uf, const QString &xml);
    // The reply of `consulta` with Visao=TspdVWEventos for that access key
    // (Filtro=chavenota=...); none: "Nenhum registro encontrado".
    void setEventos(const QString &chave, const QString &resposta);
    // `inutiliza` of that series answers a rejection ("...|241|REJEICAO, ...");
    // others "protocol|102|Inutilizacao de numero homologado, message".
    void recusaInutilizacao(const QString &serie);
    // The gateway's printers: `imprime` to another name is refused with
    // "EXCEPTION|EspdManImpressoraNaoEncontradaException|...". None: any.
    void setImpressoras(const QStringList &nomes);
    // `envia` with DOCUMENTO=CCE (a correction letter) of that key and
    // SeqEvento answers "REJEITADA|key|<codigo>|Rejeicao: ..."; others
    // "AUTORIZADA|protocol|Evento registrado e vinculado a NF-e".
    void recusaCartaCorrecao(const QString &chave, int sequencia, const QString &codigo);
    QList<StandInRequest> requests() const;
    void clearRequests();

    void roteiro(const QString &chave, Roteiro roteiro);
    // The next request of `operacao` ("nfce/cancela") gets `resposta`
    // instead of the gateway's reply, as a front proxy gives it
    // (StandInReply::text(504, ...)) or a cut (StandInReply::close()):
    // with `age` the gateway acts on the request first, without it the
    // request never reaches the gateway.
    void falhaNaProxima(const QString &operacao, StandInReply resposta, bool age = true);

    // The faults every kind and every operation may meet, by name, for the
    // table tests of the document lifecycle (and edoc-standin's --falha):
    enum class Falha {
        Nenhuma,          // the gateway's own reply (accepted, when the script says so)
        Proxy504,         // acted on; a proxy's plain "504 Gateway Time-out"
        Proxy504Excecao,  // acted on; 504 with a page naming java.net.SocketTimeoutException
        Proxy502,         // acted on; 502 Bad Gateway
        Proxy503,         // acted on; 503 Service Unavailable
        Vazio200,         // acted on; 200 with an empty body
        Html200,          // acted on; 200 with an HTML page
        CorteAposPedido,  // acted on; the connection cut without a reply
        OutraChave,       // acted on; the reply's key (or integration id) is another document's
        OutraEmpresa,     // acted on; the reply's key and CNPJ are another company's
        CampoLongo,       // acted on; every protocol of the reply 60 digits long
        DataInexistente,  // acted on; every date of the reply on 31 February
        Pendente,         // the document left in the pending word given (consult, send), or an
                          // event answered "|105|Lote em processamento" and not acted on
        NaoMantido,       // the kind's "...HandleNotFoundException"; resolve and discard drop
                          // the document first, other operations are not acted on
        Recusado,         // the gateway's refusal: a send or consult leaves the document
                          // REJEITADA, an event answers "|501|Rejeicao: ..." unacted, resolve
                          // and discard answer the kind's error reply
    };
    // The next request of `operacao` ("nfe/cancela", "cte/consulta" ...)
    // meets `falha`; `palavra` is the pending word (RECEBIDA, REGISTRADA,
    // PENDENTE, EM PROCESSAMENTO ...).
    void falhaNaProxima(const QString &operacao, Falha falha, const QString &palavra = QStringLiteral("EM PROCESSAMENTO"));
    // The name of a fault ("Proxy504Excecao") and back (Falha::Nenhuma for
    // an unknown name).
    static QString NomeDaFalha(Falha falha);
    static Falha FalhaDoNome(const QString &nome);
    // The situation the gateway holds for that key (an NFS-e: its
    // integration id) as it writes it ("AUTORIZADA" ...); empty when it holds
    // no such document.
    QString situacaoDe(const QString &chave) const;
    // The protocol of a range the gateway disabled (`tipo` "nfe", "nfse",
    // "cte"; an NFC-e range answered "…|102|…" by setRespostaInutilizacao
    // has that reply's first field), and of a
    // correction letter it registered for that key and sequence; empty: none.
    QString protocoloDaFaixa(const QString &tipo, const QString &serie, const QString &inicial, const QString &final_) const;
    QString protocoloDaCarta(const QString &chave, int sequencia) const;
    // The next batch received also holds a document of this key, as if
    // another station had sent it under the same batch number.
    void documentoAlheioNoProximoLote(const QString &chave);
    void setNumeroAutomatico(const QString &tipo, bool automatico);
    // A certificate that expired on that date ("dd/MM/yyyy"): `status` says so.
    void setCertificadoVencido(const QString &data);
    // The expiry that `modo?GETVENCIMENTOCERTIFICADO` answers ("dd/MM/yyyy
    // hh:mm:ss"; empty: an empty reply). A year from today at first.
    void setVencimentoCertificado(const QString &dataHora);
    void setModo(const QString &tipo, const QString &modo);
    QString modo(const QString &tipo) const;
    // NFC-e `inutiliza` answers this reply (a homologated disabling
    // "…|102|…" at first); the fields (lower-case names) of each one
    // received, in order.
    void setRespostaInutilizacao(const QString &resposta);
    QList<QMap<QString, QString>> inutilizacoes() const;
    // The documents kept, in the order received.
    QList<Documento> documentos() const;
    bool temDocumento(const QString &chave) const;
    // A document the gateway authorised before (of kind `tipo`; an NFS-e by
    // its integration id), as `envia` would have kept it.
    void guardaDocumentoAutorizado(const QString &tipo, const QString &chave);
    // An NFS-e the gateway authorised for that account's CNPJ, RPS number and
    // series, kept without an integration id.
    void guardaNFSeSemIntegracao(const QString &cnpj, const QString &numero, const QString &serie);
    // The same kept with an integration id (another invoice's, another
    // company's ...).
    void guardaNFSe(const QString &cnpj, const QString &numero, const QString &serie, const QString &idIntegracao);

    // Beside falhaNaProxima, for what a client does while the gateway works
    // or when its consult tells nothing (`operacao` as its path names it,
    // "nfe/envia" ...). Requests of that operation are acted on when they arrive and answered
    // only `ms` milliseconds later (a request held at the gateway while
    // other requests go on); 0 answers at once again.
    void seguraRequisicoes(const QString &operacao, int ms);
    // A situation consult of that key (Filtro chave=..., an NFS-e's
    // idintegracao=...) answers `resposta` as it stands; an empty text ends it.
    void respostaDeConsulta(const QString &chave, const QString &resposta);

    // The pairs of an application/x-www-form-urlencoded text as the WHATWG URL
    // standard decodes them: "&" between pairs, the first "=" splits, "+" is
    // a blank, %XX a byte, the bytes read as UTF-8; a pair without "=" has an
    // empty value.
    static QList<QPair<QString, QString>> DecodificaFormulario(const QByteArray &texto);

private:
    class Estado;
    std::unique_ptr<Estado> estado_;
    std::unique_ptr<StandInServer> servidor_;
};
