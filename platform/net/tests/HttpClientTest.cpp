#include "platform/net/HttpClient.h"
#include "testsupport/StandInServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// One row of the exchange table. `reply` is what the server is told to answer and `status` is what
// the client must end with; they differ for the followed redirect, programmed as 302 and expected
// as 200. `check` runs after the common checks and receives the last request recorded.
struct ExchangeCase {
    const char *name;
    std::function<void(HttpClient &)> setUp;
    HttpMethod method;
    QByteArray path;
    QByteArray body;
    StandInReply reply;
    int status;
    std::function<void(const StandInRequest &, const HttpReply &)> check;
};

// Takes bytes, not a QString, so a case spells out the encoding it expects before Base64 is
// applied.
QByteArray basic(const QByteArray &userAndPassword)
{
    return "Basic " + userAndPassword.toBase64();
}

// Header lines the client wrote itself are not the test's concern; these are
// the lines a case set, in the order they arrived.
QList<QByteArray> linesNamed(const StandInRequest &request, const QList<QByteArray> &names)
{
    QList<QByteArray> lines;
    // The request's lines form the outer loop, so the result keeps their order of arrival and not
    // the order of `names`. The match is case-sensitive and includes the colon, so "X-Token" does
    // not pick up a longer name that begins the same way.
    for (const QByteArray &line : request.headerLines)
        for (const QByteArray &name : names)
            if (line.startsWith(name + ':'))
                lines.append(line);
    return lines;
}

} // namespace

