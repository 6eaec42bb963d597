#pragma once

// The per-bank rules that fill a boleto model from a receivable title: the
// agreement of Banco do Brasil, the assignor code, digit and agreement of
// each bank, the bank code the layout is drawn for, the wallet, the payment
// place, the values and the guarantor's document. No database: the batch
// boleto window reads the title's row and applies them.

#include "boleto/engine/bolCobranca.h"

#include <QString>

#include <optional>

// Banco do Brasil: the agreement is the first 7 characters of a 17-character
// nosso número, else its first 6.
QString ConvenioPeloNossoNumero(const QString &NossoNumero);

struct CodigosCedente
{
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString CodigoConvenio;
};

// What the title query gives for the assignor.
struct DadosCedenteConta
{
    QString CodigoCedente;
    QString DigitoCedente;
    QString CodigoCedenteDaycoval;
    QString DigitoCedenteDaycoval;
    QString OperacaoDaycoval;
    QString CodigoEmpresaBanco;
};

// The assignor code (leading zeros: 9 digits, 7 for bank 33 when the code
// has at most 7 characters), its digit and the agreement, by bank. A code
// that is not a number is an EConvertError.
CodigosCedente CodigosCedentePorBanco(int Banco, const DadosCedenteConta &Dados);

// The bank code the boleto is laid out for: banks 107 and 741 as "237".
QString CodigoBancoLayout(int Banco);

struct DadosCarteira
{
    std::optional<QString> CarteiraImpressao; // the wallet's printed code; none when null
    int Banco = 0;
    int CobrancaRegistrada = 1;
    int TipoCobrancaCarteira = 0;
    QString MetodoFaturamento;
    QString Carteira; // the species' wallet code
};
QString CarteiraBoleto(const DadosCarteira &Dados);

// The payment place: the bank's (or correspondent's) text; when none, bank
// 341's own sentence or the payer's city.
QString LocalPagamentoBoleto(const std::optional<QString> &LocalPagamento, int Banco, const QString &CidadeSacado);

struct ValoresTitulo
{
    QString MetodoFaturamento;
    QString CalculoMora;
    int OpcaoValor = 0;
    Currency Valor;
    DateTime DataDesconto;
    Currency ValorDesconto;
    Currency MoraDiaria;
};
// Value, discount or abatement and daily interest. With OpcaoValor 2 only the
// document value is set: the other values keep what the model had.
void AplicaValores(TbolTitulo &Titulo, const ValoresTitulo &Valores);

// The guarantor's document: its digits as a number of at least 14 digits;
// fifteen zeros when it has none.
QString FormataDocumentoAvalista(const QString &Documento);
