#pragma once

// The colours of the invoice windows' boxes: an open box is enabled on
// clWindow; a closed one disabled on clInactiveBorder; a read-only or
// disabled one of some windows on clMenu.

#include "platform/ui/Controls.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace CoresCaixas {

inline const QColor CorJanela(255, 255, 255);       // clWindow
inline const QColor CorMenu(240, 240, 240);         // clMenu
inline const QColor CorBordaInativa(244, 247, 252); // clInactiveBorder

inline void Pinta(QWidget *Caixa, const QColor &Cor)
{
    QPalette p = Caixa->palette();
    p.setColor(QPalette::Base, Cor);
    Caixa->setPalette(p);
}

// Open: enabled on clWindow; closed: disabled on the colour given.
inline void AbreCaixa(QWidget *Caixa, bool Aberta, const QColor &Fechada = CorBordaInativa)
{
    Caixa->setEnabled(Aberta);
    Pinta(Caixa, Aberta ? CorJanela : Fechada);
}

// A line's value boxes (quantity, weight, price) are typed only by a clerk
// allowed to change invoices: open on clWindow, else read-only on clMenu.
inline void AbreValores(std::initializer_list<Edit *> Caixas, bool Autorizado)
{
    for (Edit *e : Caixas) {
        e->SetReadOnly(!Autorizado);
        Pinta(e, Autorizado ? CorJanela : CorMenu);
    }
}

} // namespace CoresCaixas
