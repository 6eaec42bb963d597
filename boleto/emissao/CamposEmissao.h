#pragma once

// Helpers the batch boleto window's units share: the library's database, the
// fiscal document manager's state and the reading of a query's fields.

#include "foundation/U_eDoc.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Currency.h"
#include "platform/types/Exception.h"

#include <QString>

#include <optional>

class Report;
class QWidget;

namespace EmissaoBoleto {

inline const QString BaseDados = QStringLiteral("Data_Base");

inline Query *NovaConsulta(QObject *Dono, const QString &Nome, const QString &Texto)
{
    auto *q = new Query(BaseDados, Dono);
    q->setObjectName(Nome);
    q->SQL->SetText(Texto);
    return q;
}

inline Database &Base()
{
    Database *base = Database::FindDatabase(BaseDados);
    if (!base)
        throw Exception(QStringLiteral("A base de dados da biblioteca não está aberta."));
    return *base;
}

// The fiscal document manager is there and showing.
inline bool GerenciadorVisivel()
{
    return F_eDoc && F_eDoc->Showing();
}

inline QString Texto(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}
inline int Inteiro(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsInteger();
}
inline double Numero(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsFloat();
}
inline Currency Valor(const Query &q, const char *campo)
{
    return Currency::fromDouble(q.FieldByName(QString::fromLatin1(campo)).AsFloat());
}
inline bool Nulo(const Query &q, const char *campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).IsNull();
}
inline std::optional<QString> TextoOpcional(const Query &q, const char *campo)
{
    if (Nulo(q, campo))
        return std::nullopt;
    return Texto(q, campo);
}

// One value of a small statement with the title key; empty when it has no
// row, none when it fails.
inline std::optional<QString> ValorDoTitulo(const QString &sql, double SequencialTitulo)
{
    try {
        Query q(BaseDados);
        q.SQL->Add(sql);
        q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Shows the report modally in the system's preview window (owned by Dono,
// kept in F_Preview while shown) and releases the preview, also on error.
void VisualizaRelatorio(Report &Relatorio, QWidget *Dono);

// Opens Consulta and previews a report R made over it, kept in Mostrado while
// it is shown; Prepara may set it up first. The query is closed and Mostrado
// cleared on every way out. With SoComLinhas an empty query shows nothing and
// gives False.
template <class R, class P>
bool VisualizaRelatorioDaConsulta(Query &Consulta, R *&Mostrado, QWidget *Dono, bool SoComLinhas, P &&Prepara)
{
    struct Fecha {
        Query &consulta;
        R *&mostrado;
        ~Fecha()
        {
            mostrado = nullptr;
            consulta.Close();
        }
    } fecha{Consulta, Mostrado};
    Consulta.Close();
    Consulta.Open();
    if (SoComLinhas && Consulta.IsEmpty())
        return false;
    R relatorio(Consulta);
    Prepara(relatorio);
    Mostrado = &relatorio;
    VisualizaRelatorio(relatorio, Dono);
    return true;
}

// Clears the once-per-window record that a missing e-mail sender or
// recipient was written to the fiscal document manager's log.
void LimpaAvisoNotificacao();

} // namespace EmissaoBoleto
