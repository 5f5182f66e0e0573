/*
 * Takes server addresses apart and percent-encodes text for use in URLs. ParseServerAddress cuts
 * the text from left to right into scheme, authority and path, then splits the authority into host
 * and port. It returns at the first problem with `error` set, and `valid` becomes true only at the
 * very end.
 */
#include "net/url.h"

#include <cctype>

namespace net {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string Encode(std::string_view in) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(in.size());
    for (char ch : in) {
        // A plain char may be negative, and c >> 4 would then index before the table. As unsigned,
        // byte 0xE9 gives 14 and 9, so "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

ServerAddress ParseServerAddress(const std::string& url, std::string_view defaultPath) {
    ServerAddress a;
    auto sep = url.find("://");
    if (sep == std::string::npos) {
        a.error = "invalid address (no scheme): " + url;
        return a;
    }
    a.scheme = Lower(url.substr(0, sep));
    if (a.scheme == "https" || a.scheme == "wss") {
        a.tls = true;
    } else if (a.scheme != "http" && a.scheme != "ws") {
        a.error = "unsupported scheme: " + a.scheme;
        return a;
    }
    std::string rest = url.substr(sep + 3);
    // A query may follow the host without a slash, so either character ends the authority.
    auto pathStart = rest.find_first_of("/?");
    std::string authority = rest.substr(0, pathStart);
    a.path = pathStart == std::string::npos ? std::string(defaultPath) : rest.substr(pathStart);
    // "?x=1" becomes "/?x=1". With an empty defaultPath, index 0 reads the string's terminator,
    // which std::string permits.
    if (a.path[0] == '?') a.path = "/" + a.path;
    if (authority.find('@') != std::string::npos) {
        a.error = "credentials in the address are not supported";
        return a;
    }
    std::string portText;
    // IPv6 hosts contain colons, so the bracket marks their end. In "[::1]:3003" close is 4, the
    // host is "::1" and the port text starts at index 6.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) {
            a.error = "invalid address: " + url;
            return a;
        }
        a.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                a.error = "invalid address: " + url;
                return a;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        auto colon = authority.rfind(':');
        a.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    a.host = Lower(std::move(a.host));  // host names are case-insensitive
    if (a.host.empty()) {
        a.error = "invalid address (no host): " + url;
        return a;
    }
    // "host:" also lands here, so a bare trailing colon means the default port.
    if (portText.empty()) {
        a.port = a.tls ? "443" : "80";
    } else {
        // The length and digit tests come first so that std::stoi cannot throw: five digits always
        // fit an int. "70000" passes both and fails the range test.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(portText) == 0 || std::stoi(portText) > 65535) {
            a.error = "invalid port in address: " + url;
            return a;
        }
        a.port = portText;
    }
    a.valid = true;
    return a;
}

std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep both the isalnum argument and the table index in range.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string EncodePathSegment(std::string_view segment) {
    // "." and ".." would be folded away as dot segments and change the path.
    if (segment == "." || segment == "..") return segment.size() == 1 ? "%2E" : "%2E%2E";
    return Encode(segment);
}
std::string EncodeQueryValue(std::string_view value) {
    return Encode(value);
}

}  // namespace net
