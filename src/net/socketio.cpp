// Socket.IO over a WebSocket, on Boost.Beast. Kept in this one file because
// Beast is expensive to compile.
//
// Ownership: the client owns a shared Impl; each Open() makes a Session (one
// WebSocket connection) that the Impl points at. Every pending asio operation
// holds a shared_ptr to its Session, and the Session holds the Impl, never
// the client. A Session that is no longer the Impl's current one ("inactive")
// delivers nothing, so Close(), OffAll() and the destructor take effect at
// once even while completions are still queued.
#include "net/socketio.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/basic_waitable_timer.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/log.h"
#include "net/sio_packet.h"
#include "net/tls_library.h"
#include "net/url.h"

namespace net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Ms = std::chrono::milliseconds;
// Everything runs on the one io_context: its own executor type, not the type-erased
// any_io_executor, which every operation would copy several times.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Resolver = asio::ip::basic_resolver<tcp, Executor>;
using Timer = asio::basic_waitable_timer<std::chrono::steady_clock,
                                         asio::wait_traits<std::chrono::steady_clock>, Executor>;

asio::io_context& Io() {
    // Deliberately never destroyed: a client that lives in a static object must
    // still find the io_context's services when it is torn down at exit.
    static auto* io = new asio::io_context(BOOST_ASIO_CONCURRENCY_HINT_UNSAFE_IO);
    return *io;
}

// What Beast hands back to be run "later" on a read or a write (a message that was already in
// the read buffer, a completion) runs from this queue as soon as PollAll has control again,
// not through the io_context's queue, each turn of which asks epoll for news first: the
// messages of one read from the socket then cost no system call each.
class SoonQueue {
  public:
    template <class F>
    void Push(F&& f) {
        queue_.push_back(std::make_unique<Job<std::decay_t<F>>>(std::forward<F>(f)));
    }
    // Runs what is queued, and what that queues, until nothing is left; how many ran.
    std::size_t Drain() {
        std::size_t ran = 0;
        while (RunOne()) ++ran;
        return ran;
    }
    // Runs the first job queued; false when there was none.
    bool RunOne() {
        if (queue_.empty()) return false;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        job->Run();
        return true;
    }

  private:
    struct Base {
        virtual ~Base() = default;
        virtual void Run() = 0;
    };
    template <class F>
    struct Job final : Base {
        explicit Job(F fn) : f(std::move(fn)) {}
        void Run() override { std::move(f)(); }
        F f;
    };
    std::deque<std::unique_ptr<Base>> queue_;
};

SoonQueue& Soon() {
    static auto* soon = new SoonQueue;  // never destroyed, as the io_context
    return *soon;
}

// The executor of our read and write handlers: never runs anything inline, always through
// the SoonQueue.
class SoonExecutor {
  public:
    asio::execution_context& query(asio::execution::context_t) const noexcept { return Io(); }
    static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
        return asio::execution::blocking.never;
    }
    SoonExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }
    template <class F>
    void execute(F&& f) const {
        Soon().Push(std::forward<F>(f));
    }
    friend bool operator==(const SoonExecutor&, const SoonExecutor&) noexcept { return true; }
    friend bool operator!=(const SoonExecutor&, const SoonExecutor&) noexcept { return false; }
};

// A handler of ours that completes through the SoonQueue.
template <class F>
struct Soonly {
    using executor_type = SoonExecutor;
    executor_type get_executor() const noexcept { return {}; }
    template <class... Args>
    void operator()(Args&&... args) {
        f(std::forward<Args>(args)...);
    }
    F f;
};
template <class F>
Soonly<F> RunSoon(F f) {
    return {std::move(f)};
}

using sio::Clip;

// A server's connect error reaches the error handler and the log at this length at most.
constexpr std::size_t kMaxErrorText = 300;

}  // namespace

// Declared ahead because Impl holds a pointer to a Session, while Session's inline code needs
// Impl's members and so must come after it.
class Session;

namespace {
// Every session alive, so the frame loop can sleep on their sockets.
std::vector<Session*>& LiveSessions() {
    // Leaked like the io_context, since ~Session() erases itself from the list and may run while
    // static objects are torn down. The pointers own nothing; the constructor and destructor keep
    // them valid.
    static auto* live = new std::vector<Session*>;
    return *live;
}
}  // namespace

// State shared by the client and its sessions. It outlives the client for as long as a queued
// completion keeps a Session, so such a completion can still read detached and session and find
// out that it is inactive.
struct SocketIoClient::Impl {
    std::string url;
    SocketIoOptions options;
    SocketState state = SocketState::Closed;
    bool detached = false;  // the client is gone
    // The Session points back at this Impl through owner_, which makes a reference cycle. End()
    // and Close() break it by dropping this pointer; a new way to finish a session must do so too,
    // or both leak.
    std::shared_ptr<Session> session;

