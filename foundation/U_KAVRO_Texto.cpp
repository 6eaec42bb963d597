/*
 * Cleans and scrambles text and checks the document numbers, access keys and e-mail addresses that
 * users type. The scrambler chains each character to the code before it and to a repeating key, so
 * reading a text back needs the same key and configuration. The document checks first reduce the
 * input to plain digits and then compare its check digits, while state registrations are handed to
 * a library loaded for the call. Results differ in kind: the access key check returns a message
 * that is empty on success, the registration check an integer code, and the others a bool.
 */
#include "foundation/U_KAVRO.h"
#include "foundation/U_KAVRO_p.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/Rotinas.h"
#include "platform/types/CheckDigit.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <dlfcn.h>

#include <algorithm>

QString RetornaNomeMes(int Mes) { return RetornaMesExtenso(Mes); }

QString LimpaLeituraCheque(const QString &Texto)
{
    QString r = Texto;
    r.remove(QRegularExpression(QStringLiteral("[!:<>?Çç]")));
    return r;
}

QString AjustaNomeArquivo(const QString &Texto)
{
    QString r = Texto;
    // Path separators are replaced too, so pass a bare file name and not a path: "a/b:c" becomes
    // "a-b-c".
    for (QChar c : QStringView(u"\"*/:<>?\\|"))
        r.replace(c, u'-');
    return r;
}

// --- Text scrambler -------------------------------------------------------------

namespace {

// Walks the effective key: before each use the position moves to the next
// character, going back to the first after the last.
class CursorChave
{
public:
    // The configured text is added to every key, so a text scrambled under one configuration
    // cannot be read under another.
    explicit CursorChave(const QString &chave)
        : chave_((chave + ConfiguracaoImplantacao(CONFIG_CHAVE_EMBARALHA)).toLatin1())
    {
    }
    int proximo()
    {
        pos_ = (pos_ + 1) % chave_.size();
        // The cast keeps bytes above 127 positive where char is signed; a negative value would
        // push the XOR outside 0 to 255.
        return static_cast<unsigned char>(chave_[pos_]);
    }

private:
    QByteArray chave_;
    // Starts at -1 because proximo() moves before reading, so the first use takes character 0. A
    // key of three characters gives 0, 1, 2, 0.
    qsizetype pos_ = -1;
};

// The fixed width of two digits, 10 as "0A", is what lets mode D read the text in steps of two.
QString hexa2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

// Hexadecimal digits only: Qt's reading would also take a sign or a blank
// around the digits ("A1 2" would pass for A1, 02).
int leHexa(const QString &par)
{
    // The test for an empty text is needed because all_of is true for an empty range.
    const bool hexa = !par.isEmpty() && std::all_of(par.begin(), par.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    });
    if (!hexa)
        throw EConvertError(QStringLiteral("'$%1' não é um valor inteiro válido").arg(par));
    return par.toInt(nullptr, 16);
}

} // namespace

// Mode "E" scrambles and "D" restores; another mode gives a null string and no error. The output
// is a starting code followed by one code per character, two hexadecimal digits each.
QString EmbaralhaTexto(const QString &Modo, const QString &Texto, const QString &Chave)
{
    if (Modo == QLatin1String("E")) {
        CursorChave chave(Chave);
        // The random start makes the same text come out different at each call. It is written
        // first because D needs it to undo the first character.
        int s = int(QRandomGenerator::global()->bounded(256));
        QString r = hexa2(s);
        for (char ch : Texto.toLatin1()) {
            // The remainder is at most 254 and the key at most 255, so the XOR stays within one
            // byte and fits two digits.
            s = ((s + static_cast<unsigned char>(ch)) % 255) ^ chave.proximo();
            r += hexa2(s);
        }
        return r;
    }
    if (Modo == QLatin1String("D")) {
        if (Texto.size() < 4)
            throw EConvertError(QStringLiteral("'%1' não é um texto embaralhado válido").arg(Texto));
        CursorChave chave(Chave);
        int s = leHexa(Texto.mid(0, 2));
        QString r;
        for (qsizetype i = 2; i < Texto.size(); i += 2) {
            const int v = leHexa(Texto.mid(i, 2));
            // Undoing the XOR leaves the sum modulo 255, from which the previous code is
            // subtracted. With s = 200 and "A" (65), E computes 265 % 255 = 10; here 10 is not
            // above 200, so 10 - 200 + 255 = 65.
            const int d = v ^ chave.proximo();
            // Sums are taken modulo 255, so after a state of 255 the code 255
            // comes out as 0; no text holds a code 0 (it reads back as 255).
            const int codigo = s < d ? d - s : d - s + 255;
            r += QChar(char16_t(codigo == 0 ? 255 : codigo));
            // The chain goes on with the code as read, before the XOR is undone, just as E carries
            // on the value it wrote.
            s = v;
        }
        return r;
    }
    return QString();
}

