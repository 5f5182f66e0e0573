// The dashboard's view: a top bar with the avatar, the name, the players online and the
// balance; between it and the button bar at the bottom, a column with the logo and the
// game-mode cards that come in once the server has listed them (a card the server does not
// offer takes no room), in the middle of whatever height the phone has.
#include <algorithm>
#include <vector>

#include "core/global_game_manager.h"
#include "kit/avatar.h"
#include "kit/form.h"
#include "kit/screen.h"
#include "kit/wallet_balance.h"
#include "lobby/dashboard.h"
#include "lobby/lobby_view.h"
#include "lobby/ui_animation.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

constexpr float kCardH = 180, kCardGap = 22;
constexpr float kBarH = 150;

// The column between the bars. A game card's slot there is as tall as the card's texts need
// (a long description from the server), at least kCardH.
class CardsColumn : public ui::VerticalLayout {
  public:
    using ui::VerticalLayout::VerticalLayout;
    struct Card {
        eng::Node* slot;
        ui::VerticalLayout* info;
    };
    std::vector<Card> cards;
    void Relayout() override {
        for (const Card& c : cards) {
            c.info->Relayout();
            c.slot->rect.sizeDelta.y = std::max(kCardH, c.info->ContentHeight());
        }
        ui::VerticalLayout::Relayout();
    }
};

// What sets one card apart from the next. `button` serves twice: it names the tap area and is the
// string handed to OnClickOnButton, so changing it changes which action the card asks for.
struct CardLook {
    const char* objName;
    const char* button;
    const char* tag;
    eng::Color top, bottom;
};

// The logo and the card icons beat together, a few steps a second, and rest between beats:
// the dashboard looks alive while a player reads it and is redrawn only while it beats.
void Beat(ui::Animator* a, float amount) {
    a->pulseAmount = amount;
    a->period = 0.6f;
    a->rest = 1.0f;
    a->stepRate = 15;
}

// A token pin: a disc in its colour with a white rim.
ui::Image* Pin(eng::Node* parent, const eng::Rect& box, eng::Color c) {
    // The shadow is added first so that the disc covers it, leaving a sliver to the right and
    // below. Half the width as corner radius gives a circle only for a square box.
    auto* shadow = th::MakePanel(parent, "Shadow", {box.x + 3, box.y + 5, box.w, box.h},
                                 {0, 0, 0, 0.3f}, box.w / 2);
    (void)shadow;
    auto* pin = th::MakePanel(parent, "Pin", box, c, box.w / 2);
    pin->SetBorder(th::kWhite, 5);
    return pin;
}

// The pulsing picture at the card's left.
void CardIcon(ui::Animator* icon, int mode) {
    // `mode` is the card's index from BuildDashboardScreen. Four pins fill a two by two grid row
    // by row: pin 3 has column 1 and row 1, so it lands at (76, 74) and ends at (134, 132), inside
    // the 140 square.
    if (mode == 0) {
        for (int i = 0; i < 4; ++i)
            Pin(icon, {10.f + (i % 2) * 66, 8.f + (i / 2) * 66, 58, 58}, th::kPlayer[i]);
    } else if (mode == 1) {
        Pin(icon, {8, 38, 64, 64}, th::kPlayer[0]);
        Pin(icon, {66, 38, 64, 64}, th::kPlayer[3]);
        auto* bolt = th::MakeLabel(icon, "Bolt", "\xE2\x9A\xA1", {40, 0, 60, 44}, 34);
        (void)bolt;
    } else {
        th::MakeLabel(icon, "Trophy", "\xF0\x9F\x8F\x86", {0, 10, 140, 120}, 84);
    }
}