    std::function<void()> onConnect;
    std::function<void(const std::string&)> onDisconnect;
    std::function<void(const std::string&)> onError;
    // Held by shared_ptr so that CallEvent() copies a pointer instead of the function with its
    // captures. A handler that calls Off() or On() for its own event then leaves the running
    // function alive.
    std::unordered_map<std::string, std::shared_ptr<ArgsHandler>> events;

    // Handlers run on copies: a handler may remove itself or destroy the client.
    void CallConnect() {
        if (auto h = onConnect) Guard("connect", [&] { h(); });
    }
    void CallDisconnect(const std::string& reason) {
        if (auto h = onDisconnect) Guard("disconnect", [&] { h(reason); });
    }
    void CallError(const std::string& message) {
        if (auto h = onError) Guard("error", [&] { h(message); });
    }
    void CallEvent(const std::string& name, const nlohmann::json& args) {
        auto it = events.find(name);
        if (it == events.end()) return;
        auto h = it->second;
        Guard(name.c_str(), [&] { (*h)(args); });
    }
    // Keeps a handler's exception from passing through io.poll() into the frame loop, and from
    // skipping whatever the session does after the call, such as starting the next read.
    template <class F>
    static void Guard(const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            eng::Log::Error("socketio: handler for '", what, "' threw: ", e.what());
        } catch (...) {
            eng::Log::Error("socketio: handler for '", what, "' threw");
        }
    }
};

namespace {

// Moves forward only: the Engine.IO open packet leads from Connecting to EngineOpen, and the
// namespace connect from there to Connected. Emits are held back until the last one.
enum class Phase { Connecting, EngineOpen, Connected };
// How a session ends: before the namespace connect it is an error for the
// caller, after it a disconnect.
enum class Ending { Failure, Drop };

}  // namespace

// One connection attempt and, if it succeeds, the connection. Engine.IO and
// Socket.IO framing live here; the WebSocket itself in the derived class.
class Session : public std::enable_shared_from_this<Session> {
  public:
    // Any eioVersion other than 3 is treated as 4, the same choice Open() makes for the EIO query
    // parameter; the two must agree, as eio_ decides which side pings.
    Session(std::shared_ptr<SocketIoClient::Impl> owner, ServerAddress address)
        : owner_(std::move(owner)),
          address_(std::move(address)),
          eio_(owner_->options.eioVersion == 3 ? 3 : 4),
          resolver_(Io()),
          connectTimer_(Io()),
          pingTimer_(Io()),
          pingSendTimer_(Io()),
          closeTimer_(Io()) {
        LiveSessions().push_back(this);
    }
    virtual ~Session() { std::erase(LiveSessions(), this); }

    // What the frame loop sleeps on for this connection: its socket's data, and while it
    // connects or a write is out, its writability (the completion waits in the io_context).
    void AddWake(std::vector<SocketIoClient::Wake>& fds, bool& soon) {
        if (!Active()) return;
        const int fd = Fd();
        if (fd < 0) {
            // A name being resolved on asio's own thread, or a failure posted at the start.
            soon = true;
            return;
        }
        fds.push_back({fd, static_cast<short>(POLLIN | (!tcpUp_ || writing_ ? POLLOUT : 0))});
    }

    void Start() {
        auto self = shared_from_this();
        if (!address_.valid) {
            asio::post(Io(), [self] { self->End(Ending::Failure, self->address_.error); });
            return;
        }
        double timeout = owner_->options.connectTimeout;
        if (timeout > 0) {
            connectTimer_.expires_after(Ms(static_cast<std::int64_t>(timeout * 1000)));
            connectTimer_.async_wait([self](beast::error_code ec) {
                if (ec || !self->Active() || self->phase_ == Phase::Connected) return;
                self->End(Ending::Failure, "Connection timed out");
            });
        }
        beast::error_code notIp;
        auto ip = asio::ip::make_address(address_.host, notIp);
        if (!notIp) {
            auto port = static_cast<unsigned short>(std::stoi(address_.port));
            Connect(tcp::resolver::results_type::create(tcp::endpoint(ip, port), address_.host,
                                                        address_.port));
            return;
        }
        resolver_.async_resolve(address_.host, address_.port,
                                [self](beast::error_code ec, tcp::resolver::results_type r) {
                                    if (!self->Active()) return;
                                    if (ec)
                                        return self->End(Ending::Failure,
                                                         "resolve: " + ec.message());
                                    self->Connect(std::move(r));
                                });
    }

