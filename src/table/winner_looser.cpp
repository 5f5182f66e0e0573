/*
 * Builds the result card of a match and fills it in. BuildWinnerScreen creates the whole node tree
 * once, with four hidden standing rows, and stores the nodes needed later in the screen's fields.
 * SelfWinner then sets the headline, prize and buttons, ShowStandings fills the rows, and taps
 * arrive in OnClickOnButton by button name. Some nodes are found again by name, so the strings in
 * the builder and in the methods that fill the card must stay the same. The screen is the shared
 * result listener from its construction until it is destroyed.
 */
#include "table/winner_looser.h"

#include <algorithm>
#include <cmath>

#include "core/deployment_settings.h"
#include "core/global_game_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "kit/form.h"
#include "kit/wallet_balance.h"
#include "match/l_socket_controller.h"
#include "table/exit_screens_look.h"
#include "table/leave_match.h"
#include "table/panel_controller.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

// Confetti in the four player colours falling past the card, and rays behind the trophy.
class Celebration : public eng::Node {
  public:
    // Updates must be on for t_ to advance. Draw works out each piece from t_ and its index alone,
    // so no state is kept per piece.
    explicit Celebration(std::string name) : eng::Node(std::move(name)) { EnableUpdate(true); }
    const char* TypeName() const override { return "Celebration"; }
    void Update() override { t_ += static_cast<float>(eng::Engine::Get().clock().DeltaTime()); }
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        const eng::Rect box = LocalRect();
        // Pieces on fixed lanes, each falling at its own pace and wrapping round.
        for (int i = 0; i < 36; ++i) {
            const float lane = std::fmod(i * 97.f, box.w);
            // Gives speeds from 60 to 129; piece 2, for example, falls at 60 + 74 % 70 = 64.
            const float speed = 60 + (i * 37) % 70;
            // Piece 1 starts at 131 and falls at 97, so after 10 seconds it has reached 1101,
            // which in a box 1000 high wraps to 101.
            const float y = std::fmod(i * 131.f + t_ * speed, box.h);
            const float sway = std::sin(t_ * 2 + i) * 14;
            eng::Color c = th::kPlayer[i % 4];
            c.a = 0.85f * opacity;
            const float s = 10 + (i % 3) * 4;
            r.FillRect(world, {box.x + lane + sway, box.y + y, s, s * 0.6f}, c, 2);
        }
    }

  private:
    float t_ = 0;
};

}  // namespace

WinnerLooser::WinnerLooser() : Screen("WinnerLooser") {
    ResultScreenListener::instance = this;
}

void WinnerLooser::OnDestroy() {
    // A newer result screen may have registered itself meanwhile; its entry must not be cleared by
    // the older one going away.
    if (ResultScreenListener::instance == this) ResultScreenListener::instance = nullptr;
    Screen::OnDestroy();
}

void WinnerLooser::SelfWinner(bool isSelfWinner, const std::string& amount) {
    // The match is over: no clock runs on behind the card.
    if (auto* table = Panel_Controller::instance) table->HideTurnClocks();
    if (congratulationText) congratulationText->SetActive(isSelfWinner);
    if (auto* ribbon = Find("Ribbon")) ribbon->SetActive(isSelfWinner);
    if (youWonTMP) {
        youWonTMP->SetText(isSelfWinner ? "You Won" : "You Lose");
        youWonTMP->SetColor(isSelfWinner ? th::kGold : th::kWhite);
    }
    if (trophy) trophy->dull = !isSelfWinner;
    if (amountTMP) amountTMP->SetOutsideText(kit::Rupees(amount));  // the server's prize
    // Under "You Lose" a bare "PRIZE" read as if the loser had won it.
    if (prizeCaption) prizeCaption->SetText(isSelfWinner ? "PRIZE" : "WINNER'S PRIZE");
    // A replayed result only shows what happened: its replay bar is the way out.
    auto* gm = GlobalGameManager::instance;
    // Without a manager or client this is false, so the buttons stay visible.
    const bool replay = gm && gm->socketController && gm->socketController->replaying;
    for (eng::Node* b : {static_cast<eng::Node*>(playAgainButton),
                         static_cast<eng::Node*>(homeButton), Find("rate_us")})
        if (b) b->SetActive(!replay);
    // The card closes up over the buttons it hides.
    if (auto* note = Find("replayNote")) note->SetActive(replay);
}

namespace {

constexpr float kRowH = 46;

std::string PlaceText(int place) {
    // The empty entry at 0 lets the place serve as the index. Places outside 1 to 4 take "th", so
    // 0 gives "0th".
    static const char* kSuffix[5] = {"", "st", "nd", "rd", "th"};
    return std::to_string(place) + kSuffix[place >= 1 && place <= 4 ? place : 4];
}

// A seat's colour dot, in the colour its tokens were drawn in.
class SeatDot : public eng::Node {
  public:
    SeatDot() : eng::Node("dot") {}
    int color = 0;
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        // Looked up at each draw, so the dot follows the table's colour mapping while the table
        // exists and falls back to the seat's own colour without it. An index outside 0 to 3 is
        // drawn as colour 0.
        const int shown =
            Panel_Controller::instance ? Panel_Controller::instance->DisplayColor(color) : color;
        eng::Color c = th::kPlayer[shown >= 0 && shown < 4 ? shown : 0];
        c.a *= opacity;
        r.FillEllipse(world, LocalRect(), c);
        r.StrokeRect(world, LocalRect(), {1, 1, 1, opacity}, 2, LocalRect().w / 2);
    }
};

}  // namespace

