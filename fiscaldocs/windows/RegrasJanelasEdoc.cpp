/*
 * Holds the text rules of the electronic-document windows: it builds request fields and mail
 * bodies, checks what the user typed and takes replies apart. The functions keep no state between
 * calls; they work on the strings they are given. An event reply goes line by line from
 * LeEventosNFe to CamposDaLinhaEvento and DataDoEvento, while a registration reply is parsed as
 * XML and read through Descendente and TextoDe. Bad event data ends in an Exception, but
 * registration XML that cannot be parsed gives an empty result.
 */
#include "fiscaldocs/windows/RegrasJanelasEdoc.h"

#include "platform/net/HttpClient.h"
#include "platform/net/Xml.h"
#include "platform/types/Exception.h"

#include <QRegularExpression>

namespace {

// Marks the authority takes in a correction text besides letters, digits and blanks.
const QString MarcasCorrecao = QStringLiteral("<>!@#$%¨&*()_-+={}[]?;:,.|/*\"~^´`");

// The text before the first occurrence of `marca` removed with it (nothing
// removed when it is missing), as the product cut its replies.
QString DepoisDe(const QString &texto, QChar marca)
{
    const qsizetype i = texto.indexOf(marca);
    return i < 0 ? texto : texto.mid(i + 1);
}

// The first descendant element of that local name, depth first.
pugi::xml_node Descendente(pugi::xml_node no, const char *nome)
{
    // The search covers what lies below `no`, not `no` itself, and gives a null node when nothing
    // matches.
    return no.find_node([nome](pugi::xml_node n) {
        return n.type() == pugi::node_element && XmlLocalName(n) == QLatin1String(nome);
    });
}

// Searches at any depth, so of several elements with the same name the first in document order
// wins. Pass the narrowest node that holds the value.
QString TextoDe(pugi::xml_node no, const char *nome)
{
    return XmlText(Descendente(no, nome));
}

} // namespace

// Makes a correction text fit for sending: a line break becomes two blanks, and characters that
// are not letters, digits, blanks or listed marks are dropped, tabs among them.
QString removeCaracteresEnter(const QString &texto)
{
    QString t = texto;
    if (const qsizetype i = t.indexOf(QChar(0xE7)); i >= 0)
        t[i] = u'c';
    if (const qsizetype i = t.indexOf(QChar(0xC7)); i >= 0)
        t[i] = u'C';
    QString s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'\r' || c == u'\n') {
            s += QStringLiteral("  ");
            // A CR followed by LF is one break: "a\r\nb" gets two blanks between the letters, not
            // four.
            if (c == u'\r' && i + 1 < t.size() && t.at(i + 1) == u'\n')
                ++i;
        } else if (c.isLetterOrNumber() || c == u' ' || MarcasCorrecao.contains(c)) {
            s += c;
        }
    }
    return s;
}

// Gives the fields of a correction event, followed by the field "arquivo", which repeats them as
// name=value lines. The order of the list is the order of those lines.
QList<QPair<QString, QString>> CamposEventoCCe(const QString &chave, const QString &dhEvento, const QString &orgao,
                                               int seqEvento, const QString &correcao, const QString &fuso)
{
    const QList<QPair<QString, QString>> todos{
        {QStringLiteral("DOCUMENTO"), QStringLiteral("CCE")}, {QStringLiteral("chavenota"), chave},
        {QStringLiteral("dhEvento"), dhEvento},               {QStringLiteral("orgao"), orgao},
        {QStringLiteral("SeqEvento"), QString::number(seqEvento)}, {QStringLiteral("correcao"), correcao},
        {QStringLiteral("lote"), QStringLiteral("0")},        {QStringLiteral("fuso"), fuso}};
    QList<QPair<QString, QString>> campos;
    QStringList linhas;
    for (const auto &par : todos) {
        // An empty value is left out of both the fields and the "arquivo" text, so the two hold
        // the same names.
        if (par.second.isEmpty())
            continue;
        campos << par;
        linhas << par.first + u'=' + par.second;
    }
    // Added after the loop, so the text does not contain itself.
    campos.append({QStringLiteral("arquivo"), linhas.join(QStringLiteral("\r\n"))});
    return campos;
}

// Writes one name=value line for each pair, with only the values encoded. Empty values get no
// line: the two copy addresses are empty here and so do not appear, and an empty `email` would
// drop its line too.
QString CorpoEmailCCe(const QString &email, const QString &chave)
{
    const QList<QPair<QString, QString>> pares{
        {QStringLiteral("DOCUMENTO"), QStringLiteral("CCE")},
        {QStringLiteral("EmailDestinatario"), email},
        {QStringLiteral("ChaveNota"), chave},
        {QStringLiteral("EmailCCo"), QString()},
        {QStringLiteral("EmailCC"), QString()},
        {QStringLiteral("Assunto"), QStringLiteral("Envio de Nota Fiscal Eletrônica")},
        {QStringLiteral("Texto"), QStringLiteral("Segue em anexo o XML da Carta de Correção Eletrônica")},
        {QStringLiteral("AnexaPDF"), QStringLiteral("1")}};
    QStringList linhas;
    for (const auto &[nome, valor] : pares)
        if (!valor.isEmpty())
            linhas << nome + u'=' + EncodeUrlValueKeepingMarks(valor);
    return linhas.join(QStringLiteral("\r\n"));
}

