#pragma once
// Socket.IO client (Engine.IO v4 over WebSocket by default, v3 as an option).
// Everything runs on the engine's io_context, polled once per frame, so every
// handler is called on the main thread between frames. The implementation
// keeps Boost.Beast inside socketio.cpp; this header stays light.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The client never reconnects by itself: a lost connection is the caller's to replace.
struct SocketIoOptions {
    bool autoConnect = false;
    double connectTimeout = 4.0;  // seconds until an "Connection timed out" error
    int eioVersion = 4;           // 3 or 4
    std::string caFile;           // extra CA bundle for wss:// (self-signed local backend)
    std::map<std::string, std::string> query;  // extra query parameters
};

enum class SocketState { Closed, Opening, Open };

class SocketIoClient {
  public:
    // `url` is scheme, host, port and request path, e.g.
    // "http://127.0.0.1:3003/socket.io/socket.io/"; https:// means wss.
    SocketIoClient(std::string url, SocketIoOptions options);
    // Closes without calling any handler.
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    using ArgsHandler = std::function<void(const nlohmann::json& args)>;  // args: JSON array of the
                                                                          // event's arguments

    void OnConnect(std::function<void()> h);
    void OnDisconnect(std::function<void(const std::string& reason)> h);
    void OnError(std::function<void(const std::string& message)> h);
    void On(const std::string& event, ArgsHandler h);
    void Off(const std::string& event);
    // Removes every handler: after this nothing is ever delivered again.
    void OffAll();

    // Starts connecting (state Opening); when an engine exists, also attaches
    // PollAll to it. Ignored unless Closed. Failures arrive at the error handler
    // (a connect timeout as "Connection timed out"), the state then is Closed.
    void Open();
    // Ends the connection (politely when it is up) without calling any handler:
    // the caller knows. Pending acknowledgements are dropped.
    void Close();
    SocketState State() const;
    bool IsOpen() const { return State() == SocketState::Open; }

    // One JSON argument. Emits made while opening are kept and sent once open;
    // emits while closed are dropped with a log line.
    void Emit(const std::string& event, const nlohmann::json& arg);
    void Emit(const std::string& event, const nlohmann::json& arg, ArgsHandler ack);
    // The same, keeping the argument's members in the order they were inserted.
    void EmitOrdered(const std::string& event, const nlohmann::ordered_json& arg,
                     ArgsHandler ack = nullptr);

    // Runs ready network work and handlers, all of it.
    static void PollAll();
    // Runs one piece of ready network work (a handler); false when there was none. The
    // engine's frame loop polls this way, as much as a frame takes on.
    static bool PollOne();
    // Registers the polling with the engine's network phase (once).
    static void AttachToEngine();
    // What the frame loop sleeps on for every connection: each socket with the poll() events
    // to wake for; `soon` is set while one has no socket yet (a name being resolved).
    struct Wake {
        int fd;
        short events;
    };
    static void CollectWakes(std::vector<Wake>& fds, bool& soon);

    struct Impl;

  private:
    // The acknowledgement id of an emit (-1 without `ack`); nullopt, with a log line, while
    // there is no connection.
    std::optional<std::int64_t> AckIdFor(const std::string& event, ArgsHandler ack);
    std::shared_ptr<Impl> impl_;
};

}  // namespace net