void WinnerLooser::ShowStandings(const std::vector<MatchStanding>& rows, bool quick) {
    if (winnerNameText) {
        // The first row marked as winner gives the name; with none marked the line is hidden.
        auto w = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.winner; });
        winnerNameText->SetActive(w != rows.end());
        if (w != rows.end()) winnerNameText->SetText(ui::Fmt("Winner: {0}", {w->name}));
    }
    // The rows a smaller table does not use are hidden: the card closes up over them.
    for (std::size_t i = 0; i < standingRows.size(); ++i) {
        eng::Node* row = standingRows[i];
        if (!row) continue;
        row->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const MatchStanding& s = rows[i];
        // The children's names and types must match what BuildWinnerScreen puts into each row,
        // because the labels and the dot are used directly.
        dynamic_cast<ui::Label*>(row->Find("place"))->SetText(PlaceText(s.place));
        static_cast<SeatDot*>(row->Find("dot"))->color = s.color;
        auto* name = dynamic_cast<ui::Label*>(row->Find("name"));
        // The suffix " (you)" is six characters long, the same six that other names are allowed on
        // top of kNameChars below.
        if (s.self)
            name->SetText(ui::Fmt("{0} (you)", {eng::CleanOutsideText(s.name, th::kNameChars)}));
        else
            name->SetOutsideText(s.name, th::kNameChars + 6);
        ui::AppText figure = quick ? ui::Fmt("Score {0}", {s.score.empty() ? "0" : s.score})
                                   : ui::Fmt("{0}/4 home", {std::to_string(s.tokensHome)});
        // Comes after the choice above because having left replaces the score or token count in
        // both modes.
        if (s.left) figure = {"Left", {}};
        dynamic_cast<ui::Label*>(row->Find("figure"))->SetText(figure);
        dynamic_cast<ui::Label*>(row->Find("won"))->SetOutsideText(kit::Rupees(s.won));
        if (auto* band = dynamic_cast<ui::Image*>(row->Find("band")))
            band->SetColor(s.self ? eng::Color{1, 0.84f, 0.3f, 0.22f} : eng::Color{0, 0, 0, 0.22f});
    }
}

// The names are those given to the buttons in BuildWinnerScreen. An unknown name only plays the
// click sound.
void WinnerLooser::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    auto* gm = GlobalGameManager::instance;
    L_SocketController* client = gm ? gm->socketController : nullptr;
    if (buttonName == "rate_us") {
        const std::string& url = DeploymentSettings::Get().appStoreUrl;
        if (url.empty()) {
            eng::Log::Warn("result: no store page configured");
            return;
        }
        eng::Engine::Get().device().OpenLink(url);
    } else if (buttonName == "play_again") {
        // The server's removal answer opens the selection again for the same mode and type.
        if (client && client->IsActivated() && client->mode != MatchMode::None) {
            // Both buttons are locked before the request goes out, so a second tap can neither
            // send it again nor go home while the answer is pending.
            if (playAgainButton) playAgainButton->SetInteractable(false);
            if (homeButton) homeButton->SetInteractable(false);
            client->RemovePlayerFromGame();
        } else {
            // With no active client or no mode there is no match to ask about, so the player goes
            // straight to the dashboard.
            kit::ShowScreen(MainMenuScreens::Dashboard);
        }
    } else if (buttonName == "home") {
        leave_match::GoHome();
    }
}

