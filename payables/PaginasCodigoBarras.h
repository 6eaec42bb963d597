#pragma once

// The pages of the payment modality window that take a bar code, as data:
//  - the slip pages (one per paying bank and layout): the typed code, its
//    layout choice ("Código de Barra" / "Linha Digitável"), the bar-code type
//    and the forms of posting whose code is checked when the edit is left;
//  - the bills-and-taxes pages ("Contas e Tributos com Código de Barras") of
//    the form of posting "11": the bar code bound to CODIGO_BARRA_BOLETO and
//    the four blocks of its line;
//  - where the serial reader puts what it reads.
// The supplier bank edit and the type edit of a slip page are those of the
// bank's collection page (MembroCobranca, LeiauteModalidade.h).

#include <QString>

#include <vector>

struct PaginaBoleto {
    int Banco;
    bool Cnab240;              // bank 237: the CNAB 240 page, else the file-transfer one
    const char *Pagina;        // the collection page it sits on
    const char *CodigoBarra;   // the typed code (not bound)
    const char *TipoLeiaute;   // " Tipo Lay-Out ": 0 bar code, 1 digitable line
    const char *RotuloCodigo;  // the code's caption, following the layout choice
    const char *PesquisaTipo;  // the bar-code type's search button
    const char *RotuloTipo;    // the type's description
    const char *Limpa;         // empties the code edit
    const char *Grade;         // the field grid of the page
    // Forms of posting whose code is checked when the edit is left.
    std::vector<const char *> Validadas;
    // Variant B pages ask for the supplier's bank before a code is typed and
    // let a failing type read reach the user.
    bool VarianteB;
    const char *Led, *RotuloLed, *LegendaLed; // the reader's light, its label and first caption
};

// The thirteen slip pages.
const std::vector<PaginaBoleto> &PaginasBoleto();
// The slip page of a paying bank and layout; none when it has no such page.
const PaginaBoleto *PaginaBoletoDoBanco(int Banco, bool Cnab240);
// The form of posting is one the page checks.
bool FormaValidada(const PaginaBoleto &P, const QString &Modalidade);

struct PaginaContasTributos {
    int Banco;
    const char *Pagina;
    const char *TipoLeiaute;
    const char *CodigoBarra;    // bound to CODIGO_BARRA_BOLETO
    const char *Blocos[4];      // bound to LINHA_DIGITAVEL_BLOCO1 .. 4
    const char *Vencimento;     // DATA_VENCIMENTO_BOLETO
    const char *Pagamento;      // DATA_PAGAMENTO_BOLETO
    const char *Valor;          // VALOR, read-only
    const char *LimpaCodigo, *LimpaLinha;
    // After a failed block check the focus goes to the block left, or (Banrisul
    // and Sofisa) to the bar code after the block-1 check and to block 1 after
    // the digit check.
    bool FocoNoCodigo;
    bool GravaValorDocumento;   // Santander also stores VALOR_DOCUMENTO
    const char *Led, *RotuloLed; // the reader's light (none on some pages) and its label
};

// The five bills-and-taxes pages (banks 33, 41, 237 CNAB 240, 637 and 756).
const std::vector<PaginaContasTributos> &PaginasContasTributos();
const PaginaContasTributos *PaginaContasTributosDoBanco(int Banco);

// The edit the reader's line goes to for a row's paying bank, form of posting
// and layout; empty when the bank has no page.
QString EditorDoLeitor(int Banco, const QString &Modalidade, bool Cnab240);
