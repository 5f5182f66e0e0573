#pragma once
// The tournament list (Tournaments): upcoming tournaments to register for, the
// player's registrations to join, and finished ones, each list rebuilt from the
// tournament server's "tourneyList". A row of a tournament that has not started
// counts down to its start on the server's clock.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/math.h"
#include "engine/routine.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "tournament/tournament_selected.h"
#include "tournament/tournament_time.h"
#include "ui/texts.h"

namespace ui {
class Button;
class Image;
class Label;
class ListView;
class ScrollView;
class Toggle;
class VerticalLayout;
}  // namespace ui

// A button picture: the shading of a row's button.
struct TournamentButtonSprite {
    eng::Color top, bottom;
};

// One row of a list.
class TournamentsItem : public eng::Node {
  public:
    enum class callFromEnum { upcoming = 0, registered = 1, finished = 2 };

    explicit TournamentsItem(std::string name) : eng::Node(std::move(name)) {}
    const char* TypeName() const override { return "TournamentsItem"; }

    ui::Label* tournyNameTMP = nullptr;
    ui::Label* playersTMP = nullptr;
    ui::Label* playersOutOfTMP = nullptr;
    ui::Label* amountTMP = nullptr;
    ui::Label* enterAmountTMP = nullptr;
    ui::Label* startsLabel = nullptr;
    ui::Label* startsTMP = nullptr;
    ui::Label* regButtonTMP = nullptr;
    ui::Label* durationTMP = nullptr;
    ui::Button* regButton = nullptr;
    ui::Button* regButtonImage = nullptr;  // the button draws its own picture

    std::string id;
    std::string callFrom;  // "upcoming", "registered" or "finished"
    std::string gameTypeId;
    TournamentSelected tournamentSelected;  // registered rows
    // "REGISTERED" on the card's top edge, for a tournament the player is registered in.
    eng::Node* registeredBadge = nullptr;

    // Counts `totalSeconds` real seconds down from the server's time to the start, in
    // `startsTMPTemp`; then the button loses its tap action and the label empties.
    void TimerStart(tournament::Instant tournDateTime, std::int32_t totalSeconds,
                    ui::Label* startsTMPTemp, tournament::Instant serverCurrentTime);
    // The same countdown taken up on its way: `seconds` left, the first of them `firstWait`
    // long (a row that comes into view while its tournament counts down).
    void ResumeTimer(tournament::Instant tournDateTime, std::int64_t seconds,
                     ui::Label* startsTMPTemp, tournament::Instant serverCurrentTime,
                     double firstWait);

  private:
    eng::Routine TournamentStartTimer(tournament::Instant start, std::int64_t seconds,
                                      ui::Label* label, tournament::Instant current,
                                      double firstWait);
};

// What a row shows, worked out once from its entry when the list comes; the list fills a row
// from it whenever the row comes into view.
struct TournamentRow {
    std::string id, callFrom, gameTypeId;
    TournamentSelected tournamentSelected;
    std::string name, playersOutOf, amount;
    ui::AppText players, enterAmount;  // the app's words around the server's figures
    // The button's text and picture by status; null keeps the template's.
    std::string buttonText;
    const TournamentButtonSprite* sprite = nullptr;
    // The caption over the countdown; null keeps the template's "STARTS".
    const char* caption = nullptr;
    bool interactable = true;
    bool registeredBadge = false;  // the player is registered in it
    enum class Tap { none, registration, join } tap = Tap::none;
    // A start `seconds` ahead (at least 1 when it counts down) of the server's clock `now` as
    // it was when the list came, at `arrivedAt` on the real clock.
    std::int64_t seconds = 0;
    tournament::Instant start{}, now{};
    double arrivedAt = 0;
};

class Tournaments : public kit::Screen<Tournaments> {
  public:
    Tournaments();
    const char* TypeName() const override { return "Tournaments"; }

