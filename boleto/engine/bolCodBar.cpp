#include "boleto/engine/bolCobranca.h"

#include "boleto/engine/bolRegras.h"

namespace
{

// Interleaved 2 of 5: the five elements of each digit, '1' wide and '0' narrow.
constexpr const char *Elementos[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

constexpr int Altura = 50;

// "Erro" in a 5 x 7 pixel face, for a code that cannot be drawn; each row is
// five bits, the leftmost column first.
constexpr unsigned char LetraE[7] = {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F};
constexpr unsigned char LetraR[7] = {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10};
constexpr unsigned char LetraO[7] = {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E};

QImage imagemErro()
{
    const unsigned char *letras[4] = {LetraE, LetraR, LetraR, LetraO};
    QImage img(4 * 6 + 2, 11, QImage::Format_Grayscale8);
    img.fill(255);
    for (int l = 0; l < 4; ++l)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (letras[l][y] & (0x10 >> x))
                    img.scanLine(y + 2)[1 + l * 6 + x] = 0;
    return img;
}

// One field of the digitable line: the digits, their modulo-10 digit, and a
// full stop after the fifth character.
void grupo(QStringView a, QStringView b, QChar *&out)
{
    QChar campo[11];
    qsizetype n = 0;
    for (QChar ch : a)
        campo[n++] = ch;
    for (QChar ch : b)
        campo[n++] = ch;
    campo[n] = Dig(M10(QStringView(campo, n)));
    ++n;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 5)
            *out++ = u'.';
        *out++ = campo[i];
    }
}

} // namespace

QString TbolCobCodBar::LinhaDigitavel() const
{
    // Fields of the 44 positions: bank and currency with the start of the free
    // field, the rest of the free field in two parts, the general digit, and
    // the factor with the amount.
    // A code of another length is read blank-filled, so its digits fail with the conversion error.
    const QString ajustado = Codigo.size() == 44 ? QString() : Codigo.leftJustified(44, u' ', true);
    const QString &c = Codigo.size() == 44 ? Codigo : ajustado;
    const QStringView v(c);
    QChar linha[54];
    QChar *out = linha;
    grupo(v.sliced(0, 4), v.sliced(19, 5), out);
    *out++ = u' ';
    grupo(v.sliced(24, 10), {}, out);
    *out++ = u' ';
    grupo(v.sliced(34, 10), {}, out);
    *out++ = u' ';
    *out++ = v[4];
    *out++ = u' ';
    for (QChar ch : v.sliced(5, 14))
        *out++ = ch;
    return QString(linha, 54);
}

QString TbolCobCodBar::PadraoBarras() const
{
    for (QChar ch : Codigo)
        if (ch < u'0' || ch > u'9')
            return QStringLiteral("Erro");

    const QString digitos = Codigo.size() % 2 ? u'0' + Codigo : Codigo;
    QString padrao;
    padrao.reserve(4 + digitos.size() * 5 + 3);
    padrao += u"0000";
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const char *barras = Elementos[digitos[i].unicode() - u'0'];
        const char *espacos = Elementos[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            padrao += QLatin1Char(barras[k]);
            padrao += QLatin1Char(espacos[k]);
        }
    }
    padrao += u"100";
    return padrao;
}

QImage TbolCobCodBar::Imagem() const
{
    const QString padrao = PadraoBarras();
    if (padrao == u"Erro")
        return imagemErro();

    int largura = 0;
    for (QChar e : padrao)
        largura += e == u'0' ? 1 : 3;
    QImage img(largura, Altura, QImage::Format_Grayscale8);
    // Even elements (first, third ...) are bars, odd ones spaces.
    QByteArray linha(largura, char(255));
    int x = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const int w = padrao[i] == u'0' ? 1 : 3;
        const char cor = i % 2 == 0 ? char(0) : char(255);
        for (int k = 0; k < w; ++k)
            linha[x++] = cor;
    }
    for (int y = 0; y < Altura; ++y)
        memcpy(img.scanLine(y), linha.constData(), size_t(largura));
    return img;
}
