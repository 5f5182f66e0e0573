#pragma once
// The wallet screens inside the real app frame and table of screens (the dashboard a bare node),
// signed in, on a headless engine, against tests/peers/rest_peer.js on the API's port of a
// loopback address of this process's own. Answers are scripted per method and path; what the app
// sent is read back from the peer byte for byte.
//
// The screens are driven through support/screen_driver.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/screen_table.h"
#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/prefs_manager.h"
#include "core/web_services.h"
#include "support/child_process.h"
#include "support/loopback.h"
#include "support/rest_peer.h"
#include "support/screen_driver.h"
#include "support/signed_in_record.h"
#include "support/test_app.h"

namespace wallet_test {

using nlohmann::json;

using testing_support::kFrame;
constexpr const char* kRupee = "\xE2\x82\xB9";

using testing_support::OwnLoopback;

// The shared scripted peer, read back by path prefix whatever the method.
class RestPeer : public testing_support::ScriptedRestPeer {
  public:
    RestPeer() : ScriptedRestPeer("rest_peer.js") {}
    std::vector<json> Received(const std::string& prefix) {
        const json r = RequestsTo("", prefix);
        return {r.begin(), r.end()};
    }
};

inline json Ok(const json& data) {
    return {{"code", 200}, {"data", data}};
}

class WalletTest : public ::testing::Test, public testing_support::ScreenDriver {
  protected:
    WalletTest() { setenv("LUDO_BASE_URL", ("http://" + OwnLoopback()).c_str(), 1); }

    void SetUp() override {
        ASSERT_TRUE(peer.Ok()) << "rest peer did not start on " << OwnLoopback() << " ("
                               << peer.startLine << ")";
        PrefsManager::SetPlayerGameData(Record());
        auto screens = BuildScreenTable();
        // The dashboard is not under test: a bare screen, so it asks the peer nothing.
        screens[static_cast<int>(MainMenuScreens::Dashboard)] = [](MainMenuScreens) {
            return std::make_unique<eng::Node>("Dashboard");
        };
        gm = StartAppFrame(app.Root(), screens);
        menu = MainMenuController::instance;
        // The stored form leaves some balances out; the screens read the record in memory.
        PlayerManager::instance->SetPlayerGameData(Record());
        gm->walletBalance = "1550";
        app.Frame();
    }
    void TearDown() override { GlobalGameManager::playerToken.clear(); }

    virtual PlayerGameDetails Record() { return testing_support::SignedInRecord(); }

    void Show(MainMenuScreens s) {
        menu->ShowScreen(s);
        app.Frame();
    }

    PlayerGameDetails& User() { return *PlayerManager::instance->GetPlayerGameData(); }

    RestPeer peer;
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
};

}  // namespace wallet_test
