#pragma once

#include "host_api/MensagensHospedeiro.h"
#include "host_api/TQueryHospedeiro.h"

#include <QString>

class MatrixPrinter;

// The host's invoicing window as the matrix-printed duplicatas
// (ex_impressao_duplicata_gallowmark, ex_impressao_duplicata_dorlevita) use
// it. The selection comes through KAVRO.CLAUSULA_IN, filled by the host: key 0
// the outgoing invoices (Gallowmark), key 2 the receivable titles (Dorlevita).
class TF_Faturamento : public MensagensHospedeiro
{
public:
    // The duplicata query: its statement is replaced and it is opened by the
    // library; its rows are the duplicatas.
    virtual TQueryHospedeiro &Q_Duplicata() = 0;
    // Gallowmark: the duplicata query's statement up to an open WHERE clause,
    // the statement of the alternative duplicata query, and the quantity of
    // the current shipment (the shipment quantity query re-opened).
    virtual QString SQLBaseDuplicata() const = 0;
    virtual QString SQLDuplicataAlternativa() const = 0;
    virtual double QuantidadeRomaneio() = 0;
    // Dorlevita: the observation query (statement replaced by the library).
    virtual TQueryHospedeiro &Q_Observacao() = 0;
    // The window's amount-in-words component, with the host's words.
    virtual QString ValorPorExtenso(double valor) = 0;
    // The window's matrix printer (platform/matrix): Dorlevita's documents and
    // Gallowmark's text go to it.
    virtual MatrixPrinter &Impressora() = 0;

    // The amount in words of the last duplicata and its three printed pieces.
    QString TextoExtenso, Extenso1, Extenso2, Extenso3;
    // Dorlevita's special conditions, asked once per window.
    QString CondicoesEspeciais;
    bool CondicoesEspeciaisPerguntadas = false;
};
