#pragma once

// Rules of the purchase-order approval without windows: the colour of an
// order row and the six-month consumption block of the request history.

#include <QColor>
#include <QList>
#include <QString>

#include <utility>

// What the order grid's colour depends on (a row of Q_Cores).
struct DadosCores
{
    bool ordemDecidida = false; // the order's stored APROVADO is set
    int itensAprovados = 0;     // items approved or still undecided
    int itensNaoAprovados = 0;
    QString situacao;           // the latest decision ('S', 'N' ...), 'PE' without one
};

// The purple of an order being approved with items refused.
QColor CorComItensNaoAprovados();

// Black: waiting; blue: being approved; purple: being approved with items
// refused; red: refused, decided, or without an item to approve.
QColor CorDaOrdem(const DadosCores &d);

// The items grid: red for a refused item (APROVADO 0), else black.
QColor CorDoItem(bool naoAprovado);

// The consumption block of one request: the first six months of `meses`
// (month text and issued quantity, newest first) as "MON/YYYY: 1.234,00 - "
// one after the other, and their average over the months found (0 without
// any).
struct ConsumoSeisMeses
{
    QString texto;
    double media = 0;
};
ConsumoSeisMeses ResumoConsumo(const QList<std::pair<QString, double>> &meses);
