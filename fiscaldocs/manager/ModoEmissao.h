#pragma once

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QString>
#include <QStringList>

// The rules of the manager's gateway group without window, database or
// network: the emission mode chosen in the mode list, the contingency
// reasons, the gateway's status text, the mode change request and the
// certificate banner.

// The emission form of the mode list's entry: the second entry (by position)
// FS-DA 5, "SVC-AN" 6, "SVC-RS" 7, "EPEC" 4, anything else Normal 1.
TFormaEmissao FormaEmissaoDaEntrada(int indice, const QString &texto);

// The reasons of the parameter text: cut at ";", each piece trimmed, blank
// pieces skipped.
QStringList MotivosContingencia(const QString &texto);

// The gateway's status text read by its markers: AMBIENTE=, MODOATUAL=,
// SCAN= (its 5 characters and 4 more dropped), NORMAL= (its 7 and 4 more)
// and [Estatística]. Each part has "|" and ";" as blanks and is trimmed.
struct StatusGateway {
    QString ambiente;
    QString modo;
    QString contingencia; // the contingency service (lblScan)
    QString normal;       // the normal service (lblSefaz)
};
StatusGateway LeStatusGateway(const QString &resposta);

// The mode list's entry of a gateway mode text: Normal 0, FSDA/FS 1 (and
// the MDF-e's CONTINGENCIA, its second entry),
// SVCAN/SVCRS 2, EPEC 3; -1 keeps the selection.
int EntradaDoModo(const QString &modo);

// The gateway's name of a mode description: "FS-DA" -> "FSDA", "SVC-AN" ->
// "SVCAN", "SVC-RS" -> "SVCRS"; others as they are.
QString ModoDoGateway(const QString &descricao);

// The notice after a mode change.
QString TextoModoAlterado(const QString &descricao);

// The EPEC alert with the count of pending notes.
QString TextoDocumentosPendentes(qlonglong quantidade);

// The certificate banner for the days left before expiry (empty: nothing to
// show) and the warning horizon.
QString TextoVencimentoCertificado(int dias, int diasNotificacao);

// The gateway folder of the automatic-numbering read of a kind ("NFCE",
// "NFE", "MDFE", "CTE"); empty for any other kind.
QString PastaNumeroAutomatico(const QString &tipo);

// ValorDaConfiguracao: fiscaldocs/gateway/RetornoManager.h.

// The flag of ImprimirUnidadeTributada: "1" when an item's unit differs from
// its taxable unit or for the installation that always prints it.
QString FlagUnidadeTributada(bool unidadeDiferente, const QString &instalacao);

// The text of a mode-list entry marked disabled.
QString TextoModoDesabilitado(const QString &texto);
