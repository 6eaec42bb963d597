/*
 * Takes fiscal documents through their exchange with the gateway and records the state each reply
 * proves. An operation makes a request, has the reply read into a class and a set of fields, and
 * hands that to aplica, which asks SituacaoApos for the target state and writes it through the
 * document type. After an accepted send, or a cancellation or closing, a consult settles the
 * outcome. Whatever stays unproven ends as in processing, from where resolve can be tried. The
 * disabling of a number range runs apart, with its own outcome.
 */
#include "fiscaldocs/gateway/CicloEdoc.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "platform/types/Exception.h"

namespace {

// The state of a document whose end is not proven yet.
const QString P = QStringLiteral("P");
// The state of a document open again for typing, written by gravaDigitacao.
const QString D = QStringLiteral("D");

// The fields a consult adds to an accepted event's reply (dates, the
// protocol as the gateway keeps it), when the consult proves the same end.
TRetornoManager ComConsulta(TRetornoManager evento, const LeituraEdoc &consulta, const QString &aceita)
{
    // A consult that failed, or that names another state, adds nothing: its dates would belong to
    // a different end.
    if (!consulta.eh(ClasseResposta::Aceito) || consulta.retorno.situacao != aceita)
        return evento;
    const TRetornoManager &c = consulta.retorno;
    // An empty field of the consult does not erase what the event's reply brought.
    for (auto [campo, valor] : {std::pair{&evento.dataCancelamento, &c.dataCancelamento},
                                std::pair{&evento.dataEncerramento, &c.dataEncerramento},
                                std::pair{&evento.dataAutorizacao, &c.dataAutorizacao},
                                std::pair{&evento.chaveAcesso, &c.chaveAcesso},
                                std::pair{&evento.numero_documento, &c.numero_documento},
                                std::pair{&evento.serie_documento, &c.serie_documento}})
        if (!valor->isEmpty())
            *campo = *valor;
    if (!c.protocoloCancelamento.isEmpty())
        evento.protocoloCancelamento = c.protocoloCancelamento;
    if (!c.protocoloEncerramento.isEmpty())
        evento.protocoloEncerramento = c.protocoloEncerramento;
    return evento;
}

// The consult's line of the document names a final state (A, C, E, G),
// even when a field of it cannot be stored.
bool MantidoNaConsulta(const LeituraEdoc &consulta, const DocumentoPedido &pedido)
{
    static const QStringList finais{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("G")};
    const TRetornoManager &r = consulta.retorno;
    // The key asked for must not be empty, or a reply without a key would match a request without
    // one.
    return finais.contains(r.situacao) && !pedido.chave.isEmpty() && r.chaveAcesso.trimmed() == pedido.chave.trimmed();
}

} // namespace

// Decides the state from the operation and the class of the reply alone, without touching the
// database. A refused cancellation of an authorised document gives back anterior, A, while a
// refused consult gives D and a refused send gives P.
QString SituacaoApos(OperacaoEdoc operacao, ClasseResposta classe, const QString &aceita, const QString &anterior)
{
    if (operacao == OperacaoEdoc::Evento)
        return anterior;
    switch (classe) {
    case ClasseResposta::Aceito:
        switch (operacao) {
        case OperacaoEdoc::Consulta:
            // A consult that was understood but names no state proves nothing, so the document
            // waits.
            return aceita.isEmpty() ? P : aceita;
        case OperacaoEdoc::Cancelamento:
            return QStringLiteral("C");
        case OperacaoEdoc::Encerramento:
            return QStringLiteral("E");
        case OperacaoEdoc::Descarte:
            return D;
        case OperacaoEdoc::Envio:
        case OperacaoEdoc::Resolve:
        case OperacaoEdoc::Evento:
            break;
        }
        // The post was taken: its consult tells the end.
        return P;
    case ClasseResposta::Recusado:
        if (operacao == OperacaoEdoc::Consulta)
            return D;
        if (operacao == OperacaoEdoc::Cancelamento || operacao == OperacaoEdoc::Encerramento)
            return anterior;
        // A refused send's post, resolve or discard tells nothing of a copy the
        // gateway may hold: only a resolve answered "not found" reopens it.
        return P;
    case ClasseResposta::NaoMantido:
        // Not found reopens the document only when the request was a resolve or a discard. A
        // consult that finds nothing leaves it in P, since the gateway may still be about to take
        // it in.
        if (operacao == OperacaoEdoc::Resolve || operacao == OperacaoEdoc::Descarte)
            return D;
        if (operacao == OperacaoEdoc::Cancelamento || operacao == OperacaoEdoc::Encerramento)
            return anterior;
        return P;
    case ClasseResposta::Pendente:
    case ClasseResposta::Desconhecido:
        break;
    }
    return P;
}

