#pragma once
// Reading what a Socket.IO server sends, without the transport: the Engine.IO
// open packet and the Socket.IO packets inside Engine.IO messages. Everything
// here takes text from the peer as it came and never throws; JSON is read
// with net::ParseJson (so with its depth limit).
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace net::sio {

// The open packet's ping timings, in milliseconds (clamped to 1 ms .. 1 h);
// nullopt when the body has no numeric "pingInterval" and "pingTimeout".
struct OpenInfo {
    std::int64_t pingInterval = 0;
    std::int64_t pingTimeout = 0;
};
std::optional<OpenInfo> ParseOpen(std::string_view body);

// A Socket.IO packet: its type (0 connect, 1 disconnect, 2 event, 3 ack,
// 4 connect error, 5 and 6 binary), namespace, acknowledgement id (-1 when
// none) and the data after them. nullopt when the text is no packet at all.
struct Packet {
    int type = -1;
    std::string_view nsp = "/";
    std::int64_t id = -1;
    std::string_view data;
};
std::optional<Packet> ParsePacket(std::string_view text);

// An event's data `["name", args...]`: calls `deliver` with the name and the
// other arguments as an array, and gives true; false (and no call) when it is
// no array starting with a string. The values live only during the call.
using EventSink = std::function<void(const std::string& name, const nlohmann::json& args)>;
bool ReadEvent(std::string_view data, const EventSink& deliver);

// ReadEvent for a stream of events: each is read into the values the last event of the
// same name left (net::ParseJsonInto), so a stream of like events allocates next to
// nothing. An event over kKeptBytes is read afresh and not kept; a handler that reads an
// event while it is handed one gets a fresh reading too.
class EventReader {
  public:
    static constexpr std::size_t kKeptBytes = 16 * 1024;
    EventReader();
    ~EventReader();
    EventReader(const EventReader&) = delete;
    EventReader& operator=(const EventReader&) = delete;
    bool Read(std::string_view data, const EventSink& deliver);

  private:
    struct Slots;
    std::unique_ptr<Slots> slots_;
    bool delivering_ = false;
};

// An acknowledgement's arguments (an array) to `deliver`; false otherwise.
bool ReadAck(std::string_view data, const std::function<void(const nlohmann::json& args)>& deliver);

// The event packet `2<ack id>["event",<arg>]` for one argument (no id when
// `ackId` is negative); invalid UTF-8 in the name or argument is replaced.
std::string EventPacket(std::string_view event, const nlohmann::json& arg, std::int64_t ackId);
std::string EventPacket(std::string_view event, const nlohmann::ordered_json& arg,
                        std::int64_t ackId);

// The text of a connect error (`{"message": ...}`, a string, or any JSON),
// at most `max` bytes; "connect error" when the data is unreadable.
std::string ConnectErrorText(std::string_view data, std::size_t max = 300);

// Peer text shortened for a log line or an error text, cut at a character
// boundary and kept on one line.
std::string Clip(std::string_view s, std::size_t max = 120);

}  // namespace net::sio
