/*
 * Implements a single board token: its drawing, its walks from cell to cell, and the turning of a
 * tap into a move sent to the match client. A token is a child of the cell it stands on, so moving
 * it means changing its parent through PutOn, which also has the cells left and entered arrange
 * their tokens again. Walks are routines that step along a walk list and keep the index reached in
 * the shared counter, while FinishWalkNow cuts a walk short and places the token at
 * currentWayPointInt. Taps go through OnTap to OnClickToken, which either sends the move at once
 * or opens the bubble of dice values, whose buttons end in OnOptionTapped.
 */
#include "table/players.h"

#include <algorithm>
#include <cmath>

#include "core/sound_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "match/socket_controller_core.h"
#include "match/table_state.h"
#include "table/board_layout.h"
#include "table/game_manager.h"
#include "table/panel_controller.h"
#include "table/table_look.h"
#include "table/way_point_path_prent.h"
#include "table/way_points.h"
#include "ui/animator.h"
#include "ui/label.h"

namespace {

// Distances walked, not cell numbers, at which a finished walk plays the safe-zone sound. The
// distance of home, 57, is left out because it has a sound of its own.
constexpr int kSafeDistances[] = {1, 9, 14, 22, 27, 35, 40, 48};
// 46 px on the 720-wide table: a fingertip's target.
constexpr float kOptionSize = 37;

// The pin itself; an Animator, so "tokenAnim" makes it pulse and glow.
class TokenPin : public ui::Animator {
  public:
    explicit TokenPin(Players* owner) : ui::Animator("Pin"), owner_(owner) {
        SetEffect("tokenAnim", {true, true});
        pulseAmount = 0.22f;
        period = 0.7f;
    }
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        // A token that may move must stand out on any cell, pale or coloured.
        if (Glowing()) look::DrawTokenHighlight(r, world, LocalRect(), opacity);
        // The sprite is read from the owner on each draw, so a recoloured token shows its new
        // colour without the pin being told.
        look::DrawToken(r, world, LocalRect(), owner_->sprite, opacity);
    }

  private:
    Players* owner_;
};

// The option bubble: a dark rounded balloon behind the shown option buttons, pointing down
// at its token.
class OptionBubble : public eng::Node {
  public:
    OptionBubble() : eng::Node("tokenOptionForMove") {}
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        // The extents start inside out, so with no active button x1 stays below x0 and nothing is
        // drawn. With three 37-wide buttons centred at -40, 0 and 40 they become -58.5 to 58.5,
        // and the margin of 5 makes the box 127 wide.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& c : Children()) {
            if (!c->IsActiveSelf()) continue;
            const eng::Vec2 p = c->rect.anchoredPosition, sz = c->rect.sizeDelta;
            x0 = std::min(x0, p.x - sz.x / 2);
            x1 = std::max(x1, p.x + sz.x / 2);
            y0 = std::min(y0, p.y - sz.y / 2);
            y1 = std::max(y1, p.y + sz.y / 2);
        }
        if (x1 < x0) return;
        const eng::Rect box{x0 - 5, y0 - 5, x1 - x0 + 10, y1 - y0 + 10};
        r.FillRect(world, {box.x + 1, box.y + 2, box.w, box.h}, {0, 0, 0, 0.35f * opacity}, 9);
        r.FillPolygon(world,
                      {{-6, box.y + box.h - 1}, {6, box.y + box.h - 1}, {0, box.y + box.h + 7}},
                      {0.11f, 0.08f, 0.27f, 0.95f * opacity});
        r.FillRect(world, box, {0.11f, 0.08f, 0.27f, 0.95f * opacity}, 9);
        r.StrokeRect(world, box, {1, 0.84f, 0.3f, opacity}, 1.5f, 9);
    }
};

}  // namespace