    // A Socket.IO packet (without the Engine.IO "4"); kept until the namespace is connected.
    void SendSocketPacket(std::string packet) {
        if (phase_ == Phase::Connected) {
            SendEngine("4" + packet);
        } else {
            queued_ += packet.size() + 1;
            pending_.push_back(std::move(packet));
            OverCap();
        }
    }

    // Ids count up from 0 and are not reused within a session, so a late ack cannot reach the
    // handler of another emit.
    std::int64_t AddAck(SocketIoClient::ArgsHandler h) {
        std::int64_t id = nextAckId_++;
        acks_.emplace(id, std::move(h));
        return id;
    }
    void ClearAcks() { acks_.clear(); }

    // Called by the owner after it has dropped this session: says goodbye
    // politely when the WebSocket is up, otherwise just closes the socket.
    void Shutdown() {
        CancelTimers();
        ForgetPending();
        acks_.clear();
        if (!transportOpen_ || shuttingDown_) {
            shuttingDown_ = true;
            CloseTransport(false);
            return;
        }
        shuttingDown_ = true;
        if (phase_ == Phase::Connected) {
            out_.push_back("41");
            queued_ += 2;
        }
        // Don't let a peer that never answers the close keep us around.
        auto self = shared_from_this();
        closeTimer_.expires_after(Ms(2000));
        closeTimer_.async_wait([self](beast::error_code ec) {
            if (!ec) self->CloseTransport(false);
        });
        if (!writing_) StartWrite();
    }

  protected:
    virtual void Connect(tcp::resolver::results_type endpoints) = 0;
    virtual void Write(const std::string& text) = 0;  // one at a time
    virtual void CloseTransport(bool graceful) = 0;
    virtual int Fd() = 0;  // the socket's descriptor, -1 while there is none

    bool Active() const { return !owner_->detached && owner_->session.get() == this; }
    const ServerAddress& address() const { return address_; }
    static constexpr std::size_t kReadLimit = 64u << 20;  // one message
    static constexpr std::size_t kMaxQueued = 8u << 20;   // bytes waiting to be sent

    void OnTcpUp() { tcpUp_ = true; }

    // The WebSocket handshake finished; anything queued meanwhile goes out.
    void OnTransportOpen() {
        transportOpen_ = true;
        if (!writing_ && !out_.empty()) StartWrite();
    }

    void OnWritten(beast::error_code ec) {
        writing_ = false;
        if (ec) {
            if (shuttingDown_) {
                CloseTransport(false);
            } else if (Active()) {
                End(Ending::Drop, "transport error");
            }
            return;
        }
        queued_ -= out_.front().size();
        out_.pop_front();
        StartWrite();
    }

    void OnReadError(beast::error_code ec) {
        if (!Active()) return;
        // These three mean that the peer went away, reported as "transport close"; other read
        // errors after the connect become "transport error". Before it, the message tells whether
        // the WebSocket was already up.
        bool closed = ec == websocket::error::closed || ec == asio::error::eof ||
                      ec == asio::error::connection_reset;
        if (phase_ == Phase::Connected) {
            End(Ending::Drop, closed ? "transport close" : "transport error");
        } else {
            End(Ending::Failure,
                std::string(transportOpen_ ? "websocket: " : "connect: ") + ec.message());
        }
    }

    void OnTransportFailure(const char* stage, beast::error_code ec) {
        if (!Active()) return;
        End(Ending::Failure, std::string(stage) + ": " + ec.message());
    }

    // One WebSocket message.
    void OnFrame(std::string_view msg, bool binary) {
        if (binary) {
            eng::Log::Warn("socketio: binary frame of ", msg.size(), " bytes skipped");
            return;
        }
        if (msg.empty()) {
            eng::Log::Warn("socketio: empty frame skipped");
            return;
        }
        char type = msg[0];
        std::string_view body = msg.substr(1);
        // Nothing but the open packet counts before the ping timings are known. Past this check
        // pingInterval_ and pingTimeout_ hold the server's values.
        if (phase_ == Phase::Connecting && type != '0') {
            eng::Log::Warn("socketio: packet before the open packet skipped: ", Clip(msg));
            return;
        }
        switch (type) {
            case '0':
                return OnEngineOpen(body);
            case '1':
                return End(phase_ == Phase::Connected ? Ending::Drop : Ending::Failure,
                           "transport close");
            case '2':
                if (eio_ == 4) {
                    // Each ping from the server moves the deadline. With an interval of 25000 and
                    // a timeout of 20000, the next one has 45000 ms to arrive. The pong repeats
                    // the ping's body.
                    ArmPingDeadline(pingInterval_ + pingTimeout_);
                    SendEngine("3" + std::string(body));
                } else {
                    eng::Log::Warn("socketio: unexpected ping from the server skipped");
                }
                return;
            case '3':
                // A pong nobody waits for is ignored; it would otherwise restart the ping timer. A
                // valid one voids the deadline by raising pingGen_, as cancel() alone does not
                // stop a completion already queued, and then plans the next ping.
                if (eio_ == 3 && awaitingPong_) {
                    awaitingPong_ = false;
                    ++pingGen_;
                    pingTimer_.cancel();
                    SchedulePing();
                }
                return;
            case '4':
                return OnSocketPacket(body);
            case '5':
            case '6':
                return;  // upgrade and noop mean nothing on a WebSocket
            default:
                eng::Log::Warn("socketio: unknown packet skipped: ", Clip(msg));
        }
    }

