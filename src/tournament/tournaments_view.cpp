// The tournament list's view on the 720 x 1280 sheet: the header with the
// balance, the top tabs and the filter tabs (topParent), the three lists
// (bottomParent), the waiting panel; and the row template.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/player_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/form.h"
#include "kit/list.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "tournament/tournament_look.h"
#include "tournament/tournaments.h"
#include "ui/button.h"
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

namespace {

// 212 holds the lowest element, the button, which ends at 142 + 56 = 198 and leaves 14 units of
// card below it.
constexpr float kRowH = 212;

// Changes only the gradient of the enabled look. A button that is not interactable is filled with
// its disabled colour instead, whatever was painted here.
void Paint(ui::Button* b, const TournamentButtonSprite& sprite) {
    if (b) b->SetGradient(sprite.top, sprite.bottom);
}

}  // namespace

// The row template: name and table size at the top, places and prize in the
// middle, entry fee, start caption and countdown, and the button at the right.
eng::Node* Tournaments::MakeItem(eng::Node* content) {
    auto* row = content->Add<TournamentsItem>("tournyItem");
    row->rect.sizeDelta = {0, kRowH};
    auto* card = row->Add<ui::Image>("Card");
    ui::Stretch(card);
    card->SetGradient(th::kCardLight, th::kCard);
    card->SetCornerRadius(th::kCardRadius);
    card->SetBorder(th::kCardBorder, 2);

    row->tournyNameTMP = th::MakeLabel(card, "tournyNameTMP", "", {28, 16, 420, 44}, 32, th::kGold,
                                       ui::TextAlign::Left);
    row->tournyNameTMP->SetBold(true);
    row->tournyNameTMP->SetFitWidth(true);
    auto* chip = th::MakePanel(card, "PlayersChip", {456, 18, 160, 40}, {1, 1, 1, 0.12f}, 20);
    row->playersTMP = th::MakeLabel(chip, "playersTMP", "", {0, 0, 160, 40}, 22);
    row->playersTMP->SetBold(true);

    th::MakeLabel(card, "PrizeCaption", "PRIZE POOL", {28, 70, 200, 28}, 20, th::kMuted,
                  ui::TextAlign::Left);
    row->amountTMP = th::MakeLabel(card, "amountTMP", "", {28, 96, 220, 50}, 40, th::kWhite,
                                   ui::TextAlign::Left);
    row->amountTMP->SetBold(true);
    th::MakeLabel(card, "JoinedCaption", "JOINED", {250, 70, 150, 28}, 20, th::kMuted,
                  ui::TextAlign::Left);
    row->playersOutOfTMP = th::MakeLabel(card, "playersOutOfTMP", "", {250, 96, 150, 50}, 34,
                                         th::kWhite, ui::TextAlign::Left);
    row->enterAmountTMP = th::MakeLabel(card, "enterAmountTMP", "", {28, 158, 300, 36}, 24,
                                        th::kGold, ui::TextAlign::Left);

    row->startsLabel = th::MakeLabel(card, "startsLabel", "STARTS", {410, 72, 206, 28}, 20,
                                     th::kMuted, ui::TextAlign::Center);
    row->startsLabel->SetBold(true);
    row->startsTMP = th::MakeLabel(card, "startsTMP", "", {400, 100, 226, 36}, 24, th::kWhite);
    row->durationTMP = th::MakeLabel(card, "durationTMP", "", {0, 0, 10, 10}, 10);
    row->durationTMP->SetActive(false);

    row->regButton = th::MakeButton(card, "regButton", "", {430, 142, 186, 56});
    // A tag standing on the card's top edge, clear of what the card says.
    auto* badge = th::MakePanel(row, "registeredBadge", {28, -12, 190, 30},
                                eng::Color::Rgb(0x1F, 0x7A, 0x30), 15);
    badge->SetBorder(th::kWhite, 1.5f);
    th::MakeLabel(badge, "Text", "REGISTERED", {0, 0, 190, 30}, 18)->SetBold(true);
    badge->SetActive(false);
    row->registeredBadge = badge;
    row->regButtonImage = row->regButton;
    row->regButtonTMP = row->regButton->Caption();
    return row;
}

