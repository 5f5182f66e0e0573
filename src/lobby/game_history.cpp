/*
 * Fetches the signed-in user's past games and tournaments and shows each kind as a list on its own
 * tab. BuildGameHistoryScreen makes the widgets, hooks up the row callbacks and calls Init, which
 * opens the game tab; a tab switch stops the request under way and starts another. The answer goes
 * through Fill, which gathers the entries in containers local to the handler and moves them into
 * the members only once the whole answer is accepted. The lists then ask for rows by index, so a
 * list's texts and marks have to be replaced together, before its row count is set.
 */
#include "lobby/game_history.h"

#include "core/game_constant.h"
#include "core/main_menu_controller.h"
#include "core/player_manager.h"
#include "engine/log.h"
#include "kit/form.h"
#include "kit/list.h"
#include "kit/rest_call.h"
#include "kit/server_time.h"
#include "kit/wallet_balance.h"
#include "lobby/history_replay.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

namespace {

// A missing member becomes an empty text, so an entry still adds its full number of texts and the
// columns of later rows do not shift.
std::string Text(const json& e, const char* member) {
    return js::MemberText(e, member).value_or("");
}

// An amount the server left out shows as a dash rather than a bare rupee sign.
std::string Money(const json& e, const char* member) {
    const std::string t = Text(e, member);
    return t.empty() ? "-" : kit::Rupees(t);
}

// A date as the server sent it when it cannot be read. Turned into the row's form when the row
// comes into view, so a long history converts only the dates on screen.
std::string DateText(const std::string& raw, bool local) {
    // Games pass `local` as true and show in the device's zone; tournaments pass false and show in
    // UTC.
    auto shown = kit::FormatServerTime(raw, local ? kit::DeviceZone() : kit::UtcZone());
    if (!shown) {
        // An empty date is no news and stays blank without a log line. An unreadable one is logged
        // at each filling of its row, since the conversion runs there.
        if (!raw.empty()) eng::Log::Warn("history: unreadable date \"", raw, "\"");
        return raw;
    }
    return *shown;
}

}  // namespace

GameHistory::GameHistory() : Screen("GameHistory") {}

void GameHistory::Init() {
    // Set without notice because the next line calls the handler itself; a notice as well would
    // fetch the list twice. The toggle has to be on first, as the handler ignores a toggle that is
    // off.
    if (gameHistoryToggle) gameHistoryToggle->SetIsOnWithoutNotify(true);
    OnOptionToggleValueChanged("gameHistory");
}

void GameHistory::OnClickClose() {
    kit::PlayButtonSound();
    kit::DestroyScreen(MainMenuScreens::GameHistory);
}

// The toggle going off reports here as well as the one going on. Testing IsOn lets only the latter
// open its tab, so a switch starts one fetch and not two.
void GameHistory::OnOptionToggleValueChanged(const std::string& toggleName) {
    if (toggleName == "gameHistory" && gameHistoryToggle && gameHistoryToggle->IsOn())
        ShowGameTab();
    else if (toggleName == "tournamentHistory" && tournamentHistoryToggle &&
             tournamentHistoryToggle->IsOn())
        ShowTournamentTab();
}

void GameHistory::ShowGameTab() {
    if (gameHistoryPanel) gameHistoryPanel->SetActive(true);
    if (tournamentHistoryPanel) tournamentHistoryPanel->SetActive(false);
    // The empty-list line is shared: only the tab on view may set it.
    StopRoutine(request_);
    // The handle is kept so that the next tab switch can stop this fetch. Until the answer comes,
    // the rows of the last good one stay on view.
    request_ = kit::FetchList(
        this, GameConstant::GAME_URLS[L_RequestType::GameHistory],
        [this](const kit::ReadAnswer& read) { OnGames(read); }, "history");
}

void GameHistory::ShowTournamentTab() {
    if (tournamentHistoryPanel) tournamentHistoryPanel->SetActive(true);
    if (gameHistoryPanel) gameHistoryPanel->SetActive(false);
    StopRoutine(request_);
    // The user id becomes part of a query string, so it is encoded: a character such as & in it
    // would otherwise start a new parameter.
    request_ = kit::FetchList(
        this,
        GameConstant::GAME_URLS[L_RequestType::TournamentHistory] +
            "?userId=" + net::EncodeQueryValue(SignedInUserId()),
        [this](const kit::ReadAnswer& read) { OnTournaments(read); }, "history");
}

