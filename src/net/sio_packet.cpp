/*
 * Splits Socket.IO text into typed pieces, reads the JSON in them, and builds outgoing event
 * packets. ParsePacket cuts off type, namespace and id without copying; the remaining data then
 * goes to the reader for its type: event, acknowledgement or connect error. The readers hand
 * values to a callback and report unusable data with false. Only EventReader keeps state between
 * calls: parsed values stored by event name for reuse.
 */
#include "net/sio_packet.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "net/json_parse.h"
#include "net/json_util.h"

namespace net::sio {

namespace js = net::json;
using Json = nlohmann::json;

std::optional<OpenInfo> ParseOpen(std::string_view body) {
    // Unreadable text becomes a discarded value, in which Member finds nothing, so it ends in
    // nullopt below.
    Json j = ParseJson(body);
    const Json* interval = js::Member(j, "pingInterval");
    const Json* timeout = js::Member(j, "pingTimeout");
    if (!interval || !timeout || !interval->is_number() || !timeout->is_number())
        return std::nullopt;
    // Clamping as a double comes before the cast, since a huge number such as 1e300 would not fit
    // the integer.
    auto clampMs = [](double v) {
        return static_cast<std::int64_t>(std::clamp(v, 1.0, 3600000.0));
    };
    return OpenInfo{clampMs(interval->get<double>()), clampMs(timeout->get<double>())};
}

// The views in the result point into `p`, which must outlive them. For example, `2/chat,17["hi"]`
// gives type 2, namespace "/chat", id 17 and data `["hi"]`.
std::optional<Packet> ParsePacket(std::string_view p) {
    if (p.empty() || p[0] < '0' || p[0] > '6') return std::nullopt;
    Packet out;
    out.type = p[0] - '0';
    std::size_t pos = 1;
    if (pos < p.size() && p[pos] == '/') {
        auto comma = p.find(',', pos);
        out.nsp =
            p.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        pos = comma == std::string_view::npos ? p.size() : comma + 1;
    }
    const std::size_t idStart = pos;
    // Fifteen digits always fit in 64 bits; further digits stay in the data.
    while (pos < p.size() && p[pos] >= '0' && p[pos] <= '9' && pos - idStart < 15) {
        // The first digit replaces the -1 that means no id: "17" goes from -1 to 1 to 17.
        out.id = (out.id < 0 ? 0 : out.id * 10) + (p[pos] - '0');
        ++pos;
    }
    out.data = p.substr(pos);
    return out;
}

bool ReadEvent(std::string_view data, const EventSink& deliver) {
    Json j = ParseJson(data);
    if (!j.is_array() || j.empty() || !j[0].is_string()) return false;
    const std::string name = std::move(j[0].get_ref<std::string&>());
    // With the name moved out, dropping its element leaves just the arguments.
    j.erase(j.begin());
    deliver(name, j);
    return true;
}

namespace {
// The name of an event `["name", ...` when it is written plainly (no escape, no space).
std::string_view PlainEventName(std::string_view data) {
    if (data.size() < 3 || data[0] != '[' || data[1] != '"') return {};
    const std::size_t end = data.find('"', 2);
    if (end == std::string_view::npos || end > 2 + 64) return {};
    const std::string_view name = data.substr(2, end - 2);
    return name.find('\\') == std::string_view::npos ? name : std::string_view{};
}
}  // namespace

// A few event names, each with the last event read under it: the whole array and the
// arguments handed out (moved there and back, so they keep their storage).
struct EventReader::Slots {
    struct Slot {
        std::string name;
        Json all, args = Json::array();
    };
    std::array<Slot, 8> slot;
    std::size_t next = 0;  // the one to give to a new name

    // When no slot has the name, slots are taken in turn, so a ninth name overwrites the first.
    Slot& For(std::string_view name) {
        for (auto& s : slot)
            if (s.name == name) return s;
        Slot& s = slot[next];
        next = (next + 1) % slot.size();
        s.name = name;
        return s;
    }
};

EventReader::EventReader() : slots_(std::make_unique<Slots>()) {}
EventReader::~EventReader() = default;

bool EventReader::Read(std::string_view data, const EventSink& deliver) {
    const std::string_view plain = PlainEventName(data);
    // A nested read must not touch the slots, because the outer handler still holds references
    // into one.
    if (delivering_ || plain.empty() || data.size() > kKeptBytes) return ReadEvent(data, deliver);
    auto& slot = slots_->For(plain);
    ParseJsonInto(data, slot.all);
    if (!slot.all.is_array() || slot.all.empty() || !slot.all[0].is_string()) return false;
    auto& all = *slot.all.get_ptr<Json::array_t*>();
    auto& args = *slot.args.get_ptr<Json::array_t*>();
    args.clear();
    // `all` keeps its length, so each argument has a place to return to: args[0] goes back to
    // all[1].
    for (std::size_t i = 1; i < all.size(); ++i) args.push_back(std::move(all[i]));
    // A destructor does this so that a throwing handler cannot leave `delivering_` set, which
    // would send every later event down the slower path.
    struct Handback {
        EventReader& reader;
        Json::array_t& all;
        Json::array_t& args;
        ~Handback() {
            reader.delivering_ = false;
            for (std::size_t i = 0; i < args.size(); ++i) all[i + 1] = std::move(args[i]);
        }
    } handback{*this, all, args};
    delivering_ = true;
    deliver(*all[0].get_ptr<const std::string*>(), slot.args);
    return true;
}

bool ReadAck(std::string_view data, const std::function<void(const Json& args)>& deliver) {
    Json j = ParseJson(data);
    if (!j.is_array()) return false;
    deliver(j);
    return true;
}

namespace {
template <class J>
std::string EventPacketOf(std::string_view event, const J& arg, std::int64_t ackId) {
    std::string packet = "2";
    if (ackId >= 0) packet += std::to_string(ackId);
    packet += '[';
    // Dumping the name as a JSON string adds the quotes and escapes.
    packet += js::Dump(Json(event));
    packet += ',';
    packet += js::Dump(arg);
    packet += ']';
    return packet;
}
}  // namespace

std::string EventPacket(std::string_view event, const Json& arg, std::int64_t ackId) {
    return EventPacketOf(event, arg, ackId);
}
std::string EventPacket(std::string_view event, const nlohmann::ordered_json& arg,
                        std::int64_t ackId) {
    return EventPacketOf(event, arg, ackId);
}

std::string ConnectErrorText(std::string_view data, std::size_t max) {
    Json j = ParseJson(data);
    std::string message = "connect error";
    // An object whose "message" is not a string falls through to the last branch and is shown
    // whole.
    if (auto m = js::Member(j, "message"); m && m->is_string()) {
        message = m->get<std::string>();
    } else if (j.is_string()) {
        message = j.get<std::string>();
    } else if (!j.is_discarded()) {
        message = js::Dump(j);
    }
    return Clip(message, max);
}

std::string Clip(std::string_view s, std::size_t max) {
    std::size_t n = std::min(s.size(), max);
    if (n < s.size())
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    std::string out(s.substr(0, n));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';  // keep it one line
    if (n < s.size()) out += "...";
    return out;
}

}  // namespace net::sio
