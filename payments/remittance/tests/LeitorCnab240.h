#pragma once

// An independent reader of CNAB 240 remittance files for the tests: it knows
// the FEBRABAN frame (not the code under test) and checks every line's length
// and ending, the record types, the lote numbering, the record numbers inside
// each lote, and the lote and file trailers' counts and sums.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace leitor {

// Where a layout departs from the FEBRABAN frame: Itaú's tribute lotes and
// segments; Real's slips summed by their nominal value (positions 100-114);
// Santander's OCT segment I (value in 113-127); HSBC's records numbered per
// item (B and D repeat their A's number), values in 13 positions and the lote
// trailer's sum in 27-41.
enum class Banco { Febraban, Itau, Real, Santander, HSBC };

// The lines of a file without their endings; a line or file not ended by
// CR LF is a problem.
inline QStringList LinhasCrLf(const QByteArray &bytes, QStringList &problemas)
{
    if (!bytes.endsWith("\r\n"))
        problemas << QStringLiteral("o arquivo não termina em CR LF");
    QList<QByteArray> partes = bytes.split('\n');
    if (!partes.isEmpty() && partes.last().isEmpty())
        partes.removeLast();
    QStringList linhas;
    for (int i = 0; i < partes.size(); ++i) {
        if (!partes[i].endsWith('\r'))
            problemas << QStringLiteral("linha %1: sem CR antes do LF").arg(i + 1);
        linhas << QString::fromLatin1(partes[i].chopped(partes[i].endsWith('\r') ? 1 : 0));
    }
    return linhas;
}

// A utility or tax bill (44 digits starting with "8", or its 48-digit
// digitable line, 11 digits and a check digit per field): its check digits,
// modulo 10 when the third digit is 6 or 7, else modulo 11 (remainders 0 and
// 1 give 0), and, for an effective value (third digit 6 or 8), the value of
// its positions 5-15 against the segment's amount in cents.
inline QStringList ConfereArrecadacao(const QString &codigo, std::int64_t valor)
{
    auto digito = [](const QString &d, bool modulo10) {
        int soma = 0;
        for (int i = 0, peso = 2; i < d.size(); ++i) {
            const int produto = d[d.size() - 1 - i].digitValue() * peso;
            if (modulo10) {
                soma += produto / 10 + produto % 10;
                peso = peso == 2 ? 1 : 2;
            } else {
                soma += produto;
                peso = peso == 9 ? 2 : peso + 1;
            }
        }
        const int resto = soma % (modulo10 ? 10 : 11);
        return modulo10 ? (10 - resto) % 10 : (resto < 2 ? 0 : 11 - resto);
    };
    QStringList problemas;
    const bool modulo10 = codigo.size() > 2 && (codigo[2] == u'6' || codigo[2] == u'7');
    QString barras = codigo;
    if (codigo.size() == 48) {
        barras.clear();
        for (int campo = 0; campo < 4; ++campo) {
            const QString parte = codigo.mid(campo * 12, 11);
            if (digito(parte, modulo10) != codigo[campo * 12 + 11].digitValue())
                problemas << QStringLiteral("campo %1 da linha digitável com dígito errado").arg(campo + 1);
            barras += parte;
        }
    }
    if (barras.size() != 44)
        return problemas << QStringLiteral("código de barras de %1 posições").arg(barras.size());
    if (digito(barras.left(3) + barras.mid(4), modulo10) != barras[3].digitValue())
        problemas << QStringLiteral("dígito geral %1 do código de barras errado").arg(barras[3]);
    if ((barras[2] == u'6' || barras[2] == u'8') && barras.mid(4, 11).toLongLong() != valor)
        problemas << QStringLiteral("o código de barras vale %1, o segmento %2").arg(barras.mid(4, 11).toLongLong()).arg(valor);
    return problemas;
}

