#pragma once

// Private to the engine: the notation the bank units are written in.
//
//   F(x, n)   right-aligned, zero-filled on the left, rightmost n kept
//   L0(x, n)  left-aligned, zero-filled on the right, first n kept
//   S(x, n)   right-aligned, blank-filled
//   L(x, n)   left-aligned, blank-filled
//
// A field is fitted straight into the text being built: joining fields with %
// (QStringBuilder) makes one allocation per bar-code field, which keeps the
// engine fast enough for batch runs of thousands of titles.

#include "boleto/engine/bolCobranca.h"

#include "platform/types/CheckDigit.h"

#include <QStringBuilder>
#include <QVarLengthArray>

struct bolCampo {
    QStringView Valor;
    int Largura;
    bool Esquerda;
    char16_t Preenchimento;

    operator QString() const;
};

// Writes exactly ALargura characters at AOut (FormatarTexto's rule).
void FormatarTextoEm(QStringView ATexto, int ALargura, bool AAlinharEsquerda, QChar APreenchimento,
                     QChar *AOut);

inline bolCampo F(QStringView x, int n)
{
    return {x, n, false, u'0'};
}
inline bolCampo L0(QStringView x, int n)
{
    return {x, n, true, u'0'};
}
inline bolCampo S(QStringView x, int n)
{
    return {x, n, false, u' '};
}
inline bolCampo L(QStringView x, int n)
{
    return {x, n, true, u' '};
}

// F(x, n) of a text that is already all digits and fits, the usual case, is
// written here; anything else goes through FormatarTexto's rule.
inline void FitarCampo(const bolCampo &c, QChar *out)
{
    const QChar *v = c.Valor.data();
    const qsizetype len = c.Valor.size();
    if (!c.Esquerda && c.Preenchimento == u'0' && len <= c.Largura) {
        bool digitos = true;
        for (qsizetype i = 0; i < len && digitos; ++i)
            digitos = v[i].unicode() >= u'0' && v[i].unicode() <= u'9';
        if (digitos) {
            const qsizetype zeros = c.Largura - len;
            for (qsizetype i = 0; i < zeros; ++i)
                out[i] = QChar(u'0');
            std::copy(v, v + len, out + zeros);
            return;
        }
    }
    FormatarTextoEm(c.Valor, c.Largura, c.Esquerda, QChar(c.Preenchimento), out);
}

inline bolCampo::operator QString() const
{
    QString s(Largura, Qt::Uninitialized);
    FitarCampo(*this, s.data());
    return s;
}

template <> struct QConcatenable<bolCampo> {
    using type = bolCampo;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const bolCampo &c) { return c.Largura; }
    static void appendTo(const bolCampo &c, QChar *&out)
    {
        FitarCampo(c, out);
        out += c.Largura;
    }
};

// Check digits as numbers, for the rules that join or compare them. Each bank
// names the parameter set it uses through these.
int M10(QStringView x);           // DigitoModulo10
int M11(QStringView x, int base); // DigitoModulo11, digit
int R11(QStringView x, int base); // DigitoModulo11, remainder
int A11(QStringView x, int base); // DigitoModulo11Alternativo, digit
int Rural10(QStringView x);       // DigitoModulo10Rural, remainder
int Sicoob11(QStringView x);      // bank 756: weights 3,1,9,7 from the left

// The same for a text being built with %: the fields are fitted into a buffer
// on the stack, so computing a digit allocates nothing.
template <typename A, typename B>
QStringView NaPilha(const QStringBuilder<A, B> &texto, QVarLengthArray<QChar, 64> &buffer)
{
    using C = QConcatenable<QStringBuilder<A, B>>;
    buffer.resize(C::size(texto));
    QChar *out = buffer.data();
    C::appendTo(texto, out);
    return QStringView(buffer.data(), out - buffer.data());
}

#define BOL_DIGITO_DO_TEXTO(Rotina)                                                                          \
    template <typename A, typename B, typename... Args>                                                      \
    int Rotina(const QStringBuilder<A, B> &texto, Args... args)                                              \
    {                                                                                                        \
        QVarLengthArray<QChar, 64> buffer;                                                                   \
        return Rotina(NaPilha(texto, buffer), args...);                                                      \
    }                                                                                                        \
    inline int Rotina(const QString &texto, auto... args)                                                    \
    {                                                                                                        \
        return Rotina(QStringView(texto), args...);                                                          \
    }
BOL_DIGITO_DO_TEXTO(M10)
BOL_DIGITO_DO_TEXTO(M11)
BOL_DIGITO_DO_TEXTO(R11)
BOL_DIGITO_DO_TEXTO(A11)
BOL_DIGITO_DO_TEXTO(Rural10)
BOL_DIGITO_DO_TEXTO(Sicoob11)
#undef BOL_DIGITO_DO_TEXTO

inline QChar Dig(int d)
{
    return QChar(char16_t(u'0' + d));
}
// A digit as text without an allocation (static data), for the check digits
// the plug-ins return.
QString DigitoTexto(int d);

// Rule B of the banks that follow Bradesco's portfolio digit: remainder 0 gives
// "0", remainder 1 gives "P", any other r gives 11 - r.
QString DigitoRestoP(int r);

// The text without leading and trailing blanks.
inline QString Aparado(const QString &s)
{
    return s.trimmed();
}
// F(Uso, 7) when Uso is not blank, the layout's default otherwise.
void UsoBancoSeInformado(const QString &AUso, QString &AUsoBanco);
// w of the assignor-code box: 7 for shorter codes, else the code's own length.
int LarguraCedente(const QString &ACodigoCedente);

// Shortcuts into the title's account and assignor.
inline const TbolContaBancaria &Conta(const TbolTitulo &t)
{
    return t.Cedente.ContaBancaria;
}
