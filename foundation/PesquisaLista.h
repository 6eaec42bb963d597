#pragma once

// The search panel of the list windows, without windows: the status boxes'
// blocks, the operators of the operator box, the search text as its
// parameter takes it, the chosen operator written into the search block, and
// the typed text bound to the block's parameter. Values are always binds;
// only the list's own operators and block names enter the statement.

#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

class ComboBox;
class Param;

// The company list of the list windows: every permitted company as
// "( 01) name", and "<Todas>" with code 0.
inline const char *const EmpresasPermitidasLista = R"(SELECT E.CODIGO_EMPRESA,
       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL
  FROM KAVRO_FIS.EMPRESA E
 WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
UNION
SELECT 0, '<Todas>'
 ORDER BY 2)";

// The company box of a list window filled from its open company list (the
// list's current row chosen), and a company chosen by its code (0: "<Todas>").
void PreencheEmpresas(Query &Empresas, ComboBox &Caixa);
void SelecionaEmpresa(Query &Empresas, ComboBox &Caixa, double Codigo);

// A title list (parameters EMPRESA, CHAVE and the three status boxes) opened
// on one title of the company, as another window opens it. A title outside
// what the user may see is not shown on an empty list: the clerk is told
// ("O título a pagar 5920 não está ...", `Especie` "a pagar"), and the
// answer is false.
bool AbreListaNoTitulo(Query &Lista, int Empresa, qint64 Chave, const QString &Especie);

// The status blocks of the boxes "Abertos", "Liquidados", "Vencidos" ('S' or
// 'N' each): A open, B not yet due, C overdue, D written off, F not yet due
// or written off; none for all three (and for a combination not listed).
QStringList BlocosSituacao(const QString &Aberto, const QString &Liquidado, const QString &Vencido);

// "CRITERIO-" and the search field's item written with two digits.
QString BlocoPesquisa(int Item);

// Every optional block of a list query: its own blocks followed by the search
// blocks of its NumeroCampos search fields ("CRITERIO-00" onwards).
QStringList BlocosComPesquisa(QStringList Proprios, int NumeroCampos);

// A list's filter (any struct with Aberto, Liquidado, Vencido, Chave, Empresa
// and ItemPesquisa) read from its query's parameters ABERTO, LIQUIDADO,
// VENCIDO, CHAVE and EMPRESA; the search item is the chosen one when there is
// search text and a chosen item, -1 otherwise.
template <class Filtro>
void LeFiltroLista(Filtro &F, Query &Lista, const QString &TextoPesquisa, int ItemPesquisa)
{
    const auto parametro = [&Lista](const char *nome) { return Lista.ParamByName(QString::fromLatin1(nome)).Value(); };
    F.Aberto = parametro("ABERTO").toString();
    F.Liquidado = parametro("LIQUIDADO").toString();
    F.Vencido = parametro("VENCIDO").toString();
    F.Chave = parametro("CHAVE").toDouble();
    F.Empresa = parametro("EMPRESA").toDouble();
    if (!TextoPesquisa.isEmpty() && ItemPesquisa >= 0)
        F.ItemPesquisa = ItemPesquisa;
}

// The blocks that follow a list's own ones: the key's block "CRITERIO-01"
// when a key is given, else the status blocks; then the search block (item
// 0 or more) unless it is on already.
void AcrescentaBlocosFiltro(QStringList &Blocos, double Chave, const QString &Aberto, const QString &Liquidado,
                            const QString &Vencido, int ItemPesquisa);

// How a search field's text becomes its parameter.
enum class TipoPesquisa {
    Texto,
    Numero,       // the platform's conversion (a text that is no number: conversion error)
    Data,         // dd/mm/yyyy (anything else: conversion error)
    NumeroOuZero, // a number, 0 when the text is none
};
struct CampoPesquisa {
    const char *Item;      // text of the item
    const char *Parametro; // the block's parameter
    TipoPesquisa Tipo;
};

// The operators of the operator box, and those a number or date field offers.
const QStringList &OperadoresPesquisa();
const QStringList &OperadoresComparacao();

// The case options of the search text.
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

// The search text as its parameter takes it: case applied and trimmed, then
// wrapped in "%" for "Contendo", "Iniciado" and "Finalizado".
QString PreparaTextoPesquisa(const QString &Texto, CaixaPesquisa Caixa, const QString &Operador);

// In every line of Sql that holds the block's name, each Marcador becomes
// "LIKE" for the wrapping operators and the operator's own text otherwise.
// Any text but the operators above is refused (it would be written into the
// statement).
QString AplicaOperadorPesquisa(const QString &Sql, const QString &Bloco, const QString &Operador,
                               const QString &Marcador = QStringLiteral("="));

// Binds the prepared text to the field's parameter, converted by its kind.
void AtribuiParametroPesquisa(Param &P, TipoPesquisa Tipo, const QString &Texto);

// A search condition written between a list's markers, its value a bind:
// "<Coluna> LIKE :<Parametro>" for the wrapping operators, "<Coluna> <op>
// :<Parametro>" for the others. Under LIKE, and with Maiusculas (the
// column compared upper-cased), a column that is not text is compared as its
// text (a date as dd/mm/yyyy). The column is a name the list gives
// ([table.]column); any other text, and any operator but the list's, is
// refused (both are written into the statement).
QString CondicaoParametroPesquisa(const QString &Coluna, TipoPesquisa Tipo, const QString &Operador,
                                  const QString &Parametro, bool Maiusculas = false);
// The kind of the bind of that condition: text when the column is compared
// as text, else the column's own.
TipoPesquisa TipoParametroPesquisa(TipoPesquisa Tipo, const QString &Operador, bool Maiusculas = false);
