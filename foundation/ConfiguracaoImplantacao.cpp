/*
 * Looks a named setting up in the process environment first and in a text file second. The
 * optional getter does the search; the mandatory one calls it and turns an empty result into an
 * Exception. Nothing is cached, so a setting absent from the environment rereads the file on each
 * request.
 */
#include "foundation/ConfiguracaoImplantacao.h"

#include "foundation/Rotinas.h"
#include "platform/types/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString leArquivo(const QString &nome)
{
    QFile arquivo(QFileInfo(RetornaCaminhoModulo()).absolutePath() + QStringLiteral("/valtrino.conf"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const qsizetype igual = linha.indexOf(u'=');
        // The first matching line wins, and only its first '=' splits: "A = b=c" gives "b=c".
        if (igual > 0 && linha.left(igual).trimmed() == nome)
            return linha.mid(igual + 1).trimmed();
    }
    return QString();
}

} // namespace

QString ConfiguracaoImplantacaoOpcional(const QString &Nome)
{
    const QString valor = qEnvironmentVariable(Nome.toUtf8().constData());
    return valor.isEmpty() ? leArquivo(Nome) : valor;
}

QString ConfiguracaoImplantacao(const QString &Nome)
{
    const QString valor = ConfiguracaoImplantacaoOpcional(Nome);
    if (valor.isEmpty())
        throw Exception(QStringLiteral("Configuração de implantação %1 não informada.").arg(Nome));
    return valor;
}
