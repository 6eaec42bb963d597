/*
 * Turns a raw exchange with the document gateway into a verdict: accepted, refused, not held,
 * pending or unknown, with a reason and the fields read. The consult, event and confirmation
 * readers share one order of checks: an error reply of the gateway first, then replies that cannot
 * be read at all, and only then the text itself. A consult also has to prove that a line belongs
 * to the document asked for before its situation counts. Acceptance of an event or a document in
 * situation "A" needs a protocol, and values too long or dates that cannot be parsed keep a
 * reading from being accepted. Nothing is kept between calls except constant patterns and word
 * lists.
 */
#include "fiscaldocs/gateway/RespostaEdoc.h"

#include "fiscaldocs/gateway/RetornoManager.h"
#include "platform/types/Exception.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

// Lets two CNPJs be compared whatever their punctuation: "12.345/0001" and "123450001" both give
// "123450001".
QString SoDigitos(QString texto)
{
    static const QRegularExpression naoDigito(QStringLiteral("[^0-9]"));
    return texto.remove(naoDigito);
}

// Trimming comes first, so blank lines ahead of the text are skipped instead of giving an empty
// first line. The carriage return of a CRLF ending is dropped so that it doesn't stick to the last
// field.
QString PrimeiraLinha(const QString &texto)
{
    return texto.trimmed().section(u'\n', 0, 0).remove(u'\r');
}

// A page of a proxy or a server, not a text of the gateway's.
bool EhPagina(const QString &texto)
{
    // Only the first 300 characters are searched, so markup quoted deep inside a long message
    // doesn't make it a page. A text that opens with "<" counts at once, whatever the tag.
    const QString inicio = texto.trimmed().left(300).toLower();
    return inicio.startsWith(u'<') || inicio.contains(QLatin1String("<html")) || inicio.contains(QLatin1String("<!doctype"));
}

// Accepts a single identifier, with dots and "$" for qualified names. A space or an accent fails
// it, so an ordinary sentence in the name field is not taken for an exception.
bool NomeDeExcecao(const QString &nome)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.$]*$"));
    return identificador.match(nome).hasMatch();
}

// A text of the gateway's that tells the work is not over (a batch in
// processing, an event or document already received).
bool TextoPendente(const QString &texto)
{
    // The words are matched anywhere and in either case. A duplicate counts as pending because the
    // earlier submission may already have taken effect, so it must not be read as a refusal.
    const QString t = texto.toUpper();
    return t.contains(QLatin1String("DUPLICIDADE")) || t.contains(QLatin1String("EM PROCESSAMENTO"))
           || t.contains(QLatin1String("AGUARDANDO"));
}

// Fills only class and reason; the returned fields stay empty, which suits outcomes where no line
// can be relied on.
LeituraEdoc Leitura(ClasseResposta classe, QString motivo)
{
    LeituraEdoc l;
    l.classe = classe;
    l.motivo = std::move(motivo);
    return l;
}

