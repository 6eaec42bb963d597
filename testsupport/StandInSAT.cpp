/*
 * Answers a client's coupon requests over HTTP the way a SAT gateway would, holding its state in
 * memory. The server's handler first takes any fault queued for the operation, then lets responde
 * check the cookie and dispatch on the path's last part. Coupons enter through envia or conhecido,
 * are read by consultaoffline and change status in cancela, all keyed by integration id. Tests set
 * scripts, fixed replies and faults from their own thread, so the maps and the counter are used
 * under one mutex.
 */
#include "testsupport/StandInSAT.h"

#include <optional>

#include <QUrl>
#include <QUrlQuery>

namespace {

const QByteArray Prefixo = "/managerapiweb/nfce/";

QString Decodifica(QByteArray texto)
{
    // The blank must be restored before percent-decoding, or an encoded plus would be lost too:
    // "a+b%2Bc" gives "a b+c".
    texto.replace('+', ' ');
    return QUrl::fromPercentEncoding(texto);
}

StandInReply Texto(const QString &texto)
{
    return StandInReply::text(200, texto.toUtf8());
}

StandInReply Excecao(const QString &nome, const QString &mensagem)
{
    return Texto(QStringLiteral("EXCEPTION|") + nome + u'|' + mensagem);
}

// The query's value of a name, the name compared without case.
QString Valor(const QByteArray &consulta, const QString &nome)
{
    // The raw text is split before decoding, so an encoded "&" or "=" stays inside its value. The
    // first match wins; a pair without "=" is skipped, and a missing name reads as empty.
    for (const QByteArray &par : consulta.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual > 0 && Decodifica(par.left(igual)).compare(nome, Qt::CaseInsensitive) == 0)
            return Decodifica(par.mid(igual + 1));
    }
    return QString();
}

QString Consulta(const StandInSAT::Cupom &c)
{
    // Fields are positional: key first, status third, number seventh, text last. Unused ones hold
    // "-" so the positions stay put.
    return c.chave + QStringLiteral("|-|") + c.status + QStringLiteral("|-|2026-12-17|10:21:45|") + c.numero
           + QStringLiteral("|-|-|") + (c.status == QLatin1String("07000") ? QStringLiteral("Cupom cancelado")
                                                                           : QStringLiteral("Cupom emitido"));
}

} // namespace

StandInSAT::StandInSAT(Conta conta, quint16 porta)
    : conta_(std::move(conta))
    , server_(porta ? std::make_unique<StandInServer>(porta) : std::make_unique<StandInServer>())
{
    server_->onAny([this](const StandInRequest &r) {
        std::optional<QPair<StandInReply, bool>> falha;
        {
            QMutexLocker trava(&mutex_);
            // Lower-cased to match the keys falhaNaProxima stores: "/ManagerAPIWeb/nfce/Envia"
            // gives "envia".
            const QByteArray operacao = r.path.toLower().mid(r.path.lastIndexOf('/') + 1);
            if (falhas_.contains(operacao))
                falha = falhas_.take(operacao);
        }
        // The lock has ended by here, because responde takes the same mutex.
        if (!falha)
            return responde(r);
        // The request takes effect but its reply is dropped: a cancela may leave the coupon at
        // 07000 while the client sees only the fault.
        if (falha->second)
            responde(r);
        return falha->first;
    });
}

void StandInSAT::falhaNaProxima(const QByteArray &operacao, StandInReply resposta, bool age)
{
    QMutexLocker trava(&mutex_);
    falhas_.insert(operacao.toLower(), qMakePair(std::move(resposta), age));
}

void StandInSAT::respostaDeConsulta(const QString &idIntegracao, const QString &resposta)
{
    QMutexLocker trava(&mutex_);
    if (resposta.isEmpty())
        consultasFixas_.remove(idIntegracao);
    else
        consultasFixas_.insert(idIntegracao, resposta);
}

StandInSAT::~StandInSAT()
{
    // The handler captures this object, so the server is destroyed before the state it uses.
    server_.reset();
}

quint16 StandInSAT::port() const
{
    return server_->port();
}

void StandInSAT::roteiro(const QString &idIntegracao, const Roteiro &r)
{
    QMutexLocker trava(&mutex_);
    roteiros_[idIntegracao] = r;
}

void StandInSAT::conhecido(const Cupom &cupom)
{
    QMutexLocker trava(&mutex_);
    cupons_[cupom.idIntegracao] = cupom;
}

StandInSAT::Cupom StandInSAT::cupom(const QString &idIntegracao) const
{
    QMutexLocker trava(&mutex_);
    // An unknown id gives a default Cupom; contem tells the two apart.
    return cupons_.value(idIntegracao);
}

bool StandInSAT::contem(const QString &idIntegracao) const
{
    QMutexLocker trava(&mutex_);
    return cupons_.contains(idIntegracao);
}