// Turns a pending reply into one registered in contingency, when RegistradoEmContingencia
// recognises its state, code and description in that mode. Any other reading is left untouched.
void LeituraEmContingencia(LeituraEdoc &leitura, const QString &modo)
{
    TRetornoManager &r = leitura.retorno;
    if (!leitura.eh(ClasseResposta::Pendente)
        || !RegistradoEmContingencia(modo, QStringList{r.situacao, r.codigoRetorno, r.descricaoRetorno}.join(u'|')))
        return;
    AplicaRegrasContingencia(r, modo, true);
    // Copied after the rules have run, so the reason shown matches the description they leave.
    leitura.motivo = r.descricaoRetorno;
}

// Gives no line while the document is still in processing, except for a contingency reply with
// code 999, which is worth a line although the state is P.
std::optional<LinhaLogEdoc> LinhaDoDesfecho(const DesfechoCicloEdoc &desfecho, const QString &tipo, const QString &numero,
                                            bool emContingencia)
{
    TRetornoManager r = desfecho.leitura.retorno;
    const bool registrado = emContingencia && r.codigoRetorno.trimmed() == QLatin1String("999");
    if (desfecho.situacao == P && !registrado)
        return std::nullopt;
    // The state reached replaces the one read, as the two differ when, for example, the write
    // failed.
    r.situacao = desfecho.situacao;
    if (r.numero_documento.trimmed().isEmpty())
        r.numero_documento = numero;
    if (r.descricaoRetorno.trimmed().isEmpty())
        r.descricaoRetorno = desfecho.leitura.motivo;
    return LinhaDoResultado(r, tipo, emContingencia);
}

// Asks for one row, filtered by the document's key.
QList<QPair<QString, QString>> TipoEdoc::consultaDoDocumento(const DocumentoPedido &pedido) const
{
    return {{QStringLiteral("limite"), QStringLiteral("1")},
            {QStringLiteral("Campos"), camposConsulta()},
            {QStringLiteral("Filtro"), QStringLiteral("chave=") + pedido.chave}};
}

QList<QPair<QString, QString>> TipoEdoc::formularioDoDocumento(const DocumentoPedido &pedido) const
{
    return {{QStringLiteral("chaveNota"), pedido.chave}};
}

QList<QPair<QString, QString>> TipoEdoc::consultaAposEnvio(const DocumentoPedido &pedido) const
{
    return consultaDoDocumento(pedido);
}

// The reply codes that cancela takes as a cancellation done.
QStringList TipoEdoc::codigosCancelamento() const
{
    return {QStringLiteral("101"), QStringLiteral("135"), QStringLiteral("155")};
}

// The reply codes that eventoDoDocumento accepts, for a closing as for an event that leaves the
// state alone.
QStringList TipoEdoc::codigosEvento() const
{
    return {QStringLiteral("135"), QStringLiteral("136")};
}

// Refuses by raising, so a closing is never silently dropped for a document that has none.
void TipoEdoc::gravaEncerrado(int, const TRetornoManager &)
{
    throw Exception(QStringLiteral("Atenção! O documento %1 não tem encerramento.").arg(nome()));
}

CicloEdoc::CicloEdoc(ClienteEdoc &cliente, TipoEdoc &tipo, std::function<void(const QString &, int)> log)
    : cliente_(cliente)
    , tipo_(tipo)
    , log_(std::move(log))
{
}

// With a callback, the text goes through SemSegredos here; without one it is handed to the
// client's own log.
void CicloEdoc::exibe(const QString &texto, int cor) const
{
    if (log_)
        log_(cliente_.SemSegredos(texto), cor);
    else
        cliente_.exibirLog(texto, cor);
}

QString CicloEdoc::TextoEmProcessamento(const QString &documento, const QString &motivo)
{
    return documento + QStringLiteral(": ") + motivo
           + QStringLiteral(". O documento fica em processamento: use o botão Resolver para trazer do Manager e-Doc a situação dele.");
}

