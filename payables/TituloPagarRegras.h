#pragma once

// The rules of a payable title (KAVRO_FIN.TITULO_PAGAR), without windows: the
// defaults of a new title, the checks before a title is posted and the
// refresh of a title that enters editing. They work on any dataset with the
// columns of the payables list query (TituloPagarSQL::Lista), normally
// Q_TituloPagar of TF_Titulo_Pagar, whose events call them.

#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

// A refused post: the message, the kind of its box, the column whose editor
// takes the focus (empty: none) and the box's caption (empty: the usual one).
struct RecusaTitulo {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Error;
    QString Campo;
    QString Titulo;
};

// --- Defaults of a new title --------------------------------------------------------------

// What the defaults read from around the record.
struct ContextoNovoTitulo {
    // CODIGO_EMPRESA of the company list's current row; 0 or null ("<Todas>")
    // gives the session's company.
    Variant EmpresaLista;
    // The workstation's date.
    DateTime Hoje;
};

// The species a user may use, by preference "DUP", "TIT", then any other;
// a null key when none.
struct EspecieTitulo {
    Variant Sequencial;
    QString Codigo;
    QString Descricao;
};
EspecieTitulo EspeciePreferida(const QString &Usuario);

// Fills a row just inserted: key from KAVRO_FIN.SQ_TITULO_PAGAR (taken at
// once), company, local company, creator, origin 'D', zero amounts, species,
// currency index and emission date.
void PadroesNovoTitulo(DataSet &T, const ContextoNovoTitulo &C);

// --- Checks before a post ----------------------------------------------------------------

struct ContextoGravacaoTitulo {
    // The title has cost-apportionment lines (the due-date horizon applies).
    bool PossuiCustos = false;
    // The workstation's date.
    DateTime Hoje;
    // CODIGO_FAVORECIDO when the row entered editing.
    Variant FavorecidoInicioEdicao;
    // Called when a typed emission date is inside the allowed window (the
    // detail window then locks its editor).
    std::function<void()> DataEmissaoAceita;
};

// True when the row is being inserted, its origin is 'D' and the window of
// emission dates is above 0: the user may type the emission date.
bool habilitarDataEmissao(const DataSet &T);

// The checks in order; the derived columns (modality, species key, favoured
// name, abatement, discount kind, favoured account) are written into T. The
// first failing check is returned and the remaining ones are not run.
// Conversion errors (a species code naming no species, an enrolment that is
// not a number) and database errors are thrown.
std::optional<RecusaTitulo> ChecaTitulo(DataSet &T, const ContextoGravacaoTitulo &C);

// --- The list ---------------------------------------------------------------------------

// The user sees only the titles he created: his employee row does not allow
// him every title, or he has none.
bool SomenteTitulosProprios(const QString &Usuario);

// --- Entering editing ---------------------------------------------------------------------

// The stored approval state (SITUACAO_APROVACAO and its text SITUACAO) and
// due date replace the row's; nothing changes when the title is not stored.
void AtualizaTituloArmazenado(DataSet &T);

// The text of an approval state: 'N' "Pendente", 'V' "Vistado", 'A'
// "Aprovado", 'R' "Não Aprovado".
QString DescricaoSituacaoAprovacao(const QString &Situacao);
