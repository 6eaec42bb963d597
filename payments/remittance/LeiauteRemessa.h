#pragma once

#include "payments/remittance/RemessaDados.h"
#include "platform/types/FixedRecord.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The counters a generator keeps while it writes and the file check compares
// (the carrier window's ValorTotalGerado, ValorTotalPagamento,
// QtdeRegistrosControle and QtdeRegistrosGerados, and QtdeDetalhes).
struct ContadoresRemessa {
    Currency ValorTotalGerado;
    Currency ValorTotalPagamento;
    int QtdeRegistrosControle = 0;
    int QtdeRegistrosGerados = 0;
    int QtdeDetalhes = 0;
    int itensEscritos = 0; // items of the batch that got their records
};

// What a file is written from: the batch row, the account's parameters, the
// batch's items and lotes, and the workstation's clock.
struct DadosRemessa {
    const RegistroDados &pagamento;
    const RegistroDados &parametro;
    FonteItensRemessa &itens;
    DateTime agora;
};

using SaidaLinha = std::function<void(const QString &linha)>;

// A bank's remittance layout. The run (GeraPagamentoEletronico) does what all
// layouts share; a layout adds its own checks and its records.
class LeiauteRemessa
{
public:
    virtual ~LeiauteRemessa();

    virtual QString nome() const = 0;
    // File extension, dot included.
    virtual QString extensao() const;
    // What the user is told once the file is written and the batch marked.
    virtual QString mensagemArquivoGerado(const QString &arquivo) const;
    // Whether the supplier's CPF or CNPJ is checked when the configuration
    // asks for it.
    virtual bool validaDocumentos() const = 0;
    // The layout's own findings on one item (messages as the user reads them).
    virtual QStringList validaItem(const RegistroDados &item, const RegistroDados &parametro) const = 0;
    // Findings on the amounts an item would carry in the file (worked out
    // for the batch's payment date and today): an amount the layout cannot
    // write is refused before any file is written, never cut.
    virtual QStringList validaValores(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const;
    // The layout the written file is checked against ("CNAB 240" ... "CNAB
    // 600"): the batch bank's LEIAUTE_PAGFOR, unless the layout's records
    // have their own width whatever the bank's setting says.
    virtual QString leiauteVerificado(const RegistroDados &pagamento) const;
    // Whether a batch without items still gets a file (the layouts without
    // header records end quietly instead).
    virtual bool geraArquivoSemItens() const;
    // The total the written file must add up to (zero for the layouts whose
    // check compares no amounts).
    virtual Currency valorTotalPagamento(const std::vector<RegistroDados> &itens) const = 0;
    // How many of the batch's items, taken in the order the file writes them,
    // one file of this layout can number (the batch's size when they all
    // fit): the widths of its record numbers, counts and lote numbers bound
    // it. The run refuses a larger batch before anything is written or logged.
    virtual int capacidadeItens(FonteItensRemessa &itens) const = 0;
    // Writes every record, in order, through `saida`, feeding the counters.
    // Throws Exception when a record cannot be written.
    virtual void escreve(const DadosRemessa &dados, const SaidaLinha &saida, ContadoresRemessa &contadores) const = 0;
};

// The largest number a numeric field of a record table holds (999,999 for six
// positions).
int MaiorNumero(const RecordLayout &registro, std::string_view campo);

// The finding for an amount that a numeric field of `digitos` positions (in
// cents) cannot hold, negative or too long; empty when it fits. `campo` names
// the amount for the user.
QString AchadoValor(const QString &campo, Currency valor, int digitos);

// Item checks every layout family uses.
// A column of a row of the host's queries.
QString Coluna(const RegistroDados &registro, const char16_t *coluna);
// Whether a column is empty once trimmed.
bool Vazio(const RegistroDados &registro, const char16_t *coluna);
// Whether any of the columns is empty once trimmed.
bool AlgumVazio(const RegistroDados &item, std::initializer_list<const char16_t *> colunas);
// Whether the payment form is one of those given.
bool ModalidadeEm(const QString &modalidade, std::initializer_list<const char16_t *> formas);
// The first 10 characters of a title number without its first "-" and then
// its first "/" ("12-345/6" is "123456").
QString NumeroTituloLimpo(const QString &numeroTitulo);
// Whether a slip's bar code was read whole: its free field (Bradesco's own
// slips: the nosso número) of five characters or more, its check digit and
// its currency code.
bool CodigoBarrasCompleto(const RegistroDados &item);
// The findings of a slip paid by its bar code (form 31): a bar code not read
// whole, a missing due-date factor.
void AchadosCodigoBarras(const RegistroDados &item, QStringList &achados);

// The check digits of a utility or tax bill (a code starting with "8"): the
// general digit of its 44-digit bar code (CODIGO_BARRA_BOLETO) and the four
// field digits of its 48-digit digitable line (LINHA_DIGITAVEL_BOLETO), each
// modulo 10 when the code's third digit is 6 or 7 and modulo 11 otherwise. A
// digit that does not agree is a finding: a bank refuses the payment.
QStringList AchadosDigitosArrecadacao(const RegistroDados &item);

// The registry of layouts: one row per payment-file export.
struct LeiauteRegistrado {
    const char *exportacao; // "ex_gera_pagamento_eletronico_itau"
    const char *gerador;    // "GeraPagamentoEletronicoItau"
    const LeiauteRemessa &(*leiaute)();
};
const std::vector<LeiauteRegistrado> &LeiautesRemessa();
// nullptr when no layout has that export.
const LeiauteRemessa *LeiautePorExportacao(const QString &exportacao);