void GameHistory::Fill(ui::ListView* list, const kit::ReadAnswer& read,
                       const std::function<void(const json&)>& each,
                       const std::function<void()>& reset,
                       const std::function<std::size_t()>& commit) {
    // One entry that is no object refuses the whole answer. For an object, a number and an object,
    // `each` runs twice, but the flag stays false, `commit` is not called, the old rows stay and
    // the empty-list line shows.
    bool objects = true;
    const kit::DataEntries entries{[&](const json& e) {
                                       if (e.is_object())
                                           each(e);
                                       else
                                           objects = false;
                                   },
                                   [&] {
                                       // Starting over has to clear the flag along with the
                                       // gathered rows, or a bad entry of the abandoned pass would
                                       // refuse a good one.
                                       objects = true;
                                       reset();
                                   }};
    // The entry callbacks run during this call and refer to locals here and in the caller, so
    // `objects` is final only once it returns.
    const kit::Envelope answer = read(entries);
    const json* data = answer.Ok() ? answer.Data() : nullptr;
    // A failed fetch keeps the rows of the last good one under the empty-list line.
    const bool accepted = data && data->is_array() && objects;
    // `commit` fills the members that the row callbacks index, so it has to run before SetCount
    // tells the list how many rows there are.
    const std::size_t count = accepted ? commit() : 0;
    if (accepted && list) list->SetCount(count);
    // The count is 0 both for a good answer without entries and for a refused one. The first also
    // empties the list above; the second leaves it alone.
    if (noDataTextObject) noDataTextObject->SetActive(count == 0);
}

void GameHistory::OnGames(const kit::ReadAnswer& read) {
    // Four texts make a row: type, fee, winnings and date. FillGameRow reads them back by these
    // positions, so the order of the Add calls below must match it.
    ui::ListTexts texts(4);
    std::vector<GameMarks> marks;
    // The rows whose match this device recorded offer its replay: their keys pair them.
    const auto records = history_replay::LocalRecords();
    std::vector<history_replay::RowKey> keys;
    Fill(
        scrollContent, read,
        [&](const json& e) {
            const std::string win = Text(e, "winAmount");
            for (const std::string& t :
                 {js::PathText(e, {"game", "game_type", "name"}).value_or(""),
                  Money(e, "betAmount"), Money(e, "winAmount"), Text(e, "createdAt")})
                texts.Add(t);
            // Judged on the raw text, before Money formats it: a missing amount or "0" is no win,
            // while "50" is one.
            marks.push_back({!win.empty() && win != "0"});
            // Without records no key is kept. Pair then returns an empty list, and the marks keep
            // their -1.
            if (!records.empty()) keys.push_back(history_replay::KeyOf(e));
        },
        [&] {
            texts = ui::ListTexts(4);
            marks.clear();
            keys.clear();
        },
        [&] {
            games_ = std::move(texts);
            gameMarks_ = std::move(marks);
            // The marks hold positions in `replays_`, so the two are rebuilt together; an old
            // position in a new list would open another match.
            replays_.clear();
            // When there are records, one key was added for each mark, so pairs[i] belongs to row
            // i.
            const auto pairs = history_replay::Pair(keys, records, SignedInUserId());
            for (std::size_t i = 0; i < pairs.size() && i < gameMarks_.size(); ++i)
                if (pairs[i] >= 0) {
                    // Turns a position among all records into one in the shorter `replays_`. With
                    // pairs {-1, 4, -1, 0}, row 1 gets 0 and row 3 gets 1, and `replays_` holds
                    // the files of records 4 and 0.
                    gameMarks_[i].replay = static_cast<int>(replays_.size());
                    replays_.push_back(records[static_cast<std::size_t>(pairs[i])].file);
                }
            return games_.Count();
        });
}

