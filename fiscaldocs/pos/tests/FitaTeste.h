/*
 * Keeps in memory the lines an operation writes, each with the colour and weight last set by
 * DefineEstilo, so a test can check text and style; ConteudoRico gives them as escaped HTML.
 */
#pragma once

#include "host_api/PontoVendaNFCe.h"

#include <QList>
#include <QStringList>

// The front end's memo: lines with the style they were written in.
class FitaTeste : public FitaNFCe
{
public:
    struct Linha {
        QString texto;
        int cor;
        bool negrito;
    };
    QString ConteudoRico() const override
    {
        QStringList textos;
        for (const Linha &l : linhas)
            textos << l.texto.toHtmlEscaped();
        return u"<p>"_qs + textos.join(u"<br/>"_qs) + u"</p>"_qs;
    }
    void DefineEstilo(int c, bool n) override
    {
        cor = c;
        negrito = n;
    }
    void AdicionaLinha(const QString &texto) override { linhas << Linha{texto, cor, negrito}; }
    QStringList textos() const
    {
        QStringList t;
        for (const Linha &l : linhas)
            t << l.texto;
        return t;
    }
    // The pointer is into linhas, so it holds only until the list is added to or cleared.
    const Linha *procura(const QString &texto) const
    {
        for (const Linha &l : linhas)
            if (l.texto == texto)
                return &l;
        return nullptr;
    }
    QList<Linha> linhas;
    int cor = 0;
    bool negrito = false;
};