Players::Players(Panel_Controller* table, int c, int k)
    : ui::Button(std::string(ColorNameOf(c)) + "Players[" + std::to_string(k) + "]"),
      color(c),
      index(k),
      sprite(c),
      table_(table) {
    // Tall rather than square, for the pin shape; the pin child added below is stretched over this
    // whole rectangle.
    rect.sizeDelta = {25, 34};
    // The bubble is the first child; its three option buttons sit above the token.
    tokenOptionForMove = Add<OptionBubble>();
    // The bubble has no size of its own: its balloon is measured from the active buttons at draw
    // time, and the buttons are placed by OnClickToken when it opens.
    tokenOptionForMove->rect.sizeDelta = {0, 0};
    tokenOptionForMove->SetActive(false);
    for (int j = 0; j < 3; ++j) {
        auto* b = tokenOptionForMove->Add<ui::Button>("optionButtons[" + std::to_string(j) + "]");
        // Big enough for a fingertip on a phone.
        b->rect.sizeDelta = {kOptionSize, kOptionSize};
        b->SetGradient(look::kGoldLight, look::kGoldDark);
        b->SetCornerRadius(7);
        b->SetBorder(eng::Color{1, 1, 1, 1}, 1.5f);
        b->SetActive(false);
        auto* l = b->Add<ui::Label>("DiceValue6Options1[" + std::to_string(j) + "]");
        l->rect.anchorMin = {0, 0};
        l->rect.anchorMax = {1, 1};
        l->rect.sizeDelta = {0, 0};
        l->SetFontSize(25);
        l->SetBold(true);
        l->SetColor(look::kInk);
        optionButtons[static_cast<std::size_t>(j)] = b;
        DiceValue6Options1[static_cast<std::size_t>(j)] = l;
        // j is captured by value because it is the slot in myPreservedMoves that this button
        // stands for; OnOptionTapped looks the value up again at the tap.
        b->SetOnClick([this, j] { OnOptionTapped(j); });
    }
    auto* pin = Add<TokenPin>(this);
    pin->rect.anchorMin = {0, 0};
    pin->rect.anchorMax = {1, 1};
    pin->rect.sizeDelta = {0, 0};
    anim_ = pin;
}

// ---------------------------------------------------------------- placing

int Players::IndexOf(const std::vector<WayPoints*>& list, int position) {
    // Null entries are skipped and the first match wins; -1 means the position is not on this
    // list, and callers must test for it before indexing.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->position == position) return static_cast<int>(i);
    return -1;
}

// Makes the token a child of the cell; a null cell leaves it where it is. The old parent and the
// world turn have to be read before SetParent, since both depend on the parent. A token turned 90
// degrees in the world that enters a cell turned 180 gets a local rotation of -90 and so looks
// unchanged.
void Players::PutOn(eng::Node* cell) {
    if (!cell) return;
    const float world = WorldMatrix().RotationDegrees();
    auto* from = dynamic_cast<WayPoints*>(Parent());
    if (Parent() != cell) SetParent(cell);
    // Keep the absolute turn, as the cells may be turned differently from the old parent.
    rect.rotation = world - cell->WorldMatrix().RotationDegrees();
    // Any offset from the old cell is dropped before the new cell arranges its tokens, so that
    // Arrange has the last word on the placing.
    localOffset = {0, 0};
    if (from && from != cell) from->Arrange();
    if (auto* to = dynamic_cast<WayPoints*>(cell)) to->Arrange();
}

void Players::ReScaleAndRepositionAllPlayerPiece(eng::Node* go) {
    if (auto* w = dynamic_cast<WayPoints*>(go)) w->Arrange();
}

// Gives the token a world turn of -degrees whatever its parent's turn: with degrees 90 under a
// parent turned 90, the local rotation is -180 and the sum is -90. zRotation keeps the value as
// passed in, without the sign change.
void Players::SetAbsoluteRotation(float degrees) {
    zRotation = degrees;
    const float parentWorld = Parent() ? Parent()->WorldMatrix().RotationDegrees() : 0.f;
    rect.rotation = -degrees - parentWorld;
}

void Players::LayOut(const std::vector<WayPoints*>& list) {
    for (WayPoints* w : list)
        if (w) w->Arrange();
}

// ---------------------------------------------------------------- walks

bool Players::IsWalking() const {
    return eng::Engine::Get().scheduler().IsRunning(walk_);
}

// walk_ holds a single handle, and IsWalking and FinishWalkNow know only that one, so a walk still
// running should be ended before another is started.
void Players::StartWalk(eng::Routine walk) {
    walk_ = StartRoutine(std::move(walk));
}

