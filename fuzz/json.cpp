// The JSON reader on any text: what it reads dumps and reads back to an equal
// value (a negative zero integer comes back as 0, as with nlohmann), and an
// object's member texts read as the same members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/json_parse.h"
#include "net/json_util.h"
#include "support/same_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json value = net::ParseJson(text);
    if (value.is_discarded()) return 0;
    const std::string dumped = net::json::Dump(value);
    if (net::ParseJson(dumped) != value) std::abort();
    if (value.is_object()) {
        auto members = net::MemberTexts(text);
        if (!members || members->size() != value.size()) std::abort();
        for (const auto& [name, raw] : *members) {
            auto it = value.find(name);
            if (it == value.end() || !testing_support::SameJson(net::ParseJson(raw), *it))
                std::abort();
        }
    }
    return 0;
}