LeituraEdoc CicloEdoc::consulta(const DocumentoPedido &pedido)
{
    return consultaVarios(tipo_.consultaDoDocumento(pedido), {pedido}).value(0);
}

// Makes a single request and reads the same reply once per document. The readings come back in the
// order of pedidos, which envia relies on when it pairs them by index.
QList<LeituraEdoc> CicloEdoc::consultaVarios(const QList<QPair<QString, QString>> &consulta, const QList<DocumentoPedido> &pedidos)
{
    // The fields asked for are taken from the consult itself, so that the reply is read by the
    // same list that was sent.
    QString campos;
    for (const auto &[nome, valor] : consulta)
        if (nome.compare(QLatin1String("Campos"), Qt::CaseInsensitive) == 0)
            campos = valor;
    const TrocaEdoc troca = cliente_.TrocaGet(QStringLiteral("/ManagerAPIWeb/%1/consulta").arg(tipo_.pasta()), consulta);
    QList<LeituraEdoc> leituras;
    for (const DocumentoPedido &pedido : pedidos) {
        LeituraEdoc l = LeConsulta(troca, cliente_.delimitador(), CamposDaConsulta(campos), tipo_.aba(), pedido, tipo_.limites());
        // The type adjusts the reading before the reason is filtered, so a reason it changes is
        // filtered too.
        tipo_.ajustaLeitura(l);
        l.motivo = cliente_.SemSegredos(l.motivo);
        leituras << l;
    }
    return leituras;
}

// The codes in aceitos differ between a cancellation and other events, so the caller supplies
// them.
LeituraEdoc CicloEdoc::evento(const QString &operacao, const QList<QPair<QString, QString>> &campos, const QStringList &aceitos)
{
    const TrocaEdoc troca = cliente_.TrocaPost(QStringLiteral("/ManagerAPIWeb/%1/%2").arg(tipo_.pasta(), operacao), campos);
    LeituraEdoc l = LeEvento(troca, cliente_.delimitador(), aceitos, tipo_.limites());
    l.motivo = cliente_.SemSegredos(l.motivo);
    return l;
}

LeituraEdoc CicloEdoc::confirma(const QString &operacao, const QList<QPair<QString, QString>> &campos)
{
    const TrocaEdoc troca = cliente_.TrocaPost(QStringLiteral("/ManagerAPIWeb/%1/%2").arg(tipo_.pasta(), operacao), campos);
    // The last argument tells LeConfirmacao whether the reply is that of a discard.
    LeituraEdoc l = LeConfirmacao(troca, cliente_.delimitador(), operacao == QLatin1String("descarta"));
    tipo_.ajustaConfirmacao(operacao, l);
    l.motivo = cliente_.SemSegredos(l.motivo);
    return l;
}

// Runs after the state was written and must not undo it: a download that fails is logged and the
// method returns.
void CicloEdoc::guardaXml(int id, const QString &documento, const QString &situacao, const DocumentoPedido &pedido,
                          const TRetornoManager &retorno)
{
    // An empty operation means that the type has no XML to fetch for this state.
    const TipoEdoc::PedidoXml pedidoXml = tipo_.pedidoXml(situacao, pedido);
    if (pedidoXml.operacao.isEmpty())
        return;
    // For an authorised document the reply may already carry the XML, which saves the second
    // request.
    QString xml = situacao == QLatin1String("A") ? retorno.xmlDestinatario.trimmed() : QString();
    if (xml.isEmpty()) {
        const TrocaEdoc troca =
            cliente_.TrocaGet(QStringLiteral("/ManagerAPIWeb/%1/%2").arg(tipo_.pasta(), pedidoXml.operacao), pedidoXml.consulta);
        // An XML is markup itself: only a page (<html>, <!DOCTYPE) is no XML.
        const QString inicio = troca.texto.trimmed().left(300).toLower();
        QString falha;
        // The gateway's own error is looked for first, so its name and message are shown instead
        // of a bare HTTP status.
        if (const ErroDoGateway erro = LeErroDoGateway(troca, cliente_.delimitador()); erro.eh)
            falha = erro.nome + u' ' + erro.mensagem;
        else if (!troca.respondeu)
            falha = QStringLiteral("sem resposta do Manager e-Doc: ") + troca.falha;
        else if (troca.status < 200 || troca.status > 299)
            falha = QStringLiteral("Erro HTTP %1: resposta que não é do Manager e-Doc").arg(troca.status);
        else if (inicio.contains(QLatin1String("<html")) || inicio.contains(QLatin1String("<!doctype")))
            falha = QStringLiteral("resposta em página HTML, que não é do Manager e-Doc");
        if (falha.isEmpty())
            xml = tipo_.xmlDaResposta(situacao, troca.texto);
        if (xml.isEmpty()) {
            // The XML the gateway does not give is no reason to lose the one stored.
            exibe(documento + QStringLiteral(" : XML não obtido do Manager e-Doc: ")
                      + (falha.isEmpty() ? QStringLiteral("a resposta não traz o XML") : falha),
                  CorLogFalha);
            return;
        }
    }
    // Caught here and not left to aplica, whose handler would report the whole reply as not
    // recorded although the state already is.
    try {
        tipo_.gravaXml(id, situacao, xml);
    } catch (const std::exception &e) {
        exibe(documento + QStringLiteral(" : ") + QString::fromUtf8(e.what()), CorLogFalha);
    }
}