void GameHistory::OnTournaments(const kit::ReadAnswer& read) {
    const std::string self = SignedInUserId();
    // Five texts make a row, in the order FillTournamentRow reads them: title, fee, prize, winner
    // and date.
    ui::ListTexts texts(5);
    std::vector<char> won;
    Fill(
        tournamentScrollContent, read,
        [&](const json& e) {
            for (const std::string& t :
                 {Text(e, "title"), Money(e, "entryFee"), Money(e, "winningAmount"),
                  Text(e, "winner_name"), Text(e, "scheduledDate")})
                texts.Add(t);
            // Without the test for an empty own id, a missing user id would equal a missing
            // "winnerId" and mark the tournament as won.
            won.push_back(!self.empty() && Text(e, "winnerId") == self);
        },
        [&] {
            texts = ui::ListTexts(5);
            won.clear();
        },
        [&] {
            tournaments_ = std::move(texts);
            tournamentsWon_ = std::move(won);
            return tournaments_.Count();
        });
}

// ---------------------------------------------------------------- rows

namespace {

// A game row is 110 high, or 110 + 50 = 160 when it offers a replay.
constexpr float kGameRowH = 110, kReplayLineH = 50, kTournamentRowH = 140;

ui::Label* LabelOf(eng::Node* row, const char* name) {
    return row->FindAs<ui::Label>(name);
}

}  // namespace

// Makes the row with blank texts; FillGameRow puts in an entry's values later. It finds the labels
// and the button by name, so a name changed here has to change there too.
eng::Node* GameHistory::MakeGameRow(eng::Node* content) {
    constexpr float h = kGameRowH;
    auto* row = kit::MakeRow(content, "gameHistoryItem", h, ui::Faded(th::kCardLight, kRowAlpha));
    // Children 1 to 4 are the row's labels; 0 is the die on the left.
    auto* die = th::MakePanel(row, "Icon", {18, 21, 68, 68}, th::kWhite, 16);
    // With a die of 68 and pips of 14, the middle pip starts at (68 - 14) / 2 = 27, and 40 leaves
    // the same margin of 14 at the far edge as at the near one.
    const eng::Vec2 pips[5] = {{14, 14}, {40, 14}, {27, 27}, {14, 40}, {40, 40}};
    for (const auto& p : pips)
        th::MakePanel(die, "Pip", {p.x, p.y, 14, 14}, eng::Color::Rgb(0x1B, 0x14, 0x46), 7);
    auto* type = th::MakeOutsideLabel(row, "gameType", "", {104, 18, 290, 40}, 28, th::kWhite,
                                      ui::TextAlign::Left);
    type->SetBold(true);
    type->SetFitWidth(true);
    // Created in child order: fee (2), winnings (3), date (4); captions after them.
    auto* fee =
        th::MakeOutsideLabel(row, "betAmount", "", {400, h / 2 - 8, 110, 40}, 28, th::kWhite);
    auto* win =
        th::MakeOutsideLabel(row, "winAmount", "", {516, h / 2 - 8, 110, 40}, 28, th::kMuted);
    for (ui::Label* l : {fee, win}) {
        l->SetBold(true);
        l->SetFitWidth(true);
    }
    th::MakeOutsideLabel(row, "createdAt", "", {104, 60, 300, 32}, 22, th::kMuted,
                         ui::TextAlign::Left);
    // With h = 110 the caption starts at 21 and is 26 high, so it ends at 47, just where the fee
    // and the winnings begin.
    th::MakeLabel(row, "EntryCaption", "ENTRY", {400, h / 2 - 34, 110, 26}, 19, th::kMuted);
    th::MakeLabel(row, "WonCaption", "WON", {516, h / 2 - 34, 110, 26}, 19, th::kMuted);
    // A row with a replay is taller: its button sits on a line of its own below the game.
    th::MakeButton(row, "replay", "WATCH REPLAY", {104, h - 6, 220, 44})->SetActive(false);
    return row;
}

