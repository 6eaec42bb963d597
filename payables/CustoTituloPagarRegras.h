#pragma once

// The cost apportionment of a payable without widgets: who may change it,
// the checks a cost line passes before it is stored or deleted, the rule that
// the stored lines add up to the title's value, the regeneration of the lines
// of a title that comes from a purchase invoice, and the instalments (new
// titles copied from one title, with its lines).
//
// Every refusal is a message and the kind of box that shows it; the windows
// show it and abort. Nothing here commits, except the instalments, each of
// which is stored with its lines in a transaction of its own.

#include "foundation/ContaContabil.h"
#include "foundation/EmpenhoUsuario.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A refusal is foundation's Recusa (the message and its box); the checks of
// a typed commitment and cost object (RecusaEmpenhoDigitado,
// RecusaObjetoDigitado) and the apportionment tables' descriptions are
// foundation's too, shared with the purchase invoice's cost lines.

// --- Permission -----------------------------------------------------------------------------

// The three actions on the lines (their words in the messages: "adicionar",
// "alterar", "excluir").
enum class AcaoDistribuicao { Adicionar = 0, Alterar = 1, Excluir = 2 };

// The database user may take the action on the lines of a title in that
// approval situation ('A', 'V' ...) and of that origin: the employee's row
// must allow the apportionment at all, and, under payment approval, the
// apportionment of an endorsed or approved title (a forecast excepted).
std::optional<Recusa> PermissaoDistribuicao(AcaoDistribuicao Acao, const QString &SituacaoAprovacao,
                                            const QString &Origem);

// --- The title and the line as the checks read them ----------------------------------------

struct TituloCusto {
    Variant Chave, Empresa, EmpresaLocal, Fornecedor, NotaEntrada;
    QString Origem, Numero;
    QDate Emissao, Vencimento, Baixa;
    double Valor = 0;
};
// From a record with the columns of the payables list.
TituloCusto TituloCustoDe(const DataSet &T);

struct LinhaCusto {
    QString Empenho;          // CODIGO_EMPENHO (a ledger account number under the unified chart)
    Variant ObjetoCusto;      // CODIGO_OBJETO_CUSTO, null for none
    Variant CodigoHistorico;  // CODIGO_HISTORICO as typed
    Variant IdHistorico;      // ID_HISTORICO, set by the checks
    bool Nova = true;         // being inserted
    // The stored commitment and cost object of a line being changed.
    QString EmpenhoArmazenado;
    Variant ObjetoArmazenado;
};

// The checks before a line is stored, in order; the first refusal is
// returned. Under the unified chart a line whose account takes no cost
// object loses it; ID_HISTORICO always follows CODIGO_HISTORICO.
std::optional<Recusa> ChecaLinhaCusto(LinhaCusto &Linha, const TituloCusto &Titulo, bool PlanoUnificado);

// The look-ups of the cost line window (binds :wordsearch and :empresa; the
// cost objects also :empenho): the commitments the user may book (column 2
// the code), the ledger accounts of the unified chart, the user's cost
// objects the commitment or the account allows, the accounting histories
// (column 1 the code).
namespace CustoTituloPagarSQL {
extern const char *const PesquisaEmpenho;
extern const char *const PesquisaConta;
extern const char *const PesquisaObjeto;
extern const char *const PesquisaObjetoConta;
extern const char *const PesquisaHistorico;
} // namespace CustoTituloPagarSQL

// The lines of a title that comes from a purchase invoice booked on or
// after the date the system apportions invoices itself are the invoice's:
// no line may be added, deleted or moved to another commitment or object.
bool CustoDaNotaEntrada(const TituloCusto &Titulo);
extern const char *const MensagemCustoDaNota;

// --- Totals and the apportionment rule -------------------------------------------------------

// The stored value of a title (0 for a title not stored).
double ValorArmazenadoDoTitulo(const Variant &Chave);
// The sum of the stored lines of a title (0 without lines).
double SomaCustosArmazenados(const Variant &Chave);
// The amount still to distribute: the title's value less the stored lines;
// none when the title has no stored line.
std::optional<double> ADistribuir(const Variant &Chave);

// The warning after a line is deleted: what is left to distribute, or the
// whole value when no line is left; none when nothing is left.
std::optional<QString> AvisoFaltaDistribuir(std::optional<double> ADistribuir, double ValorTitulo);

// The lines' total and the title's value agree to the cent (both compared
// as texts with two decimals); the error otherwise.
std::optional<QString> ConfereRateio(double ValorTitulo, double SomaLinhas);
// The species obliges the apportionment (ESPECIE_TITULO by its code).
bool RateioObrigatorio(const QString &CodigoEspecie);

// --- Regeneration from the invoice ------------------------------------------------------------

// The title's lines are the invoice's to compute: it has an invoice, no
// line or a value other than the stored one, and the system apportions
// invoices since a date on or before its issue.
bool RegeneraCustoDaNota(const TituloCusto &Titulo, bool PossuiCustos, bool ValorAlterado);
// The invoice's routine computes and stores the title's lines, inside the
// caller's transaction (nothing committed here).
void GeraCustoDaNota(const Variant &NotaEntrada, const Variant &Chave, const QDate &Vencimento);

// --- Apportionment tables -----------------------------------------------------------------------

// The title's lines replaced by the table's (the server's routine), committed.
void AplicaTabelaRateio(qint64 Tabela, const Variant &Chave);

// --- Instalments -------------------------------------------------------------------------------

// The number of the i-th instalment (1 ...) made from a title's number:
// "/" reads as "-"; the text before the first "-" is the prefix, the part
// after it (up to a second "-") the instalment, the rest the suffix.
// 123-1/3 → 123-2/3, 123-3/3 ...; 123-A → 123-1 ...; 123 → -124 ...
QString NumeroParcela(const QString &Numero, int i);

enum class ModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };
// The base date plus some months, by the server: the month's last day
// stays the last day (31/01 → 28/02, 31/03, 30/04); a day given (1-31)
// takes the place of the base date's day, the month's last at most.
QDate SomaMeses(const QDate &Base, int Meses, std::optional<int> Dia);

struct PedidoParcelas {
    Variant Origem;                 // key of the source title
    int Quantidade = 1;
    ModoVencimento Modo = ModoVencimento::ProjecaoDias;
    QDate Base;
    std::optional<int> Dia;         // "Dia Fixo"
    int Prazo = 30;                 // "Projeção Dias"
    bool Previsao = false;
    Variant EmpresaLocal;           // "Local" with "Previsão"
    QDate Emissao;                  // "Emissão" with "Previsão"
    // The apportionment rule of the source title, run before each title.
    std::function<std::optional<Recusa>()> Rateio;
};
struct ResultadoParcelas {
    QList<qint64> Criados;          // keys of the titles made, in order
    std::optional<Recusa> Parada;   // why the run stopped (then nothing was made)
};
// Makes the instalments, all of them with their lines in one transaction or
// none: a refusal for any instalment (its number already used, the
// apportionment rule) leaves no new title.
ResultadoParcelas GeraParcelas(const PedidoParcelas &Pedido);

// The source title's lines copied to a new title that has none: same
// commitment, cost object, origin and history; the last line read takes the
// difference between the lines' total and the new title's value.
void CopiaCustoTituloPagar(double Valor, const Variant &NovoSequencial, const Variant &Sequencial);