// An accepted reply says only that the post was taken, not that the document was authorised; envia
// consults afterwards.
LeituraEdoc CicloEdoc::postaEnvio(const QStringList &tx2)
{
    const TrocaEdoc troca = cliente_.TrocaArquivo(QStringLiteral("/ManagerAPIWeb/%1/envia").arg(tipo_.pasta()), tx2);
    LeituraEdoc l = LeConfirmacao(troca, cliente_.delimitador());
    l.motivo = cliente_.SemSegredos(l.motivo);
    return l;
}

// Writes the target state through the type and returns the state the document really has. A write
// that throws is shown in the log and the state is read again, so callers get an outcome and not
// the error of the write.
DesfechoCicloEdoc CicloEdoc::aplica(int id, const QString &documento, const DocumentoPedido &pedido, OperacaoEdoc operacao,
                                    const LeituraEdoc &leitura, const QString &anterior)
{
    // A cancellation or closing fixes the state it leads to; for the rest, the state named in the
    // reply counts.
    const QString aceita = operacao == OperacaoEdoc::Cancelamento   ? QStringLiteral("C")
                           : operacao == OperacaoEdoc::Encerramento ? QStringLiteral("E")
                                                                    : leitura.retorno.situacao;
    const QString alvo = SituacaoApos(operacao, leitura.classe, aceita, anterior);
    DesfechoCicloEdoc desfecho{alvo, leitura};
    // A copy is completed for the writes, while the outcome keeps the reading as it came.
    TRetornoManager retorno = leitura.retorno;
    retorno.id_documento = id;
    try {
        // The class is tested too, because A is also the target of a refused cancellation:
        // Recusado with anterior A gives A, skips this branch and reaches devolveAutorizado below.
        if (alvo == QLatin1String("A") && leitura.eh(ClasseResposta::Aceito)) {
            tipo_.gravaAutorizado(id, retorno);
            guardaXml(id, documento, alvo, pedido, retorno);
        } else if (alvo == QLatin1String("C")) {
            // The general protocol stands for the cancellation's only when the reply is that of
            // the cancellation itself, not when a consult brought the state.
            if (operacao == OperacaoEdoc::Cancelamento && retorno.protocoloCancelamento.isEmpty())
                retorno.protocoloCancelamento = retorno.protocolo;
            tipo_.gravaCancelado(id, retorno);
            guardaXml(id, documento, alvo, pedido, retorno);
        } else if (alvo == QLatin1String("E")) {
            if (operacao == OperacaoEdoc::Encerramento && retorno.protocoloEncerramento.isEmpty())
                retorno.protocoloEncerramento = retorno.protocolo;
            tipo_.gravaEncerrado(id, retorno);
        } else if (alvo == QLatin1String("G")) {
            tipo_.gravaDenegado(id, retorno);
        } else if (alvo == anterior && anterior == QLatin1String("A")) {
            // The event was refused, so the document leaves the reservation made before the post
            // and is authorised again.
            tipo_.devolveAutorizado(id);
        } else if (alvo == D) {
            // A refused document is reopened only once the gateway forgot
            // its copy, so a send again is not taken for a duplicate.
            if (operacao == OperacaoEdoc::Consulta) {
                // Needed after a consult only: a resolve or discard that leads to D has already
                // shown that the gateway holds no copy.
                const LeituraEdoc descarte = confirma(QStringLiteral("descarta"), tipo_.formularioDoDocumento(pedido));
                // Not found is as good as accepted here, since either way no copy is left.
                if (!descarte.eh(ClasseResposta::Aceito) && !descarte.eh(ClasseResposta::NaoMantido)) {
                    // Nothing was written yet, so the state is read from the type instead of
                    // reporting the D that was not reached.
                    desfecho.situacao = tipo_.situacao(id);
                    exibe(TextoEmProcessamento(documento, QStringLiteral("recusado (") + leitura.motivo
                                                              + QStringLiteral("), mas o Manager e-Doc não o descartou: ")
                                                              + descarte.motivo),
                          CorLogFalha);
                    return desfecho;
                }
            }
            tipo_.gravaDigitacao(id);
        } else if (alvo == P) {
            // A document already in processing is not written again, but the reason is still
            // shown.
            if (tipo_.situacao(id) != P)
                tipo_.paraProcessamento(id);
            exibe(TextoEmProcessamento(documento, QStringLiteral("o Manager e-Doc não deu a situação final (") + NomeDaClasse(leitura.classe)
                                                      + QStringLiteral(": ") + leitura.motivo + u')'),
                  CorLogFalha);
        }
    } catch (const std::exception &e) {
        // The target may not have been stored, so the outcome takes the state the type reports
        // now.
        desfecho.situacao = tipo_.situacao(id);
        exibe(TextoEmProcessamento(documento, QStringLiteral("a resposta do Manager e-Doc (") + NomeDaClasse(leitura.classe)
                                                  + QStringLiteral(") não foi gravada: ") + QString::fromUtf8(e.what())),
              CorLogFalha);
    }
    return desfecho;
}

