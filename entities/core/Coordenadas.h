#pragma once

// Latitude and longitude as the entity windows type them, and the web map's
// address of a point.

#include <QString>
#include <QUrl>

class QLineEdit;

// The key filter of a coordinate edit: true when the key may go into the
// edit holding Texto. Ctrl+C, Ctrl+V and Ctrl+X (3, 22, 24), backspace,
// Enter and 15 pass; '-' only into an empty edit; '.' only once; digits.
bool AceitaTeclaCoordenada(QChar Tecla, const QString &Texto);
// Whole text (typed or pasted) as the key filter would let it be typed from an empty edit.
bool CoordenadaDigitavel(const QString &Texto);
// Makes the edit refuse any text the key filter would not let be typed,
// whether typed, pasted or dropped.
void LimitaCoordenada(QLineEdit *Edit);

// The web map's search address of a point, or the message that refuses it.
struct EnderecoMapa {
    QUrl Url;         // valid when the point is accepted
    QString Mensagem; // the warning otherwise
};
// Servidor is the map service's host (a deployment setting, "https://..."):
// both coordinates must be filled (blanks do not count), parse as numbers,
// the latitude within -90..90 and the longitude within -180..180; the query
// is percent-encoded.
EnderecoMapa MontaEnderecoMapa(const QString &Servidor, const QString &Latitude, const QString &Longitude);
// The deployment setting of the map service's host.
inline constexpr const char *CONFIG_MAPAS_SERVIDOR = "VALTRINO_MAPAS_SERVIDOR";
// Opens the point's map through the desktop, or warns why it cannot.
void MostraMapa(const QString &Latitude, const QString &Longitude);
