/*
 * Shows the figures of a tournament picked earlier, takes a token colour and sends the join
 * request. The builder wires labels and buttons but leaves the data empty;
 * SetDataFromTournamentList has to fill it before a press on join can send anything. Join hands
 * the selection and the match setup to the tournament client. Of the answers, GameErrorReturn
 * shows a refusal and frees the button, while OnPlayerAddedReceived passes the same tournament to
 * the finding screen.
 */
#include "tournament/tournament_join.h"

#include "core/global_game_manager.h"
#include "kit/form.h"
#include "kit/message.h"
#include "kit/wallet_balance.h"
#include "net/json_util.h"
#include "tournament/t_socket_controller.h"
#include "tournament/tournament_look.h"
#include "tournament/tournament_player_finding.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"
#include "ui/toggle.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

TournamentJoin::TournamentJoin() : Screen("TournamentJoin") {}

// Keeps a copy, because Join and OnPlayerAddedReceived read the tournament again later. Each label
// is tested first, so a screen without one of them still takes the data. With 3 registered users
// and a size of "4" the players label reads 3/4.
void TournamentJoin::SetDataFromTournamentList(const TournamentSelected& ts) {
    tournamentDataFromJoin = ts;
    // The list's texts come from the server.
    const auto set = [](ui::Label* l, const std::string& text) {
        if (l) l->SetOutsideText(text);
    };
    set(tournamentNameTMP, ts.title);
    if (playersTypeTMP) playersTypeTMP->SetText(tournament::PlayersText(ts.playerType));
    set(winAmountTMP, kit::Rupees(ts.winningAmount));
    set(playersTMP, std::to_string(ts.registered_users_count) + "/" + ts.playerSize);
    set(entryAmountTMP, kit::Rupees(ts.entryFee));
    kit::FollowBalances(this, [this] {
        if (walletAmountTMP) walletAmountTMP->SetOutsideText(kit::Rupees(kit::WalletFigure()));
    });
}

void TournamentJoin::OnClickOnButton(const std::string& buttonName) {
    if (buttonName == "join")
        Join();
    else if (buttonName == "join_success")
        kit::ShowScreen(MainMenuScreens::TournamentPlayerFinding);
    else if (buttonName == "rules")
        kit::ShowScreen(MainMenuScreens::Rules);
    else if (buttonName == "back")
        kit::ShowScreen(MainMenuScreens::Tournaments);
}

// Children that aren't toggles are passed over by the cast. With two on, the earlier child wins,
// in the order the builder added them: red, yellow, green, blue.
ui::Toggle* TournamentJoin::GetSelectedToggle(const ui::ToggleGroup* tg) {
    if (!tg) return nullptr;
    for (const auto& child : tg->Children())
        if (auto* t = dynamic_cast<ui::Toggle*>(child.get()); t && t->IsOn()) return t;
    return nullptr;
}

void TournamentJoin::Join() {
    // Off before anything is sent, so a second press can't repeat the request; GameErrorReturn
    // turns it on again.
    if (joinButton) joinButton->SetInteractable(false);
    ui::Toggle* colour = GetSelectedToggle(gotiColorToggleGroup);
    const TournamentSelected& ts = tournamentDataFromJoin;
    // Incomplete data or no colour: nothing goes out, and the button stays off.
    if (ts.registrationId.empty() || ts.id.empty() || ts.winningAmount.empty() ||
        ts.gameTypeId.empty() || !colour)
        return;
    auto* gm = GlobalGameManager::instance;
    auto* client = gm ? gm->tournamentSocketController : nullptr;
    if (!client) return;
    if (!client->IsOn()) client->SwitchOn();
    client->tournamentSelected = ts;
    // Another game type keeps the rules the client had.
    MatchMode mode = client->mode;
    if (ts.gameTypeId == "1")
        mode = MatchMode::Classic;
    else if (ts.gameTypeId == "2")
        mode = MatchMode::Quick;
    // The variant and the seat count are the client's own values handed back unchanged. The amount
    // is the prize, not the entry fee. The colour travels as the toggle's node name, such as
    // BlueToggle, so renaming a toggle in the builder changes what the client receives.
    client->SetUpMatch({.mode = mode,
                        .gameTypeId = ts.gameTypeId,
                        .gameVarientId = client->gameVarientId,
                        .gameAmount = ts.winningAmount,
                        .colour = colour->Name(),
                        .tableSeats = client->tableSeats});
    client->SendTournamentJoin(ts.registrationId, ts.id);
}

void TournamentJoin::GameErrorReturn(const std::string& response) {
    // Only the first element counts: [{"message":"Full"}] shows Full. Text that doesn't parse, an
    // empty list or an element without a message shows nothing, but the button still comes back on
    // so the player can try again.
    if (auto parsed = js::Parse(response)) {
        const json* first = parsed->is_array() && !parsed->empty() ? &(*parsed)[0] : nullptr;
        if (auto message = first ? js::MemberText(*first, "message") : std::nullopt)
            kit::ShowMessage(this, errorTMP, *message, kit::Tone::Failure, 2.5);
    }
    if (joinButton) joinButton->SetInteractable(true);
}

