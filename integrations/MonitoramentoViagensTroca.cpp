/*
 * Holds stateless helpers for requests to trip-monitoring services and for their replies.
 * RespostaContem rests on getCamposJsonString, which parses the text and runs the recursive
 * BuscaPar; MensagemFalhaEnvio borrows its texts from the exceptions of ValidaStatusResposta.
 * ExpiracaoTokenMonitoramento yields the moment that TokenMonitoramentoValido later compares with
 * the present, so both need times from the same clock. The remaining functions build login bodies
 * and value texts.
 */
#include "integrations/MonitoramentoViagensTroca.h"

#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"

#include <QTimeZone>

#include <cmath>

namespace {

// Segue lets the caller try its next pair, while Encerra travels up through every level and stops
// the search without a result.
enum class Busca { Achou, Segue, Encerra };

// Only pairs with a plain value are compared by name: in {"data":{"id":7}} "id" gives "7" but
// "data" gives nothing. In {"itens":[],"success":true} the empty array ends the search before
// "success" is reached.
Busca BuscaPar(const Json &objeto, const QString &nome, QString &texto)
{
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const Json &valor = it.value();
        if (valor.is_object()) {
            const Busca b = BuscaPar(valor, nome, texto);
            if (b != Busca::Segue)
                return b;
        } else if (valor.is_array()) {
            if (valor.empty() || !valor.front().is_object())
                return Busca::Encerra;
            const Busca b = BuscaPar(valor.front(), nome, texto);
            if (b != Busca::Segue)
                return b;
        } else if (QString::fromStdString(it.key()).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
            texto = JsonValorTexto(valor);
            return Busca::Achou;
        }
    }
    return Busca::Segue;
}

} // namespace

QString getCamposJsonString(const QString &json, const QString &value)
{
    QByteArray ascii;
    ascii.reserve(json.size());
    for (const QChar c : json)
        ascii += c.unicode() < 128 ? char(c.unicode()) : '?';
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // below turns into an empty result.
    const Json objeto = Json::parse(ascii.constData(), ascii.constData() + ascii.size(), nullptr, false);
    if (!objeto.is_object())
        return {};
    QString texto;
    try {
        return BuscaPar(objeto, value, texto) == Busca::Achou ? texto : QString();
    } catch (const std::exception &) {
        return {};
    }
}

bool RespostaContem(const QString &json, const QString &nome, const QString &esperado)
{
    // A missing pair reads as empty text, so an empty `esperado` also matches a reply without the
    // pair.
    return getCamposJsonString(json, nome) == esperado;
}

void ValidaStatusResposta(int Status)
{
    if (Status == 404 || Status == 400)
        throw Exception(QStringLiteral("Falha de Comunicação, verifique a URL no Cadastro de API"));
    if (Status == 403)
        throw Exception(QStringLiteral("Falha de Comunicação, verifique as regras de Acesso a Internet"));
    if (Status == 401)
        throw Exception(QStringLiteral("Acesso não Autorizado, verifique as Credenciais no Cadastro de API"));
    // Must stay behind the tests above, whose codes also lie in this range. Codes of 500 and up
    // pass.
    if (Status >= 400 && Status <= 499)
        throw Exception(QStringLiteral("Falha de Comunicação"));
}

QString MensagemFalhaEnvio(int status, const QString &mensagem, bool abortado, bool testa404)
{
    // These codes win over both the message and the abort. Another 4xx, such as 422, keeps the
    // failure's own message, as does a 404 when testa404 is false.
    if ((status == 404 && testa404) || status == 400 || status == 403 || status == 401) {
        try {
            ValidaStatusResposta(status);
        } catch (const Exception &e) {
            return e.message();
        }
    }
    return abortado ? QString() : mensagem;
}

DateTime ExpiracaoTokenMonitoramento(const Json &resposta, DateTime obtido)
{
    double segundos = ValidadeTokenMonitoramentoSegundos;
    if (resposta.is_object() && resposta.contains("expires_in")) {
        const Json &e = resposta["expires_in"];
        bool ok = e.is_number();
        double valor = ok ? e.get<double>() : 0;
        if (e.is_string())
            valor = QString::fromStdString(e.get<std::string>()).toDouble(&ok);
        // Both 3600 and "3600" are taken; zero, negative or unreadable values keep the default.
        if (ok && valor > 0)
            segundos = valor;
    }
    // Times count in days, so 3600 seconds add 1/24.
    return obtido + segundos / 86400.0;
}

bool TokenMonitoramentoValido(const QString &token, const std::optional<DateTime> &expiracao, DateTime agora)
{
    if (token.isEmpty() || !expiracao)
        return false;
    // Rounds to the nearest second: 0.4 s past the expiry still passes, 0.6 s does not.
    return std::llround((agora - *expiracao) * 86400.0) <= 0;
}

QString CorpoLoginPathfind(const QString &operador, const QString &usuario, const QString &senha)
{
    Json corpo = Json::object();
    corpo["operationCode"] = JsonString(operador);
    corpo["userCode"] = JsonString(usuario);
    // The password travels under the key "uuid".
    corpo["uuid"] = JsonString(senha);
    return JsonTexto(corpo);
}

QByteArray CorpoLoginRavex(const QString &usuario, const QString &senha)
{
    return FormBody({{QStringLiteral("grant_type"), QStringLiteral("password")},
                     {QStringLiteral("username"), usuario},
                     {QStringLiteral("password"), senha}});
}

QString TipoVeiculoTrafegus(const QString &tipoRodado)
{
    static const std::pair<const char16_t *, const char16_t *> tipos[] = {
        {u"00", u"1"}, {u"03", u"2"}, {u"01", u"3"}, {u"04", u"5"}, {u"05", u"6"}, {u"02", u"7"},
    };
    for (const auto &[rodado, tipo] : tipos)
        if (tipoRodado == QStringView(rodado))
            return QString::fromUtf16(tipo);
    return {};
}

QString ValorComPonto(const QString &valor)
{
    QString texto = valor;
    // Thousands separators are not removed: "1.234,56" would become "1.234.56", so the amount must
    // come without them.
    const qsizetype virgula = texto.indexOf(u',');
    if (virgula >= 0)
        texto[virgula] = u'.';
    return texto;
}

QString DataHoraIso8601(DateTime momento)
{
    const QDateTime local = momento.toQDateTime();
    const int offset = local.offsetFromUtc();
    QString texto = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset == 0)
        return texto + u'Z';
    // The sign is written apart from the size: -10800 seconds give 180 minutes and "-03:00", 19800
    // give "+05:30".
    const int minutos = std::abs(offset) / 60;
    return texto + (offset < 0 ? u'-' : u'+') + QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QChar(u'0')).arg(minutos % 60, 2, 10, QChar(u'0'));
}

QString DataHoraUtcRavex(DateTime momento)
{
    return momento.toQDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString SubstituiNoEndereco(QString endereco, const QString &marcador, const QString &valor)
{
    // The value is encoded before it goes in, so a "/" or "?" inside it does not split the
    // address.
    return endereco.replace(marcador, EncodeUrlComponent(valor));
}
