/*
 * Sends HTTP requests through libcurl and gives back the reply or throws a transport error. send()
 * and sendForm() both pass to request(), which calls exchange() once for each hop and decides
 * itself whether a redirect may be followed and with which credentials. exchange() sets up a fresh
 * curl handle, collects headers and body through two callbacks and translates curl's failures into
 * messages cleared of secrets. An HTTP error status is an ordinary reply until the caller uses
 * raiseForStatus(). The free functions at the end encode bodies and URL parts and shorten
 * addresses for messages.
 */
#include "platform/net/HttpClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcNet, "valtrino.net", QtWarningMsg)

namespace {

// curl_global_init must run before other curl calls. call_once runs it a single time and makes
// other threads wait until it has finished.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters let unique_ptr release curl's objects on every way out, exceptions included.
struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};

// The form's parts as curl's MIME structure of the handle.
std::unique_ptr<curl_mime, MimeDeleter> mimeOf(CURL *h, const HttpForm &form)
{
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    for (const HttpFormPart &p : form) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_name(part, p.name.constData());
        if (p.isFile()) {
            // curl reads the file when the request goes and names the part
            // after its base name; one it cannot open ends the request here.
            const QByteArray path = QFile::encodeName(p.filePath);
            QFile file(p.filePath);
            // The file is opened here only to find out early whether it can be read; curl opens it
            // again by its path when sending.
            if (!file.open(QIODevice::ReadOnly) || curl_mime_filedata(part, path.constData()) != CURLE_OK)
                throw HttpTransportError(HttpTransportError::Kind::Other,
                                         QStringLiteral("O arquivo %1 não pôde ser lido para o envio.").arg(p.filePath),
                                         QStringLiteral("file part not readable"));
            curl_mime_type(part, p.mediaType.isEmpty() ? "application/octet-stream" : p.mediaType.constData());
        } else {
            // The length is passed, so a value may contain NUL bytes. curl copies the data into
            // the part.
            curl_mime_data(part, p.value.constData(), size_t(p.value.size()));
        }
    }
    return mime;
}

// The reply's body, up to the client's cap: past it the exchange is cut
// (curl ends it as a write error) and what came is dropped.
struct BodySink {
    QByteArray *body;
    qint64 maxBytes;
    // curl reports the cut only as a general write error; this flag lets exchange() tell the cap
    // from other failures.
    bool tooLarge = false;
};

size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    auto *sink = static_cast<BodySink *>(target);
    const qint64 bytes = qint64(size * count);
    // A body of exactly maxBytes passes. With a cap of 10 and 8 bytes held, a block of 3 makes 11
    // and is refused.
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        sink->body->clear();
        // Returning fewer bytes than were offered tells curl to stop the transfer.
        return 0;
    }
    sink->body->append(data, qsizetype(bytes));
    return size * count;
}

// Header lines of each reply; a status line starts a new reply (after a
// redirect or an interim 1xx), so only the final reply's headers stay.
size_t collectHeader(char *data, size_t size, size_t count, void *target)
{
    auto *reply = static_cast<HttpReply *>(target);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        reply->headers.clear();
        const QList<QByteArray> parts = line.split(' ');
        // For "HTTP/1.1 404 Not Found" the text starts after 8 + 3 characters and two blanks, at
        // 13, giving "Not Found". A status line of two parts has no reason.
        reply->reason = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2) : QByteArray();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Split at the first colon, so a value such as an address keeps its own. Repeated headers
        // stay as separate entries, in the order received.
        reply->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

// The colon must follow the name directly, so "Content-Type-Extra: x" does not count as
// "Content-Type". The size is tested first, which keeps the index in range.
bool startsWithName(const QByteArray &line, const QByteArray &name)
{
    return line.size() > name.size() && line[name.size()] == ':' && line.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// Groups curl's codes into the few kinds callers can act on. A reply over the cap does not come
// here, as exchange() handles it beforehand.
HttpTransportError::Kind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return HttpTransportError::Kind::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpTransportError::Kind::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpTransportError::Kind::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return HttpTransportError::Kind::Tls;
    default:
        return HttpTransportError::Kind::Other;
    }
}