TEST(HttpClient, ExchangesWithTheStandIn)
{
    StandInServer server;
    // Random bytes from 0 to 255 bring in zeros, line breaks and invalid UTF-8, which a client
    // that treated bodies as text would cut or alter.
    QByteArray megabyte(1024 * 1024, Qt::Uninitialized);
    for (char &byte : megabyte)
        byte = char(QRandomGenerator::global()->bounded(256));
    const auto nothing = [](HttpClient &) {};
    const auto bodyIs = [](const QByteArray &expected) {
        // `expected` is captured by value because the check runs in the loop, long after the
        // argument of bodyIs has gone.
        return [expected](const StandInRequest &, const HttpReply &reply) { EXPECT_EQ(reply.body, expected); };
    };

    // The binary row holds `megabyte` by reference, so that array has to outlive the table. In the
    // PUT row the expected literal is split before "car" because a hex escape takes in all hex
    // digits that follow, and "c" and "a" are hex digits.
    const std::vector<ExchangeCase> cases{
        {"200 with a body", nothing, HttpMethod::Get, "/s200", {}, StandInReply::json(200, R"({"ok":true})"), 200,
         [](const StandInRequest &, const HttpReply &reply) {
             EXPECT_EQ(reply.body, R"({"ok":true})");
             EXPECT_EQ(reply.header("content-type"), "application/json; charset=utf-8");
             EXPECT_EQ(reply.reason, "OK");
         }},
        {"299 is still a success", nothing, HttpMethod::Get, "/s299", {}, StandInReply::text(299, "quase"), 299, bodyIs("quase")},
        {"300 is read, not followed", nothing, HttpMethod::Get, "/s300", {}, StandInReply::text(300, "escolha"), 300, bodyIs("escolha")},
        {"404 with its body", nothing, HttpMethod::Get, "/s404", {}, StandInReply::text(404, "sumiu"), 404, bodyIs("sumiu")},
        {"500 with its body", nothing, HttpMethod::Get, "/s500", {}, StandInReply::text(500, "quebrou"), 500, bodyIs("quebrou")},
        {"Basic on the first request", [](HttpClient &c) { c.setBasicAuth(QStringLiteral("usuário"), QStringLiteral("s3nh@:x")); },
         HttpMethod::Get, "/basic", {}, StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) {
             // The user name must be turned into UTF-8 before Base64: "á" is the two bytes C3 A1.
             // The password holds a colon, which is allowed since the first colon ends the user
             // name.
             EXPECT_EQ(request.header("Authorization"), basic("usu\xc3\xa1rio:s3nh@:x"));
         }},
        {"Basic with an empty user sends nothing", [](HttpClient &c) { c.setBasicAuth({}, {}); },
         HttpMethod::Get, "/no-basic", {}, StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_FALSE(request.hasHeader("Authorization")); }},
        {"bearer token", [](HttpClient &c) { c.setBearerToken(QStringLiteral("eyJ.abc.def")); },
         HttpMethod::Get, "/bearer", {}, StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_EQ(request.header("Authorization"), "Bearer eyJ.abc.def"); }},
        {"raw header lines byte for byte",
         [](HttpClient &c) {
             c.setContentType("application/json");
             c.addRawHeader("cnpj-sh:  11222333000181");
             c.addRawHeader("token-sh: 0123456789abcdef0123456789abcdef");
             c.addRawHeader("cnpj-cedente: 11222333000181");
             c.addRawHeader("X-Token:abc");
             c.addHeader("X-App-Trafegus", "123");
         },
         HttpMethod::Post, "/headers", "{}", StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) {
             // Raw lines keep their own spacing, two blanks after "cnpj-sh:" and none after
             // "X-Token:", while addHeader joins name and value with ": ". The content type comes
             // first and the others follow in the order they were added.
             const QList<QByteArray> expected{"Content-Type: application/json", "cnpj-sh:  11222333000181",
                                              "token-sh: 0123456789abcdef0123456789abcdef",
                                              "cnpj-cedente: 11222333000181", "X-Token:abc", "X-App-Trafegus: 123"};
             EXPECT_EQ(linesNamed(request, {"Content-Type", "cnpj-sh", "token-sh", "cnpj-cedente", "X-Token", "X-App-Trafegus"}), expected);
             // An Expect line would ask the server for an interim answer before the body is sent,
             // costing a wait with servers that do not give one.
             EXPECT_FALSE(request.hasHeader("Expect"));
         }},
        {"form-encoded password grant",
         [](HttpClient &c) { c.setContentType("application/x-www-form-urlencoded"); }, HttpMethod::Post, "/token",
         FormBody({{QStringLiteral("grant_type"), QStringLiteral("password")},
                   {QStringLiteral("username"), QStringLiteral("joão silva")},
                   {QStringLiteral("password"), QStringLiteral("a&b=c+d/é")}}),
         StandInReply::json(200, R"({"access_token":"t"})"), 200,
         [](const StandInRequest &request, const HttpReply &) {
             // In a form a blank becomes "+", so a real plus sign must go as %2B or it would be
             // read back as a blank. "&" and "=" inside the password become %26 and %3D, or they
             // would start a new field.
             EXPECT_EQ(request.body, "grant_type=password&username=jo%C3%A3o+silva&password=a%26b%3Dc%2Bd%2F%C3%A9");
             EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
         }},
        {"PUT with a body", nothing, HttpMethod::Put, "/put", JsonBody(QStringLiteral(R"({"nome":"Açúcar"})")),
         StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_EQ(request.body, "{\"nome\":\"A\xc3\xa7\xc3\xba" "car\"}"); }},
        {"PATCH with a body", nothing, HttpMethod::Patch, "/patch", "{\"a\":1}", StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_EQ(request.body, "{\"a\":1}"); }},
        {"DELETE with a body", nothing, HttpMethod::Delete, "/delete", "{\"id\":7}", StandInReply::text(200, ""), 200,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_EQ(request.body, "{\"id\":7}"); }},
        {"DELETE without a body", nothing, HttpMethod::Delete, "/delete-empty", {}, StandInReply::text(204, ""), 204,
         [](const StandInRequest &request, const HttpReply &) { EXPECT_TRUE(request.body.isEmpty()); }},
        {"1 MB of binary both ways", nothing, HttpMethod::Post, "/binary", megabyte,
         StandInReply::text(200, megabyte, "application/pdf"), 200,
         [&megabyte](const StandInRequest &request, const HttpReply &reply) {
             // Compared inside EXPECT_TRUE so that a failure does not print two values of a
             // megabyte each.
             EXPECT_TRUE(request.body == megabyte);
             EXPECT_TRUE(reply.body == megabyte);
         }},
        {"a redirect followed", nothing, HttpMethod::Get, "/old", {}, StandInReply::redirect(302, "/new"), 200,
         [](const StandInRequest &request, const HttpReply &reply) {
             // The check sees the last request, which after the redirect is the one for the new
             // path; the first one is compared with the row's own path in the loop.
             EXPECT_EQ(request.path, "/new");
             EXPECT_EQ(reply.body, "novo");
             EXPECT_EQ(reply.header("Location"), "") << "headers of the final reply only";
         }},
    };
    // The redirect's target is no row's own path, so the loop would not register it.
    server.on("GET", "/new", StandInReply::text(200, "novo"));

    for (const ExchangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.on(HttpMethodName(c.method), c.path, c.reply);
        // The server is shared by all rows, so the list is emptied to leave this row's requests
        // alone in it. The client is new for each row, so no header or login carries over.
        server.clearRequests();
        HttpClient client;
        c.setUp(client);
        const HttpReply reply = client.send(c.method, server.url(QString::fromLatin1(c.path)), c.body);
        EXPECT_EQ(reply.status, c.status);
        const QList<StandInRequest> requests = server.requests();
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.first().method, HttpMethodName(c.method));
        EXPECT_EQ(requests.first().path, c.path);
        // The condition uses the programmed status, which leaves out the redirect row with its two
        // requests. For the Basic row the count shows that the login went out at once, without a
        // 401 coming first.
        if (c.reply.status < 300) {
            EXPECT_EQ(requests.size(), 1) << "one request, no challenge round";
        }
        c.check(requests.last(), reply);
    }
}

