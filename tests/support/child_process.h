#pragma once
// A program started by a test with its stdin and stdout on pipes: lines go
// in, lines come out, and the program never outlives its object (nor a
// crashed test).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// The source tree: the tests run in it, so "." without the variable.
inline std::string SourceDir() {
    const char* d = std::getenv("LUDO_SOURCE_DIR");
    return d ? d : ".";
}

// $LUDO_BINARY_DIR/src/app/ludo; without the variable, found from the test's own place in the
// build tree (build/tests/<area>/<test>).
inline std::string AppBinary() {
    if (const char* dir = std::getenv("LUDO_BINARY_DIR"); dir && *dir)
        return std::string(dir) + "/src/app/ludo";
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path().parent_path() / "src/app/ludo").string();
}

// The command line that runs the app with these arguments.
inline std::vector<std::string> AppArgv(std::vector<std::string> args) {
    args.insert(args.begin(), AppBinary());
    return args;
}

// The command line that runs a Node peer script from tests/peers.
inline std::vector<std::string> PeerArgv(const std::string& script,
                                         const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{"node", SourceDir() + "/tests/peers/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The port in a peer's start line, "PORT <n>" or a bare "<n>"; 0 for anything else.
inline int PortOf(const std::string& line) {
    std::string_view digits = line;
    if (digits.rfind("PORT ", 0) == 0) digits.remove_prefix(5);
    int port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0) return 0;
    return port;
}

struct ChildOptions {
    std::string cwd;               // empty: the test's own
    std::vector<std::string> env;  // "NAME=value", added to the test's environment
    std::string stderrFile;        // empty: the test's own stderr
};

class ChildProcess {
  public:
    // argv[0] is looked up on PATH unless it holds a '/'.
    explicit ChildProcess(std::vector<std::string> argv, ChildOptions options = {}) {
        signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
        if (argv.empty()) return;
        // Everything the child needs is made before the fork: it must not allocate.
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> env = Environment(options.env);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]), close(in[1]);
            return;
        }
        const int err =
            options.stderrFile.empty()
                ? -1
                : open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (err >= 0) dup2(err, 2);
            close(in[0]), close(in[1]), close(out[0]), close(out[1]);
            if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
            execvpe(args[0], args.data(), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        if (err >= 0) close(err);
        if (pid_ < 0) {
            close(in[1]), close(out[0]);
            pid_ = -1;
            return;
        }
        to_ = in[1];
        from_ = out[0];
    }
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0 || exitCode_.has_value(); }
    int Pid() const { return pid_; }

    // The exit code once the child has ended (-1 for a signal), without waiting; nullopt while
    // it runs. A test waiting for a child's first words stops at once when it ends instead.
    std::optional<int> ExitCode() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exitCode_;
    }

    // False when the child no longer reads.
    bool WriteLine(const std::string& line) {
        const std::string l = line + "\n";
        std::size_t done = 0;
        while (to_ >= 0 && done < l.size()) {
            ssize_t n = write(to_, l.data() + done, l.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return done == l.size();
    }

    // The next line without its newline; "" when none came within the time. At the end of the
    // output a last line without a newline still counts.
    std::string ReadLine(int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (from_ < 0 || left <= 0) return {};
            pollfd p{from_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return {};
            char buf[8192];
            ssize_t n = read(from_, buf, sizeof buf);
            if (n <= 0) return std::exchange(buffer_, {});
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // A complete line that is already there, without waiting.
    bool TryReadLine(std::string& line) {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            if (from_ < 0) return false;
            pollfd p{from_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return false;
            char buf[8192];
            ssize_t n = read(from_, buf, sizeof buf);
            if (n <= 0) return false;
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Sends one line and returns the answer line ("" when none came within the time).
    std::string Ask(const std::string& line, int timeoutMs = 20000) {
        if (!WriteLine(line)) return {};
        return ReadLine(timeoutMs);
    }

    // Reads the start line of a peer that prints its port; 0 when it printed something else or
    // nothing within the time. `line` gets what it printed.
    int ReadPort(int timeoutMs, std::string* line = nullptr) {
        std::string l = ReadLine(timeoutMs);
        if (line) *line = l;
        return PortOf(l);
    }

    // Closes stdin and waits for the exit code (-1 on a time-out or a signal).
    int Finish(int timeoutMs = 20000) {
        CloseStdin();
        for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

    // Closes stdin, asks the child to stop (SIGTERM) unless it already left, and kills it when it
    // is still there 2 s later.
    void Stop() {
        CloseStdin();
        if (pid_ > 0) {
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                if (i == 0) kill(pid_, SIGTERM);
                usleep(10000);
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
        if (from_ >= 0) close(from_), from_ = -1;
        buffer_.clear();
    }

  private:
    // The test's environment with `extra` ("NAME=value") added or put in place.
    static std::vector<std::string> Environment(const std::vector<std::string>& extra) {
        auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            bool replaced = false;
            for (const auto& x : extra) replaced = replaced || name(x) == name(*e);
            if (!replaced) env.emplace_back(*e);
        }
        env.insert(env.end(), extra.begin(), extra.end());
        return env;
    }

    void CloseStdin() {
        if (to_ >= 0) close(to_), to_ = -1;
    }

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    int to_ = -1, from_ = -1;
    std::string buffer_;
};

}  // namespace testing_support