// Splits a line at the delimiter, which may also stand inside a quoted field: with '|', "a|b"|c in
// the line gives a|b and c. The result has at least one field; an empty line gives one empty
// field.
QStringList CamposDaLinhaEvento(const QString &linha, QChar delimitador)
{
    QStringList campos;
    qsizetype i = 0;
    while (true) {
        QString campo;
        if (i < linha.size() && linha.at(i) == u'"') {
            const qsizetype fim = linha.indexOf(u'"', i + 1);
            // Quotes count only when the closing one is followed by the delimiter or the end of
            // the line. Otherwise they are ordinary text, and the field is cut at the next
            // delimiter with its quotes kept.
            if (fim >= 0 && (fim + 1 == linha.size() || linha.at(fim + 1) == delimitador)) {
                campos << linha.mid(i + 1, fim - i - 1);
                if (fim + 1 == linha.size())
                    return campos;
                // Steps over the closing quote and the delimiter. If the line ends there, the next
                // round adds an empty last field.
                i = fim + 2;
                continue;
            }
        }
        const qsizetype fim = linha.indexOf(delimitador, i);
        if (fim < 0) {
            campos << linha.mid(i);
            return campos;
        }
        campos << linha.mid(i, fim - i);
        i = fim + 1;
    }
}

// Reads the leading yyyy-mm-dd and ignores what follows, such as the time. The pattern alone is
// not enough: 2021-02-30 matches it but is no valid QDate, and so throws like text of another
// form.
QDate DataDoEvento(const QString &dataHora)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = forma.match(dataHora.trimmed());
    const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!d.isValid())
        throw Exception(QStringLiteral("'%1' não é uma data válida").arg(dataHora));
    return d;
}

// Turns the reply into events, one for each line with at least seven fields. Shorter lines belong
// to the XML of the event before; with no event yet, or when blank, they are skipped.
QList<EventoNFe> LeEventosNFe(const QString &resposta, const QString &delimitador)
{
    // Only the first character of the delimiter counts; an empty one means '|'.
    const QChar d = delimitador.isEmpty() ? QChar(u'|') : delimitador.at(0);
    constexpr int CamposDoEvento = 7; // handle, date, type, protocol, situation, reason, XML
    QList<EventoNFe> eventos;
    // The pair CR LF stands first in the pattern, so it is taken as one break and leaves no empty
    // line between.
    for (const QString &linha : resposta.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QStringList f = CamposDaLinhaEvento(linha, d);
        if (f.size() < CamposDoEvento) {
            // The XML of the event before went on over this line.
            if (!eventos.isEmpty() && !linha.trimmed().isEmpty())
                eventos.last().xml += u'\n' + QString(linha).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
            continue;
        }
        EventoNFe e;
        bool ok = false;
        e.handle = f.at(0).trimmed().toDouble(&ok);
        // A bad number, like a bad date below, ends the reading of the whole reply; the events
        // read so far are not returned.
        if (!ok)
            throw Exception(QStringLiteral("'%1' não é um número válido").arg(f.at(0)));
        e.data = DataDoEvento(f.at(1));
        e.tipo = f.at(2);
        e.protocolo = f.at(3);
        e.situacao = f.at(4);
        e.motivo = f.at(5);
        // The XML may itself contain the delimiter, so all fields from the seventh on are joined
        // again: of nine fields, the last three form the XML. The CDATA marks are removed here and
        // in the continuation lines because the section may open on one line and close on another.
        e.xml = f.mid(6).join(d).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
        eventos << e;
    }
    return eventos;
}

// The checks run in order and the first that fails fills `recusa`, so the user sees one message at
// a time. When all pass, `recusa` is left untouched.
bool VerificaInutilizacao(const QString &serie, const QString &numeroInicial, const QString &numeroFinal,
                          const QString &justificativa, RecusaInutilizacao &recusa)
{
    // Returns false so that a check can refuse and leave in one statement.
    const auto recusa_ = [&recusa](const char *texto, bool aviso = false) {
        recusa = {QString::fromUtf8(texto), aviso};
        return false;
    };
    if (numeroInicial.trimmed().isEmpty())
        return recusa_("O Campo faixa inicial deve ser preenchido!");
    if (numeroFinal.trimmed().isEmpty())
        return recusa_("O Campo faixa final deve ser preenchido!");
    if (serie.trimmed().isEmpty())
        return recusa_("O Campo Série deve ser preenchido!");
    // Compared as numbers, since as text "10" would come before "9". Equal ends are accepted, for
    // a range of one number. This is the one refusal marked as a warning.
    if (numeroFinal.trimmed().toLongLong() < numeroInicial.trimmed().toLongLong())
        return recusa_("O campo faixa inicial não pode ser maior que o campo faixa final!", true);
    if (justificativa.size() < 15)
        return recusa_("O Campo motivo deve ser preenchido e ter mais de 15 caracteres!");
    return true;
}