TEST(HttpClient, StatusErrorFrom400Up)
{
    // No server is needed, since the status is set by hand. The pair 399 and 400 pins the limit
    // from both sides.
    const struct {
        int status;
        bool raises;
    } cases[]{{200, false}, {299, false}, {399, false}, {400, true}, {404, true}, {500, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        HttpReply reply;
        reply.status = c.status;
        reply.body = "{\"erro\":\"x\"}";
        try {
            reply.raiseForStatus();
            // Reached when raiseForStatus returned, so the row must not expect an error; the catch
            // block holds the opposite check. Together they fail on a missing exception as well as
            // on a needless one.
            EXPECT_FALSE(c.raises);
        } catch (const HttpStatusError &e) {
            EXPECT_TRUE(c.raises);
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.body(), reply.body);
        }
    }
}

TEST(HttpClient, EncodesPathSegmentsAndQueryValues)
{
    EXPECT_EQ(EncodeUrlComponent(QStringLiteral("ABC-1234")), QStringLiteral("ABC-1234"));
    // Characters that would end a segment, start the query or split it are escaped: "/" to %2F,
    // "?" to %3F, "=" to %3D, "&" to %26 and "#" to %23. A blank becomes %20 here, unlike the "+"
    // of a form body.
    EXPECT_EQ(EncodeUrlComponent(QStringLiteral("a/b?c=d&e#f g")), QStringLiteral("a%2Fb%3Fc%3Dd%26e%23f%20g"));
    EXPECT_EQ(EncodeUrlComponent(QStringLiteral("São Paulo")), QStringLiteral("S%C3%A3o%20Paulo"));

    StandInServer server;
    // Registered in its escaped form, because the path must arrive still escaped: with a plain
    // slash "a/b" would be two segments.
    server.on("GET", "/api/v1/boletos/a%2Fb", StandInReply::text(200, ""));
    HttpClient().get(server.url(QStringLiteral("/api/v1/boletos/") + EncodeUrlComponent(QStringLiteral("a/b"))
                                + QStringLiteral("?IdIntegracao=") + EncodeUrlComponent(QStringLiteral("x&y=1"))));
    EXPECT_EQ(server.lastRequest().path, "/api/v1/boletos/a%2Fb");
    // Left unescaped, the "&" would end the value at "x" and make "y=1" a parameter of its own.
    EXPECT_EQ(server.lastRequest().query, "IdIntegracao=x%26y%3D1");
}

TEST(HttpClient, RefusesHeaderLinesThatWouldAddLines)
{
    HttpClient client;
    // The line break would turn one header into two. The next check uses a lone line feed, which
    // has to be refused as well, in a value given through addHeader.
    EXPECT_THROW(client.addRawHeader("X-Token: a\r\nX-Admin: 1"), Exception);
    EXPECT_THROW(client.addHeader("X-Token", "a\nb"), Exception);
    // A refused line must leave nothing behind, so a caller that catches the exception can go on
    // using the client.
    EXPECT_TRUE(client.rawHeaders().isEmpty());
}

