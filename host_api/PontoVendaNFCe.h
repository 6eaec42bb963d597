#pragma once

// The types through which a point-of-sale front end outside the library
// reaches the NFC-e operations of the fiscal document manager: which
// document of a coupon, which connection, who sends, the emission form
// chosen at the till and the front end's own log memo (the fita).
//
// The front end keeps its own point-of-sale connection (a libpq PGconn,
// logged in with the product role enabled); the library adopts it under an
// alias of its own (fiscaldocs/pos/ConexaoPDV.h) and never closes it.
//
// Nothing in this header belongs to a subsystem.

#include <QString>

// Which document of the coupon: the NFC-e, the coupon's NF-e, the SAT CF-e.
enum class TTipoEnvioNFCe : int { teNFCE = 0, TeNFE = 1, TeCFE = 2 };
// Which connection the till statements use: the library's main database or
// the point-of-sale connection.
enum class TTipoConexao : int { tcBDE = 0, tcDBE = 1 };
// Who sends: the till, the document manager, the till's background sender.
enum class TOrigemEnvio_Log : int { oePDV = 0, oeGerenciadoreDOC = 1, oeThreadEnvio = 2 };

// The front end's log memo: its lines are written in its current style
// (green bold success, red bold failures, black normal between); the
// coupon's stored log is its content as rich text.
class FitaNFCe
{
public:
    virtual ~FitaNFCe() = default;
    virtual QString ConteudoRico() const = 0;
    // The style of the lines that follow (a TColor 0x00BBGGRR, bold or not).
    virtual void DefineEstilo(int cor, bool negrito) = 0;
    virtual void AdicionaLinha(const QString &texto) = 0;
};

// The emission form chosen at the till (1 normal, 9 offline contingency,
// 5 FS-DA ...), its description and the contingency reason.
struct FormaEmissaoPDV {
    int codigo = 1;
    QString descricao;
    QString motivoContingencia;
};
