/*
 * Shows the daily, weekly or monthly ranking as a podium of the first three players above a list
 * of all of them. Each tab has a page and a list of its own, while the podium, the column headings
 * and the "No Data" line are shared. ShowTab therefore clears the shared parts and stops the
 * request under way before it sends another. OnBoard reads the answer into a board of texts, fills
 * the podium from it and hands it to the list's row callback, which keeps it alive.
 */
#include "lobby/leaderboard.h"

#include "core/game_constant.h"
#include "core/main_menu_controller.h"
#include "engine/log.h"
#include "kit/form.h"
#include "kit/list.h"
#include "kit/rest_call.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

Leaderboard::Leaderboard() : Screen("Leaderboard") {}

void Leaderboard::Init() {
    // Set without notice, as the call below opens the tab; a notice too would fetch the board
    // twice.
    if (dailyOptionToggle) dailyOptionToggle->SetIsOnWithoutNotify(true);
    OnOptionToggleValueChanged("daily");
}

void Leaderboard::OnClickCloseButton() {
    kit::PlayButtonSound();
    kit::ShowScreen(MainMenuScreens::Dashboard);
}

void Leaderboard::OnOptionToggleValueChanged(const std::string& toggleName) {
    ui::Toggle* toggle = toggleName == "daily"     ? dailyOptionToggle
                         : toggleName == "weekly"  ? weeklyOptionToggle
                         : toggleName == "monthly" ? monthlyOptionToggle
                                                   : nullptr;
    // The toggle going off reports here too and is dropped, so a switch opens one tab. An unknown
    // name finds no toggle and ends here as well.
    if (!toggle || !toggle->IsOn()) return;
    ShowTab(toggleName);
}

// `type` picks the tab and is also sent to the server: "daily" ends the address with
// "/?type=daily". A new tab's name must therefore be one the server knows.
void Leaderboard::ShowTab(const std::string& type) {
    kit::PlayButtonSound();
    struct Tab {
        const char* type;
        eng::Node* page;
        ui::Label* caption;
        ui::ListView* list;
    };
    const Tab tabs[3] = {{"daily", dailyParent, dailyOptionText, contentDaily},
                         {"weekly", weeklyParent, weeklyOptionText, contentWeekly},
                         {"monthly", monthlyParent, monthlyOptionText, contentMonthly}};
    ui::ListView* list = nullptr;
    for (const Tab& t : tabs) {
        const bool shown = type == t.type;
        if (t.page) t.page->SetActive(shown);
        if (t.caption) t.caption->SetColor(shown ? optionOnTextColor : optionOffTextColor);
        if (shown) list = t.list;
    }
    // The old rows go before the fetch, so after a failure the tab is empty and does not show an
    // outdated ranking.
    if (list) list->SetCount(0);
    // The podium still holds the players of the tab shown before; its places stay hidden until
    // OnBoard has new ones.
    for (int i = 0; i < 3; ++i) {
        if (top3Username[i]) top3Username[i]->SetText("");
        if (top3Amount[i]) top3Amount[i]->SetText("");
        if (podiumPlace[i]) podiumPlace[i]->SetActive(false);
    }
    if (columns) columns->SetActive(false);
    // Only the tab on view may fill the shared podium: a slower answer for the
    // tab shown before is dropped.
    StopRoutine(request_);
    // Comes after StopRoutine, so that even when nothing can be sent, an older answer cannot fill
    // this tab.
    if (!kit::CanSend()) return ShowNoData();
    // The list is captured with the request, so the rows go to the page they were asked for.
    request_ = kit::FetchList(
        this, GameConstant::GAME_URLS[L_RequestType::UserLeaderboard] + "/?type=" + type,
        [this, list](const kit::ReadAnswer& read) { OnBoard(list, read); }, "leaderboard");
}

