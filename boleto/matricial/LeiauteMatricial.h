#pragma once

#include "platform/matrix/MatrixDocument.h"

#include "host_api/RegistroDados.h"

#include <QString>
#include <QStringList>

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
    Padrao,  // the number pattern of the part (FormatFloat): "000000"
};

// A field's value never carries a control character into the printer's bytes
// (each one is printed as a blank); literals of a layout may (ESC SI ...).
struct ParteTexto {
    const char *campo = nullptr;   // a field of the row ...
    const char *literal = nullptr; // ... or a literal text
    Formato formato = Formato::Texto;
    const char *padrao = nullptr;  // Formato::Padrao
    int espacos = 0;               // ... or this many blanks
};
constexpr ParteTexto F(const char *campo, Formato formato = Formato::Texto) { return {campo, nullptr, formato}; }
constexpr ParteTexto FP(const char *campo, const char *padrao) { return {campo, nullptr, Formato::Padrao, padrao}; }
constexpr ParteTexto T(const char *literal) { return {nullptr, literal}; }
constexpr ParteTexto B(int espacos) { return {nullptr, nullptr, Formato::Texto, nullptr, espacos}; }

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

// Short names the layout tables write.
namespace leiaute {
constexpr MatrixStyle N = MatrixStyle::Normal;
constexpr MatrixStyle B12 = MatrixStyle::B12;
constexpr MatrixStyle C12 = MatrixStyle::C12;
constexpr MatrixStyle C17 = MatrixStyle::C17;
constexpr MatrixStyle C20 = MatrixStyle::C20;
constexpr Formato Data = Formato::Data;
constexpr Formato Figuras = Formato::Figuras;
constexpr Formato Moeda = Formato::Moeda;
constexpr Formato Inteiro = Formato::Inteiro;
} // namespace leiaute

// Items with their options, as the layout tables write them.
inline ItemLeiaute TerminaAntes(ItemLeiaute i)
{
    i.terminaAntes = true;
    return i;
}
inline ItemLeiaute Pedaco(int inicio, int tamanho, ItemLeiaute i)
{
    i.inicio = inicio;
    i.tamanho = tamanho;
    return i;
}
inline ItemLeiaute Largura(int largura, ItemLeiaute i)
{
    i.largura = largura;
    return i;
}
inline ItemLeiaute Quando(const char *campo, ItemLeiaute i)
{
    i.quando = campo;
    return i;
}

// The value of a field as its format writes it (a blank or absent number is 0).
QString FormataCampo(const RegistroMatricial &registro, const QString &campo, Formato formato);
// The text of an item (after cutting and alignment); empty when not printed.
QString TextoItem(const ItemLeiaute &item, const RegistroMatricial &registro);
// The column where the item's text starts.
int ColunaItem(const ItemLeiaute &item, const QString &texto);
// Prints every item of the layout that has a text, on the current page.
void ImprimeLeiaute(MatrixPrinter &impressora, const Leiaute &leiaute, const RegistroMatricial &registro);
// The layout as lines of fixed-column text (the text-file road): line 1 to
// `linhas`, each item's text placed at its column, blanks before it.
QStringList LinhasTexto(const Leiaute &leiaute, const RegistroMatricial &registro, int linhas);
// Number of a row's field (0 when blank or absent).
double NumeroCampo(const RegistroMatricial &registro, const QString &campo);
