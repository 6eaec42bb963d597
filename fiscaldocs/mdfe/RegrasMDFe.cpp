#include "fiscaldocs/mdfe/RegrasMDFe.h"

namespace {

// The text with "|" and ";" as blanks, trimmed.
QString SemSeparadores(QString texto)
{
    return texto.replace(u'|', u' ').replace(u';', u' ').trimmed();
}

// The text after the first `marca` (all of it when absent).
QString Depois(const QString &texto, const QString &marca)
{
    const qsizetype p = texto.indexOf(marca);
    return p < 0 ? texto : texto.mid(p + marca.size());
}

// The text before the first `marca` (all of it when absent).
QString Antes(const QString &texto, const QString &marca)
{
    const qsizetype p = texto.indexOf(marca);
    return p < 0 ? texto : texto.left(p);
}

} // namespace

StatusMDFe LeStatusMDFe(const QString &resposta)
{
    StatusMDFe s;
    QString texto = Depois(resposta, QStringLiteral("AMBIENTE="));
    s.ambiente = SemSeparadores(Antes(texto, QStringLiteral("MODOATUAL")));
    texto = Depois(texto, QStringLiteral("MODOATUAL="));
    s.modo = (texto.left(10).toUpper().contains(QLatin1String("NORMAL")) ? texto.left(6) : texto.left(12)).trimmed();
    s.entradaModo = s.modo == QLatin1String("Normal") ? 0 : 1;
    const qsizetype normal = texto.indexOf(QLatin1String("NORMAL="));
    if (normal >= 0)
        s.sefaz = SemSeparadores(Antes(texto.mid(normal + 7 + 4), QStringLiteral("[Estatística]")));
    return s;
}
