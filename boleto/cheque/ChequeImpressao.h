#pragma once

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class MatrixPrinter;

// What a printed cheque is made of, without windows or database: the bank's
// form, the face of a cheque, the verso, and the copy sheets of "Cheque.txt".

// A bank's continuous cheque form (KAVRO_FIN.BANCO). Lines count from the top
// of the sheet, columns in characters at 10 per inch; the k-th cheque of a
// sheet (k from 0) is shifted k x largura columns to the right.
struct LeiauteCheque {
    int codigoBanco = 0;
    QString nomeBanco;
    bool oitavos = false; // 8 lines per inch, else 6
    int largura = 80;
    int quantidadeCheques = 1;
    int quantidadeLinhas = 66;
    int linhaValor = 0, colunaValor = 0;
    int linhaExtenso1 = 0, colunaExtenso1 = 0;
    int linhaExtenso2 = 0, colunaExtenso2 = 0;
    int linhaNominal = 0, colunaNominal = 0;
    int linhaData = 0, colunaData = 0;
    int linhaAno = 0, colunaAno = 0;
};

// One cheque's face.
struct FaceCheque {
    Currency valor;
    QString nominal;
    DateTime data;             // the movement's date
    QString cidade;            // the current company's city
    bool imprimirValor = false; // IMPRIMIR_VALOR_EXTENSO of the movement's company
};

// The amount in words of a cheque on its two lines: the words upper-cased
// (a to z only), split at a fixed position, closed with asterisks and ")".
// With `imprimirValor` the first line repeats the amount in figures first.
struct ExtensoCheque {
    QString linha1, linha2;
};
ExtensoCheque LinhasExtensoCheque(Currency valor, bool imprimirValor);
// The payee followed by "*" up to 55 characters.
QString NominalCheque(const QString &nominal);
// "<city>, dd    <Month>".
QString CidadeDataCheque(const QString &cidade, DateTime data);
// "(1.234,56)".
QString ValorCheque(Currency valor);

// The printer's form for a bank's sheet: width largura x cheques, its lines,
// 8 or 6 lines per inch.
void FormularioCheque(MatrixPrinter &impressora, const LeiauteCheque &leiaute, bool espacamentoDoBanco);
// Writes the faces on the open document, `quantidadeCheques` to a sheet.
void EscreveFaces(MatrixPrinter &impressora, const LeiauteCheque &leiaute, const QList<FaceCheque> &faces);

// A title paid by a cheque, as the verso names it.
struct TituloVerso {
    QString especie;
    QString numeroTitulo;
    QString numeroTituloBanco;
};
// "DUP-1090123, DUP-NF68122": the bank's number, or the title's when the
// bank's is "." or "-".
QString TextoVerso(const QList<TituloVerso> &titulos);
// Writes the versos (texts of cheques that paid titles; an empty text takes
// no slot) on the open document.
void EscreveVersos(MatrixPrinter &impressora, const LeiauteCheque &leiaute, const QStringList &textos);

// A title line of a copy sheet, as the query delivers it.
struct TituloCopia {
    QString especie;
    QString numeroTitulo;
    QString razaoSocial;
    Currency valorLiquido;
};
struct CopiaCheque {
    QString nomeBanco;
    QString agencia;   // as typed in the window
    DateTime data;
    QString documento; // the cheque's number
    Currency valor;
    QString nominal;
    QList<TituloCopia> titulos; // a cheque without titles gives no copy
};
// The lines of "Cheque.txt": one copy per cheque with titles, numbered from
// `primeiraCopia`, 14 titles to a part.
QStringList LinhasCopias(const QList<CopiaCheque> &copias, int primeiraCopia);
// The same as the bytes sent to the printer: Windows-1252, CR LF after every line.
QByteArray ArquivoCopias(const QList<CopiaCheque> &copias, int primeiraCopia);
