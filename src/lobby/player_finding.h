#pragma once
// The waiting screen (PlayerFinding) between the server's confirmation of a
// registration and the match's first table state: the player, the opponents
// as the server seats them, the prize, the room code and the countdown. The
// match client drives it through PlayerFindingListener.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/screen.h"
#include "lobby/finding_seats.h"
#include "match/match_screens.h"

namespace ui {
class Image;
class Label;
}  // namespace ui

class PlayerFinding : public kit::Screen<PlayerFinding>,
                      public PlayerFindingListener,
                      public lobby::FindingSeats {
  public:
    using kit::Screen<PlayerFinding>::instance;

    PlayerFinding();
    const char* TypeName() const override { return "PlayerFinding"; }

    // --- view (set by the builder)
    // The seats (selfName, opponentName, ...) come from lobby::FindingSeats.
    ui::Label* priceMoney = nullptr;
    ui::Label* roomCode = nullptr;
    eng::Node* timerObj = nullptr;
    ui::Label* timer2 = nullptr;

    void OnClickBackButton();

    // --- PlayerFindingListener
    void OnGameStart(const std::string& unixTimestampStr) override;
    void OnPlayerName(const nlohmann::json& playerNameData) override;
    void ShowCountdownTimer() override;
    void SetCountdownText(const std::string& text) override;

    // What opening does (the builder calls it).
    void Init();

  protected:
    void OnDestroy() override;
};

std::unique_ptr<eng::Node> BuildPlayerFindingScreen();