// Why the line is not the document asked for; empty when it is.
QString OutroDocumento(const TRetornoManager &lido, const DocumentoPedido &pedido)
{
    // A key in the request settles the identity alone: integration and RPS are then not looked at,
    // and only the CNPJ check below still applies.
    if (!pedido.chave.isEmpty()) {
        if (lido.chaveAcesso.trimmed() != pedido.chave.trimmed())
            return QStringLiteral("a linha do Manager e-Doc é de outra chave (") + lido.chaveAcesso.trimmed() + u')';
    } else if (!pedido.idIntegracao.isEmpty() || !pedido.numeroRps.isEmpty()) {
        // Integration ids are compared only when both sides have one; two different ids end the
        // match, even if the RPS numbers agree.
        if (!lido.idIntegracao.trimmed().isEmpty() && !pedido.idIntegracao.isEmpty()
            && lido.idIntegracao.trimmed() != pedido.idIntegracao.trimmed())
            return QStringLiteral("a linha do Manager e-Doc é de outra integração (") + lido.idIntegracao.trimmed() + u')';
        // With an id missing on either side the RPS has to identify the document: its number must
        // be given and equal, and the series too when the request names one. For a request of RPS
        // 15, series 1, a line without id showing 15/2 is another document.
        const bool porRps = lido.idIntegracao.trimmed().isEmpty() || pedido.idIntegracao.isEmpty();
        if (porRps && (pedido.numeroRps.isEmpty() || lido.numero_documento.trimmed() != pedido.numeroRps.trimmed()
                       || (!pedido.serieRps.isEmpty() && lido.serie_documento.trimmed() != pedido.serieRps.trimmed())))
            return QStringLiteral("a linha do Manager e-Doc é de outro RPS (") + lido.numero_documento.trimmed() + u'/'
                   + lido.serie_documento.trimmed() + u')';
        // The ids already agree here, so the number is a cross-check, made only when both sides
        // carry one.
        if (!porRps && !pedido.numeroRps.isEmpty() && !lido.numero_documento.trimmed().isEmpty()
            && lido.numero_documento.trimmed() != pedido.numeroRps.trimmed())
            return QStringLiteral("a linha do Manager e-Doc é de outro RPS (") + lido.numero_documento.trimmed() + u')';
    } else {
        // A request that identifies nothing matches no line, so a stranger's result can't be taken
        // for it.
        return QStringLiteral("o documento pedido não tem chave nem integração");
    }
    // Applies after either kind of match. A line or a request without CNPJ passes, as there is
    // nothing to compare.
    if (!pedido.cnpj.isEmpty() && !lido.cnpj.trimmed().isEmpty() && SoDigitos(lido.cnpj) != SoDigitos(pedido.cnpj))
        return QStringLiteral("a linha do Manager e-Doc é de outra empresa (CNPJ ") + lido.cnpj.trimmed() + u')';
    return {};
}

// Why a field of the line cannot be stored; empty when all can.
QString CampoNaoArmazenavel(const TRetornoManager &r, const LimitesEdoc &limites)
{
    // Each field is paired with the label its message shows. Lengths are taken after trimming, and
    // a value exactly at the limit passes; the first offending field gives the reason.
    const std::pair<const QString *, const char *> protocolos[] = {
        {&r.protocolo, "protocolo"},
        {&r.protocoloCancelamento, "protocolo de cancelamento"},
        {&r.protocoloEncerramento, "protocolo de encerramento"},
    };
    for (const auto &[valor, nome] : protocolos)
        if (valor->trimmed().size() > limites.protocolo)
            return QStringLiteral("o %1 \"%2\" tem mais de %3 caracteres").arg(QString::fromUtf8(nome), valor->trimmed()).arg(limites.protocolo);
    if (r.codigoRetorno.trimmed().size() > limites.codigoRetorno)
        return QStringLiteral("o código \"%1\" tem mais de %2 caracteres").arg(r.codigoRetorno.trimmed()).arg(limites.codigoRetorno);
    if (r.numero_documento.trimmed().size() > limites.numero)
        return QStringLiteral("o número \"%1\" tem mais de %2 caracteres").arg(r.numero_documento.trimmed()).arg(limites.numero);
    const std::pair<const QString *, const char *> datas[] = {
        {&r.dataAutorizacao, "data de autorização"},
        {&r.dataCancelamento, "data de cancelamento"},
        {&r.dataEncerramento, "data de encerramento"},
    };
    for (const auto &[valor, nome] : datas)
        if (!DataArmazenavel(*valor))
            return QStringLiteral("a %1 \"%2\" não é uma data válida").arg(QString::fromUtf8(nome), valor->trimmed());
    return {};
}

