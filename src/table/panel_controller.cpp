/*
 * Turns match state into what the table shows: seats, tokens, dice, the turn clock and the badge
 * for the player's own turn. A roll passes through AnimateDice, which notes seat, value and time;
 * then either HighlightKukriAnimation marks it as having a move, or the next ShowDice finds the
 * note still there and holds the face as a roll without a move. Seats and colours are numbered
 * separately, seat 3 being the signed-in player, and SeatOfColor and ColorOfSeat convert between
 * them. The widget pointers may be null, so the methods check them before use.
 */
#include "table/panel_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/game_constant.h"
#include "core/global_game_manager.h"
#include "core/main_menu_controller.h"
#include "core/sound_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/avatar.h"
#include "kit/rest_call.h"
#include "kit/screen.h"
#include "match/l_socket_controller.h"
#include "match/table_state.h"
#include "net/json_util.h"
#include "net/url.h"
#include "table/board_layout.h"
#include "table/chat_panel.h"
#include "table/dice_manager.h"
#include "table/game_manager.h"
#include "table/players.h"
#include "table/quit_confirm.h"
#include "table/table_effects.h"
#include "table/table_look.h"
#include "table/way_point_path_prent.h"
#include "table/way_points.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/input_field.h"
#include "ui/label.h"

// Looked up at each call instead of being stored, so the policy follows whichever client is
// registered at the moment.
SocketControllerCore* ClassicTablePolicy::Client() const {
    return L_SocketController::instance;
}

void ClassicTablePolicy::RollDice() const {
    if (auto* c = L_SocketController::instance) c->RollDice();
}

// The base is initialised before policy_, so policy still holds its object when Screen() is read;
// only then is it moved into the member.
Panel_Controller::Panel_Controller(std::unique_ptr<TablePolicy> policy)
    : eng::Node(MainMenuScreensName(policy->Screen())), policy_(std::move(policy)) {}

// Each global pointer is cleared only when it still points here, so a newer table that has already
// registered itself is not unregistered by the old one going away.
void Panel_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (MatchTableListener::instance == this) MatchTableListener::instance = nullptr;
}

Players* Panel_Controller::Token(int color, int k) const {
    return gameManager ? gameManager->Token(color, k) : nullptr;
}

int Panel_Controller::SeatOfColor(int color) const {
    auto* c = Client();
    return IndexSwapForTableRotation(c ? c->myColor : std::string(), color);
}

// Turns the colours so that the own one lands on seat 3. With own index 2, seat 3 gives (3 + 2 - 3
// + 4) % 4 = 2 and seat 0 gives 3. The added 4 keeps the sum from going below zero (seat 0 with
// own index 0 gives 1). Without a valid own index the seat number itself is returned.
int Panel_Controller::ColorOfSeat(int seat) const {
    auto* c = Client();
    const int own = c ? c->myPlayerIndex : -1;
    return own >= 0 && own < 4 ? (seat + own - 3 + 4) % 4 : seat;
}

// ---------------------------------------------------------------- sounds

void Panel_Controller::PlaySound(int soundType) {
    auto* sm = SoundManager::instance;
    if (sm && sm->isSound) sm->PlaySound(static_cast<SoundType>(soundType), this);
}

namespace {

// One hour in milliseconds. IdleTimer refuses anything longer, so its count of seconds stays at
// 3600 or below and fits an int.
constexpr long long kMaxTurnMs = 3'600'000;

// Synthesises a clip of a single tone that goes from `hz` to `toHz`. The callers keep the result
// in a function-local static, so each sound is computed once, when it is first played.
std::shared_ptr<const eng::AudioClip> MakeClip(const char* name, double hz, double toHz,
                                               double seconds) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    eng::synth::AddTone(*c, 0, seconds, hz, toHz, 0.22, eng::synth::Wave::Triangle, 14.0);
    return c;
}

// Every call adds a player of its own under the node, so quick repeats such as token steps can
// overlap. The player destroys itself after the clip's length; without that, players would pile up
// under the table.
void PlayClip(eng::Node* under, const std::shared_ptr<const eng::AudioClip>& clip) {
    auto* sm = SoundManager::instance;
    if (!sm || !sm->isSound) return;
    auto* p = under->Add<eng::AudioPlayer>(clip->name + "(Clone)", clip, false);
    p->RunAfter(clip->Length(), [p] { p->Destroy(); });
}

}  // namespace

void Panel_Controller::PlayStepSound() {
    static const auto clip = MakeClip("TokenStepSound", 880, 660, 0.07);
    PlayClip(this, clip);
}

void Panel_Controller::PlayRollSound() {
    static const auto clip = [] {
        auto c = std::make_shared<eng::AudioClip>();
        c->name = "DiceRollSound";
        // Six noise bursts start 0.09 s apart and last 0.06 s each, which leaves gaps of 0.03 s
        // and makes it rattle. The last one starts at 0.45 s and ends at 0.51 s.
        for (int i = 0; i < 6; ++i)
            eng::synth::AddTone(*c, i * 0.09, 0.06, 300 + 40 * i, 200, 0.18,
                                eng::synth::Wave::Noise, 20.0);
        return c;
    }();
    PlayClip(this, clip);
}

