#include "lobby/dashboard.h"

#include <nlohmann/json.hpp>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/prefs_manager.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "kit/avatar.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "lobby/lobby_view.h"
#include "lobby/quick_ludo_selection.h"
#include "lobby/ui_animation.h"
#include "net/json_util.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace js = net::json;
using nlohmann::json;

namespace {

ui::Label* CardLabel(eng::Node* card, std::size_t index) {
    eng::Node* info = card ? card->ChildAt(0) : nullptr;
    return info ? dynamic_cast<ui::Label*>(info->ChildAt(index)) : nullptr;
}

// One row of the profile comparison (the money figures go through kit::ApplyBalances): the answer's
// member, the record's field, whether a missing member is compared too, and whether a change counts
// for storing.
struct ProfileField {
    const char* member;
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
        OptText value;
        if (v && !v->is_null()) {
            value = js::AsText(v);
            if (!value) {
                eng::Log::Warn("dashboard: profile member \"", f.member,
                               "\" of the wrong kind skipped");
                continue;
            }
        }
        if (record.*f.field == value) continue;
        record.*f.field = value;
        if (f.counted) changed = true;
    }
    return changed;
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
