/*
 * Turns the invoices of shipping lists into queued notifications and builds the expedition file in
 * a layout's format. On the carrier side, invoices are grouped into messages, each message becomes
 * one notification per address, and the whole run goes to notificar in one call. On the file side,
 * arquivoExpedicao picks a writer by the layout letter; the writer takes each value through a rule
 * chosen by the field's description and mask. Mask functions throw a plain QString, which
 * arquivoExpedicao turns into ErroFormatoExpedicao using the field name that Escritor recorded
 * last.
 */
#include "fiscaldocs/nfe/ExpedicaoNFe.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cmath>

namespace expedicao {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kContinua = QStringLiteral("CONTINUE...");
constexpr int kNotasPorMensagem = 10;

// Ids travel as double. Fixed notation with no decimals keeps 12345678 as "12345678"; the default
// format of QString::number would give "1.23457e+07".
QString numeroSimples(double numero)
{
    return QString::number(numero, 'f', 0);
}

} // namespace

// Weight and total arrive as finished text and are copied unchanged. The doubled line end leaves a
// blank line after each block, so the next block or the CONTINUE mark starts clear of it.
QString blocoNotaTransportadora(const NotaTransportadora &nota)
{
    return QStringLiteral("     Pedido: ") + nota.pedido + kCrLf + QStringLiteral("     Nota: ") + nota.nota + kCrLf +
           QStringLiteral("     Data: ") + nota.emissao.toString(QStringLiteral("dd/MM/yyyy")) + kCrLf +
           QStringLiteral("     Chave de Acesso: ") + nota.chaveAcesso + kCrLf + QStringLiteral("     Peso Bruto: ") +
           nota.pesoBruto + QStringLiteral(" Kg ") + kCrLf + QStringLiteral("     Valor Total: R$ ") + nota.valorTotal +
           kCrLf + kCrLf;
}

// Only neighbours are compared, so the invoices of one shipping list must stand together in
// `notas`; the carrier is taken from the first invoice of each message. With 23 invoices of one
// list the messages hold 10, 10 and 3, and the first two end with the mark.
QList<MensagemTransportadora> mensagensTransportadora(const QList<NotaTransportadora> &notas)
{
    QList<MensagemTransportadora> mensagens;
    int naMensagem = 0;
    for (qsizetype i = 0; i < notas.size(); ++i) {
        const NotaTransportadora &nota = notas[i];
        if (naMensagem == 0)
            mensagens.append({nota.romaneio, nota.transportadora, {}});
        mensagens.last().listaNotas += blocoNotaTransportadora(nota);
        ++naMensagem;
        // Looking ahead is what keeps the mark off a list of exactly ten: at the tenth invoice no
        // further one of that list follows, so the message just closes.
        const bool mesmaLista = i + 1 < notas.size() && notas[i + 1].romaneio == nota.romaneio;
        if (naMensagem == kNotasPorMensagem && mesmaLista)
            mensagens.last().listaNotas += kContinua;
        // Zero makes the next invoice open a new message, either because the list changed or
        // because this message is full.
        if (!mesmaLista || naMensagem == kNotasPorMensagem)
            naMensagem = 0;
    }
    return mensagens;
}

