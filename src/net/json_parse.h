#pragma once
// The JSON reader for text from outside (server answers, game-server packets,
// stored records). It gives exactly what nlohmann::json::parse(text, nullptr,
// false) gives, several times faster on the small documents the servers send,
// except that a document nested deeper than eng::kMaxJsonDepth is unreadable,
// and so is text with a NUL byte (nlohmann stops reading there).
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The value, or a discarded value when the text is not JSON or nests too deep.
nlohmann::json ParseJson(std::string_view text);

// As ParseJson, but when the document is an object whose member `member` is an array, its
// elements go to `onElement` one by one as they are read, and that array stays empty in the
// value returned: a list of 100 000 entries never sits in memory whole. `onElement` may have run
// for a text that turns out unreadable; and when the member comes again, `onReset` runs first
// and the last one counts, as in ParseJson. Both then start over.
nlohmann::json ParseJsonStreaming(std::string_view text, std::string_view member,
                                  const std::function<void(nlohmann::json&& element)>& onElement,
                                  const std::function<void()>& onReset);

// The value ParseJson gives, read into `out` over what it held: the objects, arrays and strings of
// the old value are kept where the text has them again, so that a stream of documents
// of one shape (table states) allocates next to nothing.
void ParseJsonInto(std::string_view text, nlohmann::json& out);

// The fast path on its own: true with `out` set when it read the whole text.
// False when the text is not JSON or when the fast path leaves it to nlohmann
// (numbers out of its range); `tooDeep` then says whether the depth limit was hit.
bool ParseJsonFast(std::string_view text, nlohmann::json& out, bool* tooDeep = nullptr);

// The members of a JSON object, each value as its text exactly as written:
// "18446744073709551615", "1.50", "\"text\"", "{\"a\": 1}". A repeated name
// keeps its last value, as ParseJson does. nullopt when the text is no
// readable object (not JSON, not an object, too deep).
using MemberTextMap = std::map<std::string, std::string, std::less<>>;
std::optional<MemberTextMap> MemberTexts(std::string_view text);

}  // namespace net
