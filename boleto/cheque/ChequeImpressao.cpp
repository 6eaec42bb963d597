/*
 * Lays out cheque faces, versos and copy sheets as text at fixed character positions.
 * LinhasExtensoCheque spells the amount and splits it through Varre, and EscreveFaces writes the
 * result with the payee, date and figures where the bank's LeiauteCheque puts them. EscreveVersos
 * spreads a text such as TextoVerso builds over up to six lines. The copies never touch the
 * printer: LinhasCopias returns plain lines and ArquivoCopias encodes them. The writers neither
 * open nor close the document, so the caller does that around them.
 */
#include "boleto/cheque/ChequeImpressao.h"

#include "boleto/matricial/ImpressaoDuplicatas.h"
#include "foundation/Extenso.h"
#include "foundation/Rotinas.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Format.h"

namespace {

// A line of the amount in words: W's characters from `inicio` up to `ultima`.
// The first position past the end of W is counted as a blank; at the second
// one the line is closed with "*" up to `limite` and ")".
struct Varredura {
    QString texto;
    // Next position, counted from 1. After a close with asterisks it is limite + 2, and the caller
    // sizes the second line's filler from it.
    int p = 0;
    bool fechada = false;
};

// With 20 characters of words, inicio 1 and both ends at 55, position 21 passes without adding
// anything, position 22 adds 33 asterisks and the ")", and p ends at 57. Words that reach ultima,
// or stop one position before it, leave the line open.
Varredura Varre(const QString &palavras, int inicio, int ultima, int limite)
{
    Varredura v;
    v.p = inicio;
    int alemDoFim = 0;
    while (v.p <= ultima) {
        if (v.p <= palavras.size()) {
            v.texto += palavras.at(v.p - 1);
            ++v.p;
            continue;
        }
        if (++alemDoFim == 1) {
            ++v.p;
            continue;
        }
        if (v.p + 1 <= limite) {
            v.texto += QString(limite - v.p, u'*');
            v.p = limite + 2;
        } else {
            v.p += 1;
        }
        v.texto += u')';
        v.fechada = true;
        break;
    }
    return v;
}

// Both ends are included: 57 to 110 gives 54 asterisks. A reversed range gives an empty text.
QString Asteriscos(int de, int ate)
{
    return ate >= de ? QString(ate - de + 1, u'*') : QString();
}

QString ValorFormatado(Currency valor)
{
    return FormatCurr(QStringLiteral("###,###,##0.00"), valor);
}

} // namespace

ExtensoCheque LinhasExtensoCheque(Currency valor, bool imprimirValor)
{
    const QString palavras = MaiusculasAscii(TExtenso().GetExtenso(valor.toDouble()));
    ExtensoCheque e;
    if (!imprimirValor) {
        const Varredura l1 = Varre(palavras, 1, 55, 55);
        e.linha1 = u'(' + l1.texto;
        // A closed first line has used up the words, so the second is only filler in parentheses.
        // Otherwise reading resumes at 56, and words past position 110 are dropped.
        e.linha2 = l1.fechada ? u'(' + Asteriscos(l1.p, 110) + u')' : Varre(palavras, 56, 110, 110).texto;
        return e;
    }
    const QString v = ValorFormatado(valor);
    const int n = int(v.size());
    // The figures take room from the words: for "1.234,56" n is 8, so up to 44 characters follow
    // an 11-character prefix and the line keeps to 55. The second line then resumes at 53 - n,
    // here 45.
    const Varredura l1 = Varre(palavras, 1, 52 - n, 52 - n);
    e.linha1 = QStringLiteral("(%1)(").arg(v) + l1.texto;
    e.linha2 = l1.fechada ? u'(' + Asteriscos(l1.p, 110 - n) + u')' : Varre(palavras, 53 - n, 110, 107 - n).texto;
    return e;
}

QString NominalCheque(const QString &nominal)
{
    return nominal.size() >= 55 ? nominal : nominal + QString(55 - nominal.size(), u'*');
}

