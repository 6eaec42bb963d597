#include "platform/net/Json.h"

#include "platform/types/Exception.h"

QString JsonTexto(const Json &json)
{
    // Invalid UTF-8 inside a string (a damaged reply kept for a log) is
    // written as U+FFFD instead of failing the whole text.
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json JsonDoTexto(const QString &texto)
{
    try {
        return Json::parse(texto.toStdString());
    } catch (const Json::parse_error &e) {
        throw Exception(QStringLiteral("Conteúdo JSON inválido: %1").arg(QString::fromUtf8(e.what())));
    }
}

Json JsonDoTextoOuNada(const QString &texto)
{
    return Json::parse(texto.toStdString(), nullptr, false);
}

QString JsonValorTexto(const Json &valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return JsonTexto(valor);
}

Json JsonNumeroDoTexto(const QString &texto)
{
    Json numero = Json::parse(texto.trimmed().toStdString(), nullptr, false);
    if (!numero.is_number())
        throw Exception(QStringLiteral("\"%1\" não é um número JSON válido.").arg(texto));
    return numero;
}
