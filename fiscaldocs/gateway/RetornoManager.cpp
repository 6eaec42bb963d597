/*
 * Turns the gateway's text replies into records, situation letters and log lines, keeping nothing
 * between calls but constant tables. For a consult, the names asked for are parsed into a list, a
 * result line is cut by that list into a TRetornoManager, and its situation text becomes a letter.
 * Contingency rules can then overwrite the record, and the log functions choose text and colour
 * from what it holds by then. The order matters: the letter depends on the reason and the EPEC
 * mark, and the log line on the letter and the emission mode. Event, error and Name=Value replies
 * have separate small readers.
 */
#include "fiscaldocs/gateway/RetornoManager.h"

#include "platform/types/Exception.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <map>

namespace {

// Where each name of `Campos` goes in the result.
const std::map<QString, QString TRetornoManager::*> &DestinoDosCampos()
{
    // Several names lead to one member, because each document kind has its own word for the same
    // thing. If a request asks for two of them, such as nnf and nrps, the one later in the list
    // overwrites the earlier. Keys must be in lower case, as CamposDaConsulta delivers the names.
    static const std::map<QString, QString TRetornoManager::*> destinos{
        {QStringLiteral("nprotenvio"), &TRetornoManager::protocolo},
        {QStringLiteral("nprotocolo"), &TRetornoManager::protocolo},
        {QStringLiteral("chave"), &TRetornoManager::chaveAcesso},
        {QStringLiteral("cstat"), &TRetornoManager::codigoRetorno},
        {QStringLiteral("motivo"), &TRetornoManager::descricaoRetorno},
        {QStringLiteral("xmotivo"), &TRetornoManager::descricaoRetorno},
        {QStringLiteral("situacao"), &TRetornoManager::situacao},
        {QStringLiteral("envemail"), &TRetornoManager::eMailEnviado},
        {QStringLiteral("email"), &TRetornoManager::destinatariosEmail},
        {QStringLiteral("emailtomador"), &TRetornoManager::destinatariosEmail},
        {QStringLiteral("dtcancelamento"), &TRetornoManager::dataCancelamento},
        {QStringLiteral("dtautorizacao"), &TRetornoManager::dataAutorizacao},
        {QStringLiteral("nnf"), &TRetornoManager::numero_documento},
        {QStringLiteral("numero"), &TRetornoManager::numero_documento},
        {QStringLiteral("nct"), &TRetornoManager::numero_documento},
        {QStringLiteral("nmdf"), &TRetornoManager::numero_documento},
        {QStringLiteral("nrps"), &TRetornoManager::numero_documento},
        {QStringLiteral("serie"), &TRetornoManager::serie_documento},
        {QStringLiteral("nprotcanc"), &TRetornoManager::protocoloCancelamento},
        {QStringLiteral("dtencerramento"), &TRetornoManager::dataEncerramento},
        {QStringLiteral("nprotenc"), &TRetornoManager::protocoloEncerramento},
        {QStringLiteral("xmldestinatario"), &TRetornoManager::xmlDestinatario},
        {QStringLiteral("xmlcteautorizado"), &TRetornoManager::xmlDestinatario},
        {QStringLiteral("idintegracao"), &TRetornoManager::idIntegracao},
        {QStringLiteral("cnpj"), &TRetornoManager::cnpj},
    };
    return destinos;
}

// These fields take the whole rest of the line, since XML may itself contain the delimiter.
bool CampoXml(const QString &nome)
{
    return nome == QLatin1String("xmldestinatario") || nome == QLatin1String("xmlcteautorizado");
}

// The recipient XML as the gateway sends it: inside "<![CDATA[" ... "]]>",
// kept up to its closing tag.
QString XmlDoRetorno(const QString &resto, AbaEdoc aba)
{
    // A blank remainder gives an empty string, so a missing XML is not stored as white space.
    if (resto.trimmed().isEmpty())
        return {};
    static const QString cdata = QStringLiteral("<![CDATA[");
    QString xml = resto.startsWith(cdata) ? resto.mid(cdata.size()) : resto;
    // The closing tag depends on the tab: CTe and Viagem carry a cteProc document, the other tabs
    // an nfeProc one.
    const QString fecho = (aba == AbaEdoc::CTe || aba == AbaEdoc::Viagem) ? QStringLiteral("</cteProc>")
                                                                          : QStringLiteral("</nfeProc>");
    // Cutting just after the first closing tag also drops the "]]>" and whatever follows it:
    // "<![CDATA[<nfeProc>x</nfeProc>]]>" becomes "<nfeProc>x</nfeProc>".
    const qsizetype fim = xml.indexOf(fecho);
    if (fim >= 0)
        return xml.left(fim + fecho.size());
    // Without the expected closing tag the text is kept whole, less a CDATA end standing at its
    // very end.
    if (xml.endsWith(QLatin1String("]]>")))
        xml.chop(3);
    return xml;
}

bool Contem(const QString &texto, const char *trecho)
{
    return texto.contains(QLatin1String(trecho));
}

} // namespace

