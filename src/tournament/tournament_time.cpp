#include "tournament/tournament_time.h"

#include <cstdio>

namespace tournament {

std::int64_t WholeSecondsBetween(Instant from, Instant to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

std::string SpanText(std::int64_t seconds) {
    if (seconds < 0) seconds = -seconds;
    const long long days = seconds / 86400;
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