QString messageOf(HttpTransportError::Kind kind, const QString &where, int timeoutMs)
{
    switch (kind) {
    case HttpTransportError::Kind::ConnectionRefused:
        return QStringLiteral("Conexão recusada por %1 (servidor não está online).").arg(where);
    case HttpTransportError::Kind::HostNotFound:
        return QStringLiteral("Servidor não encontrado: %1.").arg(where);
    case HttpTransportError::Kind::Timeout:
        // The address goes in last, so a percent escape inside it is not taken for a placeholder.
        return QStringLiteral("Tempo de espera esgotado (%1 ms) na comunicação com %2.").arg(timeoutMs).arg(where);
    case HttpTransportError::Kind::Tls:
        return QStringLiteral("Falha na conexão segura com %1: certificado do servidor não aceito.").arg(where);
    case HttpTransportError::Kind::RedirectRefused: // told where the redirect is read
    case HttpTransportError::Kind::ReplyTooLarge:   // told where the cap is known
    case HttpTransportError::Kind::Other:
        break;
    }
    return QStringLiteral("Falha na comunicação com %1.").arg(where);
}

// Removes every secret from a text of the transport (curl's own error text
// may quote parts of the request).
QString withoutSecrets(QString text, const QStringList &secrets)
{
    // Empty secrets are skipped because replacing an empty string would put "***" between all the
    // characters.
    for (const QString &secret : secrets)
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    return text;
}

// Uses a larger unit only when it divides evenly: 2097152 gives "2 MiB", 1572864 gives "1536 KiB"
// and 1500 gives "1500 bytes".
QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Scheme, host and port of an absolute address, the port filled in from the
// scheme when the address names none.
struct Origin {
    QString scheme;
    QString host;
    int port = -1;

    // An https address without a port equals the same host with :443. The port's default reads
    // scheme, so scheme has to stay declared before port.
    explicit Origin(const QUrl &url)
        : scheme(url.scheme().toLower())
        , host(url.host().toLower())
        , port(url.port(scheme == QLatin1String("https") ? 443 : 80))
    {
    }
    bool operator==(const Origin &) const = default;
};

// Other 3xx codes, such as 304, go back to the caller as ordinary replies.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// Returns the first entry of that name, whatever its case. A missing header and an empty one look
// alike to the caller.
QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Throws from 400 up, so a 3xx passes. Returning the reply itself allows the call to be chained.
const HttpReply &HttpReply::raiseForStatus() const
{
    if (status >= 400)
        throw HttpStatusError(status, body, reason);
    return *this;
}

// Trimming drops the blank left at the end when the server sent no reason.
HttpStatusError::HttpStatusError(int status, QByteArray body, QByteArray reason)
    : Exception(QStringLiteral("Erro HTTP %1 %2").arg(status).arg(QString::fromLatin1(reason)).trimmed())
    , status_(status)
    , body_(std::move(body))
{
}

HttpTransportError::HttpTransportError(Kind kind, QString message, QString detail)
    : Exception(std::move(message))
    , kind_(kind)
    , detail_(std::move(detail))
{
}

HttpClient::HttpClient()
{
    initCurlOnce();
}

void HttpClient::addRawHeader(const QByteArray &line)
{
    // A line break inside would let a value add header lines of its own.
    if (line.contains('\r') || line.contains('\n') || !line.contains(':'))
        throw Exception(QStringLiteral("Linha de cabeçalho HTTP inválida."));
    rawHeaders_.append(line);
}

void HttpClient::addHeader(const QByteArray &name, const QByteArray &value)
{
    // Goes through addRawHeader, so a line break in the name or value is refused there.
    addRawHeader(name + ": " + value);
}

// Basic and bearer credentials exclude each other: setting one clears the other, and the last call
// wins.
void HttpClient::setBasicAuth(const QString &user, const QString &password)
{
    user_ = user;
    password_ = password;
    bearer_.clear();
}

