#pragma once

// The types through which a point-of-sale front end outside the library
// reaches the NFC-e operations of the fiscal document manager: which
// document of a coupon, which connection, who sends, the emission form
// chosen at the till and the front end's own log memo (the fita).
//
// The front end keeps its own point-of-sale connection (a libpq PGconn,
// logged in with the product role enabled) and hands it to the export of
// kind PontoVenda (ex_pdv_nfce; TipoExportacao::PontoVenda, Exportacoes.h),
// which puts a new OperacoesNFCe into *operacoes: the library adopts the
// connection under an alias of its own and never closes it. The caller
// deletes the operations before it closes the connection.
//
// Nothing in this header belongs to a subsystem.

#include "host_api/MensagensHospedeiro.h"

#include <QString>

struct pg_conn;

// Which document of the coupon: the NFC-e, the coupon's NF-e, the SAT CF-e.
enum class TTipoEnvioNFCe : int { teNFCE = 0, TeNFE = 1, TeCFE = 2 };
// Which connection the till statements use: the library's main database or
// the point-of-sale connection.
enum class TTipoConexao : int { tcBDE = 0, tcDBE = 1 };
// Who sends: the till, the document manager, the till's background sender.
enum class TOrigemEnvio_Log : int { oePDV = 0, oeGerenciadoreDOC = 1, oeThreadEnvio = 2 };

// The front end's log memo: its lines are written in its current style
// (green bold success, red bold failures, black normal between); the
// coupon's stored log is its content as rich text. A front end without a
// screen takes the operations' message boxes through it.
class FitaNFCe : public MensagensHospedeiro
{
public:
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

// What a consult of a coupon's document tells.
struct RetornoDocumentoPDV {
    QString situacao; // the letter (A, C, G, P, D) or the gateway's word; empty: unknown there
    QString descricaoSituacao;
    QString codigoRetorno;
    QString descricaoRetorno;
    QString protocolo;
};

// The point-of-sale operations. setarParametrosEDocNFCe first (the till's
// gateway; a missing value raises its message). A send or a resolve writes
// its errors on the fita and tells them by its result; the others raise
// (Exception, or the silent Abort after a refusal box).
class OperacoesNFCe
{
public:
    virtual ~OperacoesNFCe() = default;
    virtual void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double sequencialPDV,
                                         TOrigemEnvio_Log origem) = 0;
    // True when the coupon counts as issued (authorised or denied, or waiting
    // in a contingency form).
    virtual bool EnviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo) = 0;
    virtual bool ReenviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                              TTipoEnvioNFCe tipo, int docPendente) = 0;
    virtual QString ResolverNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo) = 0;
    virtual RetornoDocumentoPDV ConsultarNFCe(double idCupom, const QString &chave, FitaNFCe *fita,
                                              TTipoEnvioNFCe tipo) = 0;
    virtual void CancelarNFCe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                              const QString &usuario, TTipoEnvioNFCe tipo) = 0;
    virtual void DescartarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo) = 0;
    virtual void ImprimirNFCe(const QString &chave, FitaNFCe *fita) = 0;
    virtual void EnviarEmailNFCe(double idCupom, const QString &emails, const QString &chave, FitaNFCe *fita,
                                 TTipoEnvioNFCe tipo) = 0;
};

// The values of the host's --pos option name the export ex_pdv_<value>.
inline constexpr const char *PREFIXO_EXPORTACAO_PDV = "ex_pdv_";
