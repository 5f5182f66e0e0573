#pragma once
// The game selection screen (QuickLudoSelection) for classic and quick Ludo:
// lists the entry fees the server offers, lets the user pick one and a token
// colour, finds the game on the server and hands the match client what it
// needs to register. Opening it switches the match client on, so the
// connection is being set up while the user chooses.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "match/match_screens.h"

namespace ui {
class Button;
class Label;
class ListView;
class Toggle;
class ToggleGroup;
}  // namespace ui

class QuickLudoSelection : public kit::Screen<QuickLudoSelection>, public GameSelectionListener {
  public:
    using kit::Screen<QuickLudoSelection>::instance;

    QuickLudoSelection();
    const char* TypeName() const override { return "QuickLudoSelection"; }

    MatchMode mode = MatchMode::None;
    std::string gameTypeId;
    std::string gameVarientId, gameAmount;

    // --- view (set by the builder)
    ui::Label* mainBalanceText = nullptr;
    ui::Label* titleText = nullptr;
    ui::Label* info1Text = nullptr;
    // The fee list; each item is a toggle whose first child holds label 1 (the fee) and
    // label 2 (the variant id, hidden), named by the variant's place in the server's list.
    ui::ListView* amountItemContent = nullptr;
    ui::ToggleGroup* amountItemToggleGroup = nullptr;
    ui::ToggleGroup* gotiColorToggleGroup = nullptr;
    ui::Button* playButton = nullptr;
    ui::Label* errorTMP = nullptr;

    void OnClickOnButton(const std::string& buttonName);

    // --- GameSelectionListener
    void OnPlayerAddedReceived() override;
    void OnGameError(const std::string& message) override;
    void PrepareMode(MatchMode mode, const std::string& gameTypeId) override;

    // What opening does at once: the balance and the match client (the builder calls it).
    void Init();
    // The creation step, run on the first frame, after the opener has set the mode.
    void Start();

    static constexpr const char* kClassicTitle = "CLASSIC LUDO";
    static constexpr const char* kClassicInfo = "IN CLASSIC LUDO, TAKE YOUR 4 GOTIS/\nPAWNS HOME";
    static constexpr const char* kQuickTitle = "QUICK LUDO";
    static constexpr const char* kQuickInfo = "IN QUICK LUDO, TAKE ONLY 2 GOTIS/\nPAWNS HOME";

  protected:
    void OnDestroy() override;

  private:
    eng::Routine StartOnFirstFrame();
    void OnVariants(const kit::Envelope& answer);
    void Play();
    void OnGame(const kit::Envelope& answer, MatchMode chosen, const std::string& colourName);
    void Close();
    void ShowError(const char* text);  // one of the app's texts
    kit::RestCall lookup_;
    kit::RestCall balance_;
    // One active variant: its place in the server's list, its fee ("₹" and the value) and id.
    struct Fee {
        std::string name, value, id;
        std::string players;  // the table's seats, when the variant says ("" otherwise)
    };
    std::vector<Fee> fees_;
    // The fee chosen, kept here: its row may be scrolled away and show another fee meanwhile.
    std::size_t chosen_ = static_cast<std::size_t>(-1);
    // The fee item template, and an item filled for a fee.
    eng::Node* MakeFeeItem(eng::Node* content);
    void FillFeeItem(ui::Toggle* item, std::size_t index);
    friend std::unique_ptr<eng::Node> BuildQuickLudoSelectionScreen();
};

std::unique_ptr<eng::Node> BuildQuickLudoSelectionScreen();
