// The list's date-times and the countdown text.
#include <gtest/gtest.h>

#include "tournament/tournament_time.h"

using tournament::ParseDateTime;
using tournament::SpanText;
using tournament::WholeSecondsBetween;

TEST(TournamentTime, ReadsIsoDateTimesAndRefusesTheRest) {
    const auto base = ParseDateTime("2026-12-24T10:00:00Z");
    ASSERT_TRUE(base);
    struct Case {
        const char* text;
        std::optional<std::int64_t> secondsAfterBase;  // nothing: unreadable
    } cases[] = {
        {"2026-12-24T10:00:01.900Z", 1},  // the fraction is dropped from the span
        {"2026-12-24T10:00:00", 0},
        {"2026-12-24 10:00:05Z", 5},
        {"2026-12-24T15:30:00+05:30", 0},
        {"2026-12-24T15:30:00+0530", 0},
        {"2026-12-25T11:01:01Z", 90061},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-24T10:00:00Zjunk", std::nullopt},
        {"1766570400", std::nullopt},
        {"2026-12-24T19:3-:00Z", std::nullopt},  // no number where the minutes are
        {"2026-12-24T19:30:-5Z", std::nullopt},
    };
    for (const Case& c : cases) {
        auto t = ParseDateTime(c.text);
        ASSERT_EQ(t.has_value(), c.secondsAfterBase.has_value()) << c.text;
        if (t) {
            EXPECT_EQ(WholeSecondsBetween(*base, *t), *c.secondsAfterBase) << c.text;
        }
    }
}

TEST(TournamentTime, SpanTextHasTwoDigitsAndATrailingSpace) {
    EXPECT_EQ(SpanText(90061), "01D 01H 01M 01S ");
    EXPECT_EQ(SpanText(93784), "01D 02H 03M 04S ");
    EXPECT_EQ(SpanText(86399), "23H 59M 59S ");
    EXPECT_EQ(SpanText(0), "00H 00M 00S ");
    EXPECT_EQ(SpanText(100 * 86400 + 5), "100D 00H 00M 05S ");
}