// May run again on a row already filled, so colour, caption and button are set for both cases and
// nothing of the former entry lingers. `index` must be below the size of `gameMarks_`.
void GameHistory::FillGameRow(eng::Node* row, std::size_t index) {
    const GameMarks& g = gameMarks_[index];
    row->SetName("gameHistoryItem");
    LabelOf(row, "gameType")->SetOutsideText(games_.At(index, 0));
    LabelOf(row, "betAmount")->SetOutsideText(games_.At(index, 1));
    auto* win = LabelOf(row, "winAmount");
    win->SetOutsideText(games_.At(index, 2));
    win->SetColor(g.anyWin ? eng::Color::Rgb(0x4C, 0xD9, 0x64) : th::kMuted);
    LabelOf(row, "createdAt")->SetOutsideText(DateText(std::string(games_.At(index, 3)), true));
    auto* button = row->FindAs<ui::Button>("replay");
    // The button spans 104 to 148, past the end of a plain row at 110. It may show only where the
    // list's heightOf gives the taller row, and both go by `replay`.
    button->SetActive(g.replay >= 0);
    button->SetInteractable(!g.replayGone);
    if (auto* caption = dynamic_cast<ui::Label*>(button->Child("Text")))
        caption->SetText(g.replayGone ? "CANNOT PLAY" : "WATCH REPLAY");
    // Keeps the index and not the reference `g`: a later answer replaces `gameMarks_`, and the
    // reference would then dangle. For the same reason the click checks the index again.
    button->SetOnClick([this, row, index] {
        kit::PlayButtonSound();
        if (index >= gameMarks_.size() || gameMarks_[index].replay < 0) return;
        if (HistoryReplay::Open(replays_[static_cast<std::size_t>(gameMarks_[index].replay)]))
            return;
        // Noted in the marks and not just on the button, so the row still says so when it is
        // filled again. The next accepted list brings fresh marks.
        gameMarks_[index].replayGone = true;
        FillGameRow(row, index);
    });
}

eng::Node* GameHistory::MakeTournamentRow(eng::Node* content) {
    constexpr float h = kTournamentRowH;
    auto* row =
        kit::MakeRow(content, "tournamentHistoryItem", h, ui::Faded(th::kCardLight, kRowAlpha));
    // Children 0 to 4: title, entry fee, prize, winner, date.
    auto* title = th::MakeOutsideLabel(row, "title", "", {24, 14, 366, 40}, 28, th::kGold,
                                       ui::TextAlign::Left);
    auto* fee =
        th::MakeOutsideLabel(row, "entryFee", "", {400, h / 2 - 8, 110, 40}, 28, th::kWhite);
    auto* prize =
        th::MakeOutsideLabel(row, "winningAmount", "", {516, h / 2 - 8, 110, 40}, 28, th::kGold);
    auto* winner = th::MakeLabel(row, "winner_name", "", {64, 92, 326, 34}, 24, th::kWhite,
                                 ui::TextAlign::Left);
    for (ui::Label* l : {title, fee, prize}) l->SetBold(true);
    for (ui::Label* l : {title, fee, prize, winner}) l->SetFitWidth(true);
    th::MakeOutsideLabel(row, "scheduledDate", "", {24, 56, 370, 32}, 22, th::kMuted,
                         ui::TextAlign::Left);
    th::MakeLabel(row, "Trophy", "\xF0\x9F\x8F\x86", {22, 92, 36, 34}, 24);
    th::MakeLabel(row, "EntryCaption", "ENTRY", {400, h / 2 - 34, 110, 26}, 19, th::kMuted);
    th::MakeLabel(row, "PrizeCaption", "PRIZE", {516, h / 2 - 34, 110, 26}, 19, th::kMuted);
    return row;
}

// Works like FillGameRow: the labels are found by the names MakeTournamentRow gave them, and each
// value is set anew.
void GameHistory::FillTournamentRow(eng::Node* row, std::size_t index) {
    const ui::ListTexts& t = tournaments_;
    row->SetName("tournamentHistoryItem");
    LabelOf(row, "title")->SetOutsideText(t.At(index, 0));
    LabelOf(row, "entryFee")->SetOutsideText(t.At(index, 1));
    LabelOf(row, "winningAmount")->SetOutsideText(t.At(index, 2));
    LabelOf(row, "winner_name")->SetOutsideText(t.At(index, 3), th::kNameChars);
    LabelOf(row, "scheduledDate")->SetOutsideText(DateText(std::string(t.At(index, 4)), false));
    // A tournament without a winner's name shows no trophy beside the blank.
    LabelOf(row, "Trophy")->SetActive(!t.At(index, 3).empty());
    // The user's own win stands out: the row's colour made fully opaque.
    if (auto* card = dynamic_cast<ui::Image*>(row)) {
        eng::Color c = card->Color();
        // Set in both cases, so a row that showed a win before goes back to 0.45 for another
        // entry.
        c.a = tournamentsWon_[index] ? 1 : kRowAlpha;
        card->SetColor(c);
    }
}

