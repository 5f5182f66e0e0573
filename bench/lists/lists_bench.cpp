// Bursts of events and long lists as a player meets them: the app as it runs (real clock,
// headless, the software renderer drawing 720 x 1280 frames, the app's own screens and game
// clients) against peers on a loopback address of its own. Each scenario runs in a process of
// its own, so its peak is its own:
//
//   chat-1k           1 000 "getMessage" a second for 5 s on the classic table
//   chat-10k          10 000 a second for 10 s
//   replay-chat       a match record whose 2 000 chat lines share one time, replayed
//   tourney           200 "tourneyList" of 500 tournaments each, sent at once
//   statement-10k     the transaction statement with 10 000 rows
//   statement-100k    the same with 100 000 rows
//   leaderboard-10k   the daily leaderboard with 10 000 players
//   leaderboard-100k  the same with 100 000 players
//   history-10k       the game history with 10 000 games
//   history-100k      the same with 100 000 games
//
// Figures: stall, the longest the app took to take a tap (a probe writes to a descriptor the
// frame loop watches, as it watches the console, every 10 ms; each frame reads what came); done,
// from the burst's first event (or the opening of the list) to its last event handled (or the
// first frame that shows rows); the frames' work (the main thread's CPU time from a frame's
// start to the next one's, so what ran between them counts too) during the burst, or while the list
// is scrolled for 2 s at 3 000 px a second (down, and back up at its end): the median, the 95th
// percentile, the longest and how many took over 16 ms; the nodes in the tree once the list shows;
// resident memory before, its peak, while the list is open, and after (the burst handled and 2 s
// gone, or the list closed and 1 s gone), in MiB. One JSON line per run goes to stdout, a table to
// stderr; with --runs N each scenario runs N times and the table gives each figure's median and
// range, with the load average at the start and the end.
//
//   build/release/bench/lists/lists_bench [--limit-mib N] [--runs N] [scenario ...]
//
// --limit-mib caps each scenario's address space (default 6144, 0 for none): a scenario that
// needs more ends "over the limit", which is then its figure. Run it from the source tree.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/app_builder.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl_renderer.h"
#include "match/l_socket_controller.h"
#include "match/match_replay.h"
#include "match/match_screens.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/signed_in_record.h"
#include "support/temp_dir.h"
#include "table/chat_panel.h"
#include "table/table_fixture.h"
#include "tournament/t_socket_controller.h"
#include "ui/scroll_view.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;
using S = MainMenuScreens;

double StatusMiB(const char* key) {
    std::ifstream f("/proc/self/status");
    const std::string k = std::string(key) + ":";
    for (std::string line; std::getline(f, line);)
        if (line.rfind(k, 0) == 0) return std::atof(line.c_str() + k.size()) / 1024;
    return 0;
}

// From here on VmHWM is the peak since now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Result {
    double stallMs = 0, doneMs = -1, before = 0, peak = 0, open = -1, after = 0;
    double nodes = -1;
    std::vector<double> frameMs;  // the frames of the measured stretch
    std::string note;
};

std::size_t NodesUnder(const eng::Node& n) {
    std::size_t count = 1;
    for (const auto& c : n.Children()) count += NodesUnder(*c);
    return count;
}