void HttpClient::setBearerToken(const QString &token)
{
    bearer_ = token;
    user_.clear();
    password_.clear();
}

void HttpClient::clearAuth()
{
    user_.clear();
    password_.clear();
    bearer_.clear();
}

// Performs a single request without following redirects. With Credentials::Withheld it leaves out
// the user, password and token and also the caller's own header lines, since these may carry keys.
HttpReply HttpClient::exchange(HttpMethod method, const QString &url, const Payload &payload, Credentials credentials) const
{
    const QByteArray &body = payload.body;
    // Declared first and so destroyed last, after the form and the header list that the handle
    // points to.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw HttpTransportError(HttpTransportError::Kind::Other, QStringLiteral("Falha ao preparar a comunicação HTTP."), {});
    CURL *h = curl.get();

    const QByteArray address = url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // HTTP/1.1 as the services were built for: header lines reach them as
    // written (HTTP/2 would lower-case the names).
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Refuses curl's other schemes, such as file, for any address given.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are read by send(), which decides what goes to the new address.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // A reply announced larger than the cap is refused before its body comes.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxReplyBytes_));
    // An empty string turns proxies off, including those named in environment variables.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // Limits the whole exchange, connecting included. It is set for each hop, so a request that is
    // redirected may take longer in total.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs_));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, besides being issued by a
    // trusted authority.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = caFile_.toLocal8Bit();
    if (!caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        // Clears curl's default certificate directory, so that only the authorities in the given
        // file count.
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }

    const char *name = HttpMethodName(method);
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    if (payload.form) {
        mime = mimeOf(h, *payload.form);
        curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
        // A form makes curl send a POST; this changes only the method word and keeps the form as
        // the body.
        if (method != HttpMethod::Post)
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, name);
    } else {
        // POST, PUT and PATCH send a body even when it is empty, so the request still states a
        // length of 0.
        const bool sendsBody =
            !body.isEmpty() || method == HttpMethod::Post || method == HttpMethod::Put || method == HttpMethod::Patch;
        // Setting POSTFIELDS turns a request into a POST, so other methods need their name set
        // explicitly, including a GET that carries a body.
        if (method == HttpMethod::Post)
            curl_easy_setopt(h, CURLOPT_POST, 1L);
        else if (method != HttpMethod::Get || sendsBody)
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, name);
        if (sendsBody) {
            // curl keeps only the pointer, so the payload must live until the transfer ends. The
            // size set next allows NUL bytes in the body.
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        }
    }

    const bool withCredentials = credentials == Credentials::Sent;
    const QByteArray user = withCredentials ? user_.toUtf8() : QByteArray();
    const QByteArray password = withCredentials ? password_.toUtf8() : QByteArray();
    const QByteArray bearer = withCredentials ? bearer_.toUtf8() : QByteArray();
    // A bearer token comes first; the user and password are used only without one.
    if (!bearer.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BEARER);
        curl_easy_setopt(h, CURLOPT_XOAUTH2_BEARER, bearer.constData());
    } else if (!user.isEmpty() || !password.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    // Header lines: the content type, then the caller's lines as written.
    // "Expect:" keeps curl from waiting for a 100-continue; an empty
    // "Content-Type:" keeps it from inventing a form content type. A form's
    // line is curl's, with the boundary.
    const QList<QByteArray> ownLines = withCredentials ? rawHeaders_ : QList<QByteArray>();
    curl_slist *lines = nullptr;
    bool ownContentType = false;
    // A Content-Type among the caller's lines takes the place of contentType_, so the header is
    // not sent twice.
    for (const QByteArray &line : ownLines)
        ownContentType = ownContentType || startsWithName(line, "Content-Type");
    // curl_slist_append copies the text, so the temporary string may end with the statement.
    if (!ownContentType && !payload.form)
        lines = curl_slist_append(lines, contentType_.isEmpty() ? "Content-Type:" : ("Content-Type: " + contentType_).constData());
    lines = curl_slist_append(lines, "Expect:");
    for (const QByteArray &line : ownLines)
        lines = curl_slist_append(lines, line.constData());
    // curl does not copy the list, so it has to stay alive until after curl_easy_perform.
    std::unique_ptr<curl_slist, SlistDeleter> headerList(lines);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lines);

    HttpReply reply;
    BodySink sink{&reply.body, maxReplyBytes_};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply);
    // Starts empty, so that an empty text after a failure shows curl wrote no details; the general
    // text for the code is used then.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    QElapsedTimer clock;
    clock.start();
    const CURLcode code = curl_easy_perform(h);
    const QString where = UrlForMessages(url);
    // Tested before the general failure, because a body cut by collectBody would otherwise be
    // reported as an unknown error. The curl code covers a length announced over the cap.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        qCDebug(lcNet).noquote() << name << where << "reply over" << maxReplyBytes_ << "bytes";
        throw HttpTransportError(HttpTransportError::Kind::ReplyTooLarge,
                                 QStringLiteral("A resposta de %1 passou do limite de %2 e foi descartada.")
                                     .arg(where, sizeText(maxReplyBytes_)),
                                 QStringLiteral("reply larger than %1 bytes").arg(maxReplyBytes_));
    }
    if (code != CURLE_OK) {
        const QUrl parsed(url);
        // A user name and password written in the address count as secrets too.
        const QStringList secrets{user_, password_, bearer_, parsed.userName(), parsed.password()};
        const QString detail = withoutSecrets(QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)), secrets);
        const HttpTransportError::Kind kind = kindOf(code);
        qCDebug(lcNet).noquote() << name << where << "failed:" << detail;
        throw HttpTransportError(kind, messageOf(kind, where, timeoutMs_), detail);
    }
    // curl writes a long through this pointer, so the int field of the reply cannot be passed
    // directly.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int(status);
    qCDebug(lcNet).noquote() << name << where << reply.status << clock.elapsed() << "ms";
    return reply;
}

