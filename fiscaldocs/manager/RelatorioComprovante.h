#pragma once

#include "platform/db/Variant.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"

#include <functional>
#include <memory>

class Query;

// The delivery receipt ppComprovante ("Comprovante de Entrega"), A4, two
// receipts a page: one receipt per page record of Q_ComprovanteQuebra
// (`linhas` items of a note, in two copies "1a. Via" and "2a. Via"). Each
// receipt: the header with the note, the customer, the copy and "Pag. x/y";
// its item lines; the filler band, whose height shrinks by each line
// printed so that every receipt keeps the same size, with the totals on
// the note's last page and "..............." on the others; the summary with
// the collection species, the payment condition, the instalments and the
// signature fields; the stub "RECIBO" with the receipt text. The header
// names the agent, the loading order ("Ordem Embarque/Entrega:"), the
// driver ("Motorista:"), the region ("Região:"), the shipping list
// ("Romaneio:") and the plate ("Placa:"). `pedidoImpresso` is told each
// receipt's order. After the last receipt the summary reads the
// traceability lines of those orders (Q_ComprovanteRastreabilidade, printed
// by TRelatorioRastreabilidade); the last receipt keeps its stub only when
// there are none and the company prints the payment receipt
// (IMPRIME_RECIBO_PGTO_ENTREGA).
class TRelatorioComprovante : public Report
{
public:
    TRelatorioComprovante(int linhas, std::function<void(const Variant &pedido)> pedidoImpresso);
    ~TRelatorioComprovante() override;

    // Before each receipt: its lines, instalments and totals, the copy and
    // page labels, the filler's height.
    void ppDetailBand1BeforePrint();
    // Whether a receipt's stub prints (see above).
    bool ppFooterBand1PrintWhen();
    // After the last receipt: the traceability lines of the printed orders.
    void ppSummaryBand1BeforePrint();

    std::unique_ptr<Query> Q_ComprovanteQuebra, Q_Comprovante, Q_ComprovanteTitulos, Q_ComprovanteTotal,
        Q_ComprovanteRastreabilidade;
    ReportBand *ppDetailBand1, *ppDetailBand2, *ppDetailBand3, *ppDetailBand4, *ppFooterBand1, *ppSummaryBand1;
    ReportLabel *ppLabelVia, *ppLabelPagina, *ppLabelPontilhado, *ppLabelItens, *ppLabelTitulos, *ppLabelEspecieCobranca,
        *ppLabelCondicaoPagamento;
    ReportField *ppDBTotalValor, *ppDBTotalItens, *ppDBTotalVolumes, *ppDBTotalPeso;

    // The height of an item line and the filler's full height (13 lines).
    static constexpr double AlturaLinha = 5;
    static constexpr double AlturaEnchimento = 13 * AlturaLinha;

private:
    std::function<void(const Variant &)> pedidoImpresso_;
    std::unique_ptr<DataSetRowSource> paginas_, linhas_, totais_;
};

// The traceability summary ("Comprovante de entrega de mercadorias") of the
// orders of one receipt run: one group per customer with the company's logo
// (loaded the first time the header prints; a failure leaves it empty), a
// line per batch (species, slaughter sequence and date, quantity, product,
// weight, value and total) and the footer "Recebi (emos) a Mercadoria em
// Perfeito Estado" with the signature fields. It starts on a page of its
// own, after the receipts.
class TRelatorioRastreabilidade : public Report
{
public:
    explicit TRelatorioRastreabilidade(Query &linhas);
    ~TRelatorioRastreabilidade() override;

    void ppGroupHeaderBand1BeforePrint();

    ReportImage *ppImageLogo;

private:
    Query &linhas_;
    int tagLogo_ = 0;
    std::unique_ptr<DataSetRowSource> fonte_;
};

// The stub list ppCanhotos ("Relação de Canhotos"): one group per shipping
// list ("Romaneio:"), one stub per note with the receipt fields ("CNPJ:",
// "PEDIDO:", "AGENTE:", "COBRANÇA:", "R$"), the note's number and series
// texts and its access key as a Code 128 bar code.
class TRelatorioCanhotos : public Report
{
public:
    TRelatorioCanhotos();
    ~TRelatorioCanhotos() override;

    // The stub's bar code from the note's access key.
    void ppDetailBand1BeforePrint();
    // "#,0.00" for the total.
    void Q_CanhotosAfterOpen();

    std::unique_ptr<Query> Q_Canhotos;
    ReportBand *ppDetailBand1;
    ReportBarcode *ppBarCode;

private:
    std::unique_ptr<DataSetRowSource> canhotos_;
};
