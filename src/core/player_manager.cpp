/*
 * Keeps one user record in memory and its stored copy in step: the record is read once at start,
 * and later replacements and deletions go to both places. Balance updates take the same path as a
 * replacement, then tell the listeners even when no figure differed or no record is held.
 */
#include "core/player_manager.h"

#include "core/global_game_manager.h"
#include "core/prefs_manager.h"

std::string SignedInUserId() {
    auto* pm = PlayerManager::instance;
    const PlayerGameDetails* record = pm ? pm->GetPlayerGameData() : nullptr;
    return record ? TextOf(record->userId) : std::string();
}

PlayerManager::PlayerManager() : eng::Node("PlayerManager") {
    instance = this;
}

void PlayerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManager::Start() {
    data_ = PrefsManager::GetPlayerData();
}

// Passing another record replaces the held object, so pointers taken earlier from
// GetPlayerGameData no longer point to a live record.
void PlayerManager::SetPlayerGameData(const PlayerGameDetails& dataToAssign) {
    // Callers often pass the held record itself after changing it in place.
    if (&dataToAssign != data_.get()) data_ = std::make_unique<PlayerGameDetails>(dataToAssign);
    data_->password.reset();
    PrefsManager::SetPlayerGameData(*data_);
}

void PlayerManager::DeletePlayerGameData() {
    data_.reset();
    PrefsManager::DeletePlayerData();
}

void PlayerManager::SetBalances(const Balances& figures) {
    if (figures.wallet)
        if (auto* gm = GlobalGameManager::instance) gm->walletBalance = *figures.wallet;
    if (data_) {
        bool changed = false;
        const std::pair<OptText PlayerGameDetails::*, const OptText*> fields[] = {
            {&PlayerGameDetails::wallet, &figures.wallet},
            {&PlayerGameDetails::mainBalance, &figures.mainBalance},
            {&PlayerGameDetails::bonus, &figures.bonus},
            {&PlayerGameDetails::winning, &figures.winning}};
        for (const auto& [field, value] : fields) {
            // With "50" held, an incoming "50" or an unset figure is skipped, so such an answer
            // causes no write to the store.
            if (!*value || (*data_).*field == *value) continue;
            (*data_).*field = *value;
            changed = true;
        }
        if (changed) SetPlayerGameData(*data_);
    }
    balancesChanged_.Notify();
}
