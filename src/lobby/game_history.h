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
#include "kit/screen.h"

namespace ui {
class Image;
class Toggle;
class VerticalLayout;
}  // namespace ui

namespace kit {
struct Envelope;
}

class GameHistory : public kit::Screen<GameHistory> {
  public:
    GameHistory();
    const char* TypeName() const override { return "GameHistory"; }

    // --- view (set by the builder)
    eng::Node* gameHistoryPanel = nullptr;
    ui::VerticalLayout* scrollContent = nullptr;
    eng::Node* tournamentHistoryPanel = nullptr;
    ui::VerticalLayout* tournamentScrollContent = nullptr;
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

  private:
    void ShowGameTab();
    void ShowTournamentTab();
    // Rebuilds `list` from an accepted answer; shows the empty-list line otherwise.
    // `before` sees the accepted rows first.
    void Fill(ui::VerticalLayout* list, const kit::Envelope& answer,
              const std::function<void(const nlohmann::json&)>& addRow,
              const std::function<void(const nlohmann::json&)>& before = {});
    void OnGames(const kit::Envelope& answer);
    void OnTournaments(const kit::Envelope& answer);
    // `replay`: the row's match record on this device, "" for none.
    void AddGameRow(const nlohmann::json& entry, const std::filesystem::path& replay);
    void AddTournamentRow(const nlohmann::json& entry, const std::string& userId);
    eng::RoutineHandle request_;
    // The record of each game row, "" where none pairs with it.
    std::vector<std::filesystem::path> replays_;
};

std::unique_ptr<eng::Node> BuildGameHistoryScreen();
