#pragma once
// The backend's ports are fixed (3000, 3003, 3004) but its host is a setting, so a test
// process that needs those ports listens on a loopback address of its own (all of
// 127.0.0.0/8 reaches the loopback device) and points the app there. Processes then run
// side by side without a lock, and nothing else on the machine can hold their ports.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// 127.a.b.c from the process id: no other running process gets the same address.
inline std::string OwnLoopback() {
    const unsigned pid = static_cast<unsigned>(getpid());
    unsigned a = 100 + ((pid >> 16) & 63), b = (pid >> 8) & 0xFF, c = pid & 0xFF;
    if (c == 0 || c == 255) {  // keep clear of the network and broadcast forms
        a += 64;
        c = c ? 254 : 1;
    }
    return "127." + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

// Whether something accepts connections on host:port (an IPv4 address).
inline bool Listening(const std::string& host, int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

}  // namespace testing_support