namespace {

// A port where nothing listens: a stand-in's, after it has stopped.
quint16 closedPort()
{
    StandInServer gone;
    // The port is read into the return value before `gone` is destroyed, so the number outlives
    // the server that held it.
    return gone.port();
}

// A label longer than 63 characters fails in the resolver itself, so the test
// sends no name query anywhere.
// "<scheme>://<userInfo>127.0.0.1:<port><path>"
QString loopback(const char *scheme, const QString &userInfo, quint16 port, const char *path)
{
    // `userInfo` brings its own "@", so an empty one leaves a plain address with no stray
    // separator.
    return QString::fromLatin1(scheme) + QStringLiteral("://") + userInfo + QStringLiteral("127.0.0.1:")
         + QString::number(port) + QString::fromLatin1(path);
}

// The label has 70 letters, over the limit of 63, and the .invalid domain is reserved for names
// that never resolve.
const QString unresolvable = QStringLiteral("http://%1.invalid/").arg(QString(70, u'a'));

// One way for a call to fail below HTTP, with the kind it must be reported as. `send` may change
// the client's time-out or CA file, so a client should serve one case and then be dropped.
struct FailureCase {
    const char *name;
    HttpTransportError::Kind kind;
    // Sends through the prepared client; `userInfo` ("user:password@") goes
    // into the address.
    std::function<void(HttpClient &, const QString &userInfo)> send;
};

std::vector<FailureCase> failureCases()
{
    return {
        {"time-out", HttpTransportError::Kind::Timeout,
         [](HttpClient &client, const QString &userInfo) {
             // The server belongs to the lambda, so it runs for the length of the call and stops
             // when the exception leaves.
             StandInServer server;
             // The reply waits 3000 ms against a time-out of 300 ms, a wide enough gap that a slow
             // machine does not let the reply win.
             server.on("GET", "/slow", StandInReply::text(200, "tarde").after(3000));
             client.setTimeoutMs(300);
             client.get(loopback("http", userInfo, server.port(), "/slow"));
         }},
        {"refused port", HttpTransportError::Kind::ConnectionRefused,
         [](HttpClient &client, const QString &userInfo) {
             client.get(loopback("http", userInfo, closedPort(), "/x"));
         }},
        {"name not resolved", HttpTransportError::Kind::HostNotFound,
         [](HttpClient &client, const QString &userInfo) {
             // replace changes the string in place, so it works on a copy of the shared constant.
             // The user-info goes in right after "//"; an empty one puts the same "//" back.
             client.get(QString(unresolvable).replace(QStringLiteral("//"), QStringLiteral("//") + userInfo));
         }},
        {"HTTPS with an unknown CA", HttpTransportError::Kind::Tls,
         [](HttpClient &client, const QString &userInfo) {
             StandInServer server(StandInServer::testCertificate());
             // The server shows the certificate that AcceptsHttpsWithTheTestCa accepts; the CA
             // file is what differs, so the failure comes from trust and not from https as such.
             client.setCaFile(StandInServer::otherCaFile());
             client.get(loopback("https", userInfo, server.port(), "/x"));
         }},
        {"HTTPS with a wrong host name", HttpTransportError::Kind::Tls,
         [](HttpClient &client, const QString &userInfo) {
             StandInServer server(StandInServer::wrongHostCertificate());
             // This is the CA file of the successful https test, and here the certificate is what
             // differs.
             client.setCaFile(StandInServer::testCaFile());
             client.get(loopback("https", userInfo, server.port(), "/x"));
         }},
        {"connection dropped", HttpTransportError::Kind::Other,
         [](HttpClient &client, const QString &userInfo) {
             StandInServer server;
             // The connection is made and then closed without a reply, which fits none of the
             // named kinds and so is expected as Other.
             server.on("GET", "/drop", StandInReply::close());
             client.get(loopback("http", userInfo, server.port(), "/drop"));
         }},
    };
}

// Runs one case and turns the exception into a value, so callers can check it outside a catch
// block. An empty result means that the call returned normally; an exception of another type is
// not caught here and fails the test.
std::optional<HttpTransportError> failureOf(const FailureCase &c, HttpClient &client, const QString &userInfo = {})
{
    try {
        c.send(client, userInfo);
    } catch (const HttpTransportError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

TEST(HttpClient, TellsTransportFailuresApart)
{
    for (const FailureCase &c : failureCases()) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        const std::optional<HttpTransportError> failure = failureOf(c, client);
        // Stops the test here, because the lines below read the optional and must not do so when
        // it is empty.
        ASSERT_TRUE(failure.has_value()) << "no failure raised";
        EXPECT_EQ(failure->kind(), c.kind) << failure->what() << " / " << failure->detail().toStdString();
        EXPECT_FALSE(failure->message().isEmpty());
    }
}

TEST(HttpClient, AcceptsHttpsWithTheTestCa)
{
    // The counterpart of the two TLS failures: with a matching certificate and CA file the same
    // client gets through, so those cases do not fail merely because https never works.
    StandInServer server(StandInServer::testCertificate());
    server.on("GET", "/seguro", StandInReply::text(200, "cifrado"));
    HttpClient client;
    client.setCaFile(StandInServer::testCaFile());
    const HttpReply reply = client.get(server.url(QStringLiteral("/seguro")));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "cifrado");
}

namespace {

// Qt takes a plain function as message handler, which cannot capture anything, so the lines are
// collected at file level. The test empties the list before it installs the handler.
QStringList debugLines;

void keepDebugLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    debugLines.append(text);
}

} // namespace

