#pragma once
// A virtual X server (Xvfb) of the test's own, for the app in a real window: it picks a free
// display number itself and says which, so tests run side by side. Mesa gives it OpenGL, so
// SDL's accelerated renderer draws there as on a phone's GPU.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/child_process.h"

namespace testing_support {

class XServer {
  public:
    // `screen` as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
    explicit XServer(const std::string& screen = "1024x1400x24") {
        if (!OnPath("Xvfb")) {
            why_ = "no Xvfb on PATH (scripts/setup installs xvfb)";
            return;
        }
        // -displayfd: the server takes the first free display and writes its number there.
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten",
                                     "tcp", "-noreset", "+extension", "GLX"},
            ChildOptions{{}, {}, "/dev/null"});
        const std::string number = child_->ReadLine(15000);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            why_ = "Xvfb did not start (" + (number.empty() ? "no display number" : number) + ")";
            child_.reset();
            return;
        }
        display_ = ":" + number;
    }
    bool Ok() const { return !display_.empty(); }
    const std::string& Why() const { return why_; }
    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }
    // The server's process (a benchmark counts what the display costs too); -1 when none.
    int Pid() const { return child_ ? child_->Pid() : -1; }

  private:
    static bool OnPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        for (std::size_t at = 0; at <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', at), dirs.size());
            std::error_code ec;
            if (end > at && std::filesystem::exists(
                                std::filesystem::path(dirs.substr(at, end - at)) / program, ec))
                return true;
            at = end + 1;
        }
        return false;
    }
    std::unique_ptr<ChildProcess> child_;
    std::string display_, why_;
};

}  // namespace testing_support
