#include "lobby/player_finding.h"

#include <tuple>

#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "kit/form.h"
#include "lobby/lobby_view.h"
#include "match/match_screens.h"
#include "net/json_util.h"
#include "table/quit_confirm.h"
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
    auto* pm = PlayerManager::instance;
    if (pm && pm->GetPlayerGameData() && selfName)
        selfName->SetText(TextOf(pm->GetPlayerGameData()->userName));
}

void PlayerFinding::OnClickBackButton() {
    kit::PlayButtonSound();
    QuitConfirm::OpenAsLeaveMatch();
}

void PlayerFinding::OnGameStart(const std::string& unixTimestampStr) {
    if (roomCode) roomCode->SetText("ROOM CODE : " + unixTimestampStr);
}

void PlayerFinding::FillSlot(const json& entry, ui::Label* name, ui::Image* image) {
    if (auto text = js::MemberText(entry, "playerName"); text && name) name->SetText(*text);
    if (auto url = js::MemberText(entry, "image"); url && !url->empty())
        lobby::LoadAvatar(image, *url);
}

void PlayerFinding::OnPlayerName(const json& playerNameData) {
    if (!playerNameData.is_array()) return;
    auto* pm = PlayerManager::instance;
    const std::string self =
        pm && pm->GetPlayerGameData() ? TextOf(pm->GetPlayerGameData()->userId) : "";
    int opponents = 0;
    for (const json& entry : playerNameData) {
        if (!entry.is_object()) continue;
        if (auto prize = js::MemberText(entry, "winningAmount"); prize && priceMoney)
            priceMoney->SetText(lobby::Rupees(*prize));
        if (!self.empty() && js::MemberText(entry, "playerId") == self) {
            FillSlot(entry, selfName, selfImage);
            continue;
        }
        if (opponents >= 1 && thirdPlayerBGParent) thirdPlayerBGParent->SetActive(true);
        if (opponents == 0) {
            FillSlot(entry, opponentName, opponentImage);
        } else if (opponents == 1) {
            if (opponent3Parent) opponent3Parent->SetActive(true);
            FillSlot(entry, opponent3Name, opponent3Image);
        } else if (opponents == 2) {
            if (opponent4Parent) opponent4Parent->SetActive(true);
            FillSlot(entry, opponent4Name, opponent4Image);
        }
        ++opponents;
    }
}

void PlayerFinding::ShowCountdownTimer() {
    if (timerObj) timerObj->SetActive(true);
}

void PlayerFinding::SetCountdownText(const std::string& text) {
    if (timer2) timer2->SetText(text);
}

// ---------------------------------------------------------------- view

namespace {

struct Slot {
    eng::Node* parent;
    ui::Label* name;
    ui::Image* image;
};

Slot MakeSlot(eng::Node* parent, const std::string& prefix, const char* nameField,
              const char* imageField, eng::Vec2 centre, const std::string& defaultName,
              eng::Color seat) {
    auto* slot = parent->Add<ui::Animator>(prefix + "Slot");
    ui::Place(slot, {centre.x - 110, centre.y - 110, 220, 230});
    slot->pulseAmount = 0.04f;
    slot->period = 1.5f;
    auto* halo = th::MakePanel(slot, "Halo", {20, 0, 180, 180}, ui::Faded(seat, 0.35f), 90);
    (void)halo;
    auto* image = lobby::MakeAvatar(slot, imageField, {35, 15, 150, 150});
    auto* name = th::MakeLabel(slot, nameField, defaultName, {0, 176, 220, 44}, 28);
    name->SetBold(true);
    return {slot, name, image};
}

}  // namespace

std::unique_ptr<eng::Node> BuildPlayerFindingScreen() {
    auto screen = std::make_unique<PlayerFinding>();
    PlayerFinding* f = screen.get();
    kit::Form form{[f](const std::string&) { f->OnClickBackButton(); }};
    ui::MakeBackground(f);
    form.Header(f, "back", "FINDING PLAYERS");

    auto* prize = th::MakePanel(f, "PrizeCard", {170, 144, 380, 124}, th::kCard);
    prize->SetBorder(th::kGold, 3);
    th::MakeLabel(prize, "Caption", "PRIZE POOL", {0, 12, 380, 34}, 24, th::kMuted)->SetBold(true);
    f->priceMoney =
        th::MakeLabel(prize, "priceMoney", lobby::kRupee, {0, 46, 380, 66}, 54, th::kGold);
    f->priceMoney->SetBold(true);

    // Four seats around a board-like diamond; only shown for tables of more than two.
    auto* bg = f->Add<eng::Node>("thirdPlayerBGParent");
    ui::Place(bg, {160, 420, 400, 400});
    auto* diamond = th::MakePanel(bg, "Diamond", {60, 60, 280, 280}, {1, 1, 1, 0.06f}, 40);
    diamond->rect.rotation = 45;
    diamond->SetBorder({1, 1, 1, 0.12f}, 3);
    bg->SetActive(false);
    f->thirdPlayerBGParent = bg;

    th::MakeLabel(f, "Versus", "VS", {300, 580, 120, 80}, 56, th::kGold)->SetBold(true);

    Slot opp = MakeSlot(f, "opponent", "opponentName", "opponentImage", {360, 420}, "Searching...",
                        th::kPlayer[1]);
    f->opponentName = opp.name;
    f->opponentImage = opp.image;
    ui::FindAnimator(opp.parent)->SetBool("tokenAnim", true);
    // The second and third opponents, hidden until a table of more than two seats them.
    const std::tuple<const char*, eng::Vec2, int, eng::Node**, ui::Label**, ui::Image**> extra[] = {
        {"opponent3", {130, 620}, 0, &f->opponent3Parent, &f->opponent3Name, &f->opponent3Image},
        {"opponent4", {590, 620}, 2, &f->opponent4Parent, &f->opponent4Name, &f->opponent4Image}};
    for (auto [prefix, centre, colour, parent, name, image] : extra) {
        const std::string p = prefix;
        Slot slot = MakeSlot(f, p, (p + "Name").c_str(), (p + "Image").c_str(), centre, "",
                             th::kPlayer[colour]);
        slot.parent->SetName(p + "Parent");
        slot.parent->SetActive(false);
        *parent = slot.parent;
        *name = slot.name;
        *image = slot.image;
    }
    Slot self = MakeSlot(f, "self", "selfName", "selfImage", {360, 830}, "", th::kPlayer[3]);
    f->selfName = self.name;
    f->selfImage = self.image;

    auto* timer = th::MakePanel(f, "timerObj", {210, 1000, 300, 120}, th::kCard);
    timer->SetBorder(th::kCardBorder, 2);
    th::MakeLabel(timer, "Caption", "GAME STARTS IN", {0, 10, 300, 32}, 22, th::kMuted)
        ->SetBold(true);
    f->timer2 = th::MakeLabel(timer, "timer2", "00:00", {0, 42, 300, 70}, 56, th::kWhite);
    f->timer2->SetBold(true);
    timer->SetActive(false);
    f->timerObj = timer;

    f->roomCode = th::MakeLabel(f, "roomCode", "", {40, 1160, 640, 44}, 26, th::kMuted);

    f->Init();
    return screen;
}
