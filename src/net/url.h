#pragma once
// Server addresses and percent-encoding for values placed in a URL. Everything but the unreserved
// characters (letters, digits, "-", ".", "_", "~") is encoded, so a typed value
// can never add a path step, a query member or a fragment.
#include <string>
#include <string_view>

namespace net {

// One path segment: "a/b c" -> "a%2Fb%20c".
std::string EncodePathSegment(std::string_view segment);
// One query value: "a&b=c d" -> "a%26b%3Dc%20d".
std::string EncodeQueryValue(std::string_view value);

// "scheme://host[:port][/path][?query]" taken apart. Credentials in the
// address are refused; a missing port is the scheme's default, a missing path
// `defaultPath`.
struct ServerAddress {
    bool valid = false;
    std::string scheme;  // lower case: http, https, ws or wss
    bool tls = false;    // https or wss
    std::string host;    // lower case, without IPv6 brackets
    std::string port;
    std::string path;   // may carry a query of its own
    std::string error;  // why it is not valid
};
ServerAddress ParseServerAddress(const std::string& url, std::string_view defaultPath = "/");

}  // namespace net