// A game card: its slot in the column fades in; the tap area over the whole card holds the
// card, so the card's texts are the button's; the card slides in inside it.
eng::Node* BuildCard(Dashboard* d, CardsColumn* column, UIAnimation* anim, int index,
                     const CardLook& look) {
    auto* slot = column->Add<ui::CanvasGroup>(std::string(look.objName) + "Slot");
    ui::Place(slot, {0, 0, 640, kCardH});
    slot->SetAlpha(0);
    slot->SetActive(false);

    auto* tap = slot->Add<ui::Button>(look.button);
    ui::Stretch(tap);
    tap->SetColors({1, 1, 1, 0}, {1, 1, 1, 0});
    tap->SetOnClick([d, name = std::string(look.button)] { d->OnClickOnButton(name); });

    auto* card = tap->Add<ui::Image>(look.objName);
    ui::Stretch(card);
    card->rect.anchoredPosition = {0, 70};
    card->SetGradient(look.top, look.bottom);
    card->SetCornerRadius(th::kCardRadius);
    card->SetBorder({1, 1, 1, 0.18f}, 2);
    card->SetActive(false);

    // The name, the tag and the description stacked between the icon and PLAY.
    auto* info = card->Add<ui::VerticalLayout>("Info");
    ui::Stretch(info);
    info->padding = {190, 22, 150, 18};
    info->spacing = 2;
    auto* name =
        th::MakeLabel(info, "typeName", "", {0, 0, 300, 52}, 38, th::kGold, ui::TextAlign::Left);
    name->SetBold(true);
    name->SetFitWidth(true);
    auto* tag = th::MakeLabel(info, "typeTag", look.tag, {0, 0, 300, 30}, 22, th::kWhite,
                              ui::TextAlign::Left);
    tag->SetBold(true);
    tag->SetFitWidth(true);
    auto* desc = th::MakeLabel(info, "typeDescription", "", {0, 0, 300, 30}, 21, {1, 1, 1, 0.85f},
                               ui::TextAlign::Left);
    desc->SetGrowWithText(true);
    th::MakeLabel(info, "typeId", "", {0, 0, 10, 10}, 10)->SetActive(false);
    column->cards.push_back({slot, info});

    auto* icon = card->Add<ui::Animator>("Icon");
    ui::Place(icon, {26, 20, 140, 140});
    Beat(icon, 0.06f);
    CardIcon(icon, index);

    // PLAY keeps to the middle of a card that grew.
    auto* pill = th::MakePanel(card, "PlayPill", {500, 62, 116, 56}, th::kGold, 28);
    pill->rect.anchorMin.y = pill->rect.anchorMax.y = 0.5f;
    pill->rect.anchoredPosition.y = 0;
    th::MakeLabel(pill, "Text", "PLAY", {0, 0, 116, 56}, 26, th::kTextOnGold)->SetBold(true);

    anim->allImages.push_back(card);
    return card;
}

void BuildNoGames(Dashboard* d, eng::Node* column) {
    kit::Form f;
    auto* none = column->Add<ui::VerticalLayout>("noGames");
    ui::Place(none, {0, 0, 640, 0});
    none->fitHeight = true;
    none->spacing = 14;
    th::MakeEmojiBadge(f.Slot(none, "Badge", 120), "\xF0\x9F\x8E\xB2", {260, 0, 120, 120});
    d->noGamesText = f.Text(none, "noGamesText", "", th::kBodySize, th::kWhite);
    d->noGamesText->SetBold(true);
    f.Text(none, "Hint", "Please try again in a moment");
    auto* row = f.Row(none, "RetryRow", 84);
    row->padding = {170, 0, 170, 0};
    d->retryButton = f.PrimaryButton(row, "retry", "RETRY");
    d->retryButton->SetOnClick([d] { d->OnClickOnButton("retry"); });
    none->SetActive(false);
    d->noGamesParent = none;
}