void Panel_Controller::PlayInvalidMoveSound() {
    static const auto clip = MakeClip("invalidMoveAudio", 220, 160, 0.25);
    PlayClip(this, clip);
}

// ---------------------------------------------------------------- buttons

void Panel_Controller::OnClickOnButton(const std::string& buttonName) {
    kit::PlayButtonSound();
    if (buttonName == "back") {
        // Stays disabled while the question is open, so a second tap cannot ask again.
        // ShowBackButtonAndPanel enables it again and takes the cover away.
        if (backButton) backButton->SetInteractable(false);
        if (hidePanelWhenBack) hidePanelWhenBack->SetActive(true);
        // A leave-match question, not the app's exit question.
        kit::OpenLeaveMatchQuestion();
    } else if (buttonName == "skip_turn_self") {
        if (auto* c = Client()) c->SendSkipTurn();
        // Disabled at once so that one tap sends one request; SetSkipTurnInteractable turns it on
        // again.
        if (selfTurnSkipBtn) selfTurnSkipBtn->SetInteractable(false);
    } else if (buttonName == "rules") {
        kit::ShowScreen(MainMenuScreens::Rules);
        // Puts the badge over the rules page right away if the own clock runs, instead of at the
        // clock's next second.
        SyncTurnBadge();
    }
}

void Panel_Controller::OnClickOnUserInfoButton(int buttonIndex) {
    kit::PlayButtonSound();
    if (buttonIndex < 0 || buttonIndex > 3) return;
    auto* card = userInfoPanel[static_cast<std::size_t>(buttonIndex)];
    if (!card) return;
    // Read before the loop closes all the cards. Afterwards every card is inactive, and a second
    // tap on the same player would open the card again instead of closing it.
    const bool open = !card->IsActiveSelf();
    for (auto* c : userInfoPanel)
        if (c) c->SetActive(false);
    card->SetActive(open);
    if (userInfoClosePanel) userInfoClosePanel->SetActive(open);
}

void Panel_Controller::OnClickCloseUserInfoPanel() {
    for (auto* c : userInfoPanel)
        if (c) c->SetActive(false);
    if (userInfoClosePanel) userInfoClosePanel->SetActive(false);
}

void Panel_Controller::ShowBackButtonAndPanel() {
    if (backButton) backButton->SetInteractable(true);
    if (hidePanelWhenBack) hidePanelWhenBack->SetActive(false);
}

void Panel_Controller::OnRemovePlayer() {
    ShowBackButtonAndPanel();
}

// ---------------------------------------------------------------- texts

void Panel_Controller::SetGameTimerText(const std::string& text) {
    if (gameTimerText) gameTimerText->SetText(text);
}

void Panel_Controller::ShowSelfPanelMessage(const std::string& text, double seconds) {
    if (!selfPanelMsgText) return;
    if (auto* gm = GlobalGameManager::instance) {
        // An earlier message's routine is stopped first, so it cannot still be working on the
        // label while the new message shows.
        StopRoutine(messageRoutine_);
        // The match's own notes ("Invalid Move"), in the player's language.
        messageRoutine_ =
            StartRoutine(gm->ShowPopUpTMP(selfPanelMsgText, text, "red", seconds, nullptr, true));
    } else {
        // Without a manager to run the timed message the text is simply set and `seconds` has no
        // effect.
        selfPanelMsgText->SetText(text);
    }
}

// SetOutsideText is used for strings that come from outside the app, such as ids, player names,
// prizes and statistics, while SetText takes the app's own wording.
void Panel_Controller::SetRoomCodeText(const std::string& gameId) {
    if (roomCodeText) roomCodeText->SetOutsideText(gameId);
}
void Panel_Controller::SetGameTypeText(const ui::AppText& text) {
    if (gameTypeText) gameTypeText->SetText(text);
}
void Panel_Controller::SetWinAmountText(const std::string& text) {
    if (winAmountTMP) winAmountTMP->SetOutsideText(text);  // the prize as the server sent it
}
void Panel_Controller::SetTempInfoText(const std::string& text) {
    if (tempInfoTMP) tempInfoTMP->SetText(text);
}
void Panel_Controller::SetScoreText(int seat, const std::string& text) {
    if (seat < 0 || seat > 3) return;
    if (auto* l = scoreTextArr[static_cast<std::size_t>(seat)]) l->SetText(text);
}
void Panel_Controller::SetSkipTurnInteractable(bool on) {
    if (selfTurnSkipBtn) selfTurnSkipBtn->SetInteractable(on);
}

// ---------------------------------------------------------------- walk lists

void Panel_Controller::OnClickClassicLudo() {
    quick_ = false;
    if (optionPanel) optionPanel->OnClickClassicLudo();
}

void Panel_Controller::OnClickQuickLudo() {
    quick_ = true;
    if (optionPanel) optionPanel->OnClickQuickLudo();
    // Scores are a quick-match thing.
    for (auto* l : scoreTextArr)
        if (l && l->Parent()) l->Parent()->SetActive(true);
}

// ---------------------------------------------------------------- preserved dice

void Panel_Controller::HideDice6Options() {
    for (auto* d : blueUserDiceWhen6)
        if (d) d->SetActive(false);
}