bool EhRespostaDeErro(const QString &resposta)
{
    // The word counts at any position and in any case, so a text holding "SocketTimeoutException"
    // is an error here too. LeErroDoGateway sets a stricter test.
    return resposta.toUpper().contains(QLatin1String("EXCEPTION"));
}

QString MensagemDaExcecao(const QString &resposta, const QString &delimitador)
{
    // With "|" as delimiter, "EXCEPTION|EErro| texto|mais" first loses "EXCEPTION" and then gives
    // "EErro texto|mais". A reply without delimiter is kept whole, and one with a single delimiter
    // gives what follows it; both are trimmed.
    const qsizetype primeiro = resposta.indexOf(delimitador);
    const QString resto = primeiro < 0 ? resposta : resposta.mid(primeiro + delimitador.size());
    const qsizetype segundo = resto.indexOf(delimitador);
    if (segundo < 0)
        return resto.trimmed();
    return resto.left(segundo) + u' ' + resto.mid(segundo + delimitador.size()).trimmed();
}

QStringList CamposDaConsulta(const QString &campos)
{
    // Empty names stay in the list. A name's index is the position of its value in the line, so
    // dropping one would shift every later field.
    QStringList nomes;
    for (const QString &nome : campos.split(u','))
        nomes << nome.trimmed().toLower();
    return nomes;
}

QStringList CamposDoEndereco(const QString &endereco)
{
    const qsizetype interrogacao = endereco.indexOf(u'?');
    if (interrogacao < 0)
        return {};
    // Decoding in full turns an escaped comma (%2C) back into a comma before the list is split.
    // The first parameter named Campos, in any case, is the one used.
    const QUrlQuery consulta(endereco.mid(interrogacao + 1));
    for (const auto &[nome, valor] : consulta.queryItems(QUrl::FullyDecoded))
        if (nome.compare(QLatin1String("Campos"), Qt::CaseInsensitive) == 0)
            return CamposDaConsulta(valor);
    return {};
}

TRetornoManager LeLinhaRetorno(const QString &linha, const QStringList &campos, const QString &delimitador, AbaEdoc aba)
{
    // The raw fields come first because the letter is worked out from the reason and the EPEC mark
    // that this call fills.
    TRetornoManager r = LeCamposRetorno(linha, campos, delimitador, aba);
    r.situacao = SituacaoDoRetorno(r.situacao, r.descricaoRetorno, r.EPEC, aba);
    if (aba == AbaEdoc::NFSe && !r.situacao.isEmpty())
        r.descricaoSituacao = r.situacao;
    return r;
}

