#include "net/sio_packet.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "net/json_parse.h"
#include "net/json_util.h"

namespace net::sio {

namespace js = net::json;
using Json = nlohmann::json;

std::optional<OpenInfo> ParseOpen(std::string_view body) {
    Json j = ParseJson(body);
    const Json* interval = js::Member(j, "pingInterval");
    const Json* timeout = js::Member(j, "pingTimeout");
    if (!interval || !timeout || !interval->is_number() || !timeout->is_number())
        return std::nullopt;
    auto clampMs = [](double v) {
        return static_cast<std::int64_t>(std::clamp(v, 1.0, 3600000.0));
    };
    return OpenInfo{clampMs(interval->get<double>()), clampMs(timeout->get<double>())};
}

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
    while (pos < p.size() && p[pos] >= '0' && p[pos] <= '9' && pos - idStart < 15) {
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
    j.erase(j.begin());
    deliver(name, j);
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
