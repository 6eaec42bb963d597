#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/TiposEdoc.h"
#include "fiscaldocs/pos/TX2NFCe.h"
#include "host_api/PontoVendaNFCe.h"

#include "platform/types/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataSet;
class Query;

// The SAT does not know the coupon asked for.
class TRegistroNaoEncontrado : public Exception
{
public:
    using Exception::Exception;
};

// The SAT client's companion: the till's queries and the HTTP client (the
// gateway client with the SAT's cookie), and the two text helpers. One per
// client, freed with it.
class TF_SAT
{
public:
    TF_SAT();
    ~TF_SAT();

    // Appends "NAME=value" for each column of the current row up to (not
    // including) the column "FIM": null columns skipped, the value's accents
    // folded, its lines joined by one blank and trimmed.
    static void GerarTags(QStringList &arquivo, const DataSet &Q_Tags);
    // The SAT's accent folding: ç -> c, ã -> a ..., the case kept, the
    // ordinal indicators to "."; every other character as it is.
    static QString ReplaceCaracteres(const QString &value);

    ClienteEdoc cliente;
    std::unique_ptr<Query> cupom;      // the coupon with its till's SAT (SATSQL::CupomPDV)
    std::unique_ptr<Query> parametros; // the till's SAT (SATSQL::ParametrosPDV)
};

// The client of a till's SAT, reached through the gateway's offline service
// at the till's SAT_IP and SAT_PORTA. The cookie's four values are the
// deployment settings VALTRINO_SAT_CNPJ, VALTRINO_SAT_GRUPO,
// VALTRINO_SAT_USUARIO and VALTRINO_SAT_SENHA. Neither the cookie nor the
// till's software signature ever reaches an error text (semSegredos).
class TSAT
{
public:
    // For a coupon, on the point-of-sale connection (tcDBE) or the main
    // database (tcBDE): the till's SAT and the sales parameters checked in
    // order, and for an identified customer his address.
    TSAT(double idCupom, TTipoConexao tipoConexao);
    // For a till: address, printer, series and print form.
    explicit TSAT(double sequencialPDV);
    ~TSAT();
    TSAT(const TSAT &) = delete;
    TSAT &operator=(const TSAT &) = delete;

    // Builds the text, sends it, queries the coupon and prints it; any error
    // is raised as "Ocorreu um erro ao enviar o CF-e ao SAT. ...", but a
    // print that failed after the issue is kept in erroImpressao().
    TRetornoManager enviarCFESat(int vExisteCST900, TNFCe &rCFe, FitaNFCe *mmFita);
    // Why the last issue's print failed (empty: it printed).
    const QString &erroImpressao() const { return FErroImpressao; }
    void GerarTX2Sat(int vExisteCST900, TNFCe &rCFe);
    // The coupon at the SAT by its integration id; its situation stored (C
    // as every cancellation is written, by `usuario` unless a cancellation in
    // doubt keeps the clerk's). Unknown there: TRegistroNaoEncontrado.
    TRetornoManager ConsultarCFeSAT(const QString &usuario = QString());
    // The same query, nothing stored: situation A (06000), C (07000) or
    // empty (a status the SAT does not tell as either).
    TRetornoManager consultaSemGravar();
    // `justificativa` is not sent: the SAT takes only the key. Situation C:
    // cancelled; a status (codigoRetorno) without C: refused; neither: the
    // request may have reached the SAT but its answer tells nothing (a
    // time-out, a cut, an unreadable reply). A request that never reached
    // the SAT, or its error reply, raises.
    TRetornoManager CancelarCFESAT(const QString &Chave_Acesso, const QString &justificativa);
    QString ImprimirCFE(const QString &chaveAcesso);
    // The coupon after the SAT answered `leitura` to `operacao`, by the
    // lifecycle's state rules (CicloEdoc.h) with the CF-e's own stores
    // (TipoCFe); `usuario` writes a cancellation no clerk's is kept for.
    // A store that fails raises "Falha ao atualizar o cupom! ...".
    DesfechoCicloEdoc aplica(OperacaoEdoc operacao, const LeituraEdoc &leitura, const QString &usuario,
                             const std::function<void(const QString &, int)> &log = {});

    const QString &descricao() const { return FDescricao; }
    const QString &chave() const { return FChave; }
    const QString &numeroCupom() const { return FNumeroCupom; }
    const QString &protocolo() const { return FProtocolo; }
    const QString &delimitador() const { return FDelimitador; }
    const QString &Stat() const { return FStat; }
    const QString &NomeImpressora() const { return FNomeImpressora; }
    const QString &Serie() const { return FSerie; }

    // How a fetched PDF is printed (tests replace it).
    std::function<bool(const QString &arquivo)> imprimeArquivo;

    // The text with the cookie, its values and the software signature
    // replaced by "***".
    QString semSegredos(const QString &texto) const;

private:
    void configuraCliente();
    QStringList campos(const QString &resposta) const;
    void ValidarExcecaoSAT(const QString &resposta) const;
    void lerRetornoEnvio(const QString &resposta);
    void lerRetornoCancelamento(const QString &resposta);
    void lerRetornoConsulta(const QString &resposta);
    QString get(const QString &caminho);
    QString post(const QString &caminho, const QString &texto);

    QString FPortaSat, FIpSat, FSerie;
    double FSequencialPDV = 0;
    QString FIdCupom, FDelimitador, FDescricao, FChave, FNumeroCupom, FProtocolo, FStat, FNumeroCupomConsulta,
        FNomeImpressora, FFormaImpressao, FDataEmissao, FHoraEmissao, FErroImpressao;
    QString assinatura_;
    TTipoConexao tipoConexao_ = TTipoConexao::tcDBE;
    std::unique_ptr<TF_SAT> F_SAT;
};

// Why the coupon cannot hold what the SAT's query answered (a key longer
// than 44 characters, a number that is not one of up to 9 digits, a date and
// time that do not exist, "dd/MM/yyyy" and "HH:mm:ss"); empty: it can.
QString ConsultaSATNaoArmazenavel(const QString &chave, const QString &numero, const QString &data, const QString &hora);

// The names of the SAT cookie's deployment settings.
inline constexpr const char *CONFIG_SAT_CNPJ = "VALTRINO_SAT_CNPJ";
inline constexpr const char *CONFIG_SAT_GRUPO = "VALTRINO_SAT_GRUPO";
inline constexpr const char *CONFIG_SAT_USUARIO = "VALTRINO_SAT_USUARIO";
inline constexpr const char *CONFIG_SAT_SENHA = "VALTRINO_SAT_SENHA";
