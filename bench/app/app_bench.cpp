// Battery and start-up figures of the app binary, driven through its console:
//   idle   the CPU a still screen costs in real time (login, dashboard), from
//          /proc over 10 s, as a share of one core: offscreen and, when Xvfb can start, in a
//          real X11 window, drawn as the app chooses (--renderer auto) and by SDL's
//          accelerated renderer (Mesa's OpenGL), with the X server's own share beside it;
//   start  cold start (a fresh data directory) to the first console answer,
//          the median of 20 runs;
//   quit   from "quit" to the process exit, the median of 20 runs (login) and of 5
//          (dashboard, with its music playing).
// The dashboard needs the local backend (node); run from the source tree:
//
//   build/release/bench/app/app_bench [idle [N]]    (idle: only the still screens, each N
//                                                    times for the median and the range)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/x_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string AppBinary() {
    if (const char* dir = std::getenv("LUDO_BINARY_DIR"); dir && *dir)
        return std::string(dir) + "/src/app/ludo";
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() /
            "src/app/ludo")
        .string();
}

// A child on pipes; stderr goes to /dev/null.
class Child {
  public:
    Child(std::vector<std::string> argv, std::vector<std::string> env = {}) {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) envs.emplace_back(*e);
        envs.insert(envs.end(), env.begin(), env.end());
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : envs) e.push_back(s.data());
        e.push_back(nullptr);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, a[0], &fa, nullptr, a.data(), e.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Child() {
        if (to_ >= 0) close(to_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (from_ >= 0) close(from_);
    }
    int Pid() const { return pid_; }
    bool Send(const std::string& line) {
        std::string l = line + "\n";
        return write(to_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
    }
    std::string Line(int timeoutMs = 30000) {
        auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (auto nl = buf_.find('\n'); nl != std::string::npos) {
                std::string l = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return l;
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0) return {};
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char b[4096];
            ssize_t n = read(from_, b, sizeof b);
            if (n <= 0) return {};
            buf_.append(b, static_cast<std::size_t>(n));
        }
    }
    std::string Ask(const std::string& line) { return Send(line) ? Line() : std::string(); }
    // Blocks until the child exits.
    void Wait() {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string buf_;
};

// CPU time of a process so far, in seconds (all its threads; nanoseconds from schedstat).
double CpuSeconds(int pid) {
    double total = 0;
    std::error_code ec;
    for (auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream f(t.path() / "schedstat");
        unsigned long long ns = 0;
        if (f >> ns) total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

// The shared libraries a process has mapped, by path.
std::vector<std::string> MappedLibraries(int pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> libs;
    for (std::string line; std::getline(maps, line);) {
        auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find(".so") == std::string::npos) continue;
        if (std::find(libs.begin(), libs.end(), path) == libs.end()) libs.push_back(path);
    }
    return libs;
}

// The main thread's CPU time and its wake-ups (voluntary context switches) so far.
std::pair<double, long> MainThread(int pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    std::ifstream f(dir + "/schedstat");
    unsigned long long ns = 0;
    f >> ns;
    std::ifstream st(dir + "/status");
    long wakes = 0;
    for (std::string line; std::getline(st, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wakes = std::stol(line.substr(24));
    return {static_cast<double>(ns) / 1e9, wakes};
}

std::string Load() {
    std::ifstream f("/proc/loadavg");
    std::string one;
    f >> one;
    return one;
}

// What a still screen costs over a while: the whole process and its main thread (the frame
// loop) as shares of a core, how often that thread woke, and the machine's load before.
struct Idle {
    double cpu = 0, mainThread = 0, wakeups = 0, display = 0;
    std::string load;
};

// `display`: the X server's process, whose work for the window (the pictures it is sent, the
// GL it emulates) is counted apart; -1 offscreen.
Idle MeasureIdle(Child& app, int display = -1, double seconds = 10) {
    Idle r;
    r.load = Load();
    double c0 = CpuSeconds(app.Pid());
    const double d0 = display > 0 ? CpuSeconds(display) : 0;
    auto [m0, w0] = MainThread(app.Pid());
    auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double c1 = CpuSeconds(app.Pid());
    auto [m1, w1] = MainThread(app.Pid());
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    r.cpu = (c1 - c0) / wall * 100;
    if (display > 0) r.display = (CpuSeconds(display) - d0) / wall * 100;
    r.mainThread = (m1 - m0) / wall * 100;
    r.wakeups = static_cast<double>(w1 - w0) / wall;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One line for the runs of a still screen: the median and the range of each figure.
void PrintIdle(const std::string& what, const std::vector<Idle>& runs, bool window,
               double seconds = 10) {
    if (runs.empty()) return;
    auto figure = [&](double Idle::*f) {
        std::vector<double> v;
        for (const auto& r : runs) v.push_back(r.*f);
        char b[96];
        if (v.size() == 1)
            std::snprintf(b, sizeof b, "%.2f", v[0]);
        else
            std::snprintf(b, sizeof b, "%.2f (%.2f to %.2f)", Median(v),
                          *std::min_element(v.begin(), v.end()),
                          *std::max_element(v.begin(), v.end()));
        return std::string(b);
    };
    std::string loads;
    for (const auto& r : runs) loads += (loads.empty() ? "" : " ") + r.load;
    const std::string display =
        window ? "; the X server meanwhile " + figure(&Idle::display) + " %" : "";
    std::printf(
        "idle %s: %s %% of a core over %.0f s (goal < 1); main thread %s %%, %s wake-ups a "
        "second%s; %zu run%s, load %s\n",
        what.c_str(), figure(&Idle::cpu).c_str(), seconds, figure(&Idle::mainThread).c_str(),
        figure(&Idle::wakeups).c_str(), display.c_str(), runs.size(), runs.size() == 1 ? "" : "s",
        loads.c_str());
}

fs::path FreshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("ludo-bench-" + std::to_string(getpid())) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

bool WaitForScreen(Child& app, const std::string& screen, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (app.Ask("screens").find("\"" + screen + "\"") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string app = AppBinary();
    std::printf("app: %s\n", app.c_str());
    // "idle": only the two still screens.
    const bool idleOnly = argc > 1 && std::string(argv[1]) == "idle";

    // Cold start and quit.
    std::vector<double> starts, startCpu, quits;
    std::size_t libraries = 0;
    for (int i = 0; i < (idleOnly ? 0 : 20); ++i) {
        fs::path dir = FreshDir("start" + std::to_string(i));
        auto t0 = Clock::now();
        Child c({app, "--automation", "--headless", "--data-dir", dir.string()},
                {"LUDO_BASE_URL=http://127.0.0.1:9"});
        c.Send("help");
        if (c.Line().rfind("ok", 0) != 0) {
            std::printf("the app did not answer\n");
            return 1;
        }
        starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        startCpu.push_back(CpuSeconds(c.Pid()) * 1000);
        libraries = MappedLibraries(c.Pid()).size();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto q0 = Clock::now();
        c.Send("quit");
        c.Wait();
        quits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - q0).count());
    }
    if (!idleOnly) {
        std::printf(
            "cold start to the first answer: median %.1f ms (min %.1f, max %.1f; goal < 20)\n",
            Median(starts), *std::min_element(starts.begin(), starts.end()),
            *std::max_element(starts.begin(), starts.end()));
        std::printf(
            "  CPU time of that start: median %.1f ms (the wall time above grows with the "
            "machine's load)\n",
            Median(startCpu));
        std::printf("  shared libraries mapped at the first answer: %zu\n", libraries);
        std::printf("quit to exit: median %.1f ms (max %.1f; goal < 10)\n", Median(quits),
                    *std::max_element(quits.begin(), quits.end()));
    }

    // The still screens offscreen and, where an X server can start, in a real window: drawn
    // as the app chooses (on Mesa's llvmpipe, into the window's surface) and by SDL's
    // accelerated renderer.
    testing_support::XServer x;
    if (!x.Ok()) std::printf("no real window: %s\n", x.Why().c_str());
    struct Target {
        std::string name;
        std::vector<std::string> args, env;
    };
    std::vector<Target> targets{{"", {"--headless"}, {}}};
    if (x.Ok())
        for (const char* how : {"auto", "accelerated"})
            targets.push_back({std::string(" (X11 window, --renderer ") + how + ")",
                               {"--screen", "720x1280", "--renderer", how},
                               {"DISPLAY=" + x.Display()}});
    auto env = [](const Target& t, std::string base) {
        std::vector<std::string> e = t.env;
        e.push_back(std::move(base));
        return e;
    };
    auto args = [&](const Target& t, const std::string& dir) {
        std::vector<std::string> a{app, "--automation", "--data-dir", dir};
        a.insert(a.end(), t.args.begin(), t.args.end());
        return a;
    };
    // What draws, as the console says it (its text values).
    auto drawing = [](Child& c) {
        const std::string e = c.Ask("state engine");
        std::string out;
        for (const char* key : {"renderer", "drawing", "gpu"}) {
            auto at = e.find("\"" + std::string(key) + "\":\"");
            if (at == std::string::npos) continue;
            at += std::strlen(key) + 4;
            out += (out.empty() ? "" : ", ") + std::string(key) + " " +
                   e.substr(at, e.find('"', at) - at);
        }
        return out;
    };
    // "idle N": each still screen N times, for the median and the range.
    const int runs = idleOnly && argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;

    // A still login screen.
    for (const auto& t : targets) {
        std::vector<Idle> idle;
        for (int i = 0; i < runs; ++i) {
            Child c(args(t, FreshDir("login").string()),
                    env(t, "LUDO_BASE_URL=http://127.0.0.1:9"));
            if (!WaitForScreen(c, "Login_SignUp_Otp", 10)) {
                std::printf("the login screen did not open\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (i == 0 && t.env.empty())
                std::printf("shared libraries mapped with the login screen open: %zu\n",
                            MappedLibraries(c.Pid()).size());
            if (i == 0) std::printf("drawn%s by %s\n", t.name.c_str(), drawing(c).c_str());
            idle.push_back(MeasureIdle(c, t.env.empty() ? -1 : x.Pid()));
        }
        PrintIdle("login screen" + t.name, idle, !t.env.empty());
    }

    // A still dashboard, signed in against the local backend.
    const std::string host = testing_support::OwnLoopback();
    Child backend({"node", "devserver/index.js", "--fast", "--quiet", "--host", host, "--data-dir",
                   FreshDir("backend").string()});
    for (int i = 0; i < 200 && !testing_support::Listening(host, 3000); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!testing_support::Listening(host, 3000)) {
        std::printf("dashboard: the local backend did not start (run from the source tree)\n");
        return 1;
    }
    // Signs in and waits for the dashboard's tiles; false with a reason printed on failure.
    auto signIn = [&](Child& c) {
        if (!WaitForScreen(c, "Login_SignUp_Otp", 10)) {
            std::printf("the login screen did not open\n");
            return false;
        }
        for (const char* cmd : {"tap Login_SignUp_Otp/signUpParent/**/show_login_with_mobile",
                                "type Login_SignUp_Otp/**/mobileNoLoginInput 9999999999",
                                "type Login_SignUp_Otp/**/passwordLoginInput Demo@12345",
                                "tap Login_SignUp_Otp/**/onclick_login"})
            c.Ask(cmd);
        if (!WaitForScreen(c, "Dashboard", 10)) {
            std::printf("the dashboard did not open\n");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));  // the tiles come in
        return true;
    };
    for (const auto& t : targets) {
        std::vector<Idle> idle;
        for (int i = 0; i < runs; ++i) {
            Child c(args(t, FreshDir("dashboard-idle").string()),
                    env(t, "LUDO_BASE_URL=http://" + host));
            if (!signIn(c)) return 1;
            idle.push_back(MeasureIdle(c, t.env.empty() ? -1 : x.Pid()));
        }
        PrintIdle("dashboard" + t.name, idle, !t.env.empty());
    }
    if (!idleOnly) {
        std::vector<double> dashboardQuits;
        for (int i = 0; i < 5; ++i) {
            Child c({app, "--automation", "--headless", "--data-dir",
                     FreshDir("dashboard" + std::to_string(i)).string()},
                    {"LUDO_BASE_URL=http://" + host});
            if (!signIn(c)) return 1;
            // Quitting with the lobby music playing (the audio device open).
            auto q0 = Clock::now();
            c.Send("quit");
            c.Wait();
            dashboardQuits.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - q0).count());
        }
        std::printf("quit to exit from the dashboard: median %.1f ms of 5 (max %.1f; goal < 10)\n",
                    Median(dashboardQuits),
                    *std::max_element(dashboardQuits.begin(), dashboardQuits.end()));
    }
    fs::remove_all(fs::temp_directory_path() / ("ludo-bench-" + std::to_string(getpid())));
    return 0;
}
