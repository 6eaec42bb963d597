#pragma once

#include "foundation/reports/U_Relatorio_Default.h"

#include <QList>

class DBGrid;

// What a listing needs to know of one grid column, in the grid's order.
enum class TipoCampoListagem { Texto, Numero, DataHora, Outro };

struct TListagemColuna
{
    QString Titulo;
    int Largura = 64;                // in the grid, screen pixels
    bool Visivel = true;
    QString Campo;                   // field of the grid's dataset
    ReportAlignment AlinhamentoTitulo = ReportAlignment::Left;
    ReportAlignment Alinhamento = ReportAlignment::Left;
    TipoCampoListagem Tipo = TipoCampoListagem::Texto;
};

// Which kind of grid the columns come from.
enum class OrigemListagem {
    Grade,            // a plain data grid
    TabelaCx,         // a table view of the grid pack
    TabelaBandasCx    // a banded table view of the grid pack
};

// A listing of the rows of a list window, as its grid shows them: a column
// header band and a detail band whose columns are taken from the grid at run
// time; the page turns to landscape when the columns do not fit in portrait.
class TF_Listagem : public TF_Relatorio_Default
{
public:
    explicit TF_Listagem(int Geracao = 1);

    ReportBand *ColumnHeaderBand1;
    ReportBand *DetailBand1;

    // Builds the columns from the grid's columns over its dataset (none: an
    // empty report). TF_Listagem takes the visible columns of a plain grid;
    // generation 5 takes every column of a plain grid or table view and the
    // visible ones of a banded view, and right-aligns numbers (and, from the
    // grid pack's views, texts and dates too).
    void CriaRelatorio(const QList<TListagemColuna> &Colunas, ReportRowSource *DataSet,
                       OrigemListagem Origem = OrigemListagem::Grade);

private:
    bool paisagem_ = false;
};

using TF_Listagem5 = TF_Listagem;

// The printed listing of a list window (its print button): builds the listing
// of the given generation from the grid's columns, titles it, previews it
// modally and frees it.
void ImprimeListagem(int Geracao, const QString &Titulo, const QList<TListagemColuna> &Colunas,
                     ReportRowSource *DataSet, OrigemListagem Origem = OrigemListagem::Grade);

// The columns of a data grid as a listing takes them: every column in grid
// order with its caption, width on screen, visibility, field and alignment.
QList<TListagemColuna> ColunasDaGrade(const DBGrid &Grid);

// The printed listing of a list window's grid over its dataset; the grid's
// current record is kept.
void ImprimeListagemGrade(int Geracao, const QString &Titulo, DBGrid &Grid,
                          OrigemListagem Origem = OrigemListagem::Grade);