// An event reply that starts with the event's situation (a correction
// letter's): "AUTORIZADA|protocol|text" or "REJEITADA|key|code|text". None
// for a reply of another shape.
std::optional<LeituraEdoc> EventoPorSituacao(const QString &linha, const QString &delimitador, const LimitesEdoc &limites)
{
    const QStringList campos = linha.split(delimitador);
    const QString situacao = campos.value(0).trimmed().toUpper();
    // Joins the remaining fields again, because the free text may itself hold the delimiter: with
    // "|", "REJEITADA|key|573|a|b" gives code 573 and the text "a|b". Missing fields give an empty
    // text.
    const auto resto = [&](int desde) { return campos.mid(desde).join(delimitador).trimmed(); };
    LeituraEdoc l;
    if (situacao == QLatin1String("AUTORIZADA")) {
        l.retorno.protocolo = campos.value(1).trimmed();
        l.retorno.descricaoRetorno = resto(2);
        l.motivo = l.retorno.descricaoRetorno;
        // The class becomes accepted only in the last branch, once the protocol is present and
        // fits the limits. In the other two only the reason is set and the class keeps its initial
        // value.
        if (l.retorno.protocolo.isEmpty()) {
            l.motivo = QStringLiteral("autorizada sem protocolo: ") + linha.trimmed().left(200);
        } else if (const QString campo = CampoNaoArmazenavel(l.retorno, limites); !campo.isEmpty()) {
            l.motivo = campo;
        } else {
            l.classe = ClasseResposta::Aceito;
        }
        return l;
    }
    if (situacao == QLatin1String("REJEITADA")) {
        l.classe = ClasseResposta::Recusado;
        l.retorno.codigoRetorno = campos.value(2).trimmed();
        l.retorno.descricaoRetorno = resto(3);
        l.motivo = l.retorno.descricaoRetorno.isEmpty() ? linha.trimmed() : l.retorno.descricaoRetorno;
        return l;
    }
    // No result means the first field is neither word, and LeEvento goes on to the
    // code-and-protocol shape.
    return std::nullopt;
}

// The text without its accents, in upper case.
QString SemAcentos(const QString &texto)
{
    // Decomposition splits an accented letter into its base and a combining mark, and the marks
    // are dropped: "Rejeição" becomes "REJEICAO".
    QString s;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            s += c;
    return s.toUpper();
}

} // namespace

QString NomeDaClasse(ClasseResposta classe)
{
    // There is no default branch, so a compiler can warn when a new class is not handled; a value
    // outside the list falls through to "desconhecido".
    switch (classe) {
    case ClasseResposta::Aceito:
        return QStringLiteral("aceito");
    case ClasseResposta::Recusado:
        return QStringLiteral("recusado");
    case ClasseResposta::NaoMantido:
        return QStringLiteral("não mantido");
    case ClasseResposta::Pendente:
        return QStringLiteral("pendente");
    case ClasseResposta::Desconhecido:
        break;
    }
    return QStringLiteral("desconhecido");
}

ErroDoGateway LeErroDoGateway(const TrocaEdoc &troca, const QString &delimitador)
{
    ErroDoGateway erro;
    // Statuses from 200 to 499 go on, since the gateway's error text may come with a 4xx. Without
    // a delimiter the fields can't be told apart, so no error is recognised.
    if (!troca.respondeu || troca.status >= 500 || troca.status < 200 || EhPagina(troca.texto) || delimitador.isEmpty())
        return erro;
    const QString linha = PrimeiraLinha(troca.texto);
    const QStringList campos = linha.split(delimitador);
    if (campos.size() < 2)
        return erro;
    const QString nome = campos.at(1).trimmed();
    const bool marcado = campos.at(0).trimmed().compare(QLatin1String("EXCEPTION"), Qt::CaseInsensitive) == 0;
    // The second field must look like a name, and in addition either the first field is the
    // EXCEPTION mark or the name itself ends in "Exception". A normal result line whose second
    // field is a plain word is thus not mistaken for an error.
    if (!NomeDeExcecao(nome) || (!marcado && !nome.endsWith(QLatin1String("Exception"), Qt::CaseInsensitive)))
        return erro;
    erro.eh = true;
    erro.nome = nome;
    // Finds the second delimiter, where the message starts. In "EXCEPTION|EFoo|msg" the delimiters
    // are at 9 and 14, so the message begins at 15. It is cut from the whole trimmed text, not
    // from the first line, so that further lines of the message are kept; with no second delimiter
    // it is empty.
    const qsizetype inicio = linha.indexOf(delimitador, linha.indexOf(delimitador) + delimitador.size());
    erro.mensagem = inicio < 0 ? QString() : troca.texto.trimmed().mid(inicio + delimitador.size()).trimmed();
    return erro;
}

bool ErroDeNaoEncontrado(const ErroDoGateway &erro)
{
    // Only the ending is compared, so a prefix or qualifier before the name doesn't matter.
    return erro.eh && erro.nome.endsWith(QLatin1String("HandleNotFoundException"), Qt::CaseInsensitive);
}