// Ends a running walk at its result instead of leaving the token halfway. A yard position is
// looked up among all cells and resets counter to 0; any other is looked up on the walk list and
// its index becomes counter, so the next walk counts from the right cell. If no cell is found, the
// token stays where the walk had brought it.
void Players::FinishWalkNow(const std::vector<WayPoints*>& list) {
    if (!IsWalking()) return;
    StopRoutine(walk_);
    WayPoints* cell = nullptr;
    if (currentWayPointInt >= 0 && currentWayPointInt < board::kYardSpots) {
        counter = 0;
        if (auto* w = table_->wayPointPathPrent) cell = w->Cell(currentWayPointInt);
    } else {
        const int i = IndexOf(list, currentWayPointInt);
        if (i >= 0) {
            counter = i;
            cell = list[static_cast<std::size_t>(i)];
        }
    }
    if (cell) PutOn(cell);
    LayOut(list);
    if (anim_) SetTokenAnim(false);
}

void Players::StepSound() {
    table_->PlayStepSound();
}

// The forward walk both modes share: out of the yard straight onto the start
// cell, otherwise one cell per step up to list[i], then the arrival sounds.
eng::Routine Players::WalkForward(const std::vector<WayPoints*>& list, int i) {
    // Stays false when the token already stands at i or is only set back, which keeps the arrival
    // sounds silent in those cases.
    bool moved = false;
    if (previousWayPointInt < board::kRingFirst) {
        // Out of the yard: straight onto the start cell.
        counter = i;
        PutOn(list[static_cast<std::size_t>(i)]);
        StepSound();
        moved = true;
        co_await eng::NextFrame();
    } else {
        // With counter at 3 and i at 7 the token enters cells 4, 5, 6 and 7, with a step sound and
        // a 0.08 second wait for each. counter is raised before the token is placed, so it names
        // the cell being entered.
        while (counter < i) {
            ++counter;
            WayPoints* next = list[static_cast<std::size_t>(counter)];
            SetWorldPosition(next->WorldPosition());
            list[static_cast<std::size_t>(i)]->Arrange();
            PutOn(next);
            StepSound();
            moved = true;
            co_await eng::Wait(0.08);
        }
        if (counter > i) {
            // Back without a capture: no rule walks that, but the table shows where the
            // server has the token.
            counter = i;
            PutOn(list[static_cast<std::size_t>(i)]);
        }
    }
    LayOut(list);
    PlayHomeAndSafezoneSound(moved, distance);
}

// The list is passed by pointer and used after each wait, so it must outlive the walk.
eng::Routine Players::MoveStepsNew(int posiblePos, const std::vector<WayPoints*>* listPtr) {
    const auto& list = *listPtr;
    auto* paths = table_->wayPointPathPrent;
    const int yardSpots = paths ? static_cast<int>(paths->homePoints.size()) : board::kYardSpots;
    // Where the walk starts, kept: a state that arrives during the pause below
    // records a new previous position.
    const int from = previousWayPointInt;
    // Captured: back along the walk list to the yard.
    if (posiblePos >= 0 && posiblePos < yardSpots && from >= board::kRingFirst) {
        co_await eng::Wait(1.0);
        table_->PlaySound(static_cast<int>(SoundType::GotiCutSound));
        int k = IndexOf(list, from);
        // A start that is not on the list gives no path to walk back, so the routine ends here
        // with the token unmoved.
        if (k < 0) co_return;
        table_->PlayCaptureEffect(list[static_cast<std::size_t>(k)]);
        // From index 5 the token passes cells 5, 4, 3, 2 and 1, then goes to its yard spot in
        // place of index 0. The short wait makes this far quicker than a forward walk.
        while (k > 0) {
            PutOn(list[static_cast<std::size_t>(k)]);
            LayOut(list);
            co_await eng::Wait(0.03);
            --k;
        }
        counter = 0;
        if (paths) PutOn(paths->homePoints[static_cast<std::size_t>(posiblePos)]);
        LayOut(list);
        co_await eng::Wait(0.03);
        LayOut(list);
        co_return;
    }
    const int i = IndexOf(list, posiblePos);
    if (i < 0) {
        // No log when the position equals currentWayPointInt and lies below yardSpots, as for a
        // token that simply stays in its yard. Either way the token is not moved.
        if (posiblePos != currentWayPointInt || posiblePos >= yardSpots)
            eng::Log::Debug("table: ", Name(), " has no cell ", posiblePos, " on its walk");
        co_return;
    }
    co_await WalkForward(list, i);
}

