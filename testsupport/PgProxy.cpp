/*
 * Relays PostgreSQL traffic between Unix sockets and can break one connection exactly at its
 * COMMIT. The constructor starts an acceptor thread, which starts a relay thread per client; a
 * relay copies the server's bytes as they come but splits the client's into protocol messages, so
 * that it can recognise a COMMIT before passing it on. The threads share the atomics armed_,
 * cutDone_ and stopping_, and the wake_ pipe that ends their polls when the destructor runs.
 */
#include "testsupport/PgProxy.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {
namespace {

sockaddr_un unixAddress(const std::string &path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The terminating NUL must fit too, so a path exactly as long as sun_path is refused.
    if (path.size() >= sizeof a.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return a;
}

bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return; a SIGPIPE would by default end
        // the whole test program.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

uint32_t bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

// A simple query ('Q'), or the parsing of an extended-protocol one ('P',
// after the statement's name), whose text starts with COMMIT.
bool isCommit(const std::string &message)
{
    if (message.size() < 5 || (message[0] != 'Q' && message[0] != 'P'))
        return false;
    size_t at = 5;
    if (message[0] == 'P') {
        // The statement name ends with a NUL and the text follows: for an unnamed statement the
        // NUL is at 5 and the text at 6.
        at = message.find('\0', 5);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    std::string text = message.substr(at, 6);
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text == "COMMIT";
}

} // namespace

PgProxy::PgProxy(const std::string &serverSocketFolder, const std::string &port)
    : upstream_(serverSocketFolder + "/.s.PGSQL." + port)
{
    char pattern[] = "/tmp/valtrino-pgproxy-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // libpq derives this file name from the host folder and the port, so a client reaches the
    // proxy by changing only the host.
    socketPath_ = folder_ + "/.s.PGSQL." + port;
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(socketPath_);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::pipe(wake_) != 0)
        throw std::runtime_error(std::string("proxy cannot listen: ") + std::strerror(errno));
    acceptor_ = std::thread([this] { acceptLoop(); });
}

PgProxy::~PgProxy()
{
    stopping_ = true;
    // The byte is never read, so the pipe stays readable and wakes the acceptor and the relays
    // alike.
    if (wake_[1] >= 0)
        (void)!::write(wake_[1], "x", 1);
    // The acceptor goes first: it alone appends to relays_, so the loop below walks a vector that
    // no longer changes.
    if (acceptor_.joinable())
        acceptor_.join();
    for (std::thread &t : relays_)
        t.join();
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            ::close(fd);
    ::unlink(socketPath_.c_str());
    ::rmdir(folder_.c_str());
}

void PgProxy::arm(Cut cut)
{
    // Cleared before arming; in the other order a cut made in between would be erased.
    cutDone_ = false;
    armed_ = int(cut);
}

void PgProxy::acceptLoop()
{
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (stopping_ || fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            relays_.emplace_back([this, client] { relay(client); });
    }
}

void PgProxy::relay(int client)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(upstream_);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    std::string fromClient; // bytes of the client not yet relayed (an incomplete message)
    bool started = false;   // the start-up message (no type byte) has gone
    bool commitSent = false;
    std::string fromServer; // after the cut COMMIT: the server's answer, held back
    char buffer[65536];
    while (!stopping_) {
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 3, 200) < 0 && errno != EINTR)
            break;
        if (fds[2].revents)
            break;
        if (fds[1].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            if (!commitSent) {
                if (!sendAll(client, buffer, size_t(n)))
                    break;
            } else {
                // The answer ends with ReadyForQuery ('Z', length 5): the
                // server has committed; the client never hears it.
                fromServer.append(buffer, size_t(n));
                // Walks whole messages from the start of the held bytes: a type byte, then a
                // length that counts itself but not the type. ReadyForQuery thus takes 1 + 5 = 6
                // bytes; an incomplete message waits for the next recv.
                size_t at = 0;
                bool ready = false;
                while (at + 5 <= fromServer.size()) {
                    const uint32_t length = bigEndian32(fromServer.data() + at + 1);
                    if (at + 1 + length > fromServer.size())
                        break;
                    ready = ready || fromServer[at] == 'Z';
                    at += 1 + length;
                }
                if (ready) {
                    // Set before the sockets close, so a client that sees its connection cut
                    // already finds cut() true.
                    cutDone_ = true;
                    break;
                }
            }
        }
        if (fds[0].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            fromClient.append(buffer, size_t(n));
            bool cutNow = false;
            while (!cutNow) {
                const size_t header = started ? 5 : 4;
                if (fromClient.size() < header)
                    break;
                // The start-up message has no type byte and its length covers all of it; later
                // ones add 1 for the type. A simple query COMMIT has length 4 + 7 = 11 and takes
                // 12 bytes.
                const size_t length = bigEndian32(fromClient.data() + (started ? 1 : 0)) + (started ? 1 : 0);
                if (fromClient.size() < length)
                    break;
                const std::string message = fromClient.substr(0, length);
                fromClient.erase(0, length);
                int armed = armed_;
                // Several relays may see a COMMIT at once; the exchange to -1 lets just one of
                // them take the cut.
                if (started && armed >= 0 && isCommit(message) && armed_.compare_exchange_strong(armed, -1)) {
                    if (Cut(armed) == Cut::BeforeServer) {
                        cutDone_ = true;
                        cutNow = true;
                        break;
                    }
                    // The COMMIT is still sent below, and so are later client messages, such as
                    // those that bind and execute a parsed statement; only the way back to the
                    // client is shut.
                    commitSent = true;
                }
                if (!sendAll(server, message.data(), message.size())) {
                    cutNow = true;
                    break;
                }
                started = true;
            }
            if (cutNow)
                break;
        }
    }
    ::close(client);
    ::close(server);
}

} // namespace testsupport
