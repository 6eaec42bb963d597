/*
 * Runs a real HTTP or HTTPS listener on a thread of its own and answers from a table of handlers.
 * The Worker gathers each socket's bytes until parseRequest finds a whole request, passes it to
 * replyFor, and writes what serialise makes of the reply. Handlers therefore run on the server's
 * thread, while the test registers routes and reads recorded requests from its own; mutex_ guards
 * the routes, the fallback and the record between the two. A constructor returns only once the
 * port is listening, so port() and url() can be used at once.
 */
#include "testsupport/StandInServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 504: return "Gateway Time-out";
    default: return "Status";
    }
}

// The colon must follow the name directly: for "Content-Length" (14 characters) line[14] has to be
// ':'. The size test comes first because it keeps that index inside the line.
bool isNamed(const QByteArray &line, const QByteArray &name)
{
    return line.size() > name.size() && line[name.size()] == ':'
        && line.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// One whole request at the start of the buffer, or nullopt while more bytes
// are to come.
std::optional<StandInRequest> parseRequest(const QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    // Splitting on LF and then dropping a trailing CR leaves clean lines; the last one has no CR,
    // since the cut was made just before the blank line.
    QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // takeFirst also removes the request line from the list, so what stays in `lines` is the
    // headers alone.
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    // Method, target and version are expected. The exception ends up in serve(), which turns it
    // into a 400.
    if (requestLine.size() != 3)
        throw std::runtime_error("bad request line");

    StandInRequest request;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    // "/a?b=1" gives path "/a" and query "b=1". Neither is percent-decoded, so routes are matched
    // against the path as sent.
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headerLines = lines;

    // The clients under test always send a Content-Length.
    const qsizetype bodyStart = headEnd + 4;
    // An absent header reads as empty text and converts to 0, so such a request counts as whole
    // once its head has arrived.
    const qsizetype length = request.header("Content-Length").toLongLong();
    // With the blank line found at byte 50 the body starts at 54, and a length of 10 needs 64
    // bytes in the buffer; until then the caller keeps collecting.
    if (buffer.size() < bodyStart + length)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    return request;
}

QByteArray serialise(const StandInReply &reply)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasLength = false;
    for (const QByteArray &line : reply.headerLines) {
        bytes += line + "\r\n";
        // A body the test wrote in chunks by hand carries no length.
        hasLength = hasLength || isNamed(line, "Content-Length") || isNamed(line, "Transfer-Encoding");
    }
    // Lets a test state its own length or chunked framing. Otherwise the length is counted from
    // the body, so an empty redirect still carries "Content-Length: 0".
    if (!hasLength)
        bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    return bytes + reply.body;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("stand-in: cannot read " + path).toStdString());
    return file.readAll();
}

// Qt delivers events to the server's thread only inside an application
// object. A test binary whose main made none (plain and database tests) gets a
// QCoreApplication here, on the test's thread, for the rest of the process; a
// test that needs a QApplication creates it in main, before any stand-in.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so these are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "valtrino-test";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

} // namespace

// An absent header and one with an empty value both return empty; hasHeader tells them apart.
QByteArray StandInRequest::header(const QByteArray &name) const
{
    for (const QByteArray &line : headerLines)
        if (isNamed(line, name))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

bool StandInRequest::hasHeader(const QByteArray &name) const
{
    for (const QByteArray &line : headerLines)
        if (isNamed(line, name))
            return true;
    return false;
}

QList<StandInFormPart> StandInRequest::formParts() const
{
    // The boundary of "multipart/form-data; boundary=XYZ" (quoted or not).
    const QByteArray type = header("Content-Type");
    if (!type.toLower().startsWith("multipart/form-data"))
        return {};
    QByteArray boundary;
    for (const QByteArray &param : type.split(';')) {
        const QByteArray p = param.trimmed();
        if (p.toLower().startsWith("boundary="))
            boundary = p.mid(9);
    }
    // The size test keeps a lone quote, which both starts and ends the text, from being cut as if
    // it were a pair.
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<StandInFormPart> parts;
    // Each turn starts with `at` on a delimiter, takes the bytes up to the next one as a part, and
    // moves on. A body that lacks the closing delimiter yields the parts completed so far.
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break; // the closing delimiter
        start += 2; // CR LF after the delimiter
        // The CR LF before a delimiter belongs to the delimiter, not to the part, so it is
        // searched for together with it. A file's own trailing line break is thus kept in the
        // part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray whole = body.mid(start, next - start);
        // The first blank line ends the part's headers; later ones stay in the body. Without one,
        // the whole part is read as headers and its body is empty.
        const qsizetype split = whole.indexOf("\r\n\r\n");
        StandInFormPart part;
        part.body = split < 0 ? QByteArray() : whole.mid(split + 4);
        for (const QByteArray &line : whole.left(split < 0 ? whole.size() : split).split('\n')) {
            const QByteArray l = line.trimmed();
            if (isNamed(l, "Content-Type")) {
                part.contentType = l.mid(13).trimmed();
            } else if (isNamed(l, "Content-Disposition")) {
                for (const QByteArray &param : l.split(';')) {
                    const QByteArray p = param.trimmed();
                    // Takes the text after "name=" (5 characters) or "filename=" (9) and strips
                    // one surrounding pair of quotes, if there is one.
                    const auto value = [&p](qsizetype from) {
                        QByteArray v = p.mid(from);
                        return v.startsWith('"') && v.endsWith('"') && v.size() >= 2 ? v.mid(1, v.size() - 2) : v;
                    };
                    if (p.startsWith("name="))
                        part.name = value(5);
                    else if (p.startsWith("filename="))
                        part.fileName = value(9);
                }
            }
        }
        parts.append(part);
        // Skips the CR LF found in front of the delimiter, so `at` points at its dashes again as
        // the loop expects.
        at = next + 2;
    }
    return parts;
}