// Places run from 0 to 2 and faces from 1 to 6; anything else is ignored and changes nothing.
// HideDice6Options clears all the places, so a caller showing a new set hides the old one first.
void Panel_Controller::ShowDice6Option(int place, int value) {
    if (place < 0 || place > 2 || value < 1 || value > 6) return;
    auto* d = blueUserDiceWhen6[static_cast<std::size_t>(place)];
    if (!d) return;
    d->SetActive(true);
    if (auto* face = dynamic_cast<DiceFace*>(d->Child("rend"))) face->face = value;
}

// ---------------------------------------------------------------- panels and tokens

void Panel_Controller::HidePlayerPanel(int seat) {
    if (seat < 0 || seat > 3) return;
    if (auto* p = allUsersPanel[static_cast<std::size_t>(seat)]) p->SetActive(false);
}

void Panel_Controller::ShowPlayers(std::array<Players*, 4>& playerPiece) {
    for (auto* t : playerPiece)
        if (t) t->SetActive(true);
}

void Panel_Controller::HidePlayers(std::array<Players*, 4>& playerPiece) {
    for (auto* t : playerPiece)
        if (t) t->SetActive(false);
}

void Panel_Controller::ShowPlayers(int color) {
    if (gameManager && color >= 0 && color < 4) ShowPlayers(gameManager->PlayersOf(color));
}

void Panel_Controller::HidePlayers(int color) {
    if (gameManager && color >= 0 && color < 4) HidePlayers(gameManager->PlayersOf(color));
}

void Panel_Controller::PutTokensInYard(int color) {
    if (!wayPointPathPrent || color < 0 || color > 3) return;
    for (int k = 0; k < 4; ++k) {
        auto* t = Token(color, k);
        if (!t) continue;
        // A walk under way is ended first, or it would go on moving the token after it has been
        // put in the yard.
        if (t->IsWalking()) t->FinishWalkNow(wayPointPathPrent->PathOf(color));
        t->counter = 0;
        // The yard cells lie in one list, four in a row for each colour: colour 2, token 1 is cell
        // 4 * 2 + 1 = 9.
        t->PutOn(wayPointPathPrent->homePoints[static_cast<std::size_t>(4 * color + k)]);
    }
}

void Panel_Controller::SetTokenPosition(int color, int k, int pos) {
    auto* t = Token(color, k);
    if (!t || !wayPointPathPrent) return;
    // Noted before the cell is looked up, so the token keeps its position number even when the
    // board has no such cell. HighlightKukriAnimation compares that number with the allowed
    // positions.
    t->currentWayPointInt = pos;
    // Set to the position without a walk (a table opened in a running match shows it at once).
    WayPoints* cell = wayPointPathPrent->Cell(pos);
    if (!cell) {
        eng::Log::Warn("table: no cell ", pos, " for ", t->Name());
        return;
    }
    const auto& list = wayPointPathPrent->PathOf(color);
    auto it = std::find(list.begin(), list.end(), cell);
    // The counter is the cell's index in the colour's own path, so the fourth cell gives 3. A cell
    // that is not on the path gives 0.
    t->counter = it == list.end() ? 0 : static_cast<int>(it - list.begin());
    t->PutOn(cell);
}

void Panel_Controller::MoveToken(int color, int k, int pos, int dist, int knockouts, int chipsLost,
                                 bool quick) {
    auto* t = Token(color, k);
    if (!t || !wayPointPathPrent) return;
    // Checked before any field is written, so an unknown position leaves the token, its numbers
    // and a running walk as they were.
    if (!wayPointPathPrent->Cell(pos)) {
        eng::Log::Warn("table: no cell ", pos, " for ", t->Name(), "; it stays where it is");
        return;
    }
    const auto& list = wayPointPathPrent->PathOf(color);
    // The same target reported again must not restart the walk, or the token would visibly begin
    // anew; only the numbers are refreshed.
    if (pos == t->currentWayPointInt && t->IsWalking()) {
        // Still on its way to this very cell.
        t->previousWayPointInt = t->currentWayPointInt;
        t->distance = dist;
        return;
    }
    // The old walk is ended before the new one starts, so two walks do not drive one token. The
    // position fields move on after that: the old target becomes the previous position.
    t->FinishWalkNow(list);
    t->previousWayPointInt = t->currentWayPointInt;
    t->currentWayPointInt = pos;
    t->distance = dist;
    // Both walks are handed the address of the path list, so that list has to outlive the walk.
    if (!quick)
        t->StartWalk(t->MoveStepsNew(pos, &list));
    else
        t->StartWalk(
            t->MoveStepsNewQuickLudo(pos, dist, knockouts, chipsLost, ColorNameOf(color), &list));
}

// Puts the token on a cell directly, with no walk. Its own offset is cleared first, and then all
// tokens on the cell are arranged together, since the newcomer may share the cell with others.
void Panel_Controller::PlaceTokenOnCell(int color, int k, int pos) {
    auto* t = Token(color, k);
    WayPoints* cell = wayPointPathPrent ? wayPointPathPrent->Cell(pos) : nullptr;
    if (!t || !cell) return;
    t->counter = 0;
    t->PutOn(cell);
    t->localOffset = {0, 0};
    Players::ReScaleAndRepositionAllPlayerPiece(cell);
}

