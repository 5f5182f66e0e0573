#pragma once
// The wallet balance as the server has it now: screens that show it ask again when they open
// after a match, a deposit or a withdrawal may have changed it.
#include <functional>
#include <string>

#include "kit/rest_call.h"

namespace kit {

// GETs the profile's "wallet" through `call` (at most one out), keeps it as the app-wide
// balance and passes it to `shown`. A failure changes nothing and shows nothing: the screen
// keeps the balance it showed.
void RefreshWalletBalance(eng::Node* owner, RestCall& call,
                          std::function<void(const std::string& balance)> shown,
                          const char* logTag);

}  // namespace kit
