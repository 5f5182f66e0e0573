#include "lobby/dashboard.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "kit/avatar.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "lobby/lobby_view.h"
#include "lobby/quick_ludo_selection.h"
#include "lobby/ui_animation.h"
#include "match/l_socket_controller.h"
#include "match/match_record.h"
#include "net/json_util.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace js = net::json;
using nlohmann::json;

namespace {

// Labels are found by position under the card's first child, so reordering the card's view changes
// what is read and written here. Gives null when a node is missing or is not a label.
ui::Label* CardLabel(eng::Node* card, std::size_t index) {
    eng::Node* info = card ? card->ChildAt(0) : nullptr;
    return info ? dynamic_cast<ui::Label*>(info->ChildAt(index)) : nullptr;
}

// One row of the profile comparison (the money figures go through kit::ApplyBalances): the answer's
// member, the record's field, whether a missing member is compared too, and whether a change counts
// for storing.
struct ProfileField {
    const char* member;
    // A pointer to member, so one loop can compare and write every listed field.
    OptText PlayerGameDetails::*field;
    bool comparedWhenAbsent;
    bool nullMeansAbsent;
    bool counted;
};

constexpr ProfileField kProfileFields[] = {
    {"username", &PlayerGameDetails::userName, false, false, true},
    {"name", &PlayerGameDetails::name, true, false, true},
    {"email", &PlayerGameDetails::emailId, false, true, true},
    {"referralCode", &PlayerGameDetails::referralCode, false, false, true},
    {"kyc", &PlayerGameDetails::kyc, false, false, false},
};

// Copies each differing member of `userData` into the record; true when a counted one changed.
bool ApplyProfile(const json& userData, PlayerGameDetails& record) {
    bool changed = false;
    for (const ProfileField& f : kProfileFields) {
        const json* v = js::Member(userData, f.member);
        if (!v && !f.comparedWhenAbsent) continue;
        if (v && v->is_null() && f.nullMeansAbsent) continue;
        // Stays empty for a null or absent member that got this far, and so clears the record's
        // field below.
        OptText value;
        if (v && !v->is_null()) {
            value = js::AsText(v);
            if (!value) {
                eng::Log::Warn("dashboard: profile member \"", f.member,
                               "\" of the wrong kind skipped");
                continue;
            }
        }
        // An answer that repeats the stored values changes nothing and causes no save.
        if (record.*f.field == value) continue;
        record.*f.field = value;
        if (f.counted) changed = true;
    }
    return changed;
}

// A classic or quick match this phone sat at when the app last stopped (closed by the phone, or
// killed) may still be running on the server, the entry fee at stake: the first dashboard of a
// run takes the player back to its table. The newest record tells which match it was; one that
// ended, was left, is another user's or went quiet too long ago is not taken up. A match the
// server no longer has answers the rejoin with a refusal, which shows the match as over.
constexpr std::int64_t kResumeSeconds = 10 * 60;

void ResumeUnfinishedMatch() {
    auto* gm = GlobalGameManager::instance;
    L_SocketController* client = gm ? gm->socketController : nullptr;
    const PlayerGameDetails* record = kit::Record();
    auto* engine = eng::Engine::TryGet();
    // Only before the match client's first connection of this run.
    if (!client || client->IsActivated() || client->reConnectCount > 0 || !record || !engine)
        return;
    const std::filesystem::path dir = MatchRecorder::Directory(engine->dataDir());
    if (dir.empty()) return;
    std::optional<MatchRecordSummary> last;
    const std::vector<std::filesystem::path> files = MatchRecorder::List(dir);  // oldest first
    for (auto it = files.rbegin(); it != files.rend() && !last; ++it)
        if (auto s = MatchRecorder::Summarize(*it); s && s->client == "L_") last = std::move(s);
    if (!last || last->matchId.empty() || last->playerId.empty() || !last->result.empty() ||
        last->completed || last->left || last->userId != TextOf(record->userId))
        return;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    if (last->ended <= 0 || now - last->ended > kResumeSeconds) return;
    eng::Log::Info("dashboard: back to the table of match ", last->matchId,
                   ", unfinished when the app last stopped");
    client->ApplyRecordContext(last->context);
    client->gameId = last->matchId;
    client->gamePlayerId = last->playerId;
    client->gameIsCompleted = false;
    client->Activate();
    client->callRejoinGame();
}

}  // namespace

Dashboard::Dashboard() : Screen("Dashboard") {}

void Dashboard::Init() {
    if (logoBG) logoBG->SetBool("tokenAnim", true);
    ShowName();
    kit::FollowBalances(this, [this] {
        if (mainBalanceText) mainBalanceText->SetOutsideText(lobby::KnownBalance());
    });
    // Without a REST client (a dashboard built alone) nothing is asked.
    if (!RequestGameTypes()) return;
    ResumeUnfinishedMatch();
    if (auto* r = kit::Record(); r && !TextOf(r->avatarURL).empty())
        kit::LoadAvatar(profilePic, *r->avatarURL);
    kit::Fetch(
        this, GameConstant::GAME_URLS[L_RequestType::playerCount],
        [this](const kit::Envelope& answer) { OnPlayerCount(answer); }, "dashboard");
}

void Dashboard::ShowName() {
    auto* r = kit::Record();
    if (!r || !nameText || TextOf(r->name).empty()) return;
    nameText->SetOutsideText(TextOf(r->name), ui::theme::kNameChars);
}

