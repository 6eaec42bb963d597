#pragma once

// The rules of the receivable detail window without its widgets: the origin
// options, which fields a showing locks (one table per case), the fine and
// late interest from the collection species, the commitment test, the
// collecting-account check with its move to a correspondent account, the
// refresh of a title changed on the server, the instalments, and the checks
// of the instruction dialogs. The window (U_Titulo_Receber_Novo_Detalhe)
// maps the groups to its controls and shows the refusals.

#include "platform/db/DataSet.h"
#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"
#include "receivables/TituloReceberRegras.h"
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace TituloReceberDetalhe {

using TituloReceberRegras::Recusa;

// --- Origin ---------------------------------------------------------------------------------

struct OpcoesOrigem {
    QStringList Rotulos;
    QStringList Valores; // ORIGEM of each option
};
// "Diversos" D, "Previsões" P, "Faturamento" F, "Contrato" T, "Adiantamento"
// A, ("Mensalidades" M where the school is used), "Conversão" O.
OpcoesOrigem Origens(bool Academico);
// The options a showing leaves enabled: a new title that is not an
// invoice's may be "Diversos" or "Previsões"; otherwise none.
std::vector<bool> OrigensHabilitadas(const QStringList &Valores, bool Inserindo, const QString &Origem);

// --- Field locks of a showing -----------------------------------------------------------------

enum class Grupo {
    Empresa,         // company and its button
    Especie,         // species and its button
    Numero,          // title number
    Cliente,         // customer and its button
    Agente,          // agent and its button
    Empenho,         // commitment (ledger account) and its button
    ObjetoCusto,     // cost object and its button
    EspecieCobranca, // collection species and its button
    Banco,           // bank and its button
    Moeda,           // currency and its button
    Valor,           // value
    Multa,           // fine
    Mora,            // late interest
    Desconto,        // discount
    Despesas,        // expenses
    Datas,           // issue, first due and due dates
};

// What decides the locks.
struct SituacaoTitulo {
    bool Inserindo = false;
    QString Origem;                 // ORIGEM
    bool AlterarTitulo = false;     // the employee's ALTERAR_TITULO is "1"
    bool Replicacao = false;        // CONFIG_KAVRO.UTILIZA_REPLICACAO_DADOS = 1
    bool SemEspeciePadrao = false;  // the company's parameters have no default collection species
    bool IntegradoLegado = false;   // origin F with DATA_INTEGRACAO and NUMERO_RECNO_DATAFLEX
    bool Manual = false;            // MANUAL = 1
    QString SituacaoAprovacao;      // SITUACAO_APROVACAO
};

// Groups switched on (true: editable) or off; a group not named keeps its state.
using Bloqueios = std::map<Grupo, bool>;
// The locks of the title's state and origin, then those of a manual title
// already sent for approval or decided, which override them.
Bloqueios BloqueiosDoTitulo(const SituacaoTitulo &S);
// A manual title of origin D whose approval state is not P.
bool EnviadoOuDecidido(const SituacaoTitulo &S);

// --- Fine and late interest from the collection species --------------------------------------

struct MoraMulta {
    std::optional<Currency> MoraDiaria; // set when the species has a late-interest rate
    std::optional<Currency> Multa;      // set when it has a fine rate
};
// METODO_C keeps the interest rate as the daily amount and applies the fine
// as a percentage; any other method the reverse.
MoraMulta CalculaMoraMulta(Currency Valor, double Mora, double Multa, const QString &MetodoMora,
                           const QString &MetodoMulta);

// --- Commitment or ledger account ------------------------------------------------------------

// The refusal of a commitment typed for the title's company (none: accepted).
std::optional<QString> ChecaEmpenho(const QString &Codigo, const Variant &Empresa, bool PlanoUnificado);

// --- Collecting account ----------------------------------------------------------------------

// The account state the window keeps between checks.
struct EstadoConta {
    Variant old_banco, old_conta;
    bool PesquisarConta = false;
    bool UtilizaEmpresaLocal = false;
};
// The account check of a title about to be posted (the row in edit or
// insert state). An account of a bank that collects through a correspondent
// moves the title to the correspondent account and keeps the chosen one in
// the correspondent columns; a second check without changes changes nothing.
std::optional<Recusa> ValidaContaCorrente(DataSet &Titulo, EstadoConta &Estado);

// The accounts with a number in agencies of a bank (of the local company
// and the companies it is a branch of, when restricted).
struct ContaEncontrada {
    Variant Sequencial;
    QString Nome;
};
std::vector<ContaEncontrada> ContasComNumero(const Variant &Banco, const QString &Numero, const Variant &EmpresaLocal,
                                             bool Restringe);
// The look-up of the accounts of the title's bank: "Conta", "Nome",
// "Banco", "Agência", "ID" (parameters banco, empresa, WordSearch).
QString PesquisaContaCorrente(bool Restringe);
// The bank's default account with its number (restricted as above); none when it has none.
std::optional<std::pair<Variant, QString>> ContaPadraoDoBanco(const Variant &Banco, const Variant &Empresa,
                                                              bool Restringe);

// --- Refresh -----------------------------------------------------------------------------------

// Reads the stored title of the row's key (CHAVE) with its bank, account and
// species names and its updated value into the row as its stored values:
// the row shows the database state and counts as unchanged; nothing is
// written. False when the title is not stored (nothing copied).
bool RecarregaTitulo(DataSet &Titulo);

// --- Instalments -------------------------------------------------------------------------------

struct NumeroDividido {
    QString Prefixo;   // before the first separator; empty (null) when there is none
    QString Parcela;   // between the first and the second separator, trimmed; "1" when empty
};
// Every "/" and "-" counts as the company's separator.
NumeroDividido DivideNumero(const QString &Numero, const QString &Separador);
// The first counter: the instalment plus one, 1 when it is not a whole number.
qint64 PrimeiroContador(const QString &Parcela);

struct PedidoParcelas {
    int Quantidade = 0;
    bool Projecao = true; // "Projeção Dias"; false: "Fixo"
    int Prazo = 30;
    double Origem = 0;    // the source title's key
};
struct ResultadoParcelas {
    double UltimoSequencial = 0; // 0: none created, or the last insert failed
    QString UltimoNumero;
    std::optional<QString> Duplicado; // the warning that stopped the run
};
// Creates the instalments as copies of the stored source title, each in a
// transaction of its own; the keys go into the IN-list 33. A new
// instalment is open: no settlement, no bank number, no borderô. A failing
// insert propagates (the result's key is then 0 through Parcial).
ResultadoParcelas GeraParcelas(const PedidoParcelas &Pedido, ResultadoParcelas *Parcial = nullptr);

// --- Instruction dialogs --------------------------------------------------------------------------

// The complement of a batch instruction by the kind's complement type
// (N number, D date, others unchecked); none: accepted.
std::optional<QString> ChecaComplemento(const QString &TipoComplemento, const QString &Texto);

struct TipoInstrucao {
    QString Descricao;
    bool TemComplemento = false;
    QString TipoComplemento;
    bool Permitida = true; // the user's right on the kind
};
// The kind by code among those offered for receivables; none when not offered.
std::optional<TipoInstrucao> LeTipoInstrucao(const Variant &Codigo);
// The look-up of the kinds offered for receivables that the user may use.
QString PesquisaInstrucao();

} // namespace TituloReceberDetalhe