TListaNotificacoes notificacoesTransportadora(const MensagemTransportadora &mensagem,
                                              const DadosEmailTransportadora &dados, const QString &chave,
                                              double codigoEmpresa)
{
    const QList<TTag> cabecalho{{QStringLiteral("<placa_veiculo>"), dados.placaVeiculo},
                                {QStringLiteral("<sequencial_romaneio>"), numeroSimples(mensagem.romaneio)},
                                {QStringLiteral("<razao_social_empresa>"), dados.razaoSocialEmpresa},
                                {QStringLiteral("<razao_social_transportadora>"), dados.razaoSocialTransportadora}};
    const QString assunto = SubstituiVariavelMensagem(cabecalho, dados.assunto);
    // The header placeholders are filled first and the invoice list last, so text inside the list
    // is never searched for header placeholders. The subject gets the header values only.
    const QString texto = SubstituiVariavelMensagem({{QStringLiteral("<lista_dados_notas>"), mensagem.listaNotas}},
                                                    SubstituiVariavelMensagem(cabecalho, dados.mensagem));
    TListaNotificacoes lista;
    // Without addresses the result is an empty list, and the message adds nothing to the run.
    for (const QString &destino : dados.destinos) {
        auto n = std::make_shared<TNotificacoes>();
        n->idProcesso = dados.idProcesso;
        n->remetente = dados.remetente;
        n->destinatario = destino;
        n->assunto = assunto;
        n->mensagem = texto;
        n->tabela = QStringLiteral("KAVRO_NFE.NOTA_FISCAL");
        n->chave = chave;
        n->codigoEmpresa = codigoEmpresa;
        lista << n;
    }
    return lista;
}

bool enfileirarMensagensTransportadora(
    const QList<MensagemTransportadora> &mensagens,
    const std::function<DadosEmailTransportadora(const MensagemTransportadora &)> &dadosDe, const QString &chave,
    double codigoEmpresa)
{
    // Everything is collected before the single notificar call, so an exception from `dadosDe`
    // leaves the queue untouched. `dadosDe` is called once per message, in order.
    TListaNotificacoes todas;
    for (const MensagemTransportadora &m : mensagens)
        todas << notificacoesTransportadora(m, dadosDe(m), chave, codigoEmpresa);
    return notificar(todas);
}

// ---- Masks -----------------------------------------------------------------

QString formatarNumero(const QString &mascaraOriginal, double numero)
{
    QString mascara = mascaraOriginal;
    // From here on the point is the only decimal mark; the original mask is kept to decide at the
    // end whether a comma is written. The FM prefix is dropped and takes no width.
    mascara.replace(QLatin1Char(','), QLatin1Char('.')).remove(QStringLiteral("FM"), Qt::CaseInsensitive);
    const qsizetype ponto = mascara.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? mascara : mascara.left(ponto);
    const QString decimal = ponto < 0 ? QString() : mascara.mid(ponto + 1);
    static const QRegularExpression digitos(QStringLiteral("^[09]*$"));
    if (!digitos.match(inteira).hasMatch() || !digitos.match(decimal).hasMatch() || mascara.count(QLatin1Char('.')) > 1)
        throw QStringLiteral("Máscara numérica inválida: %1").arg(mascaraOriginal);

    // Rounding comes before the width check, so the carry counts: 99.996 by "99.00" becomes
    // "100.00", whose three integer digits no longer fit two places.
    const QString absoluto = QString::number(std::fabs(numero), 'f', static_cast<int>(decimal.size()));
    QString parteInteira = absoluto.section(QLatin1Char('.'), 0, 0);
    const QString parteDecimal = absoluto.section(QLatin1Char('.'), 1, 1);
    // The first 0 makes its own place and every integer place to its right mandatory: in "9099" it
    // stands at index 1, so the minimum is 3 digits and 7 is written "007".
    const qsizetype primeiroZero = inteira.indexOf(QLatin1Char('0'));
    const qsizetype minimo = primeiroZero < 0 ? 0 : inteira.size() - primeiroZero;
    // A zero integer part is dropped when no integer place is mandatory: 0.5 by "999,00" gives
    // ",50", while "990,00" gives "0,50".
    if (parteInteira == QLatin1String("0") && minimo == 0 && !decimal.isEmpty())
        parteInteira.clear();
    // A number too wide does not throw: the result is a run of # one longer than the mask, which
    // the caller receives as ordinary text.
    if (parteInteira.size() > inteira.size())
        return QString(mascara.size() + 1, QLatin1Char('#'));
    parteInteira = parteInteira.rightJustified(minimo, QLatin1Char('0'));
    if (parteInteira.isEmpty() && decimal.isEmpty())
        parteInteira = QStringLiteral("0");
    // The sign is left out when the number rounds to zero: with two decimals the limit is 0.005,
    // so -0.001 is written without a minus.
    QString texto = (numero < 0 && std::fabs(numero) >= std::pow(10.0, -decimal.size()) / 2 ? QStringLiteral("-")
                                                                                             : QString()) +
                    parteInteira + (ponto < 0 ? QString() : QStringLiteral(".") + parteDecimal);
    texto = texto.rightJustified(mascara.size(), QLatin1Char(' '), true).trimmed();
    if (mascaraOriginal.contains(QLatin1Char(',')))
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

// The mask counts only by its length; its characters are not read. "AB" by a five-character mask
// gives "AB" and three blanks, and "ABCDEFG" is cut to "ABCDE".
QString formatarTexto(const QString &mascara, const QString &valor)
{
    const QString texto = valor.isEmpty() ? QStringLiteral(" ") : valor;
    return texto.leftJustified(mascara.size(), QLatin1Char(' '), true);
}

namespace {

// Each form must match the whole trimmed text, so the three cover a date with seconds, with
// minutes only, or alone (midnight). The result is an invalid date when none fits, and callers
// must test it.
QDateTime lerDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const QString &forma : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"),
                                 QStringLiteral("dd/MM/yyyy")}) {
        const QDateTime d = QDateTime::fromString(t, forma);
        if (d.isValid())
            return d;
    }
    return {};
}