// Posts the batch once, then settles each document by a consult. The outcomes come back in the
// order of documentos.
QList<DesfechoCicloEdoc> CicloEdoc::envia(const QList<DocumentoEnvio> &documentos, const QStringList &tx2,
                                          const QList<QPair<QString, QString>> &consultaLote)
{
    QList<DesfechoCicloEdoc> desfechos;
    const LeituraEdoc post = postaEnvio(tx2);
    // Without an accepted post there is no consult. The same reading is applied to each document,
    // and SituacaoApos gives P for a send whatever the class, so even a refused post does not
    // reopen them.
    if (!post.eh(ClasseResposta::Aceito)) {
        for (const DocumentoEnvio &d : documentos)
            desfechos << aplica(d.id, d.documento, d.pedido, OperacaoEdoc::Envio, post);
        return desfechos;
    }
    QList<DocumentoPedido> pedidos;
    for (const DocumentoEnvio &d : documentos)
        pedidos << d.pedido;
    QList<LeituraEdoc> leituras;
    // An empty consultaLote means one request per document; otherwise a single one serves the
    // batch.
    if (consultaLote.isEmpty())
        for (const DocumentoPedido &p : pedidos)
            leituras << consultaVarios(tipo_.consultaAposEnvio(p), {p}).value(0);
    else
        leituras = consultaVarios(consultaLote, pedidos);
    for (qsizetype i = 0; i < documentos.size(); ++i)
        desfechos << aplica(documentos.at(i).id, documentos.at(i).documento, documentos.at(i).pedido, OperacaoEdoc::Consulta,
                            leituras.at(i));
    return desfechos;
}

