#pragma once
// What may reach a log line from a request or an answer. Secrets (passwords,
// one-time passwords, tokens) are masked by member and header name before
// anything is written.
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

inline constexpr const char* kRedacted = "***";

// True for member names that hold a secret: any name containing "password",
// "passwd", "token", "secret" or "otp", and "pin", "authorization", "cookie"
// (case-insensitive).
bool IsSecretName(std::string_view name);

// The JSON text with every secret member's value (at any depth) replaced by
// "***". Text that is not JSON is not shown at all, only its length. Long
// output is cut to `maxLength` characters.
std::string RedactBody(std::string_view body, std::size_t maxLength = 2000);

// RedactBody for a log line, done only when the line is written:
//   eng::Log::Debug("http <-- ", net::Redacted(body));
// The body must outlive the log call.
struct Redacted {
    std::string_view body;
    std::size_t maxLength = 2000;
};
std::ostream& operator<<(std::ostream& os, const Redacted& r);

// The same for a value already read (its JSON text, masked).
struct RedactedValue {
    const nlohmann::json& value;
    std::size_t maxLength = 2000;
};
std::ostream& operator<<(std::ostream& os, const RedactedValue& r);

// "name: value" pairs joined by ", ", with token, Authorization, Cookie and
// the other secret headers masked.
std::string RedactHeaders(const std::vector<std::pair<std::string, std::string>>& headers);

}  // namespace net
