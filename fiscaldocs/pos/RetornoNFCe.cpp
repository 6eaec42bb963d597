/*
 * Turns the gateway's loosely worded replies into situations, status records, yes-or-no decisions
 * and print requests for the coupon operations. The functions share no state: each works from its
 * arguments, and those that change a record do so through the reference they are given. Most
 * decisions rest on finding fixed pieces of text, so the case, accents and order of the literals
 * are part of the rules. The contingency pair is keyed by the same form descriptions, one function
 * judging the reply and the other rewriting the record. The two status readers share one parser
 * that walks the text from left to right.
 */
#include "fiscaldocs/pos/RetornoNFCe.h"

#include "fiscaldocs/gateway/RetornoManager.h"

#include "platform/net/HttpClient.h"

#include <algorithm>

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Ignores case unless told otherwise, but not accents. The literal is read as UTF-8 so that
// accented pieces match.
bool Contem(const QString &texto, const char *trecho, Qt::CaseSensitivity caso = Qt::CaseInsensitive)
{
    return texto.contains(QString::fromUtf8(trecho), caso);
}

// The text between two markers of a status reply, its "|" and ";" as blanks,
// trimmed; `resto` keeps what follows the piece.
QString PedacoDoStatus(QString &resto, const QString &marca, int avanco, const QString &ate)
{
    // When the marker is missing nothing is cut, and the piece starts where `resto` stands now.
    const qsizetype inicio = resto.indexOf(marca);
    if (inicio >= 0)
        resto = resto.mid(inicio + avanco + 1);
    // The end marker is searched but not cut, so `resto` still starts with this piece and the next
    // call can find its own marker in it. Without an end marker the piece is all the remaining
    // text.
    const qsizetype fim = resto.indexOf(ate);
    QString pedaco = fim >= 0 ? resto.left(fim) : resto;
    pedaco.replace(u'|', u' ').replace(u';', u' ');
    return pedaco.trimmed();
}

// The words are compared exactly, case included. SVCAN, EPEC and SVCRS count only for an NF-e; in
// an NFC-e status they leave the mode as it was.
int ModoDoTexto(const QString &modo, bool nfe, int atual)
{
    if (modo == QLatin1String("Normal"))
        return 0;
    if (modo == QLatin1String("FSDA") || modo == QLatin1String("FS"))
        return 1;
    if (modo == QLatin1String("DPEC"))
        return 2;
    if (modo == QLatin1String("SCAN"))
        return 3;
    if (nfe && (modo == QLatin1String("SVCAN") || modo == QLatin1String("EPEC")))
        return 4;
    if (nfe && modo == QLatin1String("SVCRS"))
        return 5;
    return atual;
}

TStatusNFCe LeStatus(QString texto, TStatusNFCe status, bool nfe)
{
    // Done before the pieces are cut, since the skips count a line break as one character.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto = texto.trimmed();
    // The calls must follow the order of the markers in the text: each one drops what comes before
    // its marker, and a later call cannot go back to it.
    status.Ambiente = PedacoDoStatus(texto, QStringLiteral("AMBIENTE="), 8, QStringLiteral("MODOATUAL"));
    const QString modo = PedacoDoStatus(texto, QStringLiteral("MODOATUAL="), 9,
                                        nfe ? QStringLiteral("SCAN=") : QStringLiteral("NORMAL="));
    status.Modo = ModoDoTexto(modo, nfe, status.Modo);
    status.SitScan = PedacoDoStatus(texto, QStringLiteral("SCAN="), nfe ? 17 : 8, QStringLiteral("NORMAL="));
    status.SitSefaz = PedacoDoStatus(texto, QStringLiteral("NORMAL="), nfe ? 19 : 10, QStringLiteral("[Estatística]"));
    return status;
}

} // namespace

// Only TeNFE is told apart here and in VisaoNFCe; a CF-e gets the NFC-e names. EspecieNFCe is the
// one with a word of its own for it.
QString PastaNFCe(TTipoEnvioNFCe tipo)
{
    return tipo == TTipoEnvioNFCe::TeNFE ? QStringLiteral("nfe") : QStringLiteral("nfce");
}

QString VisaoNFCe(TTipoEnvioNFCe tipo)
{
    return tipo == TTipoEnvioNFCe::TeNFE ? QStringLiteral("TspdNFe") : QStringLiteral("TspdNFCe");
}