// Reached when nothing can be sent, when the answer fails or has the wrong form, and when the
// board is empty.
void Leaderboard::ShowNoData() {
    if (!noDataText) return;
    noDataText->SetText("No Data");
    noDataText->SetActive(true);
}

void Leaderboard::OnBoard(ui::ListView* list, const kit::ReadAnswer& read) {
    // The players are read as the answer is; a list with anything but players is no board.
    auto board = std::make_shared<ui::ListTexts>(4);
    bool players = true;
    const auto text = [](const json& e, const char* m) {
        return js::MemberText(e, m).value_or("");
    };
    const kit::DataEntries entries{
        [&](const json& e) {
            if (!e.is_object()) {
                // One entry that is no object refuses the whole board; the flag is checked after
                // the read.
                players = false;
                return;
            }
            // Four texts make a player: rank, name, games and amount. The podium reads columns 1
            // and 3 and FillScrollItem all four, so the order here must match both.
            for (const std::string& t : {text(e, "rank"), text(e, "name"), text(e, "gamePlayed"),
                                         kit::Rupees(text(e, "amount"))})
                board->Add(t);
        },
        [&] {
            *board = ui::ListTexts(4);
            // A fresh start forgets a bad entry of the pass before, along with its players.
            players = true;
        }};
    const kit::Envelope answer = read(entries);
    const json* data = answer.Ok() ? answer.Data() : nullptr;
    if (!data || !data->is_array() || !players || board->Count() == 0) {
        // Logged only when "data" is there in the wrong form; a failed request or an empty board
        // shows the line without this warning.
        if (data && !data->is_array()) eng::Log::Warn("leaderboard: \"data\" is not a list");
        return ShowNoData();
    }
    if (noDataText) noDataText->SetActive(false);
    if (columns) columns->SetActive(true);
    // Places follow the order of the answer, not the rank text. With two players the third place
    // stays hidden, as ShowTab left it.
    for (std::size_t i = 0; i < 3 && i < board->Count(); ++i) {
        // The podium's boxes are narrow: a shorter cut keeps its names legible.
        if (top3Username[i]) top3Username[i]->SetOutsideText(board->At(i, 1), 14);
        if (top3Amount[i]) top3Amount[i]->SetOutsideText(board->At(i, 3));
        if (podiumPlace[i]) podiumPlace[i]->SetActive(true);
    }
    if (!list) return;
    // The callback shares ownership of the board, because rows are filled after this function has
    // returned. It is set before SetCount, so the new rows read this board and not the one before.
    list->bindRow = [board](eng::Node* row, std::size_t i) {
        row->SetName("scrollItem");
        FillScrollItem(row, *board, i);
    };
    list->SetCount(board->Count());
}

// ---------------------------------------------------------------- view

eng::Node* Leaderboard::MakeScrollItem(eng::Node* content) {
    auto* row = kit::MakeRow(content, "scrollItem", 84, th::kCard);
    // With a row of 84 and a badge of 56, the offset of 14 leaves equal space above and below.
    auto* badge = th::MakePanel(row, "RankBadge", {16, 14, 56, 56}, th::kCardLight, 28);
    auto* rankText = th::MakeOutsideLabel(badge, "rankText", "", {0, 0, 56, 56}, 26, th::kGold);
    rankText->SetBold(true);
    auto* nameText =
        th::MakeLabel(row, "nameText", "", {90, 0, 270, 84}, 28, th::kWhite, ui::TextAlign::Left);
    auto* games =
        th::MakeOutsideLabel(row, "gamesPlayedText", "", {370, 0, 110, 84}, 26, th::kMuted);
    auto* amountText = th::MakeOutsideLabel(row, "amountText", "", {480, 0, 140, 84}, 28, th::kGold,
                                            ui::TextAlign::Right);
    amountText->SetBold(true);
    for (ui::Label* l : {rankText, nameText, games, amountText}) l->SetFitWidth(true);
    return row;
}

