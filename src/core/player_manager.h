#pragma once
// Holds the current user record; the only way other parts change it.
#include <functional>
#include <memory>
#include <string>

#include "core/player_game_details.h"
#include "engine/hooks.h"
#include "engine/node.h"

// The money figures an answer carried; one it lacks is unset.
struct Balances {
    OptText wallet, mainBalance, bonus, winning;
};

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

    // The one way the money figures change: the ones `figures` carries replace the record's
    // (the wallet total also the app-wide balance), the record is stored when one changed, and
    // every screen that follows them is told.
    void SetBalances(const Balances& figures);
    [[nodiscard]] eng::Subscription OnBalancesChanged(std::function<void()> shown) {
        return balancesChanged_.Add(std::move(shown));
    }

  protected:
    void OnDestroy() override;

  private:
    std::unique_ptr<PlayerGameDetails> data_;
    eng::Hook<void()> balancesChanged_;
};

// The signed-in user's id, "" when signed out (or with no record holder, in a test).
std::string SignedInUserId();