// No credential reaches an exception text, a technical detail or a debug line,
// whichever way it was given: Basic user and password, bearer token, user-info
// in the address, a token header line.
TEST(HttpClient, NoCredentialInAnyFailureText)
{
    const QString user = QStringLiteral("usuario-secreto");
    const QString password = QStringLiteral("senha-secreta");
    const QString token = QStringLiteral("token-secreto");
    const QString infoUser = QStringLiteral("fulano-secreto");
    const QString infoPassword = QStringLiteral("segredo-da-url");
    // User names count as secrets too, and each part is searched for alone, so a text that shows
    // just half of a pair is also caught.
    const QStringList credentials{user, password, token, infoUser, infoPassword};

    // Debug lines of this category are turned on so that there is something to search.
    QLoggingCategory::setFilterRules(QStringLiteral("valtrino.net.debug=true"));
    debugLines.clear();
    // From here until the handler is put back, Qt's messages go into the list and not to the usual
    // output.
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);

    QStringList texts;
    // Three ways to give a credential, each tried with the six failures, make 18 calls. Every one
    // of these calls also has a user and password in its address.
    const std::function<void(HttpClient &)> credentialKinds[]{
        [&](HttpClient &c) { c.setBasicAuth(user, password); },
        [&](HttpClient &c) { c.setBearerToken(token); },
        [&](HttpClient &c) { c.addRawHeader("token-sh: " + token.toUtf8()); },
    };
    for (const FailureCase &c : failureCases()) {
        for (const auto &giveCredential : credentialKinds) {
            HttpClient client;
            giveCredential(client);
            const std::optional<HttpTransportError> failure = failureOf(c, client, infoUser + u':' + infoPassword + u'@');
            // A missing failure is noted without leaving the test. A fatal assertion would return
            // from here with the capturing handler still installed.
            if (failure)
                texts << failure->message() << QString::fromUtf8(failure->what()) << failure->detail();
            else
                ADD_FAILURE() << c.name << ": no failure raised";
        }
    }
    {
        // A 401 is an answer, not a transport failure, so its exception is of another type with a
        // text of its own. It needs this separate block because failureOf does not catch it.
        StandInServer server;
        server.on("GET", "/negado", StandInReply::text(401, "negado"));
        HttpClient client;
        client.setBasicAuth(user, password);
        try {
            client.get(server.url(QStringLiteral("/negado"))).raiseForStatus();
            ADD_FAILURE() << "401 did not raise";
        } catch (const HttpStatusError &e) {
            texts << e.message() << QString::fromUtf8(e.what());
        }
    }

    // Put back before the checks, so that output from here on is no longer captured into the list
    // being searched.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    texts += debugLines;
    // With no lines captured, the search below would pass without having looked at any debug
    // output.
    EXPECT_GT(debugLines.size(), 0) << "the debug lines were not captured";
    for (const QString &text : texts)
        for (const QString &credential : credentials)
            EXPECT_FALSE(text.contains(credential)) << text.toStdString();
}

