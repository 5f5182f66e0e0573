// Which game-history rows get a replay: a row pairs with a match record by the server's id,
// else by mode, stake and time, and never when more than one pairing would fit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lobby/history_replay.h"

using history_replay::RowKey;
using nlohmann::json;

namespace {

constexpr std::int64_t kNoon = 1798113600;  // 2026-12-24T12:00:00Z

// The defaults describe a record that Pair accepts for user 7; a test overrides the user or the
// client to make one it must ignore. T_ is the client of a tournament record.
MatchRecordSummary Record(std::string matchId, std::string mode, std::string stake,
                          std::int64_t ended, std::string user = "7", std::string client = "L_") {
    MatchRecordSummary s;
    // Built while matchId still holds its text, as the move below empties it. The end time is part
    // of the name so that two records of one match get different files.
    s.file = "rec-" + matchId + "-" + std::to_string(ended);
    s.client = std::move(client);
    s.userId = std::move(user);
    s.mode = std::move(mode);
    s.stake = std::move(stake);
    s.matchId = std::move(matchId);
    s.ended = ended;
    return s;
}

// A row holds its stake as a number and a record holds it as text, so pairing has to see 10 and
// "10" as equal.
RowKey Row(std::string matchId, std::string mode, double stake, std::int64_t at) {
    return {std::move(matchId), std::move(mode), stake, at};
}

TEST(HistoryPairing, ARowReadsItsIdModeStakeAndTime) {
    // The kinds are mixed on purpose: the id is a number that must become text, the stake is text
    // that must become a number, and the game's name is reduced to the mode word that records use.
    const RowKey k = history_replay::KeyOf(json::parse(R"({
        "matchId": 1798113590, "betAmount": "10", "createdAt": "2026-12-24T12:00:00.000Z",
        "game": {"game_type": {"name": "Quick Ludo"}}})"));
    EXPECT_EQ(k.matchId, "1798113590");
    EXPECT_EQ(k.mode, "quick");
    ASSERT_TRUE(k.stake);
    EXPECT_DOUBLE_EQ(*k.stake, 10);
    EXPECT_EQ(k.at, kNoon);
    // What the server leaves out stays unknown rather than guessed.
    const RowKey bare = history_replay::KeyOf(json::parse(R"({"createdAt": "yesterday"})"));
    EXPECT_EQ(bare.matchId, "");
    EXPECT_EQ(bare.mode, "");
    EXPECT_FALSE(bare.stake);
    // Zero stands for an unknown time, which is what an unreadable date gives.
    EXPECT_EQ(bare.at, 0);
}

TEST(HistoryPairing, RowsPairByIdOrByModeStakeAndTimeAndNeverWhenTwoFit) {
    struct Case {
        const char* what;
        std::vector<RowKey> rows;
        std::vector<MatchRecordSummary> records;
        // One number for each row: the index of its record, or -1 for none.
        std::vector<int> expected;
    };
    // In the first case row 501 takes record 1 although their times lie 5400 seconds apart, since
    // the id decides. Without an id on the row, the quick row takes record 77, 30 seconds away.
    // The cases also bound kTimeTolerance: it has to be at least 30 seconds for that pair, and
    // under 1000, or the classic row in the case of another stake or mode would find a partner.
    const std::vector<Case> cases = {
        {"by the server's id, whatever the time",
         {Row("501", "classic", 10, kNoon - 3600), Row("502", "classic", 10, kNoon)},
         {Record("502", "classic", "10", kNoon), Record("501", "classic", "10", kNoon - 9000)},
         {1, 0}},
        {"ids that differ never pair, even at the same time and stake",
         {Row("501", "classic", 10, kNoon)},
         {Record("999", "classic", "10", kNoon)},
         {-1}},
        {"two records of one match id: neither",
         {Row("501", "classic", 10, kNoon)},
         {Record("501", "classic", "10", kNoon), Record("501", "classic", "10", kNoon + 5)},
         {-1}},
        {"no id in the history: mode, stake and time",
         {Row("", "quick", 25, kNoon), Row("", "classic", 10, kNoon - 600)},
         {Record("", "classic", "10", kNoon - 590), Record("77", "quick", "25", kNoon + 30)},
         {1, 0}},
        {"time outside the tolerance",
         {Row("", "classic", 10, kNoon)},
         {Record("", "classic", "10", kNoon + history_replay::kTimeTolerance + 1)},
         {-1}},
        {"another stake or another mode",
         {Row("", "classic", 10, kNoon), Row("", "quick", 10, kNoon + 1000)},
         {Record("", "classic", "20", kNoon), Record("", "classic", "10", kNoon + 1000)},
         {-1, -1}},
        {"a row that fits two records: none",
         {Row("", "classic", 10, kNoon)},
         {Record("", "classic", "10", kNoon - 20), Record("", "classic", "10", kNoon + 20)},
         {-1}},
        {"a record that fits two rows: neither row",
         {Row("", "classic", 10, kNoon - 30), Row("", "classic", 10, kNoon + 30),
          Row("", "classic", 10, kNoon + 3000)},
         {Record("", "classic", "10", kNoon), Record("", "classic", "10", kNoon + 3000)},
         {-1, -1, 1}},
        {"a record paired by id is not offered to another row by time",
         {Row("501", "classic", 10, kNoon), Row("", "classic", 10, kNoon)},
         {Record("501", "classic", "10", kNoon)},
         {0, -1}},
        {"another user's record, a tournament record, or nothing recorded",
         {Row("501", "classic", 10, kNoon), Row("502", "classic", 10, kNoon + 500),
          Row("503", "classic", 10, kNoon + 900)},
         {Record("501", "classic", "10", kNoon, "8"),
          Record("502", "classic", "10", kNoon + 500, "7", "T_")},
         {-1, -1, -1}},
    };
    // The last case relies on the user given here: the record of user 8 has the right id, mode,
    // stake and time, and is still refused.
    for (const Case& c : cases)
        EXPECT_EQ(history_replay::Pair(c.rows, c.records, "7"), c.expected) << c.what;
    // This row and record would pair for user 7, so the empty user alone is what prevents it.
    EXPECT_EQ(history_replay::Pair({Row("501", "classic", 10, kNoon)},
                                   {Record("501", "classic", "10", kNoon)}, ""),
              std::vector<int>{-1})
        << "signed out: nothing is offered";
}

}  // namespace
