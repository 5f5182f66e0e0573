/*
 * Pins how a server timestamp becomes display text, and which inputs give no text at all. Two
 * tables of literal cases go through kit::FormatServerTime with an explicit zone. The last test
 * leaves the zone out and steers the result through the TZ variable, which the whole process
 * shares and which is therefore put back at the end.
 */
#include "kit/server_time.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

TEST(ServerTime, ShownInTheZoneAsked) {
    const date::time_zone* india = date::locate_zone("Asia/Kolkata");
    const date::time_zone* newYork = date::locate_zone("America/New_York");
    const date::time_zone* utc = kit::UtcZone();
    // The first seven rows spell one instant in different ways: 19:37 at +05:30 and 09:07 at -0500
    // are both 14:07 UTC, which India shows as 19:37. The New York pair takes noon UTC in both
    // seasons, four hours back in July and five in January.
    const std::tuple<const char*, const date::time_zone*, const char*> cases[] = {
        {"2024-03-05T14:07:00Z", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T14:07:00.123Z", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T14:07:00.123456789Z", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T14:07:00", india, "03/05/2024 07:37 PM"},  // no zone: UTC
        {"2024-03-05 14:07", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T19:37:00+05:30", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T09:07:00-0500", india, "03/05/2024 07:37 PM"},
        {"2024-03-05T18:45:00Z", india, "03/06/2024 12:15 AM"},  // the next day, after midnight
        {"2024-03-05T06:30:00Z", india, "03/05/2024 12:00 PM"},
        {"2024-07-01T12:00:00Z", newYork, "07/01/2024 08:00 AM"},  // summer time
        {"2024-01-01T12:00:00Z", newYork, "01/01/2024 07:00 AM"},
        {"1970-01-01T00:00:00Z", utc, "01/01/1970 12:00 AM"},
        {"2026-12-24T05:30:00+05:30", utc, "12/24/2026 12:00 AM"},
        {"2026-12-24T12:05:00Z", utc, "12/24/2026 12:05 PM"},
        {"2026-12-24T23:59:59Z", utc, "12/24/2026 11:59 PM"},
        {"2024-02-29T12:00:00Z", utc, "02/29/2024 12:00 PM"},
        {"2024-02-29T12:00:00Z", nullptr, "02/29/2024 12:00 PM"},  // no zone database: UTC
    };
    for (const auto& [text, zone, shown] : cases)
        EXPECT_EQ(kit::FormatServerTime(text, zone), shown) << text;
}

TEST(ServerTime, AnythingElseIsNoDate) {
    // Near misses of the accepted forms: a count of seconds, a date with no time, hour 24, an
    // offset of 25 hours or with a single digit, and letters after the Z.
    for (const char* bad :
         {"", "yesterday", "12/24/2026", "1709647620", "2026-12-24", "2024-13-05T14:07:00Z",
          "2026-12-24T24:00Z", "2024-03-05T14:07:00+25:00", "2026-12-24T00:00:00+5",
          "2024-03-05T14:07:00Zulu"})
        EXPECT_EQ(kit::FormatServerTime(bad, kit::UtcZone()), std::nullopt) << bad;
}

TEST(ServerTime, TheDevicesZoneComesFromTz) {
    const char* old = std::getenv("TZ");
    // Copied before setenv runs, since that call may overwrite the text getenv points to.
    // Afterwards old only tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Kolkata", 1);
    EXPECT_EQ(kit::FormatServerTime("2024-03-05T14:07:00Z"), "03/05/2024 07:37 PM");
    setenv("TZ", "America/New_York", 1);
    // New York is five hours behind in winter, so midnight UTC falls on the evening before and the
    // date moves too.
    EXPECT_EQ(kit::FormatServerTime("2026-12-24T00:00:00Z"), "12/23/2026 07:00 PM");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
}

}  // namespace
