#pragma once
// Starts a Node.js peer from tests/peers/ on a free port and stops it again.
// The peer prints "PORT <n>" on stdout once it listens.
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

class PeerProcess {
  public:
    PeerProcess(const std::string& script, const std::vector<std::string>& args)
        : child_(PeerArgv(script, args)) {
        if (!child_.Started()) throw std::runtime_error("could not start peer " + script);
        std::string line;
        port_ = child_.ReadPort(20000, &line);
        if (port_ == 0)
            throw std::runtime_error("peer " + script + " did not start (got '" + line + "')");
    }

    int Port() const { return port_; }

  private:
    ChildProcess child_;
    int port_ = 0;
};

}  // namespace testing_support
