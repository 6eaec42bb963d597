#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A proxy in front of the test cluster that cuts a connection at its commit,
// the way a network failure meets a client: clients connect to a Unix socket
// in a folder of the proxy's own (host = folder(), same port as the
// cluster) and every connection is relayed to the cluster's socket. Once
// armed, the first COMMIT a client sends (a statement starting with COMMIT,
// in the simple or the extended protocol) cuts its connection:
//   - BeforeServer: the COMMIT never reaches the server, which rolls back;
//   - AfterServer: the server runs the COMMIT and answers, the answer never
//     reaches the client: the client cannot tell whether it committed.
// Both sockets of the cut connection are closed, so the server ends the
// session at once. Other connections, and later ones, are relayed untouched.
namespace testsupport {

class PgProxy
{
public:
    enum class Cut { BeforeServer, AfterServer };

    // Listens at once; throws std::runtime_error when it cannot.
    PgProxy(const std::string &serverSocketFolder, const std::string &port);
    ~PgProxy();
    PgProxy(const PgProxy &) = delete;
    PgProxy &operator=(const PgProxy &) = delete;

    const std::string &folder() const { return folder_; }
    void arm(Cut cut);
    // Whether the armed cut has happened.
    bool cut() const { return cutDone_; }

private:
    void acceptLoop();
    void relay(int client);

    std::string upstream_;
    std::string folder_;
    std::string socketPath_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> armed_{-1}; // -1, or the Cut
    std::atomic<bool> cutDone_{false};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> relays_;
};

} // namespace testsupport
