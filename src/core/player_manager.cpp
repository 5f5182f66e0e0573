/*
 * Keeps the in-memory user record in step with the device store: Start reads it, SetPlayerGameData
 * copies and saves, DeletePlayerGameData clears both.
 */
#include "core/player_manager.h"

#include "core/prefs_manager.h"

PlayerManager::PlayerManager() : eng::Node("PlayerManager") {
    instance = this;
}

void PlayerManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerManager::Start() {
    data_ = PrefsManager::GetPlayerData();
}

void PlayerManager::SetPlayerGameData(const PlayerGameDetails& dataToAssign) {
    // Callers often pass the held record itself after changing it in place.
    if (&dataToAssign != data_.get()) data_ = std::make_unique<PlayerGameDetails>(dataToAssign);
    // data_ cannot be null here: it was either just created or is the argument itself.
    data_->password.reset();
    PrefsManager::SetPlayerGameData(*data_);
}

void PlayerManager::DeletePlayerGameData() {
    data_.reset();
    PrefsManager::DeletePlayerData();
}