// Quick-mode walk. A token is sent back to its colour's quick start cell rather than to the yard,
// so the target position alone does not show a capture and the lost chips have to be checked too.
eng::Routine Players::MoveStepsNewQuickLudo(int chipsPosInt, int /*distanceInt*/,
                                            int /*knockoutsInt*/, int chipsLostInt,
                                            std::string playerColor,
                                            const std::vector<WayPoints*>* listPtr) {
    const auto& list = *listPtr;
    auto* paths = table_->wayPointPathPrent;
    const int own = ColorIndexOf(playerColor);
    WayPoints* startCell =
        paths && own >= 0 ? paths->homePointsQuick[static_cast<std::size_t>(own)] : nullptr;
    // All of these must hold: the token had advanced along its list, a chip was lost, and the
    // target is the own start cell. A token with counter 0 is therefore treated as an ordinary
    // move.
    const bool sentBack =
        counter > 0 && chipsLostInt > 0 && startCell && startCell->position == chipsPosInt;
    const int from = previousWayPointInt;  // as in MoveStepsNew
    if (sentBack && from >= board::kRingFirst) {
        co_await eng::Wait(1.0);
        // The table's policy decides whether the capture sound comes before or after the walk
        // back. It plays even if the starting cell is not on the list.
        const bool soundFirst = table_->Policy().CaptureSoundBeforeWalkBack();
        if (soundFirst) table_->PlaySound(static_cast<int>(SoundType::GotiCutSound));
        int k = IndexOf(list, from);
        if (k >= 0) {
            table_->PlayCaptureEffect(list[static_cast<std::size_t>(k)]);
            // Unlike the walk to the yard, this one includes index 0 and ends there. counter is
            // cleared at the first step, so the next forward walk counts from the start of the
            // list.
            while (k >= 0) {
                counter = 0;
                PutOn(list[static_cast<std::size_t>(k)]);
                LayOut(list);
                co_await eng::Wait(0.03);
                --k;
            }
        }
        if (!soundFirst) table_->PlaySound(static_cast<int>(SoundType::GotiCutSound));
        LayOut(list);
        co_return;
    }
    // Sent back, but the previous position is below the ring: there is no path to retrace, so the
    // cells are only arranged again.
    if (sentBack) {
        LayOut(list);
        co_return;
    }
    const int i = IndexOf(list, chipsPosInt);
    if (i < 0) co_return;
    co_await WalkForward(list, i);
}

// Distance 14 plays the safe-zone sound, while 57 plays the home sound and starts the pulse and
// the burst. It has to run after PutOn, because the burst is drawn at the token's current parent.
void Players::PlayHomeAndSafezoneSound(bool isMovementFunc, int distanceFunc) {
    if (!isMovementFunc || distanceFunc < 0 || distanceFunc > 57) return;
    if (std::find(std::begin(kSafeDistances), std::end(kSafeDistances), distanceFunc) !=
        std::end(kSafeDistances))
        table_->PlaySound(static_cast<int>(SoundType::SafeZoneSound));
    if (distanceFunc == 57) {
        table_->PlaySound(static_cast<int>(SoundType::GotiInHomeSound));
        // Started as a routine of its own, so the walk can finish without waiting out the two
        // seconds of pulsing.
        StartRoutine(HomePositionAnimationCo());
        table_->PlayHomeEffect(Parent());
    }
}

eng::Routine Players::HomePositionAnimationCo() {
    SetTokenAnim(true);
    co_await eng::Wait(2.0);
    SetTokenAnim(false);
}

void Players::SetTokenAnim(bool on) {
    if (anim_) anim_->SetBool("tokenAnim", on);
}

bool Players::TokenAnim() const {
    return anim_ && anim_->GetBool("tokenAnim");
}

// ---------------------------------------------------------------- option bubble

void Players::HideOptions() {
    for (auto* b : optionButtons) b->SetActive(false);
    tokenOptionForMove->SetActive(false);
    LowerBubble();
}