namespace {

// One redirect and what must become of it. `credentialsThere` counts for followed redirects alone,
// since a refused one leaves no request at the target to look at.
struct RedirectCase {
    const char *name;
    HttpRedirects redirects;
    HttpMethod method;
    int status;          // of the redirect
    bool fromHttps;      // the first server speaks https
    bool toSameOrigin;   // the target is the first server itself
    bool followed;
    bool credentialsThere; // the target received the header line, the Basic line and the body
};

} // namespace

// Where a redirect leads decides what goes there: the client's own lines,
// authentication and body go again only to the request's own origin; another
// host gets the standard lines, and only when the client allows other hosts;
// https never falls to http.
TEST(HttpClient, RedirectsKeepCredentialsHome)
{
    // Status 303 turns a POST into a GET, so the body can be left behind; 307 and 308 repeat
    // method and body, so towards another host 307 has to be refused even when other hosts are
    // allowed. The last row differs from "standard lines only" just in starting from https, which
    // makes the change of scheme the reason for its refusal.
    const RedirectCase cases[]{
        {"same origin, 302 after GET", HttpRedirects::SameOrigin, HttpMethod::Get, 302, false, true, true, true},
        {"same origin, 307 after POST", HttpRedirects::SameOrigin, HttpMethod::Post, 307, false, true, true, true},
        {"same origin over https", HttpRedirects::SameOrigin, HttpMethod::Post, 308, true, true, true, true},
        {"other host refused", HttpRedirects::SameOrigin, HttpMethod::Get, 302, false, false, false, false},
        {"other host refused after POST", HttpRedirects::SameOrigin, HttpMethod::Post, 307, false, false, false, false},
        {"other host allowed: standard lines only", HttpRedirects::OtherHosts, HttpMethod::Get, 302, false, false, true, false},
        {"other host allowed: POST goes on as GET without body", HttpRedirects::OtherHosts, HttpMethod::Post, 303, false, false, true, false},
        {"other host allowed, but 307 would carry the body", HttpRedirects::OtherHosts, HttpMethod::Post, 307, false, false, false, false},
        {"https to http refused", HttpRedirects::OtherHosts, HttpMethod::Get, 302, true, false, false, false},
    };
    const QByteArray body = R"({"login":"ravex","senha":"s3gr3d0"})";
    for (const RedirectCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The two kinds of server are built by different constructors, chosen at run time, so the
        // optional starts empty and the server is made in place.
        std::optional<StandInServer> first;
        if (c.fromHttps)
            first.emplace(StandInServer::testCertificate());
        else
            first.emplace();
        StandInServer other; // plain http, reached by another host name
        const QString otherUrl = QStringLiteral("http://localhost:%1/destino").arg(other.port());
        // The same-origin target is a bare path, which also shows that a relative Location is
        // resolved against the request's address.
        const QByteArray target = c.toSameOrigin ? QByteArray("/destino") : otherUrl.toUtf8();
        first->on(HttpMethodName(c.method), "/origem", StandInReply::redirect(c.status, target));
        // Both servers answer both methods at the target. A redirect followed by mistake, or with
        // the wrong method, then shows up as a recorded request and is not hidden behind an error
        // reply.
        for (StandInServer *server : {&*first, &other})
            for (const char *method : {"GET", "POST"})
                server->on(method, "/destino", StandInReply::text(200, "chegou"));

        HttpClient client;
        client.setCaFile(StandInServer::testCaFile());
        client.setRedirects(c.redirects);
        client.addHeader("X-Token", "tok-123");
        client.setBasicAuth(QStringLiteral("ravex"), QStringLiteral("s3gr3d0"));
        // A GET starts without a body, so an empty body is also what its target must receive.
        const QByteArray sent = c.method == HttpMethod::Get ? QByteArray() : body;
        StandInServer &there = c.toSameOrigin ? *first : other;
        try {
            const HttpReply reply = client.send(c.method, first->url(QStringLiteral("/origem")), sent);
            // Either branch states which outcome the row allows, so a wrong refusal and a wrong
            // follow both fail.
            EXPECT_TRUE(c.followed);
            EXPECT_EQ(reply.body, "chegou");
        } catch (const HttpTransportError &e) {
            EXPECT_FALSE(c.followed) << e.what();
            EXPECT_EQ(e.kind(), HttpTransportError::Kind::RedirectRefused);
            // The message has to say which status was refused and where it led, yet carry neither
            // the token nor the password, which the client held at that moment.
            EXPECT_TRUE(e.message().contains(QString::number(c.status))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("localhost"))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("tok-123")) || e.message().contains(QStringLiteral("s3gr3d0")));
        }
        const QList<StandInRequest> arrived = there.requests();
        // In the same-origin rows this server also recorded the first request, so two arrived and
        // one of them counts. The path tells them apart.
        const QList<StandInRequest> atTarget = [&] {
            QList<StandInRequest> list;
            for (const StandInRequest &r : arrived)
                if (r.path == "/destino")
                    list.append(r);
            return list;
        }();
        // Checked for refused redirects too: raising an error is not enough, the target must not
        // have been contacted with this path at all. It also guards the call to first() below.
        ASSERT_EQ(atTarget.size(), c.followed ? 1 : 0);
        if (!c.followed)
            continue;
        const StandInRequest &request = atTarget.first();
        EXPECT_EQ(request.hasHeader("X-Token"), c.credentialsThere);
        EXPECT_EQ(request.hasHeader("Authorization"), c.credentialsThere);
        // For the 303 row this means that a POST with a body arrives as a GET with none, while the
        // same-origin 307 and 308 rows must deliver the body unchanged.
        EXPECT_EQ(request.body, c.credentialsThere ? sent : QByteArray());
        if (!c.credentialsThere)
            EXPECT_EQ(request.method, "GET");
    }
}

