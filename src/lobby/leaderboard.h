#pragma once
// The leaderboard (Leaderboard): players ranked by winnings for the day, the
// week or the month, one tab each, with the top three on a podium. Every tab
// shown is fetched again; nothing is kept.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/routine.h"
#include "kit/rest_call.h"
#include "kit/screen.h"

namespace ui {
class Label;
class ListTexts;
class ListView;
class Toggle;
}  // namespace ui

class Leaderboard : public kit::Screen<Leaderboard> {
  public:
    Leaderboard();
    const char* TypeName() const override { return "Leaderboard"; }

    // --- view (set by the builder)
    eng::Node* dailyParent = nullptr;
    eng::Node* weeklyParent = nullptr;
    eng::Node* monthlyParent = nullptr;
    ui::ListView* contentDaily = nullptr;
    ui::ListView* contentWeekly = nullptr;
    ui::ListView* contentMonthly = nullptr;
    ui::Toggle* dailyOptionToggle = nullptr;
    ui::Toggle* weeklyOptionToggle = nullptr;
    ui::Toggle* monthlyOptionToggle = nullptr;
    ui::Label* dailyOptionText = nullptr;
    ui::Label* weeklyOptionText = nullptr;
    ui::Label* monthlyOptionText = nullptr;
    eng::Color optionOnTextColor{0.106f, 0.078f, 0.275f, 1};
    eng::Color optionOffTextColor{1, 1, 1, 0.75f};
    ui::Label* top3Username[3] = {};
    ui::Label* top3Amount[3] = {};
    // Each podium place (medal, name, amount, block) shows only while it has an entry.
    eng::Node* podiumPlace[3] = {};
    // The list's column headings: shown only above rows.
    eng::Node* columns = nullptr;
    ui::Label* noDataText = nullptr;

    // "daily", "weekly" or "monthly": shows that tab when its toggle is on.
    void OnOptionToggleValueChanged(const std::string& toggleName);
    void OnClickCloseButton();

    // Opens on the daily tab (the builder calls it).
    void Init();

    // The row template (`scrollItem`), and a row filled for player `index` of `board`: rank,
    // name, games played and amount, in that order.
    static eng::Node* MakeScrollItem(eng::Node* content);
    static void FillScrollItem(eng::Node* row, const ui::ListTexts& board, std::size_t index);

  private:
    void ShowTab(const std::string& type);
    void OnBoard(ui::ListView* list, const kit::ReadAnswer& read);
    void ShowNoData();
    eng::RoutineHandle request_;
};

std::unique_ptr<eng::Node> BuildLeaderboardScreen();
