#pragma once
// Stores the user record as JSON in the device's key-value store.
#include <memory>
#include <string>

#include "core/player_game_details.h"

enum class PrefsKey { PlayerGameData = 0, RoomData = 1 };
const char* PrefsKeyName(PrefsKey key);

class PrefsManager {
  public:
    static void SetPlayerGameData(const PlayerGameDetails& dataToAssign);
    static void DeletePlayerData();
    // A new record from the store; null when the stored value cannot be read
    // (the value is then kept aside for inspection and the app starts signed out).
    static std::unique_ptr<PlayerGameDetails> GetPlayerData();

    // The stored JSON text for a record: one member per field, in field order.
    static std::string ToJson(const PlayerGameDetails& d);
    // Parses stored text as GetPlayerData does: the listed members as text (a
    // number, flag, object or array as its JSON text as stored); null only when
    // the text is no JSON object.
    static std::unique_ptr<PlayerGameDetails> FromJson(const std::string& text);
};