// Writes a date by a mask whose tokens are given in `tokens` (longest first)
// with their Qt forms; every other character is copied.
QString porTokens(const QDateTime &d, const QString &mascara, const QList<std::pair<QString, QString>> &tokens)
{
    QString saida;
    for (qsizetype i = 0; i < mascara.size();) {
        bool achou = false;
        for (const auto &[token, forma] : tokens)
            if (mascara.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
                saida += d.toString(forma);
                i += token.size();
                achou = true;
                break;
            }
        if (!achou)
            saida += mascara[i++];
    }
    return saida;
}

// The workstation's date-time pattern letters (dd, mm, yyyy, hh, nn, ss).
QString formatarDataHoraLocal(const QDateTime &d, const QString &mascara)
{
    // Here mm is the month and nn the minutes, while Qt writes the month as MM and the minutes as
    // mm; the pairs make that switch.
    static const QList<std::pair<QString, QString>> tokens{
        {QStringLiteral("yyyy"), QStringLiteral("yyyy")}, {QStringLiteral("yy"), QStringLiteral("yy")},
        {QStringLiteral("dd"), QStringLiteral("dd")},     {QStringLiteral("mm"), QStringLiteral("MM")},
        {QStringLiteral("hh"), QStringLiteral("HH")},     {QStringLiteral("nn"), QStringLiteral("mm")},
        {QStringLiteral("ss"), QStringLiteral("ss")}};
    return porTokens(d, mascara, tokens);
}

// The shape is tested first because lerDataHora also accepts a text with a time, which must not
// count as a plain date here. A well-shaped but impossible date such as 31/02/2024 still gives
// false.
bool lidoComoData(const QString &texto, QDateTime &data)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (!forma.match(texto.trimmed()).hasMatch())
        return false;
    data = lerDataHora(texto);
    return data.isValid();
}

// An edit mask: 9, 0, # and the letter places take the value's characters in
// turn (a blank once it runs out); any other character is written as it is
// and skipped in the value when the value holds it there.
QString mascaraEdicao(const QString &mascara, const QString &valor)
{
    static const QString posicoes = QStringLiteral("90#LlAaCc");
    QString saida;
    qsizetype j = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar m = mascara[i];
        // A backslash makes the next mask character literal, even a 9 or a 0, and takes nothing
        // from the value.
        if (m == QLatin1Char('\\') && i + 1 < mascara.size()) {
            saida += mascara[++i];
            continue;
        }
        if (posicoes.contains(m)) {
            saida += j < valor.size() ? valor[j++] : QLatin1Char(' ');
            continue;
        }
        saida += m;
        if (j < valor.size() && valor[j] == m)
            ++j;
    }
    return saida;
}

