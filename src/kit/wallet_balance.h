#pragma once
// The wallet balance as the server has it now: screens that show it ask again when they open
// after a match, a deposit or a withdrawal may have changed it.
#include <functional>
#include <string>
#include <string_view>

#include "kit/rest_call.h"

namespace kit {

// GETs the profile's "wallet" through `call` (at most one out), keeps it as the app-wide
// balance and passes it to `shown`. A failure changes nothing and shows nothing: the screen
// keeps the balance it showed.
void RefreshWalletBalance(eng::Node* owner, RestCall& call,
                          std::function<void(const std::string& balance)> shown,
                          const char* logTag);

// The balance as it may stand inside rich-text markup: a text of anything but the characters
// of a number (digits, '.', ',', '-') gives "", so a server's text cannot open a tag of its own.
std::string BalanceForMarkup(std::string_view balance);

}  // namespace kit
