#pragma once

// The one table of the document lifecycle: kinds x operations x replies.
// Each kind gives a scenario (CenarioCiclo: a document ready for an operation,
// its key, its situation, the operation run through the real client against
// the stand-in gateway); the cells (CasoCiclo) name the request that meets a
// fault of the stand-in and the situation the document must end in. Every
// cell also checks what holds for every kind: the document ends in the
// situation the gateway holds or in P, never A or D while the gateway holds
// it otherwise, and no second post of a document the gateway may hold.
//
// A kind's test includes this header, writes its scenario and runs
// CasosComuns() (plus rows of its own) through ConfereCaso.

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "testsupport/StandInGateway.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace ciclo_edoc {

// Inutilizacao: the disabling of a range of numbers; CartaCorrecao: a
// correction letter of an authorised document. Both move no document: the
// "document" of their cells is the range or the letter itself (I a range
// recorded disabled, A a letter recorded registered, D nothing recorded on
// the gateway's refusal, P nothing recorded and the clerk told it may stand),
// and the scenario checks that the document the letter corrects stays A.
enum class Acao { Envio, Consulta, Resolve, Descarte, Cancelamento, Encerramento, Condutor, Inutilizacao, CartaCorrecao };

// An operation on the document itself (not a range, not a letter): the
// scenarios of a document kind answer these.
inline bool DoDocumento(Acao a)
{
    return a != Acao::Inutilizacao && a != Acao::CartaCorrecao;
}

inline QString NomeDaAcao(Acao a)
{
    switch (a) {
    case Acao::Envio:
        return QStringLiteral("envio");
    case Acao::Consulta:
        return QStringLiteral("consulta");
    case Acao::Resolve:
        return QStringLiteral("resolve");
    case Acao::Descarte:
        return QStringLiteral("descarte");
    case Acao::Cancelamento:
        return QStringLiteral("cancelamento");
    case Acao::Encerramento:
        return QStringLiteral("encerramento");
    case Acao::Condutor:
        return QStringLiteral("condutor");
    case Acao::Inutilizacao:
        return QStringLiteral("inutilização");
    case Acao::CartaCorrecao:
        break;
    }
    return QStringLiteral("carta de correção");
}

// What the gateway holds of the document when the cell starts: nothing, or
// the document authorised (for a send: the document is in the TX2 text only).
enum class Guardado { Nada, Autorizado };

// One request of the operation ("envia", "consulta", "cancela", "resolve",
// "descarta", "encerra", "inccond" ...; the kind's folder is added) and the
// fault it meets.
struct FalhaNoPedido {
    QString pedido;
    StandInGateway::Falha falha = StandInGateway::Falha::Nenhuma;
    QString palavra = QStringLiteral("EM PROCESSAMENTO");
};

struct CasoCiclo {
    Acao acao = Acao::Envio;
    QList<FalhaNoPedido> falhas;
    QString esperado; // the situation letter at the end
    Guardado guardado = Guardado::Autorizado;

    QString nome() const
    {
        QString n = NomeDaAcao(acao) + (guardado == Guardado::Nada ? QStringLiteral(" (nada no gateway)") : QString());
        for (const FalhaNoPedido &f : falhas)
            n += u' ' + f.pedido + u'=' + StandInGateway::NomeDaFalha(f.falha)
                 + (f.falha == StandInGateway::Falha::Pendente ? u'(' + f.palavra + u')' : QString());
        return n + QStringLiteral(" -> ") + esperado;
    }
};

// A kind in the table.
class CenarioCiclo
{
public:
    virtual ~CenarioCiclo() = default;
    virtual QString nome() const = 0;  // "NFe"
    virtual QString pasta() const = 0; // "nfe"
    virtual bool tem(Acao acao) const = 0;
    // A new document ready for the operation: D for a send, P for a consult,
    // resolve or discard, A for a cancellation, closing or driver inclusion;
    // the gateway holding it as `guardado` says. Its id.
    virtual int prepara(Acao acao, Guardado guardado, StandInGateway &gateway) = 0;
    virtual QString chave(int id) = 0;
    virtual QString situacao(int id) = 0;
    // The operation as the clerk starts it, through the lifecycle.
    virtual void executa(Acao acao, int id) = 0;
    // An operation the kind still runs with steps of its own (not yet on the
    // lifecycle): its cells check only what holds for every kind (the end
    // as the gateway holds it or P, no second post), not the cell's end.
    virtual bool soInvariantes(Acao) const { return false; }
    // What the gateway holds of the cell's document, as a letter (empty:
    // nothing): by default the situation of its key.
    virtual QString noGateway(int id, const StandInGateway &gateway);
};