// --- Document checks ------------------------------------------------------------

const CheckDigit &DigitoChaveAcesso()
{
    static const CheckDigit regra = CheckDigit::modulo11(9);
    return regra;
}

// An empty result means the key is accepted. Length comes first because the later steps cut the
// key at fixed positions, then the check digit; with no CNPJ given the comparison with the typed
// data is skipped.
QString ValidaChaveAcesso(const QString &Chave, int UF, const QString &CNPJ, DateTime DataEmissao,
                          int Modelo, int Serie, int Numero, const QString &CNPJ2)
{
    const QString fimLinha = QStringLiteral("\r\n");
    if (Chave.size() != 44)
        return QStringLiteral("Chave de Acesso deve possuir 44 dígitos") + fimLinha;
    if (DigitoChaveAcesso().digit(Chave.left(43)) != Chave.mid(43, 1))
        return QStringLiteral("Chave de Acesso Inválida!") + fimLinha;
    if (CNPJ.isEmpty())
        return QString();

    QString achados;
    // Collects instead of returning, so the user sees all the differences in one message.
    auto confere = [&](bool diferente, const char16_t *mensagem) {
        if (diferente)
            achados += QString::fromUtf16(mensagem) + fimLinha;
    };
    confere(StrToInt(Chave.mid(0, 2)) != UF, u"   Estado inválido");
    // Compared as text, which works because "mm" and "yy" give two digits, as in the key.
    confere(Chave.mid(4, 2) != FormatDateTime(QStringLiteral("mm"), DataEmissao), u"   Mês Inválido");
    confere(Chave.mid(2, 2) != FormatDateTime(QStringLiteral("yy"), DataEmissao), u"   Ano Inválido");
    // Series 890 to 899 are issued without the issuer's CNPJ in the key.
    const int serieChave = StrToIntDef(Chave.mid(22, 3), -1);
    const QString cnpjChave = Chave.mid(6, 14);
    confere(cnpjChave != CompletaZerosEsquerda(CNPJ, 14) && !CNPJ2.isEmpty() && cnpjChave != CNPJ2 &&
                !(serieChave >= 890 && serieChave <= 899),
            u"   CNPJ/CPF inválido");
    confere(StrToInt(Chave.mid(20, 2)) != Modelo, u"   Modelo inválido");
    confere(StrToInt(Chave.mid(22, 3)) != Serie, u"   Série inválida");
    confere(StrToInt(Chave.mid(25, 9)) != Numero, u"   Número inválido");

    if (achados.isEmpty())
        return QString();
    return QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") + fimLinha +
           achados + QStringLiteral("Por Favor Corrija a Informação e Tente Novamente!");
}

int ConsultaBibliotecaInscricao(const char *Biblioteca, const QString &Inscricao, const QString &UF)
{
    void *biblioteca = dlopen(Biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca)
        throw Exception(QStringLiteral("DllInscE32.Dll Checagem Inscrição Estadual não carregada"));
    using Consiste = int (*)(const char *, const char *);
    // dlsym returns an untyped address, so the compiler cannot check that Consiste matches the
    // library's function.
    auto consiste = reinterpret_cast<Consiste>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
    if (!consiste) {
        dlclose(biblioteca);
        throw Exception(
            QStringLiteral("Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"));
    }
    const QByteArray inscricao = Inscricao.toLatin1();
    const QByteArray uf = UF.toLatin1();
    const int resposta = consiste(inscricao.constData(), uf.constData());
    // Closed only after the call, since consiste points into the library.
    dlclose(biblioteca);
    return resposta;
}

