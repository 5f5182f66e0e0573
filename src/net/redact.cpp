/*
 * Turns request and answer data into log text with secret values masked. IsSecretName decides by
 * name for both bodies and headers. A body is parsed, masked in the tree by Mask and written out
 * again, so spacing and escapes may differ from the original. Both stream operators go through
 * RedactBody, which puts the work at the moment of writing.
 */
#include "net/redact.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "engine/json_depth.h"
#include "net/json_util.h"

namespace net {

namespace {

// Takes unsigned char because tolower is undefined for negative values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A secret member is replaced whole, even when it is an object or array; other values are searched
// further.
void Mask(nlohmann::ordered_json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (IsSecretName(it.key()))
                it.value() = kRedacted;
            else
                Mask(it.value());
        }
    } else if (j.is_array()) {
        for (auto& v : j) Mask(v);
    }
}

}  // namespace

bool IsSecretName(std::string_view name) {
    const std::string n = Lower(name);
    for (const char* part : {"password", "passwd", "token", "secret", "otp"})
        if (n.find(part) != std::string::npos) return true;
    // These match only as whole names: "pin" as a part would also hit "shipping".
    return n == "pin" || n == "authorization" || n == "proxy-authorization" || n == "cookie" ||
           n == "set-cookie";
}

std::string RedactBody(std::string_view body, std::size_t maxLength) {
    if (body.empty()) return "";
    // Depth is checked before parsing because Mask recurses.
    auto j = eng::JsonDepthWithin(body)
                 ? nlohmann::ordered_json::parse(body, nullptr, false)
                 : nlohmann::ordered_json(nlohmann::json::value_t::discarded);
    if (j.is_discarded()) return "<" + std::to_string(body.size()) + " bytes, not JSON>";
    Mask(j);
    std::string out = json::Dump(j);
    // Cut only after masking, so a cut cannot expose a secret. The dots come on top of
    // `maxLength`.
    if (out.size() > maxLength) {
        out.resize(maxLength);
        out += "...";
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const Redacted& r) {
    return os << RedactBody(r.body, r.maxLength);
}

std::ostream& operator<<(std::ostream& os, const RedactedValue& r) {
    return os << RedactBody(json::Dump(r.value), r.maxLength);
}

std::string RedactHeaders(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::string out;
    for (const auto& [name, value] : headers) {
        if (!out.empty()) out += ", ";
        out += name;
        out += ": ";
        out += IsSecretName(name) ? std::string(kRedacted) : value;
    }
    return out;
}

}  // namespace net