void Panel_Controller::HideOptions(int color) {
    if (gameManager) gameManager->HideOptionsOf(color);
}

// ---------------------------------------------------------------- board turning

void Panel_Controller::RotateAllPlayerTokenPosition(float zRotation) {
    if (!gameManager) return;
    for (auto* t : gameManager->allPlayers)
        if (t) t->SetAbsoluteRotation(zRotation);
}

void Panel_Controller::RotateAllWaypoints(float zRotation) {
    if (!wayPointPathPrent) return;
    for (auto* cell : wayPointPathPrent->commonWayPoint) {
        if (!cell) continue;
        // The cell's own angle is relative to its parent, so the parent's angle is taken off to
        // reach a fixed angle on screen. For zRotation -90 under a parent at 30 the cell gets 90 -
        // 30 = 60, and 60 + 30 is the wanted 90.
        const float parentWorld =
            cell->Parent() ? cell->Parent()->WorldMatrix().RotationDegrees() : 0.f;
        cell->rect.rotation = -zRotation - parentWorld;
    }
}

void Panel_Controller::ChangePlayerSprite(std::array<Players*, 4>& currentPlayer,
                                          int changeSprite) {
    for (auto* t : currentPlayer)
        if (t) t->sprite = changeSprite;
}

void Panel_Controller::RotateBoard(const std::string& loginPlayerToggleColor,
                                   const std::string& /*serverMyColor*/, int serverMyPlayerIndex) {
    // An index outside 0 to 3 means the own seat is unknown. The board then stays unturned, no
    // token is recoloured, and each highlight goes to the seat with its colour's number.
    const int s = serverMyPlayerIndex;
    if (s >= 0 && s <= 3 && boardParent) {
        static constexpr float kToken[4] = {-90, 180, -270, 0};
        static constexpr float kCell[4] = {-90, -180, -270, 0};
        static constexpr float kBoard[4] = {90, 180, 270, 0};
        // Cells first: a token's absolute turn is then measured on its turned cell.
        RotateAllWaypoints(kCell[s]);
        RotateAllPlayerTokenPosition(kToken[s]);
        // Angles here turn counter-clockwise; the engine's turn clockwise.
        boardParent->rect.rotation -= kBoard[s];
    }
    // Each colour's highlight follows its seat.
    for (int c = 0; c < 4; ++c) {
        auto* h = highlightPanelAnims[static_cast<std::size_t>(c)];
        // The reverse of ColorOfSeat. With s = 2, colour 2 goes to (2 - 2 + 3 + 4) % 4 = 3, the
        // own seat, and colour 3 goes to seat 0.
        const int seat = s >= 0 && s <= 3 ? (c - s + 3 + 4) % 4 : c;
        if (h && allUsersPanel[static_cast<std::size_t>(seat)]) {
            h->SetParent(allUsersPanel[static_cast<std::size_t>(seat)]);
            // Made the first child, ahead of the panel's own content in child order.
            h->SetSiblingIndex(0);
        }
    }
    // The colour the player chose to see as their own; a negative result means there is no usable
    // choice, and nothing is recoloured.
    const int t = ToggleColorIndex(loginPlayerToggleColor);
    if (t >= 0 && s >= 0 && s <= 3) {
        // The number of steps from the own server colour to the chosen one, always 0 to 3. The
        // inner remainder can be negative in C++, hence the added 4: t = 0 and s = 3 give -3 + 4 =
        // 1.
        const int d = ((t - s) % 4 + 4) % 4;
        if (d != 0) {
            // Only the look changes: the picture turns by quarter turns and the tokens swap
            // sprites, while the colour indices stay those of the server. With d = 1, colour 3 is
            // drawn with sprites[0], the red one. The turn is subtracted from the current angle,
            // as is the board's above, so a second call would turn both further.
            if (boardImage) boardImage->rect.rotation -= 90.f * static_cast<float>(d);
            recolor_ = d;
            if (gameManager) {
                const int sprites[4] = {redPlayersSprite, yellowPlayersSprite, greenPlayersSprite,
                                        bluePlayersSprite};
                for (int c = 0; c < 4; ++c)
                    ChangePlayerSprite(gameManager->PlayersOf(c), sprites[(c + d) % 4]);
            }
        }
    }
    for (int c = 0; c < 4; ++c)
        if (auto* h = highlightPanelAnims[static_cast<std::size_t>(c)])
            h->glowColor = look::Lighter(look::PlayerColor(DisplayColor(c)), 0.2f);
}

// ---------------------------------------------------------------- seats and cards

void Panel_Controller::SeatPlayer(int seat, const std::string& playerId,
                                  const std::string& playerName) {
    if (seat < 0 || seat > 3) return;
    const auto s = static_cast<std::size_t>(seat);
    if (allUsersPanel[s]) allUsersPanel[s]->SetActive(true);
    if (allPlayersName[s]) allPlayersName[s]->SetOutsideText(playerName);
    if (userInfoPanelPlayersNames[s]) userInfoPanelPlayersNames[s]->SetOutsideText(playerName);
    GetPlayerDetails(playerId, seat);
    SetPlayerIdAndImageBGInList(playerId, seat);
}

