#pragma once

#include "fiscaldocs/gateway/CicloEdoc.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ClienteEdoc;

// The NFS-e on the one document lifecycle (CicloEdoc.h): what the gateway's
// NFS-e module does otherwise than the other kinds, and the NFS-e's send and
// resolve made of the lifecycle's requests, readings and rules.
//
// The module names an RPS by its integration id (the invoice's id) or by the
// company's CNPJ, RPS number and series, resolves and discards it by a
// handle of its own (asked for each time, never stored), and its consults
// answer the NFS-e's field names (CamposConsultaNFSe). A service invoice is
// a row of KAVRO_NFE.NOTA_FISCAL, moved by the NF-e's database steps.

// One service invoice of a send or a resolve.
struct NotaNFSe {
    int id = 0;
    QString numero; // the RPS number (numero_documento)
    QString serie;
    // "NFSe 101": the invoice in the log.
    QString documento() const;
};

// The gateway's NFS-e module and the service invoice's table. The layout of
// the RPS (standard "TecnoNFSe" or the town of TORVELA's) is chosen by the
// company's city; TipoNFSeTorvela holds the batch's departure.
class TipoNFSe : public TipoEdoc
{
public:
    // `cliente`: the caller's client, configured for the company (the
    // handle, the CNPJ and the city are read through it).
    explicit TipoNFSe(ClienteEdoc &cliente);

    QString nome() const override;
    QString pasta() const override;
    AbaEdoc aba() const override;
    QString camposConsulta() const override;
    // By integration id; an RPS asked for without one, by CNPJ, number and series.
    QList<QPair<QString, QString>> consultaDoDocumento(const DocumentoPedido &pedido) const override;
    // `descarta` (and `resolve` of the lifecycle): the town "Torvela" and
    // the gateway's handle of the RPS, asked for first.
    QList<QPair<QString, QString>> formularioDoDocumento(const DocumentoPedido &pedido) const override;
    // The gateway's situation name is the text of a result without one.
    void ajustaLeitura(LeituraEdoc &leitura) const override;

    QString situacao(int id) const override;
    void paraProcessamento(int id) override;
    void reservaCancelamento(int id, const CancelamentoEdoc &cancelamento) override;
    void gravaAutorizado(int id, const TRetornoManager &retorno) override;
    void gravaCancelado(int id, const TRetornoManager &retorno) override;
    void gravaDenegado(int id, const TRetornoManager &retorno) override;
    void gravaDigitacao(int id) override;
    void devolveAutorizado(int id) override;

    // --- What the NFS-e asks besides --------------------------------------
    // The consult by the CNPJ, RPS number and series, and by the handle.
    QList<QPair<QString, QString>> consultaPorRps(const QString &numero, const QString &serie) const;
    QList<QPair<QString, QString>> consultaPorHandle(const QString &handle) const;
    // The gateway's handle of the invoice's RPS. "NENHUM" raises "NFSe não
    // encontrada no Manager e-Doc! CNPJ ... Código Integração: id"; a reply
    // that is not a handle (a page, an empty body, an HTTP error) raises
    // with what it was.
    QString handle(int idNota) const;
    // The document an invoice's reply must be about.
    DocumentoPedido pedido(const NotaNFSe &nota) const;
    // The batch's first lines: "formato=tx2", "padrao=TecnoNFSe",
    // "nomecidade=" + the company's city.
    virtual QStringList cabecalhoLote() const;
    // The invoice's RPS in the layout of the company's city (gerarNFSe).
    void escreveRps(TNFe &nota, const QString &impressora) const;
    // The company's city as its gateway parameters give it, and its CNPJ.
    QString cidade() const;
    QString cnpj() const;

    // The product's cancellation of the invoice in the database, run when a
    // cancellation the gateway holds is recorded: the caller's (the
    // cancellation window's pending data) when it sets one, else the
    // defaults (the justification kept on the invoice).
    std::function<void(int id)> cancelaNoBanco;

protected:
    ClienteEdoc &cliente_;
};

// The town of TORVELA's own layout: its batch names no standard (its RPS
// blocks are the town's, TX2NFSe.h).
class TipoNFSeTorvela : public TipoNFSe
{
public:
    using TipoNFSe::TipoNFSe;
    QStringList cabecalhoLote() const override;
};

// The kind of the company's city ("TORVELA" exactly: the town's own).
std::unique_ptr<TipoNFSe> TipoNFSeDaCidade(ClienteEdoc &cliente);

// The NFS-e's operations on the lifecycle.
class CicloNFSe
{
public:
    // `log`: the caller's progress log; `abrirChave`: the verification key
    // window, shown with the RPS number before the gateway resolves an RPS
    // of the send (its write to the gateway's table is its own).
    CicloNFSe(ClienteEdoc &cliente, TipoNFSe &tipo, std::function<void(const QString &, int)> log,
              std::function<void(const QString &rps)> abrirChave = {});

    // The batch `lote` (the invoices `notas`, already held and set to P)
    // posted once; each line of the reply applied to the invoice of the
    // batch it names: an RPS the gateway holds already by its consult by
    // RPS, else (after the key window) the gateway's resolve by the line's
    // handle and its consult by handle. A line that names no invoice of the
    // batch is told in red and applied to nothing; an empty handle ends the
    // reading; an invoice no line decided stays P, in red.
    void enviaLote(const QList<NotaNFSe> &notas, const QStringList &lote);
    // An invoice in P: consulted by its integration id, then, when that
    // tells nothing of it, by its RPS number and series; set back to D only
    // when both say the gateway holds no such NFS-e.
    DesfechoCicloEdoc resolve(const NotaNFSe &nota);
    // The cancellation of an authorised invoice at the gateway (its town,
    // RPS series and number, integration id, the company's CNPJ and group),
    // the clerk's cancellation kept until it ends (CicloEdoc::cancela).
    DesfechoCicloEdoc cancela(const NotaNFSe &nota, const CancelamentoEdoc &cancelamento);
    // The lifecycle of the NFS-e kind, for its common operations.
    CicloEdoc &ciclo() { return ciclo_; }

private:
    // The invoice after a reading, its outcome logged ("NFS-e: 101 : ...").
    DesfechoCicloEdoc decide(const NotaNFSe &nota, OperacaoEdoc operacao, const LeituraEdoc &leitura);
    void exibe(const QString &texto, int cor) const;

    ClienteEdoc &cliente_;
    TipoNFSe &tipo_;
    CicloEdoc ciclo_;
    std::function<void(const QString &, int)> log_;
    std::function<void(const QString &)> abrirChave_;
};

// The text of the gateway's NFS-e status (`nfse/status`, StatusEdoc); an
// error reply raises its error, a reply that is not the gateway's says so.
QString StatusNFSe(ClienteEdoc &cliente);

// The deployment setting naming the ODBC data source of the gateway's table.
inline constexpr const char *CONFIG_DSN_EDOC_NFSE = "VALTRINO_EDOC_NFSE_DSN";

// The key the clerk read at the town hall applied to the gateway's own NFS-e
// table (the ODBC data source of the setting CONFIG_DSN_EDOC_NFSE, "EdocNFSe"
// when not set): the RPS marked ENVIADA with the key's protocol and today's
// date, only where the gateway holds it REJEITADA. The rows changed; a
// failure of the data source raises "A chave não foi aplicada: ..." naming it.
int AplicaChaveNFSe(const QString &chave, const QString &rps, const QDate &hoje);
