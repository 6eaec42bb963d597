/*
 * Answers over HTTP as a gateway for Brazilian fiscal documents would, keeping the documents it
 * receives in memory so that a test can send, resolve, consult, print and cancel them. A request
 * first meets the fault queued for its operation, then a consult reply fixed for its key, then the
 * routing by path, which acts on the document list. The test's setters and getters share that
 * state with the request handler under one mutex; queued faults have a mutex of their own. Scripts
 * are looked up by key while a request is served, so a test sets them before the request they
 * should shape.
 */
#include "testsupport/StandInGateway.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <QFile>

#include <functional>
#include <optional>

namespace {

// Written in lower case because request paths are lowered before they are compared with it.
const QByteArray Prefixo = "/managerapiweb/";
const QStringList Tipos{QStringLiteral("nfe"), QStringLiteral("nfce"), QStringLiteral("cte"), QStringLiteral("mdfe"),
                        QStringLiteral("nfse")};

// Refusals built by Excecao pass through here too, so they also carry status 200: a client has to
// read the body to tell success from failure.
StandInReply Texto(const QString &texto)
{
    return StandInReply::text(200, texto.toUtf8());
}

StandInReply Excecao(const QString &nome, const QString &mensagem)
{
    return Texto(QStringLiteral("EXCEPTION|") + nome + u'|' + mensagem);
}

// The small valid PDF of a printout: the DACTE's for CT-e and MDF-e, the
// DANFE's for the others (tests/data/impressao, laid out by gera_pdfs.py).
StandInReply Pdf(const QString &tipo)
{
    // tipo is either a bare kind or a whole path such as "/impressao/mdfe_35.pdf", which is why
    // the kind is searched for inside the text instead of compared with it.
    const bool transporte = tipo.contains(QLatin1String("cte")) || tipo.contains(QLatin1String("mdfe"));
    QFile arquivo(QStringLiteral(VALTRINO_TESTSUPPORT_PDF "/") + (transporte ? QStringLiteral("dacte.pdf") : QStringLiteral("danfe.pdf")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return StandInReply::text(500, "stand-in gateway: the PDF of tests/data/impressao is missing");
    return StandInReply::text(200, arquivo.readAll(), "application/pdf");
}

// Names compare without case: the request's pairs by lower-case name.
// A disabled range as the gateway keeps it: kind, series and numbers.
QString ChaveDaFaixa(const QString &tipo, const QString &serie, const QString &inicial, const QString &final_)
{
    // The numbers go through toLongLong so that padding doesn't matter: "NFe", " 1 ", "0010" and
    // "20" give "nfe/1/10-20". The series is trimmed but stays text, so "01" and "1" are different
    // series. Storing and looking up a range must both build the key here.
    return tipo.toLower() + u'/' + serie.trimmed() + u'/' + QString::number(inicial.trimmed().toLongLong()) + u'-'
           + QString::number(final_.trimmed().toLongLong());
}

QMap<QString, QString> PorNome(const QList<QPair<QString, QString>> &pares)
{
    // A name given twice keeps its last value, because insert replaces the earlier one.
    QMap<QString, QString> m;
    for (const auto &[nome, valor] : pares)
        m.insert(nome.toLower(), valor);
    return m;
}

// "chave=123 and lote=7" as pairs by lower-case field.
QMap<QString, QString> Filtro(const QString &filtro)
{
    QMap<QString, QString> m;
    for (const QString &parte : filtro.split(QRegularExpression(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption))) {
        // Splits at the first "=", so the value may hold others and keeps its case. A part with no
        // "=", or with nothing before it, is dropped instead of becoming a condition.
        const qsizetype igual = parte.indexOf(u'=');
        if (igual > 0)
            m.insert(parte.left(igual).trimmed().toLower(), parte.mid(igual + 1).trimmed());
    }
    return m;
}

QString SoDigitos(const QString &texto)
{
    // Strips punctuation and letters, so "12.345.678/0001-95" becomes "12345678000195". A text
    // without digits gives an empty string, which callers have to expect.
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

// Holds the documents, scripts and counters, and turns requests into replies. The methods that
// lock mutex themselves are responde, consultaFixa, respondeSemFalhas, chaveDoPedido and
// deixaSituacao; the helpers they call expect it to be held already. QMutex is not recursive by
// default, so locking again in a helper, or calling one of those methods with the lock held, would
// deadlock.
class StandInGateway::Estado
{
public:
    explicit Estado(Conta c) : conta(std::move(c)) {}

    // The reply: a consult scripted for its key, or the operation's, held
    // when asked.
    StandInReply responde(const StandInRequest &r)
    {
        // Takes what follows the prefix: "/ManagerAPIWeb/NFe/Envia" gives "nfe/envia", the form in
        // which esperas is keyed. A path without the prefix gives an empty name, for which the
        // lookup below finds no hold.
        const QString operacao = QString::fromUtf8(r.path.toLower()).section(QString::fromLatin1(Prefixo), 1);
        // A fixed consult reply goes out before the cookie is checked and before any hold is
        // applied.
        if (std::optional<StandInReply> fixa = consultaFixa(operacao, PorNome(DecodificaFormulario(r.query))))
            return *fixa;
        StandInReply resposta = respondeSemFalhas(r);
        // Locked after respondeSemFalhas has returned, since that method takes the same mutex. A
        // hold of zero or less leaves the reply's own delay as it is.
        QMutexLocker trava(&mutex);
        if (const int ms = esperas.value(operacao); ms > 0)
            resposta.delayMs = ms;
        return resposta;
    }

    // The situation consult scripted for its key, as it stands.
    std::optional<StandInReply> consultaFixa(const QString &operacao, const QMap<QString, QString> &consulta)
    {
        // A consult that doesn't ask for the situation, such as one for an XML field, passes on to
        // the ordinary handling even when its key has a fixed reply.
        if (!operacao.endsWith(QLatin1String("/consulta")) || !consulta.value(QStringLiteral("campos")).contains(QLatin1String("situacao"), Qt::CaseInsensitive))
            return std::nullopt;
        const QMap<QString, QString> filtro = Filtro(consulta.value(QStringLiteral("filtro")));
        QMutexLocker trava(&mutex);
        // The access key is tried before the integration id; the first of the two with a fixed
        // reply decides.
        for (const QString &campo : {QStringLiteral("chave"), QStringLiteral("idintegracao")})
            if (filtro.contains(campo) && consultasFixas.contains(filtro.value(campo)))
                return Texto(consultasFixas.value(filtro.value(campo)));
        return std::nullopt;
    }

    // Routes by path in a fixed order: first what needs no cookie, then the operations of NFS-e
    // and MDF-e that differ from the rest, then the common ones. An earlier test hides a later one
    // that matches the same request, so a special case has to stay above its general form.
    StandInReply respondeSemFalhas(const StandInRequest &r)
    {
        const QByteArray caminho = r.path.toLower();
        // The PDFs whose address `imprime` gives.
        if (caminho.startsWith("/impressao/"))
            return Pdf(QString::fromUtf8(caminho));
        if (!caminho.startsWith(Prefixo))
            return StandInReply::text(404, "stand-in gateway: unknown path");
        const QList<QByteArray> partes = caminho.mid(Prefixo.size()).split('/');
        // This path has one segment after the prefix, without a kind. When the cookie is refused
        // the request falls to the next test, which wants two segments and answers 404 instead of
        // the cookie exception.
        if (partes.size() == 1 && partes[0] == "printmanager" && cookieAceito(QString::fromUtf8(r.header("Cookie")))) {
            const QMap<QString, QString> formulario = PorNome(DecodificaFormulario(r.body));
            QMutexLocker trava(&mutex);
            if (!porChave(formulario.value(QStringLiteral("chave"))))
                return Excecao(QStringLiteral("EspdManNFCeHandleNotFoundException"), QStringLiteral("Documento não encontrado."));
            return Texto(QStringLiteral("OK|Impressão enviada ao PrintManager"));
        }
        if (partes.size() != 2 || !Tipos.contains(QString::fromLatin1(partes[0])))
            return StandInReply::text(404, "stand-in gateway: unknown path");
        const QString tipo = QString::fromLatin1(partes[0]);
        const QByteArray operacao = partes[1];

        // The registry query goes with Basic authentication and no cookie.
        if (operacao == "conscad") {
            // This branch runs before the common lock further down, so it takes the mutex itself
            // to read the registry answers.
            QMutexLocker trava(&mutex);
            return conscad(r, PorNome(DecodificaFormulario(r.query)));
        }
        // The PDF whose address a print request gave, and the file whose
        // address an XML export gave, are fetched without the cookie.
        if (operacao == "pdf")
            return Pdf(tipo);
        // Serves the address that `exportaxml` hands out: the number put in that address comes
        // back inside the XML, so a test can match the file to its request.
        if (operacao == "arquivoxml")
            return StandInReply::text(200, (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse><Numero>")
                                            + PorNome(DecodificaFormulario(r.query)).value(QStringLiteral("numero"))
                                            + QStringLiteral("</Numero><Discriminacao>Serviço de análise</Discriminacao></CompNfse>"))
                                               .toUtf8());
        const QString cookie = QString::fromUtf8(r.header("Cookie"));
        if (!cookieAceito(cookie))
            return Excecao(QStringLiteral("EspdManCookieException"), QStringLiteral("Acesso negado: credenciais do cookie inválidas."));

        const QMap<QString, QString> consulta = PorNome(DecodificaFormulario(r.query));
        const QMap<QString, QString> formulario = PorNome(DecodificaFormulario(r.body));
        // Held until the reply is built, so a request reads and changes the documents as one step
        // with respect to other requests and to the test's own calls.
        QMutexLocker trava(&mutex);
        // The module gets the first say. An empty optional means it has no answer of its own, and
        // the request goes on to the common operations below.
        if (tipo == QLatin1String("nfse"))
            if (std::optional<StandInReply> nfse = respondeNFSe(operacao, cookie, consulta, formulario, r.body))
                return *nfse;
        if (tipo == QLatin1String("mdfe"))
            if (std::optional<StandInReply> mdfe = respondeMDFe(operacao, consulta, formulario))
                return *mdfe;
        // A correction letter arrives under the same operation as a send and differs by its
        // `documento` field, so it must be recognised before `envia`.
        if (operacao == "envia" && formulario.value(QStringLiteral("documento")).compare(QLatin1String("CCE"), Qt::CaseInsensitive) == 0)
            return cartaCorrecao(formulario);
        if (operacao == "envia")
            return envia(tipo, formulario.value(QStringLiteral("arquivo")));
        if (operacao == "imprime")
            return imprime(tipo, consulta);
        // The event view is also a `consulta`, so it is picked out before the general one. Its
        // filter names the document `chavenota`, and a key without a stored reply gives the
        // not-found text.
        if (operacao == "consulta" && consulta.value(QStringLiteral("visao")).compare(QLatin1String("TspdVWEventos"), Qt::CaseInsensitive) == 0)
            return Texto(eventos.value(Filtro(consulta.value(QStringLiteral("filtro"))).value(QStringLiteral("chavenota")),
                                       QStringLiteral("Nenhum registro encontrado")));
        if (operacao == "consulta")
            return Texto(this->consulta(tipo, consulta));
        // An NFC-e range is answered here and doesn't reach the general `inutiliza` below: its
        // form is recorded as it came, no field is demanded, and the configured reply goes back.
        if (tipo == QLatin1String("nfce") && operacao == "inutiliza") {
            inutilizacoesRecebidas << formulario;
            // The range counts as disabled when the configured reply carries code 102. Its
            // protocol is the text before the first "|": the default reply gives
            // "135260000000009".
            if (respostaInutilizacao.contains(QLatin1String("|102|")))
                faixasInutilizadas.insert(ChaveDaFaixa(tipo, formulario.value(QStringLiteral("serie")), formulario.value(QStringLiteral("nfini")),
                                                       formulario.value(QStringLiteral("nffin"))),
                                          respostaInutilizacao.section(u'|', 0, 0));
            return Texto(respostaInutilizacao);
        }
        if (operacao == "resolve")
            return resolve(tipo, formulario.value(QStringLiteral("chavenota")));
        if (operacao == "descarta")
            return descarta(tipo, formulario.value(QStringLiteral("chavenota")));
        // A CT-e range names its numbers `ctini` and `ctfin` and carries an `arquivo`, so it has a
        // method of its own.
        if (operacao == "inutiliza")
            return tipo == QLatin1String("cte") ? inutilizaCTe(formulario) : inutiliza(tipo, formulario);
        if (operacao == "xml") {
            // The document must exist before its script is consulted: an unknown key gets the
            // not-found exception even if an XML refusal was scripted for it.
            const Documento *d = porChave(consulta.value(QStringLiteral("chavenota")));
            if (!d)
                return Excecao(naoEncontrado(tipo), QStringLiteral("Documento não encontrado."));
            if (const Roteiro r = roteiros.value(d->chave); !r.excecaoXml.isEmpty())
                return Excecao(r.excecaoXml, r.mensagemExcecaoXml);
            return Texto(xml(*d));
        }
        if (operacao == "cancela")
            return cancela(tipo, formulario);
        if (operacao == "email")
            return email(tipo, r.body);
        // The address is built from the request's Host header, so the client can reach the file
        // under the name it already uses. A line "NInicial=12" in the body gives
        // ".../arquivoxml?numero=12".
        if (operacao == "exportaxml")
            return Texto(QStringLiteral("http://") + QString::fromLatin1(r.header("Host")) + QStringLiteral("/ManagerAPIWeb/")
                         + tipo + QStringLiteral("/arquivoxml?numero=") + campoDoTexto(r.body, QStringLiteral("NInicial")));
        if (operacao == "status")
            return Texto(status(tipo));
        if (operacao == "modo")
            return this->modo(tipo, consulta);
        return StandInReply::text(404, "stand-in gateway: unknown operation");
    }

    // The NFS-e module: RPS blocks (INCLUIRRPS ... SALVARRPS) kept by their
    // integration id with the account's CNPJ, one reply line per RPS (the
    // handle first, or the "RPS exists" error), documents REGISTRADA until
    // `resolve` by handle applies their script; `descarta` and `email` by
    // handle; `imprime` by NumRPS and SerieRPS; a consult that finds nothing
    // answers "NENHUM REGISTRO ENCONTRADO". Other operations are the common ones.
    std::optional<StandInReply> respondeNFSe(const QByteArray &operacao, const QString &cookie, const QMap<QString, QString> &consulta,
                                             const QMap<QString, QString> &formulario, const QByteArray &corpo)
    {
        // The issuer's CNPJ comes from the cookie: in "cnpj=123&grupo=G" it is the text after
        // "cnpj=" and before the next "&".
        if (operacao == "envia")
            return enviaNFSe(formulario.value(QStringLiteral("arquivo")), cookie.section(QStringLiteral("cnpj="), 1).section(u'&', 0, 0));
        if (operacao == "consulta") {
            // Two outcomes must stay apart here: a document scripted for it gives an empty body,
            // while a consult that matches nothing gives the not-found text.
            if (consultaVaziaNFSe(consulta))
                return Texto(QString());
            const QString linhas = this->consulta(QStringLiteral("nfse"), consulta);
            return Texto(linhas.isEmpty() ? QStringLiteral("NENHUM REGISTRO ENCONTRADO") : linhas);
        }
        if (operacao == "resolve" || operacao == "descarta") {
            const QString handle = formulario.value(QStringLiteral("handle"));
            // The pointer leads into documentos. The discard below therefore matches by the local
            // copy of the handle and doesn't touch d once the element is removed.
            Documento *d = porHandle(handle);
            if (!d)
                return Excecao(QStringLiteral("EspdManNFSeHandleNotFoundException"), QStringLiteral("Handle não encontrado: ") + handle);
            if (operacao == "descarta") {
                documentos.removeIf([&handle](const Documento &o) { return o.tipo == QLatin1String("nfse") && o.handle == handle; });
                return Texto(QStringLiteral("OK"));
            }
            // Gives the RPS the situation its script holds; until this request it stays as the
            // send left it.
            aplicaRoteiro(*d);
            return Texto(QStringLiteral("OK"));
        }
        if (operacao == "email") {
            // The recipient is checked before the handle, so a request that lacks both is refused
            // for the recipient.
            if (campoDoTexto(corpo, QStringLiteral("EmailTomador")).isEmpty())
                return Excecao(QStringLiteral("EspdManEmailException"), QStringLiteral("Tomador não informado."));
            if (!porHandle(campoDoTexto(corpo, QStringLiteral("Handle"))))
                return Excecao(QStringLiteral("EspdManNFSeHandleNotFoundException"), QStringLiteral("Handle não encontrado."));
            return Texto(QStringLiteral("OK,Email enviado com sucesso"));
        }
        if (operacao == "imprime") {
            // The first NFS-e with this number and series is used; the CNPJ plays no part in the
            // match.
            for (const Documento &d : documentos)
                if (d.tipo == QLatin1String("nfse") && d.numero == consulta.value(QStringLiteral("numrps"))
                    && d.serie == consulta.value(QStringLiteral("serierps")))
                    return consulta.value(QStringLiteral("url")) == QLatin1String("1")
                               ? Texto(base + QStringLiteral("/impressao/nfse_") + d.numero + QStringLiteral(".pdf"))
                               : impressora(consulta.value(QStringLiteral("impressora")));
            return Excecao(QStringLiteral("EspdManNFSeHandleNotFoundException"), QStringLiteral("RPS não encontrado."));
        }
        return std::nullopt;
    }

    // The MDF-e module's events: `encerra` (closing) and `inccond` (driver
    // inclusion) of an authorised MDF-e, each answered "protocol|135|text";
    // a driver inclusion whose SequenciaEvento the key used before is
    // refused as the authority does ("Duplicidade de evento"). `imprime`
    // with Url=1 of a key never received takes it as authorised before.
    // Other operations are the common ones (a send of "incluirenviMDFe" ...
    // "salvarenviMDFe" blocks answers one line per MDF-e, "lote|key|text",
    // or "key|999|CONTINGÊNCIA ..." in contingency).
    std::optional<StandInReply> respondeMDFe(const QByteArray &operacao, const QMap<QString, QString> &consulta,
                                             const QMap<QString, QString> &f)
    {
        // Only makes sure the document exists. The common `imprime` still builds the reply, since
        // the function goes on and returns an empty optional for this operation.
        if (operacao == "imprime" && consulta.value(QStringLiteral("url")) == QLatin1String("1"))
            documentoOuAutorizadoAntes(QStringLiteral("mdfe"), consulta.value(QStringLiteral("chavenota")));
        // The authorised XML is asked for by a consult of its one field.
        if (operacao == "consulta" && consulta.value(QStringLiteral("campos")).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
            // Only a scripted refusal is answered here. Otherwise the common consult returns the
            // XML through valor, whose rule for names starting with "xml" covers this field.
            const Roteiro r = roteiros.value(Filtro(consulta.value(QStringLiteral("filtro"))).value(QStringLiteral("chave")));
            if (!r.excecaoXml.isEmpty())
                return Excecao(r.excecaoXml, r.mensagemExcecaoXml);
        }
        if (operacao != "encerra" && operacao != "inccond")
            return std::nullopt;
        const QString chave = f.value(QStringLiteral("chavenota"));
        const QStringList exigidos = operacao == "encerra"
                                         ? QStringList{QStringLiteral("chavenota"), QStringLiteral("dhevento"), QStringLiteral("numprotocolo"),
                                                       QStringLiteral("sequenciaevento"), QStringLiteral("dataencerramento"),
                                                       QStringLiteral("codufencerramento"), QStringLiteral("codmunicipioencerramento")}
                                         : QStringList{QStringLiteral("chavenota"), QStringLiteral("dhevento"), QStringLiteral("numprotocolo"),
                                                       QStringLiteral("sequenciaevento"), QStringLiteral("documento"),
                                                       QStringLiteral("nomecondutor"), QStringLiteral("cpfcondutor")};
        // The fields are tried in list order and the first empty one is named in the refusal,
        // before any document is created or changed.
        for (const QString &campo : exigidos)
            if (f.value(campo).isEmpty())
                return Excecao(QStringLiteral("EspdManEventoException"), QStringLiteral("Campo não informado: ") + campo);
        // The reference points into documentos and holds as long as nothing is added or removed;
        // nothing below does either.
        Documento &d = documentoOuAutorizadoAntes(QStringLiteral("mdfe"), chave);
        // Closing changes the situation to ENCERRADA, so a second closing, or a driver inclusion
        // after it, is refused at this line.
        if (d.situacao.compare(QLatin1String("AUTORIZADA"), Qt::CaseInsensitive) != 0)
            return Excecao(QStringLiteral("EspdManEventoException"), QStringLiteral("Rejeicao: MDF-e nao autorizado: ") + d.situacao);
        // Seven fixed digits and the counter padded to eight make 15 digits: the first event gives
        // "958260000000001". The counter also moves on for a driver inclusion that is refused as a
        // duplicate below.
        const QString protocolo = QStringLiteral("9582600%1").arg(++ultimoEvento, 8, 10, QLatin1Char('0'));
        if (operacao == "encerra") {
            d.situacao = QStringLiteral("ENCERRADA");
            d.cstat = QStringLiteral("135");
            d.motivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
            d.protocoloEncerramento = protocolo;
            d.dataEncerramento = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            return Texto(protocolo + QStringLiteral("|135|Evento registrado e vinculado a MDF-e"));
        }
        // The sequence is unique within one MDF-e, so the key is part of the entry: "<key>/1" is
        // free again for another MDF-e.
        const QString sequencia = d.chave + u'/' + f.value(QStringLiteral("sequenciaevento"));
        if (eventosCondutor.contains(sequencia))
            return Excecao(QStringLiteral("EspdManEventoException"),
                           QStringLiteral("Rejeicao: Duplicidade de evento [nSeqEvento: ") + f.value(QStringLiteral("sequenciaevento")) + u']');
        eventosCondutor << sequencia;
        return Texto(protocolo + QStringLiteral("|135|Evento registrado e vinculado a MDF-e"));
    }

    StandInReply enviaNFSe(const QString &arquivo, const QString &cnpj)
    {
        // Emptied first because recebeRps appends a key for each RPS it accepts with a handle;
        // what remains afterwards describes this send alone.
        ultimasRecebidas.clear();
        QStringList linhas;
        Documento atual;
        bool aberto = false;
        // "\r\n" stands first in the pattern so that a Windows line end counts as one break and
        // not two.
        for (QString linha : arquivo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
            linha = linha.trimmed();
            if (linha.compare(QLatin1String("INCLUIRRPS"), Qt::CaseInsensitive) == 0) {
                // A new block starts from an empty document. An INCLUIRRPS met while another block
                // is open drops the fields read so far.
                atual = Documento();
                atual.tipo = QStringLiteral("nfse");
                aberto = true;
            } else if (linha.compare(QLatin1String("SALVARRPS"), Qt::CaseInsensitive) == 0 && aberto) {
                // A refused RPS yields an error line in its place and the rest of the send goes
                // on, unlike envia, where one refusal stops the whole send.
                linhas << recebeRps(atual, SoDigitos(cnpj));
                aberto = false;
            } else if (aberto && linha.contains(u'=')) {
                // Everything after the first "=" is the value: "Discriminacao=a=b" gives "a=b".
                // Lines outside a block are ignored.
                atual.campos.insert(linha.section(u'=', 0, 0).toLower(), linha.section(u'=', 1));
            }
        }
        if (linhas.isEmpty())
            return Excecao(QStringLiteral("EspdManTX2Exception"), QStringLiteral("Nenhum RPS entre INCLUIRRPS e SALVARRPS."));
        return Texto(linhas.join(QStringLiteral("\r\n")));
    }

    QString recebeRps(Documento d, const QString &cnpj)
    {
        d.chave = d.campos.value(QStringLiteral("idintegracao"));
        // The second name is a fallback for a text that lacks the first; a first name that is
        // present but empty still wins.
        d.numero = d.campos.value(QStringLiteral("numerorps"), d.campos.value(QStringLiteral("numerort")));
        d.serie = d.campos.value(QStringLiteral("serierps"), d.campos.value(QStringLiteral("codigoseriert")));
        d.email = d.campos.value(QStringLiteral("emaildestinatario"));
        // Set from the cookie as digits, replacing any `cnpj` line of the text. The duplicate
        // check below compares this field.
        d.campos.insert(QStringLiteral("cnpj"), cnpj);
        const Roteiro r = roteiros.value(d.chave);
        // A scripted exception comes before everything else, so the RPS is not stored and uses up
        // no handle.
        if (!r.excecao.isEmpty())
            return QStringLiteral("EXCEPTION|") + r.excecao + u'|' + r.mensagemExcecao;
        // An RPS is unique by CNPJ, number and series. The integration id isn't compared, so the
        // same RPS sent again under a new id is still refused.
        for (const Documento &o : documentos)
            if (o.tipo == d.tipo && o.campos.value(QStringLiteral("cnpj")) == cnpj && o.numero == d.numero && o.serie == d.serie)
                return QStringLiteral("EXCEPTION|EspdManNFSeJaExiste|Já existe um RPS com estes dados: rps(%1) série(%2) cnpj(%3)")
                    .arg(d.numero, d.serie, cnpj);
        d.handle = QString::number(++ultimoHandle);
        d.situacao = QStringLiteral("REGISTRADA");
        // The document is stored as rejected, with a handle of its own that the reply leaves out:
        // the line reads "|id|REJEITADA", its first field empty. Its key isn't added to
        // ultimasRecebidas.
        if (r.nfseSemHandle) {
            d.situacao = QStringLiteral("REJEITADA");
            documentos << d;
            return u'|' + d.chave + u'|' + d.situacao;
        }
        d.motivo = QStringLiteral("RPS registrado, aguardando a prefeitura");
        documentos << d;
        ultimasRecebidas << d.chave;
        return d.handle + u'|' + d.chave + u'|' + d.situacao;
    }

    Documento *porHandle(const QString &handle)
    {
        // An empty handle matches nothing, so a request without one isn't tied to a document by
        // accident. The pointer is valid until documentos changes.
        for (Documento &d : documentos)
            if (d.tipo == QLatin1String("nfse") && !handle.isEmpty() && d.handle == handle)
                return &d;
        return nullptr;
    }

    // The documents of a kind by key; an NFS-e's key is its integration id.
    Documento &documentoOuAutorizadoAntes(const QString &tipo, const QString &chave)
    {
        if (Documento *d = porChave(chave))
            return *d;
        Documento d;
        d.tipo = tipo;
        d.chave = chave;
        // The handle must be set before aplicaRoteiro, which builds the protocol from it.
        d.handle = QString::number(++ultimoHandle);
        if (tipo == QLatin1String("nfse"))
            d.campos.insert(QStringLiteral("idintegracao"), chave);
        aplicaRoteiro(d);
        // Overwrites the situation the script gave: a document that turns up this way counts as
        // authorised whatever its script says, while the script's code and text stay.
        d.situacao = QStringLiteral("AUTORIZADA");
        documentos << d;
        // The caller may change the stored document through this reference, but must not keep it
        // past the next change of the list.
        return documentos.last();
    }

    StandInReply cancela(const QString &tipo, const QMap<QString, QString> &f)
    {
        // An NFS-e is named by its integration id, which is also the key under which it is stored.
        const QString chave = tipo == QLatin1String("nfse") ? f.value(QStringLiteral("idintegracao")) : f.value(QStringLiteral("chavenota"));
        if (chave.isEmpty())
            return Excecao(QStringLiteral("EspdManCancelamentoException"), QStringLiteral("Documento não informado."));
        const Roteiro r = roteiros.value(chave);
        // Looked up before the scripted refusal is tested, so an unknown document is in the list
        // afterwards even when its cancellation was refused.
        Documento &d = documentoOuAutorizadoAntes(tipo, chave);
        if (!r.excecaoCancelamento.isEmpty())
            return Excecao(r.excecaoCancelamento, r.mensagemExcecaoCancelamento);
        // A document cancelled before has left AUTORIZADA, so cancelling it again ends here.
        if (d.situacao.compare(QLatin1String("AUTORIZADA"), Qt::CaseInsensitive) != 0)
            return Excecao(QStringLiteral("EspdManCancelamentoException"), QStringLiteral("Documento não está autorizado: ") + d.situacao);
        // The authority's refusal has an empty protocol, as in "|501|text", and leaves the
        // document authorised.
        if (!r.cstatCancelamento.isEmpty())
            return Texto(u'|' + r.cstatCancelamento + u'|' + r.motivoCancelamento);
        d.campos.insert(QStringLiteral("justificativa"), f.value(QStringLiteral("justificativa")));
        // Seven fixed digits and the handle padded to eight: handle 7 gives "135269900000007".
        d.protocoloCancelamento = QStringLiteral("1352699%1").arg(d.handle.toInt(), 8, 10, QLatin1Char('0'));
        // With this script flag the reply still reports code 135, but the stored situation stays
        // AUTORIZADA, which is what a later consult then shows.
        if (!r.nfseNaoCancelaNaConsulta) {
            d.situacao = QStringLiteral("CANCELADA");
            d.cstat = QStringLiteral("135");
            d.motivo = tipo == QLatin1String("mdfe") ? QStringLiteral("Evento registrado e vinculado a MDF-e")
                                                     : QStringLiteral("Evento registrado e vinculado a NF-e");
            d.dataCancelamento = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        return Texto(d.protocoloCancelamento + QStringLiteral("|135|") + d.motivo);
    }

    // The value of a field inside one encoded text of "name=value" lines.
    static QString campoDoTexto(const QByteArray &corpo, const QString &nome)
    {
        // Plus signs become blanks before the percent codes are decoded, so an encoded plus
        // survives: "a%2Bb+c" gives "a+b c". In the other order both would end up as blanks.
        const QString texto = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(corpo).replace('+', ' ')));
        for (const QString &linha : texto.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
            if (linha.section(u'=', 0, 0).compare(nome, Qt::CaseInsensitive) == 0)
                return linha.section(u'=', 1);
        // A missing field and an empty one look the same to the callers, which test with isEmpty.
        return {};
    }

    StandInReply email(const QString &tipo, const QByteArray &corpo)
    {
        const QString destinatario = campoDoTexto(corpo, QStringLiteral("EmailDestinatario"));
        if (destinatario.isEmpty())
            return Excecao(QStringLiteral("EspdManEmailException"), QStringLiteral("Destinatário não informado."));
        // An unknown key isn't refused: the document is taken as authorised before and added to
        // the list, as a cancellation does.
        if (!porChave(campoDoTexto(corpo, QStringLiteral("ChaveNota"))))
            documentoOuAutorizadoAntes(tipo, campoDoTexto(corpo, QStringLiteral("ChaveNota")));
        return Texto(QStringLiteral("OK,Email enviado com sucesso"));
    }

    // The registry's answer for the CNPJ and state asked for, after the
    // account's Basic credentials and the three header lines.
    StandInReply conscad(const StandInRequest &r, const QMap<QString, QString> &c)
    {
        // The header must match exactly: "Basic " and the Base64 of "user:password" in UTF-8. A
        // mismatch is answered with status 401, not with an exception under 200.
        const QByteArray esperado = "Basic " + (conta.usuario + u':' + conta.senha).toUtf8().toBase64();
        if (r.header("Authorization") != esperado)
            return StandInReply::text(401, "EXCEPTION|EspdManNFeException|Acesso negado: usuario ou senha invalidos.");
        // The account's group is compared, while `cnpj` only has to be present.
        if (r.header("encode") != "true" || r.header("grupo") != conta.grupo.toUtf8() || r.header("cnpj").isEmpty())
            return Excecao(QStringLiteral("EspdManNFeException"), QStringLiteral("Cabecalhos da consulta incompletos."));
        // Built as setCadastro builds it, so the two must change together: "12.345.678/0001-95"
        // and "sp" give "12345678000195/SP". A pair that wasn't set gets the default answer, code
        // 259.
        const QString chave = SoDigitos(c.value(QStringLiteral("cnpjconscad"))) + u'/' + c.value(QStringLiteral("uf")).toUpper();
        return StandInReply::xml(200, cadastros.value(chave,
                                                      QStringLiteral("<retConsCad versao=\"2.00\"><infCons><verAplic>SP_NFE_PL009</verAplic>"
                                                                     "<cStat>259</cStat><xMotivo>Rejeicao: CNPJ da consulta nao cadastrado "
                                                                     "como contribuinte na UF</xMotivo></infCons></retConsCad>"))
                                          .toUtf8());
    }

    // A correction-letter event: "AUTORIZADA|protocol|text", or the
    // authority's code scripted for the key and sequence.
    StandInReply cartaCorrecao(const QMap<QString, QString> &f)
    {
        const QString chave = f.value(QStringLiteral("chavenota"));
        // The key is checked for its length of 44 characters, not for its digits, and the document
        // needn't have been received.
        if (chave.size() != 44 || f.value(QStringLiteral("correcao")).isEmpty() || f.value(QStringLiteral("arquivo")).isEmpty())
            return Excecao(QStringLiteral("EspdManEventoException"), QStringLiteral("Evento incompleto."));
        // The sequence is compared as text with the number recusaCartaCorrecao wrote, so "1" finds
        // the entry and "01" doesn't.
        const QString codigo = cartasRecusadas.value(chave + u'/' + f.value(QStringLiteral("seqevento")));
        if (!codigo.isEmpty())
            return Texto(QStringLiteral("REJEITADA|") + chave + u'|' + codigo + QStringLiteral("|Rejeicao: Duplicidade de Evento"));
        // Ten fixed digits and the counter padded to five: the third letter gives
        // "135260099000003". A letter repeated with the same key and sequence replaces the stored
        // protocol.
        const QString protocolo = QStringLiteral("1352600990%1").arg(++ultimaCarta, 5, 10, QLatin1Char('0'));
        cartasRegistradas.insert(chave + u'/' + f.value(QStringLiteral("seqevento")), protocolo);
        return Texto(QStringLiteral("AUTORIZADA|") + protocolo + QStringLiteral("|Evento registrado e vinculado a NF-e"));
    }

    // A number range disabled: "protocol|102|text, message", or the
    // rejection scripted for the series.
    StandInReply inutiliza(const QString &tipo, const QMap<QString, QString> &f)
    {
        // The group travels in the cookie too: the till's NF-e names none in the form.
        for (const char *campo : {"cnpj", "ano", "serie", "nfini", "nffin", "justificativa"})
            if (f.value(QLatin1String(campo)).isEmpty())
                return Excecao(QStringLiteral("EspdManInutilizacaoException"), QStringLiteral("Campo não informado: ") + QLatin1String(campo));
        // From here on the required fields are known to be filled, so the reply and the stored
        // range can use them unchecked.
        const QString serie = f.value(QStringLiteral("serie"));
        // The list of refused series is shared with CT-e and compared as text. A refused range is
        // not stored, so protocoloDaFaixa finds nothing for it.
        if (inutilizacoesRecusadas.contains(serie))
            return Texto(QStringLiteral("0|241|REJEICAO, Rejeicao: Um numero da faixa ja foi utilizado, Serie ") + serie
                         + QStringLiteral(" faixa ") + f.value(QStringLiteral("nfini")) + u'-' + f.value(QStringLiteral("nffin")));
        const QString protocolo = guardaFaixa(tipo, serie, f.value(QStringLiteral("nfini")), f.value(QStringLiteral("nffin")));
        return Texto(protocolo + QStringLiteral("|102|Inutilizacao de numero homologado, Faixa %1 a %2 da serie %3 inutilizada")
                                     .arg(f.value(QStringLiteral("nfini")), f.value(QStringLiteral("nffin")), serie));
    }

    // A range disabled: its protocol, kept by kind, series and numbers.
    QString guardaFaixa(const QString &tipo, const QString &serie, const QString &inicial, const QString &final_)
    {
        // The counter runs across the kinds that come through here: the first range gives
        // "135260088000001". Disabling the same range again replaces its protocol with the new
        // one.
        const QString protocolo = QStringLiteral("1352600880%1").arg(++ultimaInutilizacao, 5, 10, QLatin1Char('0'));
        faixasInutilizadas.insert(ChaveDaFaixa(tipo, serie, inicial, final_), protocolo);
        return protocolo;
    }

    // `imprime` of NF-e, NFC-e, CT-e and MDF-e by ChaveNota (DOCUMENTO names
    // an event's printout, TextoLivre a line the gateway adds): url=1
    // answers the address of the PDF this server gives under /impressao/,
    // else the printer's reply. Any key is taken as a document authorised
    // before (the demo's notes), an NFC-e only when received; a key's script
    // may refuse the print or answer a text of its own.
    StandInReply imprime(const QString &tipo, const QMap<QString, QString> &consulta)
    {
        const QString chave = consulta.value(QStringLiteral("chavenota"));
        // A blank key is refused for every kind that comes here; an unknown one only for an NFC-e.
        if (chave.trimmed().isEmpty() || (tipo == QLatin1String("nfce") && !porChave(chave)))
            return Excecao(tipo == QLatin1String("nfce") ? QStringLiteral("EspdManNFCeHandleNotFoundException") : naoEncontrado(tipo),
                           QStringLiteral("Documento não encontrado."));
        const Roteiro roteiro = roteiros.value(chave);
        // The script's refusal comes before its reply text, and both come before the choice
        // between address and printer.
        if (!roteiro.excecaoImpressao.isEmpty())
            return Excecao(roteiro.excecaoImpressao, roteiro.mensagemExcecaoImpressao);
        if (!roteiro.respostaImpressao.isEmpty())
            return Texto(roteiro.respostaImpressao);
        if (consulta.value(QStringLiteral("url")) != QLatin1String("1"))
            return impressora(consulta.value(QStringLiteral("impressora")));
        // Example: an NF-e with DOCUMENTO=CCE gives "/impressao/nfe_<key>-cce.pdf". The kind has
        // to be in the name, because Pdf reads it there when the address is fetched.
        const QString documento = consulta.value(QStringLiteral("documento")).toLower();
        return Texto(base + QStringLiteral("/impressao/") + tipo + u'_' + SoDigitos(chave)
                     + (documento.isEmpty() ? QString() : u'-' + documento) + QStringLiteral(".pdf"));
    }

    // The printer's reply: the default one (no name) or one of the
    // gateway's printers; any name while none were given.
    StandInReply impressora(const QString &nome) const
    {
        // Printer names are compared without case. An empty name means the default printer and is
        // accepted whatever the list holds.
        if (!nome.isEmpty() && !impressoras.isEmpty() && !impressoras.contains(nome, Qt::CaseInsensitive))
            return Excecao(QStringLiteral("EspdManImpressoraNaoEncontradaException"), QStringLiteral("Impressora não encontrada: ") + nome);
        return Texto(QStringLiteral("OK|Documento enviado para a impressora"));
    }

    // Reads the cookie by hand, field after field, and accepts it when group, user and password
    // equal the account's. It touches only the constant account, so it may run without the mutex.
    bool cookieAceito(QString cookie) const
    {
        static const QString nome = QStringLiteral("ManagerAPIWeb=");
        if (!cookie.startsWith(nome))
            return false;
        cookie = cookie.mid(nome.size());
        if (cookie.endsWith(u';'))
            cookie.chop(1);
        // The values go as stored, not encoded: the fields are found in their
        // order, so a password may hold "&" or "=".
        QStringList valores;
        // Each round expects its marker at the very start of what is left, so a field that is
        // missing or out of order refuses the cookie.
        for (const char *campo : {"cnpj=", "&grupo=", "&usuario=", "&senha="}) {
            const QLatin1String marca(campo);
            if (!cookie.startsWith(marca))
                return false;
            cookie = cookie.mid(marca.size());
            // The number of values read so far tells which marker ends the current one.
            const char *proximo = valores.size() == 0 ? "&grupo=" : valores.size() == 1 ? "&usuario=" : "&senha=";
            // The password is the last field and takes the whole rest: "&senha=a&b=c" gives
            // "a&b=c".
            const qsizetype fim = valores.size() == 3 ? cookie.size() : cookie.indexOf(QLatin1String(proximo));
            if (fim < 0)
                return false;
            valores << cookie.left(fim);
            // What remains starts at the next marker, which is what the next round tests for.
            cookie = cookie.mid(fim);
        }
        // Any CNPJ of 14 digits will do, since one account may send for several companies; the
        // other three must match exactly, case included.
        return SoDigitos(valores.at(0)).size() == 14 && valores.at(1) == conta.grupo && valores.at(2) == conta.usuario
               && valores.at(3) == conta.senha;
    }

    // The documents of a TX2 text: INCLUIR ... SALVAR, fields name=value.
    StandInReply envia(const QString &tipo, const QString &arquivo)
    {
        // Works in passes: the text is split into documents, all of them are checked, and only
        // then are they stored, so a refused send leaves the list as it was.
        if (arquivo.trimmed().isEmpty())
            return Excecao(QStringLiteral("EspdManTX2Exception"), QStringLiteral("Arquivo TX2 não informado."));
        QString lote;
        QList<Documento> recebidos;
        Documento atual;
        bool aberto = false;
        for (QString linha : arquivo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
            linha = linha.trimmed();
            // A line without "=" gives itself as name and an empty value, so markers such as
            // SALVAR don't reach the branches that look for a field.
            const QString chaveLinha = linha.section(u'=', 0, 0).toLower();
            const QString valor = linha.section(u'=', 1);
            if (linha.compare(QLatin1String("INCLUIR"), Qt::CaseInsensitive) == 0
                || (tipo == QLatin1String("cte") && linha.compare(QLatin1String("incluirCTe"), Qt::CaseInsensitive) == 0)
                || (tipo == QLatin1String("mdfe") && linha.compare(QLatin1String("incluirenviMDFe"), Qt::CaseInsensitive) == 0)) {
                atual = Documento();
                atual.tipo = tipo;
                aberto = true;
            } else if ((linha.compare(QLatin1String("SALVAR"), Qt::CaseInsensitive) == 0
                        || (tipo == QLatin1String("cte") && linha.compare(QLatin1String("salvarCTe"), Qt::CaseInsensitive) == 0)
                        || (tipo == QLatin1String("mdfe") && linha.compare(QLatin1String("salvarenviMDFe"), Qt::CaseInsensitive) == 0))
                       && aberto) {
                // The document is closed by copying it; the fields that follow a CT-e or MDF-e
                // block are therefore added to the copy in recebidos.
                recebidos << atual;
                aberto = false;
            } else if (chaveLinha == QLatin1String("numlote") || chaveLinha == QLatin1String("idlote")) {
                // The lot number is taken wherever it stands, even inside a block, and isn't kept
                // among the document's fields. The last one found serves the whole send.
                lote = valor;
            } else if (aberto && linha.contains(u'=')) {
                atual.campos.insert(chaveLinha, valor);
            } else if ((tipo == QLatin1String("cte") || tipo == QLatin1String("mdfe")) && !recebidos.isEmpty() && linha.contains(u'=')) {
                // The blocks after "salvarCTe" ("salvarenviMDFe") belong to the document just closed.
                recebidos.last().campos.insert(chaveLinha, valor);
            }
        }
        if (recebidos.isEmpty())
            return Excecao(QStringLiteral("EspdManTX2Exception"), QStringLiteral("Nenhum documento entre INCLUIR e SALVAR."));
        for (Documento &d : recebidos) {
            // Taking the digits drops a prefix of letters: "NFe" and 44 digits leave the 44-digit
            // key. The second name is the fallback for texts that lack the first.
            d.chave = SoDigitos(d.campos.value(QStringLiteral("id_a03"), d.campos.value(QStringLiteral("id_3"))));
            if (d.chave.size() != 44)
                return Excecao(QStringLiteral("EspdManTX2Exception"), QStringLiteral("Chave de acesso inválida no TX2: ") + d.chave);
            const Roteiro r = roteiros.value(d.chave);
            // One scripted exception refuses the whole send, including the documents already
            // checked.
            if (!r.excecao.isEmpty())
                return Excecao(r.excecao, r.mensagemExcecao);
        }
        // Joined after the checks, so this key isn't tested for its length. Clearing it makes the
        // extra document appear in one send only.
        if (!chaveAlheia.isEmpty()) {
            Documento alheio;
            alheio.tipo = tipo;
            alheio.chave = chaveAlheia;
            recebidos << alheio;
            chaveAlheia.clear();
        }
        for (Documento &d : recebidos) {
            // Tries the names in order of preference and takes the first field that starts with
            // one: "nnf_" finds "nnf_b08". All fields are searched for one name before the next is
            // tried.
            const auto campo = [&d](std::initializer_list<const char *> nomes) {
                for (const char *n : nomes)
                    for (auto it = d.campos.cbegin(); it != d.campos.cend(); ++it)
                        if (it.key().startsWith(QLatin1String(n)))
                            return it.value();
                return QString();
            };
            d.lote = lote;
            // The handle must be set before aplicaRoteiro, which derives the protocol from it.
            d.handle = QString::number(++ultimoHandle);
            // An MDF-e's own number first: the NF groups it carries have theirs.
            d.numero = campo({"nmdf_", "nnf_", "nct_", "numero"});
            d.serie = campo({"serie_", "serie"});
            d.email = d.campos.value(QStringLiteral("emaildestinatario"));
            aplicaRoteiro(d);
            // Contingency overrides what the script just set. Code 999 also marks the document for
            // the reply lines below; a later `resolve` applies the script again.
            if (tipo == QLatin1String("mdfe") && modos.value(tipo) == QLatin1String("CONTINGENCIA")) {
                d.situacao = QStringLiteral("REGISTRADA");
                d.cstat = QStringLiteral("999");
                d.motivo = QStringLiteral("MDF-e registrado em contingência");
            }
            // A key is kept once: sending it again replaces the earlier document and moves it to
            // the end of the list.
            documentos.removeIf([&d](const Documento &o) { return o.chave == d.chave; });
            documentos << d;
        }
        ultimasRecebidas.clear();
        for (const Documento &d : recebidos)
            ultimasRecebidas << d.chave;
        if (tipo == QLatin1String("mdfe")) {
            QStringList linhas;
            // In contingency the line starts with the key and code, otherwise with the lot:
            // "<key>|999|CONTINGÊNCIA - text" against "7|<key>|text".
            for (const Documento &d : recebidos)
                linhas << (d.cstat == QLatin1String("999") ? d.chave + QStringLiteral("|999|CONTINGÊNCIA - ") + d.motivo
                                                           : lote + u'|' + d.chave + u'|' + d.motivo);
            return Texto(linhas.join(QStringLiteral("\r\n")));
        }
        // The number is that of documents stored, a foreign one included: one sent document and
        // one foreign give "OK|Lote 7 recebido|2".
        return Texto(QStringLiteral("OK|Lote ") + lote + QStringLiteral(" recebido|") + QString::number(recebidos.size()));
    }

    void aplicaRoteiro(Documento &d)
    {
        // A key without a script gets a default Roteiro, so its situation, code and text are that
        // type's initial values.
        const Roteiro r = roteiros.value(d.chave);
        d.situacao = r.situacao;
        d.cstat = r.cstat;
        d.motivo = r.motivo;
        // The kind's own wording is used for unscripted keys alone; a script keeps its text even
        // if it equals the default.
        if (!roteiros.contains(d.chave) && d.tipo == QLatin1String("cte"))
            d.motivo = QStringLiteral("Autorizado o uso do CT-e");
        if (!roteiros.contains(d.chave) && d.tipo == QLatin1String("mdfe"))
            d.motivo = QStringLiteral("Autorizado o uso do MDF-e");
        // Protocol and date are written for an authorised result and otherwise left as they were.
        // Handle 12 gives the protocol "135260000000012".
        if (r.situacao.compare(QLatin1String("AUTORIZADA"), Qt::CaseInsensitive) == 0) {
            d.protocolo = QStringLiteral("1352600%1").arg(d.handle.toInt(), 8, 10, QLatin1Char('0'));
            d.dataAutorizacao = r.semDataAutorizacao ? QString()
                                                     : QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
    }

    QString consulta(const QString &tipo, const QMap<QString, QString> &c)
    {
        // Builds one line per matching document, its columns in the order `campos` asks:
        // "chave,situacao" gives "<key>|AUTORIZADA". Without a filter all documents of the kind
        // match; without a match the text is empty.
        const QMap<QString, QString> filtro = Filtro(c.value(QStringLiteral("filtro")));
        const QStringList campos = c.value(QStringLiteral("campos")).toLower().split(u',', Qt::SkipEmptyParts);
        QStringList linhas;
        for (const Documento &d : documentos) {
            if (d.tipo != tipo || !confere(d, filtro))
                continue;
            QStringList campo;
            for (const QString &nome : campos)
                campo << valor(d, nome.trimmed());
            linhas << campo.join(u'|');
            // Limite=1 is the one limit recognised; with another value all matches are returned.
            if (c.value(QStringLiteral("limite")) == QLatin1String("1"))
                break;
        }
        return linhas.join(QStringLiteral("\r\n"));
    }

    bool confere(const Documento &d, const QMap<QString, QString> &filtro) const
    {
        // All conditions must hold, compared exactly. valor gives an empty text for a field it
        // doesn't know, so a condition on such a field fails unless it asks for an empty value.
        for (auto it = filtro.cbegin(); it != filtro.cend(); ++it)
            if (valor(d, it.key()) != it.value())
                return false;
        return true;
    }

    // A situation consult that finds an NFS-e scripted to be answered with
    // an empty body (nfseConsultaVazia).
    bool consultaVaziaNFSe(const QMap<QString, QString> &c) const
    {
        if (!c.value(QStringLiteral("campos")).contains(QLatin1String("situacao"), Qt::CaseInsensitive))
            return false;
        const QMap<QString, QString> filtro = Filtro(c.value(QStringLiteral("filtro")));
        // It is enough that one scripted document matches the filter; the whole consult is then
        // answered empty, even if others match too.
        for (const Documento &d : documentos)
            if (d.tipo == QLatin1String("nfse") && roteiros.value(d.chave).nfseConsultaVazia && confere(d, filtro))
                return true;
        return false;
    }

    QString valor(const Documento &d, const QString &nome) const
    {
        // Expects the name in lower case, as consulta and Filtro pass it. The tests run from the
        // specific to the general, and a name that none of them knows gives an empty column.
        if (nome == QLatin1String("nprotenvio") || nome == QLatin1String("nprotocolo"))
            return d.protocolo;
        if (nome == QLatin1String("chave"))
            return d.chave;
        if (nome == QLatin1String("cstat"))
            return d.cstat;
        if (nome == QLatin1String("motivo") || nome == QLatin1String("xmotivo"))
            return d.motivo;
        if (nome == QLatin1String("situacao"))
            return d.situacao;
        // A flag, not the address: "1" when the document has an e-mail address and "0" when not.
        if (nome == QLatin1String("envemail"))
            return d.email.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        if (nome == QLatin1String("email") || nome == QLatin1String("emailtomador"))
            return d.email;
        if (nome == QLatin1String("dtcancelamento"))
            return d.dataCancelamento;
        if (nome == QLatin1String("dtautorizacao"))
            return d.dataAutorizacao;
        if (nome == QLatin1String("nnf") || nome == QLatin1String("numero") || nome == QLatin1String("nct")
            || nome == QLatin1String("nmdf") || nome == QLatin1String("nrps"))
            return d.numero;
        if (nome == QLatin1String("serie"))
            return d.serie;
        if (nome == QLatin1String("nprotcanc"))
            return d.protocoloCancelamento;
        if (nome == QLatin1String("dtencerramento"))
            return d.dataEncerramento;
        if (nome == QLatin1String("nprotenc"))
            return d.protocoloEncerramento;
        if (nome == QLatin1String("handle"))
            return d.handle;
        if (nome == QLatin1String("lote") || nome == QLatin1String("nlote"))
            return d.lote;
        if (nome == QLatin1String("idintegracao"))
            return d.campos.value(QStringLiteral("idintegracao"));
        // Without a stored field the CNPJ is cut from the access key, where its 14 digits follow
        // the two of the state and the four of year and month.
        if (nome == QLatin1String("cnpj"))
            return d.campos.contains(QStringLiteral("cnpj")) ? d.campos.value(QStringLiteral("cnpj")) : d.chave.mid(6, 14);
        // Must stand before the next test, which has the same field name for the other kinds and a
        // different root element.
        if (nome == QLatin1String("xmlcancdestinatario") && d.tipo == QLatin1String("mdfe"))
            return d.situacao.compare(QLatin1String("CANCELADA"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("<![CDATA[<procCancMDFe versao=\"3.00\"><retEvento><chMDFe>") + d.chave
                             + QStringLiteral("</chMDFe><nProt>") + d.protocoloCancelamento
                             + QStringLiteral("</nProt></retEvento></procCancMDFe>]]>")
                       : QString();
        if (nome == QLatin1String("xmlcancdestinatario"))
            return d.situacao.compare(QLatin1String("CANCELADA"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("<![CDATA[<procCancNFe versao=\"1.00\"><retEvento><chNFe>") + d.chave
                             + QStringLiteral("</chNFe><nProt>") + d.protocoloCancelamento
                             + QStringLiteral("</nProt></retEvento></procCancNFe>]]>")
                       : QString();
        if (nome == QLatin1String("xmlctecancelamento"))
            return d.situacao.compare(QLatin1String("CANCELADA"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("<![CDATA[<procEventoCTe><chCTe>") + d.chave + QStringLiteral("</chCTe><nProt>")
                             + d.protocoloCancelamento + QStringLiteral("</nProt></procEventoCTe>]]>")
                       : QString();
        // Catches the remaining names that start with "xml". The cancellation fields have to be
        // handled above, or a document that isn't cancelled would answer them with its authorised
        // XML.
        if (nome.startsWith(QLatin1String("xml")))
            return d.situacao.compare(QLatin1String("AUTORIZADA"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("<![CDATA[") + xml(d) + QStringLiteral("]]>")
                       : QString();
        return {};
    }

    QString xml(const Documento &d) const
    {
        // The root element alone depends on the kind; the elements inside keep the same names for
        // all of them.
        const QString raiz = d.tipo == QLatin1String("cte")    ? QStringLiteral("cteProc")
                             : d.tipo == QLatin1String("mdfe") ? QStringLiteral("mdfeProc")
                                                               : QStringLiteral("nfeProc");
        return QStringLiteral("<%1 versao=\"4.00\"><infProt><chNFe>%2</chNFe><nProt>%3</nProt></infProt></%1>")
            .arg(raiz, d.chave, d.protocolo);
    }

    Documento *porChave(const QString &chave)
    {
        // The search goes by key across all kinds and returns the first match. The pointer is
        // valid until documentos is changed.
        for (Documento &d : documentos)
            if (d.chave == chave)
                return &d;
        return nullptr;
    }

    // The kind's not-found exception ("EspdManNFeHandleNotFoundException",
    // "EspdManCTeHandleNotFoundException" ...).
    static QString naoEncontrado(const QString &tipo)
    {
        const QString nome = tipo == QLatin1String("cte") ? QStringLiteral("CTe")
                             : tipo == QLatin1String("mdfe") ? QStringLiteral("MDFe")
                                                             : QStringLiteral("NFe");
        return QStringLiteral("EspdMan") + nome + QStringLiteral("HandleNotFoundException");
    }

    StandInReply resolve(const QString &tipo, const QString &chave)
    {
        Documento *d = porChave(chave);
        if (!d)
            return Excecao(naoEncontrado(tipo), QStringLiteral("Documento não encontrado: ") + chave);
        // A scripted refusal or reply returns before aplicaRoteiro, so the document stays in the
        // situation it had.
        const Roteiro r = roteiros.value(chave);
        if (!r.excecaoResolve.isEmpty())
            return Excecao(r.excecaoResolve, r.mensagemExcecaoResolve);
        if (!r.respostaResolve.isEmpty())
            return Texto(r.respostaResolve);
        // Applied again on each request, so a script changed after the send takes effect here,
        // with a new authorisation date where the script gives one.
        aplicaRoteiro(*d);
        return Texto(QStringLiteral("OK"));
    }

    // A CT-e range: the issuer's `cnpj` and the range, with the same fields
    // again in `arquivo`; the replies as for an NF-e range.
    StandInReply inutilizaCTe(const QMap<QString, QString> &f)
    {
        // The fields are checked in this order and the first empty one is named. `arquivo` only
        // has to be filled; the range is taken from the separate fields.
        for (const char *campo : {"ano", "cnpj", "serie", "ctini", "ctfin", "justificativa", "arquivo"})
            if (f.value(QLatin1String(campo)).isEmpty())
                return Excecao(QStringLiteral("EspdManInutilizacaoException"), QStringLiteral("Campo não informado: ") + QLatin1String(campo));
        const QString serie = f.value(QStringLiteral("serie"));
        if (inutilizacoesRecusadas.contains(serie))
            return Texto(QStringLiteral("0|241|REJEICAO, Rejeicao: Um numero da faixa ja foi utilizado, Serie ") + serie
                         + QStringLiteral(" faixa ") + f.value(QStringLiteral("ctini")) + u'-' + f.value(QStringLiteral("ctfin")));
        return Texto(guardaFaixa(QStringLiteral("cte"), serie, f.value(QStringLiteral("ctini")), f.value(QStringLiteral("ctfin")))
                     + QStringLiteral("|102|Inutilizacao de numero homologado"));
    }

    StandInReply descarta(const QString &tipo, const QString &chave)
    {
        if (!porChave(chave))
            return Excecao(naoEncontrado(tipo), QStringLiteral("Documento não foi encontrado: ") + chave);
        // Removes by key alone, so the kind in the path affects only the wording of a refusal.
        documentos.removeIf([&chave](const Documento &d) { return d.chave == chave; });
        return Texto(QStringLiteral("OK"));
    }

    // Laid out by hand: each marker's value ends with "|" or ";" as the
    // gateway writes them; SCAN= and NORMAL= start with the service's code.
    QString status(const QString &tipo) const
    {
        // The MDF-e service writes its modes as words ("Normal", "Contingencia").
        QString modo = modos.value(tipo, QStringLiteral("NORMAL"));
        // Modes are stored in capitals; this leaves the first letter and lowers the rest, so
        // "CONTINGENCIA" becomes "Contingencia".
        if (tipo == QLatin1String("mdfe"))
            modo = modo.left(1) + modo.mid(1).toLower();
        QStringList linhas{QStringLiteral("[Status]"), QStringLiteral("AMBIENTE=2 - Homologação|"), QStringLiteral("MODOATUAL=") + modo + u'|'};
        // The NFC-e status has the normal service's flag line after its mode.
        if (tipo == QLatin1String("nfce"))
            linhas << QStringLiteral("NORMAL=1|");
        linhas << QStringLiteral("SCAN=107|Serviço em Operação;") << QStringLiteral("NORMAL=107|Serviço em Operação;");
        // The message line is present only while a date is set, so an empty date stands for a
        // valid certificate.
        if (!certificadoVencidoEm.isEmpty())
            linhas << QStringLiteral("MENSAGEM=Certificado vencido em ") + certificadoVencidoEm;
        linhas << QStringLiteral("[Estatística]")
               << QStringLiteral("DOCUMENTOS=") + QString::number(documentos.size());
        return linhas.join(QStringLiteral("\r\n"));
    }

    StandInReply modo(const QString &tipo, const QMap<QString, QString> &c)
    {
        static const QStringList conhecidos{QStringLiteral("NORMAL"), QStringLiteral("FSDA"), QStringLiteral("FS"),
                                            QStringLiteral("SVCAN"), QStringLiteral("SVCRS"), QStringLiteral("SVCSP"),
                                            QStringLiteral("EPEC"), QStringLiteral("CONTINGENCIA")};
        // The presence of a parameter chooses the action, tested in this order: a request that has
        // `modo` changes the mode and ignores the others.
        if (c.contains(QStringLiteral("modo"))) {
            const QString novo = c.value(QStringLiteral("modo")).toUpper();
            // An NFC-e takes its mode as a number: "10" sets OFFLINE, "1" or an empty value sets
            // NORMAL. Other values go through the common list like those of the other kinds.
            if (tipo == QLatin1String("nfce") && (novo == QLatin1String("10") || novo == QLatin1String("1") || novo.isEmpty())) {
                modos.insert(tipo, novo == QLatin1String("10") ? QStringLiteral("OFFLINE") : QStringLiteral("NORMAL"));
                return Texto(QStringLiteral("OK|Modo alterado para ") + modos.value(tipo));
            }
            // An unknown mode is refused before it is stored, so the current one stays.
            if (!conhecidos.contains(novo))
                return Excecao(QStringLiteral("EspdManModoException"), QStringLiteral("Modo de emissão inválido: ") + novo);
            modos.insert(tipo, novo);
            return Texto(QStringLiteral("OK|Modo alterado para ") + novo);
        }
        if (c.contains(QStringLiteral("getvencimentocertificado")))
            return Texto(vencimentoCertificado);
        if (c.contains(QStringLiteral("imprimirunidadetributada"))) {
            // Stored as received and only echoed in the reply; no print depends on it.
            unidadeTributada.insert(tipo, c.value(QStringLiteral("imprimirunidadetributada")));
            return Texto(QStringLiteral("OK|ImprimirUnidadeTributada=") + unidadeTributada.value(tipo));
        }
        // Answers one "name=value" line for each setting. A kind whose mode or numbering wasn't
        // set reports NORMAL and 0.
        if (c.contains(QStringLiteral("getconfig")))
            return Texto(QStringLiteral("ModoOperacao=") + modos.value(tipo, QStringLiteral("NORMAL")) + QStringLiteral("\r\n")
                         + QStringLiteral("NumeroAutomatico=") + (numeroAutomatico.value(tipo) ? u'1' : u'0') + QStringLiteral("\r\n")
                         + QStringLiteral("AMBIENTE=2"));
        return Texto(QStringLiteral("OK|") + modos.value(tipo, QStringLiteral("NORMAL")));
    }

    // Constant after construction, which is why the cookie check can read it without the mutex.
    const Conta conta;
    // Guards the state shared by requests and the test's calls. The two maps of faults have
    // mutexFalhas instead.
    mutable QMutex mutex;
    QMap<QString, int> esperas;              // "nfe/envia" -> the milliseconds a reply is held
    QMap<QString, QString> consultasFixas;   // key or integration id -> the consult's reply
    // In order of arrival, which is the order of consult lines. Adding or removing an element
    // invalidates the pointers of porChave and porHandle.
    QList<Documento> documentos;
    // By access key or integration id. An entry may be made before its document exists and isn't
    // used up when read.
    QMap<QString, Roteiro> roteiros;
    QString chaveAlheia;
    // A kind without an entry counts as NORMAL; each reader supplies that default itself.
    QMap<QString, QString> modos;
    QMap<QString, bool> numeroAutomatico;
    QString certificadoVencidoEm;
    // Starts one year after the object is created, at the last second of that day.
    QString vencimentoCertificado = QDateTime(QDate::currentDate().addYears(1), QTime(23, 59, 59)).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QMap<QString, QString> unidadeTributada;
    // One counter for all kinds, raised before use, so the first handle is "1" and none is given
    // twice.
    int ultimoHandle = 0;
    QMap<QString, QString> cadastros; // "cnpj digits/UF" -> registry XML
    QMap<QString, QString> eventos;   // access key -> the event view's reply
    QStringList inutilizacoesRecusadas;
    int ultimaInutilizacao = 0;
    QMap<QString, QString> cartasRecusadas; // "key/sequence" -> the authority's code
    int ultimaCarta = 0;
    QMap<QString, QString> cartasRegistradas;  // "key/sequence" -> protocol
    QMap<QString, QString> faixasInutilizadas; // ChaveDaFaixa -> protocol
    int ultimoEvento = 0;
    QSet<QString> eventosCondutor; // "key/sequence" of the driver inclusions received
    QString base; // the server's own address
    QStringList impressoras; // the gateway's printers (none: any name)
    QList<QMap<QString, QString>> inutilizacoesRecebidas;
    QString respostaInutilizacao = QStringLiteral("135260000000009|102|Inutilizacao de numero homologado");

    // The faults of falhaNaProxima, by "kind/operation" in lower case.
    struct Falha {
        StandInReply resposta;
        // Whether the request is still carried out before the prepared reply replaces the real
        // one.
        bool age = true;
    };
    // Separate from mutex so that a fault can be taken and this lock released before the request
    // is handled under the other.
    QMutex mutexFalhas;
    QMap<QByteArray, Falha> falhas;
    // A fault chosen by name, with the word that stands for a pending situation; the other faults
    // don't use the word.
    struct FalhaGenerica {
        StandInGateway::Falha falha = StandInGateway::Falha::Nenhuma;
        QString palavra;
    };
    QMap<QByteArray, FalhaGenerica> falhasGenericas;
    QStringList ultimasRecebidas; // the keys (integration ids) of the last send

    // The document a request is about: its consult's filter, its form's key
    // or integration id, or the first document of the send just received.
    QString chaveDoPedido(const StandInRequest &r)
    {
        // Takes the first name that is filled, the filter before the form. These come from the
        // request itself, so no lock is needed yet.
        const QMap<QString, QString> filtro = Filtro(PorNome(DecodificaFormulario(r.query)).value(QStringLiteral("filtro")));
        const QMap<QString, QString> formulario = PorNome(DecodificaFormulario(r.body));
        for (const QString &valor : {filtro.value(QStringLiteral("chave")), filtro.value(QStringLiteral("idintegracao")),
                                     formulario.value(QStringLiteral("chavenota")), formulario.value(QStringLiteral("idintegracao"))})
            if (!valor.isEmpty())
                return valor;
        // porHandle and ultimasRecebidas read shared state. The caller must not hold the mutex
        // here.
        QMutexLocker trava(&mutex);
        // The NFS-e module's resolve, discard and consult by its handle.
        for (const QString &handle : {formulario.value(QStringLiteral("handle")), filtro.value(QStringLiteral("handle"))})
            if (const Documento *d = porHandle(handle))
                return d->chave;
        // An empty text when no send has been received; callers that replace text by this key have
        // to test for that.
        return ultimasRecebidas.value(0);
    }

    // The kind's own "not found" error reply.
    static QString naoEncontradoDoTipo(const QString &tipo)
    {
        if (tipo == QLatin1String("nfce"))
            return QStringLiteral("EspdManNFCeHandleNotFoundException");
        if (tipo == QLatin1String("nfse"))
            return QStringLiteral("EspdManNFSeHandleNotFoundException");
        return naoEncontrado(tipo);
    }

    // Every document of the last send (or the one asked for) left in that
    // situation, without protocol nor authorisation.
    void deixaSituacao(const QString &chave, bool daUltimaRemessa, const QString &situacao, const QString &cstat, const QString &motivo)
    {
        // Takes the mutex itself, so it is called after responde has returned or before it starts,
        // not from inside it.
        QMutexLocker trava(&mutex);
        const QStringList chaves = daUltimaRemessa ? ultimasRecebidas : QStringList{chave};
        for (Documento &d : documentos)
            if (chaves.contains(d.chave)) {
                d.situacao = situacao;
                d.cstat = cstat;
                d.motivo = motivo;
                // Undoes what aplicaRoteiro wrote at the send, so a consult doesn't show a
                // protocol beside a situation that isn't authorised.
                d.protocolo.clear();
                d.dataAutorizacao.clear();
            }
    }

    StandInReply respondeComFalha(const StandInRequest &r, const QByteArray &operacao, const FalhaGenerica &f)
    {
        using F = StandInGateway::Falha;
        // Splits "nfe/envia" into the kind "nfe" and the action "envia".
        const QString tipo = QString::fromLatin1(operacao).section(u'/', 0, 0);
        const QString acao = QString::fromLatin1(operacao).section(u'/', 1);
        // A correction letter goes to `envia`, but is an event of an authorised document.
        const bool carta = acao == QLatin1String("envia")
                           && PorNome(DecodificaFormulario(r.body)).value(QStringLiteral("documento")).compare(QLatin1String("CCE"), Qt::CaseInsensitive) == 0;
        // Whatever isn't a send, consult, resolve or discard counts as an event, so prints and
        // e-mails fall in this group with cancellations.
        const bool evento = carta
                            || (acao != QLatin1String("envia") && acao != QLatin1String("consulta") && acao != QLatin1String("resolve")
                                && acao != QLatin1String("descarta"));
        const QString chave = chaveDoPedido(r);
        // Changes the body and nothing else: status, content type and a hold set for the operation
        // stay as responde gave them.
        const auto trocaNoCorpo = [](StandInReply resposta, const std::function<QString(QString)> &troca) {
            resposta.body = troca(QString::fromUtf8(resposta.body)).toUtf8();
            return resposta;
        };
        switch (f.falha) {
        case F::Nenhuma:
            return responde(r);
        // responde is called for its effect and its reply thrown away: the document is stored or
        // cancelled although the client sees a failure. The faults down to CorteAposPedido work
        // the same way.
        case F::Proxy504:
            responde(r);
            return StandInReply::text(504, "504 Gateway Time-out");
        case F::Proxy504Excecao:
            responde(r);
            return StandInReply::text(504,
                                      "<html><head><title>504 Gateway Time-out</title></head><body><h1>Gateway Time-out</h1>"
                                      "<pre>java.net.SocketTimeoutException: Read timed out|at java.net.SocketInputStream.socketRead0"
                                      "</pre></body></html>",
                                      "text/html");
        case F::Proxy502:
            responde(r);
            return StandInReply::text(502, "<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html");
        case F::Proxy503:
            responde(r);
            return StandInReply::text(503, "Service Unavailable");
        case F::Vazio200:
            responde(r);
            return StandInReply::text(200, "");
        case F::Html200:
            responde(r);
            return StandInReply::text(200,
                                      "<!DOCTYPE html><html><head><title>Portal</title></head><body><p>Sessão expirada: "
                                      "autentique-se novamente.</p></body></html>",
                                      "text/html");
        // The request has taken full effect, but the client gets no answer to tell it so.
        case F::CorteAposPedido:
            responde(r);
            return StandInReply::close();
        case F::OutraChave: {
            // 35 characters, 8 new digits and the last one make 44 again, so the wrong key still
            // has the right length. A key of another length gets one more digit.
            const QString outra = chave.size() == 44 ? chave.left(35) + QStringLiteral("87654321") + chave.right(1)
                                                     : chave + QStringLiteral("9");
            // An empty key is left alone because replacing an empty string would insert the new
            // text between all the characters.
            return trocaNoCorpo(responde(r), [&](QString t) { return chave.isEmpty() ? t : t.replace(chave, outra); });
        }
        case F::OutraEmpresa: {
            const QString outraEmpresa = QStringLiteral("99888777000166");
            const QString cnpj = QString::fromUtf8(r.header("Cookie")).section(QStringLiteral("cnpj="), 1).section(u'&', 0, 0);
            return trocaNoCorpo(responde(r), [&](QString t) {
                // Characters 7 to 20 of an access key are the issuer's CNPJ. Six kept, 14 replaced
                // and 24 kept give 44 again.
                if (chave.size() == 44)
                    t.replace(chave, chave.left(6) + outraEmpresa + chave.mid(20));
                // Replaced on its own as well, for replies that show the CNPJ outside a key. An
                // empty one is skipped, since replacing it would insert text everywhere.
                if (!SoDigitos(cnpj).isEmpty())
                    t.replace(SoDigitos(cnpj), outraEmpresa);
                return t;
            });
        }
        case F::CampoLongo:
            return trocaNoCorpo(responde(r), [](QString t) {
                // The look-arounds demand exactly 15 digits, so a 44-digit key isn't touched. With
                // 45 nines added the protocol has 60 digits.
                static const QRegularExpression protocolo(QStringLiteral("(?<![0-9])([0-9]{15})(?![0-9])"));
                return t.replace(protocolo, QStringLiteral("\\1") + QString(45, u'9'));
            });
        case F::DataInexistente:
            return trocaNoCorpo(responde(r), [](QString t) {
                static const QRegularExpression data(QStringLiteral("([0-9]{2})/([0-9]{2})/([0-9]{4})"));
                // The year is kept and the day and month replaced: "05/03/2026" becomes
                // "31/02/2026", which has the right form but is no date.
                return t.replace(data, QStringLiteral("31/02/\\3"));
            });
        case F::Pendente:
            // The request isn't carried out, so the document keeps its situation and the same
            // request can succeed later.
            if (evento || acao == QLatin1String("resolve") || acao == QLatin1String("descarta"))
                return Texto(QStringLiteral("|105|Lote em processamento"));
            if (acao == QLatin1String("envia")) {
                StandInReply resposta = responde(r);
                // Runs after the send because the documents must exist before their situation can
                // be changed; "true" covers all those of this send.
                deixaSituacao(chave, true, f.palavra, QStringLiteral("105"), QStringLiteral("Lote em processamento"));
                return resposta;
            }
            // A consult changes only the text of the reply, whole words at a time. The stored
            // situation remains, so the next consult shows the real one.
            return trocaNoCorpo(responde(r), [&](QString t) {
                static const QRegularExpression situacao(QStringLiteral("\\b(AUTORIZADA|CANCELADA|ENCERRADA|REJEITADA|DENEGADA)\\b"));
                return t.replace(situacao, f.palavra);
            });
        case F::NaoMantido:
            // For these two actions the document is really gone afterwards; for others the reply
            // says not found while the document stays.
            if (acao == QLatin1String("resolve") || acao == QLatin1String("descarta")) {
                QMutexLocker trava(&mutex);
                documentos.removeIf([&chave](const Documento &d) { return d.chave == chave; });
            }
            return Excecao(naoEncontradoDoTipo(tipo), QStringLiteral("Documento não encontrado: ") + chave);
        case F::Recusado:
            if (!carta && (acao == QLatin1String("envia") || acao == QLatin1String("consulta"))) {
                const bool envio = acao == QLatin1String("envia");
                // The order differs by action: a send has to run first, so that there are
                // documents to reject, while a consult runs after the change, so that its lines
                // already show REJEITADA.
                StandInReply resposta = envio ? responde(r) : StandInReply();
                deixaSituacao(chave, envio, QStringLiteral("REJEITADA"), QStringLiteral("225"), QStringLiteral("Rejeicao: Falha no Schema XML"));
                return envio ? resposta : responde(r);
            }
            // What is left here is a resolve or a discard, which gets an exception; an event gets
            // a reply with an empty protocol and code 501.
            if (!evento)
                return Excecao(QStringLiteral("EspdManOperacaoException"), QStringLiteral("Operação recusada pelo Manager eDoc."));
            return Texto(QStringLiteral("|501|Rejeicao: Prazo de cancelamento superior ao previsto na Legislacao"));
        }
        // Reached only by a value that isn't one of the enumerators, which then acts as no fault.
        return responde(r);
    }

    StandInReply respondeOuFalha(const StandInRequest &r)
    {
        std::optional<Falha> falha;
        std::optional<FalhaGenerica> generica;
        const QByteArray operacao = r.path.toLower().mid(Prefixo.size());
        {
            // take removes the fault, so it strikes one request, and two requests at once can't
            // both get it. The block ends the lock before the request is handled.
            QMutexLocker trava(&mutexFalhas);
            // A prepared reply goes before a named fault; if both are queued for one operation,
            // the named one strikes the request after.
            if (r.path.toLower().startsWith(Prefixo) && falhas.contains(operacao))
                falha = falhas.take(operacao);
            else if (r.path.toLower().startsWith(Prefixo) && falhasGenericas.contains(operacao))
                generica = falhasGenericas.take(operacao);
        }
        if (generica)
            return respondeComFalha(r, operacao, *generica);
        if (!falha)
            return responde(r);
        // With `age` the request takes effect before the prepared reply goes out; without it the
        // documents stay as they were.
        if (falha->age)
            responde(r);
        return falha->resposta;
    }
};

StandInGateway::StandInGateway(Conta conta, quint16 porta)
    : estado_(std::make_unique<Estado>(std::move(conta)))
    , servidor_(std::make_unique<StandInServer>(porta))
{
    // The handler keeps a plain pointer to the state. It stays valid because the state lives on
    // the heap and the destructor ends the server first.
    Estado *estado = estado_.get();
    servidor_->onAny([estado](const StandInRequest &r) { return estado->respondeOuFalha(r); });
    estado_->base = servidor_->url();
}

StandInGateway::StandInGateway(Conta conta, const StandInServer::Tls &tls)
    : estado_(std::make_unique<Estado>(std::move(conta)))
    , servidor_(std::make_unique<StandInServer>(tls))
{
    // Wired as in the other constructor; the two have to stay alike, or the TLS server would
    // answer differently.
    Estado *estado = estado_.get();
    servidor_->onAny([estado](const StandInRequest &r) { return estado->respondeOuFalha(r); });
    estado_->base = servidor_->url();
}

void StandInGateway::falhaNaProxima(const QString &operacao, StandInReply resposta, bool age)
{
    QMutexLocker trava(&estado_->mutexFalhas);
    // The operation is lowered to match the lowered path, so "NFe/Envia" works. A second fault for
    // the same operation replaces the one still waiting.
    estado_->falhas.insert(operacao.toLower().toUtf8(), {std::move(resposta), age});
}

void StandInGateway::falhaNaProxima(const QString &operacao, Falha falha, const QString &palavra)
{
    QMutexLocker trava(&estado_->mutexFalhas);
    // Kept in a map of its own, so it doesn't replace a prepared reply queued for the same
    // operation.
    estado_->falhasGenericas.insert(operacao.toLower().toUtf8(), {falha, palavra});
}

namespace {
// Serves both directions of the conversion. A new enumerator needs a line here, or its name comes
// out as "Nenhuma".
const std::pair<StandInGateway::Falha, const char *> NomesDasFalhas[] = {
    {StandInGateway::Falha::Nenhuma, "Nenhuma"},
    {StandInGateway::Falha::Proxy504, "Proxy504"},
    {StandInGateway::Falha::Proxy504Excecao, "Proxy504Excecao"},
    {StandInGateway::Falha::Proxy502, "Proxy502"},
    {StandInGateway::Falha::Proxy503, "Proxy503"},
    {StandInGateway::Falha::Vazio200, "Vazio200"},
    {StandInGateway::Falha::Html200, "Html200"},
    {StandInGateway::Falha::CorteAposPedido, "CorteAposPedido"},
    {StandInGateway::Falha::OutraChave, "OutraChave"},
    {StandInGateway::Falha::OutraEmpresa, "OutraEmpresa"},
    {StandInGateway::Falha::CampoLongo, "CampoLongo"},
    {StandInGateway::Falha::DataInexistente, "DataInexistente"},
    {StandInGateway::Falha::Pendente, "Pendente"},
    {StandInGateway::Falha::NaoMantido, "NaoMantido"},
    {StandInGateway::Falha::Recusado, "Recusado"},
};
} // namespace

QString StandInGateway::NomeDaFalha(Falha falha)
{
    for (const auto &[f, nome] : NomesDasFalhas)
        if (f == falha)
            return QString::fromLatin1(nome);
    return QStringLiteral("Nenhuma");
}

StandInGateway::Falha StandInGateway::FalhaDoNome(const QString &nome)
{
    // The comparison ignores case. An unknown name gives Nenhuma, so a misspelt fault lets the
    // request through unchanged.
    for (const auto &[f, n] : NomesDasFalhas)
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return f;
    return Falha::Nenhuma;
}

QString StandInGateway::protocoloDaFaixa(const QString &tipo, const QString &serie, const QString &inicial,
                                         const QString &final_) const
{
    QMutexLocker trava(&estado_->mutex);
    // The numbers may be padded differently from the request's, since the key normalises them. A
    // range that wasn't disabled gives an empty text.
    return estado_->faixasInutilizadas.value(ChaveDaFaixa(tipo, serie, inicial, final_));
}

QString StandInGateway::protocoloDaCarta(const QString &chave, int sequencia) const
{
    QMutexLocker trava(&estado_->mutex);
    return estado_->cartasRegistradas.value(chave + u'/' + QString::number(sequencia));
}

QString StandInGateway::situacaoDe(const QString &chave) const
{
    QMutexLocker trava(&estado_->mutex);
    // The second test finds an NFS-e by its integration id field. An empty result means that no
    // document was found.
    for (const Documento &d : estado_->documentos)
        if (d.chave == chave || (d.tipo == QLatin1String("nfse") && d.campos.value(QStringLiteral("idintegracao")) == chave && !chave.isEmpty()))
            return d.situacao;
    return {};
}

QString StandInGateway::url() const
{
    return servidor_->url();
}

void StandInGateway::setCadastro(const QString &cnpj, const QString &uf, const QString &xml)
{
    QMutexLocker trava(&estado_->mutex);
    // The key must have the form conscad looks up: digits, a slash and the state in capitals. A
    // second call for the same pair replaces the answer.
    estado_->cadastros.insert(SoDigitos(cnpj) + u'/' + uf.toUpper(), xml);
}

void StandInGateway::setEventos(const QString &chave, const QString &resposta)
{
    QMutexLocker trava(&estado_->mutex);
    estado_->eventos.insert(chave, resposta);
}

void StandInGateway::recusaCartaCorrecao(const QString &chave, int sequencia, const QString &codigo)
{
    QMutexLocker trava(&estado_->mutex);
    estado_->cartasRecusadas.insert(chave + u'/' + QString::number(sequencia), codigo);
}

void StandInGateway::setImpressoras(const QStringList &nomes)
{
    QMutexLocker trava(&estado_->mutex);
    estado_->impressoras = nomes;
}

void StandInGateway::recusaInutilizacao(const QString &serie)
{
    QMutexLocker trava(&estado_->mutex);
    // Applies to NF-e and CT-e ranges. An NFC-e range doesn't consult this list; its answer is set
    // with setRespostaInutilizacao.
    estado_->inutilizacoesRecusadas << serie;
}

StandInGateway::~StandInGateway()
{
    // The server goes first because its handler uses a plain pointer to estado_.
    servidor_.reset();
}

quint16 StandInGateway::port() const
{
    return servidor_->port();
}

QList<StandInRequest> StandInGateway::requests() const
{
    return servidor_->requests();
}

void StandInGateway::clearRequests()
{
    servidor_->clearRequests();
}

void StandInGateway::documentoAlheioNoProximoLote(const QString &chave)
{
    QMutexLocker trava(&estado_->mutex);
    // Waits for the next send that passes its checks; a refused one doesn't use it up. NFS-e sends
    // have a method of their own and leave it waiting.
    estado_->chaveAlheia = chave;
}

void StandInGateway::roteiro(const QString &chave, Roteiro roteiro)
{
    QMutexLocker trava(&estado_->mutex);
    // Replaces an earlier script for the key. A document already in the list keeps its situation
    // until it is resolved or sent again.
    estado_->roteiros.insert(chave, std::move(roteiro));
}

void StandInGateway::setNumeroAutomatico(const QString &tipo, bool automatico)
{
    QMutexLocker trava(&estado_->mutex);
    // Shown by the `getconfig` query alone; the numbering of received documents doesn't change
    // with it.
    estado_->numeroAutomatico.insert(tipo.toLower(), automatico);
}

void StandInGateway::setCertificadoVencido(const QString &data)
{
    QMutexLocker trava(&estado_->mutex);
    estado_->certificadoVencidoEm = data;
}

void StandInGateway::setVencimentoCertificado(const QString &dataHora)
{
    QMutexLocker trava(&estado_->mutex);
    estado_->vencimentoCertificado = dataHora;
}

void StandInGateway::setModo(const QString &tipo, const QString &modo)
{
    QMutexLocker trava(&estado_->mutex);
    // Not checked against the known modes, unlike a change by request, so a test can set any word.
    estado_->modos.insert(tipo.toLower(), modo.toUpper());
}

QString StandInGateway::modo(const QString &tipo) const
{
    QMutexLocker trava(&estado_->mutex);
    return estado_->modos.value(tipo.toLower(), QStringLiteral("NORMAL"));
}

QList<StandInGateway::Documento> StandInGateway::documentos() const
{
    QMutexLocker trava(&estado_->mutex);
    // Returns a copy, so the test can go through it while requests go on changing the list.
    return estado_->documentos;
}

bool StandInGateway::temDocumento(const QString &chave) const
{
    QMutexLocker trava(&estado_->mutex);
    return estado_->porChave(chave) != nullptr;
}

void StandInGateway::guardaDocumentoAutorizado(const QString &tipo, const QString &chave)
{
    QMutexLocker trava(&estado_->mutex);
    // Does nothing when the key is already there: the document found keeps its situation, even if
    // it isn't authorised.
    estado_->documentoOuAutorizadoAntes(tipo.toLower(), chave);
}

void StandInGateway::guardaNFSeSemIntegracao(const QString &cnpj, const QString &numero, const QString &serie)
{
    guardaNFSe(cnpj, numero, serie, QString());
}

void StandInGateway::guardaNFSe(const QString &cnpj, const QString &numero, const QString &serie, const QString &idIntegracao)
{
    QMutexLocker trava(&estado_->mutex);
    Documento d;
    // Without an integration id the key stays empty, and the document can then be found by its
    // handle, or by its number and series.
    d.chave = idIntegracao;
    if (!idIntegracao.isEmpty())
        d.campos.insert(QStringLiteral("idintegracao"), idIntegracao);
    d.tipo = QStringLiteral("nfse");
    d.numero = numero;
    d.serie = serie;
    // Set before aplicaRoteiro, which needs it for the protocol. The situation is the script's,
    // not forced to AUTORIZADA.
    d.handle = QString::number(++estado_->ultimoHandle);
    // Stored as given. recebeRps compares it with digits only, so a CNPJ with punctuation wouldn't
    // be seen as a duplicate.
    d.campos.insert(QStringLiteral("cnpj"), cnpj);
    estado_->aplicaRoteiro(d);
    estado_->documentos << d;
}

QList<QPair<QString, QString>> StandInGateway::DecodificaFormulario(const QByteArray &texto)
{
    QList<QPair<QString, QString>> pares;
    // Pairs keep their order and repeats: "nome=a%2Bb+c&x" gives ("nome", "a+b c") and ("x", "").
    // The split comes before the decoding, so an encoded "&" or "=" stays inside its value.
    for (const QByteArray &par : texto.split('&')) {
        if (par.isEmpty())
            continue;
        const qsizetype igual = par.indexOf('=');
        QByteArray nome = igual < 0 ? par : par.left(igual);
        QByteArray valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
        // Before the percent codes are decoded, so that "%2B" still ends up as a plus sign.
        nome.replace('+', ' ');
        valor.replace('+', ' ');
        pares.append({QString::fromUtf8(QByteArray::fromPercentEncoding(nome)), QString::fromUtf8(QByteArray::fromPercentEncoding(valor))});
    }
    return pares;
}

void StandInGateway::seguraRequisicoes(const QString &operacao, int ms)
{
    QMutexLocker trava(&estado_->mutex);
    // The hold lasts for all later requests of the operation, unlike a fault; setting zero ends
    // it.
    estado_->esperas.insert(operacao.toLower(), ms);
}

void StandInGateway::respostaDeConsulta(const QString &chave, const QString &resposta)
{
    QMutexLocker trava(&estado_->mutex);
    // An empty reply removes the entry, so the consult is again answered from the stored
    // documents.
    if (resposta.isEmpty())
        estado_->consultasFixas.remove(chave);
    else
        estado_->consultasFixas.insert(chave, resposta);
}

void StandInGateway::setRespostaInutilizacao(const QString &resposta)
{
    QMutexLocker trava(&estado_->mutex);
    // Must contain "|102|" for the requested range to be recorded as disabled; any other reply is
    // passed on without recording it.
    estado_->respostaInutilizacao = resposta;
}

QList<QMap<QString, QString>> StandInGateway::inutilizacoes() const
{
    QMutexLocker trava(&estado_->mutex);
    // Holds the forms of NFC-e ranges in order of arrival, those answered with a refusal included,
    // with field names in lower case.
    return estado_->inutilizacoesRecebidas;
}