// A form goes as one multipart/form-data body: the fields and the file in
// the order given, the file under its base name and media type, the
// boundary in the one Content-Type line (also when the client names the
// type itself); PUT keeps its method; a file that cannot be read fails.
TEST(HttpClient, SendsAMultipartForm)
{
    StandInServer server;
    server.on("POST", "/arquivos", StandInReply::json(200, R"({"ok":true})"));
    server.on("PUT", "/arquivos", StandInReply::json(200, R"({"ok":true})"));
    // The random number keeps test runs that share the temporary directory from writing to the
    // same file.
    const QString file = QDir::temp().filePath(QStringLiteral("valtrino-form-%1.txt").arg(QRandomGenerator::global()->generate()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The content has line breaks and a line of two hyphens, which resembles the start of a form
    // boundary. It must come back whole, without being taken for the end of the part.
    const QByteArray bytes("linha 1\r\n--\r\nlinha 2");
    out.write(bytes);
    // Closing writes out what is still buffered, so the client finds the complete file when it
    // opens it by name.
    out.close();
    // The second field has a null string and must still arrive as a part with an empty body, not
    // be left out.
    const HttpForm form{HttpFormPart::field("descricao", QStringLiteral("Cartão")), HttpFormPart::field("vazio", QString()),
                        HttpFormPart::file("file", file, "text/plain")};

    for (const bool ownType : {false, true}) {
        SCOPED_TRACE(ownType ? "client's own Content-Type line" : "no Content-Type line");
        server.clearRequests();
        HttpClient client;
        // Set in both rounds, to show that a form replaces the content type configured on the
        // client. In the second round a raw line without a boundary competes as well.
        client.setContentType("application/json");
        if (ownType)
            client.addRawHeader("Content-Type:multipart/form-data");
        EXPECT_EQ(client.sendForm(HttpMethod::Post, server.url(QStringLiteral("/arquivos")), form).status, 200);
        const StandInRequest r = server.lastRequest();
        EXPECT_EQ(r.method, "POST");
        // Two such lines would leave the server to choose, and one of them would lack the boundary
        // it needs to split the body.
        EXPECT_EQ(linesNamed(r, {"Content-Type"}).size(), 1);
        EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary=")) << r.header("Content-Type").toStdString();
        const QList<StandInFormPart> parts = r.formParts();
        // Fatal, because the lines below index the three parts.
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0].name + '=' + parts[0].body, QStringLiteral("descricao=Cartão").toUtf8());
        EXPECT_EQ(parts[1].name + '=' + parts[1].body, "vazio=");
        EXPECT_EQ(parts[2].name, "file");
        // The server must see the name alone; the directory of the local file stays out of the
        // request.
        EXPECT_EQ(parts[2].fileName, QFileInfo(file).fileName().toUtf8());
        EXPECT_EQ(parts[2].contentType, "text/plain");
        EXPECT_EQ(parts[2].body, bytes);
    }

    HttpClient client;
    // The same form object is sent again, now by a client with no content type set: sending does
    // not use the form up.
    EXPECT_EQ(client.sendForm(HttpMethod::Put, server.url(QStringLiteral("/arquivos")), form).status, 200);
    EXPECT_EQ(server.lastRequest().method, "PUT");
    EXPECT_EQ(server.lastRequest().formParts().size(), 3);

    QFile::remove(file);
    // The form holds a path and not the content, so a file removed after the form was built is
    // noticed at sending time. It is reported as a transport error, like a failed connection.
    EXPECT_THROW(client.sendForm(HttpMethod::Post, server.url(QStringLiteral("/arquivos")), form), HttpTransportError);
}

