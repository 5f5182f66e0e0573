#pragma once
// The app frame on a headless engine with the real table screen and the
// match client as the app makes them, a signed-in user (id 42, player id 7 in
// the match) and a builder for scripted table states.
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/app_frame.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/sdl_renderer.h"
#include "kit/language.h"
#include "match/l_socket_controller.h"
#include "match/table_state.h"
#include "support/loopback.h"
#include "support/test_app.h"
#include "table/dice_manager.h"
#include "table/game_manager.h"
#include "table/panel_controller.h"
#include "table/players.h"
#include "table/way_point_path_prent.h"
#include "table/way_points.h"
#include "ui/image.h"
#include "ui/label.h"

namespace table_test {

using nlohmann::json;

// One seat of a scripted state; chips as {pos, distance}.
struct Seat {
    std::string playerId;
    std::string name;
    int color = 0;
    // A distance is 0 in the yard and 1 on the start cell, so red on cell 20 has distance 5 (16 +
    // 5 - 1). Nothing here checks that the two numbers agree.
    std::array<std::pair<int, int>, 4> chips{};
    int turnsIdle = 0;
    std::vector<int> preserved;
    int totalDistance = 0;
    int chipsLost = 0;
    bool left = false;
};

// Takes 0 to 3 only; the same number is the seat index in a state and the value of its turn.
inline const char* ColorName(int c) {
    static const char* n[4] = {"red", "yellow", "green", "blue"};
    return n[c];
}

// Everyone in the yard (classic) or on the start cell (quick).
inline Seat AtStart(int color, const std::string& id, const std::string& name, bool quick) {
    Seat s;
    s.playerId = id;
    s.name = name;
    s.color = color;
    // Green's token 1 gets yard cell 4 * 2 + 1 = 9 in classic; in quick all four green tokens
    // share cell 16 + 13 * 2 = 42.
    for (int k = 0; k < 4; ++k)
        s.chips[static_cast<std::size_t>(k)] =
            quick ? std::pair{16 + 13 * color, 1} : std::pair{4 * color + k, 0};
    return s;
}

// The defaults describe a roll about to happen: one throw left and no pick awaited. The index into
// seats is the colour, and an unset entry is an empty seat.
struct StateSpec {
    int turn = 0;
    bool waiting = false;
    std::vector<int> posiblePos, posiblePosDest;
    int throwsLeft = 1;
    std::vector<int> winners;
    std::array<std::optional<Seat>, 4> seats;
    // Milliseconds as text; 30000 makes the turn ring start at 30s.
    std::string idleTimeout = "30000";
};

inline json MakeState(const StateSpec& s) {
    json players = json::array();
    for (const auto& seat : s.seats) {
        if (!seat) {
            // The null keeps later players at the index of their colour.
            players.push_back(nullptr);
            continue;
        }
        json chips = json::array();
        for (auto [pos, dist] : seat->chips) chips.push_back({{"pos", pos}, {"distance", dist}});
        json p = {{"playerId", seat->playerId},
                  {"playerName", seat->name},
                  {"color", ColorName(seat->color)},
                  {"status", seat->left ? "1" : "0"},
                  {"stats",
                   {{"knockouts", 0},
                    {"chipsLost", seat->chipsLost},
                    {"totalDistance", seat->totalDistance}}},
                  {"chips", chips},
                  {"turnsIdle", seat->turnsIdle}};
        // Left out when nothing is held, so tests also cover a state without this member.
        if (!seat->preserved.empty()) p["preservedMoves"] = seat->preserved;
        players.push_back(p);
    }
    return {{"gameId", "1700000001"},
            {"playerTurn", s.turn},
            {"waitingForMove", s.waiting},
            {"posiblePos", s.posiblePos},
            {"posiblePosDest", s.posiblePosDest},
            {"throwsLeft", s.throwsLeft},
            {"winners", s.winners},
            {"players", players},
            {"counter", "600"},
            {"info", {{"winnigAmount", 36}}},
            {"idleTimeout", s.idleTimeout}};
}

// The shots' language: Hindi with LUDO_SHOTS_LANGUAGE=hi, English again once taken.
struct ShotsLanguage {
    ShotsLanguage() {
        const char* language = std::getenv("LUDO_SHOTS_LANGUAGE");
        if (language && std::string(language) == "hi") kit::ShowLanguage(kit::Language::Hindi);
    }
    ~ShotsLanguage() { kit::ShowLanguage(kit::Language::English); }
};

struct TableApp {
    explicit TableApp(bool classic = true) {
        // Seating the players asks for their cards: on this process's own loopback address,
        // where nothing answers unless a test starts a peer there, never on the backend's usual
        // one (the settings are read once, at the first request).
        setenv("LUDO_BASE_URL", ("http://" + testing_support::OwnLoopback()).c_str(), 0);
        std::array<ScreenBuilder, kMainMenuScreenCount> screens;
        for (auto& b : screens) b = [](MainMenuScreens) { return std::make_unique<eng::Node>(); };
        screens[static_cast<int>(MainMenuScreens::ClassicLudoGamePlay)] = [](MainMenuScreens) {
            return BuildClassicLudoGamePlayScreen();
        };
        gm = StartAppFrame(app.Root(), screens,
                           [this](GlobalGameManager& m) { client = CreateMatchClient(m); });
        menu = MainMenuController::instance;
        PlayerGameDetails record;
        record.userId = "42";
        record.mobileNo = "9000000042";
        PlayerManager::instance->SetPlayerGameData(record);
        client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
        client->mode = classic ? MatchMode::Classic : MatchMode::Quick;
        client->gamePlayerId = "7";
        client->gameId = "1700000001";
        if (auto* sm = SoundManager::instance) sm->isSound = true;
        client->Activate();  // as the game selection does; publishes the client
    }
    void Send(const json& state) {
        client->HandleEvent("gameObject", json::array({state}));
        Observe();
    }
    Panel_Controller* Table() const { return Panel_Controller::instance; }
    Players* Token(int color, int k) const { return GameManager::instance->Token(color, k); }
    std::string CellOf(int color, int k) const {
        auto* t = Token(color, k);
        return t && t->Parent() ? t->Parent()->Name() : "";
    }
    // Sounds heard so far: a one-shot sound is a short-lived "<name>(Clone)" node.
    int Sounds(const std::string& name) {
        Observe();
        return heard_[name];
    }
    void Observe() {
        std::set<const eng::Node*> now;
        for (auto* under : {static_cast<eng::Node*>(Table()), static_cast<eng::Node*>(client)})
            if (under)
                for (const auto& c : under->Children()) {
                    const std::string& n = c->Name();
                    if (n.size() < 7 || n.compare(n.size() - 7, 7, "(Clone)") != 0) continue;
                    now.insert(c.get());
                    if (!seen_.count(c.get())) ++heard_[n.substr(0, n.size() - 7)];
                }
        seen_ = std::move(now);
    }
    // Frames for that much game time, listening to the sounds in each.
    void Run(double seconds) {
        const double end = app.Now() + seconds - 1e-9;
        while (app.Now() < end) {
            app.Frame();
            Observe();
        }
    }
    // The queued "move" requests, as their JSON text.
    std::vector<std::string> Moves() const {
        std::vector<std::string> out;
        for (const auto& r : client->requestQueue)
            if (r.emitEvent == "move") out.push_back(r.requestDataStructure);
        return out;
    }
    bool Shot(const std::string& path) {
        if (!renderer) renderer = std::make_unique<eng::SdlRenderer>(nullptr, false);
        app.E().root().Children();
        renderer->RenderFrame(app.E().root());
        return renderer->Screenshot(path);
    }

    // Declared ahead of the renderer, so it is destroyed after it. The three raw pointers are
    // borrowed, not owned.
    testing_support::TestApp app;
    GlobalGameManager* gm = nullptr;
    MainMenuController* menu = nullptr;
    L_SocketController* client = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;

  private:
    std::set<const eng::Node*> seen_;
    std::map<std::string, int> heard_;
};

}  // namespace table_test
