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
#include "ui/theme.h"
#include "ui/toggle.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

namespace {

std::string UserId() {
    auto* pm = PlayerManager::instance;
    return pm && pm->GetPlayerGameData() ? TextOf(pm->GetPlayerGameData()->userId) : "";
}

// The rows of an accepted answer: "data" as a list of objects, else null.
const json* Rows(const kit::Envelope& answer) {
    const json* data = answer.Ok() ? answer.Data() : nullptr;
    if (!data || !data->is_array()) return nullptr;
    for (const json& e : *data)
        if (!e.is_object()) return nullptr;
    return data;
}

std::string Text(const json& e, const char* member) {
    return js::MemberText(e, member).value_or("");
}

// An amount the server left out shows as a dash rather than a bare rupee sign.
std::string Money(const json& e, const char* member) {
    const std::string t = Text(e, member);
    return t.empty() ? "-" : kit::Rupees(t);
}

// A date as the server sent it when it cannot be read.
std::string DateText(const json& e, const char* member, bool local) {
    const std::string raw = Text(e, member);
    auto shown = kit::FormatServerTime(raw, local ? kit::DeviceZone() : kit::UtcZone());
    if (!shown) {
        if (!raw.empty()) eng::Log::Warn("history: unreadable date \"", raw, "\"");
        return raw;
    }
    return *shown;
}

}  // namespace

GameHistory::GameHistory() : Screen("GameHistory") {}

void GameHistory::Init() {
    if (gameHistoryToggle) gameHistoryToggle->SetIsOnWithoutNotify(true);
    OnOptionToggleValueChanged("gameHistory");
}

void GameHistory::OnClickClose() {
    kit::PlayButtonSound();
    kit::DestroyScreen(MainMenuScreens::GameHistory);
}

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
    request_ = kit::Fetch(
        this, GameConstant::GAME_URLS[L_RequestType::GameHistory],
        [this](const kit::Envelope& answer) { OnGames(answer); }, "history");
}

void GameHistory::ShowTournamentTab() {
    if (tournamentHistoryPanel) tournamentHistoryPanel->SetActive(true);
    if (gameHistoryPanel) gameHistoryPanel->SetActive(false);
    StopRoutine(request_);
    request_ = kit::Fetch(
        this,
        GameConstant::GAME_URLS[L_RequestType::TournamentHistory] +
            "?userId=" + net::EncodeQueryValue(UserId()),
        [this](const kit::Envelope& answer) { OnTournaments(answer); }, "history");
}

void GameHistory::Fill(ui::VerticalLayout* list, const kit::Envelope& answer,
                       const std::function<void(const json&)>& addRow,
                       const std::function<void(const json&)>& before) {
    const json* rows = Rows(answer);
    // A failed fetch keeps the rows of the last good one under the empty-list line.
    if (rows) kit::ClearChildren(list);
    if (rows && before) before(*rows);
    const bool none = !rows || rows->empty();
    if (!none)
        for (const json& e : *rows) addRow(e);
    if (noDataTextObject) noDataTextObject->SetActive(none);
}

void GameHistory::OnGames(const kit::Envelope& answer) {
    std::size_t next = 0;
    Fill(
        scrollContent, answer,
        [this, &next](const json& e) {
            AddGameRow(e, next < replays_.size() ? replays_[next] : std::filesystem::path());
            ++next;
        },
        [this](const json& rows) {
            // The rows whose match this device recorded offer its replay.
            std::vector<history_replay::RowKey> keys;
            for (const json& e : rows) keys.push_back(history_replay::KeyOf(e));
            const auto records = history_replay::LocalRecords();
            replays_.assign(rows.size(), {});
            const auto pairs = history_replay::Pair(keys, records, UserId());
            for (std::size_t i = 0; i < pairs.size(); ++i)
                if (pairs[i] >= 0) replays_[i] = records[static_cast<std::size_t>(pairs[i])].file;
        });
}

