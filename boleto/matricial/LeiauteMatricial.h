#pragma once

#include "platform/matrix/MatrixDocument.h"

#include "host_api/RegistroDados.h"

#include <QString>

#include <vector>

class MatrixPrinter;

// The fixed layouts of the matrix printouts (boletos, duplicatas) as tables:
// each item is one text at a line and column, in a style, made of parts
// (fields of the row and literal texts). A layout is data; one routine prints
// any of them.

// A row to print: columns by name, values as the database's text (numbers
// with '.', dates as yyyy-mm-dd). Values a procedure works out (the boleto
// number, the invoice note ...) are set under names that start with "@".
using RegistroMatricial = RegistroDados;

enum class Formato {
    Texto,   // as it stands
    Data,    // dd/mm/yyyy
    Figuras, // thousands separators and two decimals: 1.234,56
    Moeda,   // the currency format: R$ 1.234,56
    Inteiro, // thousands separators, no decimals: 1.500
    Decimal, // two decimals, no separators: 1234,56
};

struct ParteTexto {
    const char *campo = nullptr; // a field of the row ...
    const char *literal = nullptr; // ... or a literal text
    Formato formato = Formato::Texto;
};
constexpr ParteTexto F(const char *campo, Formato formato = Formato::Texto) { return {campo, nullptr, formato}; }
constexpr ParteTexto T(const char *literal) { return {nullptr, literal, Formato::Texto}; }

struct ItemLeiaute {
    int linha;
    int coluna;
    MatrixStyle estilo;
    std::vector<ParteTexto> partes;
    // Right alignment "R - len": the text ends in column coluna - 1.
    bool terminaAntes = false;
    // Characters inicio .. inicio + tamanho - 1 of the text (1-based); 0 = all.
    int inicio = 0;
    int tamanho = 0;
    // Right-aligned in this many characters from coluna; 0 = as it is.
    int largura = 0;
    // Printed only when this field of the row is not blank.
    const char *quando = nullptr;
};
using Leiaute = std::vector<ItemLeiaute>;

// The value of a field as its format writes it (a blank or absent number is 0).
QString FormataCampo(const RegistroMatricial &registro, const QString &campo, Formato formato);
// The text of an item (after cutting and alignment); empty when not printed.
QString TextoItem(const ItemLeiaute &item, const RegistroMatricial &registro);
// The column where the item's text starts.
int ColunaItem(const ItemLeiaute &item, const QString &texto);
// Prints every item of the layout that has a text, on the current page.
void ImprimeLeiaute(MatrixPrinter &impressora, const Leiaute &leiaute, const RegistroMatricial &registro);
// Number of a row's field (0 when blank or absent).
double NumeroCampo(const RegistroMatricial &registro, const QString &campo);
