/*
 * Turns the final table state into ranked rows for the result card. Each occupied seat becomes a
 * temporary row that pairs the public standing with numeric sort values; the rows are sorted, then
 * numbered and moved out without those values. Empty seats give no row, so the result may be
 * empty.
 */
#include "match/match_standings.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "match/table_state.h"

namespace {

// The score as a number for the order; text that is no number counts as none.
double ScoreOf(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must parse: "12" gives 12, while "12x" and "" give 0.
    return end && end != text.c_str() && *end == '\0' ? v : 0;
}

}  // namespace

std::vector<MatchStanding> MatchStandings(const TableState& state, int winnerColor,
                                          const std::vector<std::string>& ownIds, bool quick,
                                          const std::string& prize) {
    struct Row {
        MatchStanding s;
        double score = 0;
        int distance = 0;
    };
    std::vector<Row> rows;
    for (int c = 0; c < 4; ++c) {
        const auto& p = state.players[static_cast<std::size_t>(c)];
        if (!p) continue;
        Row r;
        r.s.name = p->playerName;
        r.s.color = c;
        // An empty player id never counts as the own one, even if ownIds holds an empty string.
        r.s.self = std::find(ownIds.begin(), ownIds.end(), p->playerId) != ownIds.end() &&
                   !p->playerId.empty();
        // With winnerColor -1 no row wins and every prize is "0", yet places still start at 1.
        r.s.winner = c == winnerColor;
        r.s.left = p->left;
        r.s.score = p->totalDistance.value_or("");
        r.score = ScoreOf(r.s.score);
        for (const auto& chip : p->chips) {
            if (!chip) continue;  // a token the state could not place
            // Distances 57, 57 and 10 give two tokens home and a sum of 124.
            r.s.tokensHome += chip->distance == 57;
            r.distance += chip->distance;
        }
        r.s.won = r.s.winner ? prize : "0";
        rows.push_back(std::move(r));
    }
    // Ranked by what the mode counts, the rest breaking ties; the colour keeps it stable.
    auto key = [quick](const Row& r) {
        // False sorts before true and negation puts larger numbers first; the casts give both
        // branches one tuple type.
        return quick ? std::make_tuple(!r.s.winner, r.s.left, -r.score,
                                       -static_cast<double>(r.s.tokensHome), r.s.color)
                     : std::make_tuple(!r.s.winner, r.s.left, -static_cast<double>(r.s.tokensHome),
                                       -static_cast<double>(r.distance), r.s.color);
    };
    std::sort(rows.begin(), rows.end(),
              [&](const Row& a, const Row& b) { return key(a) < key(b); });
    std::vector<MatchStanding> out;
    for (auto& r : rows) {
        r.s.place = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(r.s));
    }
    return out;
}