void GameHistory::OnTournaments(const kit::Envelope& answer) {
    const std::string self = UserId();
    Fill(tournamentScrollContent, answer,
         [this, &self](const json& e) { AddTournamentRow(e, self); });
}

// ---------------------------------------------------------------- rows

void GameHistory::AddGameRow(const json& e, const std::filesystem::path& replay) {
    if (!scrollContent) return;
    constexpr float h = 110;
    // A row with a replay is taller: its button sits on a line of its own below the game.
    auto* row = kit::MakeRow(scrollContent, "gameHistoryItem", replay.empty() ? h : h + 50,
                             ui::Faded(th::kCardLight, kRowAlpha));
    // Children 1 to 4 are the row's labels; 0 is the die on the left.
    auto* die = th::MakePanel(row, "Icon", {18, 21, 68, 68}, th::kWhite, 16);
    const eng::Vec2 pips[5] = {{14, 14}, {40, 14}, {27, 27}, {14, 40}, {40, 40}};
    for (const auto& p : pips)
        th::MakePanel(die, "Pip", {p.x, p.y, 14, 14}, eng::Color::Rgb(0x1B, 0x14, 0x46), 7);
    auto* type = th::MakeOutsideLabel(row, "gameType",
                                      js::PathText(e, {"game", "game_type", "name"}).value_or(""),
                                      {104, 18, 290, 40}, 28, th::kWhite, ui::TextAlign::Left);
    type->SetBold(true);
    type->SetFitWidth(true);
    const std::string bet = Money(e, "betAmount");
    const std::string won = Money(e, "winAmount");
    const bool anyWin = !Text(e, "winAmount").empty() && Text(e, "winAmount") != "0";
    // Created in child order: fee (2), winnings (3), date (4); captions after them.
    auto* fee =
        th::MakeOutsideLabel(row, "betAmount", bet, {400, h / 2 - 8, 110, 40}, 28, th::kWhite);
    fee->SetBold(true);
    auto* win = th::MakeOutsideLabel(row, "winAmount", won, {516, h / 2 - 8, 110, 40}, 28,
                                     anyWin ? eng::Color::Rgb(0x4C, 0xD9, 0x64) : th::kMuted);
    win->SetBold(true);
    fee->SetFitWidth(true);
    win->SetFitWidth(true);
    th::MakeOutsideLabel(row, "createdAt", DateText(e, "createdAt", true), {104, 60, 300, 32}, 22,
                         th::kMuted, ui::TextAlign::Left);
    th::MakeLabel(row, "EntryCaption", "ENTRY", {400, h / 2 - 34, 110, 26}, 19, th::kMuted);
    th::MakeLabel(row, "WonCaption", "WON", {516, h / 2 - 34, 110, 26}, 19, th::kMuted);
    if (!replay.empty()) {
        auto* button = th::MakeButton(row, "replay", "WATCH REPLAY", {104, h - 6, 220, 44});
        button->SetOnClick([replay, button] {
            kit::PlayButtonSound();
            if (HistoryReplay::Open(replay)) return;
            // The record went or broke since the list was made.
            button->SetInteractable(false);
            if (auto* caption = dynamic_cast<ui::Label*>(button->Child("Text")))
                caption->SetText("CANNOT PLAY");
        });
    }
}

