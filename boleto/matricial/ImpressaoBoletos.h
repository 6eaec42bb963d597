#pragma once

#include "boleto/matricial/LeiauteMatricial.h"

class MatrixPrinter;
class TDataSetBoleto;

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

// The five forms.
const LeiauteBoleto &LeiauteBoletoMenqarv();
const LeiauteBoleto &LeiauteBoletoBancoDoBrasil();
const LeiauteBoleto &LeiauteBoletoBradesco();
const LeiauteBoleto &LeiauteBoletoVestrumal();
const LeiauteBoleto &LeiauteBoletoReal();

// The registry of the forms by export (walked by the tests: one golden file
// per entry).
struct LeiauteBoletoExportacao {
    const char *exportacao;
    const LeiauteBoleto &leiaute;
};
const std::vector<LeiauteBoletoExportacao> &LeiautesBoleto();

void ImprimeBoletos(const LeiauteBoleto &leiaute, TDataSetBoleto &dados, MatrixPrinter &impressora);

// "Nota Fiscal: " + observacao2 of the title's observation rows joined by "/",
// when the configuration's CODIGO_COOPERATIVA is above 0 and the title has
// observation rows; empty otherwise.
QString NotaFiscalTitulo(const QString &sequencialTituloReceber);

// The runner of the five exports: the export's form, the host's dataset and
// printer variables; the host's message boxes when it takes them.
void ImprimeBoletoMatricialHost(const char *exportacao, TDataSetBoleto **dados, MatrixPrinter **impressora);
