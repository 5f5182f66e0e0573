#pragma once
// The app as it starts for a signed-in user (the real table of screens, the
// match client), on a headless engine, against tests/peers/rest_peer.js on
// the API's and the match server's ports of a loopback address of this
// process's own, so tests run side by side. Answers are scripted per path
// before the screen asks; what the app sent is read back from the peer.
//
// The screens are driven through support/screen_driver.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "match/l_socket_controller.h"
#include "net/socketio.h"
#include "support/child_process.h"
#include "support/frames.h"
#include "support/loopback.h"
#include "support/rest_peer.h"
#include "support/screen_driver.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/toggle.h"

namespace lobby_test {

using testing_support::FramesUntil;

using nlohmann::json;

using testing_support::kFrame;

using testing_support::OwnLoopback;

// The rupee sign, as the screens write it.
inline const std::string R = "\xE2\x82\xB9";

// How many rupee signs the visible labels under `n` show: a balance chip shows one, its coin.
inline int RupeeSigns(const eng::Node* n) {
    if (!n || !n->IsVisible()) return 0;
    int signs = 0;
    if (auto* l = dynamic_cast<const ui::Label*>(n))
        for (std::size_t at = l->Text().find(R); at != std::string::npos;
             at = l->Text().find(R, at + 1))
            ++signs;
    for (const auto& c : n->Children()) signs += RupeeSigns(c.get());
    return signs;
}

// The scripted REST peer on ports 3000 and 3003, scripted and read back by path for GET.
class RestPeer : public testing_support::ScriptedRestPeer {
  public:
    RestPeer() : ScriptedRestPeer("rest_peer.js", "3000,3003") {}
    // A sticky answer for GET requests whose path starts with `path`.
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        ScriptedRestPeer::Answer("GET", path, body, status);
    }
    void Answer(const std::string& path, const json& body, int status = 200) {
        ScriptedRestPeer::Answer("GET", path, body, status);
    }
    // No answer at all: the connection is closed.
    void Drop(const std::string& path) { ScriptedRestPeer::Drop("GET", path); }
    // The paths asked for that start with `prefix`, in order.
    std::vector<std::string> Paths(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& r : RequestsTo("", prefix)) out.push_back(r["path"]);
        return out;
    }
};

inline json Ok(const json& data) {
    return {{"code", 200}, {"data", data}};
}

// What the local backend answers when all goes well.
inline json GameTypes() {
    return Ok(json::array(
        {{{"id", 1}, {"name", "CLASSIC LUDO"}, {"description", "All four home"}, {"status", "1"}},
         {{"id", 2}, {"name", "QUICK LUDO"}, {"description", "Two home"}, {"status", "1"}},
         {{"id", 3}, {"name", "TOURNAMENTS"}, {"description", "Knock-out"}, {"status", "1"}}}));
}
inline json Variants() {
    return Ok(json::array({{{"id", 1}, {"value", 10}, {"status", "1"}},
                           {{"id", 2}, {"value", 50}, {"status", "1"}},
                           {{"id", 3}, {"value", 100}, {"status", "1"}}}));
}
inline json Profile(const json& userData) {
    return Ok({{"userData", userData}});
}

class LobbyTest : public ::testing::Test, public testing_support::ScreenDriver {
  protected:
    // With `dataDir` the app keeps its files (the store, match records) there.
    explicit LobbyTest(std::filesystem::path dataDir = {})
        : app(testing_support::TestAppOptions{std::move(dataDir)}) {
        setenv("LUDO_BASE_URL", ("http://" + OwnLoopback()).c_str(), 1);
        // The lobby's screens ask the server in their first frame.
        settleNextFrame = true;
    }

    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "rest peer did not start on " << OwnLoopback() << " ("
                               << peer.startLine << ")";
        peer.Answer("/api/game/type", GameTypes());
        peer.Answer("/api/game/varient", Variants());
        peer.Answer("/api/user/profile", Profile(StoredUser()));
        peer.Answer("/player-count", json{{"success", true}, {"count", 12}});
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    // The record the app starts with.
    static json StoredUser() {
        return {{"username", "meera"},   {"name", "Meera"},   {"email", "m@example.com"},
                {"referralCode", "R42"}, {"wallet", "1550"},  {"mainBalance", "500"},
                {"bonus", "50"},         {"winning", "1000"}, {"kyc", "Yes"}};
    }
    static PlayerGameDetails Record() {
        PlayerGameDetails r;
        r.userId = "42";
        r.mobileNo = "9000000042";
        r.token = "tok-42";
        const json u = StoredUser();
        r.userName = u["username"];
        r.name = u["name"];
        r.emailId = u["email"];
        r.referralCode = u["referralCode"];
        r.wallet = u["wallet"];
        r.mainBalance = u["mainBalance"];
        r.bonus = u["bonus"];
        r.winning = u["winning"];
        r.kyc = u["kyc"];
        return r;
    }

    // Starts the app signed in as `record` (the dashboard opens) and waits for its answers.
    void Start(const PlayerGameDetails& record = Record()) {
        PrefsManager::SetPlayerGameData(record);
        gm = StartAppFrame(app.Root(), BuildScreenTable(),
                           [this](GlobalGameManager& m) { client = CreateMatchClient(m); });
        menu = MainMenuController::instance;
        // Refused unless a test gives it a peer.
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        Settle();
    }

    PlayerGameDetails& User() { return *PlayerManager::instance->GetPlayerGameData(); }

    RestPeer peer;
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* client = nullptr;
};

}  // namespace lobby_test