TournamentRow Tournaments::RowFor(const json& entry, TournamentsItem::callFromEnum origin,
                                  const std::optional<tournament::Instant>& now,
                                  const TournamentSelected* registration) const {
    using Origin = TournamentsItem::callFromEnum;
    const auto text = [&entry](const char* key) { return js::MemberText(entry, key).value_or(""); };
    const json* users = js::Member(entry, "registered_users");
    const std::size_t registered = users && users->is_array() ? users->size() : 0;

    TournamentRow row;
    row.id = text("id");
    row.name = text("title");
    row.players = tournament::PlayersText(text("playerType"));
    row.playersOutOf = std::to_string(registered) + "/" + text("playerSize");
    row.amount = kit::Rupees(text("winningAmount"));
    row.enterAmount = ui::Fmt("ENTRY AMOUNT {0}", {kit::Rupees(text("entryFee"))});
    row.callFrom = origin == Origin::upcoming     ? "upcoming"
                   : origin == Origin::registered ? "registered"
                                                  : "finished";

    // Button and caption by status and list.
    const std::string status = text("status");
    if (status == "0") {
        row.buttonText = "REGISTER";
        row.sprite = &registerSprite;
        if (origin != Origin::finished) row.caption = "STARTS";
        if (origin == Origin::registered) row.interactable = false;
    } else if (status == "1") {
        row.buttonText = "JOIN";
        row.sprite = &joinSprite;
        if (origin != Origin::finished) row.caption = "RUNNING";
    } else if (status == "2") {
        row.buttonText = "FINISH";
        row.sprite = &finishSprite;
        row.caption = "ENDED";
    } else if (status == "3") {
        row.buttonText = "CANCEL";
        row.sprite = &finishSprite;
        row.caption = origin == Origin::finished ? "ENDED" : "CANCEL";
    }
    if (origin == Origin::finished) return row;

    if (origin == Origin::upcoming && users && users->is_array()) {
        const std::string self = SignedInUserId();
        for (const json& r : *users)
            if (!self.empty() && js::MemberText(r, "userId") == self) {
                row.interactable = false;
                // The player sees at a glance why REGISTER does nothing.
                row.registeredBadge = true;
            }
    }
    if (origin == Origin::registered) row.registeredBadge = true;
    if (origin == Origin::registered && registration) {
        row.gameTypeId = text("gameTypeId");
        row.tournamentSelected = *registration;
    }

    // Without both date-times there is no start to count to, and nothing to tap.
    auto start = kit::ReadServerTime(text("scheduledDate"));
    if (!start || !now) {
        eng::Log::Warn("tournaments: row ", row.id, " without a readable start, no action");
        return row;
    }
    const std::int64_t seconds = tournament::WholeSecondsBetween(*now, *start);
    const bool ahead = seconds >= 1;
    if (ahead) {
        row.seconds = std::min<std::int64_t>(seconds, INT32_MAX);
        row.start = *start;
        row.now = *now;
        row.arrivedAt = eng::Engine::Get().clock().RealTime();
    }
    if (origin == Origin::upcoming && status == "0" && ahead)
        row.tap = TournamentRow::Tap::registration;
    else if (origin == Origin::registered && status == "1")
        row.tap = TournamentRow::Tap::join;
    return row;
}

