#pragma once

#include "platform/types/Exception.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP or HTTPS exchange on libcurl: a request goes out, the whole reply
// comes back, on the calling thread. A client keeps its settings (content
// type, header lines, authentication, time-out, CA file) for every request it
// sends, as the outside-service clients set up one client and send several
// requests through it.
//
// The server's certificate and host name are always checked, against the
// system's store or the CA file given; nothing turns the check off.
// Redirects are followed within the request's own origin (scheme, host and
// port) unless the client allows other hosts, and never from https to http.
// A reply is capped in size. No proxy is used. Credentials never appear in an
// exception text nor in a debug line of this layer.

enum class HttpMethod { Get, Post, Put, Delete, Patch };

// Which redirects a client follows (at most 10 in a row).
enum class HttpRedirects {
    // Only to the request's own scheme, host and port: there the header
    // lines, the authentication and (on 307 and 308) the body go again.
    SameOrigin,
    // Also to other hosts (never from https to http): there the request goes
    // with the standard lines only, without the client's own header lines,
    // authentication or body.
    OtherHosts,
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body (RFC 7578): a field with its text,
// or a local file sent under its base name with its media type.
struct HttpFormPart {
    QByteArray name;
    QByteArray value;     // a field's text, as UTF-8
    QString filePath;     // a file part: the file read when the request goes
    QByteArray mediaType; // a file part's; empty: application/octet-stream

    static HttpFormPart field(const QByteArray &name, const QString &value) { return {name, value.toUtf8(), {}, {}}; }
    static HttpFormPart file(const QByteArray &name, const QString &path, const QByteArray &mediaType = {})
    {
        return {name, {}, path, mediaType};
    }
    bool isFile() const { return !filePath.isEmpty(); }
};
using HttpForm = QList<HttpFormPart>;

struct HttpReply {
    int status = 0;
    QByteArray reason;   // the reason phrase of the status line
    HttpHeaders headers; // of the final reply, after redirects, in arrival order
    QByteArray body;

    // The first header of that name (names compare without case), or empty.
    QByteArray header(const QByteArray &name) const;
    // The body read as UTF-8.
    QString text() const { return QString::fromUtf8(body); }
    bool isSuccess() const { return status >= 200 && status <= 299; }
    // Raises HttpStatusError for a status of 400 and up; returns the reply
    // unchanged otherwise.
    const HttpReply &raiseForStatus() const;
};

// The server answered with a status of 400 or more; carries the status and
// the reply's body for the caller's own messages.
class HttpStatusError : public Exception
{
public:
    HttpStatusError(int status, QByteArray body, QByteArray reason = {});
    int status() const { return status_; }
    const QByteArray &body() const { return body_; }
    QString bodyText() const { return QString::fromUtf8(body_); }

private:
    int status_;
    QByteArray body_;
};

// The exchange did not happen or did not finish: no reply to read.
class HttpTransportError : public Exception
{
public:
    enum class Kind {
        ConnectionRefused, // nothing listens at the address (socket error 10061 on Windows)
        HostNotFound,      // the name did not resolve
        Timeout,           // the time-out ran out before the reply was whole
        Tls,               // certificate, host name or handshake refused
        RedirectRefused,   // a redirect this client does not follow
        ReplyTooLarge,     // the reply passed the client's size cap; nothing of it is kept
        Other,             // anything else: a bad address, a dropped connection ...
    };
    HttpTransportError(Kind kind, QString message, QString detail);
    Kind kind() const { return kind_; }
    // Technical text of the transport (no credential in it), for the log.
    const QString &detail() const { return detail_; }

private:
    Kind kind_;
    QString detail_;
};

class HttpClient
{
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxReplyBytes = 8 * 1024 * 1024;

    HttpClient();

    // Content type of request bodies ("application/json" ...); empty sends no
    // Content-Type line. A raw header line naming Content-Type replaces it.
    void setContentType(const QByteArray &contentType) { contentType_ = contentType; }
    const QByteArray &contentType() const { return contentType_; }

    // A header line sent byte for byte as written ("cnpj-sh:  123"), after
    // the lines the client writes itself. Lines are sent in the order added.
    void addRawHeader(const QByteArray &line);
    // The line "name: value".
    void addHeader(const QByteArray &name, const QByteArray &value);
    void clearHeaders() { rawHeaders_.clear(); }
    const QList<QByteArray> &rawHeaders() const { return rawHeaders_; }