QString RespostaIlegivel(const TrocaEdoc &troca, const QString &delimitador)
{
    if (!troca.respondeu)
        return QStringLiteral("sem resposta do Manager e-Doc: ") + troca.falha;
    // An error reply is readable, so the result is empty even for a 4xx status. This must precede
    // the status check, which would otherwise hide the gateway's own message; callers read the
    // error itself first.
    if (LeErroDoGateway(troca, delimitador).eh)
        return {};
    if (troca.status < 200 || troca.status > 299)
        return QStringLiteral("Erro HTTP %1: resposta que não é do Manager e-Doc").arg(troca.status);
    if (troca.texto.trimmed().isEmpty())
        return QStringLiteral("resposta vazia do Manager e-Doc");
    if (EhPagina(troca.texto))
        return QStringLiteral("resposta em página HTML, que não é do Manager e-Doc");
    return {};
}

bool SituacaoPendente(const QString &situacao)
{
    static const QStringList palavras{QStringLiteral("RECEBIDA"),    QStringLiteral("REGISTRADA"), QStringLiteral("PENDENTE"),
                                      QStringLiteral("PROCESSAMENTO"), QStringLiteral("PROCESSANDO"), QStringLiteral("ENVIADA"),
                                      QStringLiteral("AGUARDANDO"),  QStringLiteral("P")};
    const QString s = situacao.trimmed().toUpper();
    // Longer words match anywhere, so "LOTE EM PROCESSAMENTO" is pending. The single "P" must be
    // the whole text, or a word such as "REPROVADA" would count too.
    for (const QString &p : palavras)
        if (s == p || (p.size() > 1 && s.contains(p)))
            return true;
    return false;
}

// `lido.situacao` is the letter already worked out, while `textoSituacao` is the gateway's own
// wording, used when the letter decides nothing and for the reason shown.
LeituraEdoc ClassificaLinha(const TRetornoManager &lido, const QString &textoSituacao, const DocumentoPedido &pedido,
                            const LimitesEdoc &limites)
{
    LeituraEdoc l;
    l.retorno = lido;
    l.motivo = lido.descricaoRetorno.trimmed();
    // Identity comes before the situation, and the fields of a foreign line are discarded with it,
    // so they can't be stored against this document.
    if (const QString outro = OutroDocumento(lido, pedido); !outro.isEmpty())
        return Leitura(ClasseResposta::Desconhecido, outro);
    // Checked before the letter, so a field that can't be stored makes even an authorised line
    // unknown. Unlike above, the fields stay in the result.
    if (const QString campo = CampoNaoArmazenavel(lido, limites); !campo.isEmpty()) {
        l.classe = ClasseResposta::Desconhecido;
        l.motivo = campo;
        return l;
    }
    const QString &s = lido.situacao;
    if (s == QLatin1String("A")) {
        // An authorisation without protocol is unknown rather than refused: the document may well
        // be authorised, so it must not be treated as rejected.
        l.classe = lido.protocolo.trimmed().isEmpty() ? ClasseResposta::Desconhecido : ClasseResposta::Aceito;
        if (l.classe == ClasseResposta::Desconhecido)
            l.motivo = QStringLiteral("autorizada sem protocolo na consulta do Manager e-Doc");
    } else if (s == QLatin1String("C") || s == QLatin1String("E") || s == QLatin1String("G")) {
        l.classe = ClasseResposta::Aceito;
    } else if (s == QLatin1String("D")) {
        l.classe = ClasseResposta::Recusado;
    } else if (s == QLatin1String("P") || SituacaoPendente(textoSituacao)) {
        l.classe = ClasseResposta::Pendente;
        if (l.motivo.isEmpty())
            l.motivo = textoSituacao.trimmed();
    } else {
        l.classe = ClasseResposta::Desconhecido;
        l.motivo = textoSituacao.trimmed().isEmpty() ? QStringLiteral("a consulta do Manager e-Doc não diz a situação")
                                                     : QStringLiteral("situação \"") + textoSituacao.trimmed()
                                                           + QStringLiteral("\" desconhecida");
    }
    return l;
}