  private:
    void SendEngine(std::string packet) {
        if (shuttingDown_) return;
        queued_ += packet.size();
        out_.push_back(std::move(packet));
        if (OverCap()) return;
        if (!writing_ && transportOpen_) StartWrite();
    }

    // A peer that stops reading (while it still pings, say) must not make the queue grow
    // without end: past the cap the connection ends as a dropped one would.
    bool OverCap() {
        if (queued_ <= kMaxQueued) return false;
        eng::Log::Warn("socketio: ", queued_, " bytes wait to be sent to a peer that does not read",
                       "; the connection is dropped");
        End(Ending::Drop, "transport error");
        return true;
    }

    // Sends one packet at a time: writing_ stays set until OnWritten(), which removes the packet
    // and calls this again. An empty queue during shutdown means the goodbye is out, so the
    // WebSocket close can begin.
    void StartWrite() {
        if (out_.empty()) {
            if (shuttingDown_) CloseTransport(true);
            return;
        }
        writing_ = true;
        Write(out_.front());
    }

    void OnEngineOpen(std::string_view body) {
        if (phase_ != Phase::Connecting) {
            eng::Log::Warn("socketio: second open packet skipped");
            return;
        }
        auto open = sio::ParseOpen(body);
        if (!open) {
            eng::Log::Warn("socketio: malformed open packet skipped: ", Clip(body));
            return;
        }
        pingInterval_ = open->pingInterval;
        pingTimeout_ = open->pingTimeout;
        phase_ = Phase::EngineOpen;
        if (eio_ == 4) {
            // The server pings; silence for interval + timeout means it is gone.
            ArmPingDeadline(pingInterval_ + pingTimeout_);
            // In version 4 the client asks for the main namespace itself; the server's answer, a
            // type 0 packet, then leads to OnNamespaceConnected().
            SendEngine("40");
        } else {
            // Older servers connect the main namespace by themselves; we ping.
            SchedulePing();
        }
    }

    void OnSocketPacket(std::string_view p) {
        auto packet = sio::ParsePacket(p);
        if (!packet) {
            eng::Log::Warn("socketio: malformed packet skipped: ", Clip(p));
            return;
        }
        if (packet->type == 5 || packet->type == 6) {
            eng::Log::Warn("socketio: binary packet skipped (attachments are not supported)");
            return;
        }
        // Only the main namespace is joined, so a packet for another, such as "2/chat,[...]", has
        // no handlers here. ParsePacket() leaves nsp at "/" when the text names none.
        if (packet->nsp != "/") {
            eng::Log::Warn("socketio: packet for namespace ", Clip(packet->nsp), " skipped");
            return;
        }
        const std::string_view data = packet->data;
        const std::int64_t id = packet->id;
        switch (packet->type) {
            case 0:
                if (phase_ != Phase::EngineOpen) {
                    eng::Log::Warn("socketio: unexpected namespace connect skipped");
                    return;
                }
                return OnNamespaceConnected();
            case 1:
                return End(phase_ == Phase::Connected ? Ending::Drop : Ending::Failure,
                           "io server disconnect");
            case 2:
                return OnEvent(data, id);
            case 3:
                return OnAck(data, id);
            case 4:
                // Passed as a Failure in any phase, so the reason reaches the error handler even
                // if the namespace was already connected.
                return End(Ending::Failure, sio::ConnectErrorText(data, kMaxErrorText));
            default:
                eng::Log::Warn("socketio: packet type ", packet->type, " skipped");
        }
    }

