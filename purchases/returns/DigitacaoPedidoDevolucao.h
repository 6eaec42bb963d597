#pragma once

// The header of the order that re-invoices returned goods, as the clerk
// types it: the checks of its typed codes.

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace DigitacaoPedidoDevolucao {

extern const char *const RepresentanteNaoRelacionado;

// The agent typed by entity code, when the orders are entered by sales team:
// the agent must sell for a team of the database user and, when a team is
// typed (neither empty nor "0"), for that team. The team code is a bound
// value, whatever the clerk typed.
struct Representante {
    double Codigo = 0;
    QString NomeFantasia;
};
std::optional<Representante> RepresentanteDaEquipe(Database &Base, double Entidade, const QString &Equipe);

} // namespace DigitacaoPedidoDevolucao
