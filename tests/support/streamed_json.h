#pragma once
// A document read with its "data" list handed out entry by entry, the entries put back into
// their list: what the whole reading gives, if the streaming reader is right.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "net/json_parse.h"

namespace testing_support {

// The reassembled value; `stray` is set when entries were handed out for a document whose
// "data" is no list (they must have been taken back by a reset).
inline nlohmann::json StreamedAndReassembled(std::string_view text, bool& stray) {
    std::vector<nlohmann::json> entries;
    nlohmann::json got = net::ParseJsonStreaming(
        text, "data", [&](nlohmann::json&& e) { entries.push_back(std::move(e)); },
        [&] { entries.clear(); });
    stray = false;
    if (got.is_object() && got.contains("data") && got["data"].is_array()) {
        stray = !got["data"].empty();  // a streamed list must come back empty
        got["data"] = std::move(entries);
    } else if (!got.is_discarded()) {
        stray = !entries.empty();
    }
    return got;
}

}  // namespace testing_support