void TournamentJoin::OnPlayerAddedReceived() {
    kit::ShowScreen(MainMenuScreens::TournamentPlayerFinding);
    // Looked up after the switch; with no finding screen there, the tournament's details are not
    // passed on.
    auto* finding = TournamentPlayerFinding::instance;
    if (!finding) return;
    finding->ShowTournament(tournamentDataFromJoin);
}

// ---------------------------------------------------------------- view

std::unique_ptr<eng::Node> BuildTournamentJoinScreen() {
    auto screen = kit::MakeScreen<TournamentJoin>();
    TournamentJoin* j = screen.get();
    // The handler keeps a plain pointer to the screen, which owns the buttons that call it. The
    // names given to the buttons below must match those tested in OnClickOnButton, or a press does
    // nothing.
    kit::Form f{[j](const std::string& name) { j->OnClickOnButton(name); }};
    ui::MakeBackground(j);
    f.Header(j, "back", "JOIN TOURNAMENT");
    auto* page = f.Page(j);
    page->spacing = 20;

    auto summary = tournament::BuildSummaryCard(page, 0, 0, "tournamentNameTMP", "playersTypeTMP",
                                                "winAmountTMP");
    j->tournamentNameTMP = summary.name;
    j->playersTypeTMP = summary.type;
    j->winAmountTMP = summary.prize;

    // Places taken, entry fee and balance, side by side.
    auto* facts = f.CardColumn(page, "FactsCard");
    facts->padding = {20, 20, 20, 20};
    auto* row = f.Row(facts, "Facts", 96);
    struct Fact {
        const char* caption;
        const char* field;
        ui::Label** out;
    };
    const Fact list[] = {{"PLAYERS", "playersTMP", &j->playersTMP},
                         {"ENTRY", "entryAmountTMP", &j->entryAmountTMP},
                         {"WALLET", "walletAmountTMP", &j->walletAmountTMP}};
    // The 40 is the card's padding of 20 on both sides; what remains after two gaps is split
    // between the three facts.
    constexpr float w = (kit::kCardW - 40 - 2 * kit::kGap) / 3;
    for (const Fact& fact : list) {
        auto* slot = f.Slot(row, fact.field + std::string("Slot"), 96);
        th::MakeLabel(slot, std::string(fact.field) + "Caption", fact.caption, {0, 0, w, 30}, 20,
                      th::kMuted)
            ->SetBold(true);
        *fact.out = th::MakeLabel(slot, fact.field, "", {0, 36, w, 60}, 34);
        (*fact.out)->SetBold(true);
        // Seven-figure amounts from the server draw smaller rather than run into the next.
        (*fact.out)->SetFitWidth(true);
    }
    // The layout has them; the client writes neither.
    j->startsTMP = f.Text(page, "startsTMP", "", 22);
    j->durationTMP = f.Text(page, "durationTMP", "", 22);
    j->startsTMP->SetActive(false);
    j->durationTMP->SetActive(false);

    // The token colour.
    f.Text(page, "ColourCaption", "CHOOSE YOUR COLOUR", 26, th::kWhite)->SetBold(true);
    auto* group = page->Add<ui::ToggleGroup>("gotiColorToggleGroup");
    ui::Place(group, {0, 0, kit::kCardW, 110});
    j->gotiColorToggleGroup = group;
    const char* names[4] = {"RedToggle", "YellowToggle", "GreenToggle", "BlueToggle"};
    for (int c = 0; c < 4; ++c) {
        auto* t = group->eng::Node::Add<ui::Toggle>(names[c]);
        // Toggles 110 wide at steps of 134 leave 24 between them: x is 64, 198, 332 and 466. The
        // corner radius of 55, half the side, makes each one round, and the pin sits in the
        // middle, since 27 + 56 + 27 is 110.
        ui::Place(t, {64.f + c * 134, 0, 110, 110});
        t->SetDrawCheck(false);
        t->SetColors(ui::Faded(th::kPlayer[c], 0.45f), th::kPlayer[c]);
        t->SetCornerRadius(55);
        auto* pin = th::MakePanel(t, "Pin", {27, 27, 56, 56}, th::kPlayer[c], 28);
        pin->SetBorder(th::kWhite, 6);
        t->SetGroup(group);
        if (c == 3) t->SetIsOnWithoutNotify(true);  // blue until the player picks
    }

    j->errorTMP = f.ErrorLabel(page, "errorTMP");

    // JOIN and the rules while the player has not joined, the waiting room once they have.
    const auto buttons = [&](const char* name) {
        auto* column = page->Add<ui::VerticalLayout>(name);
        ui::Place(column, {0, 0, kit::kCardW, 0});
        // Placed with no height because the column takes it from its buttons.
        column->fitHeight = true;
        column->spacing = kit::kGap;
        column->padding = {100, 0, 100, 0};
        return column;
    };
    auto* joinParent = buttons("joinBtnparent");
    j->joinBtnparent = joinParent;
    j->joinButton = f.PrimaryButton(joinParent, "join", "JOIN NOW");
    f.Link(joinParent, "rules", "TOURNAMENT RULES");
    auto* success = buttons("joinSuccessparent");
    f.SecondaryButton(success, "join_success", "WAITING ROOM");
    success->SetActive(false);
    j->joinSuccessparent = success;
    return screen;
}
