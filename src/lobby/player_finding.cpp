/*
 * Shows the wait for opponents by turning the match client's reports into label texts and seats.
 * The constructor registers the screen as the listener those reports go to, and OnDestroy
 * withdraws it. The builder makes the views first and calls Init last, which shows the player's
 * own name and the table size the client already holds. Prize, seats, countdown and room code then
 * follow as the callbacks arrive.
 */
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
#include "ui/layout.h"
#include "ui/theme.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

PlayerFinding::PlayerFinding() : Screen("PlayerFinding") {
    PlayerFindingListener::instance = this;
}

void PlayerFinding::OnDestroy() {
    // A newer screen may have registered itself before this one is destroyed, and clearing the
    // pointer then would cut that screen off from the match client.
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
    // The string is shown as it comes, as the room code; it is not parsed as a time.
    if (roomCode) roomCode->SetText(ui::Fmt("ROOM CODE : {0}", {unixTimestampStr}));
}

void PlayerFinding::OnPlayerName(const json& playerNameData) {
    if (!playerNameData.is_array()) return;
    // With several entries carrying "winningAmount" the last one stays on the label; with none,
    // the label keeps the text it had.
    for (const json& entry : playerNameData)
        if (auto prize = js::MemberText(entry, "winningAmount"); prize && priceMoney)
            priceMoney->SetOutsideText(kit::Rupees(*prize));  // the server's figure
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
    // The handler ignores the button's name, because "back" is the only button made through this
    // form.
    kit::Form form{[f](const std::string&) { f->OnClickBackButton(); }};
    ui::MakeBackground(f);
    form.Header(f, "back", "FINDING PLAYERS");

    // The prize and the seats stack in the middle of the phone, above the countdown and the
    // room code at its foot.
    constexpr float kRoomH = 60, kTimerH = 120, kFootH = kRoomH + kTimerH + 12;
    auto* column = lobby::FindingColumn(f, kFootH);
    auto* prize = th::MakePanel(column, "PrizeCard", {0, 0, 380, 124}, th::kCard);
    prize->SetBorder(th::kGold, 3);
    th::MakeLabel(prize, "Caption", "PRIZE POOL", {0, 12, 380, 34}, 24, th::kMuted)->SetBold(true);
    f->priceMoney =
        th::MakeLabel(prize, "priceMoney", kit::kRupee, {0, 46, 380, 66}, 54, th::kGold);
    f->priceMoney->SetBold(true);
    f->priceMoney->SetFitWidth(true);
    lobby::BuildSeatsStrip(column, *f);

    // The foot is 60 + 120 + 12 = 192 high, so the timer spans 1088 to 1208 and leaves a gap of 12
    // above the room code at 1220.
    auto* timer = th::MakePanel(f, "timerObj", {210, 1280 - kFootH, 300, kTimerH}, th::kCard);
    timer->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(timer, "Caption", "GAME STARTS IN", {0, 10, 300, 32}, 22, th::kMuted)
        ->SetBold(true);
    f->timer2 = th::MakeLabel(timer, "timer2", "00:00", {0, 42, 300, 70}, 56, th::kWhite);
    f->timer2->SetBold(true);
    // Hidden until ShowCountdownTimer, so the starting "00:00" is not seen as a real countdown.
    timer->SetActive(false);
    f->timerObj = timer;
    f->roomCode = th::MakeLabel(f, "roomCode", "", {40, 1280 - kRoomH, 640, 44}, 26, th::kMuted);
    for (eng::Node* n : {static_cast<eng::Node*>(timer), static_cast<eng::Node*>(f->roomCode)})
        th::KeepToBottom(n);

    f->Init();
    return screen;
}
