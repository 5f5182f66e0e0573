/*
 * Checks the history's date reader, then its two writers, using 1798070400, midnight UTC on
 * 2026-12-24, as the common instant. The local writer follows the TZ variable, so the test changes
 * it for the whole process and restores it.
 */
#include "lobby/history_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(HistoryTime, ReadsTheServersDatesAndRefusesAnythingElse) {
    // Four rows reach the same second by different routes: 05:30 at +05:30 and 19:00 the evening
    // before at -0500 are both midnight UTC.
    const std::pair<const char*, std::int64_t> good[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-24T00:00:00.000Z", 1798070400},
        {"2026-12-24T05:30:00+05:30", 1798070400},
        {"2026-12-23T19:00:00-0500", 1798070400},
        {"2026-12-24 00:00", 1798070400},
        {"2024-02-29T12:00:00Z", 1709208000},
    };
    for (auto [text, t] : good) EXPECT_EQ(lobby::ParseIsoTime(text), t) << text;
    for (const char* bad :
         {"", "yesterday", "2026-13-01T00:00:00Z", "2026-12-24", "2026-12-24T24:00Z",
          "2026-12-24T00:00:00Zjunk", "2026-12-24T00:00:00+5", "12/24/2026"})
        EXPECT_FALSE(lobby::ParseIsoTime(bad).has_value()) << bad;
}

TEST(HistoryTime, FormatsWithATwelveHourClock) {
    EXPECT_EQ(lobby::FormatUtcTime(1798070400), "12/24/2026 12:00 AM");
    EXPECT_EQ(lobby::FormatUtcTime(1798070400 + 12 * 3600 + 5 * 60), "12/24/2026 12:05 PM");
    EXPECT_EQ(lobby::FormatUtcTime(1798070400 + 23 * 3600 + 59 * 60), "12/24/2026 11:59 PM");
    const char* old = std::getenv("TZ");
    // A copy, because the setenv calls below may overwrite the text behind old.
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Kolkata", 1);
    EXPECT_EQ(lobby::FormatLocalTime(1798070400), "12/24/2026 05:30 AM");
    setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(lobby::FormatLocalTime(1798070400), "12/23/2026 07:00 PM");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library read the restored variable, so later tests do not run with New York's
    // rules.
    tzset();
}

}  // namespace
