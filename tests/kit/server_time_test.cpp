/*
 * Pins down how an ISO 8601 time from the server is read and how it is then shown, as
 * month/day/year with a 12-hour clock. The reader is checked through distances from one base
 * moment, so its tests need no zone; the formatter is checked as finished text, once with the zone
 * passed in and once with the zone taken from the environment. Text that can't be read gives an
 * empty result in both. The last test changes TZ for the whole process and puts it back before it
 * ends.
 */
#include "kit/server_time.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Several spellings of one moment must give the same text: 14:07 UTC plus India's 5:30 is 19:37,
// shown as 07:37 PM. Seconds and fractions are cut, not rounded, so 23:59:59 stays 11:59 PM. Hour
// 0 and hour 12 both show as 12, told apart by AM and PM.
TEST(ServerTime, ShownInTheZoneAsked) {
    const date::time_zone* india = date::locate_zone("Asia/Kolkata");
    const date::time_zone* newYork = date::locate_zone("America/New_York");
    const date::time_zone* utc = kit::UtcZone();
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

TEST(ServerTime, OneReaderForEveryIsoForm) {
    const auto base = kit::ReadServerTime("2026-12-24T10:00:00Z");
    ASSERT_TRUE(base);
    // The last row is one day, one hour, one minute and one second on: 86400 + 3600 + 60 + 1 =
    // 90061 seconds. Rows with an offset name the base moment in local time, so 15:30 at +05:30
    // gives 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        // text, milliseconds after 2026-12-24 10:00 UTC
        {"2026-12-24T10:00:00.000Z", 0},
        {"2026-12-24T10:00:00", 0},        // no zone: UTC
        {"2026-12-24T10:00Z", 0},          // no seconds
        {"2026-12-24T10:00", 0},           // neither
        {"2026-12-24 10:00:05Z", 5000},    // a blank for the "T"
        {"2026-12-24t10:00:00z", -1},      // lower case is not ISO: below, unreadable
        {"2026-12-24T10:00:01.9Z", 1900},  // one fractional digit
        {"2026-12-24T10:00:01.900Z", 1900},
        {"2026-12-24T10:00:01.123456Z", 1123},  // more than three: kept to the millisecond
        {"2026-12-24T10:00:01.123456789Z", 1123},
        {"2026-12-24T10:00:01,5Z", 1500},  // ISO's decimal comma
        {"2026-12-24T15:30:00+05:30", 0},
        {"2026-12-24T15:30:00.1234567+05:30", 123},
        {"2026-12-24T15:30:00+0530", 0},
        {"2026-12-24T15:30+05:30", 0},
        {"2026-12-24T15:00:00+05", 0},
        {"2026-12-24T05:00:00-05:00", 0},
        {"2026-12-25T11:01:01Z", 90061 * 1000},
    };
    for (const auto& [text, ms] : cases) {
        auto t = kit::ReadServerTime(text);
        // A negative count marks a text that must not be read; no row uses it for a time before
        // the base.
        if (ms < 0) {
            EXPECT_FALSE(t) << text;
            continue;
        }
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(t) << text;
        // The raw count is compared, so this also holds the reader to milliseconds as its unit.
        EXPECT_EQ((*t - *base).count(), ms) << text;
    }
    // The near misses matter most: a decimal point with no digits after it, a one-digit minute,
    // and a minus sign inside the minutes or seconds, which a plain integer parser could take as a
    // number.
    for (const char* bad : {"", "tomorrow", "2026-13-01T00:00:00Z", "2026-12-24T10:00:00Zjunk",
                            "1766570400", "2026-12-24T10:00:00.Z", "2026-12-24T10:0Z",
                            "2026-12-24T19:3-:00Z", "2026-12-24T19:30:-5Z"})
        EXPECT_FALSE(kit::ReadServerTime(bad)) << bad;
}

TEST(ServerTime, AnythingElseIsNoDate) {
    // A date without a time is refused, as are hour 24, an offset of 25 hours and an offset with a
    // single hour digit. "Zulu" starts with a valid Z, but the text must end there.
    for (const char* bad :
         {"", "yesterday", "12/24/2026", "1709647620", "2026-12-24", "2024-13-05T14:07:00Z",
          "2026-12-24T24:00Z", "2024-03-05T14:07:00+25:00", "2026-12-24T00:00:00+5",
          "2024-03-05T14:07:00Zulu"})
        EXPECT_EQ(kit::FormatServerTime(bad, kit::UtcZone()), std::nullopt) << bad;
}

TEST(ServerTime, TheDevicesZoneComesFromTz) {
    const char* old = std::getenv("TZ");
    // Copied before the first setenv, because changing the variable may invalidate the pointer
    // getenv gave.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Kolkata", 1);
    EXPECT_EQ(kit::FormatServerTime("2024-03-05T14:07:00Z"), "03/05/2024 07:37 PM");
    // The zone is changed within one process, so a zone remembered from the first call would fail
    // here. Midnight UTC less five hours is 7 PM of the day before.
    setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(kit::FormatServerTime("2026-12-24T00:00:00Z"), "12/23/2026 07:00 PM");
    // The pointer now tells only whether TZ was set at all: a variable that was unset must be
    // removed again, not left as an empty one.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
}

}  // namespace
