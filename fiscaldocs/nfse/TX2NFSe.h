#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QString>
#include <QStringList>

// The RPS of a service invoice as TX2 text, in the gateway's standard layout
// ("TecnoNFSe") or in the town of TORVELA's own, written from the tag
// queries of db/848 by the gateway's field writer.

// Whether the company's city selects the TORVELA layout: the stored city
// compared exactly, so "Torvela" is not TORVELA. (The tag queries compare the
// upper-cased city: such a company gets the standard header and no tags.)
// The batch's header of each layout is its kind's (CicloNFSe.h).
bool CidadeTorvela(const QString &cidade);

// "IMPRESSORA=" + printer, or nothing when no printer is named.
QStringList LinhaImpressoraNFSe(const QString &impressora);

// Writes the RPS of invoice `nota.id_nota` into `nota.NFe` and stores it in
// the invoice's arquivo_tx2 (a failure there is swallowed). `cidade` is the
// company's city as the gateway parameters give it; `impressora` the gateway
// printer of the user's preference, or empty.
//  - standard: "INCLUIRRPS", the tags with the print data (a blank when the
//    invoice has no titles) and its observations, the printer line, the
//    e-mail lines, "SALVARRPS";
//  - TORVELA: "INCLUIRRPS", the town's tags, the printer line, "SALVARRPS",
//    one INCLUIRFATURA block per title when there are more than one, one
//    INCLUIRSERVICO block per service item, the e-mail lines.
void gerarNFSe(TNFe &nota, const QString &cidade, const QString &impressora);
