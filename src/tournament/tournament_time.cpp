/*
 * Reads the server's date-times and turns the distance between two of them into countdown text.
 */
#include "tournament/tournament_time.h"

#include <date/date.h>

#include <cstdio>
#include <sstream>

namespace tournament {

std::optional<Instant> ParseDateTime(std::string_view text) {
    if (text.size() < 10 || text.size() > 64) return std::nullopt;
    // Each form is tried on the whole text; a form that leaves anything unread does not count.
    static constexpr const char* kForms[] = {"%FT%TZ", "%FT%T%Ez", "%FT%T%z", "%FT%T",
                                             "%F %TZ", "%F %T%Ez", "%F %T%z", "%F %T"};
    for (const char* form : kForms) {
        // Each form gets a fresh stream, because a failed try leaves the old one partly read and
        // in an error state.
        std::istringstream in{std::string(text)};
        Instant t;
        in >> date::parse(form, t);
        // A parsed offset is already taken off: 10:30 at +05:30 gives 05:00 UTC.
        if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return t;
    }
    return std::nullopt;
}

std::int64_t WholeSecondsBetween(Instant from, Instant to) {
    // The cast cuts towards zero, so 1.9 seconds give 1 and -1.9 give -1.
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

std::string SpanText(std::int64_t seconds) {
    // The sign is dropped, so -90 reads "00H 01M 30S " just as 90 does.
    if (seconds < 0) seconds = -seconds;
    const long long days = seconds / 86400;
    // For 93784 seconds: 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds.
    const int hours = static_cast<int>(seconds / 3600 % 24);
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const int secs = static_cast<int>(seconds % 60);
    char buf[64];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%02lldD %02dH %02dM %02dS ", days, hours, minutes, secs);
    else
        std::snprintf(buf, sizeof buf, "%02dH %02dM %02dS ", hours, minutes, secs);
    return buf;
}

}  // namespace tournament
