/*
 * Carries money figures from profile answers to the player record and from there to labels.
 * RefreshBalances requests the profile and passes the answer's user data to ApplyBalances, which
 * gathers the figures and hands them to PlayerManager in one call. FollowBalances ties a screen's
 * redraw to that manager's change signal, while RecordFigure and WalletFigure read the current
 * text. Amounts stay text throughout; no arithmetic is done on them.
 */
#include "kit/wallet_balance.h"

#include <nlohmann/json.hpp>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "engine/check.h"
#include "engine/log.h"
#include "net/json_util.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace kit {

namespace th = ui::theme;

std::string Rupees(const std::string& amount) {
    return kRupee + amount;
}

void ApplyBalances(const nlohmann::json& userData) {
    const std::pair<const char*, OptText Balances::*> members[] = {
        {"wallet", &Balances::wallet},
        {"mainBalance", &Balances::mainBalance},
        {"bonus", &Balances::bonus},
        {"winning", &Balances::winning}};
    // Fields start unset: an answer with just "wallet" hands over the other three unset, not as ""
    // or "0".
    Balances figures;
    for (const auto& [member, field] : members) {
        const nlohmann::json* v = net::json::Member(userData, member);
        if (!v) continue;
        figures.*field = net::json::AsText(v);
        if (!(figures.*field))
            eng::Log::Warn("balances: \"", member, "\" of the wrong kind skipped");
    }
    if (auto* pm = PlayerManager::instance) pm->SetBalances(figures);
}

void RefreshBalances(eng::Node* owner, RestCall* call, const char* logTag) {
    static constexpr FailureTexts kQuiet{};
    Request request{.method = Method::Get,
                    .url = GameConstant::GAME_URLS[L_RequestType::Profile],
                    .texts = kQuiet,
                    .check =
                        [](const Envelope& e) {
                            const nlohmann::json* d = e.Data();
                            const nlohmann::json* u =
                                d ? net::json::Member(*d, "userData") : nullptr;
                            return u && u->is_object();
                        },
                    .logTag = logTag};
    auto apply = [](const Envelope& e) {
        // Both dereferences rely on the request's check, which refuses an answer without a
        // "userData" object.
        ApplyBalances(*net::json::Member(*e.Data(), "userData"));
    };
    if (call)
        call->Send(owner, std::move(request), apply);
    else
        Send(owner, std::move(request), apply);
}

void FollowBalances(eng::Node* screen, std::function<void()> show) {
    ENG_CHECK(screen && show);
    // Must come before the subscription, which moves `show` away. Without a PlayerManager this is
    // the one call made.
    show();
    if (auto* pm = PlayerManager::instance) screen->Own(pm->OnBalancesChanged(std::move(show)));
}

const std::string& RecordFigure(OptText PlayerGameDetails::*figure) {
    // Static because a reference is returned: a local string would dangle.
    static const std::string none;
    auto* pm = PlayerManager::instance;
    const PlayerGameDetails* r = pm ? pm->GetPlayerGameData() : nullptr;
    return r ? TextOf(r->*figure) : none;
}

std::string ShownFigure(const std::string& figure) {
    return figure.empty() ? "--" : figure;
}

std::string WalletFigure() {
    // An empty app-wide balance counts as unknown and falls through to the record; "0" is returned
    // as it is.
    if (auto* gm = GlobalGameManager::instance; gm && !gm->walletBalance.empty())
        return gm->walletBalance;
    return RecordFigure(&PlayerGameDetails::wallet);
}

ui::Label* RupeeFigure(eng::Node* parent, const std::string& name, const eng::Rect& box,
                       float size) {
    auto* sign = th::MakeLabel(parent, "Rupee", kRupee, {box.x, box.y, size * 0.62f, box.h},
                               size * 0.8f, th::kGold, ui::TextAlign::Left);
    sign->SetBold(true);
    // At size 40 the figure starts 20 right of the box's edge and is 20 narrower, so its right
    // edge stays on the box's.
    const float gap = size * 0.5f;
    auto* figure = th::MakeLabel(parent, name, "", {box.x + gap, box.y, box.w - gap, box.h}, size,
                                 th::kWhite, ui::TextAlign::Left);
    figure->SetBold(true);
    figure->SetFitWidth(true);
    return figure;
}

}  // namespace kit
