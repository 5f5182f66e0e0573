#pragma once
// The waiting screen (PlayerFinding) between the server's confirmation of a
// registration and the match's first table state: the player, the opponents
// as the server seats them, the prize, the room code and the countdown. The
// match client drives it through PlayerFindingListener.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/screen.h"
#include "match/match_screens.h"

namespace ui {
class Image;
class Label;
}  // namespace ui

class PlayerFinding : public kit::Screen<PlayerFinding>, public PlayerFindingListener {
  public:
    using kit::Screen<PlayerFinding>::instance;

    PlayerFinding();
    const char* TypeName() const override { return "PlayerFinding"; }

    // --- view (set by the builder)
    ui::Label* selfName = nullptr;
    ui::Image* selfImage = nullptr;
    ui::Label* opponentName = nullptr;
    ui::Image* opponentImage = nullptr;
    eng::Node* opponent3Parent = nullptr;
    ui::Label* opponent3Name = nullptr;
    ui::Image* opponent3Image = nullptr;
    eng::Node* opponent4Parent = nullptr;
    ui::Label* opponent4Name = nullptr;
    ui::Image* opponent4Image = nullptr;
    eng::Node* thirdPlayerBGParent = nullptr;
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

  private:
    void FillSlot(const nlohmann::json& entry, ui::Label* name, ui::Image* image);
};

std::unique_ptr<eng::Node> BuildPlayerFindingScreen();
