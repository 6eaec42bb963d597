/*
 * Answers the trip-monitoring API from two counters and fixed rules, with no stored records. Every
 * request reaches responde through the server's fallback handler, on the server's thread, and is
 * sifted in order: credentials, address prefix, resource, then method and key. server_ is declared
 * last, so its thread ends before the account and the counters it reads are destroyed.
 */
#include "testsupport/StandInTrafegus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray Raiz = "/ws_rest/public/api/";

// Trips are numbered from 9001 on.
constexpr int PrimeiraViagem = 9000;

// A record's code at the service: the record's initial and its key ("V-QRT4E21").
QString Codigo(const QByteArray &recurso, const QString &chave)
{
    return QString::fromLatin1(recurso.left(1).toUpper()) + u'-' + chave;
}

QByteArray Json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

StandInTrafegus::StandInTrafegus(Conta conta, quint16 port)
    : conta_(std::move(conta)), server_(port)
{
    server_.onAny([this](const StandInRequest &r) { return responde(r); });
}

QString StandInTrafegus::url() const
{
    return server_.url(QStringLiteral("/ws_rest/public/api"));
}

StandInReply StandInTrafegus::responde(const StandInRequest &r)
{
    const QByteArray basic = "Basic " + (conta_.usuario + u':' + conta_.senha).toUtf8().toBase64();
    if (r.header("Authorization") != basic || r.header("X-App-Trafegus") != conta_.app.toUtf8())
        return StandInReply::json(401, R"({"error":"Acesso negado"})");
    if (!r.path.startsWith(Raiz))
        return StandInReply::json(404, R"({"error":"Recurso inexistente"})");
    // After the prefix, "veiculo/QRT4E21" gives the resource "veiculo" and the key "QRT4E21".
    // value() returns empty text for a missing segment, so "veiculo" alone has an empty key.
    const QList<QByteArray> partes = r.path.mid(Raiz.size()).split('/');
    const QByteArray recurso = partes.value(0);
    const QString chave = QString::fromUtf8(QByteArray::fromPercentEncoding(partes.value(1)));
    static const QList<QByteArray> cadastros{"veiculo", "motorista", "ajudante", "transportador"};
    if (cadastros.contains(recurso)) {
        if (r.method == "GET" && !chave.isEmpty())
            return StandInReply::json(200, Json({{QStringLiteral("codigo"), Codigo(recurso, chave)}}));
        if (r.method == "POST") {
            // The reply's field name depends on the resource: "codigo_veiculo" for a vehicle, but
            // "codigo_embarcador" for an assistant. One counter serves all four kinds, so a
            // vehicle followed by a driver gets "V-1" and then "M-2".
            const QString campo = recurso == "ajudante" ? QStringLiteral("codigo_embarcador")
                                                        : QStringLiteral("codigo_") + QString::fromLatin1(recurso);
            return StandInReply::json(200, Json({{campo, Codigo(recurso, QString::number(++ultimoCadastro_))}}));
        }
        if (r.method == "PUT" && !chave.isEmpty())
            return StandInReply::json(200, Json({{QStringLiteral("codigo"), Codigo(recurso, chave)}}));
    }
    if (recurso == "viagem") {
        if (r.method == "POST" && chave.isEmpty())
            return StandInReply::json(200, Json({{QStringLiteral("cod_viagem"), QString::number(PrimeiraViagem + ++ultimaViagem_)},
                                                 {QStringLiteral("mensagem"), QJsonArray()}}));
        bool numero = false;
        const int viagem = chave.toInt(&numero);
        // Only numbers already given out are accepted: after two inserts that is 9001 and 9002,
        // while 9000, 9003 or a key that is no number gets the 404 below.
        if (r.method == "PUT" && numero && viagem > PrimeiraViagem && viagem <= PrimeiraViagem + ultimaViagem_)
            return StandInReply::json(201, R"({"status":"ok"})");
        return StandInReply::json(404, R"({"error":"Viagem inexistente"})");
    }
    return StandInReply::json(404, R"({"error":"Recurso inexistente"})");
}
