#pragma once
// The app as it starts for a signed-in user (the real table of screens, the
// match client), on a headless engine, against tests/peers/rest_peer.js on
// the API's and the match server's ports of a loopback address of this
// process's own, so tests run side by side. Answers are scripted per path
// before the screen asks; what the app sent is read back from the peer.
//
// Network waits run real frames with short sleeps; once an answer has been
// handled, timings are checked with exact virtual steps.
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
#include "support/loopback.h"
#include "support/test_app.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/toggle.h"

namespace lobby_test {

using nlohmann::json;

constexpr double kFrame = 1.0 / 30.0;

using testing_support::OwnLoopback;

// The scripted REST peer on ports 3000 and 3003.
class RestPeer {
  public:
    RestPeer() : child_(testing_support::PeerArgv("rest_peer.js", {"3000,3003", OwnLoopback()})) {
        startLine = child_.ReadLine(10000);
    }
    bool Ok() const { return startLine == "3000,3003"; }
    std::string Command(const json& cmd) { return child_.Ask(cmd.dump(), 5000); }
    // A sticky answer for GET requests whose path starts with `path`.
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        EXPECT_EQ(Command({{"op", "answer"},
                           {"method", "GET"},
                           {"path", path},
                           {"status", status},
                           {"body", body}}),
                  "ok");
    }
    void Answer(const std::string& path, const json& body, int status = 200) {
        Answer(path, body.dump(), status);
    }
    // No answer at all: the connection is closed.
    void Drop(const std::string& path) {
        EXPECT_EQ(Command({{"op", "answer"}, {"method", "GET"}, {"path", path}, {"drop", true}}),
                  "ok");
    }
    json Requests() { return json::parse(Command({{"op", "requests"}}), nullptr, false); }
    // The paths asked for that start with `prefix`, in order.
    std::vector<std::string> Paths(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& r : Requests())
            if (r.value("path", "").rfind(prefix, 0) == 0) out.push_back(r["path"]);
        return out;
    }
    void Reset() { EXPECT_EQ(Command({{"op", "reset"}}), "ok"); }

    std::string startLine;

  private:
    testing_support::ChildProcess child_;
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

class LobbyTest : public ::testing::Test {
  protected:
    LobbyTest() { setenv("LUDO_BASE_URL", ("http://" + OwnLoopback()).c_str(), 1); }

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

    // Starts the app signed in (the dashboard opens) and waits for its answers.
    void Start() {
        PrefsManager::SetPlayerGameData(Record());
        gm = StartAppFrame(app.Root(), BuildScreenTable(),
                           [this](GlobalGameManager& m) { client = CreateMatchClient(m); });
        menu = MainMenuController::instance;
        // Refused unless a test gives it a peer.
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        Settle();
    }

    // Runs real frames until every request has been answered and handled.
    void Settle(double seconds = 10) {
        auto& web = WebServices::instance->Client();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            app.Frame();
            net::SocketIoClient::PollAll();
            if (web.ActiveCount() == 0) {
                app.Frame();  // what the answers started
                if (web.ActiveCount() == 0) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "no answer within " << seconds << " s";
    }
    // Frames with a little real time in each, until `done`.
    bool FramesUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            app.Frame();
            net::SocketIoClient::PollAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The node at `path` ("Screen/a/**/b") of the open screens.
    eng::Node* Node(const std::string& path) const {
        auto slash = path.find('/');
        int s = MainMenuScreensFromName(path.substr(0, slash));
        eng::Node* screen =
            s < 0 ? nullptr : menu->ActiveScreenObject(static_cast<MainMenuScreens>(s));
        if (!screen || slash == std::string::npos) return screen;
        return screen->FindPath(path.substr(slash + 1));
    }
    template <class T>
    T* As(const std::string& path) const {
        return dynamic_cast<T*>(Node(path));
    }
    std::string Text(const std::string& path) const {
        auto* l = As<ui::Label>(path);
        return l ? l->Text() : "<no label " + path + ">";
    }
    bool Shown(const std::string& path) const {
        eng::Node* n = Node(path);
        return n && n->IsVisible();
    }
    // Taps as a finger would; fails the test when the tap does not land.
    void Tap(const std::string& path) {
        eng::Node* n = Node(path);
        ASSERT_NE(n, nullptr) << path;
        auto r = ui::Tap(n);
        ASSERT_TRUE(r.ok) << path << ": " << r.reason;
    }
    void TapAndSettle(const std::string& path) {
        Tap(path);
        Settle();
    }
    std::vector<std::string> Open() const { return menu->OpenScreenNames(); }
    PlayerGameDetails& User() { return *PlayerManager::instance->GetPlayerGameData(); }
    static bool IsRed(const ui::Label* l) { return l && l->Color() == eng::Color{1, 0, 0, 1}; }

    RestPeer peer;
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* client = nullptr;
};

}  // namespace lobby_test