    void OnNamespaceConnected() {
        phase_ = Phase::Connected;
        connectTimer_.cancel();
        owner_->state = SocketState::Open;
        // Emits made while opening go out first, in order.
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& pkt : waiting) {
            queued_ -= pkt.size() + 1;
            SendEngine("4" + pkt);
        }
        owner_->CallConnect();
    }

    void OnEvent(std::string_view data, std::int64_t id) {
        if (phase_ != Phase::Connected) {
            eng::Log::Warn("socketio: event before connect skipped");
            return;
        }
        const bool read =
            events_.Read(data, [&](const std::string& name, const nlohmann::json& args) {
                if (id >= 0)
                    eng::Log::Debug("socketio: server asked for an ack of '", Clip(name),
                                    "'; none is sent");
                owner_->CallEvent(name, args);
            });
        if (!read) eng::Log::Warn("socketio: malformed event skipped: ", Clip(data));
    }

    void OnAck(std::string_view data, std::int64_t id) {
        const bool read = id >= 0 && sio::ReadAck(data, [&](const nlohmann::json& args) {
                              auto it = acks_.find(id);
                              if (it == acks_.end()) {
                                  eng::Log::Warn("socketio: ack ", id, " matches no emit, skipped");
                                  return;
                              }
                              auto h = std::move(it->second);
                              acks_.erase(it);
                              SocketIoClient::Impl::Guard("ack", [&] { h(args); });
                          });
        if (!read) eng::Log::Warn("socketio: malformed ack skipped: ", Clip(data));
    }

    // Replaces any earlier deadline. Resetting the timer cancels a waiting completion, but one
    // that is already queued still runs without an error; the generation it captured no longer
    // matches pingGen_, so it does not end a healthy session.
    void ArmPingDeadline(std::int64_t ms) {
        auto gen = ++pingGen_;
        auto self = shared_from_this();
        pingTimer_.expires_after(Ms(ms));
        pingTimer_.async_wait([self, gen](beast::error_code ec) {
            if (ec || gen != self->pingGen_ || !self->Active()) return;
            self->End(self->phase_ == Phase::Connected ? Ending::Drop : Ending::Failure,
                      "ping timeout");
        });
    }

    // One round for version 3: wait the interval, send "2", then give the server pingTimeout_ to
    // answer. The next round starts from the pong in OnFrame(), so at most one ping is unanswered
    // at a time.
    void SchedulePing() {
        auto self = shared_from_this();
        pingSendTimer_.expires_after(Ms(pingInterval_));
        pingSendTimer_.async_wait([self](beast::error_code ec) {
            if (ec || !self->Active()) return;
            self->awaitingPong_ = true;
            self->SendEngine("2");
            self->ArmPingDeadline(self->pingTimeout_);
        });
    }

    void ForgetPending() {
        for (const auto& p : pending_) queued_ -= p.size() + 1;
        pending_.clear();
    }

    // Leaves closeTimer_ alone, as that one limits the goodbye itself. Raising pingGen_ covers a
    // ping deadline that has already expired and is queued.
    void CancelTimers() {
        ++pingGen_;
        connectTimer_.cancel();
        pingTimer_.cancel();
        pingSendTimer_.cancel();
        resolver_.cancel();
    }

    // The session is over: the owner forgets it first (so it is inactive and
    // nothing else is delivered from it), then hears why.
    void End(Ending how, const std::string& why) {
        if (!Active()) return;
        auto self = shared_from_this();
        auto owner = owner_;
        bool connected = phase_ == Phase::Connected;
        owner->session.reset();
        owner->state = SocketState::Closed;
        CancelTimers();
        ForgetPending();
        acks_.clear();
        shuttingDown_ = true;
        CloseTransport(false);
        if (how == Ending::Drop && connected) {
            owner->CallDisconnect(why);
        } else {
            owner->CallError(why);
        }
    }

    std::shared_ptr<SocketIoClient::Impl> owner_;
    ServerAddress address_;
    int eio_;
    Phase phase_ = Phase::Connecting;
    bool transportOpen_ = false;
    bool tcpUp_ = false;
    bool writing_ = false;
    bool shuttingDown_ = false;
    bool awaitingPong_ = false;
    std::int64_t pingInterval_ = 25000, pingTimeout_ = 20000;
    std::uint64_t pingGen_ = 0;
    Resolver resolver_;
    Timer connectTimer_, pingTimer_, pingSendTimer_, closeTimer_;
    std::deque<std::string> out_;      // Engine.IO packets waiting for the socket
    std::deque<std::string> pending_;  // Socket.IO packets waiting for the namespace
    std::size_t queued_ = 0;           // bytes in both
    std::unordered_map<std::int64_t, SocketIoClient::ArgsHandler> acks_;
    std::int64_t nextAckId_ = 0;
    sio::EventReader events_;
};

