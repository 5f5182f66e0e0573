// Our Socket.IO client receiving the benchmark's events (see
// tests/peers/sio_bench_server.js), and the time from Open() to the connect
// handler. Prints one JSON line per measurement.
//
//   socketio_bench URL [--count N] [--connects K] [--frame-ms F] [--burst B --every-ms E]
//
// The receive loop polls like the app's frame loop: PollAll(), then sleep
// for the rest of the frame (F ms, default 16). With --burst the server paces
// the events (B every E ms) and the client runs in the engine's own frame loop
// (headless, 30 frames a second, nothing drawn), which sleeps on the socket and
// wakes once for each burst, as the app does on the table.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "net/socketio.h"

using net::SocketIoClient;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// CPU time of the whole process, all threads together. Time spent asleep adds nothing, so only the
// difference of two readings tells what the work between them cost.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The flag comes by reference because a handler changes it while this loop polls; a copy would
// never turn true. The deadline is checked between polls, so a wait can overrun it by one poll and
// one sleep. On timeout the result is false.
bool PollUntil(const bool& flag, double seconds, int sleepMs) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!flag && Clock::now() < end) {
        SocketIoClient::PollAll();
        // The second look at the flag spares a last sleep that would be added to the caller's
        // measured time. The sleep is the full sleepMs, however long the poll took.
        if (!flag && sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    return flag;
}

// Needs connects of at least 1, since the statistics read the first and last sample; main() sees
// to that. One failed connect ends the process with 1 before anything is printed.
void MeasureConnects(const std::string& url, int connects) {
    std::vector<double> us;
    for (int i = 0; i < connects; ++i) {
        SocketIoClient c(url, {});
        bool connected = false;
        Clock::time_point opened;
        double took = 0;
        // The time is taken inside the handler, so the rest of that poll is not counted.
        c.OnConnect([&] {
            took = std::chrono::duration<double, std::micro>(Clock::now() - opened).count();
            connected = true;
        });
        opened = Clock::now();
        c.Open();
        // Polls without sleeping, as a sleep of even 1 ms would swamp a result in microseconds.
        if (!PollUntil(connected, 10, 0)) {
            std::fprintf(stderr, "socketio_bench: connect %d failed\n", i);
            std::exit(1);
        }
        us.push_back(took);
        c.Close();
        for (int k = 0; k < 50; ++k) SocketIoClient::PollAll();  // let the close go out
    }
    std::sort(us.begin(), us.end());
    // Picks from the sorted samples by truncated index: of 20 samples, 0.5 gives index 10 and 0.9
    // index 18.
    auto at = [&](double q) {
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))];
    };
    std::printf("%s\n", json{{"measure", "open to connect handler"},
                             {"connects", connects},
                             {"medianUs", at(0.5)},
                             {"p90Us", at(0.9)},
                             {"minUs", us.front()}}
                            .dump()
                            .c_str());
}

// The events, touching a field of each as a real handler would.
struct Counts {
    int received = 0, tables = 0;
    bool done = false;
};
void Listen(SocketIoClient& c, Counts& n) {
    c.OnError(
        [](const std::string& e) { std::fprintf(stderr, "socketio_bench: %s\n", e.c_str()); });
    c.On("move", [&](const json& a) { n.received += a[0].value("to", -1) >= 0 ? 1 : 0; });
    c.On("gameObject", [&](const json& a) {
        ++n.received;
        n.tables += a[0]["players"].size() > 0 ? 1 : 0;
    });
    c.On("done", [&](const json&) { n.done = true; });
}

int ReceivePaced(const std::string& url, int count, int burst, int everyMs) {
    eng::EngineOptions options;
    options.headless = true;
    options.audio = false;
    eng::Engine engine(std::move(options));
    engine.SetTargetFrameRate(30);
    SocketIoClient c(url, {});
    Counts n;
    Listen(c, n);
    Clock::time_point wallStart;
    double cpuStart = 0, wallMs = 0, cpuMs = 0;
    c.OnConnect([&] {
        wallStart = Clock::now();
        cpuStart = CpuMs();
        c.Emit("start", json{{"count", count}, {"burst", burst}, {"everyMs", everyMs}});
    });
    c.On("done", [&](const json&) {
        wallMs = MsSince(wallStart);
        cpuMs = CpuMs() - cpuStart;
        engine.Quit();
    });
    c.Open();
    engine.Run();
    std::printf("%s\n", json{{"client", "ours (C++)"},
                             {"events", n.received},
                             {"tables", n.tables},
                             {"wallMs", wallMs},
                             {"cpuMs", cpuMs},
                             {"burst", burst},
                             {"everyMs", everyMs}}
                            .dump()
                            .c_str());
    return n.received == count ? 0 : 1;
}

int Receive(const std::string& url, int count, int frameMs) {
    SocketIoClient c(url, {});
    bool connected = false;
    Counts n;
    Listen(c, n);
    c.OnConnect([&] { connected = true; });
    auto t0 = Clock::now();
    c.Open();
    if (!PollUntil(connected, 10, 1)) return 1;
    double connectMs = MsSince(t0);

    auto wallStart = Clock::now();
    double cpuStart = CpuMs();
    c.Emit("start", json{{"count", count}});
    if (!PollUntil(n.done, 120, frameMs)) {
        std::fprintf(stderr, "socketio_bench: no \"done\" after %d events\n", n.received);
        return 1;
    }
    double wallMs = MsSince(wallStart);
    double cpuMs = CpuMs() - cpuStart;
    std::printf("%s\n", json{{"client", "ours (C++)"},
                             {"events", n.received},
                             {"tables", n.tables},
                             {"connectMs", connectMs},
                             {"wallMs", wallMs},
                             {"cpuMs", cpuMs},
                             {"frameMs", frameMs}}
                            .dump()
                            .c_str());
    return n.received == count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: socketio_bench URL [--count N] [--connects K] [--frame-ms F] "
                     "[--burst B --every-ms E]\n");
        return 2;
    }
    std::string url = argv[1];
    int count = 100000, connects = 0, frameMs = 16, burst = 0, everyMs = 5;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        int v = std::atoi(argv[i + 1]);
        if (k == "--count")
            count = v;
        else if (k == "--connects")
            connects = v;
        else if (k == "--frame-ms")
            frameMs = v;
        else if (k == "--burst")
            burst = v;
        else if (k == "--every-ms")
            everyMs = v;
    }
    if (connects > 0) MeasureConnects(url, connects);
    if (count > 0 && burst > 0) return ReceivePaced(url, count, burst, everyMs);
    return count > 0 ? Receive(url, count, frameMs) : 0;
}