int ValidaInscricaoEstadual(const QString &Inscricao, const QString &UF)
{
    // An exempt registration answers 0 without loading the library. The match is exact, so
    // "isento" goes on to it.
    if (Inscricao == QLatin1String("ISENTO"))
        return 0;
    QString semPontos = Inscricao;
    semPontos.remove(u'.');
    return ConsultaBibliotecaInscricao(BIBLIOTECA_INSCRICAO_ESTADUAL, semPontos, UF);
}

namespace {

// The digits of a document typed with its mask's punctuation; empty when it
// holds anything else.
QString DigitosDocumento(const QString &Documento)
{
    QString d;
    for (QChar c : Documento) {
        // isDigit() also accepts digits of other scripts; the limit of 128 keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            d += c;
        else if (c != u'.' && c != u'-' && c != u'/' && c != u' ')
            return {};
    }
    return d;
}

// The last two digits of d are the check digits of the ones before them.
bool ConfereDigitos(const QString &d, const CheckDigit &primeiro, const CheckDigit &segundo)
{
    // Needs at least two digits, which the callers ensure by testing the size first. For 11
    // digits, the first 9 are checked against the tenth and the first 10 against the last.
    const qsizetype corpo = d.size() - 2;
    return primeiro.digit(QStringView(d).left(corpo)) == d.mid(corpo, 1)
           && segundo.digit(QStringView(d).left(corpo + 1)) == d.mid(corpo + 1, 1);
}

} // namespace

bool ValidaCPF(const QString &CPF)
{
    // Weights 2 to 10 (then 2 to 11) from the right; a result of 10 or 11 is 0.
    static const CheckDigit primeiro = CheckDigit::modulo11(10);
    static const CheckDigit segundo = CheckDigit::modulo11(11);
    // For 111.444.777-35 the first sum is 162, remainder 8 by 11, digit 3; the second is 204,
    // remainder 6, digit 5.
    const QString d = DigitosDocumento(CPF);
    return d.size() == 11 && ConfereDigitos(d, primeiro, segundo);
}

bool ValidaCNPJ(const QString &CNPJ)
{
    // Weights 2 to 9 from the right, starting again at 2.
    static const CheckDigit digito = CheckDigit::modulo11(9);
    const QString d = DigitosDocumento(CNPJ);
    return d.size() == 14 && ConfereDigitos(d, digito, digito);
}

bool ValidaCaracteresEmail(const QString &Texto)
{
    // An empty text passes, so ValidaEmail tests the size of both parts itself.
    for (QChar c : Texto) {
        const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digito = c >= u'0' && c <= u'9';
        if (!letra && !digito && c != u'-' && c != u'.' && c != u'_')
            return false;
    }
    return true;
}

bool ValidaEmail(const QString &Email)
{
    // A blank address counts as valid, so a field that must be filled in needs its own test.
    if (Email.trimmed().isEmpty())
        return true;
    // The split is at the first @; a second one falls in the domain and is refused by the
    // character check.
    const qsizetype arroba = Email.indexOf(u'@');
    if (arroba < 0)
        return false;
    const QString local = Email.left(arroba);
    const QString dominio = Email.mid(arroba + 1);
    if (local.isEmpty() || dominio.size() < 5)
        return false;
    // Only the first dot is measured, and two characters must follow it: "ab.cd" passes with 3 <=
    // 3, "abc.d" fails with 4 > 3.
    const qsizetype ponto = dominio.indexOf(u'.');
    // 1-based position of the first dot at most the domain's length minus 2.
    if (ponto < 0 || ponto + 1 > dominio.size() - 2)
        return false;
    return ValidaCaracteresEmail(local) && ValidaCaracteresEmail(dominio);
}