namespace {

// The one stream under the WebSocket: TCP, or TLS over it. Its reads and writes take a
// type-erased handler, so that Beast's WebSocket and HTTP code is compiled once for both
// kinds of connection, and the TCP and TLS reads and writes once each.
class Transport {
  public:
    using executor_type = Executor;
    using Done = asio::any_completion_handler<void(beast::error_code, std::size_t)>;

    explicit Transport(asio::io_context& io) : socket_(io) {}
    executor_type get_executor() noexcept { return socket_.get_executor(); }
    Socket& Lowest() { return socket_; }
    // From now on reads and writes go through TLS.
    ssl::stream<Socket&>& UseTls(ssl::context& ctx) { return tls_.emplace(socket_, ctx); }

    template <class Buffers, class Handler>
    auto async_read_some(const Buffers& buffers, Handler&& handler) {
        // Reading less than asked is a read_some's right: the first buffer that has room.
        asio::mutable_buffer first;
        for (auto it = asio::buffer_sequence_begin(buffers);
             it != asio::buffer_sequence_end(buffers) && first.size() == 0; ++it)
            first = *it;
        return asio::async_initiate<Handler, void(beast::error_code, std::size_t)>(
            [this](Done done, asio::mutable_buffer b) { ReadSome(b, std::move(done)); }, handler,
            first);
    }

    template <class Buffers, class Handler>
    auto async_write_some(const Buffers& buffers, Handler&& handler) {
        Gather g;
        for (auto it = asio::buffer_sequence_begin(buffers);
             it != asio::buffer_sequence_end(buffers) && g.count < g.parts.size(); ++it)
            if (asio::const_buffer b = *it; b.size() > 0) g.parts[g.count++] = b;
        return asio::async_initiate<Handler, void(beast::error_code, std::size_t)>(
            [this](Done done, const Gather& parts) { WriteSome(parts, std::move(done)); }, handler,
            g);
    }

  private:
    // Up to eight pieces of one write (a frame's header and payload); the rest waits for the
    // next write_some.
    struct Gather {
        std::array<asio::const_buffer, 8> parts{};
        std::size_t count = 0;
    };
    // Beast reads through a buffer of 1.5 kB; ours takes what the socket has in one system
    // call (a burst of messages, a TLS record) and hands it out without another.
    void ReadSome(asio::mutable_buffer b, Done done) {
        if (inAt_ < inEnd_) {
            const std::size_t n = Take(b);
            // Never inline, and without the io_context's round: from the quick queue.
            Soon().Push(
                [done = std::move(done), n]() mutable { std::move(done)(beast::error_code{}, n); });
            return;
        }
        if (b.size() >= in_.size()) return Fill(b, std::move(done));  // a large payload
        inAt_ = inEnd_ = 0;
        Fill(asio::buffer(in_),
             [this, b, done = std::move(done)](beast::error_code ec, std::size_t got) mutable {
                 inEnd_ = ec ? 0 : got;
                 std::move(done)(ec, ec ? 0 : Take(b));
             });
    }
    template <class Handler>
    void Fill(asio::mutable_buffer b, Handler&& h) {
        if (tls_)
            tls_->async_read_some(b, Done(std::forward<Handler>(h)));
        else
            socket_.async_read_some(b, Done(std::forward<Handler>(h)));
    }
    std::size_t Take(asio::mutable_buffer b) {
        const std::size_t n = std::min(b.size(), inEnd_ - inAt_);
        std::memcpy(b.data(), in_.data() + inAt_, n);
        inAt_ += n;
        return n;
    }
    void WriteSome(const Gather& g, Done done) {
        const auto parts = std::span(g.parts.data(), g.count);
        if (tls_)
            tls_->async_write_some(parts, std::move(done));
        else
            socket_.async_write_some(parts, std::move(done));
    }

