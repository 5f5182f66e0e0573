/*
 * Reads the wallet balance out of the profile answer as text, shares it with the app and the
 * calling screen, and filters such text for use in markup.
 */
#include "kit/wallet_balance.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "net/json_util.h"

namespace kit {

void RefreshWalletBalance(eng::Node* owner, RestCall& call,
                          std::function<void(const std::string& balance)> shown,
                          const char* logTag) {
    // Its texts are null and the request sets no label, so even a refusal with its own message
    // shows nothing.
    static constexpr FailureTexts kQuiet{};
    call.Send(
        owner,
        {.method = Method::Get,
         .url = GameConstant::GAME_URLS[L_RequestType::Profile],
         .texts = kQuiet,
         .check =
             [](const Envelope& e) {
                 return net::json::PathText(*e.parsed, {"data", "userData", "wallet"}).has_value();
             },
         .logTag = logTag},
        [shown = std::move(shown)](const Envelope& e) {
            // `check` found this path in the same answer, so the optional holds a value.
            const std::string balance =
                *net::json::PathText(*e.parsed, {"data", "userData", "wallet"});
            if (auto* gm = GlobalGameManager::instance) gm->walletBalance = balance;
            if (shown) shown(balance);
        });
}

std::string BalanceForMarkup(std::string_view balance) {
    // "1,250.50" comes back whole; one other character, as in "<b>5", empties the result.
    for (char c : balance)
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-')) return {};
    return std::string(balance);
}

}  // namespace kit
