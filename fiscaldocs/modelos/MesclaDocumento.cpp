/*
 * Merges one row of values into the body XML of an ODT or DOCX package and rewrites that single
 * part. The package is opened once to tell its format by the parts it holds and again to be
 * changed; the XML is parsed, walked for paragraphs and serialised. Each paragraph is flattened
 * into one string in which every character remembers its text node, and that is how a replacement
 * finds its way back into the tree. Errors are thrown as Exception, and until zip_close succeeds
 * the file on disk keeps its old content.
 */
#include "fiscaldocs/modelos/MesclaDocumento.h"

#include "platform/types/Exception.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stands in the paragraph's text for a tab, a line break or a space element:
// it belongs to no run and cannot occur in XML text.
constexpr QChar Barreira(u'\0');

// Discarding closes the archive without writing, so a Zip unwound by an exception drops its
// pending changes.
struct FechaZip {
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;

Zip abreZip(const QString &arquivo, int modo)
{
    int erro = 0;
    Zip z(zip_open(QFile::encodeName(arquivo).constData(), modo, &erro));
    if (!z)
        throw Exception(QStringLiteral("O arquivo %1 não é um documento válido.").arg(arquivo));
    return z;
}

// The size comes from the archive's directory and the read must give exactly that many bytes, so a
// short read or an error (-1) throws and no cut XML reaches the merge. The entry is closed before
// that test, which keeps the throw from leaking it.
QByteArray leParte(zip_t *z, const QString &arquivo, const QString &parte)
{
    const QByteArray nome = parte.toUtf8();
    zip_stat_t info;
    zip_stat_init(&info);
    const zip_int64_t indice = zip_name_locate(z, nome.constData(), 0);
    zip_file_t *f = indice < 0 || zip_stat_index(z, zip_uint64_t(indice), 0, &info) != 0
                        ? nullptr
                        : zip_fopen_index(z, zip_uint64_t(indice), 0);
    if (!f)
        throw Exception(QStringLiteral("O documento %1 não tem a parte %2.").arg(arquivo, parte));
    QByteArray dados(qsizetype(info.size), Qt::Uninitialized);
    const zip_int64_t lidos = zip_fread(f, dados.data(), info.size);
    zip_fclose(f);
    if (lidos != zip_int64_t(info.size))
        throw Exception(QStringLiteral("Não foi possível ler a parte %2 do documento %1.").arg(arquivo, parte));
    return dados;
}

bool temParte(zip_t *z, const char *parte)
{
    return zip_name_locate(z, parte, 0) >= 0;
}

// The element names of a format: paragraphs, the elements whose text is the
// document's (DOCX keeps it only in w:t) and the elements that stand for a
// character of their own.
struct Vocabulario {
    std::vector<std::string> paragrafos;
    const char *texto; // null: every text node of the paragraph carries text
    std::vector<std::string> barreiras;
};

const Vocabulario &vocabulario(FormatoDocumento formato)
{
    static const Vocabulario odt{{"text:p", "text:h"}, nullptr, {"text:s", "text:tab", "text:line-break"}};
    static const Vocabulario docx{{"w:p"}, "w:t", {"w:tab", "w:br", "w:cr", "w:noBreakHyphen", "w:softHyphen"}};
    return formato == FormatoDocumento::ODT ? odt : docx;
}

bool contem(const std::vector<std::string> &nomes, const char *nome)
{
    for (const std::string &n : nomes)
        if (n == nome)
            return true;
    return false;
}

// The text of one paragraph as a string, each character knowing the text
// node it came from (-1 for a barrier).
struct TextoParagrafo {
    std::vector<pugi::xml_node> nos;
    QString texto;
    // Runs parallel to texto, one entry per UTF-16 unit, holding an index into nos. For two runs
    // "<<NO" and "ME>>" it is 0,0,0,0,1,1,1,1; a tab between them adds one -1.
    std::vector<int> dono;

