#pragma once
// End-to-end pieces for the ways a match ends: the local backend with its admin hooks and a
// long turn clock (the endings are forced, never waited for), the demo player's stake at two
// and four seats, the server's own figures, and the checks of what the player is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/console_app.h"

namespace match_ends {

using nlohmann::json;
using testing_support::LocalBackend;

const std::string kTable = "ClassicLudoGamePlay";
const std::string kRupee = "\xE2\x82\xB9";

// A fee's row on the selection screen, the fee and the prize (the backend's seed).
struct Stake {
    int row = 0;
    double fee = 0, prize = 0;
};
inline Stake StakeOf(int seats) {
    return seats == 2 ? Stake{0, 10, 18} : Stake{2, 100, 360};
}

inline std::string Amount(double rupees) {
    return std::to_string(static_cast<long long>(rupees));
}

// A balance label's figure in rupees (its sign stands beside it), or -1.
inline double Rupees(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return text.empty() || *end ? -1 : v;
}

// The demo player's wallet as the server keeps it, or -1.
inline double ServerWallet() {
    const json j = LocalBackend::GetJson("/admin/balances?userId=1");
    const json* d = j.is_object() && j.contains("data") ? &j["data"] : nullptr;
    return d && d->contains("wallet") && (*d)["wallet"].is_number() ? (*d)["wallet"].get<double>()
                                                                    : -1;
}

// The table the demo player sits at, as the server has it (null when none).
inline json ServerTable() {
    const json j = LocalBackend::GetJson("/admin/table?userId=1");
    return j.is_object() && j.value("code", 0) == 200 ? j["data"] : json();
}

inline int EndMatch(const std::string& winnerId, const std::string& drop = "") {
    std::string body = R"({"userId":1,"winnerId":")" + winnerId + "\"";
    if (!drop.empty()) body += R"(,"drop":")" + drop + "\"";
    return LocalBackend::Post("/admin/end-match", body + "}");
}

inline int LeaveSeat(const std::string& playerId) {
    return LocalBackend::Post("/admin/leave-seat",
                              R"({"userId":1,"playerId":")" + playerId + "\"}");
}

class MatchEndsFixture : public testing_support::BackendE2E {
  protected:
    MatchEndsFixture(const std::string& password, const std::string& tag)
        : BackendE2E(
              password, tag,
              {"--admin", "--seed", "3", "--match-seconds", "600", "--turn-seconds", "120"}) {}

    // From the dashboard: the mode's tile, the stake's fee, a colour and play; ends on the
    // table once its first state is in.
    void StartMatch(const std::string& tile, const Stake& stake, const std::string& colour) {
        const std::string S = "QuickLudoSelection";
        const std::string fee = S + "/**/Content/" + std::to_string(stake.row);
        app->TapWhenIn("Dashboard/**/" + tile);
        ASSERT_TRUE(app->WaitFor([&] { return app->Visible(fee); }));
        app->Ok("toggle " + fee + " on");
        app->Ok("toggle " + S + "/**/" + colour + " on");
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["IsSocketConnected"] == true; }));
        app->Ok("tap " + S + "/**/play");
        ASSERT_TRUE(app->WaitForScreens(json::array({kTable}), 60)) << app->Screens().dump();
        ASSERT_TRUE(app->WaitFor([&] { return app->State()["myPlayerIndex"] >= 0; }));
    }

    // The player ids of the bots at the table.
    std::vector<std::string> Bots() {
        std::vector<std::string> out;
        const json t = ServerTable();
        if (t.is_object() && t["players"].is_array())
            for (const auto& p : t["players"])
                if (p.is_object() && p.value("playerId", "") != "1")
                    out.push_back(p.value("playerId", ""));
        return out;
    }

    // The connection drops; the app reconnects and rejoins once.
    void DropAndRejoin() {
        const int before = app->State()["rejoinCount"];
        ASSERT_EQ(LocalBackend::Post("/admin/drop-user", R"({"userId":1})"), 200);
        ASSERT_TRUE(app->WaitFor(
            [&] {
                const json s = app->State();
                return s["rejoinCount"] == before + 1 && s["IsSocketConnected"] == true;
            },
            30));
    }

    // The client (`which`: "match", "tournament") saw the drop (it had made `connections`
    // connection objects before it), is connected again, its rejoin wait is over, and it sent
    // `rejoins` rejoins in all.
    void ExpectBackWithRejoins(const std::string& which, int connections, int rejoins) {
        json s;
        EXPECT_TRUE(app->WaitFor(
            [&] {
                s = app->State(which);
                return s["reConnectCount"] > connections && s["IsSocketConnected"] == true &&
                       s["isCalledRejoinOnce"] == false;
            },
            30))
            << "the app connects again: " << s.dump();
        EXPECT_EQ(s["rejoinCount"], rejoins);
    }

    // Whether the server has taken the player off the table (or the table is over).
    bool OwnSeatLeft() {
        const json t = ServerTable();
        const int own = app->State()["myPlayerIndex"];
        if (!t.is_object() || own < 0 || own > 3) return true;
        const json& p = t["players"][static_cast<std::size_t>(own)];
        return !p.is_object() || p.value("status", "") == "1";
    }

    // The player rolls; the table then shows what the server's table holds: whose turn, whether
    // a token must be picked, and which.
    void PlayerSeesTheServersTable() {
        const std::string dice = kTable + "/**/manageRollingDice[3]";
        ASSERT_TRUE(app->WaitFor([&] {
            return app->Visible(dice) && app->Get(dice).value("interactable", false);
        })) << "no roll prompt for the player";
        app->Ok("tap " + dice);
        json s, t;
        EXPECT_TRUE(app->WaitFor([&] {
            s = app->State();
            t = ServerTable();
            return t.is_object() && s["playerTurnIndex"] == t["playerTurn"] &&
                   s["waitingForMove"] == t["waitingForMove"] && s["posiblePos"] == t["posiblePos"];
        })) << "the table shows "
            << s.dump() << "\nthe server has " << t.dump();
    }

    // The result screen with its headline and the prize.
    void ExpectResult(const std::string& headline, double prize) {
        ASSERT_TRUE(app->WaitFor([&] { return !app->Text("Winner/**/youWonTMP").empty(); }, 30))
            << app->Screens().dump();
        EXPECT_EQ(app->Text("Winner/**/youWonTMP"), headline);
        EXPECT_EQ(app->Text("Winner/**/amountTMP"), kRupee + Amount(prize));
    }

    // The server's wallet is `expected`, and the dashboard comes to show it.
    void ExpectDashboardBalance(double expected) {
        EXPECT_EQ(ServerWallet(), expected) << "the server's figure";
        EXPECT_TRUE(app->WaitFor([&] {
            return Rupees(app->Text("Dashboard/**/mainBalanceText")) == ServerWallet();
        })) << "the dashboard shows "
            << app->Text("Dashboard/**/mainBalanceText") << ", the server has " << ServerWallet();
    }
};

}  // namespace match_ends
