#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QString>
#include <QStringList>

class ClienteEdoc;

// The TX2 text of a CT-e, written from its tag queries (TX2CTeSQL.h) by the
// gateway's field writer: blocks "incluir<name>" ... "salvar<name>" in the
// order of the layout (the CT-e itself, the documents carried, the other
// documents, the service components, the cargo, the insurance, the issuer of
// the previous documents with their keys, the multimodal keys, the
// complemented CT-e with their components, the toll vouchers, the vehicles
// and the drivers), then the e-mail line. Which blocks a CT-e gets follows
// its type, its service type and its layout (VERSAO_MODAL "2.00", "3.00",
// "4.00").

// Builds the text of `cte.id_cte` into `cte.CTe`, sets `cte.chave_acesso`
// from id_3 and stores the text in the CT-e's arquivo_tx2 (a failed store is
// ignored). A blank key raises "Atenção! A Chave de acesso não foi gerada
// corretamente!" and stores nothing. `cliente` receives the red lines of a
// taker without billing e-mail (none when null).
void montarTX2CTe(TCTe &cte, ClienteEdoc *cliente = nullptr);

// The batch header of a send of company `empresa`: the next batch number of
// kavro_fis.sq_cte_numero_lote, and unless the company's layout
// (versao_cte_modal) is "4.00" the lines "incluirenviCTe", "idLote=",
// "versao=", "salvarenviCTe" appended to `linhas`. The batch number.
QString incluirLoteCTe(QStringList &linhas, int empresa);

// The company's layout of CT-e sends (versao_cte_modal, trimmed).
QString versaoCTeModal(int empresa);

// Stores the text (lines joined by CR LF) in KAVRO_FIS.CTE.ARQUIVO_TX2; a
// failure is ignored.
void gravarTX2CTe(const TCTe &cte);