// Finds the labels by the names MakeScrollItem gave them; the rank sits inside the badge, hence
// the path. `index` must be below the board's count.
void Leaderboard::FillScrollItem(eng::Node* row, const ui::ListTexts& board, std::size_t index) {
    row->FindAs<ui::Label>("RankBadge/rankText")->SetOutsideText(board.At(index, 0));
    row->FindAs<ui::Label>("nameText")->SetOutsideText(board.At(index, 1), th::kNameChars);
    row->FindAs<ui::Label>("gamesPlayedText")->SetOutsideText(board.At(index, 2));
    row->FindAs<ui::Label>("amountText")->SetOutsideText(board.At(index, 3));
}

namespace {

// Builds the three places blank and hidden and stores their nodes in the screen, where ShowTab
// clears them and OnBoard fills them.
void BuildPodium(Leaderboard* b, eng::Node* column) {
    auto* podium = column->Add<eng::Node>("Podium");
    ui::Place(podium, {0, 0, 640, 320});
    // Place 1 in the middle and highest, 2 at the left, 3 at the right.
    const float xs[3] = {220, 10, 430};
    const float heights[3] = {150, 110, 90};
    const eng::Color medals[3] = {th::kGold, eng::Color::Rgb(0xC0, 0xC6, 0xD0),
                                  eng::Color::Rgb(0xCD, 0x7F, 0x32)};
    for (int i = 0; i < 3; ++i) {
        // The blocks stand on a common floor at 320: heights 150, 110 and 90 give tops at 170, 210
        // and 230.
        const float top = 320 - heights[i];
        const char* medalEmoji[3] = {"\xF0\x9F\xA5\x87", "\xF0\x9F\xA5\x88", "\xF0\x9F\xA5\x89"};
        auto* place = podium->Add<eng::Node>("Place" + std::to_string(i + 1));
        // Each place spans the whole podium, so its parts use the podium's coordinates, and hiding
        // the place hides medal, name, amount and block together.
        ui::Place(place, {0, 0, 640, 320});
        place->SetActive(false);
        b->podiumPlace[i] = place;
        // Medal, name and amount are placed upward from the block's top. For place 1 with its top
        // at 170, the medal starts at 10, the name at 84 and the amount at 124; a block higher
        // than 160 would push the medal out of the podium.
        th::MakeLabel(place, "Medal" + std::to_string(i + 1), medalEmoji[i],
                      {xs[i] + 60, top - 160, 80, 76}, 60);
        const std::string idx = "[" + std::to_string(i) + "]";
        b->top3Username[i] = th::MakeLabel(place, "top3Username" + idx, "",
                                           {xs[i], top - 86, 200, 40}, 26, th::kWhite);
        b->top3Username[i]->SetBold(true);
        b->top3Username[i]->SetFitWidth(true);
        b->top3Amount[i] =
            th::MakeLabel(place, "top3Amount" + idx, "", {xs[i], top - 46, 200, 40}, 26, medals[i]);
        b->top3Amount[i]->SetFitWidth(true);
        auto* block = th::MakePanel(place, "Block" + std::to_string(i + 1),
                                    {xs[i], top, 200, heights[i]}, th::kCard, 18);
        block->SetBorder(ui::Faded(medals[i], 0.8f), 3);
        th::MakeLabel(block, "Rank", std::to_string(i + 1), {0, 0, 200, heights[i]}, 64, medals[i])
            ->SetBold(true);
    }
}

}  // namespace

