/*
 * Cuts a cheque reading into fields by fixed position and decides the receiving's two yes-or-no
 * checks, on plain values alone.
 */
#include "boleto/recebimento/LeituraCheque.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/Format.h"

LeituraCMC7 CortaLeituraCheque(const QString &Lido)
{
    // Cleaning comes before cutting because the positions count clean characters only; a separator
    // left in would shift the pieces after it.
    const QString linha = LimpaLeituraCheque(Lido);
    // Positions as the CMC-7 fields count them, from 1.
    const auto parte = [&linha](int inicio, int tamanho) { return linha.mid(inicio - 1, tamanho); };
    LeituraCMC7 r;
    r.Banco = parte(1, 3);
    r.Agencia = parte(4, 4);
    r.Cheque = parte(12, 6);
    r.Conta = parte(24, 6);
    r.CodigoBarra = linha;
    return r;
}

bool CodigoBarraChequeAceito(const QString &CodigoBarra, bool Inserindo)
{
    return !Inserindo || CodigoBarra.isEmpty() || CodigoBarra.size() == TAMANHO_CODIGO_BARRA_CHEQUE;
}

bool TotaisRecebimentoIguais(Currency Titulos, Currency Cheques)
{
    const QString formato = QStringLiteral(",##0.00");
    return FormatCurr(formato, Titulos) == FormatCurr(formato, Cheques);
}