// Gives the text after the second comma: "a,b,c, d" becomes "c, d". With a single comma it is the
// text after that one, and with none the whole reply.
QString MensagemRecusaInutilizacao(const QString &resposta)
{
    return DepoisDe(DepoisDe(resposta, u','), u',');
}

// Splits the reply into protocol and message. "123|OK,Done" becomes "123 OK,Done": the protocol is
// 123, and the message is what follows the comma, "Done". A reply with no separator is all
// protocol, with an empty message.
QPair<QString, QString> LeRetornoInutilizacao(const QString &resposta)
{
    QString t = resposta.trimmed();
    t.replace(u'|', u' ').replace(u';', u' ');
    const qsizetype branco = t.indexOf(u' ');
    const QString protocolo = branco < 0 ? t : t.left(branco);
    t = branco < 0 ? QString() : t.mid(branco + 1);
    return {protocolo, DepoisDe(t, u',').trimmed()};
}

bool RespostaDeErroCadastro(const QString &resposta)
{
    return resposta.contains(QLatin1String("EXCEPTION")) || resposta.contains(QLatin1String("EspdManNFeException"));
}

QString MotivoDoErroCadastro(QString resposta)
{
    // The longer name has to go first: removing EXCEPTION without regard to case would cut it down
    // to "EspdManNFe", which would then stay in the message.
    for (const char *marca : {"EspdManNFeException", "EXCEPTION", "|", ";"})
        resposta.remove(QLatin1String(marca), Qt::CaseInsensitive);
    return resposta.trimmed();
}

// Expects the digits alone: "13010111" becomes "13010-111". A text shorter than five characters
// comes back unchanged.
QString CepFormatado(const QString &cep)
{
    return cep.size() >= 5 ? QString(cep).insert(5, u'-') : cep;
}

QString SoDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// Reads the status and one block for each registration found. A caller has to look at cStat and at
// the number of blocks, since both may be empty.
CadastroLido LeCadastroSefaz(const QString &xml)
{
    CadastroLido lido;
    pugi::xml_document doc;
    try {
        XmlParse(doc, xml.toUtf8());
    } catch (const Exception &) {
        return lido; // no cStat: no registration data
    }
    lido.cStat = TextoDe(doc, "cStat").trimmed();
    lido.xMotivo = TextoDe(doc, "xMotivo").trimmed();
    // Starts at the first infCad and goes on through its siblings, so several registrations of one
    // taxpayer each give a block. The test below skips the other nodes between them.
    for (pugi::xml_node no = Descendente(doc, "infCad"); no; no = no.next_sibling()) {
        if (no.type() != pugi::node_element || XmlLocalName(no) != QLatin1String("infCad"))
            continue;
        CadastroLido::Bloco b;
        TXMLCadastro &x = b.dados;
        x.SituacaoCadastro = TextoDe(no, "cSit").trimmed();
        x.Nome = TextoDe(no, "xNome");
        x.Fantasia = TextoDe(no, "xFant");
        x.CNPJ = TextoDe(no, "CNPJ").trimmed();
        x.IE = TextoDe(no, "IE").trimmed();
        x.UF = TextoDe(no, "UF").trimmed();
        x.RegimeApuracao = TextoDe(no, "xRegApur");
        x.CNAE = TextoDe(no, "CNAE").trimmed();
        // temEndereco tells a registration without an address from one whose address fields are
        // empty. The fields are searched below `ender` only.
        if (const pugi::xml_node ender = Descendente(no, "ender")) {
            b.temEndereco = true;
            const QString complemento = TextoDe(ender, "xCpl");
            // The complement brings its own comma, so a street without one ends without a stray ",
            // ": "Rua A" and "Sala 2" give "Rua A, Sala 2".
            x.Endereco = TextoDe(ender, "xLgr") + (complemento.isEmpty() ? QString() : QStringLiteral(", ") + complemento);
            x.Numero = TextoDe(ender, "nro");
            x.Bairro = TextoDe(ender, "xBairro");
            x.Cidade = TextoDe(ender, "xMun");
            x.CEP = TextoDe(ender, "CEP").trimmed();
            b.cMun = TextoDe(ender, "cMun").trimmed();
        }
        lido.blocos << b;
    }
    return lido;
}