std::unique_ptr<eng::Node> BuildLeaderboardScreen() {
    auto screen = kit::MakeScreen<Leaderboard>();
    Leaderboard* b = screen.get();
    kit::Form form{[b](const std::string&) { b->OnClickCloseButton(); }};
    ui::MakeBackground(b);
    form.Header(b, "close", "LEADERBOARD");

    auto* group = b->Add<ui::ToggleGroup>("OptionToggles");
    // Holds the addresses of the screen's members, so the loop below can store each tab's widgets
    // in the fields that ShowTab reads.
    struct TabSpec {
        const char* type;
        const char* caption;
        ui::Toggle** toggle;
        ui::Label** text;
        eng::Node** page;
        ui::ListView** list;
    };
    const TabSpec specs[3] = {
        {"daily", "DAILY", &b->dailyOptionToggle, &b->dailyOptionText, &b->dailyParent,
         &b->contentDaily},
        {"weekly", "WEEKLY", &b->weeklyOptionToggle, &b->weeklyOptionText, &b->weeklyParent,
         &b->contentWeekly},
        {"monthly", "MONTHLY", &b->monthlyOptionToggle, &b->monthlyOptionText, &b->monthlyParent,
         &b->contentMonthly},
    };
    const char* pageNames[3] = {"dailyParent", "weeklyParent", "monthlyParent"};
    const char* listNames[3] = {"contentDaily", "contentWeekly", "contentMonthly"};
    // The tabs, the podium, the headings and the lists stack below the header; the lists take
    // the height the rest leaves.
    auto* column = form.Column(b, kit::kHeaderH + 16);
    auto* tabs = form.Row(column, "Tabs", 66, 8);
    BuildPodium(b, column);
    b->columns = column->Add<eng::Node>("Columns");
    ui::Place(b->columns, {0, 0, 640, 30});
    b->columns->SetActive(false);
    // The headings repeat the columns of MakeScrollItem: names from 90, games from 370 and amounts
    // from 480, the last ending at 620. Moving a column means changing both.
    th::MakeLabel(b->columns, "ColumnRank", "RANK", {16, 0, 100, 30}, 20, th::kMuted,
                  ui::TextAlign::Left);
    th::MakeLabel(b->columns, "ColumnPlayer", "PLAYER", {90, 0, 200, 30}, 20, th::kMuted,
                  ui::TextAlign::Left);
    th::MakeLabel(b->columns, "ColumnGames", "GAMES", {370, 0, 110, 30}, 20, th::kMuted);
    th::MakeLabel(b->columns, "ColumnWon", "WON", {480, 0, 140, 30}, 20, th::kMuted,
                  ui::TextAlign::Right);
    auto* pages = column->Add<eng::Node>("Pages");
    ui::Place(pages, {0, 0, 640, 670});
    column->fill = pages;
    column->fillMin = 200;
    for (int i = 0; i < 3; ++i) {
        const TabSpec& s = specs[i];
        auto* t = th::MakeTab(tabs, std::string(s.type) + "OptionToggle", s.caption,
                              {0, 0, 208, 66}, group);
        auto* caption = dynamic_cast<ui::Label*>(t->Child("Label"));
        caption->SetName(std::string(s.type) + "OptionText");
        // All captions start in the off colour; ShowTab colours the chosen one.
        caption->SetColor(b->optionOffTextColor);
        // The on/off flag is not needed, since OnOptionToggleValueChanged asks the toggle itself.
        t->onValueChanged([b, type = std::string(s.type)](const std::string&, bool) {
            b->OnOptionToggleValueChanged(type);
        });
        *s.toggle = t;
        *s.text = caption;
        auto* page = pages->Add<eng::Node>(pageNames[i]);
        ui::Stretch(page);
        // Hidden until ShowTab picks a page, since the three lie on top of one another.
        page->SetActive(false);
        *s.page = page;
        *s.list = th::MakeList(page, listNames[i], {0, 0, 640, 670}, 84, 10);
        (*s.list)->makeRow = &Leaderboard::MakeScrollItem;
        ui::Stretch(*s.list);
    }
    // With nothing to rank, the podium and the headings go and the line stands alone in the
    // middle, under a trophy.
    b->noDataText = th::MakeEmptyNote(b, "noDataText", "No Data", 670, "\xF0\x9F\x8F\x86");
    // Comes last: Init opens the daily tab through the toggle, page and list set above, and
    // without the toggle it would do nothing.
    b->Init();
    return screen;
}