// The bubble is drawn within its token's cell, so cells later in the order would cover it. Cell
// and group are therefore each moved to the end of their siblings. An earlier raise is undone
// first, otherwise the raised places would be recorded as the original ones.
void Players::RaiseBubble() {
    LowerBubble();
    eng::Node* cell = Parent();
    eng::Node* group = cell ? cell->Parent() : nullptr;
    if (!cell || !group) return;
    raised_ = {Raised{cell, cell->SiblingIndex()}, Raised{group, group->SiblingIndex()}};
    cell->SetSiblingIndex(static_cast<int>(group->ChildCount()) - 1);
    if (group->Parent())
        group->SetSiblingIndex(static_cast<int>(group->Parent()->ChildCount()) - 1);
}

void Players::LowerBubble() {
    // Back in the order they were raised from: the cell first, then its group.
    for (auto& r : raised_) {
        // A node that was destroyed or has lost its parent in the meantime is skipped. Clearing
        // the record makes a second call do nothing.
        if (r.node && !r.node->IsDestroyed() && r.node->Parent()) r.node->SetSiblingIndex(r.index);
        r = {};
    }
}

void Players::OptionMove(const std::vector<WayPoints*>& list) {
    auto* client = table_->Client();
    if (!client) return;
    // One row per own colour index: three cells at the left edge, then three at the right. Colours
    // 0 and 2 use the same cells with the sides swapped, as do 1 and 3, so "Spot 27" counts as
    // left for colour 0 and right for colour 2.
    static const char* kEdges[4][6] = {
        {"26", "27", "28", "52", "53", "54"},
        {"39", "40", "41", "65", "66", "67"},
        {"52", "53", "54", "26", "27", "28"},
        {"65", "66", "67", "39", "40", "41"},
    };
    const int own = ColorIndexOf(client->myColor);
    if (own < 0) return;
    const auto* e = kEdges[own];
    auto name = [](const char* n) { return std::string("Spot ") + n; };
    for (std::size_t i = 0; i < list.size(); ++i)
        OptionMoveX(list, i, name(e[0]), name(e[1]), name(e[2]), name(e[3]), name(e[4]),
                    name(e[5]));
}

void Players::OptionMoveX(const std::vector<WayPoints*>& list, std::size_t at,
                          const std::string& leftA, const std::string& leftB,
                          const std::string& leftC, const std::string& rightA,
                          const std::string& rightB, const std::string& rightC) {
    WayPoints* cell = at < list.size() ? list[at] : nullptr;
    if (!cell) return;
    const std::string& n = cell->Name();
    std::vector<Players*> tokens;
    for (const auto& c : cell->Children())
        if (auto* t = dynamic_cast<Players*>(c.get()); t && !t->IsDestroyed()) tokens.push_back(t);
    const bool left = n == leftA || n == leftB || n == leftC;
    const bool right = n == rightA || n == rightB || n == rightC;
    // A balloon of three buttons reaches 63.5 to either side of its token. The shift of 50 turns
    // that into -13.5 to 113.5 at the left edge, and the mirror image at the right, so most of it
    // points inwards.
    if (left || right) {
        for (auto* t : tokens) t->tokenOptionForMove->localOffset = {left ? 50.f : -50.f, 1.1f};
    } else if (!tokens.empty()) {
        tokens[0]->tokenOptionForMove->localOffset = {0, 1.1f};
    }
}

// ---------------------------------------------------------------- taps

bool Players::Pickable() const {
    // True only for a visible token of the own colour, in the own turn, while a move is awaited
    // and no earlier pick is still unanswered, and only if its position is among those in
    // posiblePos.
    const auto* client = table_->Client();
    if (!client || !IsVisible() || ColorIndexOf(client->myColor) != color ||
        client->playerTurnIndex != client->myPlayerIndex || !client->waitingForMove ||
        client->pickAwaitingAnswer)
        return false;
    const auto& pp = client->posiblePos;
    return std::find(pp.begin(), pp.end(), currentWayPointInt) != pp.end();
}

