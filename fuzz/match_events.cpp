// The match and tournament clients' event handlers besides the table state, in the real app
// frame on a headless engine, fed sequences of events: "countdown", "getMessage",
// "emojisList", "tourneyList" and "playerName", each with an argument list taken from the
// input, and frames run between them. The first byte picks the scene (the client and the
// screen open: the classic finding screen, the classic table, the tournament list, the
// tournament finding screen, the tournament table); the rest, split at 0xFF bytes, are the
// events: a byte naming the event, a byte of frames to run after it, and the argument list
// (JSON; anything else goes as one text argument). Beyond "no crash":
//   - nothing ends by an exception;
//   - no label shows broken UTF-8, a hidden control or more than the longest outside text;
//     no layout number is NaN or infinite;
//   - the finding screen's countdown always reads as two-digit minutes and seconds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_table.h"
#include "app_scene.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/web_services.h"
#include "engine/picture.h"
#include "match/l_socket_controller.h"
#include "net/http_client.h"
#include "net/json_util.h"
#include "scene_checks.h"
#include "tournament/t_socket_controller.h"
#include "ui/label.h"

namespace {

// MATCH_EVENTS_REPORT set: every problem is printed and the run goes on.
void Fail(const std::string& what) {
    std::fprintf(stderr, "match_events: %s\n", what.c_str());
    static const bool report = std::getenv("MATCH_EVENTS_REPORT") != nullptr;
    if (!report) std::abort();
}

using S = MainMenuScreens;
struct Scene {
    const char* name;
    bool tournament;
    MainMenuScreens screen;
};
constexpr Scene kScenes[] = {
    {"classic finding", false, S::PlayerFinding},
    {"classic table", false, S::ClassicLudoGamePlay},
    {"tournament list", true, S::Tournaments},
    {"tournament finding", true, S::TournamentPlayerFinding},
    {"tournament table", true, S::TournamentGamePlay},
};
constexpr const char* kEvents[] = {"countdown", "getMessage", "emojisList", "tourneyList",
                                   "playerName"};

nlohmann::json Arguments(std::string_view text) {
    if (auto j = net::json::Parse(text)) return j->is_array() ? *j : nlohmann::json::array({*j});
    // Not JSON: one text argument, as a server may send.
    return nlohmann::json::array({nlohmann::json(std::string(text))});
}

bool ClockText(const std::string& s) {
    return s.size() == 5 && s[2] == ':' && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) &&
           std::isdigit(static_cast<unsigned char>(s[3])) &&
           std::isdigit(static_cast<unsigned char>(s[4]));
}

const std::string& TinyPng() {
    static const std::string png = [] {
        eng::Picture p;
        p.width = p.height = 2;
        p.rgba.assign(16, 200);
        return eng::EncodePng(p);
    }();
    return png;
}

void Check(MainMenuController& menu) {
    if (auto why = fuzz::SceneProblem(eng::Engine::Get().root()); !why.empty()) Fail(why);
    if (eng::Node* finding = menu.ActiveScreenObject(S::PlayerFinding))
        if (auto* timer = dynamic_cast<ui::Label*>(finding->FindPath("**/timer2"));
            timer && timer->IsVisible() && !ClockText(timer->Text()))
            Fail("the countdown shows \"" + timer->Text() + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietAppLog(Fail);
    if (size == 0) return 0;
    const Scene& scene = kScenes[data[0] % std::size(kScenes)];
    const auto chunks =
        fuzz::SplitAtFF(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const bool trace = std::getenv("MATCH_EVENTS_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "%s\n", scene.name);

    fuzz::SignedInApp a(BuildScreenTable(), [](GlobalGameManager& m) {
        CreateMatchClient(m);
        CreateTournamentClient(m);
    });
    auto& app = a.app;
    GlobalGameManager* gm = a.gm;
    auto* menu = a.menu;
    // Pictures ("playerName" images) get a small one; the REST calls of the screens fail.
    WebServices::instance->Client().AnswerWith([](const net::HttpRequest& r) {
        net::HttpResponse out;
        if (r.url.find(":3000/api") != std::string::npos) {
            out.isError = true;
            out.error = "no network";
            return out;
        }
        out.status = 200;
        out.body = TinyPng();
        return out;
    });
    SocketControllerCore* client =
        scene.tournament ? static_cast<SocketControllerCore*>(gm->tournamentSocketController)
                         : static_cast<SocketControllerCore*>(gm->socketController);
    // No server: connecting is refused at once, and nothing is recorded.
    client->socketAddressOverride = "http://127.0.0.1:9/socket.io/socket.io/";
    client->recordMatch = false;
    client->gameId = "1700000001";
    if (!scene.tournament) client->Activate();
    menu->ShowScreen(scene.screen);
    app.Frame();
    app.Frame();

    for (std::string_view chunk : chunks) {
        if (chunk.size() < 2) continue;
        const char* event = kEvents[static_cast<std::uint8_t>(chunk[0]) % std::size(kEvents)];
        const int frames = static_cast<std::uint8_t>(chunk[1]) % 40;
        const nlohmann::json args = Arguments(chunk.substr(2));
        if (trace) std::fprintf(stderr, "  %s %s\n", event, net::json::Dump(args).c_str());
        client->HandleEvent(event, args);
        for (int f = 0; f < frames; ++f) app.Frame();
        Check(*menu);
    }
    app.Advance(2.0);  // floating bubbles end, messages time out
    Check(*menu);
    return 0;
}
