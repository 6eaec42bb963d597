#pragma once

// The payment modality record of a payable title (KAVRO_FIN.TITULO_PAGAR_MODALIDADE),
// without windows: one payment instruction for a share of the title's value
// (paying bank and its layout, form of posting, payee and the payee's account,
// bar code, tax slip or PIX data). The detail window keeps the rows of its
// title in Q_Titulo_Modalidade, whose events call these rules; the modality
// window edits the current row.
//
// Every statement reads and writes the rows by the one column table of
// TituloPagarModalidadeSQL, so the select, the insert and the update agree.

#include "foundation/RegistroSQL.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

namespace TituloPagarModalidadeSQL {

// The rows of a title (parameter SEQUENCIAL_TITULO_PAGAR): every column of the
// row, the payee's bank account, person type and PIX key falling back to the
// supplier's and then to the first active account of the supplier's entity,
// the names of the payee's and the paying bank, the paying bank's layout, the
// INSS payment code and description, the title's totals and the four blocks
// of the digitable line.
QString Lista();

// The written columns (insert and update, key ID_TITULO_PAGAR_MODALIDADE).
const TabelaGravada &Tabela();

// The title's total for modalities (VALOR_TOTAL: every row less the rejected
// items) and the part of it settled by write-offs (VALOR_MODALIDADE_BAIXADA),
// parameter SEQUENCIAL_TITULO_PAGAR; no row while the title has no stored row.
extern const char *const TotalModalidade;

} // namespace TituloPagarModalidadeSQL

// --- Totals ---------------------------------------------------------------------------

// Q_Total_Modalidade as read: both 0 for a title without stored rows.
struct TotalModalidade {
    double ValorTotal = 0;
    double ValorBaixado = 0;
    // What is still open for modalities.
    double Aberto() const { return ValorTotal - ValorBaixado; }
};
// Inside a save's transaction, holds the title's row until the save ends, so
// that two clerks saving rows of one title check its total one after the
// other, each against the other's stored rows. Nothing outside a transaction.
void TravaTituloParaModalidades(const Variant &Titulo);

// The first row of an open TotalModalidade statement.
TotalModalidade LeTotalModalidade(const DataSet &Q);

// The title's purchase invoice is closed (SITUACAO 'F'): its modalities are
// only shown. False for a title without invoice.
bool NotaEntradaFechada(const Variant &NotaEntrada);

// Cents, halves to even (1.005 is 1.00, 1.015 is 1.02 when exact).
double ArredondaValor(double Valor);

// --- The wallet value of the title -------------------------------------------------------

// What the title's rows leave to be covered.
struct CarteiraTitulo {
    // V: the title's net value less what was paid outside any modality.
    double Liquido = 0;
    // C: V less the rows launched and not rejected.
    double Descoberto = 0;
    // "Ad&iciona" of the modality tab may add a row (C above 0).
    bool PodeAdicionar = false;
    // The title's VALOR_CARTEIRA, when the rows call for one: V without rows,
    // C with rows while V is above 0, never below 0; none for a settled
    // title and for rows that leave nothing (V of 0 or less).
    std::optional<double> ValorCarteira;
};
struct DadosCarteira {
    double ValorLiquido = 0;      // the title's net value (0 once settled)
    double PagoSemModalidade = 0; // write-offs linked to no modality
    double Lancado = 0;           // VALOR_TOTAL_LANCADO of the rows
    double Rejeitado = 0;         // VALOR_TOTAL_REJEITADO of the rows
    bool TemLinhas = false;
    bool Baixado = false;         // DATA_BAIXA set
};
CarteiraTitulo CalculaCarteira(const DadosCarteira &D);

// --- A new row -------------------------------------------------------------------------

// Fills a row just inserted: key from KAVRO_FIN.SQ_TITULO_PAGAR_MODALIDADE,
// the title, form "01" "Crédito Conta Corrente", zero tax amounts, index 1,
// VALOR = the title's updated value less what stays open for modalities
// (Total as just read), and the account type of the supplier ("2" savings,
// else "1").
void PadroesNovaModalidade(DataSet &M, const Variant &Titulo, double ValorAtualizado, const TotalModalidade &Total,
                           const Variant &Fornecedor);

// --- Checks before a post --------------------------------------------------------------

// A refused post: message, box kind and the column whose editor takes the
// focus (empty: none).
struct RecusaModalidade {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Warning;
    QString Campo;
};

struct ContextoModalidade {
    // The title's amounts.
    double ValorLiquido = 0;
    double Valor = 0;
    double ValorAberto = 0;
    double ValorAtualizado = 0;
    // What the stored rows of the title add up to (Q_Total_Modalidade).
    TotalModalidade Total;
    // KAVRO.CONFIG_KAVRO.validar_cnpj_cpf is 1.
    bool ValidaDocumento = false;
    // The remittance layout the modality window holds for the paying bank
    // ("CNAB 240" selects Bradesco's CNAB 240 rules).
    QString LeiautePagFor;
    // Copies the values of the bar-code field grid into the row (none: no
    // grid); run once the payee checks let the row through.
    std::function<void(DataSet &)> CopiaGradeCodigoBarras;
};

// The payee's document as the configuration asks: nothing without a name
// and a document; "J" a valid CNPJ, anything else a valid CPF.
std::optional<RecusaModalidade> ValidaDocumentoFavorecido(const DataSet &M, bool Valida);

// The ten checks in order. On the way they rewrite what the checks of a bank
// rewrite (TIPO_CONTA "1" as "01", Bradesco's agency and account digits, the
// cleared bar code of Santander and INSS data of Sicoob, the bar code's bank);
// those changes stay in the row also when a later check refuses it. The first
// refusal is returned and the later checks are not run.
std::optional<RecusaModalidade> ChecaModalidade(DataSet &M, const ContextoModalidade &C);