    Socket socket_;
    std::optional<ssl::stream<Socket&>> tls_;
    std::array<char, 32 * 1024> in_;
    std::size_t inAt_ = 0, inEnd_ = 0;  // what Beast has not taken yet
};

// After the WebSocket's close handshake (or a close from the server) the socket just closes:
// nothing more is read from a peer that has said goodbye.
void beast_close_socket(Transport& t) {
    beast::error_code ignored;
    t.Lowest().close(ignored);
}
template <class Handler>
void async_teardown(beast::role_type, Transport& t, Handler&& handler) {
    beast_close_socket(t);
    asio::post(t.get_executor(),
               beast::bind_front_handler(std::forward<Handler>(handler), beast::error_code{}));
}

class WsSession final : public Session {
  public:
    WsSession(std::shared_ptr<SocketIoClient::Impl> owner, ServerAddress address,
              std::string target)
        : Session(owner, std::move(address)), target_(std::move(target)), ws_(Io()) {
        if (this->address().tls) {
            ctx_.emplace(ssl::context::tls_client);
            ctx_->set_options(ssl::context::default_workarounds | ssl::context::no_tlsv1 |
                              ssl::context::no_tlsv1_1);
            ctx_->set_verify_mode(ssl::verify_peer);
            beast::error_code ec;
            ctx_->set_default_verify_paths(ec);
            if (ec) eng::Log::Warn("socketio: system certificates not loaded: ", ec.message());
            const std::string& caFile = owner->options.caFile;
            if (!caFile.empty()) {
                ctx_->load_verify_file(caFile, ec);
                if (ec) eng::Log::Warn("socketio: CA file ", caFile, " not loaded: ", ec.message());
            }
        }
        ws_.read_message_max(kReadLimit);
        ws_.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "ludo-socketio");
        }));
    }

  private:
    std::shared_ptr<WsSession> Self() {
        return std::static_pointer_cast<WsSession>(shared_from_this());
    }
    Socket& Lowest() { return ws_.next_layer().Lowest(); }

    void Connect(tcp::resolver::results_type endpoints) override {
        asio::async_connect(Lowest(), endpoints,
                            [self = Self()](beast::error_code ec, const tcp::endpoint&) {
                                if (!self->Active()) return;
                                if (ec) return self->OnTransportFailure("connect", ec);
                                self->OnTcpUp();
                                beast::error_code ignored;
                                self->Lowest().set_option(tcp::no_delay(true), ignored);
                                if (self->ctx_) {
                                    self->TlsHandshake();
                                } else {
                                    self->WsHandshake();
                                }
                            });
    }

    void TlsHandshake() {
        auto& stream = ws_.next_layer().UseTls(*ctx_);
        const std::string& host = address().host;
        beast::error_code ec;
        asio::ip::make_address(host, ec);
        // SNI only for names; verification checks the name or IP either way.
        if (ec && !SSL_set_tlsext_host_name(stream.native_handle(), host.c_str())) {
            eng::Log::Warn("socketio: could not set the TLS server name");
        }
        stream.set_verify_callback(ssl::host_name_verification(host));
        stream.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code e) {
            if (!self->Active()) return;
            if (e) return self->OnTransportFailure("tls", e);
            self->WsHandshake();
        });
    }

    void WsHandshake() {
        const ServerAddress& a = address();
        bool defaultPort = a.port == (a.tls ? "443" : "80");
        std::string host = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
        if (!defaultPort) host += ":" + a.port;
        ws_.async_handshake(host, target_, [self = Self()](beast::error_code ec) {
            if (!self->Active()) return;
            if (ec) return self->OnTransportFailure("websocket", ec);
            self->ws_.text(true);
            self->Read();
            self->OnTransportOpen();
        });
    }

    void Read() {
        ws_.async_read(buf_, RunSoon([self = Self()](beast::error_code ec, std::size_t) {
                           if (!self->Active())
                               return;  // closing: the close handshake reads on its own
                           if (ec) return self->OnReadError(ec);
                           auto data = self->buf_.cdata();
                           std::string_view msg(static_cast<const char*>(data.data()), data.size());
                           self->OnFrame(msg, self->ws_.got_binary());
                           self->buf_.consume(self->buf_.size());
                           if (self->Active()) self->Read();
                       }));
    }

    void Write(const std::string& text) override {
        ws_.async_write(asio::buffer(text), [self = Self()](beast::error_code ec, std::size_t) {
            self->OnWritten(ec);
        });
    }

    void CloseTransport(bool graceful) override {
        if (graceful && !closing_) {
            closing_ = true;
            ws_.async_close(websocket::close_code::normal,
                            [self = Self()](beast::error_code) { self->CloseTransport(false); });
            return;
        }
        beast::error_code ec;
        Lowest().close(ec);
    }

    int Fd() override {
        return Lowest().is_open() ? static_cast<int>(Lowest().native_handle()) : -1;
    }

    std::string target_;
    std::optional<ssl::context> ctx_;         // before the stream, which refers to it
    websocket::stream<Transport, false> ws_;  // no compression is offered
    beast::flat_buffer buf_;
    bool closing_ = false;
};

}  // namespace

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : impl_(std::make_shared<Impl>()) {
    impl_->url = std::move(url);
    impl_->options = std::move(options);
    if (impl_->options.autoConnect) Open();
}

SocketIoClient::~SocketIoClient() {
    // Set first, so that the session is inactive from here on and no handler is called during the
    // teardown. Close() still lets the session send its goodbye, kept alive by its own pending
    // operations.
    impl_->detached = true;
    OffAll();
    Close();
}

