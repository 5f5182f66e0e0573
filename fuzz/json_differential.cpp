// The JSON reader against nlohmann: within the depth limit both accept and
// reject the same texts with equal values; deeper, or with a NUL byte (where
// nlohmann stops reading), ours rejects. The fast path
// alone never accepts what nlohmann rejects, nor reads a different value. The reader that
// hands out a "data" list entry by entry gives, with the entries put back, what ours gives;
// read over the last input's value, the text gives the same value as read afresh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json_depth.h"
#include "net/json_parse.h"
#include "support/same_json.h"
#include "support/streamed_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json ours = net::ParseJson(text);
    bool stray = false;
    const nlohmann::json streamed = testing_support::StreamedAndReassembled(text, stray);
    if (stray || !testing_support::SameJson(streamed, ours)) std::abort();
    static nlohmann::json over;
    net::ParseJsonInto(text, over);
    if (!testing_support::SameJson(over, ours)) std::abort();
    if (!eng::JsonDepthWithin(text) || text.find('\0') != std::string_view::npos) {
        if (!ours.is_discarded()) std::abort();
        return 0;
    }
    const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!testing_support::SameJson(ours, theirs)) std::abort();
    nlohmann::json fast;
    if (net::ParseJsonFast(text, fast) && !testing_support::SameJson(fast, theirs)) std::abort();
    return 0;
}