    // Basic authentication, sent with the first request without waiting for a
    // challenge. An empty user and password send no Authorization line.
    void setBasicAuth(const QString &user, const QString &password);
    // "Authorization: Bearer <token>"; an empty token sends none.
    void setBearerToken(const QString &token);
    void clearAuth();

    // Whole-exchange time-out in milliseconds (30,000 unless set).
    void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }
    int timeoutMs() const { return timeoutMs_; }

    // File of trusted CA certificates (PEM) used instead of the system's store;
    // empty goes back to the system's store.
    void setCaFile(const QString &path) { caFile_ = path; }
    const QString &caFile() const { return caFile_; }

    // Redirects followed (SameOrigin unless set).
    void setRedirects(HttpRedirects redirects) { redirects_ = redirects; }
    HttpRedirects redirects() const { return redirects_; }

    // Largest reply body kept (DefaultMaxReplyBytes unless set); a larger one
    // ends the exchange with an HttpTransportError of kind ReplyTooLarge.
    void setMaxReplyBytes(qint64 bytes) { maxReplyBytes_ = bytes; }
    qint64 maxReplyBytes() const { return maxReplyBytes_; }

    // Sends one request with the body (any method may carry one) and returns
    // the reply whatever its status. A failed exchange is an HttpTransportError.
    HttpReply send(HttpMethod method, const QString &url, const QByteArray &body = {}) const;
    // Sends the parts as one multipart/form-data body (POST, PUT or PATCH).
    // The Content-Type line carries the body's boundary: the client's content
    // type is not sent, and a raw Content-Type line of the client's gets the
    // boundary appended. A file that cannot be read fails the exchange.
    HttpReply sendForm(HttpMethod method, const QString &url, const HttpForm &form) const;

    HttpReply get(const QString &url) const { return send(HttpMethod::Get, url); }
    HttpReply post(const QString &url, const QByteArray &body) const { return send(HttpMethod::Post, url, body); }
    HttpReply put(const QString &url, const QByteArray &body) const { return send(HttpMethod::Put, url, body); }
    HttpReply patch(const QString &url, const QByteArray &body) const { return send(HttpMethod::Patch, url, body); }
    HttpReply del(const QString &url, const QByteArray &body = {}) const { return send(HttpMethod::Delete, url, body); }

private:
    enum class Credentials { Sent, Withheld };
    // What a request carries: a body, or the parts of a form (when `form` is set).
    struct Payload {
        QByteArray body;
        const HttpForm *form = nullptr;
        bool isEmpty() const { return body.isEmpty() && !form; }
    };
    // The request with the redirects this client follows.
    HttpReply request(HttpMethod method, const QString &url, Payload payload) const;
    // One exchange, no redirect followed; the caller's header lines and
    // authentication go only with Credentials::Sent.
    HttpReply exchange(HttpMethod method, const QString &url, const Payload &payload, Credentials credentials) const;

    QByteArray contentType_;
    QList<QByteArray> rawHeaders_;
    QString user_;
    QString password_;
    QString bearer_;
    int timeoutMs_ = DefaultTimeoutMs;
    QString caFile_;
    HttpRedirects redirects_ = HttpRedirects::SameOrigin;
    qint64 maxReplyBytes_ = DefaultMaxReplyBytes;
};

const char *HttpMethodName(HttpMethod method);

// Bodies.
// JSON text as the UTF-8 bytes of the body.
QByteArray JsonBody(const QString &json);
// "application/x-www-form-urlencoded" pairs (RFC 6749 appendix B): names and
// values percent-encoded as UTF-8, a blank as "+", pairs joined by "&".
QByteArray FormBody(const QList<QPair<QString, QString>> &pairs);

// Percent-encoding of one path segment or one query value as UTF-8: every
// byte but the unreserved characters A-Z a-z 0-9 - . _ ~ is written %XX, so
// "/", "?", "&", "=" and "#" in a value cannot change the address.
QString EncodeUrlComponent(const QString &value);

// The URL encoding the document gateway expects in its form values and query
// values, a set of its own: the text taken as UTF-8; A-Z a-z 0-9 and
// @ ! $ ' ( ) * - . _ stay; a blank becomes "+"; every other byte ("~", line
// breaks, "&", "=", "+", "%" ...) becomes %XX in upper case. Not
// interchangeable with FormBody or EncodeUrlComponent, which keep "~" and
// encode @ ! $ ' ( ) *.
QString EncodeUrlValueKeepingMarks(const QString &value);

// The address as it may appear in a message or a log: without user-info and
// without the query.
QString UrlForMessages(const QString &url);
