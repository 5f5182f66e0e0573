#pragma once
// Holds the current user record; the only way other parts change it.
#include <memory>

#include "core/player_game_details.h"
#include "engine/node.h"

class PlayerManager : public eng::Node {
  public:
    static inline PlayerManager* instance = nullptr;

    PlayerManager();
    const char* TypeName() const override { return "PlayerManager"; }

    // Loads the stored record (the scene calls this before the start decision).
    void Start();
    // The current record, or null (after logout, or when the stored one was unreadable).
    PlayerGameDetails* GetPlayerGameData() { return data_.get(); }
    void SetPlayerGameData(const PlayerGameDetails& dataToAssign);
    void DeletePlayerGameData();

  protected:
    void OnDestroy() override;

  private:
    std::unique_ptr<PlayerGameDetails> data_;
};
