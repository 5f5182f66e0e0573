// Figures of the app binary itself, driven through its console the way a person plays
// (headless, real time), against the local backend on this process's own loopback address:
//   start    a cold start (fresh data directory) to the first frame drawn, from the
//            engine's log line; the median of --starts runs;
//   memory   the resident set on the dashboard before a four-seat classic match, sampled
//            every half second while the match is on the table, the peak of the whole process
//            at the match's end, and on the dashboard again after it;
//   idle     the CPU the table costs while an opponent thinks (nothing moves but the turn
//            ring and its seconds), as a share of one core, and the frame loop's wake-ups;
//   rejoin   an admin drop of the player's connections to the first table state after the
//            client's "rejoin": the client back in its seat. Both ends are read off the
//            match record as the app writes it, line by line.
// One JSON line per figure goes to stdout for scripts/bench:
//   {"figure":"rejoin_ms","unit":"ms","values":[...]}
// Progress and trouble go to stderr. Run from the source tree:
//
//   build/release/bench/match/match_bench [--rounds R] [--drops D] [--starts N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/local_backend.h"
#include "support/loopback.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

const char* kPassword = "Bench-pass1";
const std::string kTable = "ClassicLudoGamePlay";

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void Sleep(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// A "VmRSS:" or "VmHWM:" line of /proc/<pid>/status, in MiB; 0 when unreadable.
double StatusMiB(int pid, const std::string& key) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024;
    return 0;
}

// CPU time of a process so far, all its threads, in ms (nanoseconds from schedstat): a start
// figure that the machine's load does not inflate.
double CpuMs(int pid) {
    double ns = 0;
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/task", ec), end;
         !ec && it != end; it.increment(ec)) {
        std::ifstream f(it->path() / "schedstat");
        double t = 0;
        if (f >> t) ns += t;
    }
    return ns / 1e6;
}

// The main thread's wake-ups (voluntary context switches) so far.
long Wakeups(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return 0;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Figure(const std::string& name, const std::string& unit, const std::vector<double>& v) {
    std::printf("%s\n", json({{"figure", name}, {"unit", unit}, {"values", v}}).dump().c_str());
    std::fflush(stdout);
}

// The app under its console, real time.
class App {
  public:
    App(const fs::path& dataDir, const std::vector<std::string>& env)
        : log_(LogFileFor(dataDir)),
          child_(testing_support::AppArgv(
                     {"--automation", "--headless", "--data-dir", dataDir.string()}),
                 {testing_support::SourceDir(), env, log_.string()}) {}
    bool Started() const { return child_.Started(); }
    int Pid() const { return child_.Pid(); }
    const fs::path& Log() const { return log_; }
    std::string Ask(const std::string& c) { return child_.Ask(c); }
    json Answer(const std::string& c) {
        std::string a = Ask(c);
        return a.rfind("ok ", 0) == 0 ? json::parse(a.substr(3), nullptr, false) : json();
    }
    json Get(const std::string& path) {
        json j = Answer("get " + path);
        return j.is_object() ? j : json::object();
    }
    bool Visible(const std::string& path) { return Get(path).value("visible", false); }
    json State() { return Answer("state match"); }
    bool OnScreen(const std::string& screen) {
        json s = Answer("screens");
        return s.is_array() && std::find(s.begin(), s.end(), screen) != s.end();
    }
    bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            Sleep(50);
        }
        return true;
    }

  private:
    static fs::path LogFileFor(const fs::path& dataDir) {
        fs::create_directories(dataDir.parent_path());
        return dataDir.parent_path() / (dataDir.filename().string() + ".log");
    }
    fs::path log_;
    ChildProcess child_;
};

// Cold start to the first console answer and to the first frame drawn (the engine logs it):
// the console is read in the first frame, just before it is drawn.
struct Starts {
    std::vector<double> answer, frame, cpu;
};
Starts ColdStarts(const fs::path& dir, int runs) {
    Starts out;
    for (int i = 0; i < runs; ++i) {
        const fs::path data = dir / ("start" + std::to_string(i));
        const auto t0 = Clock::now();
        App app(data, {"LUDO_BASE_URL=http://127.0.0.1:9"});
        if (app.Ask("help").rfind("ok", 0) == 0) out.answer.push_back(MsSince(t0));
        bool seen = false;
        while (app.Started() && MsSince(t0) < 10000) {
            if (ReadAll(app.Log()).find("engine: first frame drawn") != std::string::npos) {
                seen = true;
                break;
            }
            Sleep(0.2);
        }
        if (seen) {
            out.frame.push_back(MsSince(t0));
            out.cpu.push_back(CpuMs(app.Pid()));
        } else
            std::fprintf(stderr, "start %d: no first frame within 10 s\n", i);
        app.Ask("quit");
        Sleep(100);  // the next start does not meet this one's exit
    }
    return out;
}

