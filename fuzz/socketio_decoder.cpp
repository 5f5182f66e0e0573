// One WebSocket text message from a game server, read the way the client reads
// it: the Engine.IO type, then the open packet or the Socket.IO packet inside. Events go
// through one reader for the whole run, as they do for a connection, and each must be
// what a fresh reading gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/json_util.h"
#include "net/sio_packet.h"
#include "support/same_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    if (net::sio::Clip(frame).size() > 123) std::abort();
    if (frame.empty()) return 0;
    const std::string_view body = frame.substr(1);
    if (frame[0] == '0') {
        if (auto open = net::sio::ParseOpen(body))
            if (open->pingInterval < 1 || open->pingTimeout > 3600000) std::abort();
        return 0;
    }
    if (frame[0] != '4') return 0;
    auto packet = net::sio::ParsePacket(body);
    if (!packet) return 0;
    switch (packet->type) {
        case 2: {
            static net::sio::EventReader reader;
            net::json::json fresh;
            const bool read = net::sio::ReadEvent(
                packet->data,
                [&](const std::string&, const net::json::json& args) { fresh = args; });
            int calls = 0;
            const bool readOver =
                reader.Read(packet->data, [&](const std::string&, const net::json::json& args) {
                    ++calls;
                    if (!args.is_array() || !testing_support::SameJson(args, fresh)) std::abort();
                    // What handlers and log lines do with it.
                    (void)net::json::Dump(args);
                });
            if (readOver != read || calls != (read ? 1 : 0)) std::abort();
            break;
        }
        case 3:
            net::sio::ReadAck(packet->data,
                              [](const net::json::json& args) { (void)net::json::Dump(args); });
            break;
        case 4:
            if (net::sio::ConnectErrorText(packet->data).size() > 303) std::abort();
            break;
        default:
            break;
    }
    return 0;
}