StandInReply StandInSAT::responde(const StandInRequest &r)
{
    const QByteArray caminho = r.path.toLower();
    // Comes before the cookie check, so the address imprime gives opens without credentials. The
    // name is cut from the original path to keep the key's case.
    if (caminho.startsWith("/sat/pdf/"))
        return StandInReply::text(200, "%PDF-1.4\n% stand-in SAT " + r.path.mid(9) + "\n%%EOF\n", "application/pdf");
    if (!caminho.startsWith(Prefixo))
        return StandInReply::text(404, "stand-in SAT: unknown path");
    const QString esperado = QStringLiteral("ManagerAPIWeb=cnpj=") + conta_.cnpj + QStringLiteral("&grupo=") + conta_.grupo
                             + QStringLiteral("&usuario=") + conta_.usuario + QStringLiteral("&senha=") + conta_.senha + u';';
    // Compared as one whole text, so the order of the items and the final ";" count.
    if (QString::fromUtf8(r.header("Cookie")) != esperado)
        return Excecao(QStringLiteral("EspdManCookieException"), QStringLiteral("Acesso negado: credenciais do cookie inválidas."));

    const QByteArray operacao = caminho.mid(Prefixo.size());
    QMutexLocker trava(&mutex_);
    if (operacao == "envia" && r.method == "POST") {
        const QString texto = Decodifica(r.body);
        QString id;
        for (const QString &linha : texto.split(QStringLiteral("\r\n")))
            if (linha.startsWith(QLatin1String("IdIntegracao="), Qt::CaseInsensitive))
                id = linha.mid(13).trimmed();
        // SALVAR must start a line after CR LF, and the id must stand at the start of its own
        // line.
        if (id.isEmpty() || !texto.contains(QLatin1String("\r\nSALVAR")))
            return Excecao(QStringLiteral("EspdManSATException"), QStringLiteral("Arquivo TX2 inválido."));
        const Roteiro roteiro = roteiros_.value(id);
        // Advances even when the script refuses the coupon. The first send gives number 000001 and
        // handle 900001.
        ++sequencia_;
        const QString numero = QString::number(sequencia_).rightJustified(6, u'0');
        const QString chave = QStringLiteral("CFe3526121111111111111159900004019") + numero + QStringLiteral("1234");
        // Only an issued coupon is kept, so a refused one is not found by consultaoffline or
        // cancela. Sending an id again with 06000 replaces its coupon under a new key.
        if (roteiro.status == QLatin1String("06000"))
            cupons_[id] = Cupom{id, chave, numero, roteiro.status, texto};
        return Texto(QStringLiteral("%1|%2|%3|%4").arg(QString::number(900000 + sequencia_), chave, roteiro.status, roteiro.texto));
    }
    if (operacao == "consultaoffline" && r.method == "GET") {
        QString filtro = Valor(r.query, QStringLiteral("filtro"));
        const QString id = filtro.section(u'=', 1);
        // A fixed reply wins over the stored coupon, and even over the checks of the query below.
        if (consultasFixas_.contains(id))
            return Texto(consultasFixas_.value(id));
        if (Valor(r.query, QStringLiteral("consulta")).compare(QLatin1String("sat"), Qt::CaseInsensitive) != 0
            || filtro.section(u'=', 0, 0).compare(QLatin1String("idintegracao"), Qt::CaseInsensitive) != 0
            || !cupons_.contains(id))
            return Texto(QStringLiteral("Nenhum registro foi encontrado"));
        return Texto(Consulta(cupons_.value(id)));
    }
    if (operacao == "cancela" && r.method == "POST") {
        const QString corpo = Decodifica(r.body);
        const QString chave = corpo.section(u'=', 1).trimmed();
        // Searched by key, since the request carries no integration id. The reference changes the
        // stored coupon, so the next consult reports 07000.
        for (Cupom &c : cupons_) {
            if (c.chave == chave && corpo.section(u'=', 0, 0).compare(QLatin1String("chavenota"), Qt::CaseInsensitive) == 0) {
                c.status = QStringLiteral("07000");
                // The protocol shares the counter with envia: a cancel right after the first send
                // gets 800002.
                return Texto(QStringLiteral("%1|07000|Cupom cancelado com sucesso").arg(QString::number(800000 + ++sequencia_)));
            }
        }
        return Texto(QStringLiteral("0|07098|Cupom não encontrado para cancelamento"));
    }
    if (operacao == "imprime" && r.method == "GET") {
        const QString chave = Valor(r.query, QStringLiteral("chavenota"));
        if (Valor(r.query, QStringLiteral("url")) == QLatin1String("1"))
            return Texto(server_->url(QStringLiteral("/sat/pdf/")) + chave + QStringLiteral(".pdf"));
        return Texto(QStringLiteral("OK|Cupom ") + chave + QStringLiteral(" enviado para a impressora ")
                     + Valor(r.query, QStringLiteral("impressora")));
    }
    return StandInReply::text(404, "stand-in SAT: unknown operation");
}
