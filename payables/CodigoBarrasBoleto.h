#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

// Bar codes typed or scanned on the payment modality window, kept apart from the
// window so that every rule runs on plain values:
//  - bank slips: the 44-digit bar code (general digit at position 5) and the
//    47-digit digitable line (field digits at 10, 21 and 32), split into the
//    modality record's columns by the layout rows configured per bar-code type;
//  - bills and taxes: the 44-digit collection bar code and its 48-digit line of
//    four blocks of 11 digits plus a modulo-10 or modulo-11 digit.

// --- Bank slips -----------------------------------------------------------------

// The bar code of a 47-digit line: characters 1-3, 4, 33, 34-47, 5-9, 11-20 and
// 22-31 (the three field digits are dropped).
void ConverteLinhaDigitavelCodigoBarra(const QString &Linha, QString &CodigoBarra);
QString ConverteLinhaDigitavelCodigoBarra(const QString &Linha);

// The digit check of a typed code, for the modalities whose page validates it:
// a line's three field digits and the general digit of its bar code, a bar
// code's general digit. Empty when the code passes, otherwise the message to show.
QString ChecaCodigoBoleto(const QString &Texto, bool LinhaDigitavel);

// One configured piece: the text from Posicao (1-based), Tamanho characters,
// goes to the record column NomeCampo.
struct PecaLeiaute {
    QString NomeCampo;
    QString Descricao;
    int Posicao = 0;
    int Tamanho = 0;
};

// The modality record as the split and the field grid see it.
class RegistroCodigoBarra
{
public:
    virtual ~RegistroCodigoBarra() = default;
    virtual bool Nulo(const QString &Campo) const = 0;
    virtual bool PontoFlutuante(const QString &Campo) const = 0;
    virtual QVariant Valor(const QString &Campo) const = 0;
    // A text stored into a number column converts it with the machine's number
    // format ("00012" stores 12), as the grid's texts are written back.
    virtual void Grava(const QString &Campo, const QVariant &Valor) = 0;
};

// The pieces configured for a bar-code type (null reads as 0) and kind (0: bar
// code, 1: digitable line), in their order.
std::vector<PecaLeiaute> PecasDoTipoCodBar(double IdTipoCodBar, int Tipo);

// The fields the grid shows for a bar-code type (null reads as 0) and kind:
// each pair of description and column once, in the order of its first row.
std::vector<PecaLeiaute> CamposDoTipoCodBar(double IdTipoCodBar, int Tipo);

// The greatest last position the pieces reach.
int PosicaoMaxima(const std::vector<PecaLeiaute> &Pecas);

// The message for a code shorter than the layout needs.
QString MensagemCodigoInsuficiente(int PosicaoMaxima, int Tamanho);

// Splits the text into the record by the pieces (already in their order). A text
// shorter than the pieces reach returns the "insuficiente" message and leaves the
// record as it was; otherwise every named column is emptied and then filled:
// "VALOR_DOCUMENTO" takes the piece / 100, a column named again takes the
// earlier value followed by the piece (a number column through "0.##").
// A "VALOR_DOCUMENTO" piece that is no number throws EConvertError after the
// columns were emptied.
QString DivideCodigoBoleto(const QString &Texto, const std::vector<PecaLeiaute> &Pecas, RegistroCodigoBarra &Registro);

// The text a field-grid row shows for a column: "0.##" in the machine's number
// format for a number column (null
// gives "0"), the text otherwise, a single blank for an empty text.
QString TextoCampoGrade(const RegistroCodigoBarra &Registro, const QString &Campo);

// --- Bills and taxes --------------------------------------------------------------

struct TCodBarFEBRABAN {
    QString codigoBarra;
    QString linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
    QDate DataVencimento; // null when the code carries none
    double Valor = 0;

    QString Linha() const
    {
        return linhaDigitavelBloco1 + linhaDigitavelBloco2 + linhaDigitavelBloco3 + linhaDigitavelBloco4;
    }
};

// 10 when the value identifier (third digit) is 6 or 7, 11 otherwise.
int ModuloArrecadacao(const QString &CodigoOuBloco1);

// The due date the free field carries (yyyymmdd from position 20, from 24 for
// segment "6"); null when it is no valid date or lies before the issue date.
QDate VencimentoCodigoArrecadacao(const QString &CodigoBarra, const QDate &DataEmissao);
bool CodigoBarraPossuiVencimento(const QString &CodigoBarra, const QDate &DataEmissao);

// Decomposes a bill's bar code. Empty when accepted, otherwise the message (the
// record is then left empty).
QString PreencheCodBarFEBRABAN(const QString &Texto, const QDate &DataEmissao, TCodBarFEBRABAN &Codigo);

// The check of one block of the line typed by hand.
struct ChecagemBloco {
    enum Falha { Nenhuma, Tamanho, Bloco1, Digito };
    Falha falha = Nenhuma;
    QString mensagem;
    bool aviso = false; // warning dialog rather than error
};
ChecagemBloco ChecaBlocoLinhaArrecadacao(const QString &Bloco, const QString &Bloco1);

// The bar code of four complete blocks (the first 11 characters of each); empty
// while the blocks do not hold 48 characters together.
QString CodigoDosBlocosArrecadacao(const QString &B1, const QString &B2, const QString &B3, const QString &B4);