// The gateway's situation text as a letter (empty: holds nothing; "R"
// refused, which it may discard).
inline QString LetraDoGateway(const QString &situacao)
{
    const QString s = situacao.toUpper();
    if (s.isEmpty())
        return {};
    if (s == QLatin1String("AUTORIZADA"))
        return QStringLiteral("A");
    if (s == QLatin1String("CANCELADA"))
        return QStringLiteral("C");
    if (s == QLatin1String("ENCERRADA"))
        return QStringLiteral("E");
    if (s == QLatin1String("DENEGADA"))
        return QStringLiteral("G");
    if (s == QLatin1String("REJEITADA"))
        return QStringLiteral("R");
    return QStringLiteral("P");
}

inline QString CenarioCiclo::noGateway(int id, const StandInGateway &gateway)
{
    return LetraDoGateway(gateway.situacaoDe(chave(id)));
}

// The cells every kind answers alike: the rules are one.
inline QList<CasoCiclo> CasosComuns()
{
    using F = StandInGateway::Falha;
    const QList<F> semResposta{F::Proxy504, F::Proxy504Excecao, F::Proxy502, F::Proxy503, F::Vazio200, F::Html200, F::CorteAposPedido};
    const QList<F> linhaInaproveitavel{F::OutraChave, F::OutraEmpresa, F::CampoLongo, F::DataInexistente};
    const QStringList pendentes{QStringLiteral("RECEBIDA"), QStringLiteral("REGISTRADA"), QStringLiteral("PENDENTE"),
                                QStringLiteral("EM PROCESSAMENTO")};
    QList<CasoCiclo> casos;
    const auto caso = [&casos](Acao acao, QList<FalhaNoPedido> falhas, const char *esperado, Guardado g = Guardado::Autorizado) {
        casos << CasoCiclo{acao, std::move(falhas), QString::fromLatin1(esperado), g};
    };

    // Send: the post, then the batch's consult.
    caso(Acao::Envio, {}, "A", Guardado::Nada);
    for (F f : semResposta)
        caso(Acao::Envio, {{QStringLiteral("envia"), f}}, "P", Guardado::Nada);
    for (const QString &p : pendentes)
        caso(Acao::Envio, {{QStringLiteral("envia"), F::Pendente, p}}, "P", Guardado::Nada);
    caso(Acao::Envio, {{QStringLiteral("envia"), F::Recusado}}, "D", Guardado::Nada);
    caso(Acao::Envio, {{QStringLiteral("envia"), F::NaoMantido}}, "P", Guardado::Nada);
    for (F f : semResposta + linhaInaproveitavel + QList<F>{F::NaoMantido})
        caso(Acao::Envio, {{QStringLiteral("consulta"), f}}, "P", Guardado::Nada);

    // Consult of a document in processing the gateway authorised.
    caso(Acao::Consulta, {}, "A");
    for (F f : semResposta + linhaInaproveitavel + QList<F>{F::NaoMantido})
        caso(Acao::Consulta, {{QStringLiteral("consulta"), f}}, "P");
    for (const QString &p : pendentes)
        caso(Acao::Consulta, {{QStringLiteral("consulta"), F::Pendente, p}}, "P");
    caso(Acao::Consulta, {{QStringLiteral("consulta"), F::Recusado}}, "D");

    // Resolve: the consult decides when it can; else the gateway resolves it.
    caso(Acao::Resolve, {}, "A");
    for (F f : semResposta + linhaInaproveitavel)
        caso(Acao::Resolve, {{QStringLiteral("consulta"), f}}, "A");
    caso(Acao::Resolve, {}, "D", Guardado::Nada);
    caso(Acao::Resolve, {{QStringLiteral("consulta"), F::Vazio200}, {QStringLiteral("resolve"), F::NaoMantido}}, "D");
    for (F f : semResposta + QList<F>{F::Recusado})
        caso(Acao::Resolve, {{QStringLiteral("consulta"), F::Vazio200}, {QStringLiteral("resolve"), f}}, "P");
    // A resolve taken with a text of its own: the consult after it decides.
    caso(Acao::Resolve, {{QStringLiteral("consulta"), F::Vazio200}, {QStringLiteral("resolve"), F::Pendente}}, "A");
    for (const QString &p : pendentes)
        caso(Acao::Resolve, {{QStringLiteral("consulta"), F::Pendente, p}, {QStringLiteral("resolve"), F::Proxy504}}, "P");

    // Discard of a document in processing.
    caso(Acao::Descarte, {}, "D");
    caso(Acao::Descarte, {{QStringLiteral("descarta"), F::NaoMantido}}, "D");
    for (F f : semResposta + QList<F>{F::Recusado, F::Pendente})
        caso(Acao::Descarte, {{QStringLiteral("descarta"), f}}, "P");

    // Events on an authorised document: the cancellation and the closing
    // end C or E when the gateway did it, A when it refused and its consult
    // says A, else P; a driver inclusion never moves the document.
    for (const auto &[acao, pedido, fim] : {std::tuple{Acao::Cancelamento, "cancela", "C"}, std::tuple{Acao::Encerramento, "encerra", "E"}}) {
        const QString p = QString::fromLatin1(pedido);
        caso(acao, {}, fim);
        for (F f : semResposta + linhaInaproveitavel)
            caso(acao, {{p, f}}, fim);
        for (F f : semResposta + linhaInaproveitavel)
            caso(acao, {{p, F::Proxy504}, {QStringLiteral("consulta"), f}}, "P");
        caso(acao, {{p, F::Recusado}}, "A");
        caso(acao, {{p, F::NaoMantido}}, "A");
        caso(acao, {{p, F::Pendente}}, "P");
        for (F f : semResposta + linhaInaproveitavel)
            caso(acao, {{p, F::Recusado}, {QStringLiteral("consulta"), f}}, "P");
        caso(acao, {{QStringLiteral("consulta"), F::OutraChave}}, fim);
    }
    caso(Acao::Condutor, {}, "A");
    for (F f : semResposta + QList<F>{F::Recusado, F::NaoMantido, F::Pendente})
        caso(Acao::Condutor, {{QStringLiteral("inccond"), f}}, "A");

    // A range disabled, a letter registered: recorded only on the gateway's
    // acceptance with a protocol that fits; its refusal records nothing; any
    // other reply records nothing and says it may stand. A reply holds no
    // key, company nor date of theirs. A letter is sent only for a document
    // the consult proves authorised.
    for (const auto &[acao, pedido, fim] : {std::tuple{Acao::Inutilizacao, "inutiliza", "I"}, std::tuple{Acao::CartaCorrecao, "envia", "A"}}) {
        const QString p = QString::fromLatin1(pedido);
        caso(acao, {}, fim);
        for (F f : semResposta + QList<F>{F::CampoLongo, F::Pendente})
            caso(acao, {{p, f}}, "P");
        for (F f : {F::OutraChave, F::OutraEmpresa, F::DataInexistente})
            caso(acao, {{p, f}}, fim);
        for (F f : {F::Recusado, F::NaoMantido})
            caso(acao, {{p, f}}, "D");
    }
    for (F f : semResposta + linhaInaproveitavel + QList<F>{F::NaoMantido, F::Recusado})
        caso(Acao::CartaCorrecao, {{QStringLiteral("consulta"), f}}, "D");
    return casos;
}

