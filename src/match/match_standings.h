#pragma once
// The places of a finished match, for its result card: the winner first, then the others by
// what the mode counts (the score in a quick match, the tokens home in a classic one), those
// who left last.
#include <string>
#include <vector>

struct TableState;

struct MatchStanding {
    int place = 0;  // 1 for the winner
    std::string name;
    int color = 0;  // colour index at the table
    bool self = false, winner = false, left = false;
    std::string score;   // the quick-match score as the server sent it ("" when none)
    int tokensHome = 0;  // tokens on the home (distance 57)
    std::string won;     // the rupees won, as text: the prize for the winner, "0" for the rest
};

// `winnerColor`: the colour index the state's "winners" names (-1 when none); `ownIds`: the
// signed-in player's ids (the user id and the game's player id); `prize`: the winner's amount.
std::vector<MatchStanding> MatchStandings(const TableState& state, int winnerColor,
                                          const std::vector<std::string>& ownIds, bool quick,
                                          const std::string& prize);