// Looks for the end in up to three steps: a consult, a resolve if that was not conclusive, and a
// second consult if the resolve was accepted.
DesfechoCicloEdoc CicloEdoc::resolve(int id, const QString &documento, const DocumentoPedido &pedido)
{
    const LeituraEdoc antes = consulta(pedido);
    // Authorised, cancelled or refused, the answer is already there and no resolve is posted.
    if (antes.eh(ClasseResposta::Aceito) || antes.eh(ClasseResposta::Recusado))
        return aplica(id, documento, pedido, OperacaoEdoc::Consulta, antes);
    const LeituraEdoc resolvido = confirma(QStringLiteral("resolve"), tipo_.formularioDoDocumento(pedido));
    if (resolvido.eh(ClasseResposta::NaoMantido) && MantidoNaConsulta(antes, pedido)) {
        // The consult showed the gateway holding the document in a final
        // state (with a field that cannot be stored): its not-found to the
        // resolve does not reopen it.
        LeituraEdoc contraditorio = resolvido;
        // As Desconhecido the document stays in P; as NaoMantido it would have gone to D and could
        // be sent twice.
        contraditorio.classe = ClasseResposta::Desconhecido;
        contraditorio.motivo = antes.motivo + QStringLiteral("; resolve: ") + resolvido.motivo;
        return aplica(id, documento, pedido, OperacaoEdoc::Resolve, contraditorio);
    }
    // Not found leads to D here; a refused or unclear resolve leaves the document in P.
    if (!resolvido.eh(ClasseResposta::Aceito))
        return aplica(id, documento, pedido, OperacaoEdoc::Resolve, resolvido);
    // The accepted resolve names no final state by itself, so the document is consulted again.
    return aplica(id, documento, pedido, OperacaoEdoc::Consulta, consulta(pedido));
}

// An accepted discard and a copy not found both reopen the document; other replies leave it in
// processing.
DesfechoCicloEdoc CicloEdoc::descarta(int id, const QString &documento, const DocumentoPedido &pedido)
{
    return aplica(id, documento, pedido, OperacaoEdoc::Descarte, confirma(QStringLiteral("descarta"), tipo_.formularioDoDocumento(pedido)));
}

DesfechoCicloEdoc CicloEdoc::cancela(int id, const QString &documento, const DocumentoPedido &pedido,
                                     const QList<QPair<QString, QString>> &campos, const CancelamentoEdoc &cancelamento)
{
    // Reserved before the post, so a reservation that throws stops the cancellation before
    // anything reaches the gateway.
    tipo_.reservaCancelamento(id, cancelamento);
    const LeituraEdoc evento = this->evento(QStringLiteral("cancela"), campos, tipo_.codigosCancelamento());
    return depoisDoEvento(id, documento, pedido, OperacaoEdoc::Cancelamento, evento, QStringLiteral("C"));
}

DesfechoCicloEdoc CicloEdoc::eventoDoDocumento(int id, const QString &documento, const DocumentoPedido &pedido,
                                               const QString &operacao, const QList<QPair<QString, QString>> &campos,
                                               const QString &aceita)
{
    // No state to reach means that the event does not change the document: there is no reservation
    // and no consult, and the current state is returned with the reply.
    if (aceita.isEmpty()) {
        const LeituraEdoc evento = this->evento(operacao, campos, tipo_.codigosEvento());
        return {tipo_.situacao(id), evento};
    }
    tipo_.reservaEvento(id);
    const LeituraEdoc evento = this->evento(operacao, campos, tipo_.codigosEvento());
    // An event that leads to a new state is treated as a closing, with aceita as the state the
    // consult has to confirm.
    return depoisDoEvento(id, documento, pedido, OperacaoEdoc::Encerramento, evento, aceita);
}

// Weighs the event's reply against the consult made after it and says which reading to apply, and
// as which operation. It writes nothing.
DecisaoEvento DecideEvento(OperacaoEdoc operacao, const LeituraEdoc &evento, const LeituraEdoc &consulta, const QString &aceita)
{
    if (evento.eh(ClasseResposta::Aceito)) {
        // The event's protocol is the cancellation's (closing's); the
        // consult adds the gateway's dates when it proves the same end.
        LeituraEdoc completo = evento;
        // A reference into the copy, so filling it changes the reading that is returned. It is
        // filled before ComConsulta, whose non-empty protocol then takes precedence.
        QString &protocolo = operacao == OperacaoEdoc::Cancelamento ? completo.retorno.protocoloCancelamento
                                                                    : completo.retorno.protocoloEncerramento;
        if (protocolo.isEmpty())
            protocolo = evento.retorno.protocolo;
        completo.retorno = ComConsulta(completo.retorno, consulta, aceita);
        return {operacao, completo};
    }
    // The consult outweighs a reply that was lost or unclear: a cancellation without an answer
    // followed by a consult showing C is applied as that consult.
    if (consulta.eh(ClasseResposta::Aceito) && consulta.retorno.situacao == aceita)
        return {OperacaoEdoc::Consulta, consulta};
    const bool recusado = evento.eh(ClasseResposta::Recusado) || evento.eh(ClasseResposta::NaoMantido);
    // A consult that does not find the document counts with the refusal, as it shows no sign of
    // the event having worked.
    const bool autorizado = (consulta.eh(ClasseResposta::Aceito) && consulta.retorno.situacao == QLatin1String("A"))
                            || consulta.eh(ClasseResposta::NaoMantido);
    // Both sides agree that the event did not happen, so the refusal is applied and the document
    // returns to A.
    if (recusado && autorizado)
        return {operacao, evento};
    LeituraEdoc incerto = evento;
    // A refusal the consult does not support is lowered to Desconhecido. Kept as Recusado it would
    // give back A; this way a refused event with a pending consult ends in P.
    incerto.classe = recusado ? ClasseResposta::Desconhecido : evento.classe;
    incerto.motivo = evento.motivo + QStringLiteral("; consulta: ") + NomeDaClasse(consulta.classe)
                     + (consulta.motivo.isEmpty() ? QString() : QStringLiteral(" (") + consulta.motivo + u')');
    return {operacao, incerto};
}