// The value at fraction `q` of the sorted `v`; -1 for none.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Taps as a probe makes them: a time stamp on a pipe every 10 ms, from a thread of its own.
class Probe {
  public:
    Probe() {
        if (pipe2(fds_, O_NONBLOCK | O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
        writer_ = std::thread([this] {
            while (!stop_) {
                const Clock::rep now = Clock::now().time_since_epoch().count();
                // A full pipe means the app is that far behind: the stamps in it say so.
                [[maybe_unused]] const auto n = write(fds_[1], &now, sizeof now);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Probe() {
        stop_ = true;
        writer_.join();
        close(fds_[0]);
        close(fds_[1]);
    }
    int Fd() const { return fds_[0]; }
    // Takes the taps that came; the longest any of those made from `since` on waited, in ms.
    double Take(Clock::time_point since) {
        double worst = 0;
        Clock::rep stamp;
        while (read(fds_[0], &stamp, sizeof stamp) == sizeof stamp) {
            const Clock::time_point at{Clock::duration(stamp)};
            if (at >= since) worst = std::max(worst, Ms(Clock::now() - at));
        }
        return worst;
    }

  private:
    int fds_[2];
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

// What a scenario sees of the running app.
struct Run {
    eng::Engine& engine;
    Probe probe;
    Clock::time_point t0 = Clock::time_point::max(), done;
    Result r;
    bool timing = false;     // the frames now count
    bool lastTimed = false;  // the frame now ending is the last that counts
    double lastCpuMs = -1;

    // A frame starts: the work of the one before it is the main thread's CPU time since, which
    // counts what ran between the frames (a socket read while the loop waited) too.
    void Frame() {
        r.stallMs = std::max(r.stallMs, probe.Take(t0));
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        const double cpu =
            static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        if (timing && lastCpuMs >= 0) r.frameMs.push_back(cpu - lastCpuMs);
        lastCpuMs = cpu;
        if (lastTimed) timing = lastTimed = false;
    }
    // The frame now running counts too: it may be the one that took on the whole burst.
    void StopTiming() { lastTimed = true; }
    void Begin() {
        r.before = StatusMiB("VmRSS");
        ResetPeak();
        t0 = Clock::now();
        timing = true;
    }
    void Done() {
        done = Clock::now();
        r.doneMs = Ms(done - t0);
        StopTiming();
    }
    void Open() { r.open = StatusMiB("VmRSS"); }
    void End() {
        // The kernel brings the peak up to date lazily: a reading taken earlier may be higher.
        r.peak = std::max({StatusMiB("VmHWM"), r.open, r.before});
        r.after = StatusMiB("VmRSS");
        engine.Quit(0);
    }
};

// A node by its path from the screen's name, as the console reads it.
eng::Node* Find(const std::string& path) {
    return eng::Engine::Get().root().FindPath("**/" + path);
}

bool IsOpen(S s) {
    auto* m = MainMenuController::instance;
    return m && m->IsScreenActive(s);
}

// Waits in real time until `done`, or gives up after `seconds` (then the note says so).
eng::Routine Until(Run& run, std::function<bool()> done, double seconds, const char* what) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) {
            if (run.r.note.empty()) run.r.note = std::string("gave up waiting for ") + what;
            co_return;
        }
        co_await eng::NextFrame();
    }
}

std::string LastChat() {
    auto* chat = dynamic_cast<ChatPanel*>(ChatPanelListener::instance);
    return chat && !chat->chatList.empty() ? chat->chatList.back().text : "";
}

json TableState() {
    table_test::StateSpec s;
    s.seats[3] = table_test::AtStart(3, "7", "You", false);
    s.seats[0] = table_test::AtStart(0, "55", "Meera", false);
    s.turn = 0;
    return table_test::MakeState(s);
}

json ChatCycle() {
    return json::array({json::array({{{"senderId", "55"}, {"text", "Hello $i"}}}),
                        json::array({{{"senderId", "7"}, {"text", "Hi $i, well played"}}})});
}

// The match peer, listening on 127.0.0.1.
struct MatchPeer {
    ChildProcess child{testing_support::PeerArgv("match_peer_server.js")};
    int port = child.ReadPort(20000);
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/socket.io/socket.io/";
    }
    void Command(const json& c) { child.WriteLine(c.dump()); }
};

// Plays 2 s, then floods the table with chat and waits for the last message.
eng::Routine ChatBurst(Run& run, MatchPeer& peer, int rate, double seconds) {
    auto* client = GlobalGameManager::instance->socketController;
    client->socketAddressOverride = peer.Url();
    client->mode = MatchMode::Classic;
    client->gamePlayerId = "7";
    client->gameId = "1700000001";
    client->Activate();
    co_await Until(
        run, [client] { return client->IsSocketOpen(); }, 20, "the connection");
    peer.Command({{"cmd", "emit"}, {"event", "gameObject"}, {"args", json::array({TableState()})}});
    co_await Until(
        run, [] { return IsOpen(S::ClassicLudoGamePlay) && ChatPanelListener::instance; }, 20,
        "the table");
    co_await eng::WaitRealtime(2.0);
    run.Begin();
    const int total = static_cast<int>(rate * seconds);
    const std::string last = (total - 1) % 2 ? "Hi " + std::to_string(total - 1) + ", well played"
                                             : "Hello " + std::to_string(total - 1);
    peer.Command({{"cmd", "flood"},
                  {"event", "getMessage"},
                  {"cycle", ChatCycle()},
                  {"rate", rate},
                  {"seconds", seconds}});
    co_await Until(
        run, [&] { return LastChat() == last; }, 600, "the last message");
    run.Done();
    co_await eng::WaitRealtime(2.0);
    run.End();
}

eng::Routine ReplayBurst(Run& run) {
    co_await Until(
        run, [] { return IsOpen(S::ClassicLudoGamePlay) && ChatPanelListener::instance; }, 20,
        "the table");
    // The chat lines are due 3 s into the record.
    co_await Until(
        run,
        [] {
            auto* r = eng::Engine::Get().root().FindAs<MatchReplay>("**/MatchReplay");
            return r && r->RecordTime() > 2.7;
        },
        20, "the replay");
    run.Begin();
    co_await Until(
        run, [] { return LastChat() == "Hello 1999"; }, 600, "the last message");
    run.Done();
    co_await eng::WaitRealtime(2.0);
    run.End();
}

json Tournament(int i) {
    return {{"id", "$i-" + std::to_string(i)},
            {"title", "Cup $i/" + std::to_string(i)},
            {"playerType", i % 2 ? "2" : "4"},
            {"playerSize", "8"},
            {"winningAmount", "180"},
            {"entryFee", "25"},
            {"status", i % 3 ? "0" : "1"},
            {"scheduledDate", "2026-12-25T10:00:00Z"},
            {"gameTypeId", "1"},
            {"registered_users", json::array({{{"userId", "7"}, {"registrationId", "9"}},
                                              {{"userId", "8"}, {"registrationId", "10"}}})}};
}

eng::Routine TourneyBurst(Run& run, MatchPeer& peer) {
    auto* client = GlobalGameManager::instance->tournamentSocketController;
    client->socketAddressOverride = peer.Url();
    MainMenuController::instance->ShowScreen(S::Tournaments);
    co_await Until(
        run, [client] { return client->IsSocketOpen(); }, 20, "the connection");
    co_await eng::WaitRealtime(2.0);
    json upcoming = json::array();
    for (int i = 0; i < 500; ++i) upcoming.push_back(Tournament(i));
    const json list = {{"upcomming", upcoming},
                       {"active", json::array()},
                       {"finished", json::array()},
                       {"currentTime", "2026-12-24T10:00:00.000Z"}};
    run.Begin();
    peer.Command({{"cmd", "flood"},
                  {"event", "tourneyList"},
                  {"args", json::array({list})},
                  {"count", 200}});
    co_await Until(
        run, [] { return Find("Tournaments/**/tournyItem[199-0]") != nullptr; }, 600,
        "the last list");
    run.Done();
    co_await eng::WaitRealtime(2.0);
    run.End();
}

// Scrolls the list `row` is in for `seconds` at `speed` px a second, a step a frame, and back
// at either end, as a player's flings do; the frames count meanwhile.
eng::Routine ScrollList(Run& run, eng::Node* row, double seconds, double speed) {
    ui::ScrollView* view = nullptr;
    for (eng::Node* n = row; n && !view; n = n->Parent()) view = dynamic_cast<ui::ScrollView*>(n);
    if (!view) {
        run.r.note = "no scroll view";
        co_return;
    }
    run.timing = true;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto last = Clock::now();
    double way = 1;
    while (Clock::now() < end) {
        co_await eng::NextFrame();
        const auto now = Clock::now();
        const float before = view->Offset();
        view->ScrollBy(
            static_cast<float>(way * speed * std::chrono::duration<double>(now - last).count()));
        if (view->Offset() == before) way = -way;
        last = now;
    }
    run.StopTiming();
}

// Opens a list screen whose answer the REST peer holds, waits for its first frame with rows,
// scrolls it, then closes it.
eng::Routine OpenList(Run& run, S screen, std::string rowPath) {
    co_await Until(
        run, [] { return IsOpen(S::Dashboard); }, 20, "the dashboard");
    co_await eng::WaitRealtime(2.0);
    run.Begin();
    MainMenuController::instance->ShowScreen(screen);
    co_await Until(
        run, [&rowPath] { return Find(rowPath) != nullptr; }, 600, "the rows");
    co_await eng::NextFrame();  // the frame that draws them
    run.Done();
    run.r.nodes = static_cast<double>(NodesUnder(eng::Engine::Get().root()));
    co_await eng::NextFrame();
    run.r.frameMs.clear();  // the frames of the scrolling only
    if (eng::Node* row = Find(rowPath)) co_await ScrollList(run, row, 2.0, 3000);
    co_await eng::WaitRealtime(1.0);
    run.Open();
    MainMenuController::instance->ShowScreen(S::Dashboard);
    co_await eng::WaitRealtime(1.0);
    run.End();
}

// A REST answer of `n` copies of `row`, as rest_peer.js builds it.
json RowsAnswer(const std::string& path, const json& row, int n) {
    const std::string r = row.dump();
    return {{"op", "answer"},
            {"method", "GET"},
            {"path", path},
            {"status", 200},
            {"parts", json::array({json::array({R"({"code":200,"data":[)", 1}),
                                   json::array({r + ",", n - 1}), json::array({r, 1}),
                                   json::array({"]}", 1})})}};
}

struct Scenario {
    const char* name;
    const char* what;
};
const Scenario kScenarios[] = {
    {"chat-1k", "1 000 chats a second for 5 s"},
    {"chat-10k", "10 000 chats a second for 10 s"},
    {"replay-chat", "a replay with 2 000 chat lines at one time"},
    {"tourney", "200 tourneyList of 500 entries at once"},
    {"statement-10k", "transaction statement, 10 000 rows"},
    {"statement-100k", "transaction statement, 100 000 rows"},
    {"leaderboard-10k", "leaderboard, 10 000 rows"},
    {"leaderboard-100k", "leaderboard, 100 000 rows"},
    {"history-10k", "game history, 10 000 rows"},
    {"history-100k", "game history, 100 000 rows"},
};

// Runs one scenario in this process; the result as a JSON line.
json RunScenario(const std::string& name, long limitMib) {
    eng::Log::SetMinLevel(std::getenv("LUDO_BENCH_LOG") ? eng::LogLevel::Info
                                                        : eng::LogLevel::Error);
    const fs::path dir = testing_support::FreshTempDir("ludo_lists_bench_");
    const std::string host = testing_support::OwnLoopback();
    setenv("LUDO_BASE_URL", ("http://" + host).c_str(), 1);
    ChildProcess rest(testing_support::PeerArgv("rest_peer.js", {"3000", host}));
    if (rest.ReadLine(20000) != "3000") return {{"scenario", name}, {"note", "no REST peer"}};
    MatchPeer peer;
    if (peer.port <= 0) return {{"scenario", name}, {"note", "no match peer"}};
    // The peers run without the cap; the app under it.
    if (limitMib > 0) {
        const auto bytes = static_cast<rlim_t>(limitMib) << 20;
        rlimit l{bytes, bytes};
        setrlimit(RLIMIT_AS, &l);
    }

    CommandLine cl;
    cl.dataDir = dir.string();
    cl.headless = true;
    if (name == "replay-chat") {
        const fs::path file = dir / "record.jsonl";
        std::ofstream out(file);
        out << R"({"t":0,"kind":"record","version":1,"client":"L_"})"
            << "\n"
            << R"({"t":0.1,"kind":"context","context":{"userId":"42","isClassicLudo":true,)"
            << R"("gameId":"1700000001"}})"
            << "\n"
            << R"({"t":0.2,"kind":"in","event":"playerAdded","args":[{"playerId":"7","token":"t"}]})"
            << "\n"
            << json{{"t", 0.3},
                    {"kind", "in"},
                    {"event", "gameObject"},
                    {"args", json::array({TableState()})}}
                   .dump()
            << "\n";
        for (int i = 0; i < 2000; ++i)
            out << json{{"t", 3.0},
                        {"kind", "in"},
                        {"event", "getMessage"},
                        {"args", json::array({{{"senderId", i % 2 ? "7" : "55"},
                                               {"text", "Hello " + std::to_string(i)}}})}}
                       .dump()
                << "\n";
        cl.replayFile = file.string();
    }
    const struct {
        const char* prefix;
        const char* path;
        json row;
    } lists[] = {
        {"statement-",
         "/api/user/get-transaction",
         {{"transactionId", "TXN100000AB"},
          {"cash", 100},
          {"bonus", 28.5},
          {"type", "Entry Fee"},
          {"createdAt", "2024-03-05T14:07:00.000Z"}}},
        {"history-",
         "/api/game/history",
         {{"betAmount", 10},
          {"winAmount", 18},
          {"createdAt", "2026-12-24T00:00:00.000Z"},
          {"game", {{"game_type", {{"name", "CLASSIC LUDO"}}}}}}},
        {"leaderboard-",
         "/api/user/leaderboard/?type=daily",
         {{"rank", 7}, {"name", "Player Seven"}, {"amount", 1200}, {"gamePlayed", 31}}},
    };
    for (const auto& l : lists)
        if (name.rfind(l.prefix, 0) == 0) {
            const int n = name.find("100k") != std::string::npos ? 100000 : 10000;
            if (rest.Ask(RowsAnswer(l.path, l.row, n).dump(), 60000) != "ok")
                return {{"scenario", name}, {"note", "the REST peer took no answer"}};
        }

    eng::EngineOptions o;
    o.headless = true;
    o.audio = false;
    o.dataDir = cl.replayFile.empty() ? dir : fs::path();
    auto engine = std::make_unique<eng::Engine>(std::move(o));
    if (auto renderer = eng::CreateRenderer(*engine)) engine->SetRenderer(std::move(renderer));
    if (cl.replayFile.empty()) {
        PlayerGameDetails record = testing_support::SignedInRecord();
        PrefsManager::SetPlayerGameData(record);
    }
    BuildApp(*engine, cl);

    Run run{*engine};
    auto frames = engine->OnPoll([&run] { run.Frame(); });
    auto taps = engine->WakeOnInput([&run] { return run.probe.Fd(); });
    auto* script = engine->root().Add<eng::Node>("BenchScript");
    if (name == "chat-1k")
        script->StartRoutine(ChatBurst(run, peer, 1000, 5));
    else if (name == "chat-10k")
        script->StartRoutine(ChatBurst(run, peer, 10000, 10));
    else if (name == "replay-chat")
        script->StartRoutine(ReplayBurst(run));
    else if (name == "tourney")
        script->StartRoutine(TourneyBurst(run, peer));
    else if (name.rfind("statement-", 0) == 0)
        script->StartRoutine(OpenList(run, S::TransactionHistory,
                                      "TransactionHistory/**/transactionHistoryItem[0]"));
    else if (name.rfind("history-", 0) == 0)
        script->StartRoutine(OpenList(run, S::GameHistory, "GameHistory/**/gameHistoryItem"));
    else if (name.rfind("leaderboard-", 0) == 0)
        script->StartRoutine(OpenList(run, S::Leaderboard, "Leaderboard/**/rankText"));
    // A scenario that hangs still ends.
    script->RunAfter(900, [&run] {
        run.r.note = "did not finish";
        run.End();
    });
    engine->Run();
    frames.Reset();
    taps.Reset();
    const auto& f = run.r.frameMs;
    json out = {
        {"scenario", name},
        {"stall_ms", run.r.stallMs},
        {"done_ms", run.r.doneMs},
        {"frame_p50_ms", Quantile(f, 0.5)},
        {"frame_p95_ms", Quantile(f, 0.95)},
        {"frame_max_ms", f.empty() ? -1 : *std::max_element(f.begin(), f.end())},
        {"frames", f.size()},
        {"frames_over_16ms", std::count_if(f.begin(), f.end(), [](double ms) { return ms > 16; })},
        {"nodes", run.r.nodes},
        {"rss_before_mib", run.r.before},
        {"rss_peak_mib", run.r.peak},
        {"rss_open_mib", run.r.open},
        {"rss_after_mib", run.r.after}};
    if (!run.r.note.empty()) out["note"] = run.r.note;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

// One run of `name` in a process of its own: its JSON line.
json RunChild(const char* self, const std::string& name, long limitMib) {
    int out[2];
    if (pipe(out) != 0) return {{"scenario", name}, {"note", "no pipe"}};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        const std::string limit = std::to_string(limitMib);
        execl("/proc/self/exe", self, "--limit-mib", limit.c_str(), "--one", name.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        line.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    json r = json::parse(line.substr(0, line.find('\n')), nullptr, false);
    if (r.is_discarded() || !r.is_object()) {
        const std::string exit =
            std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
        r = {{"scenario", name},
             {"note", limitMib > 0 ? "over the limit of " + std::to_string(limitMib) +
                                         " MiB, or failed (exit " + exit + ")"
                                   : "failed (exit " + exit + ")"}};
    }
    return r;
}

double LoadAverage() {
    std::ifstream f("/proc/loadavg");
    double load = -1;
    f >> load;
    return load;
}

// "median [lowest-highest]" of a figure over the runs that have it.
std::string Spread(const std::vector<json>& runs, const char* key) {
    std::vector<double> v;
    for (const json& r : runs)
        if (r.contains(key) && r[key].is_number() && r[key].get<double>() >= 0)
            v.push_back(r[key].get<double>());
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char buf[64];
    if (v.size() == 1)
        std::snprintf(buf, sizeof buf, "%.0f", v[0]);
    else
        std::snprintf(buf, sizeof buf, "%.0f [%.0f-%.0f]", Quantile(v, 0.5), v.front(), v.back());
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    long limitMib = 6144;
    int runs = 1;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--limit-mib" && i + 1 < argc)
            limitMib = std::atol(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--one" && i + 1 < argc) {
            // The child's own run: one scenario, its line on stdout.
            const std::string name = argv[++i];
            std::printf("%s\n", RunScenario(name, limitMib).dump().c_str());
            std::fflush(stdout);
            std::_Exit(0);
        } else
            names.push_back(a);
    }
    if (names.empty())
        for (const auto& s : kScenarios) names.push_back(s.name);
    for (const std::string& name : names)
        if (std::none_of(std::begin(kScenarios), std::end(kScenarios),
                         [&name](const Scenario& s) { return name == s.name; })) {
            std::fprintf(stderr, "lists_bench: no scenario %s\n", name.c_str());
            return 2;
        }

    const struct {
        const char* key;
        const char* head;
    } columns[] = {{"stall_ms", "stall ms"},
                   {"done_ms", "done ms"},
                   {"frame_p50_ms", "frame p50"},
                   {"frame_p95_ms", "frame p95"},
                   {"frame_max_ms", "frame max"},
                   {"frames_over_16ms", ">16ms"},
                   {"nodes", "nodes"},
                   {"rss_before_mib", "before MiB"},
                   {"rss_peak_mib", "peak MiB"},
                   {"rss_open_mib", "open MiB"},
                   {"rss_after_mib", "after MiB"},
                   {"load_start", "load start"},
                   {"load_end", "load end"}};
    std::fprintf(stderr, "%-17s %5s", "scenario", "runs");
    for (const auto& c : columns) std::fprintf(stderr, " %17s", c.head);
    std::fprintf(stderr, "  note\n");
    for (const std::string& name : names) {
        const Scenario* sc = nullptr;
        for (const auto& s : kScenarios)
            if (name == s.name) sc = &s;
        std::vector<json> results;
        std::string notes;
        for (int k = 0; k < runs; ++k) {
            const double loadStart = LoadAverage();
            json r = RunChild(argv[0], name, limitMib);
            r["load_start"] = loadStart;
            r["load_end"] = LoadAverage();
            r["what"] = sc->what;
            r["run"] = k + 1;
            std::printf("%s\n", r.dump().c_str());
            std::fflush(stdout);
            if (r.contains("note"))
                notes += (notes.empty() ? "" : "; ") + r["note"].get<std::string>();
            results.push_back(std::move(r));
        }
        std::fprintf(stderr, "%-17s %5d", name.c_str(), runs);
        for (const auto& c : columns) std::fprintf(stderr, " %17s", Spread(results, c.key).c_str());
        std::fprintf(stderr, "  %s\n", notes.c_str());
    }
    return 0;
}