HttpReply HttpClient::send(HttpMethod method, const QString &url, const QByteArray &body) const
{
    return request(method, url, Payload{body});
}

HttpReply HttpClient::sendForm(HttpMethod method, const QString &url, const HttpForm &form) const
{
    // The payload holds only a pointer to the form, which is enough because the request ends
    // before this call returns.
    return request(method, url, Payload{{}, &form});
}

HttpReply HttpClient::request(HttpMethod method, const QString &url, Payload content) const
{
    constexpr int MaxRedirects = 10;
    // Each target is compared with this first address, not with the previous hop. Credentials
    // withheld at another host are sent again if the chain comes back.
    const Origin home{QUrl(url)};
    // The caller's address goes out as written; a redirect's as resolved.
    QString address = url;
    QUrl current(url);
    Credentials credentials = Credentials::Sent;
    // Ten redirects are followed; when the eleventh reply, at hop 10, redirects again, the request
    // is refused.
    for (int hop = 0;; ++hop) {
        HttpReply reply = exchange(method, address, content, credentials);
        const QByteArray location = reply.header("Location");
        // A redirect status without a Location cannot be followed and is returned as it came.
        if (!isRedirect(reply.status) || location.isEmpty())
            return reply;

        // A relative Location is completed from the address of the current hop, so "/b" keeps its
        // scheme, host and port.
        const QUrl target = current.resolved(QUrl::fromEncoded(location));
        const Origin there(target);
        // 303, and 301 or 302 after a POST, go on as a GET without a body
        // (what browsers and curl do); 307 and 308 repeat the request.
        const bool becomesGet = reply.status == 303 || (method == HttpMethod::Post && reply.status != 307 && reply.status != 308);
        // Any method kept other than GET counts as carrying a body, even an empty one. A DELETE
        // answered with 307 is therefore not repeated at another origin.
        const bool carriesBody = !becomesGet && (!content.isEmpty() || method != HttpMethod::Get);
        const bool sameOrigin = there == home;
        // Compared with the current hop, so a chain that has reached https cannot drop back to
        // http.
        const bool downgrade = Origin(current).scheme == QLatin1String("https") && there.scheme != QLatin1String("https");
        const bool webAddress = target.isValid() && !target.host().isEmpty()
                                && (there.scheme == QLatin1String("http") || there.scheme == QLatin1String("https"));
        // Another origin needs both the OtherHosts setting and a request without a body. Moving
        // from http to https on the same host changes scheme and default port, so it counts as
        // another origin.
        const bool allowed = webAddress && !downgrade
                             && (sameOrigin || (redirects_ == HttpRedirects::OtherHosts && !carriesBody));
        if (!allowed || hop == MaxRedirects) {
            // Names only the scheme and host of the target; its path and query may hold private
            // values and stay out of the message.
            const QString host = webAddress ? there.scheme + QStringLiteral("://") + target.host() : QStringLiteral("(endereço inválido)");
            const QString why = !allowed && downgrade ? QStringLiteral("de https para http")
                                : !allowed        ? QStringLiteral("para outro endereço")
                                                  : QStringLiteral("redirecionamentos demais");
            qCDebug(lcNet).noquote() << HttpMethodName(method) << UrlForMessages(url) << "redirect" << reply.status << "to" << host << "refused";
            throw HttpTransportError(HttpTransportError::Kind::RedirectRefused,
                                     QStringLiteral("O servidor %1 respondeu %2 redirecionando para %3; "
                                                    "o redirecionamento não foi seguido (%4).")
                                         .arg(UrlForMessages(url))
                                         .arg(reply.status)
                                         .arg(host, why),
                                     QStringLiteral("redirect %1 to %2 refused").arg(reply.status).arg(host));
        }
        // The change lasts for the rest of the chain: a later 307 repeats the GET, not the
        // original POST.
        if (becomesGet) {
            method = HttpMethod::Get;
            content = {};
        }
        current = target;
        // Sent in encoded form, since the target may hold characters that a request line cannot.
        address = QString::fromUtf8(target.toEncoded());
        credentials = sameOrigin ? Credentials::Sent : Credentials::Withheld;
    }
}