// ---------------------------------------------------------------- view

std::unique_ptr<eng::Node> BuildGameHistoryScreen() {
    auto screen = kit::MakeScreen<GameHistory>();
    GameHistory* g = screen.get();
    kit::Form form{[g](const std::string&) { g->OnClickClose(); }};
    ui::MakeBackground(g);
    form.Header(g, "close", "HISTORY");

    // The tabs, and below them the lists in all the height left.
    auto* column = form.Column(g, kit::kHeaderH + 16);
    auto* tabs = form.Row(column, "Tabs", 66, 8);
    auto* group = g->Add<ui::ToggleGroup>("HistoryToggles");
    g->gameHistoryToggle = th::MakeTab(tabs, "gameHistoryToggle", "GAMES", {0, 0, 316, 66}, group);
    g->tournamentHistoryToggle =
        th::MakeTab(tabs, "tournamentHistoryToggle", "TOURNAMENTS", {0, 0, 316, 66}, group);
    for (auto* t : {g->gameHistoryToggle, g->tournamentHistoryToggle}) {
        auto* caption = dynamic_cast<ui::Label*>(t->Child("Label"));
        // Runs for the toggle going on and for the one going off, so each recolours its own
        // caption; the handler it calls then ignores the one that is off.
        t->onValueChanged([g, t, caption](const std::string&, bool on) {
            if (caption) caption->SetColor(on ? th::kTextOnGold : th::kWhite);
            g->OnOptionToggleValueChanged(t == g->gameHistoryToggle ? "gameHistory"
                                                                    : "tournamentHistory");
        });
    }
    // Init turns this toggle on without notice, so the callback above does not run for it and its
    // caption is coloured here.
    if (auto* c = dynamic_cast<ui::Label*>(g->gameHistoryToggle->Child("Label")))
        c->SetColor(th::kTextOnGold);

    auto* panels = column->Add<eng::Node>("Panels");
    ui::Place(panels, {0, 0, 640, 1030});
    column->fill = panels;
    g->gameHistoryPanel = panels->Add<eng::Node>("gameHistoryPanel");
    ui::Stretch(g->gameHistoryPanel);
    // Given no fixed row height (0), because rows with a replay are taller; heightOf below answers
    // for each row.
    g->scrollContent = th::MakeList(g->gameHistoryPanel, "scrollContent", {0, 0, 640, 1030}, 0, 12);
    g->scrollContent->makeRow = &GameHistory::MakeGameRow;
    g->scrollContent->heightOf = [g](std::size_t i) {
        return g->gameMarks_[i].replay < 0 ? kGameRowH : kGameRowH + kReplayLineH;
    };
    g->scrollContent->bindRow = [g](eng::Node* row, std::size_t i) { g->FillGameRow(row, i); };
    ui::Stretch(g->scrollContent);
    g->tournamentHistoryPanel = panels->Add<eng::Node>("tournamentHistoryPanel");
    ui::Stretch(g->tournamentHistoryPanel);
    g->tournamentScrollContent = th::MakeList(g->tournamentHistoryPanel, "tournamentScrollContent",
                                              {0, 0, 640, 1030}, kTournamentRowH, 12);
    g->tournamentScrollContent->makeRow = &GameHistory::MakeTournamentRow;
    g->tournamentScrollContent->bindRow = [g](eng::Node* row, std::size_t i) {
        g->FillTournamentRow(row, i);
    };
    ui::Stretch(g->tournamentScrollContent);
    g->tournamentHistoryPanel->SetActive(false);

    // Belongs to the screen and not to a panel, since both tabs share it.
    g->noDataTextObject =
        th::MakeEmptyNote(g, "noDataTextObject", "No history yet", 670, "\xF0\x9F\x93\x9C");
    // Comes last because Init needs the widgets set above. The null checks would let an earlier
    // call pass quietly, without a tab opened or a list fetched.
    g->Init();
    return screen;
}
