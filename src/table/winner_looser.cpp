#include "table/winner_looser.h"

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
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace {

// Confetti in the four player colours falling past the card, and rays behind the trophy.
class Celebration : public eng::Node {
  public:
    explicit Celebration(std::string name) : eng::Node(std::move(name)) { EnableUpdate(true); }
    const char* TypeName() const override { return "Celebration"; }
    void Update() override { t_ += static_cast<float>(eng::Engine::Get().clock().DeltaTime()); }
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        const eng::Rect box = LocalRect();
        // Pieces on fixed lanes, each falling at its own pace and wrapping round.
        for (int i = 0; i < 36; ++i) {
            const float lane = std::fmod(i * 97.f, box.w);
            const float speed = 60 + (i * 37) % 70;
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
    if (ResultScreenListener::instance == this) ResultScreenListener::instance = nullptr;
    Screen::OnDestroy();
}

void WinnerLooser::SelfWinner(bool isSelfWinner, const std::string& amount) {
    if (congratulationText) congratulationText->SetActive(isSelfWinner);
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
    const bool replay = gm && gm->socketController && gm->socketController->replaying;
    for (eng::Node* b : {static_cast<eng::Node*>(playAgainButton),
                         static_cast<eng::Node*>(homeButton), Find("rate_us")})
        if (b) b->SetActive(!replay);
    if (auto* note = Find("replayNote")) note->SetActive(replay);
}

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
        if (client && client->IsActivated() && (client->isClassicLudo || client->isQuickLudo)) {
            if (playAgainButton) playAgainButton->SetInteractable(false);
            if (homeButton) homeButton->SetInteractable(false);
            client->RemovePlayerFromGame();
        } else {
            kit::ShowScreen(MainMenuScreens::Dashboard);
        }
    } else if (buttonName == "home") {
        leave_match::GoHome();
    }
}

std::unique_ptr<eng::Node> BuildWinnerScreen() {
    auto screen = kit::MakeScreen<WinnerLooser>();
    WinnerLooser* c = screen.get();
    kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
    th::MakeBlocker(c, "Backdrop", {0, 0, 0, 0.72f});

    auto* congrats = c->Add<eng::Node>("congratulationText");
    ui::Stretch(congrats);
    auto* confetti = congrats->Add<Celebration>("Confetti");
    ui::Stretch(confetti);
    c->congratulationText = congrats;

    constexpr float w = exit_look::kDialogW, h = 700;
    const float top = exit_look::DialogTop(h) + 40;
    auto* card = f.Card(c, "Card", {exit_look::kDialogX, top, w, h});
    card->SetColor(th::kWhite);  // the gradient is tinted by the colour
    card->SetGradient(th::kCardLight, th::kCard);

    // The ribbon across the card's top edge, only for the winner.
    auto* ribbon = th::MakePanel(congrats, "Ribbon",
                                 {exit_look::kDialogX - 30, top - 150, w + 60, 84}, th::kGold, 42);
    ribbon->SetGradient(th::kGoldLight, th::kGold);
    th::MakeLabel(ribbon, "Text", "CONGRATULATIONS!", {0, 0, w + 60, 84}, 44, th::kTextOnGold)
        ->SetBold(true);

    c->trophy = card->Add<exit_look::Badge>("Trophy", exit_look::Glyph::Trophy);
    ui::Place(c->trophy, {w / 2 - 110, -60, 220, 220});

    c->youWonTMP = th::MakeLabel(card, "youWonTMP", "", {0, 180, w, 90}, 72, th::kGold);
    c->youWonTMP->SetBold(true);
    c->prizeCaption =
        th::MakeLabel(card, "PrizeCaption", "PRIZE", {0, 282, w, 34}, th::kSmallSize, th::kMuted);
    auto* pill =
        th::MakePanel(card, "AmountPill", {w / 2 - 170, 320, 340, 88}, th::kBackgroundTop, 44);
    pill->SetBorder(th::kGold, 3);
    c->amountTMP = th::MakeLabel(pill, "amountTMP", kit::kRupee, {0, 0, 340, 88}, 52, th::kGold);
    c->amountTMP->SetBold(true);

    const float bx = kit::kInnerX, bw = w - 2 * kit::kInnerX;
    c->playAgainButton =
        f.PrimaryButton(card, "play_again", "PLAY AGAIN", {bx, 440, bw, kit::kButtonH});
    c->homeButton = exit_look::Outlined(f.SecondaryButton(card, "home", "HOME", {bx, 552, bw, 80}));
    f.Link(card, "rate_us", "Rate us", {bx, 636, bw, 56});
    th::MakeLabel(card, "replayNote", "The end of the replay.\nCLOSE at the top goes back.",
                  {bx, 470, bw, 120}, th::kBodySize, th::kMuted)
        ->SetActive(false);
    return screen;
}