QString EspecieNFCe(TTipoEnvioNFCe tipo)
{
    if (tipo == TTipoEnvioNFCe::TeCFE)
        return QStringLiteral("CFe");
    return tipo == TTipoEnvioNFCe::TeNFE ? QStringLiteral("NFe") : QStringLiteral("NFCe");
}

QString SituacaoRetornoNFCe(const QString &situacao, const QString &descricaoRetorno)
{
    const QString s = situacao.toUpper();
    // Starts from the word as received, not from the upper-case copy, so an unknown or empty
    // situation is returned unchanged.
    QString letra = situacao;
    if (s == QLatin1String("AUTORIZADA"))
        letra = QStringLiteral("A");
    else if (s == QLatin1String("CANCELADA"))
        letra = QStringLiteral("C");
    else if (s == QLatin1String("DENEGADA"))
        letra = QStringLiteral("G");
    else if (s == QLatin1String("REJEITADA") || s == QLatin1String("INUTILIZADA"))
        letra = QStringLiteral("D");
    else if (s == QLatin1String("PENDENTE") || s == QLatin1String("EM PROCESSAMENTO") || s == QLatin1String("PROCESSANDO"))
        letra = QStringLiteral("P");

    // These outrank the letter found above: REJEITADA with a description holding "Duplicidade"
    // gives D first and P in the end. Even AUTORIZADA becomes P on a match. The phrase about the
    // authority's database is listed with and without the accent because the search tells them
    // apart.
    static const char *const emProcessamento[] = {
        "INDEVIDO", "EXISTE NFe JA AUTORIZADO", "LOTE EM PROCESSAMENTO", "DUPLICIDADE", "INVALIDCONTENTTYPE",
        "OPERATION TIMED OUT", "NAO CONSTA NA BASE DE DADOS DA SEFAZ", "NÃO CONSTA NA BASE DE DADOS DA SEFAZ",
        "ENVIADA", "ENVIADO"};
    for (const char *trecho : emProcessamento)
        if (Contem(descricaoRetorno, trecho))
            return QStringLiteral("P");
    // Weaker than the list: REJEITADA with "null" becomes P, while AUTORIZADA with "null" stays A.
    if (Contem(descricaoRetorno, "NULL") && !letra.startsWith(u'A') && !letra.startsWith(u'C') && !letra.startsWith(u'G'))
        return QStringLiteral("P");
    return letra;
}

void DescricaoAutorizacaoNFCe(TRetornoManager &r, TTipoEnvioNFCe tipo)
{
    // The description counts only when it is exactly "100", not when it merely contains it.
    // Otherwise the record is left untouched, and in no case is its situation changed.
    const bool autorizado = r.descricaoRetorno == QLatin1String("100") || r.codigoRetorno == QLatin1String("100")
                            || r.codigoRetorno == QLatin1String("150");
    if (!autorizado)
        return;
    if (tipo == TTipoEnvioNFCe::TeNFE)
        r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFe");
    else if (r.codigoRetorno == QLatin1String("150"))
        r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFCe, Autorização Fora Do Prazo");
    else
        r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFCe");
}

// The form name must match exactly, while the reply is searched ignoring case. "FS-DA" and "FSDA"
// are different cases: the first needs both REGISTRADA and 999 in the reply, the second is
// accepted whatever the reply says, even empty.
bool ContingenciaDoEnvioNFCe(const QString &descricaoForma, const QString &resposta)
{
    const QString r = resposta.toUpper();
    if (descricaoForma == QLatin1String("FS-DA"))
        return r.contains(QLatin1String("REGISTRADA")) && r.contains(QLatin1String("999"));
    if (descricaoForma == QLatin1String("DPEC"))
        return r.contains(QLatin1String("DPEC")) && r.contains(QLatin1String("124")) && r.contains(QLatin1String("RECEBIDO"));
    if (descricaoForma == QLatin1String("OFFLINE"))
        return r.contains(QLatin1String("REGISTRADA"));
    return descricaoForma == QLatin1String("FSDA") || descricaoForma == QLatin1String("Contingencia Offline");
}