bool Panel_Controller::Online() const {
    // A table always has its client while a match runs; one without is no live match.
    const auto* c = Client();
    return c && !c->replaying;
}

void Panel_Controller::GetPlayerDetails(const std::string& playerId, int playerIndex) {
    // An empty id would ask for no player at all, and a replay asks the server for nothing.
    if (!Online() || playerIndex < 0 || playerIndex > 3 || playerId.empty()) return;
    const auto s = static_cast<std::size_t>(playerIndex);
    // The request belongs to the seat's card, or to the table when there is no card. The callback
    // writes through `this`, so it must not run once the table is gone.
    eng::Node* owner = userInfoPanel[s] ? userInfoPanel[s] : this;
    const std::string url =
        GameConstant::GAME_URLS[L_RequestType::GameInfo] + net::EncodePathSegment(playerId);
    kit::Fetch(
        owner, url,
        [this, s](const kit::Envelope& answer) {
            const nlohmann::json* data = answer.Ok() ? answer.Data() : nullptr;
            if (!data) return;
            // The games played come from the first entry of the "info" list, the wins and losses
            // from the answer itself. Each figure is handled alone, so a missing one leaves its
            // label as it was and does not hold back the others.
            if (const nlohmann::json* info = net::json::Member(*data, "info");
                info && info->is_array() && !info->empty())
                if (auto played = net::json::MemberText((*info)[0], "gamePlayed"))
                    if (userInfoPanelGamePlayed[s])
                        userInfoPanelGamePlayed[s]->SetOutsideText(*played);
            if (auto wins = net::json::MemberText(*data, "wins"))
                if (userInfoPanelGameWon[s]) userInfoPanelGameWon[s]->SetOutsideText(*wins);
            if (auto lost = net::json::MemberText(*data, "lost"))
                if (userInfoPanelGameLost[s]) userInfoPanelGameLost[s]->SetOutsideText(*lost);
        },
        "table: player card");
}

void Panel_Controller::SetPlayerIdAndImageBGInList(const std::string& playerId,
                                                   int playerImgArryIndex) {
    if (playerImgArryIndex < 0 || playerImgArryIndex > 3) return;
    const auto s = static_cast<std::size_t>(playerImgArryIndex);
    // Each call appends an entry without looking for an older one with the same id. A null
    // picture, used when the policy does not take pictures from the name list, makes
    // SetPlayerImageFromPlayerIdAndUserImageList pass the entry over.
    playerIdAndUserImageListItem.push_back(
        {playerId, allPlayersEmojiTransform[s], allPlayersChatAnimTransform[s],
         Policy().PicturesFromPlayerNameList() ? allPlayersImage[s] : nullptr});
}

void Panel_Controller::SetPlayerImageFromPlayerIdAndUserImageList() {
    auto* c = Client();
    if (!c || !Online() || !c->onPlayerNameData.is_array() || c->onPlayerNameData.empty()) return;
    for (const auto& record : playerIdAndUserImageListItem) {
        if (!record.playerImage) continue;
        for (const auto& entry : c->onPlayerNameData) {
            // An entry without a playerId yields an empty optional, which equals no string, so it
            // is skipped.
            if (net::json::MemberText(entry, "playerId") != record.playerId) continue;
            if (auto image = net::json::MemberText(entry, "image"))
                kit::LoadPicture(record.playerImage, *image);
        }
    }
}

void Panel_Controller::SetPlayerImageFromURLAndIndex(const std::string& url, int seat) {
    if (!Online() || seat < 0 || seat > 3) return;
    kit::LoadPicture(allPlayersImage[static_cast<std::size_t>(seat)], url);
}

// ---------------------------------------------------------------- dice

void Panel_Controller::ShowDice(int seat) {
    // A roll that was shown and is followed by another roll prompt, with no pick between,
    // left no move (a six on the same seat is a throw more).
    if (rolledSeat_ >= 0 && (rolledSeat_ != seat || rolledValue_ != 6)) HoldRolledDice(rolledSeat_);
    // Cleared once it has been judged, so one roll is held at most once. If seat 1 rolled a 4 and
    // seat 2 is prompted next, seat 1's face is held; if seat 1 rolled a 6 and is prompted again,
    // it is not.
    rolledSeat_ = -1;
    shownDiceSeat_ = seat;
    // A roll still on its way (held through a drop) keeps the dice off until its answer.
    auto* client = Client();
    // While this is false the die is shown but cannot be tapped, so a second roll cannot be asked
    // for before the first is answered.
    const bool rollable = !(client && client->pickAwaitingAnswer);
    if (gameManager)
        for (int s = 0; s < 4; ++s) {
            auto* d = gameManager->manageRollingDice[static_cast<std::size_t>(s)];
            if (!d) continue;
            if (s == holdSeat_ && s != seat) continue;  // still showing what it rolled
            d->SetActive(s == seat);
            if (s != seat) continue;
            if (rollable)
                d->Offer();
            else
                d->SetInteractable(false);
        }
    // The clock and the pulsing tokens belong to the turn before. The new turn's clock has to be
    // started after this call, because a clock started earlier is stopped here.
    StopIdleTimerFunc();
    ToeknAnimOff();
    // Sheets are closed only when the client agrees that it is the own turn; another player's
    // prompt leaves an open chat alone.
    if (seat == 3 && client && client->playerTurnIndex == client->myPlayerIndex)
        ClearTheWayForTheTurn();
}

