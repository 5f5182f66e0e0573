// The list's date-times and the countdown text.
#include <gtest/gtest.h>

#include "tournament/tournament_time.h"

using tournament::SpanText;
using tournament::WholeSecondsBetween;

TEST(TournamentTime, WholeSecondsDropTheFraction) {
    const auto base = kit::ReadServerTime("2026-12-24T10:00:00Z");
    const auto later = kit::ReadServerTime("2026-12-24T10:00:01.900Z");
    ASSERT_TRUE(base && later);
    EXPECT_EQ(WholeSecondsBetween(*base, *later), 1);
    // The fraction is cut toward zero in both directions: -1.9 s gives -1, where rounding down
    // would give -2.
    EXPECT_EQ(WholeSecondsBetween(*later, *base), -1);
}

TEST(TournamentTime, SpanTextHasTwoDigitsAndATrailingSpace) {
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit.
    EXPECT_EQ(ui::English(SpanText(90061)), "01D 01H 01M 01S ");
    EXPECT_EQ(ui::English(SpanText(93784)), "01D 02H 03M 04S ");
    // One second short of a day: the day part disappears, while zero hours still print.
    EXPECT_EQ(ui::English(SpanText(86399)), "23H 59M 59S ");
    EXPECT_EQ(ui::English(SpanText(0)), "00H 00M 00S ");
    EXPECT_EQ(ui::English(SpanText(100 * 86400 + 5)), "100D 00H 00M 05S ");
}