// Follows the newest match record as it grows.
class RecordTail {
  public:
    explicit RecordTail(fs::path matches) : dir_(std::move(matches)) {}
    // The lines written since the last call.
    std::vector<json> Next() {
        if (file_.empty()) {
            std::error_code ec;
            for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().extension() == ".jsonl" && it->path() > file_) file_ = it->path();
            if (file_.empty()) return {};
        }
        std::ifstream f(file_, std::ios::binary);
        f.seekg(static_cast<std::streamoff>(offset_));
        std::string more((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        offset_ += more.size();
        partial_ += more;
        std::vector<json> lines;
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            json j = json::parse(partial_.substr(0, nl), nullptr, false);
            partial_.erase(0, nl + 1);
            if (j.is_object()) lines.push_back(std::move(j));
        }
        return lines;
    }

  private:
    fs::path dir_, file_;
    std::size_t offset_ = 0;
    std::string partial_;
};

struct Rejoin {
    // ms from the drop: the new connection's connect handler, "rejoin" sent, the state back
    double toConnect = -1, toRequest = -1, total = -1;
};

// Drops the demo user's connections and waits for the record to show the client back.
Rejoin DropAndRejoin(RecordTail& tail) {
    tail.Next();  // what came before the drop
    Rejoin r;
    const auto t0 = Clock::now();
    if (testing_support::LocalBackend::Post("/admin/drop-user", R"({"userId":1})") != 200) {
        std::fprintf(stderr, "the backend refused the drop\n");
        return r;
    }
    while (MsSince(t0) < 20000) {
        for (const json& l : tail.Next()) {
            const std::string kind = l.value("kind", ""), event = l.value("event", "");
            if (kind == "connect" && r.toConnect < 0) r.toConnect = MsSince(t0);
            if (kind == "out" && event == "rejoin" && r.toRequest < 0) r.toRequest = MsSince(t0);
            if (kind == "in" && event == "gameObject" && r.toRequest >= 0) {
                r.total = MsSince(t0);
                return r;
            }
        }
        Sleep(0.5);
    }
    std::fprintf(stderr, "no rejoin within 20 s of a drop\n");
    return r;
}

// The dashboard's resident set once its start has settled.
double SettledDashboardMiB(App& app) {
    Sleep(3000);
    return StatusMiB(app.Pid(), "VmRSS");
}

// Signs in and opens the classic game selection; `dashboardMiB`, when given, gets the
// dashboard's resident set before that.
bool LogIn(App& app, double* dashboardMiB = nullptr) {
    const std::string S = "Login_SignUp_Otp";
    if (!app.WaitFor([&] { return app.OnScreen(S); })) return false;
    app.Ask("net online");
    app.Ask("tap " + S + "/signUpParent/**/show_login_with_mobile");
    app.Ask("type " + S + "/**/mobileNoLoginInput 9999999999");
    app.Ask(std::string("type ") + S + "/**/passwordLoginInput " + kPassword);
    app.Ask("tap " + S + "/**/onclick_login");
    if (!app.WaitFor([&] { return app.OnScreen("Dashboard"); })) return false;
    if (dashboardMiB) *dashboardMiB = SettledDashboardMiB(app);
    // The button bar slides in before its cards take taps.
    return app.WaitFor([&] { return app.Ask("tap Dashboard/**/classic_ludo") == "ok"; });
}

// The four-seat classic table (the third entry fee of the seed); the bots fill the seats.
bool OpenTable(App& app) {
    const std::string fee = "QuickLudoSelection/**/Content/2";
    if (!app.WaitFor([&] { return app.Visible(fee); })) return false;
    app.Ask("toggle " + fee + " on");
    app.Ask("toggle QuickLudoSelection/**/GreenToggle on");
    if (!app.WaitFor([&] { return app.State().value("IsSocketConnected", false); })) return false;
    app.Ask("tap QuickLudoSelection/**/play");
    return app.WaitFor([&] { return app.OnScreen(kTable); }, 60);
}