const char *HttpMethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Delete:
        return "DELETE";
    case HttpMethod::Patch:
        return "PATCH";
    }
    // Reached only by a value outside the enumeration.
    return "GET";
}

QByteArray JsonBody(const QString &json)
{
    return json.toUtf8();
}

QByteArray FormBody(const QList<QPair<QString, QString>> &pairs)
{
    const auto encode = [](const QString &text) {
        // Blanks are left alone by the encoding and then turned into '+'. A '+' in the text has
        // already become %2B, so the two stay distinct: "a b" with "x&y" gives "a+b=x%26y".
        return text.toUtf8().toPercentEncoding(" ").replace(' ', '+');
    };
    QByteArray body;
    for (const auto &[name, value] : pairs) {
        if (!body.isEmpty())
            body += '&';
        body += encode(name) + '=' + encode(value);
    }
    return body;
}

QString EncodeUrlComponent(const QString &value)
{
    // A blank becomes %20 here, not '+', and ã becomes %C3%A3 from its two UTF-8 bytes.
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

// Keeps the listed marks readable and writes a blank as '+'. The '~' is not in the list and
// becomes %7E, whereas EncodeUrlComponent leaves it.
QString EncodeUrlValueKeepingMarks(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : value.toUtf8()) {
        // char may be signed; without the cast a byte such as 0xC3 would be negative and index
        // outside hex. As it is, 0xC3 gives 'C' and '3'.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
                       || QByteArrayView("@!$'()*-._").contains(c);
        if (kept)
            out += c;
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray(1, hex[byte >> 4]) + hex[byte & 0x0F];
    }
    return QString::fromLatin1(out);
}

QString UrlForMessages(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("(endereço inválido)");
    // User info, query and fragment are cut because they may hold passwords or keys, and this text
    // goes into logs and messages. The path stays.
    return parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}
