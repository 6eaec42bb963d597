/*
 * Reads a finished remittance file back into lines and puts them through length, header, trailer,
 * count and total tests, in that order. The failure list grows along the way, so one file can
 * bring back several messages, but a bad header returns at once with what has been gathered so
 * far. Each stage picks its rule by bank number first and by layout name where one bank has
 * several, and a bank that a stage does not mention passes it. The line tests use the file itself,
 * while the total and most count tests also need the counters of the run that wrote it.
 */
#include "payments/remittance/U_VerificaArquivoRemessa.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/types/TextFile.h"

namespace {

// A line break inside a check message: one carriage return.
const QString Quebra = u"\r"_qs;

// Positions (from 1) of a line read as a 32-bit number.
int Numero(const QString &linha, int inicio, int tamanho)
{
    // Layout positions start at 1 and mid at 0, hence the minus one: start 495 with size 6 takes
    // indexes 494 to 499, the end of a 500-character record. A line too short to reach the start
    // gives an empty text, which ends in the conversion error and not in a failure message.
    return StrToInt(linha.mid(inicio - 1, tamanho));
}

QString Posicao(const QString &linha, int posicao)
{
    // Past the end of the line this gives an empty text, so a short line simply fails the
    // comparison and nothing is thrown.
    return linha.mid(posicao - 1, 1);
}

} // namespace

TamanhoRegistroRemessa TamanhoRegistro(int banco, const QString &leiaute)
{
    // The order of these tests matters: a bank with a fixed length must be met before the general
    // layout names. Bank 409, for instance, gets 320 even when the layout says CNAB 240.
    if (banco == 1)
        return {240, 0};
    if (banco == 237 && leiaute == u"CNAB 500"_qs)
        return {500, 0};
    if (banco == 237 && leiaute == u"CNAB 240"_qs)
        return {240, 0};
    if (banco == 341 || banco == 356 || banco == 399 || banco == 33 || banco == 756)
        return {240, 0};
    if (banco == 409)
        return {320, 0};
    if (leiaute == u"CNAB 240"_qs)
        return {240, 0};
    // Reached only when the layout is not CNAB 240, which has already returned 240 with no trailer
    // length.
    if (banco == 745)
        return {600, 100};
    if (leiaute == u"CNAB 320"_qs)
        return {320, 0};
    if (leiaute == u"CNAB 400"_qs)
        return {400, 0};
    if (leiaute == u"CNAB 500"_qs)
        return {500, 0};
    if (leiaute == u"CNAB 600"_qs)
        return {600, 0};
    // With a length of 0 the first line that holds text is reported as having the wrong size.
    return {0, 0};
}