std::unique_ptr<eng::Node> BuildWinnerScreen() {
    auto screen = kit::MakeScreen<WinnerLooser>();
    WinnerLooser* c = screen.get();
    // The handler captures the plain pointer because ownership leaves with the returned
    // unique_ptr; the pointer is valid only as long as the screen lives.
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBlocker(c, "Backdrop", {0, 0, 0, 0.72f});

    // Parent of the confetti, so SelfWinner can hide it through one node. The ribbon sits in the
    // column and is switched separately.
    auto* congrats = c->Add<eng::Node>("congratulationText");
    ui::Stretch(congrats);
    auto* confetti = congrats->Add<Celebration>("Confetti");
    ui::Stretch(confetti);
    c->congratulationText = congrats;

    // The winner's ribbon, then the card with the trophy standing on its top edge.
    constexpr float side = 30, trophy = 220, lift = 60;
    // Leaves 30 units more on each side than the dialog needs. With a dialog 600 wide the margin
    // is 60 - 30 = 30, and the column's 660 matches the width of the ribbon's text.
    auto* column = f.MiddleColumn(c, (720 - exit_look::kDialogW) / 2 - side);
    auto* ribbon = th::MakePanel(column, "Ribbon", {0, 0, kit::kCardW, 84}, th::kGold, 42);
    ribbon->SetGradient(th::kGoldLight, th::kGold);
    th::MakeLabel(ribbon, "Text", "CONGRATULATIONS!", {0, 0, exit_look::kDialogW + 2 * side, 84},
                  44, th::kTextOnGold)
        ->SetBold(true);
    // Filled in by LiftedCard. The trophy is added to this frame, not to the card's stacked items.
    eng::Node* frame = nullptr;
    auto* card = exit_look::LiftedCard(column, lift, side, &frame);
    // The trophy rises 60 above the card's edge, so 220 - 60 = 160 of it overlaps the card; 10
    // more keeps the headline clear, 170 in all.
    card->padding.top = trophy - lift + 10;
    card->padding.bottom = 28;
    c->trophy = frame->Add<exit_look::Badge>("Trophy", exit_look::Glyph::Trophy);
    exit_look::StandOnTop(c->trophy, trophy);

    c->youWonTMP = f.Text(card, "youWonTMP", "", 72, th::kGold);
    c->youWonTMP->SetBold(true);
    c->winnerNameText = f.Text(card, "winnerNameText", "", 28, th::kWhite);
    c->winnerNameText->SetBold(true);
    // Stays hidden until ShowStandings finds a winner.
    c->winnerNameText->SetActive(false);
    c->prizeCaption = f.Text(card, "PrizeCaption", "PRIZE", th::kSmallSize, th::kMuted);
    auto* pill = th::MakePanel(f.Slot(card, "Prize", 84), "AmountPill", {-170, 0, 340, 84},
                               th::kBackgroundTop, 42);
    // With both anchors at the middle, the offset of -170 centres the pill's width of 340.
    pill->rect.anchorMin.x = pill->rect.anchorMax.x = 0.5f;
    pill->SetBorder(th::kGold, 3);
    c->amountTMP = th::MakeLabel(pill, "amountTMP", kit::kRupee, {20, 0, 300, 84}, 50, th::kGold);
    c->amountTMP->SetBold(true);
    c->amountTMP->SetFitWidth(true);

    // The places: 1st, the seat's colour, its name, its score or tokens home, its rupees.
    auto* standings = card->Add<ui::VerticalLayout>("Standings");
    ui::Place(standings, {0, 0, kit::kInnerW, 0});
    standings->spacing = 6;
    // The height starts at 0 and follows the rows, so hidden ones take no space.
    standings->fitHeight = true;
    // Inner width of a row. The parts below run from left to right without overlapping: place 10
    // to 60, dot 62 to 82, name 92 to 288, figure 290 to 390, and won from 396 to 10 short of the
    // right edge. Widening one means moving those after it.
    constexpr float w = exit_look::kDialogW - 2 * kit::kCardPadX;
    for (int i = 0; i < 4; ++i) {
        auto* row = standings->Add<eng::Node>("standingRows[" + std::to_string(i) + "]");
        ui::Place(row, {0, 0, w, kRowH});
        th::MakePanel(row, "band", {0, 0, w, kRowH}, {0, 0, 0, 0.22f}, 14);
        th::MakeLabel(row, "place", "", {10, 0, 50, kRowH}, 24, th::kGold, ui::TextAlign::Left)
            ->SetBold(true);
        auto* dot = row->Add<SeatDot>();
        // Centred in height: 46 / 2 - 10 = 13 above the 20 high dot and 13 below.
        ui::Place(dot, {62, kRowH / 2 - 10, 20, 20});
        th::MakeLabel(row, "name", "", {92, 0, 196, kRowH}, 24, th::kWhite, ui::TextAlign::Left)
            ->SetFitWidth(true);
        th::MakeLabel(row, "figure", "", {290, 0, 100, kRowH}, 22, th::kMuted, ui::TextAlign::Right)
            ->SetFitWidth(true);
        auto* won = th::MakeLabel(row, "won", "", {396, 0, w - 406, kRowH}, 24, th::kGoldLight,
                                  ui::TextAlign::Right);
        won->SetBold(true);
        won->SetFitWidth(true);
        // Rows start hidden, so a result that comes without standings shows no empty bands.
        row->SetActive(false);
        c->standingRows[static_cast<std::size_t>(i)] = row;
    }

    f.Gap(card, 4);
    c->playAgainButton = f.PrimaryButton(card, "play_again", "PLAY AGAIN");
    c->homeButton = exit_look::Outlined(f.SecondaryButton(card, "home", "HOME"));
    c->homeButton->rect.sizeDelta.y = 80;
    // This name is used twice: OnClickOnButton compares it, and SelfWinner finds the link by it to
    // hide it in a replay.
    f.Link(card, "rate_us", "Rate us");
    f.Text(card, "replayNote", "The end of the replay.\nCLOSE at the top ends it.", th::kBodySize,
           th::kMuted)
        ->SetActive(false);
    return screen;
}
