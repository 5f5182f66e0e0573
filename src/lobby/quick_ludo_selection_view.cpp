// The game selection's view: the mode's title and rule line, the fee list,
// the four colour toggles, the error line and the play button.
#include "kit/form.h"
#include "kit/list.h"
#include "kit/wallet_balance.h"
#include "lobby/lobby_view.h"
#include "lobby/quick_ludo_selection.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace th = ui::theme;

namespace {
// MakeFeeItem sizes its item with this and the builder passes the same figure to MakeList. A
// change made in only one of the two places would leave the items out of step with the list's row
// height.
constexpr float kItemH = 104;
}

// Builds one empty fee item for the list. FillFeeItem writes the fee's texts later and finds the
// labels by path, such as "Info/PlayersChip/playersText", so the child names here and the paths
// there have to change together. The group must exist before the first call, because the item
// joins it here.
eng::Node* QuickLudoSelection::MakeFeeItem(eng::Node* content) {
    auto* item = content->Add<ui::Toggle>("fee");
    item->rect.sizeDelta = {0, kItemH};
    item->SetDrawCheck(false);
    item->SetColors(th::kCard, th::kCardLight);
    item->SetCornerRadius(22);

    auto* info = item->Add<eng::Node>("Info");
    ui::Stretch(info);
    th::MakeLabel(info, "Caption", "ENTRY FEE", {30, 16, 220, 28}, 20, th::kMuted,
                  ui::TextAlign::Left);
    th::MakeLabel(info, "amountText", "", {30, 42, 260, 50}, 40, th::kGold, ui::TextAlign::Left)
        ->SetBold(true);
    // Never shown: it keeps the fee's id on the item beside the visible amount.
    th::MakeLabel(info, "varientId", "", {0, 0, 10, 10}, 10)->SetActive(false);
    auto* chip = th::MakePanel(info, "PlayersChip", {370, 32, 170, 40}, {1, 1, 1, 0.12f}, 20);
    th::MakeLabel(chip, "playersText", "", {0, 0, 170, 40}, 22)->SetBold(true);

    // The selected item gets a gold outline and a tick.
    auto* selected = item->Add<ui::Image>("Selected");
    ui::Stretch(selected);
    selected->SetColor({0, 0, 0, 0});
    selected->SetCornerRadius(22);
    selected->SetBorder(th::kGold, 4);
    auto* tick = th::MakePanel(selected, "Tick", {560, 28, 48, 48}, th::kGold, 24);
    lobby::MakeCheckMark(tick, {6, 6, 36, 36}, th::kTextOnGold);
    item->SetGraphic(selected);
    auto* ring = th::MakePanel(item, "Ring", {560, 28, 48, 48}, {1, 1, 1, 0.12f}, 24);
    // Moves the ring ahead of "Selected" among the siblings. Ring and tick share the same 48 by 48
    // spot, so the gold tick has to be drawn later to cover the ring when the item is on.
    ring->SetSiblingIndex(1);

    amountItemToggleGroup->Add(item);
    item->onValueChanged([this, item](const std::string&, bool on) {
        // The index is looked up when the item is switched on, not stored when it is made, because
        // the list can bind the same item to another fee later. Going off is ignored, so chosen_
        // keeps its value until another item comes on.
        if (on && amountItemContent) chosen_ = amountItemContent->IndexOf(item);
    });
    return item;
}

// Binds an item to fees_[index]; the index must be below the size of fees_. An item may have shown
// another fee before, so its name, texts, chip and on state are all brought up to date here.
void QuickLudoSelection::FillFeeItem(ui::Toggle* item, std::size_t index) {
    const Fee& fee = fees_[index];
    item->SetName(fee.name);
    if (auto* l = item->FindAs<ui::Label>("Info/amountText")) l->SetOutsideText(fee.value);
    if (auto* l = item->FindAs<ui::Label>("Info/varientId")) l->SetOutsideText(fee.id);
    // A fee without a player count hides the whole chip, so the text set below, which would then
    // be a bare " PLAYERS", is not seen.
    if (auto* chip = item->FindPath("Info/PlayersChip")) chip->SetActive(!fee.players.empty());
    if (auto* l = item->FindAs<ui::Label>("Info/PlayersChip/playersText"))
        l->SetText(ui::Fmt("{0} PLAYERS", {fee.players}));
    if (index == chosen_) {
        // Without notifying: binding only shows a choice already made, and must not run the
        // handler that writes chosen_.
        item->SetIsOnWithoutNotify(true);
    } else if (item->IsOn()) {
        // An item that showed the chosen fee before: off, though the group keeps one on.
        ui::ToggleGroup* group = item->Group();
        const bool mayGoOff = group && group->allowSwitchOff;
        // Lifted just for the next call and then put back as it was, so that a player's tap still
        // meets the group's own rule.
        if (group) group->allowSwitchOff = true;
        item->SetIsOnWithoutNotify(false);
        if (group) group->allowSwitchOff = mayGoOff;
    }
}

