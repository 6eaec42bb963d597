#pragma once

// The look-up fields of the parameters detail window, one entry per edited
// column: the candidates of its search button and what leaving the field
// does. "%1" in a text stands for the record's company (a number of the
// record, never typed text).

#include <QString>

struct PesquisaCampoParametro {
    const char *Coluna;          // the column the field edits
    const char *ColunaDescricao; // the description beside it (a column of the list's query)
    const char *Candidatos;      // SELECT with the grid titles as aliases
    int Resultado, CampoPadrao, OperadorPadrao;
    // Leaving the field: the description is Tabela.CampoDescricao of the row
    // whose Chave is the code (and that meets Filtro).
    const char *Tabela, *CampoDescricao, *Chave, *Filtro;
    // A code not found: the warning (none: the description just empties),
    // whether the code is cleared too, and whether the field keeps the focus.
    const char *Aviso;
    bool LimpaCodigo;
    bool Aborta;
    // Shown before the list opens when no row of Tabela meets Filtro at all
    // (the list then opens empty); none: no such check.
    const char *AvisoSemCandidatos = nullptr;
};

// The entry of a column; nullptr when the field has no look-up.
const PesquisaCampoParametro *PesquisaDaColuna(const QString &Coluna);

// With the unified chart of accounts, the commitments offered are those whose
// code is a last-level ledger account of the company or of its branches: the
// condition appended to a commitment look-up (alias E of KAVRO_GER.EMPENHO).
QString RestricaoEmpenhoUnificado(qint64 Empresa);
