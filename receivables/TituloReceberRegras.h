#pragma once

// The posting rules of a receivable title, without windows: the defaults of a
// new row, the checks before a row is accepted (in their order, the first
// failure returned), the check that a save keeps what another writer stored
// meanwhile, and the small routines around them. They work on any dataset
// with the columns of the receivables list query (TituloReceberSQL::Lista),
// normally Q_Titulo_Receber of TF_Titulo_Receber_Novo, whose events call them.

#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

namespace TituloReceberRegras {

// A refused post: the message and its box (a plain message box, or a box of
// the kind with the caption when one is given).
struct Recusa {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Error;
    bool Simples = false;
    QString Titulo;
};
// Shows the refusal as its box.
void MostraRecusa(const Recusa &R);

// --- A new row -----------------------------------------------------------------------------

struct ContextoNovo {
    // The company of the list's selector; 0 or null: the session's company.
    Variant EmpresaLista;
    // The workstation's date.
    DateTime Hoje;
};
// Key from KAVRO_FIN.SQ_TITULO_RECEBER (drawn at once), company and local
// company, origin 'D' pending, the company's index, issue date, the highest
// species, the national currency's symbol and the "." bank number.
void PadroesNovoTitulo(DataSet &T, const ContextoNovo &C);

// --- Before a post -------------------------------------------------------------------------

struct ContextoGravacao {
    // KAVRO.CONFIG_KAVRO.PLANO_CONTAS_UNIFICADO = 1.
    bool PlanoContasUnificado = false;
    DateTime Hoje;
    // The supplier advance of the title (in: the list's; out: the one found).
    double IdAdiantamentoFornecedor = 0;
    // The advance-limit message in its short wording.
    bool TelaAdiantamentoFornecedor = false;
    // The detail window's ledger-account check of the commitment (none: the
    // account's cost object is applied to the row alone).
    std::function<void(const QString &)> VerificaContaContabil;
    // The detail window's collecting-account checks (none: nothing to check).
    std::function<void()> ValidaContaCorrente;
    // Called when a typed issue date is inside the allowed window.
    std::function<void()> DataEmissaoAceita;
};

// True when the row is being inserted, its origin begins with 'D' and the
// days allowed back for a manual issue date are above 0.
bool habilitarDataEmissao(const DataSet &T);

// x rounded to n decimals, half to even (0.125 → 0.12, 0.135 → 0.14).
double ArredondaValor(int n, double x);

// The row changed only in its selection column "check".
bool SoSelecao(const DataSet &T);

// The thirteen checks in order, writing the derived columns (MANUAL on
// insert, species key, DESCRICAO_TITULO, TIPO_COBRANCA, a cleared cost
// object, the approval display columns). Database errors are thrown.
std::optional<Recusa> ChecaTitulo(DataSet &T, ContextoGravacao &C);

// A row in editing whose carried columns (written back as read) were changed
// in the database since it was read: those columns take the stored values
// and the refusal is returned; nothing for an inserted row or when nothing
// changed. The stored row stays locked until the caller's transaction ends.
std::optional<Recusa> ChecaColunasCarregadas(DataSet &T);

// --- After a post --------------------------------------------------------------------------

// Links the title to the CT-e (the existing row, else a new one).
void VinculaCTe(double IdCTe, double Chave);
// The due date moved by the local company's calendar (the same date when it
// does not move).
DateTime VencimentoProrrogado(const Variant &EmpresaLocal, DateTime Vencimento);

// --- The list --------------------------------------------------------------------------------

// The user sees only the titles he created: no employee row, or one with
// visualizar_titulo_receber 0.
bool SomenteTitulosDoUsuario(const QString &Usuario);

} // namespace TituloReceberRegras