StandInReply StandInReply::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    StandInReply reply;
    reply.status = status;
    reply.body = body;
    reply.headerLines.append("Content-Type: " + contentType);
    return reply;
}

StandInReply StandInReply::json(int status, const QByteArray &body)
{
    return text(status, body, "application/json; charset=utf-8");
}

StandInReply StandInReply::xml(int status, const QByteArray &body)
{
    return text(status, body, "text/xml; charset=utf-8");
}

StandInReply StandInReply::redirect(int status, const QByteArray &location)
{
    StandInReply reply;
    reply.status = status;
    reply.headerLines.append("Location: " + location);
    return reply;
}

// The status, headers and body of this reply are not used: serve() tests closeWithoutReply before
// it writes anything. A delay set with after() still applies.
StandInReply StandInReply::close()
{
    StandInReply reply;
    reply.closeWithoutReply = true;
    return reply;
}

// Changes this reply and returns it, so calls can be chained onto text(), json() and the others.
StandInReply &StandInReply::withHeader(const QByteArray &line)
{
    headerLines.append(line);
    return *this;
}

StandInReply &StandInReply::after(int milliseconds)
{
    delayMs = milliseconds;
    return *this;
}

// The server's thread and the objects that live on it: the listening server
// and its sockets are children of `root`, created and deleted on the thread.
class StandInServer::Worker
{
public:
    // Starts the thread, hands root_ over to it, and runs listen() there. The blocking call keeps
    // `tls`, `port` and `failure` alive while the lambda uses them by reference, and makes the
    // member `port` readable once it returns.
    Worker(StandInServer *owner, const Tls *tls, quint16 port = 0)
        : owner_(owner)
    {
        ensureApplication();
        thread_.setObjectName(QStringLiteral("StandInServer"));
        thread_.start();
        root_ = new QObject;
        root_->moveToThread(&thread_);
        QString failure;
        const bool ran = QMetaObject::invokeMethod(root_, [&] {
            try {
                listen(tls, port);
            } catch (const std::exception &e) {
                // The error crosses threads as text and is thrown again by the constructor,
                // because an exception must not leave a function run by Qt's event loop.
                failure = QString::fromUtf8(e.what());
            } }, Qt::BlockingQueuedConnection);
        if (!ran)
            failure = QStringLiteral("stand-in: the server's thread did not start");
        if (!failure.isEmpty()) {
            // A constructor that throws gets no destructor call, so the running thread has to be
            // ended here before the QThread member is destroyed.
            stop();
            throw std::runtime_error(failure.toStdString());
        }
    }

    ~Worker() { stop(); }

    quint16 port = 0;

private:
    void listen(const Tls *tls, quint16 wanted)
    {
        QTcpServer *server = nullptr;
        if (tls) {
            auto *sslServer = new QSslServer(root_);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(readFile(tls->certificateFile), QSsl::Pem));
            config.setPrivateKey(QSslKey(readFile(tls->keyFile), QSsl::Rsa, QSsl::Pem));
            // The client is not asked for a certificate of its own; only the server presents one.
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            sslServer->setSslConfiguration(config);
            server = sslServer;
        } else {
            server = new QTcpServer(root_);
        }
        if (!server->listen(QHostAddress::LocalHost, wanted))
            throw std::runtime_error("stand-in: cannot listen on 127.0.0.1: " + server->errorString().toStdString());
        // When `wanted` is 0 the system picks the port, so the real number is known only after
        // listening.
        port = server->serverPort();
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, root_, [this, server] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = server->nextPendingConnection())
                serve(socket);
        });
    }

    // Handles one connection, which gets at most one answer. The buffer and the flag are shared by
    // the socket's callback and go away with it.
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
            buffer->append(socket->readAll());
            // Set before the reply is worked out, the flag also covers a delayed answer: bytes
            // that arrive meanwhile are read but start no second reply.
            if (*answered)
                return;
            std::optional<StandInRequest> request;
            try {
                request = parseRequest(*buffer);
            } catch (const std::exception &) {
                *answered = true;
                socket->write(serialise(StandInReply::text(400, "stand-in: malformed request")));
                socket->disconnectFromHost();
                return;
            }
            if (!request)
                return;
            *answered = true;
            // Runs the test's handler on the server's thread, so a handler that blocks holds up
            // every other connection too. Use after() for a slow reply, which waits on a timer
            // instead.
            const StandInReply reply = owner_->replyFor(*request);
            const auto answer = [socket, reply] {
                if (reply.closeWithoutReply) {
                    socket->abort();
                    socket->deleteLater();
                    return;
                }
                socket->write(serialise(reply));
                // disconnectFromHost lets the bytes already written go out before it closes,
                // unlike the abort() above.
                socket->disconnectFromHost();
            };
            // The socket is the timer's context: if the client leaves and the socket is deleted
            // during the wait, the answer is not run.
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, answer);
            else
                answer();
        });
        // Bytes may have arrived before readyRead was connected, and no signal would come again
        // for them, so the callback is started by hand.
        if (socket->bytesAvailable() > 0)
            emit socket->readyRead();
    }

    // The order matters: root_ and its sockets are deleted on their own thread while its event
    // loop still runs, and only then is the loop ended and joined. After quit() the blocking call
    // could wait forever. For the same reason a handler must not destroy its server, as the thread
    // would wait for itself.
    void stop()
    {
        if (root_) {
            QMetaObject::invokeMethod(root_, [this] { delete root_; }, Qt::BlockingQueuedConnection);
            root_ = nullptr;
        }
        thread_.quit();
        thread_.wait();
    }

    StandInServer *owner_;
    QThread thread_;
    QObject *root_ = nullptr;
};

