#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

// A small HTTP/1.1 server on 127.0.0.1, on a free port, for the tests of the
// outside-service clients: the real client under test talks to it over a real
// socket. It runs on a thread of its own, so a client may block the test's
// thread while it waits for the reply.
//
// Replies are written by hand and chosen by method and path (the query is not
// part of the key); a path with no reply gets 404. Every request is recorded
// with its method, path, query, header lines exactly as received and body.
// Each reply closes its connection.
//
// With HTTPS it serves the test certificate of testsupport/tests/data/tls,
// made for "localhost" and 127.0.0.1 and signed by the test CA (testCaFile()).
//
//     StandInServer server;
//     server.on("POST", "/api/v1/boletos/lote", StandInReply::json(200, R"({"_dados":{}})"));
//     HttpClient client;
//     client.post(server.url("/api/v1/boletos/lote"), body);
//     EXPECT_EQ(server.requests().at(0).header("token-sh"), "...");

// One part of a multipart/form-data body, as received.
struct StandInFormPart {
    QByteArray name;
    QByteArray fileName;    // empty for a field
    QByteArray contentType; // empty when the part names none
    QByteArray body;
};

struct StandInRequest {
    QByteArray method;
    QByteArray path;  // as sent, before "?"
    QByteArray query; // as sent, after "?", without it
    QList<QByteArray> headerLines; // as received, without CR LF
    QByteArray body;

    // The value of the first header of that name (without case), with the
    // blanks after the colon removed; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The parts of a multipart/form-data body, by the boundary of its
    // Content-Type line; none for any other body.
    QList<StandInFormPart> formParts() const;
};

struct StandInReply {
    int status = 200;
    QList<QByteArray> headerLines; // "Name: value", sent as written
    QByteArray body;
    int delayMs = 0;                // wait before answering
    bool closeWithoutReply = false; // drop the connection instead of answering

    static StandInReply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8");
    static StandInReply json(int status, const QByteArray &body);
    static StandInReply xml(int status, const QByteArray &body);
    static StandInReply redirect(int status, const QByteArray &location);
    static StandInReply close();
    StandInReply &withHeader(const QByteArray &line);
    StandInReply &after(int milliseconds);
};

using StandInHandler = std::function<StandInReply(const StandInRequest &)>;

class StandInServer
{
public:
    struct Tls {
        QString certificateFile;
        QString keyFile;
    };

    // HTTP on 127.0.0.1, on a free port or on the one given (a program that
    // stands in for a service at a known address).
    StandInServer();
    explicit StandInServer(quint16 port);
    // HTTPS with the given certificate and key (PEM).
    explicit StandInServer(const Tls &tls);
    ~StandInServer();
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://localhost:<port>" followed by path.
    QString url(const QString &path = {}) const;

    void on(const QByteArray &method, const QByteArray &path, StandInReply reply);
    void on(const QByteArray &method, const QByteArray &path, StandInHandler handler);
    // The handler of every request that no route above takes (instead of 404).
    void onAny(StandInHandler handler);

    QList<StandInRequest> requests() const;
    // The last request; an empty request when none came.
    StandInRequest lastRequest() const;
    void clearRequests();

    // Files of testsupport/tests/data/tls.
    static QString tlsFile(const QString &name);
    static Tls testCertificate();      // localhost and 127.0.0.1, by the test CA
    static Tls wrongHostCertificate(); // another host name, by the test CA
    static QString testCaFile();       // the test CA
    static QString otherCaFile();      // a CA that signed none of them

private:
    class Worker;
    friend class Worker;

    StandInReply replyFor(const StandInRequest &request);

    bool https_ = false;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    std::map<std::pair<QByteArray, QByteArray>, StandInHandler> routes_;
    StandInHandler fallback_;
    QList<StandInRequest> requests_;
    std::unique_ptr<Worker> worker_;
};