// One step of play on the own turn: roll, or move the first token the server offered.
void PlayStep(App& app) {
    json s = app.State();
    if (!s.is_object() || s["playerTurnIndex"] != s["myPlayerIndex"]) return;
    const std::string dice = kTable + "/**/manageRollingDice[3]";
    if (!s.value("waitingForMove", false)) {
        json d = app.Get(dice);
        if (d.value("visible", false) && d.value("interactable", false)) app.Ask("tap " + dice);
        return;
    }
    if (!s["posiblePos"].is_array() || s["posiblePos"].empty()) return;
    const std::string spot = kTable + "/**/Spot " + s["posiblePos"][0].dump();
    for (int k = 0; k < 4; ++k) {
        const std::string token =
            spot + "/" + s.value("myColor", "") + "Players[" + std::to_string(k) + "]";
        if (app.Visible(token)) {
            app.Ask("tap " + token);
            return;
        }
    }
}

struct Round {
    std::vector<double> rss;
    double peak = 0;
    double dashboardBefore = 0, dashboardAfter = 0;  // resident set, MiB
    std::vector<Rejoin> rejoins;
    bool ended = false;
};

Round PlayMatch(const fs::path& dir, int drops, double matchSeconds) {
    Round round;
    App app(dir / "phone", {"LUDO_BASE_URL=http://" + testing_support::OwnLoopback()});
    if (!LogIn(app, &round.dashboardBefore)) {
        std::fprintf(stderr, "the dashboard did not open; see %s\n", app.Log().c_str());
        return round;
    }
    if (!OpenTable(app)) {
        std::fprintf(stderr, "the table did not open; see %s\n", app.Log().c_str());
        return round;
    }
    RecordTail tail(dir / "phone" / "matches");
    const auto open = Clock::now();
    // Drops 8 s apart from the first seconds on, well before the match clock can end it.
    std::vector<double> dropAt;
    for (int i = 0; i < drops; ++i) dropAt.push_back((4 + 8 * i) * 1000.0);
    auto lastSample = Clock::now() - std::chrono::seconds(1);
    while (MsSince(open) < (matchSeconds + 30) * 1000) {
        if (app.OnScreen("Winner")) {
            round.ended = true;
            break;
        }
        if (!dropAt.empty() && MsSince(open) >= dropAt.front()) {
            dropAt.erase(dropAt.begin());
            round.rejoins.push_back(DropAndRejoin(tail));
        }
        if (MsSince(lastSample) >= 500) {
            lastSample = Clock::now();
            round.rss.push_back(StatusMiB(app.Pid(), "VmRSS"));
        }
        PlayStep(app);
        Sleep(20);
    }
    round.peak = StatusMiB(app.Pid(), "VmHWM");
    std::fprintf(stderr, "  %zu drops, the result after %.0f s of play\n", round.rejoins.size(),
                 MsSince(open) / 1000);
    if (round.ended) {
        app.Ask("tap Winner/**/home");
        if (app.WaitFor([&] { return app.OnScreen("Dashboard") && !app.OnScreen("Winner"); }))
            round.dashboardAfter = SettledDashboardMiB(app);
    } else {
        std::fprintf(stderr, "the match did not end; see %s\n", app.Log().c_str());
    }
    app.Ask("quit");
    return round;
}

struct Idle {
    double cpuPercent = -1, wakeupsPerSecond = -1;
};