TRetornoManager LeCamposRetorno(const QString &linha, const QStringList &campos, const QString &delimitador, AbaEdoc aba)
{
    TRetornoManager r;
    // This is -1 when the situation was not asked for; the length check below then never throws,
    // and a short line just leaves its last fields empty.
    const qsizetype posSituacao = campos.indexOf(QStringLiteral("situacao"));
    qsizetype pos = 0;
    // An empty line counts as ended from the start and raises nothing: the record comes back with
    // empty fields.
    bool fimDaLinha = linha.isEmpty();
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const QString &nome = campos.at(i);
        if (fimDaLinha) {
            // With the names chave, cstat, situacao and the line "K|100", the text runs out at
            // cstat and index 2 raises "2 de 3 campos". The line "K|100|" passes, with an empty
            // situation. Names after the situation may be missing without error.
            if (i <= posSituacao && !linha.isEmpty())
                throw Exception(QStringLiteral("A linha de retorno termina antes do campo %1 (%2 de %3 campos).")
                                    .arg(nome).arg(i).arg(campos.size()));
            break;
        }
        QString valor;
        if (CampoXml(nome)) {
            valor = XmlDoRetorno(linha.mid(pos), aba);
            // Nothing can be read after the XML, so a situation asked for behind it raises the
            // exception above.
            fimDaLinha = true;
        } else {
            const qsizetype fim = linha.indexOf(delimitador, pos);
            valor = fim < 0 ? linha.mid(pos) : linha.mid(pos, fim - pos);
            fimDaLinha = fim < 0;
            pos = fim < 0 ? linha.size() : fim + delimitador.size();
        }
        // A name without a destination has still used up its value, which keeps the following
        // fields aligned.
        const auto destino = DestinoDosCampos().find(nome);
        if (destino != DestinoDosCampos().end())
            r.*(destino->second) = valor;
    }

    // These are fixed positions in the 44-digit access key: two digits of model from offset 20,
    // the emission form at offset 34, the check digit last. An empty key leaves all three empty.
    r.digitoChaveAcesso = r.chaveAcesso.right(1);
    r.formaEmissao = r.chaveAcesso.mid(34, 1);
    r.modeloDocumento = r.chaveAcesso.mid(20, 2);
    // Only model 55 can be EPEC. Form 4 in the key is enough; otherwise the line must hold the
    // word with a blank on both sides.
    r.EPEC = r.modeloDocumento == QLatin1String("55")
             && (linha.contains(QLatin1String(" EPEC ")) || r.formaEmissao == QLatin1String("4"));
    return r;
}

QString SituacaoDoRetorno(const QString &situacao, const QString &descricaoRetorno, bool epec, AbaEdoc aba)
{
    const QString s = situacao.toUpper();
    const QString motivo = descricaoRetorno.toUpper();
    const bool autorizadoOuEpec = Contem(motivo, "AUTORIZADO") || epec;
    // Texts that match no case below are returned as received, so a caller may get a whole word
    // such as RECEBIDA instead of a letter.
    QString letra = situacao;
    if (s == QLatin1String("ENCERRADA"))
        letra = QStringLiteral("E");
    else if (s == QLatin1String("AUTORIZADA"))
        letra = QStringLiteral("A");
    else if (s == QLatin1String("CANCELADA"))
        letra = QStringLiteral("C");
    else if (s == QLatin1String("DENEGADA"))
        letra = QStringLiteral("G");
    else if (s == QLatin1String("REJEITADA"))
        letra = autorizadoOuEpec ? QStringLiteral("P") : QStringLiteral("D");
    else if (s == QLatin1String("INUTILIZADA"))
        letra = autorizadoOuEpec ? situacao : QStringLiteral("D");
    else if (s == QLatin1String("RECEBIDA") && autorizadoOuEpec)
        letra = QStringLiteral("P");

    // This test runs last so that the reason outweighs the situation: REJEITADA with "Duplicidade
    // de NF-e" first gives D and ends as P. It replaces any letter chosen above, A and E included.
    if (Contem(motivo, "INDEVIDO") || Contem(motivo, "EXISTE CT-E JA AUTORIZADO") || Contem(motivo, "LOTE EM PROCESSAMENTO")
        || Contem(motivo, "DUPLICIDADE") || (Contem(motivo, "POSTERIOR A DATA/HORA") && aba == AbaEdoc::MDFe))
        letra = QStringLiteral("P");
    return letra;
}

bool RegistradoEmContingencia(const QString &modo, const QString &linha)
{
    const QString l = linha.toUpper();
    if (modo == QLatin1String("FS-DA"))
        return Contem(l, "REGISTRADA") && Contem(l, "999");
    if (modo == QLatin1String("CONTINGENCIA"))
        return Contem(l, "REGISTRADA");
    if (modo == QLatin1String("DPEC"))
        return Contem(l, "DPEC") && Contem(l, "124") && Contem(l, "RECEBIDO");
    if (modo == QLatin1String("EPEC"))
        return Contem(l, "EPEC") && Contem(l, "124") && (Contem(l, "RECEBIDO") || Contem(l, "ENVIAD"));
    // Other modes, SCAN among them, are never taken as registered by this function.
    return false;
}

