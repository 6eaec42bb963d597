#pragma once

struct ResultadoGerenciadorEdoc;

// The body of the manager's exports (host_api/GerenciadorEdoc.h): creates the
// window into F_eDoc, calls the entry the export's name tells (ex_edoc_nfe,
// ex_edoc_ordem_compra, ex_edoc_romaneio, ex_edoc_cte, ex_edoc_nfse,
// ex_edoc_viagem) with the ids given, frees the
// window and fills the result. An unknown name or a missing id raises.
void ExecutaGerenciadorEdoc(const char *exportacao, const double *ids, int quantidade, ResultadoGerenciadorEdoc *resultado);

// Makes the manager the window that CriaGerenciadorEDoc (foundation/U_eDoc.h)
// gives the other windows of the library.
void RegistraGerenciadorEdocDaBiblioteca();