void Tournaments::FillItem(TournamentsItem* item, const TournamentRow& row) {
    item->SetName("tournyItem[" + row.id + "]");
    item->id = row.id;
    item->callFrom = row.callFrom;
    item->gameTypeId = row.gameTypeId;
    item->tournamentSelected = row.tournamentSelected;
    item->tournyNameTMP->SetOutsideText(row.name);
    item->playersTMP->SetText(row.players);
    item->playersOutOfTMP->SetOutsideText(row.playersOutOf);
    item->amountTMP->SetOutsideText(row.amount);
    item->enterAmountTMP->SetText(row.enterAmount);
    item->startsTMP->SetText("");
    item->startsLabel->SetText(row.caption ? row.caption : "STARTS");
    ui::Button* b = item->regButton;
    b->SetCaption(row.buttonText);
    if (row.sprite)
        Paint(b, *row.sprite);
    else
        b->SetColors(th::kGold, th::kDisabled);  // the template's
    // The dark caption of the gold and green buttons does not read on the grey one.
    b->Caption()->SetColor(row.sprite == &finishSprite ? th::kWhite : th::kTextOnGold);
    b->SetInteractable(row.interactable);
    b->SetOnClick(nullptr);
    item->registeredBadge->SetActive(row.registeredBadge);

    // The countdown runs on the server's clock as it was when the list came, advanced by the
    // real seconds since: a row filled later takes it up where it is. Once it has ended, the
    // button does nothing.
    if (row.seconds >= 1) {
        const double elapsed = std::max(0.0, eng::Engine::Get().clock().RealTime() - row.arrivedAt);
        const auto done = static_cast<std::int64_t>(std::floor(elapsed));
        if (done >= row.seconds) return;
        item->ResumeTimer(row.start, row.seconds - done, item->startsTMP,
                          row.now + std::chrono::seconds(done),
                          static_cast<double>(done + 1) - elapsed);
    }
    if (row.tap == TournamentRow::Tap::registration)
        b->SetOnClick([this, id = row.id] { Register(id); });
    else if (row.tap == TournamentRow::Tap::join)
        b->SetOnClick([this, ts = row.tournamentSelected] { Join(ts); });
}