bool Dashboard::RequestGameTypes() {
    if (!kit::CanSend()) return false;
    if (retryButton) retryButton->SetInteractable(false);
    kit::Fetch(
        this, GameConstant::GAME_URLS[L_RequestType::GameType],
        [this](const kit::Envelope& answer) { OnGameTypes(answer); }, "dashboard");
    return true;
}

void Dashboard::StartCardAnimation() {
    // The routine belongs to the uiAnimation node, not to this screen's node.
    if (uiAnimation) uiAnimation->StartRoutine(uiAnimation->PanelAnimation());
}

void Dashboard::OnGameTypes(const kit::Envelope& answer) {
    const json* data = answer.Data();
    const bool listed = answer.Ok() && data && data->is_array();
    bool anyCard = false;
    if (listed) {
        for (const json& entry : *data) {
            if (js::MemberText(entry, "status") != "1") continue;
            auto name = js::MemberText(entry, "name");
            eng::Node* card = !name                     ? nullptr
                              : *name == "CLASSIC LUDO" ? classicLudoObj
                              : *name == "QUICK LUDO"   ? quickLudoObj
                              : *name == "TOURNAMENTS"  ? tournamentsObj
                                                        : nullptr;
            if (!card) continue;
            const std::pair<std::size_t, const char*> labels[] = {
                {0, "name"}, {2, "description"}, {3, "id"}};
            for (auto [index, member] : labels)
                if (auto* l = CardLabel(card, index))
                    l->SetOutsideText(js::MemberText(entry, member).value_or(""));
            // The card and what holds it in the dashboard's column.
            for (eng::Node* n = card; n && n != this; n = n->Parent()) n->SetActive(true);
            anyCard = true;
            StartCardAnimation();
        }
        StartCardAnimation();
    } else {
        eng::Log::Warn("dashboard: no game types (",
                       answer.transferError ? "no answer" : "a bad answer", ")");
    }
    if (noGamesParent) noGamesParent->SetActive(!anyCard);
    if (noGamesText)
        noGamesText->SetText(listed ? "No games are open right now" : "Could not load the games");
    if (retryButton) retryButton->SetInteractable(true);
    // The menu bar needs no game type: without it the settings and the help desk are out of reach.
    if (bottomPanel) {
        eng::TweenAlpha(bottomPanel, 1.f, 0.25);
        eng::TweenAnchoredPosition(bottomPanel, {0, kBottomPanelY}, 1.0, eng::Ease::OutQuad);
    }
    GetProfile("dashboard");
}

void Dashboard::OnPlayerCount(const kit::Envelope& answer) {
    // Not the usual envelope: {"success": true, "count": n}.
    if (!answer.parsed || js::MemberText(*answer.parsed, "success") != "true") return;
    auto count = js::MemberText(*answer.parsed, "count");
    if (count && onlinePlayersText)
        onlinePlayersText->SetText(ui::Fmt("ONLINE PLAYERS : {0}", {*count}));
}

void Dashboard::GetProfile(const std::string& callFrom) {
    kit::Fetch(
        this, GameConstant::GAME_URLS[L_RequestType::Profile],
        [this, callFrom](const kit::Envelope& answer) { OnProfile(callFrom, answer); },
        "dashboard");
}

void Dashboard::OnProfile(const std::string& callFrom, const kit::Envelope& answer) {
    if (!answer.Ok()) return;
    const json* userData = answer.Data() ? js::Member(*answer.Data(), "userData") : nullptr;
    PlayerGameDetails* record = kit::Record();
    if (!userData || !userData->is_object() || !record) {
        eng::Log::Warn("dashboard: profile answer without \"userData\"");
        return;
    }
    if (ApplyProfile(*userData, *record)) PrefsManager::SetPlayerGameData(*record);
    // A name changed on the profile screen greets the player here at once.
    ShowName();
    // The balance shows through the record, as on every screen.
    kit::ApplyBalances(*userData);
    ShowKycState();
    if (callFrom == "dashboard") {
        auto pic = js::MemberText(*userData, "profilePic");
        if (pic && !pic->empty())
            if (auto* menu = MainMenuController::instance) menu->SetImageFromURL(*pic, profilePic);
    }
}

// Reads back the id that OnGameTypes wrote to the label; empty when the card or label is missing.
std::string Dashboard::CardId(eng::Node* card) const {
    auto* l = CardLabel(card, 3);
    return l ? l->Text() : std::string();
}

void Dashboard::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    using S = MainMenuScreens;
    if (buttonName == "classic_ludo" || buttonName == "quick_ludo") {
        const bool classic = buttonName == "classic_ludo";
        const std::string typeId = CardId(classic ? classicLudoObj : quickLudoObj);
        kit::ShowScreen(S::QuickLudoSelection);
        if (auto* s = QuickLudoSelection::instance) {
            s->mode = classic ? MatchMode::Classic : MatchMode::Quick;
            s->gameTypeId = typeId;
        }
        return;
    }
    if (buttonName == "retry") {
        RequestGameTypes();
        return;
    }
    static const std::pair<const char*, S> kRoutes[] = {
        {"tournaments", S::Tournaments},
        {"wallet", S::Wallet},
        {"profile", S::Profile},
        {"settings", S::Settings},
        {"leaderboard", S::Leaderboard},
        {"helpdesk", S::HelpDesk},
        {"how_to_play", S::GamePlayInstruction},
        {"referNEarn", S::ReferAndEarn},
        {"game_history", S::GameHistory},
        {"kyc", S::KYC},
    };
    for (auto [name, screen] : kRoutes)
        if (buttonName == name) {
            kit::ShowScreen(screen);
            return;
        }
}