LeituraEdoc LeConsulta(const TrocaEdoc &troca, const QString &delimitador, const QStringList &campos, AbaEdoc aba,
                       const DocumentoPedido &pedido, const LimitesEdoc &limites)
{
    // A failed consult says nothing about the document, so an error other than not-found is
    // unknown here, while LeEvento reads the same error as a refusal or as pending.
    if (const ErroDoGateway erro = LeErroDoGateway(troca, delimitador); erro.eh)
        return Leitura(ErroDeNaoEncontrado(erro) ? ClasseResposta::NaoMantido : ClasseResposta::Desconhecido,
                       erro.nome + u' ' + erro.mensagem);
    if (const QString ilegivel = RespostaIlegivel(troca, delimitador); !ilegivel.isEmpty())
        return Leitura(ClasseResposta::Desconhecido, ilegivel);
    if (troca.texto.trimmed().compare(QLatin1String("NENHUM REGISTRO ENCONTRADO"), Qt::CaseInsensitive) == 0)
        return Leitura(ClasseResposta::NaoMantido, troca.texto.trimmed());

    // Holds the reading of the first line that belongs to another document, so that its reason can
    // be given if no line matches.
    std::optional<LeituraEdoc> primeira;
    QString falhaDeLeitura;
    for (const QString &bruta : troca.texto.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
        const QString linha = QString(bruta).remove(u'\r');
        if (linha.trimmed().isEmpty())
            continue;
        try {
            const TRetornoManager texto = LeCamposRetorno(linha, campos, delimitador, aba);
            // The copy receives the letter, while `texto` keeps the original wording that
            // ClassificaLinha needs for its pending words.
            TRetornoManager lido = texto;
            lido.situacao = SituacaoDoRetorno(texto.situacao, texto.descricaoRetorno, texto.EPEC, aba);
            LeituraEdoc l = ClassificaLinha(lido, texto.situacao, pedido, limites);
            // The class can't tell a foreign line from the right document in an unknown situation,
            // so identity is tested again. The right document ends the search whatever its class.
            if (OutroDocumento(lido, pedido).isEmpty())
                return l;
            if (!primeira)
                primeira = l;
        } catch (const Exception &e) {
            // A line that raises doesn't stop the search, since a later one may be the document.
            // The message is used only when no line could be read as another document.
            falhaDeLeitura = e.message();
        }
    }
    if (primeira)
        return *primeira;
    return Leitura(ClasseResposta::Desconhecido, falhaDeLeitura.isEmpty()
                                                     ? QStringLiteral("a resposta do Manager e-Doc não traz este documento")
                                                     : QStringLiteral("linha do Manager e-Doc ilegível: ") + falhaDeLeitura);
}