// Does not test the reply itself, so it must be called only once the contingency is established.
// FS-DA and DPEC set the code and keep the situation; OFFLINE sets R; any other form gets P unless
// the situation is already REGISTRADA.
void AplicaContingenciaEnvioNFCe(TRetornoManager &r, const QString &descricaoForma, TTipoEnvioNFCe tipo)
{
    if (descricaoForma == QLatin1String("FS-DA")) {
        r.codigoRetorno = QStringLiteral("999");
    } else if (descricaoForma == QLatin1String("DPEC")) {
        r.codigoRetorno = QStringLiteral("124");
    } else if (descricaoForma == QLatin1String("OFFLINE")) {
        r.situacao = QStringLiteral("R");
        r.descricaoSituacao = QStringLiteral("Em Digitação");
    } else if (r.situacao != QLatin1String("REGISTRADA")) {
        r.situacao = QStringLiteral("P");
        r.descricaoSituacao = QStringLiteral("Processamento");
    }
    // Replaces the description in every case, so the gateway's own text must be read before this
    // call if it is needed.
    r.descricaoRetorno = (tipo == TTipoEnvioNFCe::TeNFE ? QStringLiteral("NFe emitida em Contingência ")
                                                        : QStringLiteral("NFCe emitida em Contingência "))
                         + descricaoForma;
    r.descricaoFormaEmissao = descricaoForma;
}

QString LimparXMLRetorno(QString xml)
{
    // The opening is found in any case of letters. Nine characters are removed, not the ten
    // searched for, because the last "<" already belongs to the XML: <![CDATA[<a/>]]> ends as
    // <a/>.
    const qsizetype inicio = xml.toUpper().indexOf(QLatin1String("<![CDATA[<"));
    if (inicio >= 0)
        xml.remove(inicio, 9);
    // The longer ending goes first: taking out "]]>" before it would break the match and leave the
    // delimiter word in the XML. Endings are removed even when no opening was found.
    for (const QLatin1String fecho : {QLatin1String("\\\\linedelimiter]]>"), QLatin1String("]]>")}) {
        const qsizetype pos = xml.indexOf(fecho);
        if (pos >= 0)
            xml.remove(pos, fecho.size());
    }
    return xml;
}

bool EnvioContaComoEmitido(const QString &descricaoRetorno, const QString &situacaoCupom, int codigoForma)
{
    // Tested first, so an exception text outweighs both an authorised situation and a contingency
    // form.
    if (descricaoRetorno.contains(QLatin1String("Exception")))
        return false;
    if (situacaoCupom == QLatin1String("A") || situacaoCupom == QLatin1String("G"))
        return true;
    // Situation D counts as issued with form 9, but not with form 1.
    return codigoForma != 1;
}

bool ErroStandBy(const QString &mensagem)
{
    return Contem(mensagem, "EspdManNFCeStandByException");
}

bool PedidoNaoSaiu(const std::exception &erro)
{
    using K = HttpTransportError::Kind;
    // The cast gives null for any other kind of exception. The answer is then false, meaning the
    // request may have been received.
    const auto *transporte = dynamic_cast<const HttpTransportError *>(&erro);
    return transporte && (transporte->kind() == K::ConnectionRefused || transporte->kind() == K::HostNotFound);
}

bool RejeicaoLiberaContingencia(const QString &retorno)
{
    // The phrase is matched without accents, in any case of letters. A stand-by error frees the
    // coupon as well.
    return retorno.toUpper().contains(QLatin1String("DATA-HORA DE EMISSAO ATRASADA")) || ErroStandBy(retorno);
}

// Pass the current status in: its mode survives an unknown word, while the three text fields are
// overwritten.
TStatusNFCe ValidarStatusNFCe(const QString &retorno, TStatusNFCe status)
{
    return LeStatus(retorno, status, false);
}

TStatusNFCe ValidarStatusNFeParametros(const QString &retorno, TStatusNFCe status)
{
    return LeStatus(retorno, status, true);
}

QString ModoManagerNFCe(const QString &codigo)
{
    if (codigo == QLatin1String("1"))
        return QStringLiteral("1");
    if (codigo == QLatin1String("5"))
        return QStringLiteral("FSDA");
    if (codigo == QLatin1String("9"))
        return QStringLiteral("10");
    return {};
}

QString ModoNFeParametros(const QString &modo)
{
    return modo == QLatin1String("FS-DA") ? QStringLiteral("FSDA") : modo;
}

QString TextoModoNFeAlterado(const QString &modo)
{
    // The test ignores case but the notice shows the mode as given. Only the contingency notice
    // ends in a carriage return.
    if (modo.toUpper() == QLatin1String("NORMAL"))
        return QStringLiteral("Modo de Emissão alterado com sucesso para ") + modo;
    return QStringLiteral("Modo de Emissão alterado com sucesso para Contingência ") + modo + u'\r';
}

