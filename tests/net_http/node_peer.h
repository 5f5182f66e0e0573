#pragma once
// Starts a Node peer script from tests/peers on 127.0.0.1 and reads the port
// it prints. The peer's stdin is a pipe that only this object holds: when the
// test process ends, the pipe closes and the peer exits with it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "support/child_process.h"

namespace testing_support {

class NodePeer {
  public:
    explicit NodePeer(const std::string& script, const std::vector<std::string>& args = {})
        : child_(PeerArgv(script, args)), port_(child_.ReadPort(10000)) {}

    void Stop() { child_.Stop(); }
    bool Ok() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    ChildProcess child_;
    int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound, then released).
inline int UnusedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

}  // namespace testing_support
