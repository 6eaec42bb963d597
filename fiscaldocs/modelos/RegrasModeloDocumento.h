#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The rules of the document-model window without window or database: the
// layout of the parameter panel and the names of a word-processor model's
// copies.

// The kinds of control a parameter's TIPO gives in the panel (compared in
// upper case): a text box, a date editor, a list (memo), or only a caption.
enum class ControleParametro { Texto, Data, Lista, Nenhum };
ControleParametro ControleDoTipo(const QString &Tipo);

// The kinds a query parameter takes from TIPO (compared exactly, as stored:
// "Caracter", "Numérico", "Data"); any other type leaves the parameter alone.
enum class TipoParametroConsulta { Texto, Numero, DataHora, Inalterado };
TipoParametroConsulta TipoConsultaDoTipo(const QString &Tipo);

// One visible parameter row, in ORDEM.
struct ParametroPainel {
    QString nome;
    QString tipo;
    int tamanho = 0;
    bool pesquisa = false; // Pesquisa_Descricao = 1
};

// Where the controls of one parameter go inside the group box. A rect that
// is null (QRect()) is a control the parameter does not have.
struct PosicaoParametro {
    QString nome;
    ControleParametro controle = ControleParametro::Nenhum;
    QRect rotulo;     // "lbl" + NOME: the caption
    QRect entrada;    // NOME: the text box, date editor or list
    QRect botao;      // "psq" + NOME: the search button
    QRect descricao;  // "lblPsq" + NOME: the description (top-left only; it sizes to its text)
};

struct GeometriaPainel {
    int alturaGrupo = 0;
    int alturaJanela = 0;
    std::vector<PosicaoParametro> parametros;
};

// Constants of the panel.
inline constexpr int AlturaGrupoVazio = 25;
inline constexpr int AlturaJanelaVazia = 145;
inline constexpr int MargemTela = 70;

// The panel for the rows, starting from an empty panel (group box 25, window
// 145): each row grows the group box by 25 and the window by 25 while the
// screen height minus 70 is at least the window's new height; a list grows
// both by 28 more under the same rule and takes a second line.
GeometriaPainel CalculaPainel(const std::vector<ParametroPainel> &Parametros, int AlturaTela);

// The file names of one set of copies of a template whose file is Modelo
// (a path): for n rows, Modelo + "0." + extension ... Modelo + (n-2) + "." +
// extension, and the last row in Modelo itself; no row gives no name.
QStringList NomesCopias(const QString &Modelo, int Linhas);

// The template file of the k-th top-level query's set (0-based): the model's
// own file for the first; for the others the file's name with "_" and the
// query's name (letters, digits and "_" of it) before the extension, so that
// each set is numbered within its own names.
QString ModeloDoConjunto(const QString &Modelo, int Conjunto, const QString &NomeConsulta);