// The problems found (empty for a sound file).
inline QStringList Confere(const QByteArray &bytes, Banco banco)
{
    QStringList problemas;
    auto problema = [&](int linha, const QString &texto) { problemas << QStringLiteral("linha %1: %2").arg(linha).arg(texto); };
    const QStringList linhas = LinhasCrLf(bytes, problemas);
    auto num = [](const QString &l, int inicio, int tamanho) { return l.mid(inicio - 1, tamanho).toLongLong(); };

    int lotes = 0;
    int loteAtual = 0;
    int registrosLote = 0;
    int proximoRegistro = 0;
    std::int64_t soma = 0;
    bool itemComA = false;
    bool loteTributoItau = false;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString &l = linhas[i];
        const int n = i + 1;
        if (l.size() != 240) {
            problema(n, QStringLiteral("tem %1 posições").arg(l.size()));
            continue;
        }
        const QChar tipo = l[7];
        const QString lote = l.mid(3, 4);
        if (n == 1 && tipo != u'0')
            problema(n, QStringLiteral("o arquivo não começa pelo header"));
        if (tipo == u'0') {
            if (n != 1 || lote != QStringLiteral("0000"))
                problema(n, QStringLiteral("header de arquivo fora do lugar"));
        } else if (tipo == u'1') {
            ++lotes;
            loteAtual = lotes;
            if (num(l, 4, 4) != lotes)
                problema(n, QStringLiteral("lote %1, esperado %2").arg(lote).arg(lotes));
            registrosLote = 1;
            proximoRegistro = 1;
            // Itaú's tribute lotes (forms 16, 17, 18, 22, 25, 27) carry 14-digit sums.
            loteTributoItau = banco == Banco::Itau
                              && QStringList{"16", "17", "18", "22", "25", "27"}.contains(l.mid(11, 2));
            soma = 0;
        } else if (tipo == u'3') {
            if (num(l, 4, 4) != loteAtual)
                problema(n, QStringLiteral("detalhe do lote %1 dentro do lote %2").arg(lote).arg(loteAtual));
            const QChar segmento = l[13];
            const bool mesmoItem = banco == Banco::HSBC && (segmento == u'B' || segmento == u'D');
            const int esperado = mesmoItem ? proximoRegistro - 1 : proximoRegistro;
            if (num(l, 9, 5) != esperado)
                problema(n, QStringLiteral("registro %1, esperado %2").arg(l.mid(8, 5)).arg(esperado));
            if (!mesmoItem)
                ++proximoRegistro;
            ++registrosLote;
            const bool j52 = segmento == u'J' && l.mid(17, 2) == QStringLiteral("52");
            // The value of an item is in its first segment.
            if (segmento == u'A') {
                itemComA = true;
                soma += banco == Banco::HSBC ? num(l, 122, 13) : num(l, 120, 15);
            } else if (segmento == u'J' && !j52) {
                if (!itemComA)
                    soma += banco == Banco::Real   ? num(l, 100, 15)
                            : banco == Banco::HSBC ? num(l, 102, 13)
                                                   : num(l, 153, 15);
            } else if (segmento == u'O') {
                itemComA = false;
                const std::int64_t valor = banco == Banco::Itau ? num(l, 122, 15) : num(l, 108, 15);
                soma += valor;
                // Itaú writes the digitable line (18-65), the others the bar code (18-61).
                const QString codigo = banco == Banco::Itau ? l.mid(17, 48) : l.mid(17, 44);
                if (codigo.startsWith(u'8'))
                    for (const QString &p : ConfereArrecadacao(codigo, valor))
                        problema(n, p);
            } else if (segmento == u'N') {
                itemComA = false;
                if (banco != Banco::Itau) {
                    soma += num(l, 96, 15);
                } else {
                    const QString tributo = l.mid(17, 2);
                    soma += tributo == QStringLiteral("01")   ? num(l, 86, 14)
                            : tributo == QStringLiteral("05") ? num(l, 125, 14)
                            : tributo == QStringLiteral("07") || tributo == QStringLiteral("08") ? num(l, 95, 14)
                                                                                                   : num(l, 106, 14);
                }
            } else if (segmento == u'I' && banco == Banco::Santander) {
                itemComA = false;
                soma += num(l, 113, 15);
            } else if (segmento != u'B' && segmento != u'J' && segmento != u'W'
                       && !(segmento == u'D' && banco == Banco::HSBC)) {
                problema(n, QStringLiteral("segmento %1 desconhecido").arg(segmento));
            }
        } else if (tipo == u'5') {
            ++registrosLote;
            itemComA = false;
            if (num(l, 4, 4) != loteAtual)
                problema(n, QStringLiteral("trailer do lote %1 dentro do lote %2").arg(lote).arg(loteAtual));
            if (num(l, 18, 6) != registrosLote)
                problema(n, QStringLiteral("trailer de lote conta %1 registros, o lote tem %2").arg(l.mid(17, 6)).arg(registrosLote));
            const std::int64_t declarada = loteTributoItau          ? num(l, 24, 14)
                                           : banco == Banco::HSBC ? num(l, 27, 15)
                                                                  : num(l, 24, 18);
            if (declarada != soma)
                problema(n, QStringLiteral("trailer de lote soma %1, os detalhes somam %2").arg(declarada).arg(soma));
            loteAtual = 0;
        } else if (tipo == u'9') {
            if (n != linhas.size() || lote != QStringLiteral("9999"))
                problema(n, QStringLiteral("trailer de arquivo fora do lugar"));
            if (num(l, 18, 6) != lotes)
                problema(n, QStringLiteral("trailer de arquivo conta %1 lotes, o arquivo tem %2").arg(l.mid(17, 6)).arg(lotes));
            if (num(l, 24, 6) != linhas.size())
                problema(n, QStringLiteral("trailer de arquivo conta %1 registros, o arquivo tem %2").arg(l.mid(23, 6)).arg(linhas.size()));
        } else {
            problema(n, QStringLiteral("tipo de registro %1").arg(tipo));
        }
    }
    if (linhas.isEmpty() || linhas.last().mid(7, 1) != QStringLiteral("9"))
        problemas << QStringLiteral("o arquivo não termina pelo trailer");
    return problemas;
}

} // namespace leitor
