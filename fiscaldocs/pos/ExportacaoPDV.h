#pragma once

struct pg_conn;
class OperacoesNFCe;

// The body of the exports ex_pdv_nfce and ex_pdv_sat (kind PontoVenda,
// host_api/PontoVendaNFCe.h): puts into *operacoes new operations over the
// front end's point-of-sale connection, adopted while they live. An
// unknown export name or a missing connection raises.
void CriaOperacoesPontoVenda(const char *exportacao, pg_conn *conexaoPDV, OperacoesNFCe **operacoes);