QString CidadeDataCheque(const QString &cidade, DateTime data)
{
    int ano = 0, mes = 0, dia = 0;
    data.decodeDate(ano, mes, dia);
    // The year is left out because EscreveFaces writes it at a position of its own.
    return QStringLiteral("%1, %2    %3").arg(cidade, QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')),
                                              RetornaMesExtenso(mes));
}

QString ValorCheque(Currency valor)
{
    return QStringLiteral("(%1)").arg(ValorFormatado(valor));
}

void FormularioCheque(MatrixPrinter &impressora, const LeiauteCheque &leiaute, bool espacamentoDoBanco)
{
    // Starts from the current setup so that settings not named here survive, including the line
    // spacing when espacamentoDoBanco is false.
    MatrixPageSetup s = impressora.pageSetup();
    s.columns = leiaute.largura * leiaute.quantidadeCheques;
    s.lines = leiaute.quantidadeLinhas;
    s.pitch = 10;
    if (espacamentoDoBanco)
        s.linesPerInch = leiaute.oitavos ? 8 : 6;
    impressora.setPageSetup(s);
}

void EscreveFaces(MatrixPrinter &impressora, const LeiauteCheque &leiaute, const QList<FaceCheque> &faces)
{
    // At least 1, since the slot counter below is taken modulo this value.
    const int porFolha = std::max(leiaute.quantidadeCheques, 1);
    int k = 0;
    bool folhaCheia = false;
    for (const FaceCheque &f : faces) {
        // The page break waits for the next face, so a last sheet that is exactly full is not
        // followed by an empty one. With two cheques of 80 columns to a sheet, the offsets run 0,
        // 80, then 0 on a new page.
        if (folhaCheia)
            impressora.newPage();
        const int deslocamento = k * leiaute.largura;
        const ExtensoCheque extenso = LinhasExtensoCheque(f.valor, f.imprimirValor);
        impressora.write(leiaute.linhaValor, leiaute.colunaValor + deslocamento, ValorCheque(f.valor));
        impressora.write(leiaute.linhaExtenso1, leiaute.colunaExtenso1 + deslocamento, extenso.linha1);
        impressora.write(leiaute.linhaExtenso2, leiaute.colunaExtenso2 + deslocamento, extenso.linha2);
        impressora.write(leiaute.linhaNominal, leiaute.colunaNominal + deslocamento, NominalCheque(f.nominal));
        impressora.write(leiaute.linhaData, leiaute.colunaData + deslocamento, CidadeDataCheque(f.cidade, f.data));
        impressora.write(leiaute.linhaAno, leiaute.colunaAno + deslocamento, QString::number(f.data.year()));
        k = (k + 1) % porFolha;
        folhaCheia = k == 0;
    }
}

QString TextoVerso(const QList<TituloVerso> &titulos)
{
    QStringList itens;
    for (const TituloVerso &t : titulos) {
        const bool semNumeroBanco = t.numeroTituloBanco == QLatin1String(".") || t.numeroTituloBanco == QLatin1String("-");
        itens << t.especie + u'-' + (semNumeroBanco ? t.numeroTitulo : t.numeroTituloBanco);
    }
    return itens.join(QStringLiteral(", "));
}

void EscreveVersos(MatrixPrinter &impressora, const LeiauteCheque &leiaute, const QStringList &textos)
{
    const int porFolha = std::max(leiaute.quantidadeCheques, 1);
    int k = 0;
    bool folhaCheia = false;
    for (const QString &texto : textos) {
        // Skipped before the page break and the slot count, so an empty text can cause neither a
        // gap nor a new sheet.
        if (texto.isEmpty())
            continue;
        if (folhaCheia)
            impressora.newPage();
        const int c = k * leiaute.largura + 5;
        impressora.write(leiaute.linhaExtenso1, c, QStringLiteral("Este cheque destina-se ao pagamento de: "));
        impressora.write(leiaute.linhaExtenso1, k * leiaute.largura + 46, texto.left(20));
        // Characters 21-80, 81-140 ... 261-320 on the five lines below.
        for (int i = 0; i < 5 && texto.size() > 20 + 60 * i; ++i)
            impressora.write(leiaute.linhaExtenso1 + 1 + i, c, texto.mid(20 + 60 * i, 60));
        k = (k + 1) % porFolha;
        folhaCheia = k == 0;
    }
}