// Counts the posts of `envia` that carried the key.
inline int PostsDoDocumento(const StandInGateway &gateway, const QString &chave)
{
    int n = 0;
    for (const StandInRequest &r : gateway.requests())
        if (r.path.toLower().endsWith("/envia") && QString::fromUtf8(QByteArray::fromPercentEncoding(r.body)).contains(chave))
            ++n;
    return n;
}

// One cell: the document prepared, the faults armed, the operation run, the
// end and the invariants checked.
inline void ConfereCaso(CenarioCiclo &cenario, StandInGateway &gateway, const CasoCiclo &caso)
{
    if (!cenario.tem(caso.acao))
        return;
    SCOPED_TRACE((cenario.nome() + QStringLiteral(": ") + caso.nome()).toStdString());
    const int id = cenario.prepara(caso.acao, caso.guardado, gateway);
    gateway.clearRequests();
    for (const FalhaNoPedido &f : caso.falhas)
        gateway.falhaNaProxima(cenario.pasta() + u'/' + f.pedido, f.falha, f.palavra);
    cenario.executa(caso.acao, id);
    // A fault the operation never met is disarmed for the next cell.
    for (const FalhaNoPedido &f : caso.falhas)
        gateway.falhaNaProxima(cenario.pasta() + u'/' + f.pedido, StandInGateway::Falha::Nenhuma);

    // After the operation: a send may give the document its key.
    const QString chave = cenario.chave(id);
    const QString fim = cenario.situacao(id);
    if (!cenario.soInvariantes(caso.acao)) {
        EXPECT_EQ(fim.toStdString(), caso.esperado.toStdString());
    }
    const QString doGateway = cenario.noGateway(id, gateway);
    EXPECT_TRUE(fim == QLatin1String("P") || fim == doGateway || (fim == QLatin1String("D") && (doGateway.isEmpty() || doGateway == QLatin1String("R"))))
        << "the document ends " << fim.toStdString() << " while the gateway holds " << doGateway.toStdString();
    EXPECT_LE(PostsDoDocumento(gateway, chave), 1) << "a second post of a document the gateway may hold";
}