void BuildTopBar(Dashboard* d, eng::Node* screen) {
    auto* bar = th::MakePanel(screen, "TopBar", {0, 0, 720, 150}, {0, 0, 0, 0.25f}, 0);
    bar->SetBleed(true);
    auto* profile = bar->Add<ui::Button>("profile");
    ui::Place(profile, {24, 22, 106, 106});
    profile->SetOnClick([d] { d->OnClickOnButton("profile"); });
    d->profilePic = kit::MakeAvatar(profile, "profilePic", {0, 0, 106, 106});

    d->nameText =
        th::MakeLabel(bar, "nameText", "", {148, 28, 320, 48}, 34, th::kWhite, ui::TextAlign::Left);
    d->nameText->SetBold(true);
    d->nameText->SetFitWidth(true);
    th::MakePanel(bar, "OnlineDot", {150, 92, 14, 14}, eng::Color::Rgb(0x4C, 0xD9, 0x64), 7);
    d->onlinePlayersText = th::MakeLabel(bar, "onlinePlayersText", "ONLINE PLAYERS : -",
                                         {172, 80, 290, 38}, 22, th::kMuted, ui::TextAlign::Left);

    auto* wallet =
        th::MakeButton(bar, "wallet", "", {470, 26, 226, 70}, ui::ButtonStyle::Secondary);
    wallet->SetCornerRadius(35);
    wallet->SetBorder(th::kGold, 2);
    wallet->SetOnClick([d] { d->OnClickOnButton("wallet"); });
    auto* coin = th::MakePanel(wallet, "Coin", {10, 10, 50, 50}, th::kGold, 25);
    th::MakeLabel(coin, "Sign", kit::kRupee, {0, 0, 50, 50}, 30, th::kTextOnGold)->SetBold(true);
    d->mainBalanceText = th::MakeLabel(wallet, "mainBalanceText", lobby::KnownBalance(),
                                       {66, 0, 150, 70}, 30, th::kWhite, ui::TextAlign::Left);
    d->mainBalanceText->SetBold(true);
    d->mainBalanceText->SetFitWidth(true);

    auto* kyc = th::MakeButton(bar, "kyc", "", {484, 100, 200, 44}, ui::ButtonStyle::Ghost);
    kyc->SetCornerRadius(22);
    kyc->Caption()->SetFontSize(18);
    d->kycButton = kyc;
    d->ShowKycState();
    kyc->SetOnClick([d] { d->OnClickOnButton("kyc"); });
}

void BuildLogo(Dashboard* d, eng::Node* column) {
    auto* logo = column->Add<ui::Animator>("logoBG");
    ui::Place(logo, {0, 0, 300, 252});
    Beat(logo, 0.05f);
    d->logoBG = logo;
    auto* emblem = logo->Add<eng::Node>("Emblem");
    ui::Place(emblem, {90, 28, 120, 120});
    emblem->rect.rotation = 45;
    const eng::Rect yards[4] = {{0, 0, 56, 56}, {64, 0, 56, 56}, {64, 64, 56, 56}, {0, 64, 56, 56}};
    for (int i = 0; i < 4; ++i) {
        auto* y = th::MakePanel(emblem, "Yard", yards[i], th::kPlayer[i], 12);
        th::MakePanel(y, "Pin", {16, 16, 24, 24}, {1, 1, 1, 0.9f}, 12);
    }
    th::MakePanel(emblem, "Centre", {44, 44, 32, 32}, th::kWhite, 16);
    th::MakeLabel(logo, "AppName", "LUDO", {0, 158, 300, 94}, 70, th::kGold)->SetBold(true);
}

