#pragma once
// The signed-in test user's record as screens read it from memory: "Meera", user 42, with
// the demo balances (₹1550 in the wallet) and KYC done.
#include "core/player_game_details.h"

namespace testing_support {

inline PlayerGameDetails SignedInRecord() {
    PlayerGameDetails r;
    r.userId = "42";
    r.mobileNo = "9000000042";
    r.token = "tok-42";
    r.name = "Meera";
    r.wallet = "1550";
    r.mainBalance = "500";
    r.bonus = "50";
    r.winning = "1000";
    r.kyc = "Yes";
    return r;
}

}  // namespace testing_support
