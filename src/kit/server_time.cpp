/*
 * Turns the server's date texts into instants in UTC, and those instants into display text or Unix
 * seconds. ParseUtc is the one parser behind the three public readers; it walks the text with a
 * single index that Digits and Take move forward, then hands what is left to ZoneOffset. A text
 * that fails at some step gives nullopt, never a partly read date. DeviceZone and UtcZone pick the
 * zone for display and fall back step by step, so a missing time zone database costs local time
 * but not the date itself.
 */
#include "kit/server_time.h"

#include <date/date.h>
#include <date/tz.h>

#include <cstdlib>

#include "engine/log.h"

namespace kit {

namespace {

using Millis = std::chrono::milliseconds;

// The zone suffix as an offset east of UTC; nullopt when the rest is no zone.
std::optional<std::chrono::minutes> ZoneOffset(std::string_view z) {
    if (z.empty() || z == "Z" || z == "z") return std::chrono::minutes{0};
    if (z[0] != '+' && z[0] != '-') return std::nullopt;
    std::string digits;
    for (char c : z.substr(1))
        if (c != ':') digits += c;
    // Colons are already dropped, so "+05:30" and "+0530" both arrive as "0530" and give 5 * 60 +
    // 30 = 330 minutes, while "+05" gives 300. The digit test must come before std::stoi, which
    // throws on text that does not start with a number.
    if ((digits.size() != 2 && digits.size() != 4) ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int h = std::stoi(digits.substr(0, 2));
    int m = digits.size() == 4 ? std::stoi(digits.substr(2, 2)) : 0;
    if (h > 23 || m > 59) return std::nullopt;
    std::chrono::minutes off{h * 60 + m};
    return z[0] == '-' ? -off : off;
}

// Reads `n` digits at `i` and moves past them.
bool Digits(std::string_view s, std::size_t& i, int n, int& out) {
    // Cleared first because the loop builds on it: "2024" grows as 2, 20, 202, 2024. The callers
    // ask for at most four digits, so an int cannot overflow. After a failure the index stays
    // where reading stopped, and ParseUtc gives up at once.
    out = 0;
    for (int k = 0; k < n; ++k, ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Leaves the index alone on a mismatch, which lets ParseUtc try one character after another at the
// same place, such as "T" and then a blank.
bool Take(std::string_view s, std::size_t& i, char c) {
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

std::optional<ServerInstant> ParseUtc(std::string_view s) {
    std::size_t i = 0;
    int y, mo, d, h, mi, sec = 0, ms = 0;
    if (!Digits(s, i, 4, y) || !Take(s, i, '-') || !Digits(s, i, 2, mo) || !Take(s, i, '-') ||
        !Digits(s, i, 2, d))
        return std::nullopt;
    // A lower-case "t" is refused here, although ZoneOffset takes both "Z" and "z".
    if (!Take(s, i, 'T') && !Take(s, i, ' ')) return std::nullopt;
    if (!Digits(s, i, 2, h) || !Take(s, i, ':') || !Digits(s, i, 2, mi)) return std::nullopt;
    if (Take(s, i, ':')) {
        if (!Digits(s, i, 2, sec)) return std::nullopt;
        if (Take(s, i, '.') || Take(s, i, ',')) {
            // Milliseconds are all a minute's display needs; further digits are read and dropped.
            int digits = 0;
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
                if (digits < 3) ms = ms * 10 + (s[i] - '0');
            if (digits == 0) return std::nullopt;
            // Pads a short fraction to thousandths: ".5" reads as 5 and becomes 500, and ".05"
            // reads as 5 from two digits and becomes 50. With ".123456" the count is already 6, so
            // ms stays 123.
            for (; digits < 3; ++digits) ms *= 10;
        }
    }
    const date::year_month_day day{date::year{y}, date::month{static_cast<unsigned>(mo)},
                                   date::day{static_cast<unsigned>(d)}};
    // Digits checks only that the characters are digits, so the ranges are checked here before any
    // arithmetic. day.ok() knows month lengths and leap years and refuses February 30. An hour of
    // 24 and a second of 60 are refused too.
    if (!day.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    // The whole rest of the text goes to ZoneOffset, so stray characters after the time make the
    // date fail instead of being ignored.
    auto offset = ZoneOffset(s.substr(i));
    if (!offset) return std::nullopt;
    // The offset counts east of UTC, so it is subtracted: 05:30 with "+05:30" is 00:00 UTC, and
    // 22:00 with "-03:00" is 01:00 UTC on the next day.
    return date::sys_days{day} + std::chrono::hours{h} + std::chrono::minutes{mi} +
           std::chrono::seconds{sec} + Millis{ms} - *offset;
}

}  // namespace

std::optional<ServerInstant> ReadServerTime(std::string_view text) {
    return ParseUtc(text);
}

const date::time_zone* DeviceZone() {
    try {
        // An empty TZ counts as unset and leads to the system's zone. One leading colon is skipped
        // before the name is looked up.
        if (const char* tz = std::getenv("TZ"); tz && *tz) {
            std::string_view name = tz[0] == ':' ? tz + 1 : tz;
            try {
                return date::locate_zone(name);
            } catch (const std::exception&) {
                // Not a zone name (a POSIX rule, say); the system's zone serves.
            }
        }
        // Stands outside the inner try, so a failure here reaches the outer catch, which logs it
        // and lets the function go on to UtcZone. A TZ name that is not found ends in the inner
        // catch and still gets the system's zone.
        return date::current_zone();
    } catch (const std::exception& e) {
        eng::Log::Warn("dates: no time zone database (", e.what(), "), dates in UTC");
    }
    return UtcZone();
}

const date::time_zone* UtcZone() {
    try {
        return date::locate_zone("UTC");
    } catch (const std::exception&) {
        return nullptr;  // formatted as UTC all the same
    }
}

std::optional<std::string> FormatServerTime(std::string_view text, const date::time_zone* zone) {
    auto utc = ParseUtc(text);
    if (!utc) return std::nullopt;
    // The display has no seconds, so they are cut and not rounded: 10:59:59.999 shows as 10:59.
    // floor goes to the earlier minute for dates before 1970 as well, where a plain duration_cast
    // would go toward zero.
    auto minutes = date::floor<std::chrono::minutes>(*utc);
    try {
        if (zone) return date::format("%m/%d/%Y %I:%M %p", date::zoned_time{zone, minutes});
    } catch (const std::exception& e) {
        eng::Log::Warn("dates: cannot convert ", text, ": ", e.what());
    }
    // Reached with a null zone and also after a failed conversion, so a text that parsed still
    // gives a date, then in UTC.
    return date::format("%m/%d/%Y %I:%M %p", minutes);
}

std::optional<std::int64_t> ServerTimeSeconds(std::string_view text) {
    auto utc = ParseUtc(text);
    if (!utc) return std::nullopt;
    // floor keeps instants before 1970 in order: half a second before the epoch gives -1, where
    // cutting toward zero would give 0.
    return date::floor<std::chrono::seconds>(*utc).time_since_epoch().count();
}

}  // namespace kit
