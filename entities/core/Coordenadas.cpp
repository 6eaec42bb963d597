#include "entities/core/Coordenadas.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QUrlQuery>
#include <QValidator>

#include <cmath>

bool AceitaTeclaCoordenada(QChar Tecla, const QString &Texto)
{
    switch (Tecla.unicode()) {
    case 3:
    case 22:
    case 24:
    case 8:
    case 13:
    case 15:
        return true;
    case u'-':
        return Texto.isEmpty();
    case u'.':
        return !Texto.contains(u'.');
    default:
        return Tecla >= u'0' && Tecla <= u'9';
    }
}

bool CoordenadaDigitavel(const QString &Texto)
{
    QString digitado;
    for (QChar c : Texto) {
        if (c.unicode() < 32 || !AceitaTeclaCoordenada(c, digitado))
            return false;
        digitado += c;
    }
    return true;
}

namespace {

class ValidadorCoordenada : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override
    {
        return CoordenadaDigitavel(texto) ? Acceptable : Invalid;
    }
};

// The number a coordinate text holds (point as decimal separator); NaN when none.
double numero(const QString &texto)
{
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok && std::isfinite(v) ? v : std::nan("");
}

} // namespace

void LimitaCoordenada(QLineEdit *Edit)
{
    Edit->setValidator(new ValidadorCoordenada(Edit));
}

EnderecoMapa MontaEnderecoMapa(const QString &Servidor, const QString &Latitude, const QString &Longitude)
{
    const QString lat = Latitude.trimmed();
    const QString lng = Longitude.trimmed();
    if (lat.isEmpty() || lng.isEmpty())
        return {{},
                QStringLiteral("Atenção! Os campos Latitude e Longitude precisam estar informados para que seja possível "
                               "Visualizar a Localização no Mapa.")};
    const double la = numero(lat);
    const double lo = numero(lng);
    if (!CoordenadaDigitavel(lat) || !CoordenadaDigitavel(lng) || std::isnan(la) || std::isnan(lo) || la < -90 || la > 90
        || lo < -180 || lo > 180)
        return {{},
                QStringLiteral("Atenção! Latitude ou Longitude inválida: a latitude deve estar entre -90 e 90 e a "
                               "longitude entre -180 e 180.")};
    QUrl url(Servidor.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return {{}, QStringLiteral("O endereço do serviço de mapas não está configurado corretamente.")};
    url.setPath(QStringLiteral("/maps/search/"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
    consulta.addQueryItem(QStringLiteral("query"),
                          QString::fromLatin1(QUrl::toPercentEncoding(lat + u',' + lng)));
    url.setQuery(consulta.query(QUrl::FullyEncoded), QUrl::StrictMode);
    url.setFragment({});
    return {url, {}};
}

void MostraMapa(const QString &Latitude, const QString &Longitude)
{
    const EnderecoMapa e = MontaEnderecoMapa(ConfiguracaoImplantacaoOpcional(QLatin1String(CONFIG_MAPAS_SERVIDOR)), Latitude, Longitude);
    if (!e.Url.isValid() || e.Url.isEmpty()) {
        Dialogs::MessageDlg(e.Mensagem, MsgDlgType::Warning, mbOK);
        return;
    }
    if (!AbreEndereco(e.Url))
        throw Exception(QStringLiteral("Não foi possível abrir o mapa."));
}