void Players::OnTap() {
    // Tokens sharing a cell can cover one another, so a tap on one that cannot move is handed to a
    // pickable one in the same cell. The test against this keeps a token from calling itself
    // without end.
    if (!Pickable())
        if (auto* cell = dynamic_cast<WayPoints*>(Parent()))
            if (Players* own = cell->PickableToken(); own && own != this) return own->OnTap();
    switch (color) {
        case 0:
            if (auto* r = dynamic_cast<RedPlayer*>(this)) return r->OnClickRedPlayer();
            break;
        case 1:
            if (auto* y = dynamic_cast<YellowPlayer*>(this)) return y->OnClickYellowPlayer();
            break;
        case 2:
            if (auto* g = dynamic_cast<GreenPlayer*>(this)) return g->OnClickGreenPlayer();
            break;
        case 3:
            if (auto* b = dynamic_cast<BluePlayer*>(this)) return b->OnClickBluePlayer();
            break;
    }
    OnClickToken();
}

void Players::OnClickToken() {
    auto* client = table_->Client();
    if (!client) return;
    if (ColorIndexOf(client->myColor) != color ||
        client->playerTurnIndex != client->myPlayerIndex || !client->waitingForMove ||
        client->pickAwaitingAnswer)
        return;
    const auto& preserved = client->myPreservedMoves;
    auto* gm = table_->gameManager;
    // Without preserved dice values there is nothing to choose: the position is sent with value 0,
    // provided it is among the possible ones.
    if (preserved.empty()) {
        const auto& pp = client->posiblePos;
        if (std::find(pp.begin(), pp.end(), currentWayPointInt) != pp.end())
            client->PlayerMove(currentWayPointInt, 0);
        return;
    }
    // A token that has not set out needs a 6 or a 1 among the preserved values; without either the
    // tap does nothing.
    if (distance == 0) {
        const bool sixOrOne = std::find(preserved.begin(), preserved.end(), 6) != preserved.end() ||
                              std::find(preserved.begin(), preserved.end(), 1) != preserved.end();
        if (!sixOrOne) return;
        client->PlayerMove(currentWayPointInt, preserved[0]);
        if (gm) gm->HideOptionsOf(color);
        return;
    }
    if (distance == 57) return;
    if (preserved.size() == 2 || preserved.size() == 3) {
        if (gm) gm->HideOptionsOf(color);
        tokenOptionForMove->SetActive(true);
        const float step = kOptionSize + 3;
        // Centres the row over the token: the step is 40, so three values sit at -40, 0 and 40,
        // and two at -20 and 20.
        const float width = step * static_cast<float>(preserved.size());
        for (std::size_t j = 0; j < 3; ++j) {
            auto* b = optionButtons[j];
            b->rect.anchoredPosition = {-width / 2 + step / 2 + step * static_cast<float>(j),
                                        -kOptionSize / 2 - 24};
            // Home must be reached exactly: at distance 54 a 3 fits and a 6 is hidden. A hidden
            // value keeps its slot, so button j still matches entry j of the preserved values.
            const bool fits = j < preserved.size() && distance + preserved[j] <= 57;
            b->SetActive(fits);
            if (fits) DiceValue6Options1[j]->SetText(std::to_string(preserved[j]));
        }
        if (auto* w = table_->wayPointPathPrent) OptionMove(w->PathOf(color));
        RaiseBubble();
        return;
    }
    // A single value needs no bubble and is sent straight away, unless it would overshoot home.
    if (preserved.size() == 1) {
        if (distance + preserved[0] <= 57) client->PlayerMove(currentWayPointInt, preserved[0]);
        return;
    }
}

void Players::OnOptionTapped(int j) {
    auto* client = table_->Client();
    if (!client) return;
    const auto& preserved = client->myPreservedMoves;
    if (preserved.empty() || client->pickAwaitingAnswer) return;
    const std::size_t at = static_cast<std::size_t>(j);
    // The preserved values may have changed since the bubble opened; if slot j no longer exists,
    // the first value is used.
    const int value = preserved.size() == 1   ? preserved[0]
                      : at < preserved.size() ? preserved[at]
                                              : preserved[0];
    client->PlayerMove(currentWayPointInt, value);
    optionButtons[at]->SetActive(false);
    tokenOptionForMove->SetActive(false);
    LowerBubble();
    // Marks the slot of the tapped button, not the dice value, as used.
    client->btnClickRecordWhenDiceValue6[at] = 1;
}

void Players::Draw(eng::Renderer&, const eng::Affine&, float) {
    // The pin child draws the token.
}