void SocketIoClient::OnConnect(std::function<void()> h) {
    impl_->onConnect = std::move(h);
}
void SocketIoClient::OnDisconnect(std::function<void(const std::string&)> h) {
    impl_->onDisconnect = std::move(h);
}
void SocketIoClient::OnError(std::function<void(const std::string&)> h) {
    impl_->onError = std::move(h);
}
void SocketIoClient::On(const std::string& event, ArgsHandler h) {
    // An empty function removes the handler, so the map holds no empty entries and CallEvent()
    // need not test for them.
    if (h) {
        impl_->events[event] = std::make_shared<ArgsHandler>(std::move(h));
    } else {
        impl_->events.erase(event);
    }
}
void SocketIoClient::Off(const std::string& event) {
    impl_->events.erase(event);
}

void SocketIoClient::OffAll() {
    impl_->onConnect = nullptr;
    impl_->onDisconnect = nullptr;
    impl_->onError = nullptr;
    impl_->events.clear();
    // Ack handlers live in the session, not in the event map, and need their own clearing. Replies
    // that still arrive are logged as matching no emit.
    if (impl_->session) impl_->session->ClearAcks();
}

void SocketIoClient::Open() {
    if (impl_->state != SocketState::Closed) {
        eng::Log::Warn("socketio: Open() while already open or opening ignored");
        return;
    }
    AttachToEngine();
    ServerAddress a = ParseServerAddress(impl_->url, "/socket.io/");
    std::string target = a.path;
    target += target.find('?') == std::string::npos ? '?' : '&';
    target +=
        "EIO=" + std::to_string(impl_->options.eioVersion == 3 ? 3 : 4) + "&transport=websocket";
    for (const auto& [k, v] : impl_->options.query)
        target += "&" + EncodeQueryValue(k) + "=" + EncodeQueryValue(v);
    if (a.tls && a.valid && !TlsLibraryAvailable()) {
        a.valid = false;  // the session then fails with this text, as a bad address does
        a.error = "TLS unavailable: OpenSSL cannot be loaded";
    }
    if (!a.valid) a.tls = false;
    auto s = std::make_shared<WsSession>(impl_, std::move(a), std::move(target));
    impl_->session = s;
    impl_->state = SocketState::Opening;
    s->Start();
}

void SocketIoClient::Close() {
    // The session is detached and the state set before Shutdown(), so the closing session is
    // already inactive. Neither the disconnect nor the error handler is called for a close the
    // client asked for, and Open() may follow at once.
    auto s = std::move(impl_->session);
    impl_->session = nullptr;
    impl_->state = SocketState::Closed;
    if (s) s->Shutdown();
}

SocketState SocketIoClient::State() const {
    return impl_->state;
}

void SocketIoClient::Emit(const std::string& event, const nlohmann::json& arg) {
    Emit(event, arg, nullptr);
}

void SocketIoClient::Emit(const std::string& event, const nlohmann::json& arg, ArgsHandler ack) {
    if (auto id = AckIdFor(event, std::move(ack)))
        impl_->session->SendSocketPacket(sio::EventPacket(event, arg, *id));
}

void SocketIoClient::EmitOrdered(const std::string& event, const nlohmann::ordered_json& arg,
                                 ArgsHandler ack) {
    if (auto id = AckIdFor(event, std::move(ack)))
        impl_->session->SendSocketPacket(sio::EventPacket(event, arg, *id));
}

std::optional<std::int64_t> SocketIoClient::AckIdFor(const std::string& event, ArgsHandler ack) {
    if (!impl_->session) {
        eng::Log::Warn("socketio: emit of '", event, "' dropped: not connected");
        return std::nullopt;
    }
    return ack ? impl_->session->AddAck(std::move(ack)) : -1;
}

void SocketIoClient::PollAll() {
    auto& io = Io();
    // Each io.poll() asks epoll first; once the quick queue runs dry, what its jobs started
    // waits for the socket, and io.poll() already ran everything else that was ready.
    do {
        if (io.stopped()) io.restart();
        io.poll();
    } while (Soon().Drain() > 0);
}

bool SocketIoClient::PollOne() {
    // The quick queue first: its jobs hand out messages already read, without asking epoll.
    if (Soon().RunOne()) return true;
    auto& io = Io();
    if (io.stopped()) io.restart();
    return io.poll_one() > 0;
}

void SocketIoClient::CollectWakes(std::vector<Wake>& fds, bool& soon) {
    for (Session* session : LiveSessions()) session->AddWake(fds, soon);
}

}  // namespace net