void Panel_Controller::AnimateDice(int value) {
    if (!gameManager) return;
    // A held face is only shown, never rolled again.
    EndDiceHold();
    // With the hold ended, a die kept only to show its old face is hidden again, so the visible
    // one is the die ShowDice offered. The first visible die takes the roll and the loop stops
    // there.
    for (int s = 0; s < 4; ++s) {
        auto* d = gameManager->manageRollingDice[static_cast<std::size_t>(s)];
        if (!d || !d->IsVisible()) continue;
        // Noted for the next ShowDice, which decides from seat and value whether the roll left no
        // move, and for HoldRolledDice, which counts its time from here.
        rolledSeat_ = s;
        rolledValue_ = value;
        rolledAt_ = eng::Engine::Get().clock().Time();
        if (s == 3)
            d->StartRoutine(d->DiceTime(value, [](int) {}));
        else
            d->StartRoutine(d->DiceTime(value));
        return;
    }
}

// Keeps a die on show, marked as having no move and closed to taps. The end time counts from the
// roll and not from this call, so a prompt that arrives late leaves less of the hold. `seat`
// indexes the array unchecked and must be 0 to 3. An earlier hold is ended first, as only one seat
// can be held.
void Panel_Controller::HoldRolledDice(int seat) {
    EndDiceHold();
    auto* d =
        gameManager ? gameManager->manageRollingDice[static_cast<std::size_t>(seat)] : nullptr;
    if (!d) return;
    holdSeat_ = seat;
    d->SetActive(true);
    d->SetInteractable(false);
    d->ShowNoMove(true);
    // The face stays for the hold after the spin has ended on it.
    const double until = rolledAt_ + DiceManager::kSpinSeconds + kNoMoveHold;
    holdRoutine_ = StartRoutine(DiceHold(seat, until));
}

eng::Routine Panel_Controller::DiceHold(int /*seat*/, double until) {
    co_await eng::WaitUntilTime(until);
    // This stops holdRoutine_, the very routine that is running here, so it has to stay the last
    // step.
    EndDiceHold();
}

// May be called with nothing held; it then only resets the fields.
void Panel_Controller::EndDiceHold() {
    StopRoutine(holdRoutine_);
    if (holdSeat_ < 0 || !gameManager) {
        holdSeat_ = -1;
        return;
    }
    if (auto* d = gameManager->manageRollingDice[static_cast<std::size_t>(holdSeat_)]) {
        d->ShowNoMove(false);
        // If the held seat has become the one to roll, as when a seat without a move is prompted
        // again, its die stays up and loses only the mark.
        if (holdSeat_ != shownDiceSeat_) d->SetActive(false);
    }
    holdSeat_ = -1;
}

// Closes the chat and emoji sheets so the board is free. Called when the own turn comes up and by
// a tap on the badge over a sheet. A focused field inside the chat finishes editing before the
// sheet is hidden, or the focus would stay on a field nobody can see.
void Panel_Controller::ClearTheWayForTheTurn() {
    if (auto* chat = FindAs<ChatPanel>("ChatPanel");
        chat && chat->chatPanelParent && chat->chatPanelParent->IsActiveSelf()) {
        // Put aside, not cleared: what was typed is there when the sheet opens again.
        if (auto* f = ui::InputField::Focused(); f && chat->IsAncestorOf(f)) f->EndEdit();
        chat->chatPanelParent->SetActive(false);
        if (chat->chatTempaltePanel) chat->chatTempaltePanel->SetActive(false);
    }
    if (auto* emoji = FindAs<EmojiPanel>("EmojiPanel")) emoji->CloseEmojiPanel();
}

// ---------------------------------------------------------------- effects

void Panel_Controller::PlayCaptureEffect(eng::Node* cell) {
    table_fx::Play(effectsLayer, cell, table_fx::Kind::Capture);
}

void Panel_Controller::PlayHomeEffect(eng::Node* cell) {
    table_fx::Play(effectsLayer, cell, table_fx::Kind::Home);
}

void Panel_Controller::PlaySixEffect(eng::Node* dice) {
    table_fx::Play(effectsLayer, dice, table_fx::Kind::Six);
}

void Panel_Controller::SetReconnecting(bool on) {
    // Acts only on a change, so repeated reports of the same state do nothing.
    if (reconnectingBadge && reconnectingBadge->IsActiveSelf() != on)
        reconnectingBadge->SetActive(on);
}

// ---------------------------------------------------------------- dots, timer, highlights

void Panel_Controller::ShowIdleDots(int seat) {
    if (seat < 0 || seat > 3) return;
    for (auto* dot : idleTimeDots.seats[static_cast<std::size_t>(seat)].gChild)
        if (dot) dot->SetActive(true);
}