StandInServer::StandInServer()
    : worker_(std::make_unique<Worker>(this, nullptr))
{
    port_ = worker_->port;
}

StandInServer::StandInServer(quint16 port)
    : worker_(std::make_unique<Worker>(this, nullptr, port))
{
    port_ = worker_->port;
}

StandInServer::StandInServer(const Tls &tls)
    : https_(true)
    , worker_(std::make_unique<Worker>(this, &tls))
{
    port_ = worker_->port;
}

// worker_ is the last member declared, so it is destroyed first: the thread has ended before the
// routes, the record and the mutex go.
StandInServer::~StandInServer() = default;

QString StandInServer::url(const QString &path) const
{
    // The path goes in last, so percent escapes in it, such as "%20", are not taken for
    // placeholders. It is appended as given and needs its leading slash.
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(https_ ? QStringLiteral("https") : QStringLiteral("http")).arg(port_).arg(path);
}

void StandInServer::on(const QByteArray &method, const QByteArray &path, StandInReply reply)
{
    on(method, path, [reply](const StandInRequest &) { return reply; });
}

// A second call with the same method and path replaces the first, which lets a test change an
// answer while the server runs.
void StandInServer::on(const QByteArray &method, const QByteArray &path, StandInHandler handler)
{
    QMutexLocker lock(&mutex_);
    routes_[{method, path}] = std::move(handler);
}

void StandInServer::onAny(StandInHandler handler)
{
    QMutexLocker lock(&mutex_);
    fallback_ = std::move(handler);
}

// Records the request before looking for a handler, so unmatched ones are recorded too, and a
// client that has its reply can rely on finding its request in requests().
StandInReply StandInServer::replyFor(const StandInRequest &request)
{
    // The handler is copied under the lock and called after its release. It may therefore call
    // on() or requests() itself, which would deadlock on this non-recursive mutex otherwise.
    StandInHandler handler;
    {
        QMutexLocker lock(&mutex_);
        requests_.append(request);
        const auto route = routes_.find({request.method, request.path});
        if (route != routes_.end())
            handler = route->second;
        else
            handler = fallback_;
    }
    if (!handler)
        return StandInReply::text(404, "stand-in: no reply for " + request.method + ' ' + request.path);
    try {
        return handler(request);
    } catch (const std::exception &e) {
        // A failing handler shows up at the client as a 500 carrying the message, instead of an
        // exception passing through the event loop.
        return StandInReply::text(500, QByteArray("stand-in handler failed: ") + e.what());
    }
}

QList<StandInRequest> StandInServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

StandInRequest StandInServer::lastRequest() const
{
    QMutexLocker lock(&mutex_);
    return requests_.isEmpty() ? StandInRequest() : requests_.last();
}

// Forgets the recorded requests only; the routes and the fallback stay.
void StandInServer::clearRequests()
{
    QMutexLocker lock(&mutex_);
    requests_.clear();
}

QString StandInServer::tlsFile(const QString &name)
{
    return QStringLiteral(VALTRINO_TESTSUPPORT_TLS "/") + name;
}

StandInServer::Tls StandInServer::testCertificate()
{
    return {tlsFile(QStringLiteral("server.pem")), tlsFile(QStringLiteral("server.key"))};
}

StandInServer::Tls StandInServer::wrongHostCertificate()
{
    return {tlsFile(QStringLiteral("wrong-host.pem")), tlsFile(QStringLiteral("wrong-host.key"))};
}

QString StandInServer::testCaFile()
{
    return tlsFile(QStringLiteral("test-ca.pem"));
}

QString StandInServer::otherCaFile()
{
    return tlsFile(QStringLiteral("other-ca.pem"));
}
