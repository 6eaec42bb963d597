#pragma once

// What the remittance tests share: a user side that records what it is shown
// and answers the file dialog, and file helpers.

#include "payments/remittance/U_RemessaPagamento.h"
#include "platform/types/tests/QStringPrinter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QList<QString> &textos, std::ostream *os)
{
    *os << "{";
    for (const QString &t : textos)
        *os << "\n  \"" << t.toStdString() << '"';
    *os << " }";
}

struct TelaGravada : TelaRemessa {
    QStringList mensagens;                 // "informa: ...", "erro: ...", "aviso: ..."
    std::vector<RegistroDados> log;        // the findings report's rows
    QString logPagamento;                  // SEQUENCIAL_PAGAMENTO the report was shown for
    QStringList nomesPropostos;
    std::function<QString(const QString &)> resposta = [](const QString &) { return QString(); };

    void mostraLog(const std::vector<RegistroDados> &linhas, const RegistroDados &pagamento) override
    {
        log = linhas;
        logPagamento = pagamento.texto(QStringLiteral("SEQUENCIAL_PAGAMENTO"));
    }
    void informa(const QString &m) override { mensagens << QStringLiteral("informa: ") + m; }
    void erro(const QString &m) override { mensagens << QStringLiteral("erro: ") + m; }
    void aviso(const QString &m) override { mensagens << QStringLiteral("aviso: ") + m; }
    QString outroNome(const QString &proposto) override
    {
        nomesPropostos << proposto;
        return resposta(proposto);
    }
};

inline QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line and position where two files differ, for a readable failure.
inline QString PrimeiraDiferenca(const QByteArray &obtido, const QByteArray &esperado)
{
    const QList<QByteArray> a = obtido.split('\n');
    const QList<QByteArray> b = esperado.split('\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray la = a.value(i);
        const QByteArray lb = b.value(i);
        if (la == lb)
            continue;
        int p = 0;
        while (p < la.size() && p < lb.size() && la[p] == lb[p])
            ++p;
        return QStringLiteral("linha %1, posição %2:\nobtido:   %3\nesperado: %4")
            .arg(i + 1)
            .arg(p + 1)
            .arg(QString::fromLatin1(la.mid(p, 40)), QString::fromLatin1(lb.mid(p, 40)));
    }
    return {};
}
