#pragma once
// Percent-encoding for values placed in a URL. Everything but the unreserved
// characters (letters, digits, "-", ".", "_", "~") is encoded, so a typed value
// can never add a path step, a query member or a fragment.
#include <string>
#include <string_view>

namespace net {

// One path segment: "a/b c" -> "a%2Fb%20c".
std::string EncodePathSegment(std::string_view segment);
// One query value: "a&b=c d" -> "a%26b%3Dc%20d".
std::string EncodeQueryValue(std::string_view value);

}  // namespace net
