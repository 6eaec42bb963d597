#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The expected TX2 texts of a folder's tests/data (lines joined by "\n", one
// final line break), and the lines of a text that start with a key.
namespace testsupport {

inline QStringList LinhasEsperadas(const QString &pasta, const QString &nome)
{
    QFile f(pasta + u'/' + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("expected file missing: " + nome.toStdString());
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

inline QStringList LinhasComPrefixo(const QStringList &linhas, const QString &prefixo)
{
    QStringList r;
    for (const QString &l : linhas)
        if (l.startsWith(prefixo))
            r << l;
    return r;
}

} // namespace testsupport
