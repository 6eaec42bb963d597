#pragma once

// The duplicatas of the manager's "Documentos" button: the layout the
// company configured (KAVRO.CONFIG_KAVRO.IMPRIME_DUPLICATA), the choice of
// the duplicata statement, and the print routines of the named layouts.
//
// The named layouts are found in one explicit table of routines by name,
// never by looking up symbols. The product serves the three names the
// configuration knows with the matrix-printed duplicata exports
// (boleto/matricial/ImpressaoDuplicatas.h), fed from the manager's
// selection; tests register their own routines and remove one to see a name
// without a routine.

#include <QString>

#include <functional>
#include <map>

namespace U_eDoc {
class TF_eDoc;
}

// What the button does with the configured layout (trimmed, in upper case).
enum class LayoutDuplicata {
    Nenhum,        // empty: no duplicata is printed
    Padrao,        // "PADRAO": the boleto road's duplicata report, previewed
    Rotina,        // one of the three layout names of a print routine
    NaoHomologado, // anything else: refused
};
LayoutDuplicata TipoLayoutDuplicata(const QString &layout);

// The warning of a layout the documents button does not know.
QString MensagemLayoutNaoHomologado(const QString &layout);

// The duplicata statement the button hands to the print routines
// (sql_impressao_duplicata), chosen from the first invoice of the selection.
enum class SqlDuplicata {
    ImpressaoDuplicata,        // Q_Impressao_Duplicata
    ImpressaoDuplicataMetodoC, // Q_Impressao_Duplicata_MetodoC
    DuplicataMarchant,         // Q_Duplicata_Marchant
    DuplicataSemTitulo,        // Q_DuplicataSemTitulo
};
// The company's line of business, the invoice's marchant orders, its shipping
// list's distribution mark, and the count of Q_VerificaMarchant (asked only
// when the choice needs it).
SqlDuplicata EscolheSqlDuplicata(const QString &ramoAtividade, int marchant, const QString &distribuir,
                                 const std::function<int()> &verificaMarchant);
// The statement's text, up to its open WHERE clause over the invoices `nf`.
QString TextoSqlDuplicata(SqlDuplicata sql);

// The print routines of the named layouts. A routine receives the manager
// whose IN-list 8 holds the invoices with duplicatas and whose
// sql_impressao_duplicata holds the chosen statement.
using RotinaImpressaoDuplicata = std::function<void(U_eDoc::TF_eDoc &)>;
const std::map<QString, RotinaImpressaoDuplicata> &RotinasImpressaoDuplicata();
void RegistraRotinaImpressaoDuplicata(const QString &nome, RotinaImpressaoDuplicata rotina);
void RemoveRotinaImpressaoDuplicata(const QString &nome);

// Runs the routine of the layout name on the manager. An empty name or one
// without routine raises ErroCarregandoDll ("erro tratado"), caught here:
// the error box "Não foi possível executar a impressão da(s) duplicata(s)!"
// and the caller goes on. An error of the routine itself passes on.
void ExecutaImpressaoDuplicata(const QString &layout, U_eDoc::TF_eDoc &gerenciador);