DesfechoCicloEdoc CicloEdoc::depoisDoEvento(int id, const QString &documento, const DocumentoPedido &pedido, OperacaoEdoc operacao,
                                            const LeituraEdoc &evento, const QString &aceita)
{
    // Made after an accepted event as well, for the dates and protocol it may add.
    const LeituraEdoc consultado = consulta(pedido);
    const DecisaoEvento decisao = DecideEvento(operacao, evento, consultado, aceita);
    // The state to fall back on is fixed as A, so cancellations and closings are meant for
    // authorised documents.
    DesfechoCicloEdoc d = aplica(id, documento, pedido, decisao.operacao, decisao.leitura, QStringLiteral("A"));
    d.consulta = consultado;
    return d;
}

QString TextoInutilizacaoIncerta(const QString &motivo)
{
    return QStringLiteral("O Manager e-Doc não disse se a faixa foi inutilizada (") + motivo
           + QStringLiteral("). Ela pode ter sido inutilizada: consulte-a no Manager e-Doc antes de pedir de novo. Nada foi gravado.");
}

// Posts the range and calls grava once the gateway has accepted it. A refusal is returned without
// a log line, for the caller to show from leitura; an uncertain reply or a failed write carries a
// mensagem that is also logged.
DesfechoInutilizacao InutilizaFaixa(ClienteEdoc &cliente, const QString &pasta, const QList<QPair<QString, QString>> &campos,
                                    const std::function<void(const LeituraEdoc &aceita)> &grava,
                                    const std::function<void(const QString &, int)> &log)
{
    const TrocaEdoc troca = cliente.TrocaPost(QStringLiteral("/ManagerAPIWeb/%1/inutiliza").arg(pasta), campos);
    DesfechoInutilizacao d;
    d.leitura = LeInutilizacao(troca, cliente.delimitador());
    d.leitura.motivo = cliente.SemSegredos(d.leitura.motivo);
    switch (d.leitura.classe) {
    case ClasseResposta::Aceito:
        try {
            if (grava)
                grava(d.leitura);
            // Set after grava returns, so a write that throws is not reported as finished.
            d.fim = DesfechoInutilizacao::Fim::Inutilizada;
            return d;
        } catch (const std::exception &e) {
            // The gateway holds the range disabled: the clerk is told its
            // protocol, so the record can be written by hand.
            d.mensagem = QStringLiteral("A faixa foi inutilizada no Manager e-Doc (protocolo %1), mas não foi gravada: ")
                             .arg(d.leitura.retorno.protocolo)
                         + cliente.SemSegredos(QString::fromUtf8(e.what()));
        }
        break;
    case ClasseResposta::Recusado:
    case ClasseResposta::NaoMantido:
        d.fim = DesfechoInutilizacao::Fim::Recusada;
        return d;
    // The range may or may not be disabled, so the text warns against asking again, and fim is
    // left as the structure sets it.
    case ClasseResposta::Pendente:
    case ClasseResposta::Desconhecido:
        d.mensagem = TextoInutilizacaoIncerta(d.leitura.motivo);
        break;
    }
    // Reached by the uncertain reply and by the failed write; the other endings have already
    // returned.
    if (log)
        log(d.mensagem, CorLogFalha);
    else
        cliente.exibirLog(d.mensagem, CorLogFalha);
    return d;
}