// A kind's disabling of a range in the table, through its window or
// operation: each cell disables a range of one number of `serie`. The
// hooks type the range, run the disabling and tell its end as the clerk
// read it ("I" told disabled, "P" told it may stand, "D" told refused), and
// read the protocols recorded for the range (comma-joined; empty: none).
class CenarioFaixa : public CenarioCiclo
{
public:
    struct Ganchos {
        std::function<void(int numero)> digita;
        std::function<QString()> inutiliza;
        std::function<QString(int numero)> gravada;
    };
    CenarioFaixa(QString nome, QString pasta, QString serie, Ganchos ganchos)
        : nome_(std::move(nome)), pasta_(std::move(pasta)), serie_(std::move(serie)), ganchos_(std::move(ganchos))
    {
    }
    QString nome() const override { return nome_; }
    QString pasta() const override { return pasta_; }
    bool tem(Acao acao) const override { return acao == Acao::Inutilizacao; }
    int prepara(Acao, Guardado, StandInGateway &gateway) override
    {
        gateway_ = &gateway;
        ganchos_.digita(++numero_);
        return numero_;
    }
    QString chave(int id) override { return QStringLiteral("faixa %1/%2").arg(serie_).arg(id); }
    void executa(Acao, int) override { fim_ = ganchos_.inutiliza(); }
    // A range recorded is I only with the gateway's protocol and told so;
    // a range told disabled is recorded.
    QString situacao(int id) override
    {
        const QString gravada = ganchos_.gravada ? ganchos_.gravada(id) : QString();
        if (gravada.isEmpty() && ganchos_.gravada && fim_ == QLatin1String("I"))
            return QStringLiteral("dita inutilizada sem gravação");
        if (!gravada.isEmpty() && (gravada != protocolo(id) || fim_ != QLatin1String("I")))
            return QStringLiteral("gravada ") + gravada + QStringLiteral(" (") + fim_ + u')';
        return fim_;
    }
    QString noGateway(int id, const StandInGateway &) override { return protocolo(id).isEmpty() ? QString() : QStringLiteral("I"); }

private:
    QString protocolo(int id) const { return gateway_->protocoloDaFaixa(pasta_, serie_, QString::number(id), QString::number(id)); }

    QString nome_, pasta_, serie_;
    Ganchos ganchos_;
    StandInGateway *gateway_ = nullptr;
    int numero_ = 500;
    QString fim_;
};

// The end of a disabling window's run as its one box tells it (the NF-e's,
// NFS-e's and CT-e's windows word it alike): I disabled (the box starts
// with `aceita`), P the range may stand, D refused.
inline QString FimDaCaixaDeInutilizacao(const QStringList &caixas, const QString &aceita)
{
    const QString falha = QStringLiteral("Problemas ao inutilizar faixa de numeração!\r");
    if (caixas.size() != 1)
        return QStringLiteral("caixas: ") + caixas.join(QStringLiteral(" / "));
    if (caixas.first().startsWith(falha + TextoInutilizacaoIncerta(QString()).section(u'(', 0, 0)))
        return QStringLiteral("P");
    if (caixas.first().startsWith(falha))
        return QStringLiteral("D");
    return caixas.first().startsWith(aceita) ? QStringLiteral("I") : QStringLiteral("caixa: ") + caixas.first();
}

} // namespace ciclo_edoc
