/*
 * Takes the player from a list of entry fees to a registration for a match. Init starts the
 * balance display and the match client, and one frame later Start sets the titles and fetches the
 * variants, which OnVariants turns into fees_. Play looks up the game for the chosen fee, and
 * OnGame passes the setup and the game's id to the match client. The client answers through the
 * listener methods: OnPlayerAddedReceived opens the waiting screen, OnGameError shows the message
 * and gives the play button back.
 */
#include "lobby/quick_ludo_selection.h"

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "engine/log.h"
#include "kit/list.h"
#include "kit/message.h"
#include "kit/rest_call.h"
#include "kit/wallet_balance.h"
#include "lobby/lobby_view.h"
#include "match/l_socket_controller.h"
#include "net/json_util.h"
#include "net/url.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/toggle.h"

namespace js = net::json;
using nlohmann::json;

namespace {

// Null while there is no game manager or it holds no client, so callers check the result before
// use.
L_SocketController* MatchClient() {
    auto* gm = GlobalGameManager::instance;
    return gm ? gm->socketController : nullptr;
}

}  // namespace

QuickLudoSelection::QuickLudoSelection() : Screen("QuickLudoSelection") {
    GameSelectionListener::instance = this;
}

void QuickLudoSelection::OnDestroy() {
    // Leaves the pointer alone when a newer selection screen has already taken it over.
    if (GameSelectionListener::instance == this) GameSelectionListener::instance = nullptr;
    Screen::OnDestroy();
}

void QuickLudoSelection::Init() {
    kit::FollowBalances(this, [this] {
        if (mainBalanceText) mainBalanceText->SetOutsideText(lobby::KnownBalance());
    });
    // After "play_again" the last match's fee and prize are in the server's figures only.
    kit::RefreshBalances(this, &balance_, "selection balance");
    if (auto* client = MatchClient()) client->Activate();
    StartRoutine(StartOnFirstFrame());
}

// Init runs inside the builder, before the opener can call PrepareMode. Without the wait Start
// would read mode as None, and since everything but Classic counts as quick, a classic game would
// open under the quick title.
eng::Routine QuickLudoSelection::StartOnFirstFrame() {
    co_await eng::NextFrame();
    Start();
}

// Only stores the values. Play reads them at the tap, but the titles are set once, in Start, so a
// call after the first frame would not change them.
void QuickLudoSelection::PrepareMode(MatchMode chosen, const std::string& typeId) {
    mode = chosen;
    gameTypeId = typeId;
}

void QuickLudoSelection::Start() {
    const bool classic = mode == MatchMode::Classic;
    if (titleText) titleText->SetText(classic ? kClassicTitle : kQuickTitle);
    if (info1Text) info1Text->SetText(classic ? kClassicInfo : kQuickInfo);
    // The list is read whatever the answer's "code".
    kit::Fetch(
        this, GameConstant::GAME_URLS[L_RequestType::GameVarient],
        [this](const kit::Envelope& answer) { OnVariants(answer); }, "selection");
}

void QuickLudoSelection::OnVariants(const kit::Envelope& answer) {
    if (answer.transferError) return;
    const json* data = answer.Data();
    if (!data || !data->is_array()) {
        eng::Log::Warn("selection: variants answer without a \"data\" list");
        return;
    }
    // Check every entry first, so a bad answer never leaves half a list.
    for (const json& entry : *data)
        if (!entry.is_object()) {
            eng::Log::Warn("selection: variants answer with a malformed entry");
            return;
        }
    // chosen_ is an index into fees_, so the two are reset together. The largest size_t stands for
    // "none chosen" and fails the bounds check in Play whatever the list's length.
    fees_.clear();
    chosen_ = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < data->size(); ++i) {
        const json& entry = (*data)[i];
        // A missing status counts as inactive too. Names keep the server's positions while indexes
        // close up: with variants 0 and 2 active and 1 not, fees_[1] is named "2".
        if (js::MemberText(entry, "status") != "1") continue;
        auto value = js::MemberText(entry, "value");
        auto id = js::MemberText(entry, "id");
        if (!value || !id) {
            eng::Log::Warn("selection: variant ", i, " without \"value\" or \"id\" skipped");
            continue;
        }
        // The server's first variant starts chosen, when it is on offer.
        if (i == 0) chosen_ = fees_.size();
        // The fee alone does not tell a table of two from one of four.
        std::string players = js::MemberText(entry, "players").value_or("");
        // Any other seat count is treated as not given.
        if (players != "2" && players != "3" && players != "4") players.clear();
        fees_.push_back({std::to_string(i), kit::Rupees(*value), *id, players});
    }
    // Set once fees_ is complete, because the list's items are filled from it by index.
    if (amountItemContent) amountItemContent->SetCount(fees_.size());
}

void QuickLudoSelection::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "play") {
        Play();
    } else if (buttonName == "close") {
        Close();
    } else if (buttonName == "wallet") {
        kit::ShowScreen(MainMenuScreens::Wallet);
    }
}