QStringList MotivosContingenciaNFCe(const QString &motivos)
{
    QStringList lista;
    // "Sem rede; ;Falha" gives two reasons, and an empty parameter gives an empty list.
    for (const QString &pedaco : motivos.split(u';'))
        if (!pedaco.trimmed().isEmpty())
            lista << pedaco.trimmed();
    return lista;
}

PedidoImpressaoNFCe PedidoDeImpressaoNFCe(TTipoEnvioNFCe tipo, const QString &formaImpressao, const QString &tipoImpressao,
                                          const QString &chave, const QString &impressora, const QString &cnpj,
                                          const QString &grupo)
{
    using P = PedidoImpressaoNFCe;
    P pedido;
    // An untouched request has method Nenhum, which tells the caller there is nothing to send. The
    // same comes back for a first print in form E or P and for an unknown form.
    if (chave.trimmed().isEmpty())
        return pedido;
    const bool reimpressao = tipoImpressao == QLatin1String("R");
    const QString segundaVia = QStringLiteral("SEGUNDA VIA");
    // Decided before the print form: an NF-e is opened as a PDF whatever the form and print kind.
    if (tipo == TTipoEnvioNFCe::TeNFE) {
        pedido = {P::Metodo::Get, QStringLiteral("/ManagerAPIWeb/nfe/imprime"),
                  {{QStringLiteral("chavenota"), chave}, {QStringLiteral("url"), QStringLiteral("1")},
                   {QStringLiteral("ModoImpressao"), QStringLiteral("PDF")}},
                  P::Arquivo::Abrir};
    } else if (formaImpressao == QLatin1String("E") && reimpressao) {
        pedido = {P::Metodo::Get, QStringLiteral("/ManagerAPIWeb/nfce/imprime"),
                  {{QStringLiteral("ChaveNota"), chave}, {QStringLiteral("Url"), QStringLiteral("0")},
                   {QStringLiteral("ModoImpressao"), QStringLiteral("impressora")}},
                  P::Arquivo::Nenhum};
        // Left out when the till names no printer. The pairs keep the order in which they are
        // added.
        if (!impressora.isEmpty())
            pedido.campos << qMakePair(QStringLiteral("Impressora"), impressora);
        pedido.campos << qMakePair(QStringLiteral("quantidade"), QStringLiteral("1"))
                      << qMakePair(QStringLiteral("TextoLivre"), segundaVia);
    } else if (formaImpressao == QLatin1String("L")) {
        // The only NFC-e form that also gives a request on a first print; a reprint differs just
        // by the second-copy text.
        pedido = {P::Metodo::Get, QStringLiteral("/ManagerAPIWeb/nfce/imprime"),
                  {{QStringLiteral("chavenota"), chave}, {QStringLiteral("url"), QStringLiteral("1")}},
                  P::Arquivo::Imprimir};
        if (reimpressao)
            pedido.campos << qMakePair(QStringLiteral("TextoLivre"), segundaVia);
    } else if (formaImpressao == QLatin1String("P") && reimpressao) {
        pedido = {P::Metodo::PostPrintManager, QStringLiteral("/ManagerAPIWeb/printmanager"),
                  {{QStringLiteral("chave"), chave}, {QStringLiteral("Visao"), QStringLiteral("TspdNFCe")},
                   {QStringLiteral("sincronizadopm"), QStringLiteral("0")}, {QStringLiteral("cnpj"), cnpj},
                   {QStringLiteral("grupo"), grupo}},
                  P::Arquivo::Nenhum};
    }
    return pedido;
}

bool InutilizacaoExibida(const QString &resposta)
{
    // The bars around 102 keep it from matching inside a longer number such as a key or protocol.
    return resposta.contains(QLatin1String("EXCEPTION")) || Contem(resposta, "REJEICAO") || Contem(resposta, "Rejeição")
           || resposta.contains(QLatin1String("|102|"));
}

QString MensagemInutilizacao(const QString &resposta, const QString &delimitador)
{
    // Takes the third field to the end, inner delimiters included: "a|b|c|d" gives "c|d". A reply
    // with fewer than three fields gives an empty message.
    return resposta.section(delimitador, 2);
}
