#pragma once
// The history's dates: ISO 8601 texts from the server, shown as
// "MM/dd/yyyy hh:mm tt" (12-hour clock with AM/PM).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lobby {

// Seconds since 1970-01-01 UTC of "yyyy-MM-ddTHH:mm[:ss[.fff]]" with "Z", "+hh:mm", "+hhmm" or
// no offset (read as UTC); nullopt for anything else.
std::optional<std::int64_t> ParseIsoTime(std::string_view text);

// The instant in the device's time zone (the TZ setting) or in UTC.
std::string FormatLocalTime(std::int64_t secondsUtc);
std::string FormatUtcTime(std::int64_t secondsUtc);

}  // namespace lobby
