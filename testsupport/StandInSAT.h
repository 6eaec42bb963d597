#pragma once

#include "testsupport/StandInServer.h"

#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

// A stand-in of a till's SAT as the gateway's offline service answers for it
// (its own instance, on its own port), under /ManagerAPIWeb/nfce/:
//
//  - every request but the PDF carries the cookie "ManagerAPIWeb=cnpj=...
//    &grupo=...&usuario=...&senha=...;" of the account given; any other gets
//    "EXCEPTION|EspdManCookieException|<message>";
//  - POST `envia`: the body is the whole TX2 text, URL-encoded; the coupon is
//    kept by its "IdIntegracao=" and answered "protocol|key|06000|text";
//  - GET `consultaoffline?consulta=sat&filtro=idintegracao=N`:
//    "key|-|06000|-|YYYY-MM-DD|HH:MM:SS|number|-|-|description" (07000 once
//    cancelled), or "Nenhum registro foi encontrado";
//  - POST `cancela`: the body is "chavenota=KEY", URL-encoded; answered
//    "protocol|07000|text";
//  - GET `imprime?ChaveNota=...&Url=0&ModoImpressao=impressora...`: "OK|...";
//    with Url=1 the address of the coupon's PDF on this server
//    (/sat/pdf/KEY.pdf, no cookie).
//
// A coupon's status may be scripted (`statusEnvio`, `textoEnvio`); the
// delimiter is "|".
class StandInSAT
{
public:
    struct Conta {
        QString cnpj;
        QString grupo;
        QString usuario;
        QString senha;
    };
    struct Cupom {
        QString idIntegracao;
        QString chave;
        QString numero;
        QString status; // 06000 issued, 07000 cancelled
        QString texto;  // the TX2 text as received
    };
    // How `envia` answers a coupon id (default: issued).
    struct Roteiro {
        QString status = QStringLiteral("06000");
        QString texto = QStringLiteral("Emitido com sucesso + conteudo notas.");
    };

    explicit StandInSAT(Conta conta, quint16 porta = 0);
    ~StandInSAT();

    quint16 port() const;
    StandInServer &server() const { return *server_; }
    void roteiro(const QString &idIntegracao, const Roteiro &r);
    // A coupon the SAT already holds (issued before), by its id.
    void conhecido(const Cupom &cupom);
    Cupom cupom(const QString &idIntegracao) const;
    bool contem(const QString &idIntegracao) const;
    // The next request of `operacao` ("cancela") is acted on (or, with `age`
    // false, never reaches the SAT), and the till gets `resposta` instead of
    // the reply (a 504, StandInReply::close()).
    void falhaNaProxima(const QByteArray &operacao, StandInReply resposta, bool age = true);
    // The query of that coupon id (`consultaoffline`) answers `resposta` as it
    // stands, whatever the SAT holds; an empty text ends it.
    void respostaDeConsulta(const QString &idIntegracao, const QString &resposta);

private:
    StandInReply responde(const StandInRequest &r);

    Conta conta_;
    mutable QMutex mutex_;
    QMap<QString, Cupom> cupons_;
    QMap<QString, Roteiro> roteiros_;
    QMap<QString, QString> consultasFixas_;
    QMap<QByteArray, QPair<StandInReply, bool>> falhas_; // the reply, and whether the SAT acts
    int sequencia_ = 0;
    std::unique_ptr<StandInServer> server_;
};