// Dot numbers beyond the seat's list are ignored; ShowIdleDots lights the whole row again.
void Panel_Controller::HideIdleDot(int seat, int dot) {
    if (seat < 0 || seat > 3) return;
    auto& dots = idleTimeDots.seats[static_cast<std::size_t>(seat)].gChild;
    if (dot >= 0 && dot < static_cast<int>(dots.size()) && dots[static_cast<std::size_t>(dot)])
        dots[static_cast<std::size_t>(dot)]->SetActive(false);
}

void Panel_Controller::IdleTimerFunc(int seat) {
    StopRoutine(idleTimer_);
    // Set before the routine starts, because SyncTurnBadge, which the routine calls at each
    // second, reads it to tell whether the clock is the player's own.
    idleTimerSeat_ = seat;
    idleTimer_ = StartRoutine(IdleTimer(seat));
    idleTimerStarted_ = true;
}

// Asks the scheduler, since idleTimerStarted_ stays set after a clock has ended and says only that
// there has been one.
bool Panel_Controller::IdleTimerRunning() const {
    return eng::Engine::Get().scheduler().IsRunning(idleTimer_);
}

eng::Routine Panel_Controller::IdleTimer(int playerTurn) {
    const auto seat = static_cast<std::size_t>(playerTurn >= 0 && playerTurn < 4 ? playerTurn : 0);
    ui::Image* ring = timerImages[seat];
    ui::Label* label = timerTexts[seat];
    auto* c = Client();
    // Highlights are indexed by colour and not by seat, so the client's turn index is used
    // directly; RotateBoard has already moved each one to the panel of its seat.
    for (auto* h : highlightPanelAnims)
        if (h) h->SetBool("highlightOn", false);
    if (c && c->playerTurnIndex >= 0 && c->playerTurnIndex < 4)
        if (auto* h = highlightPanelAnims[static_cast<std::size_t>(c->playerTurnIndex)])
            h->SetBool("highlightOn", true);
    if (ring) {
        ring->SetFillAmount(1);
        ring->SetColor(look::kGoldLight);
    }
    long long ms = 0;
    if (c) {
        auto n = SocketControllerCore::NumberOf(c->idleTimeout);
        // Below zero or over an hour is no turn time either (the count would overflow).
        if (!n || *n < 0 || *n > kMaxTurnMs) {
            eng::Log::Warn("table: turn time '", c->idleTimeout, "' is no number");
            co_return;
        }
        ms = *n;
    }
    // Whole seconds only: 15500 ms counts as 15.
    int n = static_cast<int>(ms / 1000);
    if (n < 0) co_return;
    const int initial = n;
    if (label) label->Parent()->SetActive(true);
    // For 10000 ms the label reads 10s down to 0s, each for one second, so the loop ends after 11
    // waits. The ring loses a tenth at each wait and is empty after the tenth. A turn time of 0
    // shows 0s once, and the check on `initial` avoids dividing by zero.
    while (true) {
        if (label) label->SetText(ui::Fmt("{0}s", {std::to_string(n)}));
        SyncTurnBadge();
        --n;
        co_await eng::Wait(1.0);
        if (ring)
            ring->SetFillAmount(
                initial == 0 ? 0.f : ring->FillAmount() - 1.f / static_cast<float>(initial));
        // Tested after the count went down, so it fires just before the label shows 5s. A turn
        // that starts with 5 seconds or fewer does not pass through it and gets neither the sound
        // nor the red ring.
        if (n == 5) {
            PlaySound(static_cast<int>(SoundType::TimeOutSound));
            // The last seconds in red, so the hurry shows without reading the label.
            if (ring) ring->SetColor(eng::Color::Rgb(0xFF, 0x52, 0x52));
        }
        if (n < 0) break;
    }
    SyncTurnBadge();
}

void Panel_Controller::StopIdleTimerFunc() {
    // Before the first clock there is nothing to clear.
    if (!idleTimerStarted_) return;
    StopRoutine(idleTimer_);
    for (auto* r : timerImages)
        if (r) r->SetFillAmount(0);
    for (auto* l : timerTexts)
        if (l) {
            l->SetText(ui::Fmt("{0}s", {"00"}));
            if (l->Parent()) l->Parent()->SetActive(false);
        }
    // With the routine stopped, the own clock no longer counts as running, so this hides the
    // badges.
    SyncTurnBadge();
}

// StopIdleTimerFunc leaves the highlights alone, because the next IdleTimer moves them to the new
// player. When no turn follows they have to be put out here.
void Panel_Controller::HideTurnClocks() {
    StopIdleTimerFunc();
    for (auto* h : highlightPanelAnims)
        if (h) h->SetBool("highlightOn", false);
}

// ---------------------------------------------------------------- the own turn over the rules

