#pragma once
// Reading server answers without surprises: nothing here throws. A member is
// read "as text" the way the screens show it: a string as it is, a number in
// its JSON spelling ("code" may come as 200 or as "200"), a flag as
// "true"/"false". A missing member, null, an object or an array reads as nullopt.
//
// Answers are read with the depth limit of net::ParseJson.
//
// Request bodies are built with nlohmann::ordered_json so members go out in the
// order they were set and every typed value is escaped.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "net/json_parse.h"

namespace net::json {

using nlohmann::json;
using nlohmann::ordered_json;

// nullopt when the text is not JSON or nests too deep.
inline std::optional<json> Parse(std::string_view text) {
    json j = ParseJson(text);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// The member, or null when `j` is no object or has no such member.
inline const json* Member(const json& j, std::string_view name) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

// A member reached through nested objects: Path(j, {"data", "token"}).
inline const json* Path(const json& j, std::initializer_list<std::string_view> names) {
    const json* cur = &j;
    for (std::string_view n : names) {
        cur = Member(*cur, n);
        if (!cur) return nullptr;
    }
    return cur;
}

inline std::optional<std::string> AsText(const json* v) {
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number() || v->is_boolean()) return v->dump();
    return std::nullopt;
}

inline std::optional<std::string> MemberText(const json& j, std::string_view name) {
    return AsText(Member(j, name));
}

inline std::optional<std::string> PathText(const json& j,
                                           std::initializer_list<std::string_view> names) {
    return AsText(Path(j, names));
}

// The envelope's success test: "code" whose text is "200".
inline bool IsSuccess(const json& answer) {
    return MemberText(answer, "code") == "200";
}

// The one way the app writes JSON text (request bodies, stored records, log lines): compact, and
// invalid UTF-8 (typed text, a peer's bytes) is replaced, never thrown.
inline std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}
inline std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace net::json