// Dates must leave here in day/month/year form, since lidoComoData and lerDataHora recognise them
// by that text. A date-time at midnight loses its time and so passes as a plain date; a null
// becomes an empty text.
QString textoDoValor(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return v.toString();
}

bool comeca(const QString &texto, const char *inicio)
{
    return texto.startsWith(QLatin1String(inicio));
}

// A null prints as one blank under a mask that starts with 9 and as zero under any other: "0000"
// gives "0000". Callers that trim turn the blank into an empty column.
QString valorNumerico(const CampoExpedicao &campo, const QVariant &v)
{
    if (v.isNull() && comeca(campo.mascara, "9"))
        return QStringLiteral(" ");
    return formatarNumero(campo.mascara, v.isNull() ? 0.0 : v.toDouble());
}

// The last step of both rules for a non-numeric value: a date is written by
// the mask; else, when `editar`, a mask with a 9 shapes the text.
QString finalizar(const CampoExpedicao &campo, const QString &resultado, bool editar)
{
    QDateTime data;
    // The test looks at the text, not at the column's type, and comes before the edit mask so that
    // a date is written by its date pattern.
    if (lidoComoData(resultado, data))
        return formatarDataHoraLocal(data, campo.mascara);
    if (editar && campo.mascara.contains(QLatin1Char('9')) && !comeca(campo.descricao, "Texto Fixo"))
        return mascaraEdicao(campo.mascara, resultado);
    return resultado;
}

// The order of the tests matters. Fixed text takes its content from the mask and ignores the
// column; a description starting with "Data" is settled before the search for "HORA", so one
// holding both words follows the date branch. A mask starting with 0 or 9 makes a text column a
// number, with empty counting as 0: "7" by "0000" gives "0007".
QString regraCompleta(const CampoExpedicao &campo, const QVariant &v)
{
    if (campo.numerico)
        return valorNumerico(campo, v);
    const QString texto = textoDoValor(v);
    if (comeca(campo.descricao, "Texto Fixo"))
        return finalizar(campo, campo.mascara, true);
    if (comeca(campo.descricao, "Data"))
        return finalizar(campo, texto, true);
    if (campo.descricao.toUpper().contains(QLatin1String("HORA")))
        return finalizar(campo, formatarData(texto, campo.mascara), true);
    if (comeca(campo.mascara, "0") || comeca(campo.mascara, "9"))
        // A number already shaped by its mask is not shaped again.
        return formatarNumero(campo.mascara, texto.isEmpty() ? 0.0 : texto.toDouble());
    return finalizar(campo, formatarTexto(campo.mascara, texto), true);
}

// The rule for separated layouts: ordinary text is neither padded nor cut to the mask, and its
// commas become points. A "Zeros" field writes its mask as a constant, except outside type T when
// the description also holds "HORA", where the column is read as a time.
QString regraCurta(const CampoExpedicao &campo, const QVariant &v, const QString &tipo, QChar separador)
{
    if (campo.numerico)
        return valorNumerico(campo, v);
    const bool tipoT = tipo == QLatin1String("T");
    const QString texto = textoDoValor(v);
    const bool hora = campo.descricao.toUpper().contains(QLatin1String("HORA"));
    const bool zeros = comeca(campo.descricao, "Zeros");
    QString resultado;
    // Outside type T a separator inside the constant becomes a blank, since it would otherwise
    // split the field into two columns.
    if (comeca(campo.descricao, "Texto Fixo"))
        resultado = tipoT ? campo.mascara : QString(campo.mascara).replace(separador, QLatin1Char(' '));
    else if (zeros && (tipoT || !hora))
        resultado = campo.mascara;
    else if (hora)
        resultado = formatarData(texto, campo.mascara);
    else
        resultado = QString(texto).replace(QLatin1Char(','), QLatin1Char('.'));
    // Type T skips the edit mask but still has dates rewritten. Its commas are replaced after this
    // step because the date mask can bring in new ones.
    resultado = finalizar(campo, resultado, !tipoT);
    if (tipoT)
        resultado.replace(QLatin1Char(','), QLatin1Char('.'));
    return resultado;
}

