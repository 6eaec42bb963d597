/*
 * Converts the emission mode between the forms it takes: the entry chosen on screen, the numeric
 * code with its description, and the gateway's own spelling. It also cuts the gateway's status
 * reply into fields and words the messages about mode changes, pending documents and certificate
 * expiry. The functions depend on their arguments alone and keep no state, so callers may use them
 * in any order; only the field cuts inside LeStatusGateway depend on their sequence.
 */
#include "fiscaldocs/manager/ModoEmissao.h"


// Index 1 gives FS-DA whatever the text says; for other indexes the text decides, matched exactly,
// and an unknown one falls back to Normal, code 1.
TFormaEmissao FormaEmissaoDaEntrada(int indice, const QString &texto)
{
    TFormaEmissao f;
    if (indice == 1) {
        f.codigo = 5;
        f.descricao = QStringLiteral("FS-DA");
    } else if (texto == QStringLiteral("SVC-AN")) {
        f.codigo = 6;
        f.descricao = texto;
    } else if (texto == QStringLiteral("SVC-RS")) {
        f.codigo = 7;
        f.descricao = texto;
    } else if (texto == QStringLiteral("EPEC")) {
        f.codigo = 4;
        f.descricao = texto;
    } else {
        f.codigo = 1;
        f.descricao = QStringLiteral("Normal");
    }
    return f;
}

// Blank pieces are dropped, while order and repeats are kept: "a; ;b" gives "a" and "b".
QStringList MotivosContingencia(const QString &texto)
{
    QStringList motivos;
    for (const QString &parte : texto.split(u';')) {
        const QString motivo = parte.trimmed();
        if (!motivo.isEmpty())
            motivos << motivo;
    }
    return motivos;
}

namespace {

QString Limpa(QString parte)
{
    return parte.replace(u'|', u' ').replace(u';', u' ').trimmed();
}

// The text after the marker (dropping `salto` characters from its start) up
// to the next marker; the rest of the text is what follows the marker.
QString Trecho(QString &texto, const QString &marca, int salto, const QString &proxima)
{
    // Without the marker the text stays uncut, so a missing field does not spoil the search for
    // the next one.
    const int inicio = texto.indexOf(marca);
    if (inicio < 0)
        return QString();
    texto = texto.mid(inicio + salto);
    // The search runs on the text already cut; with no next marker the field takes the whole rest.
    const int fim = texto.indexOf(proxima);
    return Limpa(fim < 0 ? texto : texto.left(fim));
}

} // namespace

StatusGateway LeStatusGateway(const QString &resposta)
{
    QString texto = QString(resposta).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
    StatusGateway s;
    // Each call shortens texto for the next, so the calls must follow the order of the reply.
    // "AMBIENTE=X|MODOATUAL=NORMAL" gives "X" here, as Limpa turns the bar into a space and trims
    // it.
    s.ambiente = Trecho(texto, QStringLiteral("AMBIENTE="), 9, QStringLiteral("MODOATUAL"));
    s.modo = Trecho(texto, QStringLiteral("MODOATUAL="), 10, QStringLiteral("SCAN="));
    // The jump of 9 drops "SCAN=" (5) and four more characters; below, 11 likewise drops "NORMAL="
    // (7) and four more.
    s.contingencia = Trecho(texto, QStringLiteral("SCAN="), 9, QStringLiteral("NORMAL="));
    s.normal = Trecho(texto, QStringLiteral("NORMAL="), 11, QStringLiteral("[Estatística]"));
    return s;
}

// Both SVC modes share entry 2, so the index alone cannot tell them apart; an unknown mode gives
// -1.
int EntradaDoModo(const QString &modo)
{
    const QString m = modo.toUpper();
    if (m == QStringLiteral("NORMAL"))
        return 0;
    if (m == QStringLiteral("FSDA") || m == QStringLiteral("FS") || m == QStringLiteral("CONTINGENCIA"))
        return 1;
    if (m == QStringLiteral("SVCAN") || m == QStringLiteral("SVCRS"))
        return 2;
    if (m == QStringLiteral("EPEC"))
        return 3;
    return -1;
}

QString ModoDoGateway(const QString &descricao)
{
    if (descricao == QStringLiteral("FS-DA"))
        return QStringLiteral("FSDA");
    if (descricao == QStringLiteral("SVC-AN"))
        return QStringLiteral("SVCAN");
    if (descricao == QStringLiteral("SVC-RS"))
        return QStringLiteral("SVCRS");
    // "Normal" and "EPEC" pass unchanged; EntradaDoModo ignores case, so it still reads them.
    return descricao;
}

QString TextoModoAlterado(const QString &descricao)
{
    if (descricao.toUpper() != QStringLiteral("NORMAL"))
        return QStringLiteral("Modo de Emissão alterado com sucesso para Contingência ") + descricao +
               QStringLiteral("\nInforme o Motivo da Contingência.");
    return QStringLiteral("Modo de Emissão alterado com sucesso para ") + descricao;
}

QString TextoDocumentosPendentes(qlonglong quantidade)
{
    return QStringLiteral("Documentos em Contingência não Autorizados: %1 (Transmitir)").arg(quantidade);
}

QString TextoVencimentoCertificado(int dias, int diasNotificacao)
{
    if (dias < 0)
        return QStringLiteral("O Certificado Digital expirou!");
    if (dias == 0)
        return QStringLiteral("O Certificado Digital Vence Hoje!");
    // The limit itself is excluded: with 30 days' notice, 29 warns and 30 returns an empty text.
    if (dias < diasNotificacao)
        return QStringLiteral("Faltam %1 Dia(s) para vencer o Certificado Digital!").arg(dias);
    return QString();
}

QString PastaNumeroAutomatico(const QString &tipo)
{
    for (const char *t : {"NFCE", "NFE", "MDFE", "CTE"})
        if (tipo == QLatin1String(t))
            return QString::fromLatin1(t).toLower();
    return QString();
}

QString FlagUnidadeTributada(bool unidadeDiferente, const QString &instalacao)
{
    return unidadeDiferente || instalacao == QStringLiteral("QXRMOLT") ? QStringLiteral("1") : QStringLiteral("0");
}

QString TextoModoDesabilitado(const QString &texto)
{
    static const QString marca = QStringLiteral(" (Desabilitado)");
    // The suffix is added once, so repeated calls do not pile it up.
    return texto.endsWith(marca) ? texto : texto + marca;
}
