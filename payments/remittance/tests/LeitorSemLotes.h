/*
 * Recomputes from the file's bytes what a remittance without lotes should declare, and returns
 * each disagreement as text. The bytes are split into lines, the detail lines are walked once to
 * check their order and add up their values, and the trailer's figures are then compared with that
 * sum and the line counts. The chosen bank sets the line width, the field positions and whether a
 * header is expected. An empty list means no check failed.
 */
#pragma once

// An independent reader of the remittance files without lotes (Citibank,
// Safra, Bradesco PagFor, Unibanco) for the tests: it knows each bank's frame
// (not the code under test) and checks every line's length and ending, the
// record types, the record numbers and the trailer's counts and sums.

#include "LeitorCnab240.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace leitor {

enum class BancoSemLotes { CitiBank, Safra, PagFor, Unibanco };

inline QStringList ConfereSemLotes(const QByteArray &bytes, BancoSemLotes banco)
{
    QStringList problemas;
    auto problema = [&](int linha, const QString &texto) { problemas << QStringLiteral("linha %1: %2").arg(linha).arg(texto); };
    const QStringList linhas = LinhasCrLf(bytes, problemas);
    // Returning here guarantees a last line distinct from the first, which the trailer and header
    // checks below rely on.
    if (linhas.size() < 2)
        return problemas << QStringLiteral("o arquivo tem %1 linhas").arg(linhas.size());
    // Positions count from 1, as in a bank's layout: num(l, 41, 8) reads mid(40, 8). Text that is
    // not a number gives 0, so it surfaces as a mismatch wherever another value is expected.
    auto num = [](const QString &l, int inicio, int tamanho) { return l.mid(inicio - 1, tamanho).toLongLong(); };
    const int n = int(linhas.size());
    const QString &trailer = linhas.last();
    const int largura = banco == BancoSemLotes::CitiBank ? 600
                        : banco == BancoSemLotes::Safra  ? 400
                        : banco == BancoSemLotes::PagFor ? 500
                                                         : 320;
    // Citibank has no header; the others open with "0" and close with "9".
    const int primeiroDetalhe = banco == BancoSemLotes::CitiBank ? 0 : 1;
    std::int64_t soma = 0;
    for (int i = primeiroDetalhe; i < n - 1; ++i) {
        const QString &l = linhas[i];
        // A line of the wrong width is reported but still read, so one bad line can also cause an
        // order or sum finding.
        if (l.size() != largura)
            problema(i + 1, QStringLiteral("tem %1 posições").arg(l.size()));
        switch (banco) {
        case BancoSemLotes::CitiBank:
            // Payment numbers start at 2: the first line, i = 0, must carry 2.
            if (!l.startsWith(QStringLiteral("PAY")) || num(l, 41, 8) != i + 2)
                problema(i + 1, QStringLiteral("pagamento fora de ordem"));
            soma += num(l, 76, 15);
            break;
        case BancoSemLotes::Safra:
            // The record number is the line's place in the file; the header takes 1, so the first
            // detail, i = 1, carries 2.
            if (l[0] != u'1' || num(l, 395, 6) != i + 1)
                problema(i + 1, QStringLiteral("detalhe fora de ordem"));
            soma += num(l, 367, 13);
            break;
        case BancoSemLotes::PagFor:
            if (l[0] != u'1' || num(l, 495, 6) != i + 1)
                problema(i + 1, QStringLiteral("transação fora de ordem"));
            soma += num(l, 205, 15);
            break;
        case BancoSemLotes::Unibanco:
            if ((l[0] != u'1' && l[0] != u'2') || num(l, 315, 6) != i + 1)
                problema(i + 1, QStringLiteral("detalhe fora de ordem"));
            // The two detail types keep their value at different positions, and both count towards
            // the sum.
            soma += l[0] == u'1' ? num(l, 142, 13) : num(l, 55, 13);
            break;
        }
    }
    // Leaves out the trailer and any header: five lines give 3 details, or 4 for Citibank.
    const int detalhes = n - 1 - primeiroDetalhe;
    if (primeiroDetalhe == 1 && (linhas[0].size() != largura || linhas[0][0] != u'0'))
        problema(1, QStringLiteral("o arquivo não começa pelo header"));
    auto confere = [&](const char *o_que, std::int64_t declarado, std::int64_t contado) {
        if (declarado != contado)
            problema(n, QStringLiteral("trailer: %1 %2, o arquivo tem %3").arg(QString::fromLatin1(o_que)).arg(declarado).arg(contado));
    };
    switch (banco) {
    case BancoSemLotes::CitiBank:
        // This trailer is shorter than the 600-position payments, so it is not measured against
        // largura.
        if (trailer.size() != 100 || !trailer.startsWith(QStringLiteral("TRL")))
            problema(n, QStringLiteral("sem trailer de 100 posições"));
        confere("pagamentos", num(trailer, 4, 15), detalhes);
        confere("pagamentos (49-63)", num(trailer, 49, 15), detalhes);
        confere("soma", num(trailer, 19, 15), soma);
        break;
    case BancoSemLotes::Safra:
        if (trailer.size() != largura || trailer[0] != u'9')
            problema(n, QStringLiteral("sem trailer"));
        confere("registro", num(trailer, 395, 6), n);
        confere("soma", num(trailer, 125, 15), soma);
        confere("soma (365-379)", num(trailer, 365, 15), soma);
        break;
    case BancoSemLotes::PagFor:
        if (trailer.size() != largura || trailer[0] != u'9')
            problema(n, QStringLiteral("sem trailer"));
        confere("registros", num(trailer, 2, 6), n);
        confere("registro", num(trailer, 495, 6), n);
        confere("soma", num(trailer, 8, 17), soma);
        break;
    case BancoSemLotes::Unibanco:
        if (trailer.size() != largura || trailer[0] != u'9')
            problema(n, QStringLiteral("sem trailer"));
        // Here itens counts only the details, while registros also includes header and trailer.
        confere("itens", num(trailer, 2, 6), detalhes);
        confere("registros", num(trailer, 21, 6), n);
        confere("registro", num(trailer, 315, 6), n);
        confere("soma", num(trailer, 8, 13), soma);
        break;
    }
    return problemas;
}

} // namespace leitor
