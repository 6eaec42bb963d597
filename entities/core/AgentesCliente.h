#pragma once

// The links between a customer and its sales agents
// (KAVRO_FIN.CLIENTE_REPRESENTANTE), in one place for every window that
// keeps them: the customer window's "Agentes de Vendas" tab and its link
// editor, and the sales agent's own window.
//
// A link is never deleted: removing it stamps DATA_EXCLUSAO and
// USUARIO_EXCLUSAO, the lists show only links without the stamp, and adding
// the same agent to the same customer again clears the stamp of the old link
// (same key, old visit plan) instead of adding a second one. Every write here
// goes into the transaction the caller has open (behind a savepoint), never
// in a commit of its own.

#include "foundation/RegistroSQL.h"

#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>

class DataSet;

namespace AgentesCliente {

// The customer's active links (parameter CODIGO_CLIENTE) with the agent's
// trade name and entity, the periodicity's text and the weekdays' names.
extern const char *const ListaVinculos;
// How the link list writes a row (key ID_CLIENTE_REPRESENTANTE).
extern const TabelaGravada TabelaVinculo;
// The agents of a sales region (%1: the region's key as a number), for the
// agent look-up: "Código", "Fantasia", "CPF/CNPJ".
extern const char *const AgentesDaRegiao;

// The agent's side: its customers (parameter CODIGO_REPRESENTANTE) with the
// customer's data, its city and the mark column SELECAO (0), by city and
// name; the active links, or the removed ones (with the customer's NUMERO).
extern const char *const ClientesDoAgente;
extern const char *const ClientesExcluidosDoAgente;

// Periodicity letters: 'S' "Semanal", 'B' "Bi-Semanal", 'Q' "Quinzenal",
// 'M' "Mensal", 'D' "Diário"; any other letter has an empty text.
const QStringList &Periodicidades();       // the letters, in the editor's order
const QStringList &TextosPeriodicidade();  // their texts, in the same order
QString DescricaoPeriodicidade(const QString &Letra);

// Weekdays 1 "Domingo" .. 7 "Sábado".
const QStringList &DiasSemana();
// The number of a weekday name; none for any other text (an empty one too).
std::optional<int> DiaDaSemana(const QString &Nome);

// The visit days a periodicity keeps: "Semanal" and "Quinzenal" the first
// weekday, "Bi-Semanal" both weekdays, "Mensal" the day of the month,
// "Diário" none.
struct DiasMantidos {
    bool DiaVisita = false;
    bool DiaVisita2 = false;
    bool DiaMes = false;
};
DiasMantidos DiasDaPeriodicidade(const QString &Letra);

// Before a link is posted: DIA_VISITA and DIA_VISITA2 follow the names
// DESC_DIA_VISITA and DESC_DIA_VISITA2; a name outside the seven leaves the
// number as it is.
void AplicaDiasPelosNomes(DataSet &Vinculo);
// Clears in the link row the days its periodicity does not use and writes
// the same at once to a stored link (LimpaDadosVisita).
void LimpaDiasNaoUsados(DataSet &Vinculo);

// The agent of a region: its trade name when the agent serves the region
// (null when it does not).
Variant FantasiaDoAgenteNaRegiao(const Variant &Regiao, const Variant &Agente);
// The agent's latest block-history row is a block ('B').
bool AgenteBloqueado(const Variant &Agente);

// Stamps the link as removed by the given user at the server's time.
void RemoveVinculo(const Variant &IdVinculo, const QString &Usuario);
// The removed link of the customer and agent (its key), if any.
Variant VinculoRemovido(const Variant &Cliente, const Variant &Agente);
// Clears the stamp of the removed link of the customer and agent; true when
// there was one (it is active again with its old visit plan).
bool ReativaVinculo(const Variant &Cliente, const Variant &Agente);

// Clears the stamp of one removed link (by its key); true when it was removed.
bool ReativaVinculoPorId(const Variant &IdVinculo);

// A customer is blocked when its latest block-history row is 'B' (a
// customer without history is not).
bool ClienteBloqueado(const Variant &Cliente);
// The customer has a link to the agent, active or removed.
bool PossuiVinculo(const Variant &Cliente, const Variant &Agente);
// The customer lies in one of the agent's sales regions.
bool ClienteNasRegioesDoAgente(const Variant &Cliente, const Variant &Agente);

// Links to the agent every customer that lies in one of its sales regions
// (within Regiao and Setor; 0 = any), is not blocked and has no link to it
// yet, active or removed; with OutroAgente (not null) only the customers
// linked to that agent, active or removed. Written into the caller's
// transaction; the number of links made.
int VinculaClientes(const Variant &Agente, const Variant &Regiao, const Variant &Setor, const Variant &OutroAgente);
// Links one customer to the agent (a new link with the agent's code and an
// empty visit plan).
void VinculaCliente(const Variant &Cliente, const Variant &Agente);

} // namespace AgentesCliente