// On the table while an opponent thinks (the backend's bots take long over each step): the
// share of a core the app costs and how often its frame loop wakes, over `seconds`.
Idle TableAtRest(const fs::path& dir, double seconds) {
    Idle idle;
    App app(dir / "phone", {"LUDO_BASE_URL=http://" + testing_support::OwnLoopback()});
    if (!LogIn(app) || !OpenTable(app)) {
        std::fprintf(stderr, "the table did not open; see %s\n", app.Log().c_str());
        return idle;
    }
    // Play the own turns until an opponent's comes, then let the table settle.
    const bool theirs = app.WaitFor(
        [&] {
            json s = app.State();
            if (s.is_object() && s["playerTurnIndex"].is_number() &&
                s["playerTurnIndex"] != s["myPlayerIndex"])
                return true;
            PlayStep(app);
            return false;
        },
        60);
    if (!theirs) {
        std::fprintf(stderr, "no opponent's turn came; see %s\n", app.Log().c_str());
        return idle;
    }
    Sleep(2000);
    const double c0 = CpuMs(app.Pid());
    const long w0 = Wakeups(app.Pid());
    const auto t0 = Clock::now();
    Sleep(seconds * 1000);
    const double wall = MsSince(t0);
    idle.cpuPercent = (CpuMs(app.Pid()) - c0) / wall * 100;
    idle.wakeupsPerSecond = static_cast<double>(Wakeups(app.Pid()) - w0) / (wall / 1000);
    app.Ask("quit");
    return idle;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3, drops = 3, starts = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int n = std::atoi(argv[i + 1]);
        if (a == "--rounds")
            rounds = n;
        else if (a == "--drops")
            drops = n;
        else if (a == "--starts")
            starts = n;
        else {
            std::fprintf(stderr, "match_bench: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    const fs::path dir = testing_support::FreshTempDir("ludo_bench_match_");
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};

    const Starts cold = ColdStarts(dir, starts);
    Figure("cold_start_first_answer_ms", "ms", cold.answer);
    Figure("cold_start_first_frame_ms", "ms", cold.frame);
    Figure("cold_start_cpu_ms", "ms", cold.cpu);

    {
        // A match long enough for the drops, ended by the backend's clock at the latest.
        const double matchSeconds = 8.0 * drops + 20;
        testing_support::LocalBackend backend(
            dir / "backend", kPassword,
            {"--admin", "--match-seconds", std::to_string(static_cast<int>(matchSeconds))});
        if (!backend.Ok()) {
            std::fprintf(stderr, "match_bench: %s\n", backend.Why().c_str());
            return 1;
        }
        std::vector<double> rss, peaks, before, after, rejoin, request, connect;
        for (int r = 0; r < rounds; ++r) {
            std::fprintf(stderr, "match %d of %d\n", r + 1, rounds);
            const fs::path roundDir = dir / ("round" + std::to_string(r));
            Round m = PlayMatch(roundDir, drops, matchSeconds);
            if (!m.rss.empty()) rss.push_back(Median(m.rss));
            if (m.peak > 0) peaks.push_back(m.peak);
            if (m.dashboardBefore > 0 && m.dashboardAfter > 0) {
                before.push_back(m.dashboardBefore);
                after.push_back(m.dashboardAfter);
            }
            for (const Rejoin& j : m.rejoins)
                if (j.total >= 0) {
                    rejoin.push_back(j.total);
                    request.push_back(j.toRequest);
                    connect.push_back(j.toConnect);
                }
        }
        Figure("match_rss_mib", "MiB", rss);
        Figure("match_peak_rss_mib", "MiB", peaks);
        Figure("dashboard_rss_before_match_mib", "MiB", before);
        Figure("dashboard_rss_after_match_mib", "MiB", after);
        std::vector<double> kept;
        for (std::size_t i = 0; i < before.size(); ++i) kept.push_back(after[i] - before[i]);
        Figure("dashboard_rss_kept_by_match_mib", "MiB", kept);
        Figure("rejoin_ms", "ms", rejoin);
        Figure("rejoin_request_ms", "ms", request);
        Figure("rejoin_connect_ms", "ms", connect);
    }

    // A second backend (on the same address, the first one gone) whose bots think long: the
    // table at rest.
    testing_support::LocalBackend slow(dir / "slow-backend", kPassword,
                                       {"--admin", "--bot-think-ms", "20000"});
    if (!slow.Ok()) {
        std::fprintf(stderr, "match_bench: %s\n", slow.Why().c_str());
        return 1;
    }
    std::vector<double> idleCpu, idleWakeups;
    for (int r = 0; r < rounds; ++r) {
        std::fprintf(stderr, "table at rest %d of %d\n", r + 1, rounds);
        const Idle i = TableAtRest(dir / ("idle" + std::to_string(r)), 10);
        if (i.cpuPercent < 0) continue;
        idleCpu.push_back(i.cpuPercent);
        idleWakeups.push_back(i.wakeupsPerSecond);
    }
    Figure("table_idle_cpu_percent", "%", idleCpu);
    Figure("table_idle_wakeups_per_s", "/s", idleWakeups);
    return 0;
}