QStringList LinhasCopias(const QList<CopiaCheque> &copias, int primeiraCopia)
{
    QStringList l;
    const auto brancos = [](int n) { return QString(n, u' '); };
    int numero = primeiraCopia - 1;
    for (const CopiaCheque &c : copias) {
        if (c.titulos.isEmpty())
            continue;
        // Counted after the skip, so cheques without titles leave no hole in the numbering.
        ++numero;
        int parte = 1;
        const QString palavras = MaiusculasAscii(TExtenso().GetExtenso(c.valor.toDouble()));
        const QString linhaBanco = brancos(12) + c.nomeBanco.left(40);
        const QString linhaAgencia = brancos(12) + c.agencia + brancos(44) + FormatDateTime(QStringLiteral("dd/mm/yyyy"), c.data);
        const QString linhaNominal = brancos(29) + c.nominal.left(45);
        const QString linhaIgual = brancos(5) + QString(69, u'=');

        // Twelve heading lines; the blank count at the end of the copy relies on that number. The
        // words take 65 characters on one line and up to 100 on the next.
        l << brancos(46) + QStringLiteral("Copia: %1/%2").arg(numero).arg(parte) << linhaBanco << linhaAgencia << QString()
          << QString()
          << brancos(8) + c.documento.rightJustified(10) + brancos(30) + FormatCurr(QStringLiteral("#,###,##0.00"), c.valor)
          << QString() << brancos(7) + palavras.mid(0, 65) << brancos(7) + palavras.mid(65, 100) << QString()
          << linhaNominal << linhaIgual;
        int naParte = 0;
        for (qsizetype i = 0; i < c.titulos.size(); ++i) {
            // Breaks before titles 15, 29 and so on, never after the last one, so exactly 14
            // titles stay on one part.
            if (i > 0 && i % 14 == 0) {
                ++parte;
                l << QString() << QString() << QString() << QString() << QStringLiteral("       CONTINUA NA PROXIMA COPIA")
                  << QString() << QString() << QString();
                l << QStringLiteral("       CONTINUACAO DA COPIA ANTERIOR         Copia: %1/%2").arg(numero).arg(parte)
                  << linhaBanco << linhaAgencia;
                for (int e = 0; e < 8; ++e)
                    l << QString();
                l << linhaNominal << linhaIgual;
                naParte = 0;
            }
            const TituloCopia &t = c.titulos[i];
            l << brancos(3) + t.especie.rightJustified(5) + u' ' + t.numeroTitulo.rightJustified(8) + u' ' + t.razaoSocial
                     + u' ' + FormatCurr(QStringLiteral("#,###,##0.00"), t.valorLiquido).rightJustified(12);
            ++naParte;
        }
        // Pads the last part to 34 lines. Three titles give 12 heading lines, 3 titles and 19
        // blanks; with 20 titles the second part has 13 heading lines, 6 titles and 15 blanks. A
        // changed heading needs these totals changed too.
        const int vazias = c.titulos.size() < 15 ? 22 - naParte : 21 - naParte;
        for (int e = 0; e < vazias; ++e)
            l << QString();
    }
    return l;
}

QByteArray ArquivoCopias(const QList<CopiaCheque> &copias, int primeiraCopia)
{
    QByteArray bytes;
    for (const QString &linha : LinhasCopias(copias, primeiraCopia)) {
        // Windows-1252 agrees with Latin-1 on every letter the texts carry.
        for (QChar ch : linha)
            bytes += ch.unicode() <= 0xFF && (ch.unicode() < 0x80 || ch.unicode() >= 0xA0) ? char(ch.unicode()) : '?';
        bytes += "\r\n";
    }
    return bytes;
}
