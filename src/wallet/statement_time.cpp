/*
 * Turns a statement's timestamp text into a short date and 12-hour time in a given or the device's
 * zone. ParseUtc splits off the zone suffix, parses the rest as a local time and subtracts the
 * offset. FormatStatementTime then converts the result for display. Unreadable text gives nullopt,
 * while zone trouble only falls back to UTC.
 */
#include "wallet/statement_time.h"

#include <date/date.h>
#include <date/tz.h>

#include <cstdlib>
#include <sstream>

#include "engine/log.h"

namespace wallet {

namespace {

using Millis = std::chrono::milliseconds;

// The zone suffix as an offset east of UTC; nullopt when the rest is no zone.
std::optional<std::chrono::minutes> ZoneOffset(std::string_view z) {
    // Text without a suffix counts as UTC.
    if (z.empty() || z == "Z" || z == "z") return std::chrono::minutes{0};
    if (z[0] != '+' && z[0] != '-') return std::nullopt;
    std::string digits;
    // Colons are dropped, so +05:30 and +0530 both give 330 minutes, and +05 gives 300.
    for (char c : z.substr(1))
        if (c != ':') digits += c;
    if ((digits.size() != 2 && digits.size() != 4) ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int h = std::stoi(digits.substr(0, 2));
    int m = digits.size() == 4 ? std::stoi(digits.substr(2, 2)) : 0;
    if (h > 23 || m > 59) return std::nullopt;
    std::chrono::minutes off{h * 60 + m};
    return z[0] == '-' ? -off : off;
}

std::optional<date::sys_time<Millis>> ParseUtc(std::string_view text) {
    std::string s(text);
    if (s.size() > 10 && s[10] == ' ') s[10] = 'T';
    // The date and clock part ends where the zone starts.
    std::size_t end = s.size();
    // Starts after the ten characters of the date and its separator, so the date's hyphens are not
    // taken for a minus sign.
    for (std::size_t i = 11; i < s.size(); ++i)
        if (s[i] == 'Z' || s[i] == 'z' || s[i] == '+' || s[i] == '-') {
            end = i;
            break;
        }
    auto offset = ZoneOffset(std::string_view(s).substr(end));
    if (!offset) return std::nullopt;
    std::string clock = s.substr(0, end);
    // Milliseconds are all a minute's display needs.
    if (auto dot = clock.find('.'); dot != std::string::npos && clock.size() > dot + 4)
        clock.resize(dot + 4);
    // Minutes without seconds are a whole time too.
    if (clock.size() == 16) clock += ":00";
    std::istringstream in(clock);
    date::local_time<Millis> local;
    in >> date::parse("%Y-%m-%dT%H:%M:%S", local);
    // Leftover characters make the text invalid rather than being ignored.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // An offset east of UTC is ahead of it, so it is subtracted: 23:45+05:30 becomes 18:15.
    return date::sys_time<Millis>{local.time_since_epoch()} - *offset;
}

}  // namespace

// Tries the TZ variable, then the system's zone, then UTC. Null means even UTC could not be found,
// and callers must handle it.
const date::time_zone* DeviceZone() {
    try {
        if (const char* tz = std::getenv("TZ"); tz && *tz) {
            // A leading colon is allowed in TZ but is not part of the zone's name.
            std::string_view name = tz[0] == ':' ? tz + 1 : tz;
            try {
                return date::locate_zone(name);
            } catch (const std::exception&) {
                // Not a zone name (a POSIX rule, say); the system's zone serves.
            }
        }
        return date::current_zone();
    } catch (const std::exception& e) {
        eng::Log::Warn("statement: no time zone database (", e.what(), "), dates in UTC");
    }
    try {
        return date::locate_zone("UTC");
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::string> FormatStatementTime(std::string_view text, const date::time_zone* zone) {
    auto utc = ParseUtc(text);
    if (!utc) return std::nullopt;
    if (!zone) zone = DeviceZone();
    // Cuts to the whole minute without rounding up: 18:15:59 shows as 06:15 PM in UTC.
    auto minutes = date::floor<std::chrono::minutes>(*utc);
    try {
        if (zone) return date::format("%m/%d/%Y %I:%M %p", date::zoned_time{zone, minutes});
    } catch (const std::exception& e) {
        eng::Log::Warn("statement: cannot convert ", text, ": ", e.what());
    }
    // Reached without a zone or after a failed conversion; the time shown is then UTC.
    return date::format("%m/%d/%Y %I:%M %p", minutes);
}

}  // namespace wallet