LeituraEdoc LeEvento(const TrocaEdoc &troca, const QString &delimitador, const QStringList &aceitos, const LimitesEdoc &limites)
{
    if (const ErroDoGateway erro = LeErroDoGateway(troca, delimitador); erro.eh) {
        const QString texto = erro.nome + u' ' + erro.mensagem;
        // The order matters: not-found wins, then a message that says the work is pending, and
        // what is left is a refusal. The flag set below lets callers tell this from a refusal
        // given by a code.
        LeituraEdoc l = Leitura(ErroDeNaoEncontrado(erro)      ? ClasseResposta::NaoMantido
                                : TextoPendente(erro.mensagem) ? ClasseResposta::Pendente
                                                               : ClasseResposta::Recusado,
                                texto);
        l.respostaDeErro = true;
        return l;
    }
    if (const QString ilegivel = RespostaIlegivel(troca, delimitador); !ilegivel.isEmpty())
        return Leitura(ClasseResposta::Desconhecido, ilegivel);
    // Tried before the general shape, whose reading expects a numeric code and would call these
    // replies malformed.
    if (std::optional<LeituraEdoc> porSituacao = EventoPorSituacao(PrimeiraLinha(troca.texto), delimitador, limites))
        return *porSituacao;
    const RetornoCancelamento lido = LeRetornoCancelamento(PrimeiraLinha(troca.texto), delimitador);
    LeituraEdoc l;
    l.retorno.protocolo = lido.protocolo.trimmed();
    l.retorno.codigoRetorno = lido.status.trimmed();
    l.retorno.descricaoRetorno = lido.mensagem.trimmed();
    l.motivo = l.retorno.descricaoRetorno.isEmpty() ? troca.texto.trimmed() : l.retorno.descricaoRetorno;
    static const QRegularExpression codigo(QStringLiteral("^[0-9]{1,4}$"));
    // Without a code of one to four digits the reply proves neither success nor refusal, so it is
    // unknown and its first 200 characters become the reason.
    if (!codigo.match(l.retorno.codigoRetorno).hasMatch()) {
        l.classe = ClasseResposta::Desconhecido;
        l.motivo = QStringLiteral("resposta fora do formato do Manager e-Doc: ") + troca.texto.trimmed().left(200);
        return l;
    }
    if (aceitos.contains(l.retorno.codigoRetorno)) {
        // A success code without protocol is left unknown, because calling it refused could lead
        // to the event being sent twice.
        if (l.retorno.protocolo.isEmpty()) {
            l.classe = ClasseResposta::Desconhecido;
            l.motivo = QStringLiteral("código %1 sem protocolo: ").arg(l.retorno.codigoRetorno) + l.motivo;
        } else if (const QString campo = CampoNaoArmazenavel(l.retorno, limites); !campo.isEmpty()) {
            l.classe = ClasseResposta::Desconhecido;
            l.motivo = campo;
        } else {
            l.classe = ClasseResposta::Aceito;
        }
        return l;
    }
    // A valid code outside `aceitos` is a refusal unless its text says otherwise: "Duplicidade de
    // evento" gives pending.
    l.classe = TextoPendente(l.retorno.descricaoRetorno) ? ClasseResposta::Pendente : ClasseResposta::Recusado;
    return l;
}

LeituraEdoc LeInutilizacao(const TrocaEdoc &troca, const QString &delimitador, const LimitesEdoc &limites)
{
    LeituraEdoc l = LeEvento(troca, delimitador, {QStringLiteral("102")}, limites);
    // The raw reply is kept for every outcome, errors included.
    l.retorno.retorno_completo = troca.texto;
    // Only an accepted reading can be turned into a refusal here; pending and unknown stay as they
    // are. The rejection word is found with or without accents, in either case, but EXCEPTION only
    // in capitals.
    if (l.eh(ClasseResposta::Aceito)
        && (troca.texto.contains(QLatin1String("EXCEPTION")) || SemAcentos(troca.texto).contains(QLatin1String("REJEICAO"))))
        l.classe = ClasseResposta::Recusado;
    return l;
}

LeituraEdoc LeConfirmacao(const TrocaEdoc &troca, const QString &delimitador, bool exigeOk)
{
    if (const ErroDoGateway erro = LeErroDoGateway(troca, delimitador); erro.eh)
        return Leitura(ErroDeNaoEncontrado(erro) ? ClasseResposta::NaoMantido : ClasseResposta::Recusado, erro.nome + u' ' + erro.mensagem);
    if (const QString ilegivel = RespostaIlegivel(troca, delimitador); !ilegivel.isEmpty())
        return Leitura(ClasseResposta::Desconhecido, ilegivel);
    const QString texto = troca.texto.trimmed().left(200);
    // With `exigeOk` the first field must be OK, so "OK|123" is accepted with "|" as delimiter.
    // Other text is pending or unknown, not refused. Without `exigeOk` a readable reply that is no
    // error is enough.
    if (exigeOk && PrimeiraLinha(troca.texto).section(delimitador, 0, 0).trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        return Leitura(TextoPendente(texto) ? ClasseResposta::Pendente : ClasseResposta::Desconhecido, texto);
    return Leitura(ClasseResposta::Aceito, texto);
}

bool DataArmazenavel(const QString &data)
{
    const QString d = data.trimmed();
    // An empty date counts as storable, since a line needn't carry all three dates.
    if (d.isEmpty())
        return true;
    if (QDateTime::fromString(d, QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid())
        return true;
    // The day must exist and the shape must be exact: "31/02/2024" fails, and so does "01/02/2024
    // 10:30", which has no seconds.
    return QDate::fromString(d, QStringLiteral("dd/MM/yyyy")).isValid();
}