void AplicaRegrasContingencia(TRetornoManager &r, const QString &modo, bool registrado)
{
    // The notice does not depend on `registrado`, but it must be tested before the code is
    // replaced. For a registered document the new description below overwrites it.
    if (r.EPEC && r.codigoRetorno == QLatin1String("468"))
        r.descricaoRetorno += QStringLiteral("\r\nPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e "
                                             "Realize a Trasmissão da NFe Novamente.");
    if (!registrado)
        return;
    const bool emitidoEmFormulario = modo == QLatin1String("FS-DA") || modo == QLatin1String("CONTINGENCIA");
    r.codigoRetorno = emitidoEmFormulario ? QStringLiteral("999") : QStringLiteral("124");
    r.situacao = QStringLiteral("P");
    r.descricaoSituacao = QStringLiteral("Processamento");
    r.descricaoRetorno = modo == QLatin1String("CONTINGENCIA") ? QStringLiteral("MDFe emitido em Contingência")
                                                                : QStringLiteral("NFe emitida em Contingência ") + modo;
    // LinhaDoRetorno reads the mode from here: with FS-DA, DPEC or EPEC, situation P is then
    // logged as a success instead of a failure.
    r.descricaoFormaEmissao = modo;
}

LinhaLogEdoc LinhaDoRetorno(const TRetornoManager &r, const QString &tipo)
{
    const QString inicio = tipo + QStringLiteral(": ") + r.numero_documento + QStringLiteral(" : ");
    const QString &s = r.situacao;
    const QString &modo = r.descricaoFormaEmissao;
    const bool emContingencia = modo == QLatin1String("FS-DA") || modo == QLatin1String("DPEC")
                                || modo == QLatin1String("SCAN") || modo == QLatin1String("EPEC");
    // These results are told by the reason alone. Others get the return code as well, and E falls
    // through to the black step colour.
    if ((s == QLatin1String("P") && emContingencia) || s == QLatin1String("C") || s == QLatin1String("A"))
        return {inicio + r.descricaoRetorno, CorLogSucesso};
    const QString comCodigo = inicio + QStringLiteral("Código ") + r.codigoRetorno.trimmed() + QStringLiteral("  ")
                              + r.descricaoRetorno;
    const bool falha = s == QLatin1String("P") || s == QLatin1String("D") || s == QLatin1String("G");
    return {comCodigo, falha ? CorLogFalha : CorLogPasso};
}

LinhaLogEdoc LinhaDoResultado(const TRetornoManager &r, const QString &tipo, bool emContingencia)
{
    const QString inicio = tipo + QStringLiteral(": ") + r.numero_documento + QStringLiteral(" : Resultado: ");
    const QString &s = r.situacao;
    // Unlike LinhaDoRetorno, the contingency is told by the caller and not read from the record,
    // and an authorised document (A) shows its code.
    if ((s == QLatin1String("P") && emContingencia) || s == QLatin1String("C"))
        return {inicio + r.descricaoRetorno, CorLogSucesso};
    const QString texto = inicio + r.codigoRetorno.trimmed() + QStringLiteral("  ") + r.descricaoRetorno;
    if (s == QLatin1String("P") || s == QLatin1String("D") || s == QLatin1String("G"))
        return {texto, CorLogFalha};
    return {texto, s == QLatin1String("A") || s == QLatin1String("E") ? CorLogSucesso : CorLogPasso};
}

QString ValorDaConfiguracao(const QString &resposta, const QString &nome)
{
    for (const QString &linha : resposta.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const int igual = linha.indexOf(u'=');
        // Lines with no "=" or with nothing before it are skipped, and the first match wins. Only
        // the first "=" separates, so "a=b=c" gives "b=c" for the name a.
        if (igual > 0 && linha.left(igual).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).trimmed();
    }
    return QString();
}

RetornoCancelamento LeRetornoCancelamento(const QString &retorno, const QString &delimitador)
{
    RetornoCancelamento r;
    const qsizetype primeiro = retorno.indexOf(delimitador);
    // Protocol and status stay empty here, which is how a caller can tell a plain message from an
    // event result.
    if (primeiro < 0) {
        r.mensagem = retorno;
        return r;
    }
    r.protocolo = retorno.left(primeiro);
    const QString resto = retorno.mid(primeiro + delimitador.size());
    const qsizetype segundo = resto.indexOf(delimitador);
    // "P1|135|texto|fim" gives protocol P1, status 135 and message "texto|fim". With "P1|135" the
    // status takes the rest and the message is empty. No part is trimmed.
    r.status = segundo < 0 ? resto : resto.left(segundo);
    r.mensagem = segundo < 0 ? QString() : resto.mid(segundo + delimitador.size());
    return r;
}
