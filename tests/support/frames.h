#pragma once
// Waiting in a test against a real server or peer, which answers in real time. Every step polls
// the game-server sockets and then pauses 2 ms, so that the peer can answer:
//
//   ASSERT_TRUE(FramesUntil([&] { return client->IsSocketConnected; }));  // frames run
//   ASSERT_TRUE(NetworkUntil([&] { return !c->IsSocketOpen(); }));        // game time stands still
//   FramesFor(1.0);  // one second of game time; then check what did not happen
#include <chrono>
#include <functional>
#include <thread>

#include "engine/engine.h"
#include "net/socketio.h"

namespace testing_support {

namespace detail {
inline void Step(bool frame) {
    if (auto* engine = eng::Engine::TryGet(); engine && frame) engine->RunFrame();
    net::SocketIoClient::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
inline bool Until(const std::function<bool()>& done, double seconds, bool frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(frames);
    }
    return true;
}
}  // namespace detail

// Runs frames of the engine (when there is one) until `done` holds or `seconds` of wall time
// have passed; returns done().
inline bool FramesUntil(const std::function<bool()>& done, double seconds = 30) {
    return detail::Until(done, seconds, true);
}

// The same without frames: the sockets work while the game clock stands still.
inline bool NetworkUntil(const std::function<bool()>& done, double seconds = 30) {
    return detail::Until(done, seconds, false);
}

// Runs frames until `gameSeconds` have passed on the game clock.
inline void FramesFor(double gameSeconds) {
    auto& engine = eng::Engine::Get();
    const double end = engine.clock().Time() + gameSeconds;
    while (engine.clock().Time() < end) detail::Step(true);
}

}  // namespace testing_support
