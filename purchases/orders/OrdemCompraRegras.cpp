/*
 * Picks the colours of order and item rows and condenses monthly consumption into one text and an
 * average, working from plain values without database access.
 */
#include "purchases/orders/OrdemCompraRegras.h"

#include "platform/types/Format.h"

QColor CorComItensNaoAprovados()
{
    return QColor(128, 0, 128);
}

QColor CorDaOrdem(const DadosCores &d)
{
    // Tested first, so a decided order is red whatever its latest decision says.
    if (d.ordemDecidida || d.itensAprovados == 0)
        return Qt::red;
    if (d.situacao == QLatin1String("S"))
        return d.itensNaoAprovados == 0 ? QColor(Qt::blue) : CorComItensNaoAprovados();
    if (d.situacao == QLatin1String("PE"))
        return Qt::black;
    return Qt::red;
}

QColor CorDoItem(bool naoAprovado)
{
    return naoAprovado ? Qt::red : Qt::black;
}

ConsumoSeisMeses ResumoConsumo(const QList<std::pair<QString, double>> &meses)
{
    ConsumoSeisMeses c;
    const qsizetype n = std::min<qsizetype>(meses.size(), 6);
    double soma = 0;
    for (qsizetype i = 0; i < n; ++i) {
        c.texto += meses[i].first + QStringLiteral(": ") + FormatFloat(QStringLiteral("##,###,###,##0.00"), meses[i].second) +
                   QStringLiteral(" - ");
        soma += meses[i].second;
    }
    // Divides by the months found, not by six: 10 and 20 alone average 15.
    c.media = n > 0 ? soma / double(n) : 0;
    return c;
}