// Builds the whole screen and hands it over ready for use. The callbacks keep the plain pointer s,
// which stays valid because the object itself does not move when the unique_ptr is returned.
std::unique_ptr<eng::Node> BuildQuickLudoSelectionScreen() {
    auto screen = kit::MakeScreen<QuickLudoSelection>();
    QuickLudoSelection* s = screen.get();
    kit::Form form{[s](const std::string& name) { s->OnClickOnButton(name); }};
    ui::MakeBackground(s);
    form.Header(s, "close", QuickLudoSelection::kClassicTitle);
    // The label is found under the name the header gave it, so this has to come before the
    // renaming on the next line.
    s->titleText = s->FindAs<ui::Label>("Header/Title");
    s->titleText->SetName("titleText");
    ui::Place(s->titleText, {110, 20, 350, 80});
    s->titleText->SetAlignment(ui::TextAlign::Left);

    auto* wallet = th::MakeButton(s, "wallet", "", {470, 26, 226, 70}, ui::ButtonStyle::Secondary);
    wallet->SetCornerRadius(35);
    wallet->SetBorder(th::kGold, 2);
    wallet->SetOnClick([s] { s->OnClickOnButton("wallet"); });
    auto* coin = th::MakePanel(wallet, "Coin", {10, 10, 50, 50}, th::kGold, 25);
    th::MakeLabel(coin, "Sign", kit::kRupee, {0, 0, 50, 50}, 30, th::kTextOnGold)->SetBold(true);
    s->mainBalanceText = th::MakeLabel(wallet, "mainBalanceText", "0", {66, 0, 150, 70}, 30,
                                       th::kWhite, ui::TextAlign::Left);
    s->mainBalanceText->SetBold(true);
    s->mainBalanceText->SetFitWidth(true);

    auto* column = form.Column(s, 146);
    auto* rule = th::MakePanel(column, "RuleCard", {0, 0, 640, 120}, th::kCard);
    rule->SetBorder(th::kCardBorder, 2);
    for (int i = 0; i < 2; ++i) {
        // Two overlapping pins: i = 0 puts kPlayer[0] at x 24 and i = 1 puts kPlayer[3] at x 54.
        // Each is 52 wide, so the second covers 22 of the first.
        auto* pin = th::MakePanel(rule, "Pin", {24.f + i * 30, 34, 52, 52}, th::kPlayer[i * 3], 26);
        pin->SetBorder(th::kWhite, 4);
    }
    s->info1Text = th::MakeLabel(rule, "info1Text", QuickLudoSelection::kClassicInfo,
                                 {120, 10, 500, 100}, 26, th::kWhite, ui::TextAlign::Left);
    // One line: wrapped, the rule broke inside "GOTIS/PAWNS".
    s->info1Text->SetFitWidth(true);
    s->info1Text->SetBold(true);

    th::MakeLabel(column, "FeeCaption", "SELECT ENTRY FEE", {0, 0, 640, 36}, 24, th::kMuted,
                  ui::TextAlign::Left)
        ->SetBold(true);
    // Added before the list gets its row functions, since MakeFeeItem puts each new item into this
    // group.
    s->amountItemToggleGroup = s->Add<ui::ToggleGroup>("amountItemToggleGroup");
    s->amountItemContent = th::MakeList(column, "amountItemContent", {0, 0, 640, 480}, kItemH, 14);
    s->amountItemContent->makeRow = [s](eng::Node* content) { return s->MakeFeeItem(content); };
    s->amountItemContent->bindRow = [s](eng::Node* row, std::size_t i) {
        // The cast is unchecked and holds because makeRow returns the ui::Toggle that MakeFeeItem
        // adds. Should the row's root become another type, this line has to follow.
        s->FillFeeItem(static_cast<ui::Toggle*>(row), i);
    };
    // The fees take the height the rest leaves, at least two rows.
    column->fill = s->amountItemContent;
    column->fillMin = 200;

    th::MakeLabel(column, "ColourCaption", "SELECT YOUR COLOUR", {0, 0, 640, 36}, 24, th::kMuted,
                  ui::TextAlign::Left)
        ->SetBold(true);
    s->gotiColorToggleGroup = s->Add<ui::ToggleGroup>("gotiColorToggleGroup");
    auto* colours = form.Row(column, "Colours", 110, 40);
    colours->equalWidths = false;
    // The order matters: the same index picks the name here and the pin's colour in th::kPlayer,
    // so "GreenToggle" at 2 gets kPlayer[2].
    const char* names[4] = {"RedToggle", "YellowToggle", "GreenToggle", "BlueToggle"};
    for (int i = 0; i < 4; ++i) {
        auto* t = colours->Add<ui::Toggle>(names[i]);
        ui::Place(t, {0, 0, 110, 110});
        t->SetDrawCheck(false);
        t->SetColors({0, 0, 0, 0}, {1, 1, 1, 0.12f});
        t->SetCornerRadius(55);
        auto* pin = th::MakePanel(t, "Pin", {15, 15, 80, 80}, th::kPlayer[i], 40);
        pin->SetBorder(th::kWhite, 6);
        auto* on = t->Add<ui::Image>("Checkmark");
        ui::Stretch(on);
        on->SetColor({0, 0, 0, 0});
        on->SetCornerRadius(55);
        on->SetBorder(th::kGold, 6);
        // Index 1 is the yellow pin, which takes the dark tick colour used on gold; the other
        // three take white.
        lobby::MakeCheckMark(on, {30, 30, 50, 50}, i == 1 ? th::kTextOnGold : th::kWhite);
        t->SetGraphic(on);
        s->gotiColorToggleGroup->Add(t);
    }

    s->errorTMP = form.ErrorLabel(column, "errorTMP");
    s->errorTMP->SetFontSize(26);
    auto* bottom = form.Row(column, "Play", 110);
    bottom->equalWidths = false;
    s->playButton = th::MakeButton(bottom, "play", "PLAY", {0, 0, 400, 110});
    s->playButton->SetCornerRadius(55);
    s->playButton->Caption()->SetFontSize(44);
    s->playButton->SetOnClick([s] { s->OnClickOnButton("play"); });

    // Last, once the labels, list, groups and play button it may work with are in place.
    s->Init();
    return screen;
}