namespace {

// The badge is created under this name and found again by it. If the two differed, SyncTurnBadge
// would add another badge at every call.
constexpr const char* kTurnBadge = "ownTurnBadge";

// The own turn ring and its seconds, standing over the rules page or a chat or emoji sheet while
// the own clock runs; a tap on it goes back to the table.
class TurnBadge : public ui::Button {
  public:
    explicit TurnBadge(std::function<void()> back) : ui::Button(kTurnBadge) {
        // Anchor and pivot are both at the middle of the host's lower edge, with y growing
        // downwards, so a negative y offset lifts the badge by that much.
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {340, 104};
        SetGradient(eng::Color::Rgb(0x2A, 0x1F, 0x6B), eng::Color::Rgb(0x1B, 0x14, 0x46));
        // Half the height of 104, which makes the ends fully round; the ring's radius of 40
        // likewise makes a circle of its 80 square.
        SetCornerRadius(52);
        SetBorder(look::kGoldLight, 3);
        ring = Add<ui::Image>("ownTurnRing");
        ui::Place(ring, {12, 12, 80, 80});
        ring->SetFillRadial(true);
        ring->SetRingInnerRatio(0.8f);
        ring->SetCornerRadius(40);
        seconds = ui::MakeLabel(this, "ownTurnSeconds", "", {12, 12, 80, 80}, 26, look::kGoldLight);
        seconds->SetBold(true);
        ui::MakeLabel(this, "Caption", "YOUR TURN", {104, 16, 220, 40}, 30, look::kGoldLight,
                      ui::TextAlign::Left)
            ->SetBold(true);
        ui::MakeLabel(this, "Hint", "Back to the table", {104, 56, 230, 32}, 20,
                      eng::Color{1, 1, 1, 0.85f}, ui::TextAlign::Left);
        // `back` may destroy the screen this badge stands on, so it comes last and nothing of the
        // badge may be used after it.
        SetOnClick([back = std::move(back)] {
            if (auto* mm = MainMenuController::instance) mm->PlayButtonSound();
            back();
        });
    }
    const char* TypeName() const override { return "TurnBadge"; }
    ui::Image* ring = nullptr;
    ui::Label* seconds = nullptr;
};

}  // namespace

void Panel_Controller::SyncTurnBadge() {
    // The badge is only for the signed-in player, who sits at seat 3, and only while that clock is
    // counting.
    const bool ownClock = idleTimerSeat_ == 3 && IdleTimerRunning();
    // Where the badge stands: its host, its height above the host's foot, and what a tap does.
    struct Host {
        eng::Node* node;
        float above;
        std::function<void()> back;
    };
    // Collected anew at each call, since the rules page and the sheets come and go between calls.
    std::vector<Host> hosts;
    auto* mm = MainMenuController::instance;
    if (eng::Node* rules = mm ? mm->ActiveScreenObject(MainMenuScreens::Rules) : nullptr)
        hosts.push_back({rules, 28, [] {
                             // The menu is looked up when the tap comes, as the badge keeps this
                             // callback long after the present call has returned.
                             if (auto* m = MainMenuController::instance)
                                 m->DestroyScreen(MainMenuScreens::Rules);
                         }});
    // Over a sheet the badge stands just above the sheet's card, clear of what the sheet holds.
    auto* chat = FindAs<ChatPanel>("ChatPanel");
    auto* emoji = FindAs<EmojiPanel>("EmojiPanel");
    for (eng::Node* sheet :
         {chat ? chat->chatPanelParent : nullptr, emoji ? emoji->emojiPanelParent : nullptr})
        if (sheet)
            if (eng::Node* card = sheet->Child("Card"))
                hosts.push_back(
                    {sheet, card->LocalRect().h + 16, [this] { ClearTheWayForTheTurn(); }});
    for (Host& host : hosts) {
        // A badge already under the host is used again. A missing one is made only when it has to
        // show, so hosts opened outside the own turn get none.
        auto* badge = host.node->FindAs<TurnBadge>(kTurnBadge);
        const bool show = ownClock && host.node->IsActiveSelf();
        if (!badge) {
            if (!show) continue;
            // The tap action and, below, the height are set only when the badge is made; later
            // calls refresh just its visibility, ring and seconds.
            badge = host.node->Add<TurnBadge>(std::move(host.back));
            badge->rect.anchoredPosition = {0, -host.above};
        }
        badge->SetActive(show);
        if (!show) continue;
        // Copied from seat 3's clock on the table and not counted separately, so the two cannot
        // drift apart.
        if (auto* ring = timerImages[3]) {
            badge->ring->SetFillAmount(ring->FillAmount());
            badge->ring->SetColor(ring->Color());
        }
        if (auto* label = timerTexts[3]) badge->seconds->SetText(label->Text());
    }
}

// Marks the tokens that may move by comparing each token's position number with the client's list
// of allowed positions. Clearing rolledSeat_ comes before the early return, so the next ShowDice
// does not hold this roll as one without a move.
void Panel_Controller::HighlightKukriAnimation(int color) {
    rolledSeat_ = -1;  // the roll had a move
    auto* c = Client();
    if (!c || c->posiblePos.empty() || !gameManager || color < 0 || color > 3) return;
    // A token the new state no longer allows stops pulsing: after a pick on a held six the
    // tokens left in the yard would still read as movable.
    for (auto* t : gameManager->PlayersOf(color))
        if (t)
            t->SetTokenAnim(std::find(c->posiblePos.begin(), c->posiblePos.end(),
                                      t->currentWayPointInt) != c->posiblePos.end());
}

// Goes through the tokens of all colours, so pulses left from any player's turn end here.
void Panel_Controller::ToeknAnimOff() {
    if (!gameManager) return;
    for (auto* t : gameManager->allPlayers)
        if (t) t->SetTokenAnim(false);
}
