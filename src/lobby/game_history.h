#pragma once
// The history screen (GameHistory): the signed-in user's past classic and
// quick games on one tab, their past tournaments on the other. Every tab
// shown is fetched again; a failed fetch keeps the rows of the last good one.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "ui/list_view.h"

namespace ui {
class Image;
class Toggle;
}  // namespace ui

class GameHistory : public kit::Screen<GameHistory> {
  public:
    GameHistory();
    const char* TypeName() const override { return "GameHistory"; }

    // --- view (set by the builder)
    eng::Node* gameHistoryPanel = nullptr;
    ui::ListView* scrollContent = nullptr;
    eng::Node* tournamentHistoryPanel = nullptr;
    ui::ListView* tournamentScrollContent = nullptr;
    ui::Toggle* gameHistoryToggle = nullptr;
    ui::Toggle* tournamentHistoryToggle = nullptr;
    eng::Node* noDataTextObject = nullptr;

    // "gameHistory" or "tournamentHistory": shows that tab when its toggle is on.
    void OnOptionToggleValueChanged(const std::string& toggleName);
    void OnClickClose();

    // Opens on the game tab (the builder calls it).
    void Init();

    // Row backgrounds: translucent, and opaque for a tournament the user won.
    static constexpr float kRowAlpha = 0.45f;

    // The row templates (`gameHistoryItem`, `tournamentHistoryItem`).
    static eng::Node* MakeGameRow(eng::Node* content);
    static eng::Node* MakeTournamentRow(eng::Node* content);

  private:
    void ShowGameTab();
    void ShowTournamentTab();
    // Reads an answer's entries as they come (`each`; `reset` starts over), and once it is
    // accepted makes them `list`'s rows (`commit`, which says how many). A failed fetch, or an
    // entry that is no object, keeps the rows of the last good one. The empty-list line shows
    // without rows.
    void Fill(ui::ListView* list, const kit::ReadAnswer& read,
              const std::function<void(const nlohmann::json&)>& each,
              const std::function<void()>& reset, const std::function<std::size_t()>& commit);
    void OnGames(const kit::ReadAnswer& read);
    void OnTournaments(const kit::ReadAnswer& read);
    void FillGameRow(eng::Node* row, std::size_t index);
    void FillTournamentRow(eng::Node* row, std::size_t index);
    eng::RoutineHandle request_;
    // The rows' texts as the server sent them (dates are turned into the row's form when the row
    // shows): a game's type, fee, winnings and date; a tournament's title, fee, prize, winner and
    // date. Then what else a row has.
    ui::ListTexts games_{4}, tournaments_{5};
    struct GameMarks {
        bool anyWin = false;
        bool replayGone = false;  // the record went or broke since the list came
        int replay = -1;          // the match's record on this device in replays_, -1 for none
    };
    std::vector<GameMarks> gameMarks_;
    std::vector<std::filesystem::path> replays_;
    std::vector<char> tournamentsWon_;  // by the signed-in user
    friend std::unique_ptr<eng::Node> BuildGameHistoryScreen();
};

std::unique_ptr<eng::Node> BuildGameHistoryScreen();
