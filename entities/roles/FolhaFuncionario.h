#pragma once

// Payroll data of the employee row (tab "Folha Pagamento"): the values a new
// row starts with, the trial contract and its extension, and the medical
// exam date. Plain routines over the row, so the employee window and the
// contractor window share them.

#include "platform/db/Variant.h"

class DataSet;

namespace FolhaFuncionario {

// A trial contract and its extension never exceed this many days together.
constexpr int LimiteExperiencia = 90;

// New-row values of the payroll columns: every flag 0 except advance, overtime,
// confederative and union contributions (1); first period 30 days; exam every
// 6 months; account type "Conta Salário" ('S').
void AplicaPadroes(DataSet &Linha);

// The trial contract from DATA_ADMISSAO and DIAS_PRIMEIRO_PERIODO: start,
// last day, the extension days when none were typed (90 - first period), and
// then CalculaProrrogacao. Nothing changes while the admission date is empty.
void CalculaContratoExperiencia(DataSet &Linha);

// The extension: cut so that both periods stay within 90 days; it starts the
// day after the trial's last day. No extension (0 or less) empties its dates.
void CalculaProrrogacao(DataSet &Linha);

// An empty DATA_ULTIMO_EXAME takes the admission date, when one is filled and
// differs from the date the row had before (AdmissaoAnterior).
void PreencheExame(DataSet &Linha, const Variant &AdmissaoAnterior);

} // namespace FolhaFuncionario
