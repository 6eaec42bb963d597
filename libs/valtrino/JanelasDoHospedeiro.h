#pragma once

// The windows the ERP's other modules open (payables and receivables, banks,
// movements and transfers, the settlement, the entities, the collection
// instructions, the trip monitoring), each an export of kind JanelaRegistro
// of libvaltrino.so's table (ex_janela_<name>), so the host opens them as
// those modules would: `valtrino-host --window titulo_pagar --key 5920 --mode
// consulta`.

// The body of every ex_janela_* export: the window of `Exportacao` for the
// company, on the record `Chave` (empty: none, the window's own start) in
// `Modo` ("consulta" shows it read-only; "altera" or empty opens it to
// change). A key or mode the window does not take is refused with an
// Exception naming it; a record the user may not see is told with a message.
void AbreJanelaDoHospedeiro(const char *Exportacao, int Empresa, const char *Chave, const char *Modo, bool Modal);
