#pragma once

#include "boleto/matricial/LeiauteMatricial.h"

class MatrixPrinter;
class THostDataSet;

// The boletos printed on pre-printed forms in the host's matrix printer, one
// per page, from the host's boleto dataset (one row per boleto, in print
// order). Each form is a layout table (LeiautesBoleto.cpp) and one procedure
// prints any of them:
//  1. open the dataset if closed; N = numero_primeiro_boleto of its first row;
//  2. set the form (pitch, columns, lines, line advance) when the layout fixes
//     it, open the document, one page per row;
//  3. the printer set-up dialog: Cancel prints nothing, numbers nothing, says
//     so and ends with Abort;
//  4. in one transaction: each title gets N, N+1 ... as NUMERO_TITULO_BANCO
//     and SITUACAO 'I', then the job is sent; the transaction is committed only
//     when the printer accepted the job, so a refused job leaves every title as
//     it was (Exception with the printer's reason).
struct LeiauteBoleto {
    const char *nome;        // the procedure's name
    const char *titulo;      // the print job's title
    bool defineFormulario;   // pitch 12, 82 columns and `linhas` lines per page
    int linhas;
    int linhasPorPolegada;   // 0 keeps the host's line advance
    bool notaFiscal;         // works out the invoice note (@NOTA_FISCAL)
    Leiaute itens;
};

// The five forms, in the order of the exports.
const LeiauteBoleto &LeiauteBoletoMenqarv();
const LeiauteBoleto &LeiauteBoletoBancoDoBrasil();
const LeiauteBoleto &LeiauteBoletoBradesco();
const LeiauteBoleto &LeiauteBoletoVestrumal();
const LeiauteBoleto &LeiauteBoletoReal();

void ImprimeBoletos(const LeiauteBoleto &leiaute, THostDataSet &dados, MatrixPrinter &impressora);

// "Nota Fiscal: " + observacao2 of the title's observation rows joined by "/",
// when the configuration's CODIGO_COOPERATIVA is above 0 and the title has
// observation rows; empty otherwise.
QString NotaFiscalTitulo(const QString &sequencialTituloReceber);

// The procedures of the exports: the host's dataset and printer variables.
void ImprimeBoletoMenqarv(THostDataSet **dados, MatrixPrinter **impressora);
void ImprimeBoletosNotaSaidaBancoDoBrasil(THostDataSet **dados, MatrixPrinter **impressora);
void ImprimeBoletosNotaSaidaBradesco(THostDataSet **dados, MatrixPrinter **impressora);
void ImprimeBoletosNotaSaidaVestrumal(THostDataSet **dados, MatrixPrinter **impressora);
void ImprimeBoletosNotaSaidaReal(THostDataSet **dados, MatrixPrinter **impressora);