TEST(HttpClient, RefusesARedirectLoop)
{
    StandInServer server;
    server.on("GET", "/volta", StandInReply::redirect(302, "/volta"));
    try {
        HttpClient().get(server.url(QStringLiteral("/volta")));
        ADD_FAILURE() << "a loop of redirects was followed for ever";
    } catch (const HttpTransportError &e) {
        EXPECT_EQ(e.kind(), HttpTransportError::Kind::RedirectRefused);
        // The kind is the same as for a redirect refused because of its host, so the text is what
        // tells the two apart.
        EXPECT_TRUE(e.message().contains(QStringLiteral("redirecionamentos demais"))) << e.what();
    }
    // The first request plus ten followed redirects make 11; the redirect in the eleventh reply is
    // the one refused.
    EXPECT_EQ(server.requests().size(), 11);
}

// A reply over the cap ends the call with a message and hands nothing back,
// whether the server announced its length or sent it in chunks.
TEST(HttpClient, CapsTheReplySize)
{
    StandInServer server;
    // Exactly the cap, 65536 bytes, and the next line makes 65537, so the limit is tested on both
    // sides with one byte between.
    const QByteArray atCap(64 * 1024, 'x');
    const QByteArray overCap = atCap + 'y';
    QByteArray chunked;
    // The chunk size is written in hex: 2000 is 8192 bytes, and eight chunks make 65536. The cap
    // is thus passed by the ninth chunk of a single byte, which shows that the sizes are added up
    // across chunks.
    for (int i = 0; i < 8; ++i)
        chunked += "2000\r\n" + QByteArray(0x2000, 'z') + "\r\n"; // 8 x 8 KiB = the cap ...
    chunked += "1\r\nz\r\n0\r\n\r\n";                              // ... and one byte more
    server.on("GET", "/cabe", StandInReply::text(200, atCap));
    server.on("GET", "/grande", StandInReply::text(200, overCap));
    // The body is already framed in chunks, so the header is given along with it for the client to
    // decode.
    server.on("GET", "/pedacos", StandInReply::text(200, chunked).withHeader("Transfer-Encoding: chunked"));
    // One byte more than the default cap, for the client below that sets no cap of its own.
    server.on("GET", "/padrao", StandInReply::text(200, QByteArray(HttpClient::DefaultMaxReplyBytes + 1, 'w')));

    HttpClient client;
    client.setMaxReplyBytes(atCap.size());
    const HttpClient plain;
    // A reply of exactly the cap is accepted whole, so the limit is inclusive.
    EXPECT_EQ(client.get(server.url(QStringLiteral("/cabe"))).body.size(), atCap.size());
    // The rows refer to the two clients without copying them. The first two share one, so it must
    // still work after a reply was refused.
    const struct {
        const char *path;
        const HttpClient &client;
        const char *limit;
    } refused[]{{"/grande", client, "64 KiB"}, {"/pedacos", client, "64 KiB"}, {"/padrao", plain, "8 MiB"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.path);
        try {
            c.client.get(server.url(QString::fromLatin1(c.path)));
            ADD_FAILURE() << "an oversized reply was kept";
        } catch (const HttpTransportError &e) {
            EXPECT_EQ(e.kind(), HttpTransportError::Kind::ReplyTooLarge);
            // The message states the cap in a readable unit, not in bytes: 65536 must appear as
            // "64 KiB", and the default as "8 MiB".
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.limit))) << e.what();
        }
    }
}