namespace {
constexpr kit::FailureTexts kLookupTexts{{"Error in game response", 2.0},
                                         {"Error in game response!!", 2.0},
                                         {"Error in game response!!!", 2.0}};
}  // namespace

// Turns the button off for the length of the lookup. A path that ends without a registration has
// to turn it on again, or the user could not retry.
void QuickLudoSelection::Play() {
    if (lookup_.Busy()) return;
    if (playButton) playButton->SetInteractable(false);
    // The fee chosen, also while its item is scrolled out of view.
    if (chosen_ >= fees_.size()) {
        // Reached with an empty list or with no fee chosen; no request is sent.
        if (playButton) playButton->SetInteractable(true);
        return;
    }
    // The stored fee is display text, so "₹50" becomes "50" for the match client.
    gameAmount = lobby::DropFirstCharacter(fees_[chosen_].value);
    gameVarientId = fees_[chosen_].id;
    ui::Toggle* colour = gotiColorToggleGroup ? gotiColorToggleGroup->ActiveToggle() : nullptr;
    // An empty name tells the client that no colour toggle was on.
    const std::string colourName = colour ? colour->Name() : "";
    // The mode as it was at the tap travels with the request.
    const MatchMode chosen = mode;
    const bool sent =
        lookup_.Send(this,
                     {.url = GameConstant::GAME_URLS[L_RequestType::GameVarientForGameId] +
                             "?type=" + net::EncodeQueryValue(gameTypeId) +
                             "&varient=" + net::EncodeQueryValue(gameVarientId),
                      .label = errorTMP,
                      .texts = kLookupTexts,
                      .button = playButton,
                      .logTag = "selection"},
                     [this, chosen, colourName](const kit::Envelope& answer) {
                         OnGame(answer, chosen, colourName);
                     });
    // When Send refuses the request there is no answer to wait for, so the button is given back
    // here.
    if (!sent && playButton) playButton->SetInteractable(true);
}

// Gives the button back at once, while the message is still showing; OnGameError instead leaves
// that to the callback it hands to ShowMessage.
void QuickLudoSelection::ShowError(const char* text) {
    kit::ShowMessage(this, errorTMP, text, kit::Tone::Failure, 2.0);
    if (playButton) playButton->SetInteractable(true);
}

void QuickLudoSelection::OnGame(const kit::Envelope& answer, MatchMode chosen,
                                const std::string& colourName) {
    // Exactly one game must come back; an empty list or several games end in the error text, since
    // there would be no single id to register for.
    const json* data = answer.Data();
    if (!data || !data->is_array() || data->size() != 1)
        return ShowError("Error in game response!");
    auto id = js::MemberText((*data)[0], "id");
    if (!id || id->empty()) return ShowError("Error in game response...");

    auto* client = MatchClient();
    if (!client) return ShowError("Error in game response");
    // "playerAdded" brings the next screen; until then "play" stays off.
    if (playButton) playButton->SetInteractable(false);
    client->Activate();
    MatchSetup setup{.mode = chosen,
                     .gameTypeId = gameTypeId,
                     .gameVarientId = gameVarientId,
                     .gameAmount = gameAmount,
                     .colour = colourName};
    // The waiting screen seats a table of four from the start when the game says it is one.
    if (auto players = js::MemberText((*data)[0], "players"))
        if (*players == "2" || *players == "3" || *players == "4")
            setup.tableSeats = std::stoi(*players);
    // The seat count is converted only after matching "2", "3" or "4", so std::stoi cannot throw.
    // The setup goes in before the registration request, so the client already holds the mode, fee
    // and colour when it registers.
    client->SetUpMatch(setup);
    client->RequestRegisterForGame(*id, gameVarientId);
}

void QuickLudoSelection::OnPlayerAddedReceived() {
    // Cleared before the waiting screen opens, so the new match does not start out marked as
    // completed.
    if (auto* client = MatchClient()) client->gameIsCompleted = false;
    kit::ShowScreen(MainMenuScreens::PlayerFinding);
}

void QuickLudoSelection::OnGameError(const std::string& message) {
    kit::ShowMessage(this, errorTMP, message, kit::Tone::Failure, 2.0, [this] {
        if (playButton) playButton->SetInteractable(true);
    });
}

// A player whose registration was sent over an open socket is taken out of the game first, and the
// client is not deactivated here. Otherwise there is nothing to withdraw, so the connected-once
// flag is reset and the client switched off.
void QuickLudoSelection::Close() {
    if (auto* client = MatchClient()) {
        if (client->IsSocketOpen() && client->isRegisterSend) {
            client->RemovePlayerFromGame();
        } else {
            client->IsScocketConnectedOnce = false;
            client->Deactivate();
        }
        // Comes after RemovePlayerFromGame, which is called only while the socket is open.
        client->SocketClose();
    }
    kit::ShowScreen(MainMenuScreens::Dashboard);
}