QStringList VerificaArquivoRemessa(const QString &arquivo, int banco, const QString &leiaute,
                                   const ContadoresRemessa &contadores)
{
    QStringList falhas;
    const TamanhoRegistroRemessa tamanho = TamanhoRegistro(banco, leiaute);
    const QStringList linhas = TextFileReader(arquivo).lines();

    // Lengths: the first line of another length.
    for (int i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        bool valida = linha.size() == tamanho.registro;
        // Only PAY and TRL records are measured for this bank, 600 and 100 characters outside CNAB
        // 240; its other records pass at whatever length they have.
        if (banco == 745) {
            if (linha.startsWith(u"PAY"_qs))
                valida = linha.size() == tamanho.registro;
            else if (linha.startsWith(u"TRL"_qs))
                valida = linha.size() == tamanho.trailer;
            else
                valida = true;
        }
        if (!valida) {
            falhas << u"Arquivo com erro na linha %1 (Tamanho inválido)."_qs.arg(i + 1) + Quebra
                          + u"Tente gerá-lo novamente!"_qs;
            // One message is enough for the lengths, yet the header and later tests still run
            // after it.
            break;
        }
    }

    // value() gives an empty text when the file has no lines, where indexing would be out of
    // range.
    const QString primeira = linhas.value(0);
    const bool cnab240ComHeader = banco == 1 || banco == 341 || banco == 356 || banco == 399
                                  || (banco == 237 && leiaute == u"CNAB 240"_qs);
    // Headers: a failure here ends the check.
    if (cnab240ComHeader) {
        // The bank code is compared as a number, so the text 001 matches bank 1. Position 8 holds
        // the record type: 0 in the file header, 1 in the lote header.
        if (Numero(primeira, 1, 3) != banco || Posicao(primeira, 8) != u"0"_qs) {
            falhas << u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_qs;
            return falhas;
        }
        const QString segunda = linhas.value(1);
        if (Numero(segunda, 1, 3) != banco || Posicao(segunda, 8) != u"1"_qs) {
            falhas << u"Problemas com o Header do Lote, tente gerá-lo novamente!"_qs;
            return falhas;
        }
    } else if (banco == 237 && leiaute == u"CNAB 500"_qs) {
        // The last six positions of the record carry its sequence number, which is 1 on the first
        // line.
        if (Posicao(primeira, 1) != u"0"_qs || Numero(primeira, 495, 6) != 1) {
            falhas << u"Problemas com o Header do arquivo, tente gerá-lo novamente!"_qs;
            return falhas;
        }
    } else if (banco == 409) {
        if (Posicao(primeira, 1) != u"0"_qs || Numero(primeira, 315, 6) != 1) {
            falhas << u"Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!"_qs;
            return falhas;
        }
    }

    // Trailer.
    const int n = int(linhas.size());
    // For an empty file the index is -1, which value() also answers with an empty text.
    const QString ultima = linhas.value(n - 1);
    const QString trailerLinha = u"Problemas com o registro Trailler(linha %1)! Tente gerá-lo novamente!"_qs.arg(n);
    const QString semTrailer =
        u"Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!"_qs;
    const QString faltamLinhas = u"Faltando linhas no arquivo, tente gerá-lo novamente!"_qs;
    if (banco == 1 || banco == 399) {
        if (Posicao(ultima, 8) != u"9"_qs)
            falhas << semTrailer;
    } else if (banco == 341 || banco == 356 || (banco == 237 && leiaute == u"CNAB 240"_qs)) {
        if (Posicao(ultima, 8) != u"9"_qs)
            falhas << trailerLinha;
    } else if (banco == 237 && leiaute == u"CNAB 500"_qs) {
        // The sequence number is read only once the record is known to be a trailer. As the last
        // record it must equal the number of lines: 000012 in a file of 12.
        if (Posicao(ultima, 1) != u"9"_qs)
            falhas << semTrailer;
        else if (Numero(ultima, 495, 6) != n)
            falhas << faltamLinhas;
    } else if (banco == 409) {
        if (Posicao(ultima, 1) != u"9"_qs)
            falhas << trailerLinha;
        else if (Numero(ultima, 315, 6) != n)
            falhas << faltamLinhas;
    } else if (banco == 745) {
        // The count in positions 4 to 18 leaves the trailer itself out, hence the plus one: a
        // trailer saying 4 closes a file of 5 lines.
        if (!ultima.startsWith(u"TRL"_qs))
            falhas << trailerLinha;
        else if (Numero(ultima, 4, 15) + 1 != n)
            falhas << faltamLinhas;
    }

    // Counts.
    const int d = contadores.QtdeDetalhes;
    const int gerados = contadores.QtdeRegistrosGerados;
    const int controle = contadores.QtdeRegistrosControle;
    const QString contagem = u"não confere com a quantidade gerada!"_qs;
    if (banco == 1) {
        if (gerados - controle != d)
            falhas << u"A quantidade de títulos/lançamentos que deveriam ser enviados ao banco,"_qs + Quebra + contagem;
    } else {
        // Starts as true so that banks without a count rule, such as 33, 745 and 756, add no
        // message here.
        bool confere = true;
        // The file header and the trailer are taken off the lines: 10 lines must stand for 8
        // details.
        if (banco == 237 && leiaute == u"CNAB 500"_qs)
            confere = n - 2 == d;
        else if ((banco == 237 && leiaute == u"CNAB 240"_qs) || banco == 341 || banco == 356 || banco == 399)
            confere = gerados - controle == d;
        else if (banco == 409)
            confere = gerados + controle == d;
        if (!confere)
            falhas << u"A quantidade de títulos que deveriam ser enviados ao banco,"_qs + Quebra + contagem;
    }

    // Total, compared as the two-decimal texts. Citibank's trailer must also
    // carry the sum of the amounts its payment records hold.
    bool totalConfere =
        FormatCurr(u"0.00"_qs, contadores.ValorTotalGerado) == FormatCurr(u"0.00"_qs, contadores.ValorTotalPagamento);
    // Here mid is called directly, so the offsets start at 0: the trailer's sum at 18 follows its
    // 15-digit count at 3. The amounts are added as whole numbers, without rounding, so records of
    // 150 and 250 need a trailer of 400. A missing trailer has been reported above and is not
    // read.
    if (banco == 745 && ultima.startsWith(u"TRL"_qs)) {
        qint64 soma = 0;
        for (const QString &linha : linhas)
            if (linha.startsWith(u"PAY"_qs))
                soma += StrToInt64(linha.mid(75, 15));
        totalConfere = totalConfere && soma == StrToInt64(ultima.mid(18, 15));
    }
    if (!totalConfere)
        falhas << u"O Valor Total a Pagar não confere com a soma "_qs + Quebra
                      + u"dos valores de pagamento de cada título!"_qs;
    return falhas;
}
