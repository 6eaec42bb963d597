/*
 * Implements text trimming and padding, number and date conversion, and the check digits of bar
 * codes, digitable lines and bank accounts. The text helpers build on one another: the fixed-width
 * number formats extract the digits and then pad with zeros, and the account digit pads before it
 * applies its weights. The check-digit functions prepare their input and pass it to a CheckDigit
 * set up with the weights and the treatment of non-digits each case needs.
 */
#include "foundation/Rotinas.h"

#include "foundation/U_KAVRO.h"

#include "platform/types/AccentFolding.h"
#include "platform/types/CheckDigit.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>

// --- Text -------------------------------------------------------------------

QString ExtraiNumeros(const QString &Texto)
{
    // Only ASCII 0 to 9 pass; signs, separators and digits of other scripts are dropped, so
    // "-1.234,50" gives "123450".
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

QString RemoveEspacosDireita(const QString &Texto)
{
    qsizetype n = Texto.size();
    while (n > 0 && Texto[n - 1] == u' ')
        --n;
    return Texto.left(n);
}

QString RemoveEspacosEsquerda(const QString &Texto)
{
    qsizetype i = 0;
    while (i < Texto.size() && Texto[i] == u' ')
        ++i;
    return Texto.mid(i);
}

QString RemoveEspacos(const QString &Texto)
{
    return RemoveEspacosEsquerda(RemoveEspacosDireita(Texto));
}

QString RepeteCaractere(QChar Caractere, int Quantidade)
{
    // A zero or negative count gives an empty text. The padding functions rely on this when the
    // text is already longer than the requested size.
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

QString RepeteTexto(const QString &Texto, int Quantidade)
{
    return Quantidade > 0 ? Texto.repeated(Quantidade) : QString();
}

QString GeraEspacos(int Quantidade)
{
    return RepeteCaractere(u' ', Quantidade);
}

QString CompletaEspacosEsquerda(const QString &Texto, int Tamanho)
{
    return RepeteCaractere(u' ', Tamanho - int(Texto.size())) + RemoveEspacos(Texto);
}

QString CompletaZerosEsquerda(const QString &Texto, int Tamanho)
{
    // The fill is counted on the untrimmed text: " 12" with Tamanho 5 has length 3, so two zeros
    // go before "12" and the result is "0012", four characters.
    return RepeteCaractere(u'0', Tamanho - int(Texto.size())) + RemoveEspacos(Texto);
}

QString SubstituiCaractere(const QString &Texto, QChar Antigo, QChar Novo)
{
    QString r = Texto;
    r.replace(Antigo, Novo);
    return r;
}

QString RemoveTrecho(const QString &Texto, int Indice, int Quantidade)
{
    // A position outside the text, or nothing to remove, returns the text unchanged.
    if (Indice < 1 || Indice > Texto.size() || Quantidade <= 0)
        return Texto;
    QString r = Texto;
    // Indice counts from 1 and QString from 0: ("ABCDE", 2, 3) gives "AE". A count that runs past
    // the end removes up to the end.
    r.remove(Indice - 1, Quantidade);
    return r;
}

QString RemoveAcentos(const QString &Texto)
{
    return FoldAccents(Texto);
}

QString RetornaMesExtenso(int Mes)
{
    static const char16_t *const nomes[12] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                              u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                              u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    // A month outside 1 to 12 gives an empty text and keeps the index inside the table.
    if (Mes < 1 || Mes > 12)
        return QString();
    return QString::fromUtf16(nomes[Mes - 1]);
}

TDataHoraDecodificada DecodificaDataHora(DateTime DataHora)
{
    const QDateTime q = DataHora.toQDateTime();
    TDataHoraDecodificada r;
    r.Ano = std::uint16_t(q.date().year());
    r.Mes = std::uint16_t(q.date().month());
    r.Dia = std::uint16_t(q.date().day());
    r.Hora = std::uint16_t(q.time().hour());
    r.Minuto = std::uint16_t(q.time().minute());
    r.Segundo = std::uint16_t(q.time().second());
    r.Milissegundo = std::uint16_t(q.time().msec());
    return r;
}

namespace {

// The digits are read as one double-precision number: exact up to 15 digits,
// and a longer string gives a longer (never cut) result.
QString formataNumeroDigitos(const QString &Texto, int Digitos)
{
    const QString digitos = ExtraiNumeros(Texto);
    // Without any digit the result is all zeros, so the field still has its full width.
    if (digitos.isEmpty())
        return QString(Digitos, u'0');
    // Going through the number drops leading zeros, which the padding then restores to the exact
    // width: "00.123" gives 123 and, with 8 digits, "00000123".
    const QString numero = QString::number(digitos.toDouble(), 'f', 0);
    return CompletaZerosEsquerda(numero, Digitos);
}

} // namespace

QString FormataNumero15Digitos(const QString &Texto) { return formataNumeroDigitos(Texto, 15); }
QString FormataNumero8Digitos(const QString &Texto) { return formataNumeroDigitos(Texto, 8); }

double ConverteTextoValor(const QString &Texto, double Padrao)
{
    // The thousands separator of the machine's format is dropped first, so
    // "1.234,56" reads as 1234.56 under the Brazilian format; the same rule
    // serves a machine whose decimal separator is the point.
    const FormatSettings &fs = DefaultFormatSettings();
    QString t = Texto;
    // The separator is removed wherever it stands, not just between groups of three: under the
    // Brazilian format "1.5" reads as 15.
    t.remove(fs.ThousandSeparator);
    try {
        return StrToFloat(t);
    } catch (const EConvertError &) {
        // Only a conversion error becomes Padrao; other exceptions reach the caller.
        return Padrao;
    }
}

QString RetornaCaminhoModulo()
{
    Dl_info info;
    std::memset(&info, 0, sizeof info);
    // The function passes its own address, so the loader answers with the module that contains
    // this code, which may be a library and not the running program. A failed lookup gives an
    // empty text.
    if (dladdr(reinterpret_cast<void *>(&RetornaCaminhoModulo), &info) == 0 || !info.dli_fname)
        return QString();
    // The loader's name may be relative; it is then resolved against the current directory.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// --- Check digits -------------------------------------------------------------

namespace {

// Boleto bar code: weights 2..9 from position 44 leftwards over the 43
// positions other than 5; the remainders 0, 1 and 10 give the digit 1.
CheckDigit digitoCodigoBarras(CheckDigit::NonDigits naoDigitos)
{
    return CheckDigit::modulo11(9).nonDigits(naoDigitos).mapping({{0, "1"}, {1, "1"}, {10, "1"}});
}

int valorDigito(QChar c) { return StrToInt(QString(c)); }

} // namespace

int CalculaDigitoCodigoBarras(const QString &CodigoBarras)
{
    // Blanks are trimmed, a long code is cut to 44 positions and a short one is filled with zeros
    // on the right, so the positions already present keep their places.
    QString codigo = RemoveEspacos(CodigoBarras).left(44);
    codigo = codigo.leftJustified(44, u'0');
    // Index 4, the check digit's own place, is left out, so whatever the caller put there does not
    // affect the result.
    return digitoCodigoBarras(CheckDigit::NonDigits::AsZero).digitValue(codigo.left(4) + codigo.mid(5));
}

bool ValidaCodigoBarras(const QString &CodigoBarras)
{
    // Unlike the calculation, validation neither trims nor fills: the text must have exactly 44
    // characters, which also makes index 4 valid to read.
    if (CodigoBarras.size() != 44)
        return false;
    const int calculado =
        digitoCodigoBarras(CheckDigit::NonDigits::Fail).digitValue(CodigoBarras.left(4) + CodigoBarras.mid(5));
    return calculado == valorDigito(CodigoBarras[4]);
}

bool ValidaLinhaDigitavel(const QString &Linha)
{
    if (Linha.size() != 47)
        return false;
    const CheckDigit campo = CheckDigit::modulo10();
    struct Campo { int inicio, tamanho; };
    bool certo = true;
    // Each field is followed by its digit: indexes 0 to 8 are checked against 9, 10 to 19 against
    // 20, and 21 to 30 against 31. With "&& certo" on the right, the later fields are still
    // calculated after one has failed.
    for (const Campo c : {Campo{0, 9}, Campo{10, 10}, Campo{21, 10}})
        certo = (campo.digitValue(QStringView(Linha).mid(c.inicio, c.tamanho)) ==
                 valorDigito(Linha[c.inicio + c.tamanho])) && certo;
    return certo;
}

// The seven weights are laid from the left, so the number must first be filled to seven digits:
// "123" becomes "0000123", and 1, 2 and 3 meet the weights 4, 3 and 2.
QString CalculaDigitoAgenciaConta(const QString &Numero)
{
    // Remainders 0 and 1 give 0.
    return CheckDigit({2, 7, 6, 5, 4, 3, 2}, 11)
        .fromLeft()
        .nonDigits(CheckDigit::NonDigits::AsZero)
        .digit(CompletaZerosEsquerda(Numero, 7));
}

QString CalculaModulo11(const QString &Numero, int PesoMaximo, bool Resto)
{
    const CheckDigit regra = CheckDigit::modulo11(PesoMaximo);
    // Resto asks for the bare remainder of the weighted sum, for callers that apply their own rule
    // to turn it into a digit.
    if (Resto)
        return QString::number(regra.remainder(Numero));
    return regra.digit(Numero);
}

int CalculaDigitoVerificador(const QString &Numero, int Modulo)
{
    // Non-digits are skipped, so "12.3-4" is calculated as "1234".
    if (Modulo == 10)
        return CheckDigit::modulo10().nonDigits(CheckDigit::NonDigits::Skip).digitValue(Numero);
    if (Modulo == 11)
        return CheckDigit::modulo11(9).nonDigits(CheckDigit::NonDigits::Skip).digitValue(Numero);
    // An unsupported Modulo returns 0, which the caller cannot tell from a calculated digit 0.
    return 0;
}