void GameHistory::AddTournamentRow(const json& e, const std::string& userId) {
    if (!tournamentScrollContent) return;
    constexpr float h = 140;
    auto* row = kit::MakeRow(tournamentScrollContent, "tournamentHistoryItem", h,
                             ui::Faded(th::kCardLight, kRowAlpha));
    // Children 0 to 4: title, entry fee, prize, winner, date.
    auto* title = th::MakeOutsideLabel(row, "title", Text(e, "title"), {24, 14, 366, 40}, 28,
                                       th::kGold, ui::TextAlign::Left);
    auto* fee = th::MakeOutsideLabel(row, "entryFee", Money(e, "entryFee"),
                                     {400, h / 2 - 8, 110, 40}, 28, th::kWhite);
    auto* prize = th::MakeOutsideLabel(row, "winningAmount", Money(e, "winningAmount"),
                                       {516, h / 2 - 8, 110, 40}, 28, th::kGold);
    auto* winner = th::MakeLabel(row, "winner_name", "", {64, 92, 326, 34}, 24, th::kWhite,
                                 ui::TextAlign::Left);
    winner->SetOutsideText(Text(e, "winner_name"), th::kNameChars);
    for (ui::Label* l : {title, fee, prize}) l->SetBold(true);
    for (ui::Label* l : {title, fee, prize, winner}) l->SetFitWidth(true);
    th::MakeOutsideLabel(row, "scheduledDate", DateText(e, "scheduledDate", false),
                         {24, 56, 370, 32}, 22, th::kMuted, ui::TextAlign::Left);
    th::MakeLabel(row, "Trophy", "\xF0\x9F\x8F\x86", {22, 92, 36, 34}, 24)
        ->SetActive(!Text(e, "winner_name").empty());
    th::MakeLabel(row, "EntryCaption", "ENTRY", {400, h / 2 - 34, 110, 26}, 19, th::kMuted);
    th::MakeLabel(row, "PrizeCaption", "PRIZE", {516, h / 2 - 34, 110, 26}, 19, th::kMuted);
    if (!userId.empty() && Text(e, "winnerId") == userId) {
        eng::Color c = row->Color();
        c.a = 1;
        row->SetColor(c);
    }
}

// ---------------------------------------------------------------- view

std::unique_ptr<eng::Node> BuildGameHistoryScreen() {
    auto screen = kit::MakeScreen<GameHistory>();
    GameHistory* g = screen.get();
    kit::Form form{[g](const std::string&) { g->OnClickClose(); }};
    ui::MakeBackground(g);
    form.Header(g, "close", "HISTORY");

    auto* group = g->Add<ui::ToggleGroup>("HistoryToggles");
    g->gameHistoryToggle = th::MakeTab(g, "gameHistoryToggle", "GAMES", {40, 136, 316, 66}, group);
    g->tournamentHistoryToggle =
        th::MakeTab(g, "tournamentHistoryToggle", "TOURNAMENTS", {364, 136, 316, 66}, group);
    for (auto* t : {g->gameHistoryToggle, g->tournamentHistoryToggle}) {
        auto* caption = dynamic_cast<ui::Label*>(t->Child("Label"));
        t->onValueChanged([g, t, caption](const std::string&, bool on) {
            if (caption) caption->SetColor(on ? th::kTextOnGold : th::kWhite);
            g->OnOptionToggleValueChanged(t == g->gameHistoryToggle ? "gameHistory"
                                                                    : "tournamentHistory");
        });
    }
    if (auto* c = dynamic_cast<ui::Label*>(g->gameHistoryToggle->Child("Label")))
        c->SetColor(th::kTextOnGold);

    // The lists take all the height below the tabs.
    g->gameHistoryPanel = g->Add<eng::Node>("gameHistoryPanel");
    ui::StretchBelow(g->gameHistoryPanel, 226, 24, 40);
    g->scrollContent =
        kit::MakeCulledList(g->gameHistoryPanel, "scrollContent", {0, 0, 640, 1030}, 12);
    ui::Stretch(g->scrollContent->Parent());
    g->tournamentHistoryPanel = g->Add<eng::Node>("tournamentHistoryPanel");
    ui::StretchBelow(g->tournamentHistoryPanel, 226, 24, 40);
    g->tournamentScrollContent = kit::MakeCulledList(
        g->tournamentHistoryPanel, "tournamentScrollContent", {0, 0, 640, 1030}, 12);
    ui::Stretch(g->tournamentScrollContent->Parent());
    g->tournamentHistoryPanel->SetActive(false);

    g->noDataTextObject =
        th::MakeEmptyNote(g, "noDataTextObject", "No history yet", 670, "\xF0\x9F\x93\x9C");
    g->Init();
    return screen;
}