// Remembers which field is being written, for the error report. It holds a reference to the
// caller's fields, so it must not outlive them.
struct Escritor
{
    const QList<CampoExpedicao> &campos;
    QString campoAtual;

    // Writers fetch a field through here before formatting its value, so a throw finds the right
    // name in `campoAtual`. Positions are shown from 1: index 0 reads "1 - " and the description.
    const CampoExpedicao &campo(qsizetype p)
    {
        campoAtual = QString::number(p + 1) + QStringLiteral(" - ") + campos[p].descricao;
        return campos[p];
    }
};

QChar separadorDoTipo(const QString &tipo)
{
    if (tipo == QLatin1String("P"))
        return QLatin1Char(';');
    if (tipo == QLatin1String("I"))
        return QLatin1Char('|');
    return QLatin1Char(',');
}

QString texto(Escritor &e, const QString &tipo, const QList<QList<QVariant>> &linhas)
{
    QString saida;
    for (const auto &linha : linhas) {
        for (qsizetype p = 0; p < e.campos.size(); ++p) {
            const CampoExpedicao &c = e.campo(p);
            // A row shorter than the layout is filled up with nulls, so each line still carries
            // all its fields.
            const QVariant v = p < linha.size() ? linha[p] : QVariant();
            if (tipo == QLatin1String("F"))
                saida += regraCompleta(c, v);
            else if (p == 0 && tipo != QLatin1String("T"))
                saida += regraCompleta(c, v).trimmed();
            else
                saida += (p == 0 ? QString() : QString(separadorDoTipo(tipo))) +
                         regraCurta(c, v, tipo, separadorDoTipo(tipo)).trimmed();
        }
        saida += kCrLf;
    }
    return saida;
}

// The line of descriptions is written even when there are no rows. Numbers are not trimmed, so a
// null under a mask starting with 9 stays one blank.
QString csv(Escritor &e, const QList<QList<QVariant>> &linhas)
{
    QStringList nomes;
    for (const CampoExpedicao &c : e.campos)
        nomes << c.descricao;
    QString saida = nomes.join(QLatin1Char(';')) + kCrLf;
    for (const auto &linha : linhas) {
        QStringList valores;
        for (qsizetype p = 0; p < e.campos.size(); ++p) {
            const CampoExpedicao &c = e.campo(p);
            const QString v = regraCompleta(c, p < linha.size() ? linha[p] : QVariant());
            valores << (c.numerico ? v : v.trimmed());
        }
        saida += valores.join(QLatin1Char(';')) + kCrLf;
    }
    return saida;
}

QByteArray json(Escritor &e, const QList<QList<QVariant>> &linhas)
{
    // The ordered variant keeps the keys in layout order; the default JSON object would sort them
    // by name. Fields with the same description share one key, and the later value replaces the
    // earlier.
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const auto &linha : linhas) {
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (qsizetype p = 0; p < e.campos.size(); ++p) {
            const CampoExpedicao &c = e.campo(p);
            const QVariant v = p < linha.size() ? linha[p] : QVariant();
            const std::string nome = c.descricao.toStdString();
            // Numbers stay JSON numbers and their mask is not applied; a null becomes 0.
            if (c.numerico) {
                objeto[nome] = v.isNull() ? 0.0 : v.toDouble();
                continue;
            }
            QString t = comeca(c.descricao, "Texto Fixo") ? c.mascara : textoDoValor(v);
            QDateTime data;
            if (lidoComoData(t, data))
                t = formatarDataHoraLocal(data, c.mascara);
            objeto[nome] = t.toStdString();
        }
        lista.push_back(std::move(objeto));
    }
    return QByteArray::fromStdString(lista.dump());
}

} // namespace

