#pragma once

// The records of an order's traceability report to SafeTrace, their XML, and
// the exchange with the service.
//
// The service's port LeitorCarnesWS has one operation, xml(xml,
// codigoEmpresa, senha), answering a text: a reply holding "FALHA" in any
// letter case is a refusal. envioXML speaks it directly over SOAP (document
// style, unqualified parameters, Windows-1252 body) in place of the outside
// Windows library that did the exchange before.

#include <QList>
#include <QString>

#include <optional>

// The namespace of the service's port.
inline constexpr const char *SafeTraceNamespace = "http://ws.safetrace.com.br/";

struct loteDesossa {
    QString inter; // slaughter date of the box's meat, "YYYY-MM-DD UTC"
};

struct caixa {
    int codigoArquivo = 2;
    QString numeroPedido;
    qint64 codigoProduto = 0;
    QString nomeProduto, pesoLiquidoProduto, idCaixa, dataDesossa;
    struct loteDesossa loteDesossa;
    QString sifFrigorifico, numeroNota, palete;
    qint64 cnpjDestino = 0;
};

struct entrada {
    int codigoArquivo = 1;
    QString numeroPedido, dataAbate, loteAbate, sequencialAbateLote, sexo, idBanda;
    int qtdeDentes = 0;
    QString acabamento, pesoCarcacaQuente, dataDesossa, loteDesossa, nomeQuarto, sifFrigorifico,
        razaosocialFrigorifico;
    qint64 cnpjFrigorifico = 0;
    QString ufFrigorifico, municipioFrigorifico, nomePropriedade, razaoSocialPropriedade;
    qint64 cnpjPropriedade = 0;
    QString ufPropriedade, municipioPropriedade, latitudePropriedade, longitudePropriedade, nirfPropriedade, CAR,
        codPropriedade, nfPropriedade, GTA, sifDesossa;
};

struct pedido {
    QString tipoProteina, numeroPedido, emailRetorno, sifFrigorifico;
    QString siglaWebService = QStringLiteral("SAFETRACE");
    QList<entrada> entradas;
    QList<caixa> caixas;
};

struct romaneio {
    QList<pedido> pedidos;
};

// The XML of a romaneio (the declaration followed by its <pedidos>) and of
// one pedido (the declaration followed by <pedido>), no indentation.
QString GeraXMLSafeTrace(const romaneio &r);
QString GeraXMLSafeTrace(const pedido &p);

// Hands the XML to the service at url with the user (the company's code at
// the service) and password, and answers the service's text. A failed
// exchange raises "Falha na comunicação com o WebService Safe Trace " and
// its reason, never holding the password.
QString envioXML(const QString &url, const QString &xml, const QString &user, const QString &pass);
