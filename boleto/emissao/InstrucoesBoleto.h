#pragma once

// The instruction lines of a boleto issued from a receivable: the bank's or
// account's observation text with its placeholders replaced by the title's
// data, the fixed sentences of the company's invoicing method, the lines of
// a value updated to a date, and the eight lines of up to 70 characters
// stored with the boleto. No database: the window reads the values and hands
// them over.

#include "boleto/engine/bolCobranca.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The title's values the placeholders take. A value that could not be read
// (its query failed) is left empty, and its placeholders stay in the text.
struct ValoresObservacao
{
    std::optional<QString> NumeroNota;   // <numero nota>
    std::optional<QString> NumeroPedido; // <numero pedido>
    std::optional<QString> CodigoCliente; // <codigo cliente>
    std::optional<QString> CodigoAgente;  // <codigo agente>
    double DescontoAbatimento = 0;
    double ValorMulta = 0;
    QString DiasProtesto; // the field's text; empty when null
    double Multa = 0;
    double MoraDiaria = 0;
    double PercentualMoraDiaria = 0;
    double ValorDesconto = 0;
    double Desconto = 0;
    DateTime DataDesconto; // zero when the field is empty
    QString DataProtesto;  // the field's text (dd/mm/yyyy); empty when null
    int GerarObsPadraoVariaveis = 0;
    int OpcaoValor = 0;
};

struct ObservacaoSubstituida
{
    QString Texto;
    bool TinhaValorAbatimento = false; // the text held <valor abatimento>
};

// Replaces the eleven placeholders in their order, every occurrence. A step
// whose value cannot be worked out leaves the text as it was and the next
// step runs.
ObservacaoSubstituida SubstituiVariaveisObservacao(const QString &Observacao, const ValoresObservacao &Valores);

// What the invoicing method's sentences depend on.
struct DadosMetodoFaturamento
{
    QString Metodo;             // METODO_B, METODO_E, METODO_H ... or empty
    int EmpresaLocal = 0;
    int CodigoBanco = 0;
    QString BancoCorrespondente; // the account's correspondent bank ("" when none)
    Currency Valor;              // the title query's VALOR
    QString Multa;               // the species' fine as text
    double MultaNumero = 0;
    QString CgcCedente;          // the assignor company's CGC
    QString CodigoClienteRepresentante;
    QString NotaSaida;
    int OpcaoValor = 0;
    bool ObservacaoAdicionada = false;
    // The direct print's sentences: METODO_B without the protest line,
    // METODO_E with its lines in another order (bank 1 too, the fine always),
    // no lines of an updated value.
    bool ImpressaoDireta = false;
};

// Adds the invoicing method's sentences to the title's instructions (and
// sets its document species where the method says so), then the two lines
// of a value updated to a date (OpcaoValor 2).
void AdicionaInstrucoesMetodo(TbolTitulo &Titulo, const DadosMetodoFaturamento &Dados);

// The document species of the wallet's species text: "DM" and "DMI"; any
// other text leaves the title's species as it was.
void AplicaEspecieBoleto(TbolTitulo &Titulo, const QString &EspecieBoleto);

using LinhasInstrucao = std::array<QString, 8>;

// The eight stored lines: the sentences of the replaced observation (each up
// to and including its ".", trimmed, at most 70 characters; text after the
// last "." is not stored) or, without observation, the first 70 characters
// of the first eight instructions.
LinhasInstrucao LinhasInstrucaoArmazenadas(const QString &ObservacaoSubstituida, const QStringList &Instrucoes);

// A number with two decimals, the decimal comma and no thousands separator
// ("1234,50"), and with thousands separator ("1.234,50").
QString DuasCasas(double Valor);
QString DuasCasasMilhar(double Valor);
