#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QString>

// The TX2 text of an MDF-e, written from its tag queries (TX2MDFeSQL.h) by
// the gateway's field writer: the batch header "incluirenviMDFe" (idLote,
// versao and the header row) ... "salvarenviMDFe", then one group per row of
// each block in the layout's order: loading places, route states, unloading
// towns (each holding its CT-e, CT, NF-e and NF), seals, the road modal, the
// CIOT, the drivers, the trailers, the toll vouchers, the contracting
// parties, the insurance (each holding its registrations), the freight
// payments, their components and the instalments. A block without rows
// writes nothing.

// The technical-note switches of one MDF-e (NT 2021.001 version 1.01,
// 2021.002 version 1.02, 2022.001 version 1): a note is in force from a
// validity date after 01/01/2021 that is not after the server's date, read
// for the MDF-e's company, model and environment.
struct NotasTecnicasMDFe {
    bool nt2021001 = false;
    bool nt2021002 = false;
    bool nt2022001 = false;
};
NotasTecnicasMDFe notasTecnicasMDFe(int idMdfe);

// Builds the text of `mdfe.id_mdfe` for the batch `lote` into `mdfe.MDFe`
// (a new list), sets `mdfe.chave_acesso` from id_3 and stores the text in the
// MDF-e's arquivo_tx2 (gravarTX2MDFe). A blank key raises "Atenção! A Chave
// de acesso não foi gerada corretamente!" and stores nothing. The technical
// responsible's hash (hashCSRT_184) is the Base64 of the SHA-1 of the
// company's CSRT followed by the key, sent with idCSRT_183 only when the
// company's envia_hash_resp_tecnico is 1.
void gerarMDFe(TMDFe &mdfe, const QString &lote);

// Stores the text (lines joined by CR LF) in KAVRO_FIS.MDFE.ARQUIVO_TX2; a
// failure is ignored (behind a savepoint, so the caller's work stays).
void gravarTX2MDFe(const TMDFe &mdfe);