    void adiciona(pugi::xml_node no)
    {
        const QString parte = QString::fromUtf8(no.value());
        nos.push_back(no);
        texto += parte;
        dono.insert(dono.end(), std::size_t(parte.size()), int(nos.size()) - 1);
    }
    void barreira()
    {
        texto += Barreira;
        dono.push_back(-1);
    }
};

bool ehTexto(pugi::xml_node no)
{
    return no.type() == pugi::node_pcdata || no.type() == pugi::node_cdata;
}

// Goes down through runs and spans in document order. In DOCX only text below a w:t counts, and
// dentroDeTexto carries that fact to the deeper levels; in ODT v.texto is null and text at each
// level counts.
void coleta(pugi::xml_node no, const Vocabulario &v, bool dentroDeTexto, TextoParagrafo &p)
{
    for (pugi::xml_node filho : no.children()) {
        if (ehTexto(filho)) {
            if (!v.texto || dentroDeTexto)
                p.adiciona(filho);
            continue;
        }
        if (filho.type() != pugi::node_element)
            continue;
        const char *nome = filho.name();
        if (contem(v.paragrafos, nome))
            continue; // a paragraph inside this one (a frame, a note) is merged on its own
        if (contem(v.barreiras, nome)) {
            p.barreira();
            continue;
        }
        coleta(filho, v, dentroDeTexto || (v.texto && std::string(nome) == v.texto), p);
    }
}

// Replaces the known placeholders of one paragraph, reading its text once.
void mesclaParagrafo(pugi::xml_node paragrafo, const Vocabulario &v, const ValoresLinha &valores)
{
    TextoParagrafo p;
    coleta(paragrafo, v, false, p);
    if (!p.texto.contains(QStringLiteral("<<")))
        return;
    std::vector<QString> novo(p.nos.size());
    const QString &t = p.texto;
    // When a name is unknown only one character is copied and the scan resumes at the next, so a
    // later start is still found: in "<<<NOME>>" the name at 0 is "<NOME", which fails, and the
    // one at 1 is "NOME", giving "<" plus the value.
    for (qsizetype i = 0; i < t.size();) {
        if (t.at(i) == u'<' && t.mid(i, 2) == QStringLiteral("<<")) {
            const qsizetype fim = t.indexOf(QStringLiteral(">>"), i + 2);
            if (fim > 0) {
                const QString nome = t.mid(i + 2, fim - i - 2);
                const auto valor = nome.contains(Barreira) ? valores.end() : valores.find(nome.toUpper());
                if (valor != valores.end()) {
                    // The value goes to the node that holds the first "<", and i jumps past ">>",
                    // so the value is never scanned and the rest of the placeholder is copied to
                    // no node.
                    novo[std::size_t(p.dono[std::size_t(i)])] += *valor;
                    i = fim + 2;
                    continue;
                }
            }
        }
        if (const int dono = p.dono[std::size_t(i)]; dono >= 0)
            novo[std::size_t(dono)] += t.at(i);
        ++i;
    }
    for (std::size_t n = 0; n < p.nos.size(); ++n) {
        pugi::xml_node no = p.nos[n];
        if (QString::fromUtf8(no.value()) == novo[n])
            continue;
        no.set_value(novo[n].toUtf8().constData());
        // Word drops the blanks at the ends of a w:t unless told to keep them.
        pugi::xml_node elemento = no.parent();
        if (v.texto && (novo[n].startsWith(u' ') || novo[n].endsWith(u' ')) && !elemento.attribute("xml:space"))
            elemento.append_attribute("xml:space") = "preserve";
    }
}

void mesclaNo(pugi::xml_node no, const Vocabulario &v, const ValoresLinha &valores)
{
    for (pugi::xml_node filho : no.children()) {
        if (filho.type() != pugi::node_element)
            continue;
        if (contem(v.paragrafos, filho.name()))
            mesclaParagrafo(filho, v, valores);
        // Paragraphs nested in a paragraph (frames, notes) are found here too.
        mesclaNo(filho, v, valores);
    }
}

} // namespace

QString ParteTextoDocumento(FormatoDocumento Formato)
{
    return Formato == FormatoDocumento::ODT ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml");
}

FormatoDocumento FormatoArquivoDocumento(const QString &Arquivo)
{
    const Zip z = abreZip(Arquivo, ZIP_RDONLY);
    if (temParte(z.get(), "content.xml"))
        return FormatoDocumento::ODT;
    if (temParte(z.get(), "word/document.xml"))
        return FormatoDocumento::DOCX;
    throw Exception(QStringLiteral("O arquivo %1 não é um documento ODT nem DOCX.").arg(Arquivo));
}

QByteArray LeParteArquivo(const QString &Arquivo, const QString &Parte)
{
    const Zip z = abreZip(Arquivo, ZIP_RDONLY);
    return leParte(z.get(), Arquivo, Parte);
}

QByteArray MesclaXmlDocumento(const QByteArray &Xml, FormatoDocumento Formato, const ValoresLinha &Valores)
{
    pugi::xml_document doc;
    // Whitespace-only nodes are kept because a span may hold just the blank between two words;
    // parse_full also keeps comments, processing instructions and the XML declaration as nodes.
    const unsigned opcoes = pugi::parse_full | pugi::parse_ws_pcdata;
    if (!doc.load_buffer(Xml.constData(), std::size_t(Xml.size()), opcoes, pugi::encoding_utf8))
        throw Exception(QStringLiteral("O texto do documento não é um XML válido."));
    mesclaNo(doc, vocabulario(Formato), Valores);
    std::ostringstream saida;
    // Raw output adds no indentation, which would become document text. A declaration that was
    // parsed is written from its node; the flag only stops pugixml from adding one of its own.
    doc.save(saida, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string texto = saida.str();
    return QByteArray(texto.data(), qsizetype(texto.size()));
}

void MesclaArquivoDocumento(const QString &Arquivo, const ValoresLinha &Valores)
{
    const FormatoDocumento formato = FormatoArquivoDocumento(Arquivo);
    const QString parte = ParteTextoDocumento(formato);
    Zip z = abreZip(Arquivo, 0);
    const QByteArray mesclado = MesclaXmlDocumento(leParte(z.get(), Arquivo, parte), formato, Valores);
    // The source reads the buffer until the archive is written by zip_close.
    zip_source_t *fonte = zip_source_buffer(z.get(), mesclado.constData(), zip_uint64_t(mesclado.size()), 0);
    const zip_int64_t indice = zip_name_locate(z.get(), parte.toUtf8().constData(), 0);
    // A successful replace hands the source to the archive, so it is freed here only when the
    // replace failed.
    if (!fonte || zip_file_replace(z.get(), zip_uint64_t(indice), fonte, 0) != 0) {
        if (fonte)
            zip_source_free(fonte);
        throw Exception(QStringLiteral("Não foi possível gravar o documento %1.").arg(Arquivo));
    }
    zip_set_file_compression(z.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 0);
    if (zip_close(z.get()) != 0)
        throw Exception(QStringLiteral("Não foi possível gravar o documento %1.").arg(Arquivo));
    // A successful zip_close has already freed the handle, so the deleter must not see it again;
    // after a failed one the handle is still ours and is discarded.
    z.release();
}