std::unique_ptr<eng::Node> BuildTournamentsScreen() {
    auto screen = kit::MakeScreen<Tournaments>();
    Tournaments* t = screen.get();
    kit::Form f{[t](const std::string& name) { t->OnClickOnButton(name); }};
    ui::MakeBackground(t);

    t->registerSprite = {th::kGoldLight, th::kGold};
    t->joinSprite = {eng::Color::Rgb(0x5C, 0xD6, 0x6A), eng::Color::Rgb(0x2E, 0x9D, 0x3E)};
    t->finishSprite = {th::kDisabledLight, th::kDisabled};

    // topParent: the header, the rules and the balance, and both tab groups, in a column.
    auto* top = t->Add<eng::Node>("topParent");
    ui::Stretch(top);
    t->topParent = top;
    f.Header(top, "back", "TOURNAMENTS");
    auto* column = f.Column(top, kit::kHeaderH + 12, "Tabs");
    auto* actions = f.Slot(column, "Actions", 60);
    f.Link(actions, "rules", "RULES", {0, 0, 160, 60});
    auto* wallet = f.SecondaryButton(actions, "wallet", "", {kit::kCardW - 180, 0, 180, 60});
    t->mainBalanceText = wallet->Caption();
    t->mainBalanceText->SetName("mainBalanceText");
    t->mainBalanceText->SetColor(th::kGold);
    t->mainBalanceText->SetFitWidth(true);

    auto* topTabs = top->Add<ui::ToggleGroup>("TopTabs");
    const auto wire = [t](ui::Toggle* toggle, const std::string& name) {
        toggle->onValueChanged(
            [t, name](const std::string&, bool) { t->OnToggleValueChanged(name); });
        return toggle;
    };
    auto* tabRow = f.Row(column, "TopTabRow", 66, 14);
    t->upcomingToggle = wire(
        th::MakeTab(tabRow, "upcomingToggle", "UPCOMING", {0, 0, 204, 66}, topTabs), "upcoming");
    t->joinedToggle =
        wire(th::MakeTab(tabRow, "joinedToggle", "REGISTERED", {0, 0, 204, 66}, topTabs), "joined");
    t->finishedToggle = wire(
        th::MakeTab(tabRow, "finishedToggle", "FINISHED", {0, 0, 204, 66}, topTabs), "finished");

    auto* filters = top->Add<ui::ToggleGroup>("FilterTabs");
    struct FilterTab {
        const char* node;
        const char* caption;
        const char* name;
        ui::Toggle** field;
        float width;
    };
    // "ALL" needs little room; the others get it, so no caption runs to its pill's edge.
    const FilterTab filterTabs[] = {
        {"allToggle", "ALL", "all", &t->allToggle, 84},
        {"players2Toggle", "2 PLAYERS", "2players", &t->players2Toggle, 129},
        {"players4Toggle", "4 PLAYERS", "4players", &t->players4Toggle, 129},
        {"singleWinner", "1 WINNER", "singleWinner", &t->singleWinnerToggle, 129},
        {"multiWinner", "MULTI WIN", "multiWinner", &t->multiWinnerToggle, 129}};
    auto* filterRow = f.Row(column, "FilterRow", 52, 10);
    filterRow->equalWidths = false;
    for (const FilterTab& ft : filterTabs) {
        *ft.field = wire(th::MakeTab(filterRow, ft.node, ft.caption, {0, 0, ft.width, 52}, filters),
                         ft.name);
        if (auto* c = dynamic_cast<ui::Label*>((*ft.field)->Find("Label"))) c->SetFontSize(18);
    }
    // The lists start below the tabs, however tall the tabs' column stacks.
    column->Relayout();
    const float listTop = kit::kHeaderH + 12 + column->ContentHeight() + 20;

    // bottomParent: the three lists and the no-data label.
    auto* bottom = t->Add<eng::Node>("bottomParent");
    ui::Stretch(bottom);
    t->bottomParent = bottom;
    const eng::Rect listBox{kit::kCardX, listTop, kit::kCardW, 1280 - listTop - 20};
    int k = 0;
    for (auto [list, view, name] :
         {std::tuple{&t->upcomingContent, &t->upcomingScrollView, "upcoming"},
          std::tuple{&t->joinedContent, &t->joinedScrollView, "joined"},
          std::tuple{&t->finishedContent, &t->finishedScrollView, "finished"}}) {
        *list = th::MakeList(bottom, std::string(name) + "ScrollView", listBox, kRowH, 16);
        (*list)->Content()->SetName(std::string(name) + "Content");
        (*list)->makeRow = &Tournaments::MakeItem;
        // Room above the first card for the tag standing on its top edge.
        (*list)->padding.top = 14;
        (*list)->bindRow = [t, k](eng::Node* row, std::size_t i) {
            t->FillItem(static_cast<TournamentsItem*>(row), t->rows_[k][i]);
        };
        *view = *list;
        // All the height below the tabs, however tall the screen.
        ui::StretchBelow(*view, listBox.y, 20, listBox.x);
        ++k;
    }
    t->noTournamentText =
        th::MakeEmptyNote(bottom, "noTournamentText", "No Data", 760, "\xF0\x9F\x8F\x86");

    // A registered tournament that has started: its name and JOIN, at the foot of the list on
    // any screen; the card grows with the name.
    auto* foot = f.Column(bottom, listTop, "Foot");
    foot->fill = f.Slot(foot, "Room", 0);
    auto* prompt = f.CardColumn(foot, "startedPrompt");
    prompt->borderColor = eng::Color::Rgb(0x5C, 0xD6, 0x6A);
    prompt->borderWidth = 3;
    prompt->padding = {24, 20, 24, 20};
    prompt->blocksInput = true;
    t->startedPromptText = f.Text(prompt, "startedPromptText", "", 28, th::kGold);
    t->startedPromptText->SetBold(true);
    auto* choice = f.Row(prompt, "Choice", 80, 32);
    auto* later = f.SecondaryButton(choice, "later", "LATER");
    later->SetBorder(th::kCardBorder, 2);
    later->SetOnClick([t] { t->OnClickStartedPrompt(false); });
    auto* join = f.PrimaryButton(choice, "join", "JOIN");
    join->SetGradient(t->joinSprite.top, t->joinSprite.bottom);
    join->SetOnClick([t] { t->OnClickStartedPrompt(true); });
    prompt->SetActive(false);
    t->startedPrompt = prompt;

    // The waiting panel over everything while a request is out; the card grows with the
    // server's message.
    auto* waiting = t->Add<eng::Node>("waitingParent");
    ui::Stretch(waiting);
    auto* card = tournament::BuildOverlayCard(waiting);
    f.Text(card, "Title", "TOURNAMENT", 36, th::kGold)->SetBold(true);
    t->waitingParentMsgText = f.Text(card, "waitingParentMsgText", "Please wait", 30, th::kWhite);
    f.Gap(card, 8);
    auto* closeRow = f.Row(card, "CloseRow", kit::kButtonH);
    closeRow->padding = {80, 0, 80, 0};
    auto* close = f.PrimaryButton(closeRow, "close_waiting", "CLOSE");
    close->SetOnClick([t] { t->OnClickCloseWaiting(); });
    waiting->SetActive(false);
    t->waitingParent = waiting;

    t->Init();
    return screen;
}
