#include "lobby/player_finding.h"

#include <tuple>

#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "kit/form.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "match/l_socket_controller.h"
#include "match/match_screens.h"
#include "net/json_util.h"
#include "ui/animator.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

PlayerFinding::PlayerFinding() : Screen("PlayerFinding") {
    PlayerFindingListener::instance = this;
}

void PlayerFinding::OnDestroy() {
    if (PlayerFindingListener::instance == this) PlayerFindingListener::instance = nullptr;
    Screen::OnDestroy();
}

void PlayerFinding::Init() {
    ShowOwnName();
    if (auto* client = L_SocketController::instance) ShowTableOf(client->tableSeats);
}

void PlayerFinding::OnClickBackButton() {
    kit::PlayButtonSound();
    kit::OpenLeaveMatchQuestion();
}

void PlayerFinding::OnGameStart(const std::string& unixTimestampStr) {
    if (roomCode) roomCode->SetText(ui::Fmt("ROOM CODE : {0}", {unixTimestampStr}));
}

void PlayerFinding::OnPlayerName(const json& playerNameData) {
    if (!playerNameData.is_array()) return;
    for (const json& entry : playerNameData)
        if (auto prize = js::MemberText(entry, "winningAmount"); prize && priceMoney)
            priceMoney->SetText(kit::Rupees(*prize));
    FillSeats(playerNameData);
}

void PlayerFinding::ShowCountdownTimer() {
    if (timerObj) timerObj->SetActive(true);
}

void PlayerFinding::SetCountdownText(const std::string& text) {
    if (timer2) timer2->SetText(text);
}

// ---------------------------------------------------------------- view

std::unique_ptr<eng::Node> BuildPlayerFindingScreen() {
    auto screen = kit::MakeScreen<PlayerFinding>();
    PlayerFinding* f = screen.get();
    kit::Form form{[f](const std::string&) { f->OnClickBackButton(); }};
    ui::MakeBackground(f);
    form.Header(f, "back", "FINDING PLAYERS");

    auto* prize = th::MakePanel(f, "PrizeCard", {170, 144, 380, 124}, th::kCard);
    prize->SetBorder(th::kGold, 3);
    th::MakeLabel(prize, "Caption", "PRIZE POOL", {0, 12, 380, 34}, 24, th::kMuted)->SetBold(true);
    f->priceMoney =
        th::MakeLabel(prize, "priceMoney", kit::kRupee, {0, 46, 380, 66}, 54, th::kGold);
    f->priceMoney->SetBold(true);

    lobby::BuildFindingSeats(f, *f);

    auto* timer = th::MakePanel(f, "timerObj", {210, 1000, 300, 120}, th::kCard);
    timer->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(timer, "Caption", "GAME STARTS IN", {0, 10, 300, 32}, 22, th::kMuted)
        ->SetBold(true);
    f->timer2 = th::MakeLabel(timer, "timer2", "00:00", {0, 42, 300, 70}, 56, th::kWhite);
    f->timer2->SetBold(true);
    timer->SetActive(false);
    f->timerObj = timer;

    f->roomCode = th::MakeLabel(f, "roomCode", "", {40, 1160, 640, 44}, 26, th::kMuted);
    // On a taller phone the seats keep to the middle and the countdown to the bottom.
    for (auto& child : f->Children()) {
        const std::string& name = child->Name();
        if (name == "timerObj" || name == "roomCode")
            th::KeepToBottom(child.get());
        else if (name != "Background" && name != "Header" && name != "PrizeCard")
            th::KeepToMiddle(child.get());
    }

    f->Init();
    return screen;
}
