/*
 * Measures the gap between two instants and formats such a gap as padded countdown text.
 */
#include "tournament/tournament_time.h"

#include <cstdio>

namespace tournament {

std::int64_t WholeSecondsBetween(Instant from, Instant to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

ui::AppText SpanText(std::int64_t seconds) {
    // The sign is dropped, so five seconds past reads like five ahead.
    if (seconds < 0) seconds = -seconds;
    const auto two = [](long long n) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%02lld", n);
        return std::string(buf);
    };
    // 93784 gives 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes.
    const long long days = seconds / 86400;
    const std::string hms[3] = {two(seconds / 3600 % 24), two(seconds / 60 % 60),
                                two(seconds % 60)};
    if (days > 0) return ui::Fmt("{0}D {1}H {2}M {3}S ", {two(days), hms[0], hms[1], hms[2]});
    return ui::Fmt("{0}H {1}M {2}S ", {hms[0], hms[1], hms[2]});
}

}  // namespace tournament