    // --- view (set by the builder)
    ui::Label* mainBalanceText = nullptr;
    ui::Toggle* upcomingToggle = nullptr;
    ui::Toggle* joinedToggle = nullptr;
    ui::Toggle* finishedToggle = nullptr;
    ui::Toggle* allToggle = nullptr;
    ui::Toggle* players2Toggle = nullptr;
    ui::Toggle* players4Toggle = nullptr;
    ui::Toggle* singleWinnerToggle = nullptr;
    ui::Toggle* multiWinnerToggle = nullptr;
    ui::ScrollView* upcomingScrollView = nullptr;
    ui::ScrollView* joinedScrollView = nullptr;
    ui::ScrollView* finishedScrollView = nullptr;
    // The three lists (the same objects as the scroll views); each one's rows hang under its
    // content, named upcomingContent, joinedContent and finishedContent.
    ui::ListView* upcomingContent = nullptr;
    ui::ListView* joinedContent = nullptr;
    ui::ListView* finishedContent = nullptr;
    ui::Label* noTournamentText = nullptr;
    TournamentButtonSprite registerSprite{}, joinSprite{}, finishSprite{};
    eng::Node* topParent = nullptr;
    eng::Node* bottomParent = nullptr;
    eng::Node* waitingParent = nullptr;
    ui::Label* waitingParentMsgText = nullptr;
    // A tournament the player registered for has started: its name and JOIN, over the list.
    eng::Node* startedPrompt = nullptr;
    ui::Label* startedPromptText = nullptr;
    bool isRegisterResponseSuccess = false;

    // "back", "wallet", "rules".
    void OnClickOnButton(const std::string& buttonName);
    // "upcoming", "joined", "finished", "all", "2players", "4players", "singleWinner",
    // "multiWinner": each acts only while its own tab is on.
    void OnToggleValueChanged(const std::string& toggleName);
    void OnClickCloseWaiting();
    // The started tournament's prompt: JOIN (true) or LATER.
    void OnClickStartedPrompt(bool join);

    // --- from the tournament client
    // The first argument of "tourneyList".
    void OnTournamentListStatusChange(const nlohmann::json& list);
    void PlayerAddedReturn(const std::string& msg);
    // The JSON text of the "gameError" argument list.
    void GameErrorReturn(const std::string& msg);

    void ShowWaitingScreen();
    void HideWaitingScreen();

    // What opening does (the builder calls it).
    void Init();

  protected:
    void OnDestroy() override;

  private:
    bool FilterKeeps(const nlohmann::json& entry) const;
    void ClearRows();
    // After a list has come: the empty line, in the tab's words, when the tab shown has no rows.
    void ShowEmptyNoteWithoutRows();
    void ShowList(ui::ScrollView* view);
    void ShowListOfTopTab();
    void Reload();
    TournamentRow RowFor(const nlohmann::json& entry, TournamentsItem::callFromEnum origin,
                         const std::optional<tournament::Instant>& now,
                         const TournamentSelected* registration) const;
    // The row template, and a row filled for one of a list's rows.
    static eng::Node* MakeItem(eng::Node* content);
    void FillItem(TournamentsItem* item, const TournamentRow& row);
    // The lists' rows: upcoming, registered, finished.
    std::vector<TournamentRow> rows_[3];
    friend std::unique_ptr<eng::Node> BuildTournamentsScreen();
    void Register(const std::string& tournamentId);
    void Join(const TournamentSelected& ts);
    // The prompt for the first running tournament of the player's that was not put aside.
    void OfferStartedTournament(const nlohmann::json& list);
    // While a registration's start lies ahead, the list is asked again once it is due, so the
    // prompt comes when the tournament runs (the server does not tell of its own accord).
    void WatchForStart(const nlohmann::json& list, const std::optional<tournament::Instant>& now);
    eng::Routine AskAgainAt(double realSeconds);
    std::optional<TournamentSelected> started_;
    eng::RoutineHandle watch_;

    kit::RestCall balance_;
};

std::unique_ptr<eng::Node> BuildTournamentsScreen();
