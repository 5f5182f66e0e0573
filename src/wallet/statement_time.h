#pragma once
// The statements' dates: the server's ISO 8601 texts shown in the device's local time as
// "MM/dd/yyyy hh:mm tt" (12-hour clock, AM or PM).
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace wallet {

// "yyyy-MM-ddTHH:mm[:ss[.fff...]]" (or a blank for the "T") with "Z", "+hh:mm", "+hhmm", "+hh"
// or no zone at all, which counts as UTC. In `zone`; null means the device's zone. nullopt for a
// text that is no such date.
std::optional<std::string> FormatStatementTime(std::string_view text,
                                               const date::time_zone* zone = nullptr);

// The zone named by TZ when it names one, else the system's, else UTC.
const date::time_zone* DeviceZone();

}  // namespace wallet