void BuildBottomBar(Dashboard* d, eng::Node* screen) {
    auto* group = screen->Add<ui::CanvasGroup>("bottomPanel");
    group->rect.anchorMin = group->rect.anchorMax = {0.5f, 1};
    group->rect.sizeDelta = {720, kBarH};
    // Resting at (0, kBottomPanelY) puts the bar's lower edge on the screen's.
    group->rect.pivot = {0.5f, 1 + Dashboard::kBottomPanelY / kBarH};
    group->rect.anchoredPosition = {0, Dashboard::kBottomPanelY + kBarH + 40};
    group->SetAlpha(0);
    d->bottomPanel = group;
    auto* bar = th::MakePanel(group, "Bar", {0, 0, 720, kBarH}, th::kCard, 0);
    bar->SetBleed(true);
    th::MakePanel(bar, "Line", {0, 0, 720, 2}, th::kCardBorder, 0)->SetBleed(true);
    struct Item {
        const char* name;
        const char* icon;
        const char* caption;
    };
    const Item items[] = {
        {"leaderboard", "\xF0\x9F\x8F\x86", "Leaders"},
        {"game_history", "\xF0\x9F\x93\x9C", "History"},
        {"referNEarn", "\xF0\x9F\x8E\x81", "Refer"},
        {"helpdesk", "\xF0\x9F\x8E\xA7", "Help"},
        {"how_to_play", "\xF0\x9F\x93\x96", "How to play"},
        {"settings", "\xE2\x9A\x99\xEF\xB8\x8F", "Settings"},
    };
    for (int i = 0; i < 6; ++i) {
        auto* b = bar->Add<ui::Button>(items[i].name);
        ui::Place(b, {6.f + i * 118, 14, 114, 120});
        b->SetCornerRadius(20);
        b->SetOnClick([d, name = std::string(items[i].name)] { d->OnClickOnButton(name); });
        th::MakeLabel(b, "Icon", items[i].icon, {0, 6, 114, 64}, 46);
        // One line always: a long caption draws smaller rather than wrapping.
        th::MakeLabel(b, "Caption", items[i].caption, {4, 74, 106, 36}, 20, th::kWhite)
            ->SetFitWidth(true);
    }
}

}  // namespace

void Dashboard::ShowKycState() {
    if (!kycButton) return;
    bool done = false;
    if (const PlayerGameDetails* r = kit::Record()) done = TextOf(r->kyc) == "Yes";
    const eng::Color green = eng::Color::Rgb(0x4C, 0xD9, 0x64);
    kycButton->SetCaption(done ? "KYC VERIFIED" : "COMPLETE KYC");
    kycButton->SetBorder(done ? green : th::kGold, 2);
    kycButton->Caption()->SetColor(done ? green : th::kGold);
}

std::unique_ptr<eng::Node> BuildDashboardScreen() {
    auto screen = kit::MakeScreen<Dashboard>();
    Dashboard* d = screen.get();
    ui::MakeBackground(d);
    BuildTopBar(d, d);
    // On a phone taller than the layout the logo and the cards keep to the middle between the
    // two bars instead of leaving all the extra height below them.
    auto* column = d->Add<CardsColumn>("Middle");
    ui::StretchBelow(column, 156, kBarH + 6, 40);
    column->controlChildWidth = false;
    column->middle = true;
    column->spacing = kCardGap;
    BuildLogo(d, column);
    auto* anim = d->Add<UIAnimation>();
    d->uiAnimation = anim;
    const CardLook looks[3] = {
        {"classicLudoObj", "classic_ludo", "4 GOTIS HOME", eng::Color::Rgb(0x58, 0x45, 0xC4),
         eng::Color::Rgb(0x3A, 0x2C, 0x8C)},
        {"quickLudoObj", "quick_ludo", "2 GOTIS HOME", eng::Color::Rgb(0x1A, 0x5F, 0x94),
         eng::Color::Rgb(0x12, 0x3D, 0x66)},
        {"tournamentsObj", "tournaments", "KNOCK-OUT ROUNDS", eng::Color::Rgb(0xB0, 0x35, 0x78),
         eng::Color::Rgb(0x7A, 0x1F, 0x55)},
    };
    d->classicLudoObj = BuildCard(d, column, anim, 0, looks[0]);
    d->quickLudoObj = BuildCard(d, column, anim, 1, looks[1]);
    d->tournamentsObj = BuildCard(d, column, anim, 2, looks[2]);
    BuildNoGames(d, column);
    BuildBottomBar(d, d);
    d->Init();
    return screen;
}
