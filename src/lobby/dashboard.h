#pragma once
// The home screen after login (Dashboard): greets the user, shows the balance,
// the players online and one card per game mode the server offers, and leads
// to every other area. Every creation refreshes the cards, the online count
// and the user's record from the server.
#include <memory>
#include <string>

#include "kit/screen.h"

namespace ui {
class Animator;
class Button;
class Image;
class Label;
}  // namespace ui
class UIAnimation;

namespace kit {
struct Envelope;
}

class Dashboard : public kit::Screen<Dashboard> {
  public:
    Dashboard();
    const char* TypeName() const override { return "Dashboard"; }

    // --- view (set by the builder)
    ui::Label* nameText = nullptr;
    ui::Label* mainBalanceText = nullptr;
    // The game-mode cards. Their first child holds the labels: 0 name, 2 description, 3 id.
    eng::Node* classicLudoObj = nullptr;
    eng::Node* quickLudoObj = nullptr;
    eng::Node* tournamentsObj = nullptr;
    eng::Node* bottomPanel = nullptr;
    // Shown in the cards' place while no game type has come, with a way to ask again.
    eng::Node* noGamesParent = nullptr;
    ui::Label* noGamesText = nullptr;
    ui::Button* retryButton = nullptr;
    ui::Animator* logoBG = nullptr;
    ui::Image* profilePic = nullptr;
    ui::Label* onlinePlayersText = nullptr;
    UIAnimation* uiAnimation = nullptr;
    // The KYC chip beside the balance, showing whether KYC is complete.
    ui::Button* kycButton = nullptr;
    void ShowKycState();
    // The record's name in `nameText` (a record without one leaves the label as it is).
    void ShowName();

    void OnClickOnButton(const std::string& buttonName);
    // Refreshes the user's record; `callFrom` is "dashboard" or "myprofile".
    void GetProfile(const std::string& callFrom);

    // The creation steps (the builder calls it once the view is wired).
    void Init();

    // The bar's resting place once it has slid in.
    static constexpr float kBottomPanelY = 75;

  private:
    void OnGameTypes(const kit::Envelope& answer);
    void OnPlayerCount(const kit::Envelope& answer);
    void OnProfile(const std::string& callFrom, const kit::Envelope& answer);
    void StartCardAnimation();
    // False when nothing can be asked (no REST client).
    bool RequestGameTypes();
    std::string CardId(eng::Node* card) const;
};

std::unique_ptr<eng::Node> BuildDashboardScreen();
