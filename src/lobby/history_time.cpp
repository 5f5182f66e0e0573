/*
 * Turns the server's date texts into Unix seconds and those into display text. ParseIsoTime reads
 * left to right through a Reader cursor, checks ranges and does the calendar arithmetic itself, so
 * the device's time zone plays no part until FormatLocalTime.
 */
#include "lobby/history_time.h"

#include <cstdio>
#include <ctime>

namespace lobby {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the
    // year's end. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 +
    // 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Reader {
    std::string_view s;
    std::size_t i = 0;
    // A failure partway leaves i past the digits already read, so callers give up on false. With n
    // at 1 a failure leaves i where it was, which the fraction loop relies on.
    bool Digits(int n, int& out) {
        out = 0;
        for (int k = 0; k < n; ++k, ++i) {
            if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    }
    bool Take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool End() const { return i == s.size(); }
};

std::string Format(const std::tm& t) {
    // Hours 0 and 12 both leave 0 here and show as 12: midnight is 12 AM, noon 12 PM.
    int hour = t.tm_hour % 12;
    if (hour == 0) hour = 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d %s", t.tm_mon + 1, t.tm_mday,
                  t.tm_year + 1900, hour, t.tm_min, t.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace

std::optional<std::int64_t> ParseIsoTime(std::string_view text) {
    Reader r{text};
    int y, mo, d, h, mi, sec = 0;
    if (!r.Digits(4, y) || !r.Take('-') || !r.Digits(2, mo) || !r.Take('-') || !r.Digits(2, d))
        return std::nullopt;
    if (!r.Take('T') && !r.Take(' ')) return std::nullopt;
    if (!r.Digits(2, h) || !r.Take(':') || !r.Digits(2, mi)) return std::nullopt;
    if (r.Take(':')) {
        if (!r.Digits(2, sec)) return std::nullopt;
        if (r.Take('.')) {
            int digit;
            std::size_t start = r.i;
            while (r.Digits(1, digit)) {
            }
            if (r.i == start) return std::nullopt;
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    int offset = 0;
    if (r.Take('Z') || r.Take('z')) {
    } else if (r.i < text.size() && (text[r.i] == '+' || text[r.i] == '-')) {
        const int sign = text[r.i] == '-' ? -1 : 1;
        ++r.i;
        int oh, om = 0;
        if (!r.Digits(2, oh)) return std::nullopt;
        r.Take(':');
        if (!r.End() && !r.Digits(2, om)) return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        // A positive offset means the text runs ahead of UTC, so the return subtracts it:
        // 05:30+05:30 has offset 19800 and lands on 00:00 UTC.
        offset = sign * (oh * 3600 + om * 60);
    }
    if (!r.End()) return std::nullopt;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec - offset;
}

std::string FormatLocalTime(std::int64_t secondsUtc) {
    // localtime_r need not read TZ by itself; tzset makes the setting current.
    tzset();
    std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return FormatUtcTime(secondsUtc);
    return Format(tm);
}

std::string FormatUtcTime(std::int64_t secondsUtc) {
    std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return Format(tm);
}

}  // namespace lobby
