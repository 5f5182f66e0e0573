#pragma once
// The server's dates (ISO 8601 texts) as the screens show them: "MM/dd/yyyy hh:mm tt" (12-hour
// clock, AM or PM), in the device's local time unless a screen asks for another zone.
//
//   label->SetText(kit::FormatServerTime(createdAt).value_or(createdAt));
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace kit {

// The zone named by TZ when it names one, else the system's, else UTC (null when even UTC is not
// in the time zone database).
const date::time_zone* DeviceZone();
// UTC, for the dates a screen shows as the server keeps them.
const date::time_zone* UtcZone();

using ServerInstant = std::chrono::sys_time<std::chrono::milliseconds>;

// The one reader of the servers' date-times, for every screen: ISO 8601
// "yyyy-MM-ddTHH:mm[:ss[.f...]]" (a blank may stand for the "T"; the fraction has any number of
// digits, after "." or ",", and is kept to the millisecond) with "Z", "+hh:mm", "+hhmm", "+hh" or
// no zone at all, which counts as UTC. nullopt for a text that is no such date.
std::optional<ServerInstant> ReadServerTime(std::string_view text);

// Such a date shown in `zone` (null: UTC).
std::optional<std::string> FormatServerTime(std::string_view text,
                                            const date::time_zone* zone = DeviceZone());
// The same date as Unix seconds (whole seconds, rounded down).
std::optional<std::int64_t> ServerTimeSeconds(std::string_view text);
}  // namespace kit
