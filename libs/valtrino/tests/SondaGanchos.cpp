// The probe of the product libraries' twins (libs/valtrino/CMakeLists.txt):
// the same export table and start-up hooks as the product library, and this
// one export that names the hooks the library's load set, one a line.
#include "libs/valtrino/ExportacoesComuns.h"

#include "foundation/GanchosRegistrados.h"

#include <QByteArray>

VALTRINO_EXPORT const char *teste_ganchos_registrados()
{
    static QByteArray texto;
    texto = GanchosRegistrados().join(QLatin1Char('\n')).toUtf8();
    return texto.constData();
}