// An empty text is no date and throws, so a null column that reaches this function stops the whole
// file.
QString formatarData(const QString &texto, const QString &mascaraOriginal)
{
    const QDateTime d = lerDataHora(texto);
    if (!d.isValid())
        throw QStringLiteral("Data inválida: %1").arg(texto);
    // HH24 must precede HH: otherwise 14:05 by "HH24:MI" would give "1424:05", the 24 being copied
    // as plain text.
    static const QList<std::pair<QString, QString>> tokens{
        {QStringLiteral("HH24"), QStringLiteral("HH")}, {QStringLiteral("YYYY"), QStringLiteral("yyyy")},
        {QStringLiteral("HH12"), QStringLiteral("hh")}, {QStringLiteral("YY"), QStringLiteral("yy")},
        {QStringLiteral("MM"), QStringLiteral("MM")},   {QStringLiteral("DD"), QStringLiteral("dd")},
        {QStringLiteral("MI"), QStringLiteral("mm")},   {QStringLiteral("SS"), QStringLiteral("ss")},
        {QStringLiteral("HH"), QStringLiteral("hh")}};
    return porTokens(d, QString(mascaraOriginal).replace(QLatin1Char(','), QLatin1Char('.')), tokens);
}

// Also the gate for arquivoExpedicao: an empty extension means no file. The letters are compared
// exactly, so a lower-case one has no extension.
QString extensaoLayout(const QString &tipo)
{
    if (tipo == QLatin1String("F") || tipo == QLatin1String("P") || tipo == QLatin1String("I") ||
        tipo == QLatin1String("T"))
        return QStringLiteral(".txt");
    if (tipo == QLatin1String("J"))
        return QStringLiteral(".json");
    if (tipo == QLatin1String("E"))
        return QStringLiteral(".csv");
    return {};
}

std::optional<QByteArray> arquivoExpedicao(const QString &tipo, const QList<CampoExpedicao> &campos,
                                           const QList<QList<QVariant>> &linhas)
{
    const QString extensao = extensaoLayout(tipo);
    if (extensao.isEmpty())
        return std::nullopt;
    // Declared outside the try so that the handler can still read the field reached when the mask
    // function threw.
    Escritor e{campos, {}};
    try {
        if (tipo == QLatin1String("J"))
            return json(e, linhas);
        // The text and CSV forms are encoded as Latin-1, one byte per character, so column widths
        // in characters are also widths in bytes; the JSON form stays UTF-8.
        if (tipo == QLatin1String("E"))
            return csv(e, linhas).toLatin1();
        return texto(e, tipo, linhas).toLatin1();
    } catch (const QString &mensagem) {
        throw ErroFormatoExpedicao{e.campoAtual, mensagem};
    }
}

TListaNotificacoes notificacoesExpedicao(const DadosEmailExpedicao &dados, const QString &caminhoArquivo,
                                         double idNotaFiscal, double codigoEmpresa)
{
    const QList<TTag> pedido{{QStringLiteral("<NUMERO_PEDIDO>"), dados.numeroPedido}};
    // One attachment object is shared by all the notifications, so a change made through one of
    // them shows in the others.
    auto anexo = std::make_shared<TAnexo>();
    anexo->nomeArquivo = QFileInfo(caminhoArquivo).fileName();
    anexo->caminhoArquivo = caminhoArquivo;
    TListaNotificacoes lista;
    for (const QString &endereco : dados.enderecos) {
        auto n = std::make_shared<TNotificacoes>();
        // The same process whose default sender the AutoTextoExpedicao statement reads; the two
        // must change together.
        n->idProcesso = 7;
        n->remetente = dados.remetente;
        n->destinatario = endereco;
        n->assunto = SubstituiVariavelMensagem(pedido, dados.assunto);
        n->mensagem = SubstituiVariavelMensagem(pedido, dados.mensagem);
        n->tabela = QStringLiteral("KAVRO_NFE.NOTA_FISCAL");
        n->chave = numeroSimples(idNotaFiscal);
        n->codigoEmpresa = codigoEmpresa;
        n->ListaAnexos << anexo;
        lista << n;
    }
    return lista;
}

} // namespace expedicao
