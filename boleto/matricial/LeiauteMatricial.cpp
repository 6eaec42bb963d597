/*
 * Turns layout tables into printed text. TextoItem builds an item by joining its parts, each a run
 * of blanks, a literal or a formatted field, then cuts and pads the result, and ColunaItem finds
 * where it starts. Two outputs share that path: ImprimeLeiaute writes the items to a matrix
 * printer, while LinhasTexto composes them into plain lines of text. Nothing is kept between
 * calls, so a row must hold its worked-out "@" values before it gets here.
 */
#include "boleto/matricial/LeiauteMatricial.h"

#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Format.h"

namespace {

// Field reads in this file go through here. Each control character becomes exactly one blank, so
// the text keeps its length and its columns.
QString valorCampo(const RegistroMatricial &registro, const QString &campo)
{
    QString v = registro.texto(campo);
    for (QChar &c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return v;
}

} // namespace

// The text is read with '.' as decimal sign whatever the locale: 1234.56 is a number, 1.234,56 is
// not and gives 0.
double NumeroCampo(const RegistroMatricial &registro, const QString &campo)
{
    bool ok = false;
    const double v = valorCampo(registro, campo).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QString FormataCampo(const RegistroMatricial &registro, const QString &campo, Formato formato)
{
    const QString texto = valorCampo(registro, campo);
    switch (formato) {
    case Formato::Texto: return texto;
    case Formato::Data: {
        // yyyy-mm-dd (a time part is dropped); a text already dd/mm/yyyy stays.
        const QString data = texto.left(10);
        // 2026-12-01 00:00:00 is cut to 2026-12-01 and comes out as 01/12/2026.
        if (data.size() == 10 && data[4] == u'-' && data[7] == u'-')
            return data.mid(8, 2) + u'/' + data.mid(5, 2) + u'/' + data.left(4);
        return texto;
    }
    case Formato::Figuras: return FormatFloat(QStringLiteral("#,##0.00"), NumeroCampo(registro, campo));
    case Formato::Moeda: return QStringLiteral("R$ ") + FormatFloat(QStringLiteral("#,##0.00"), NumeroCampo(registro, campo));
    case Formato::Inteiro: return FormatFloat(QStringLiteral("#,##0"), NumeroCampo(registro, campo));
    case Formato::Decimal: return FormatFloat(QStringLiteral("0.00"), NumeroCampo(registro, campo));
    case Formato::Padrao: break;
    }
    return texto;
}

namespace {

QString textoParte(const ParteTexto &p, const RegistroMatricial &registro)
{
    if (p.espacos > 0)
        return QString(p.espacos, u' ');
    if (!p.campo)
        return QString::fromUtf8(p.literal);
    if (p.formato == Formato::Padrao)
        return FormatFloat(QString::fromLatin1(p.padrao), NumeroCampo(registro, QString::fromLatin1(p.campo)));
    return FormataCampo(registro, QString::fromLatin1(p.campo), p.formato);
}

} // namespace

QString TextoItem(const ItemLeiaute &item, const RegistroMatricial &registro)
{
    // Drops the whole item, literals included, so a label does not stay behind without its value.
    if (item.quando && valorCampo(registro, QString::fromLatin1(item.quando)).trimmed().isEmpty())
        return {};
    QString texto;
    for (const ParteTexto &p : item.partes)
        texto += textoParte(p, registro);
    // Cutting comes before padding, so the limit counts characters of the joined text. A start
    // beyond its end leaves nothing to print.
    if (item.inicio > 0)
        texto = texto.mid(item.inicio - 1, item.tamanho > 0 ? item.tamanho : -1);
    // Padding only: a text longer than the width is kept whole and runs past it on the right.
    if (item.largura > 0)
        texto = texto.rightJustified(item.largura, u' ');
    return texto;
}

int ColunaItem(const ItemLeiaute &item, const QString &texto)
{
    return item.terminaAntes ? item.coluna - int(texto.size()) : item.coluna;
}

void ImprimeLeiaute(MatrixPrinter &impressora, const Leiaute &leiaute, const RegistroMatricial &registro)
{
    for (const ItemLeiaute &item : leiaute) {
        const QString texto = TextoItem(item, registro);
        // A right-aligned text longer than the space before its column would start at 0 or less;
        // it starts at column 1 instead.
        if (!texto.isEmpty())
            impressora.write(item.linha, std::max(1, ColunaItem(item, texto)), texto, item.estilo);
    }
}

QStringList LinhasTexto(const Leiaute &leiaute, const RegistroMatricial &registro, int linhas)
{
    QStringList texto(linhas);
    for (const ItemLeiaute &item : leiaute) {
        const QString t = TextoItem(item, registro);
        // Items outside 1 to linhas are skipped, which also keeps the index below in range.
        if (t.isEmpty() || item.linha < 1 || item.linha > linhas)
            continue;
        QString &linha = texto[item.linha - 1];
        const int coluna = std::max(1, ColunaItem(item, t));
        if (linha.size() < coluna - 1)
            linha += QString(coluna - 1 - linha.size(), u' ');
        // The item replaces what already stands under it and keeps the rest, so where two items
        // overlap the later one in the table wins.
        linha = linha.left(coluna - 1) + t + linha.mid(coluna - 1 + t.size());
    }
    return texto;
}
