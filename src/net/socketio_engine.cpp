// The Socket.IO client's place in the engine's frame loop, apart from socketio.cpp so that
// the engine's headers are not compiled with Beast's.
#include "engine/engine.h"
#include "net/socketio.h"

namespace net {

namespace {
// Empty again once the engine that polled us is gone.
eng::Subscription g_poller, g_waiter;
}  // namespace

void SocketIoClient::AttachToEngine() {
    if (g_poller && g_waiter) return;
    auto* engine = eng::Engine::TryGet();
    if (!engine) return;
    // A frame takes on what it can of a burst; the rest stays queued, in order.
    const auto poll = [] { eng::ReceiveBounded([] { return PollOne(); }); };
    g_poller = engine->OnPoll(poll);
    // Data on a socket is read as it arrives, also while the loop sleeps between frames: a
    // handshake or a rejoin does not wait a frame for each of its steps.
    g_waiter = engine->OnWait(
        [](eng::WakeSet& w) {
            static std::vector<Wake> fds;  // kept: a wake-up allocates nothing
            fds.clear();
            bool soon = false;
            CollectWakes(fds, soon);
            for (const Wake& f : fds) w.Watch(f.fd, f.events);
            if (soon) w.Within(0.005);
        },
        poll);
}

}  // namespace net
