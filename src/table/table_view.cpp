// The table screen's view, built in code on the 720 x 1280 reference layout:
// header, four seat panels in the corners, the board in the middle, the own
// buttons at the bottom, statistics cards and the leave-question blocker on top.
#include <memory>

#include "engine/renderer.h"
#include "match/table_state.h"
#include "table/board_layout.h"
#include "table/chat_panel.h"
#include "table/dice_manager.h"
#include "table/game_manager.h"
#include "table/panel_controller.h"
#include "table/players.h"
#include "table/quit_confirm.h"
#include "table/table_look.h"
#include "table/way_point_path_prent.h"
#include "table/way_points.h"
#include "ui/animator.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace {

using eng::Color;
using eng::Rect;
namespace theme = ui::theme;

// The board and its frame (about 20 px round it) stand clear of the seat panels above and below.
constexpr float kBoardOnScreen = 672;
// With 672 units round y = 646 the board covers 310 to 982, and its frame about 290 to 1002. The
// upper panels end at 288 and the lower ones begin at 1004, so moving or enlarging the board soon
// makes them overlap.
constexpr eng::Vec2 kBoardCentre{360, 646};

// Seat panels: seat 0 top left, 1 top right, 2 bottom right, 3 (own) bottom left.
constexpr Rect kPanel[4] = {
    {10, 150, 344, 138}, {366, 150, 344, 138}, {366, 1004, 344, 138}, {10, 1004, 344, 138}};
// The own seat's held dice, under its card.
constexpr float kHeldDiceX = 30, kHeldDiceY = 1156, kHeldDiceStep = 46;
// Seats run clockwise from the top left, so the right-hand pair is 1 and 2. Panels on this side
// are mirrored.
bool RightSide(int seat) {
    return seat == 1 || seat == 2;
}

// Builds node names such as "timerImages[2]".
std::string Idx(const char* field, int i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

class BoardImage : public eng::Node {
  public:
    BoardImage() : eng::Node("boardImage") {}
    const char* TypeName() const override { return "Image"; }
    void Draw(eng::Renderer& r, const eng::Affine& world, float opacity) override {
        const Rect lr = LocalRect();
        // DrawBoard expects its origin at the picture's top-left corner, while the node's own
        // rectangle may start elsewhere, hence the shift.
        look::DrawBoard(r, world * eng::Affine::Translate({lr.x, lr.y}), opacity);
    }
};

// A seat's card, in the colour its player is drawn in.
class SeatCard : public eng::Node {
  public:
    SeatCard(Panel_Controller* table, int seat) : eng::Node("card"), table_(table), seat_(seat) {}
    void Draw(eng::Renderer& r, const eng::Affine& w, float opacity) override {
        const Rect b = LocalRect();
        // The colour is looked up again at every draw, so the card follows a new seating or a
        // recoloured board without being told. ColorOfSeat gives the player's colour and
        // DisplayColor the one it is drawn in.
        const int color = table_->ColorOfSeat(seat_);
        const Color accent = look::PlayerColor(table_->DisplayColor(color));
        // Indexed by the player's colour, not by the seat and not by the display colour.
        auto* glow = table_->highlightPanelAnims[static_cast<std::size_t>(color)];
        const bool onTurn = glow && glow->GetBool("highlightOn");
        const Rect shadow{b.x + 2, b.y + 6, b.w, b.h};
        // Shared by both branches below: a fading card lets what is behind it show through, so
        // then the whole shadow is drawn.
        auto drawShadow = [&] { r.FillRect(w, shadow, {0, 0, 0, 0.3f * opacity}, 26); };
        // The card is opaque: only the shadow's rim shows.
        if (opacity >= 1)
            r.DrawAround(w, shadow, b, 26, drawShadow);
        else
            drawShadow();
        // Drawn before the card's fill, which covers the halo's inner part and leaves the light
        // round the edge.
        if (onTurn) r.FillHalo(w, b, {accent.r, accent.g, accent.b, 0.8f * opacity}, 26, 22);
        r.FillGradient(w, b, {0.29f, 0.22f, 0.62f, opacity}, {0.2f, 0.15f, 0.46f, opacity}, 26);
        r.StrokeRect(w, b,
                     onTurn ? Color{1, 0.86f, 0.3f, opacity}
                            : Color{accent.r, accent.g, accent.b, 0.9f * opacity},
                     onTurn ? 5.f : 3.f, 26);
        // The stripe keeps 8 units from the card's outer edge on both sides: on the right, 14 less
        // its width of 6.
        const float stripX = RightSide(seat_) ? b.x + b.w - 14 : b.x + 8;
        r.FillRect(w, {stripX, b.y + 22, 6, b.h - 44}, {accent.r, accent.g, accent.b, opacity}, 3);
    }

  private:
    Panel_Controller* table_;
    int seat_;
};

// The player picture; a drawn default until a picture arrives.
class Avatar : public ui::Image {
  public:
    Avatar(Panel_Controller* table, int seat, std::string name)
        : ui::Image(std::move(name)), table_(table), seat_(seat) {}
    void Draw(eng::Renderer& r, const eng::Affine& w, float opacity) override {
        // Checked at each draw, so the default gives way as soon as a picture is set and returns
        // if it is taken away.
        if (Picture()) {
            ui::Image::Draw(r, w, opacity);
            return;
        }
        const int color = table_->ColorOfSeat(seat_);
        look::DrawDefaultAvatar(r, w, LocalRect(),
                                look::Darker(look::PlayerColor(table_->DisplayColor(color)), 0.1f),
                                opacity);
    }

  private:
    Panel_Controller* table_;
    int seat_;
};

ui::Label* Text(eng::Node* parent, const std::string& name, const std::string& text,
                const Rect& box, float size, Color color = theme::kWhite,
                ui::TextAlign align = ui::TextAlign::Center, bool bold = false) {
    auto* l = ui::MakeLabel(parent, name, text, box, size, color, align);
    l->SetBold(bold);
    return l;
}

ui::Button* RoundButton(eng::Node* parent, const std::string& name, const std::string& caption,
                        const Rect& box) {
    auto* b = parent->Add<ui::Button>(name);
    ui::Place(b, box);
    b->SetGradient(Color::Rgb(0x5B, 0x47, 0xC4), Color::Rgb(0x3A, 0x2C, 0x8C));
    // Half the width gives a circle as long as the box is square, as both callers' 68 x 68 boxes
    // are.
    b->SetCornerRadius(box.w / 2);
    b->SetBorder(look::kGold, 3);
    auto* l = b->SetCaption(caption);
    l->SetFontSize(30);
    l->SetBold(true);
    l->SetColor(look::kGoldLight);
    return b;
}

// The buttons report to OnClickOnButton by string, so these names must match the ones it handles.
// Their handlers hold p as a plain pointer, which works because the buttons are descendants of the
// panel and go with it.
void BuildHeader(Panel_Controller* p) {
    auto* header = p->Add<eng::Node>("header");
    ui::Stretch(header);
    p->backButton = RoundButton(header, "back", "<", {20, 22, 68, 68});
    p->backButton->SetOnClick([p] { p->OnClickOnButton("back"); });
    auto* rules = RoundButton(header, "rules", "?", {632, 22, 68, 68});
    rules->SetOnClick([p] { p->OnClickOnButton("rules"); });
    p->gameTypeText = Text(header, "gameTypeText", "", {100, 14, 520, 48}, 38, look::kGoldLight,
                           ui::TextAlign::Center, true);
    p->gameTypeText->SetFitWidth(true);  // "TOURNAMENT · ROUND 2" on one line
    Text(header, "roomCodeCaption", "ROOM CODE", {160, 62, 200, 28}, 18, theme::kMuted,
         ui::TextAlign::Right);
    p->roomCodeText = Text(header, "roomCodeText", "", {368, 62, 200, 28}, 20, theme::kWhite,
                           ui::TextAlign::Left, true);

    // The corner radius of half the height makes the ends round. What is added to a pill is placed
    // from the pill's own corner, not the screen's.
    auto pill = [&](const std::string& name, const Rect& box) {
        auto* bg = ui::MakePanel(header, name, box, Color{0, 0, 0, 0.28f}, box.h / 2);
        bg->SetBorder(Color{1, 1, 1, 0.12f}, 1.5f);
        return bg;
    };
    auto* prize = pill("prizePill", {110, 100, 230, 42});
    Text(prize, "prizeCaption", "PRIZE", {16, 0, 80, 42}, 18, theme::kMuted, ui::TextAlign::Left);
    p->winAmountTMP = Text(prize, "winAmountTMP", "", {84, 0, 136, 42}, 26, look::kGoldLight,
                           ui::TextAlign::Right, true);
    auto* clock = pill("clockPill", {380, 100, 230, 42});
    Text(clock, "clockCaption", "TIME", {16, 0, 80, 42}, 18, theme::kMuted, ui::TextAlign::Left);
    p->gameTimerText = Text(clock, "gameTimerText", "--:--", {84, 0, 136, 42}, 26, theme::kWhite,
                            ui::TextAlign::Right, true);
}

// Builds one corner panel and stores its parts in the controller's lists under the seat number.
// Nodes added later are drawn over earlier ones, so the order here is glow, card, timer ring,
// picture, then the button that takes the taps. The game manager must exist already, because the
// dice is registered with it at the end.
void BuildSeat(Panel_Controller* p, int seat) {
    const auto s = static_cast<std::size_t>(seat);
    const bool right = RightSide(seat);
    auto* panel = p->Add<eng::Node>(Idx("allUsersPanel", seat));
    ui::Place(panel, kPanel[seat]);
    panel->SetActive(false);
    p->allUsersPanel[s] = panel;

    // The glow of the colour on turn sits behind the card (moved here by colour).
    auto* glow = panel->Add<ui::Animator>(Idx("highlightPanelAnims", seat));
    ui::Stretch(glow, -34);
    // The card draws the glow itself (one halo, not two).
    glow->SetEffect("highlightOn", {false, false});
    p->highlightPanelAnims[s] = glow;

    auto* card = panel->Add<SeatCard>(p, seat);
    ui::Stretch(card);

    // Mirrored to keep the picture 22 units from the outer edge: x is 22 on the left and 344 - 22
    // - 100 = 222 on the right.
    const float avatarX = right ? 344 - 22 - 100 : 22;
    const Rect avatarBox{avatarX, 21, 100, 100};
    auto* track = panel->Add<ui::Image>(Idx("timerTrack", seat));
    // The ring reaches 9 units past the picture on each side, so 100 + 2 * 9 = 118, and its corner
    // radius is half of that.
    ui::Place(track, {avatarBox.x - 9, avatarBox.y - 9, 118, 118});
    track->SetFillRadial(true);
    track->SetRingInnerRatio(0.86f);
    track->SetColor(Color{0, 0, 0, 0.35f});
    track->SetCornerRadius(59);
    auto* ring = panel->Add<ui::Image>(Idx("timerImages", seat));
    ui::Place(ring, {avatarBox.x - 9, avatarBox.y - 9, 118, 118});
    ring->SetFillRadial(true);
    // The inner radius is 0.84 * 59, about 49.6, just inside the picture's radius of 50, so no gap
    // shows between them. It is also slightly thicker than the dark track, which it therefore
    // covers.
    ring->SetRingInnerRatio(0.84f);
    ring->SetColor(look::kGoldLight);
    // Starts empty, leaving just the track visible until a turn fills it.
    ring->SetFillAmount(0);
    ring->SetCornerRadius(59);
    p->timerImages[s] = ring;

    auto* avatar = panel->Add<Avatar>(p, seat, Idx("allPlayersImage", seat));
    ui::Place(avatar, avatarBox);
    avatar->SetCornerRadius(50);
    p->allPlayersImage[s] = avatar;
    // Lies over the picture with the same box and takes its taps; the seat is captured by value
    // for the call.
    auto* info = panel->Add<ui::Button>(Idx("userInfoButton", seat));
    ui::Place(info, avatarBox);
    info->SetOnClick([p, seat] { p->OnClickOnUserInfoButton(seat); });

    // Centred under the picture, 22 + 56 + 22 = 100, and hanging 10 units below its lower edge.
    auto* timerPill =
        ui::MakePanel(panel, Idx("timerPill", seat), {avatarBox.x + 22, avatarBox.y + 84, 56, 26},
                      Color::Rgb(0x1B, 0x14, 0x46), 13);
    timerPill->SetBorder(look::kGoldLight, 1.5f);
    p->timerTexts[s] = Text(timerPill, Idx("timerTexts", seat), "", {0, 0, 56, 26}, 17,
                            look::kGoldLight, ui::TextAlign::Center, true);
    // The pill is hidden, not the label inside it, so showing the time means activating the
    // label's parent.
    timerPill->SetActive(false);

    p->allPlayersEmojiTransform[s] = panel->Add<eng::Node>(Idx("allPlayersEmojiTransform", seat));
    ui::Place(p->allPlayersEmojiTransform[s], {avatarBox.x + 20, avatarBox.y + 20, 60, 60});
    p->allPlayersChatAnimTransform[s] =
        panel->Add<eng::Node>(Idx("allPlayersChatAnimTransform", seat));
    // Ends 10 units above the picture and so starts at y = -29, outside the panel's own box.
    ui::Place(p->allPlayersChatAnimTransform[s], {avatarBox.x, avatarBox.y - 50, 100, 40});

    // The text column lies between picture and dice. On the left the picture ends at 122, the text
    // takes 134 to 248 and the dice starts at 258; on the right the dice ends at 86, the text
    // takes 96 to 210 and the picture starts at 222.
    const float textX = right ? 96 : 134;
    const auto align = right ? ui::TextAlign::Right : ui::TextAlign::Left;
    // The name has the card's whole width above the dice, on one line.
    p->allPlayersName[s] =
        Text(panel, Idx("allPlayersName", seat), "", {right ? 14.f : textX, 14, 196, 34}, 23,
             theme::kWhite, align, true);
    p->allPlayersName[s]->SetWrap(false);

    // Missed-turn dots: a lit dot for each turn the player may still miss.
    auto* dots = panel->Add<eng::Node>(Idx("idleTimeDots", seat));
    ui::Place(dots, {textX, 58, 114, 18});
    for (int i = 0; i < 3; ++i) {
        // Dot 0 is nearest the picture on both sides: x runs 0, 24, 48 on the left and 98, 74, 50
        // on the right.
        const float x = right ? 114 - 16 - i * 24.f : i * 24.f;
        auto* slot =
            ui::MakePanel(dots, Idx("dotSlot", i), {x, 1, 16, 16}, Color{0, 0, 0, 0.35f}, 8);
        slot->SetBorder(Color{1, 1, 1, 0.25f}, 1.5f);
        auto* dot =
            ui::MakePanel(dots, Idx("dot", i), {x + 2, 3, 12, 12}, Color::Rgb(0x69, 0xF0, 0xAE), 6);
        // The lit dot is registered and its slot is not, so hiding a dot leaves the empty slot
        // visible. Dots are pushed in order, which makes the list index the dot number.
        p->idleTimeDots.seats[s].gChild.push_back(dot);
    }
    // The first row built wins, and BuildTableScreen starts with seat 0.
    if (!p->idleTimeDots.gParent) p->idleTimeDots.gParent = dots;

    auto* score = panel->Add<eng::Node>(Idx("scoreGroup", seat));
    ui::Place(score, {textX, 86, 114, 32});
    Text(score, "scoreCaption", "SCORE", {right ? 60.f : 0.f, 0, 54, 32}, 16, theme::kMuted, align);
    p->scoreTextArr[s] = Text(score, Idx("scoreTextArr", seat), "0",
                              {right ? 0.f : 56.f, 0, 58, 32}, 24, look::kGoldLight, align, true);
    score->SetActive(false);

    auto* dice = panel->Add<DiceManager>(p, seat);
    // On the side away from the picture: x is 22 on the right-hand seats and 344 - 22 - 64 = 258
    // on the left-hand ones.
    ui::Place(dice, {right ? 22.f : 344 - 22 - 64.f, 56, 64, 64});
    dice->SetActive(false);
    p->gameManager->manageRollingDice[s] = dice;
}

// Builds the board picture, its cells, the four walk lists and the sixteen tokens, in that order,
// because the lists point at cells and the tokens stand on them. The game manager, the way point
// path and the option panel must be set on the controller beforehand.
void BuildBoard(Panel_Controller* p) {
    auto* parent = p->Add<eng::Node>("boardParent");
    // Everything under this node is placed in board units; the scale below brings the whole to its
    // size on screen, cells and tokens included.
    parent->rect.sizeDelta = {board::kSize, board::kSize};
    // Anchored to the screen's top-left corner, so that kBoardCentre can be given in
    // reference-layout coordinates.
    parent->rect.anchorMin = parent->rect.anchorMax = {0, 0};
    parent->rect.anchoredPosition = kBoardCentre;
    const float k = kBoardOnScreen / board::kSize;
    parent->rect.scale = {k, k};
    p->boardParent = parent;

    auto* image = parent->Add<BoardImage>();
    ui::Stretch(image);
    p->boardImage = image;

    auto* paths = p->wayPointPathPrent;
    // Makes the cell for one board position and files it twice: in cells under its position, and
    // in commonWayPoint in the order of the calls. Reordering the loops below would therefore
    // change the second list.
    auto place = [&](eng::Node* under, int pos) {
        auto* cell = under->Add<WayPoints>(pos);
        eng::Vec2 c;
        board::CellCentre(pos, c);
        // CellCentre gives the middle, so half a cell is taken off to get the box's corner.
        ui::Place(cell,
                  {c.x - board::kCell / 2, c.y - board::kCell / 2, board::kCell, board::kCell});
        paths->cells[static_cast<std::size_t>(pos)] = cell;
        paths->commonWayPoint.push_back(cell);
        return cell;
    };
    auto* yards = parent->Add<eng::Node>("yards");
    ui::Stretch(yards);
    // The order red, yellow, green, blue is the colour index used throughout, here and in the
    // token loop.
    eng::Node* homes[4] = {yards->Add<RedHome>("RedHome"), yards->Add<YellowHome>("YellowHome"),
                           yards->Add<GreenHome>("GreenHome"), yards->Add<BlueHome>("BlueHome")};
    for (int c = 0; c < 4; ++c) {
        auto* home = homes[c];
        ui::Stretch(home);
        // Yard spots are numbered four to a colour: green, colour 2, has positions 8 to 11.
        for (int k2 = 0; k2 < 4; ++k2)
            paths->homePoints[static_cast<std::size_t>(4 * c + k2)] = place(home, 4 * c + k2);
    }
    auto* ring = parent->Add<eng::Node>("wayPointsParent");
    ui::Stretch(ring);
    paths->wayPointsParent = ring;
    // The ring stops before kHomeFirst, while the home columns further down include kLastPosition.
    for (int pos = board::kRingFirst; pos < board::kHomeFirst; ++pos) place(ring, pos);
    auto* homeColumns = parent->Add<eng::Node>("homeColumns");
    ui::Stretch(homeColumns);
    for (int pos = board::kHomeFirst; pos <= board::kLastPosition; ++pos) place(homeColumns, pos);
    // Has to follow the ring loop, which creates the start cells these entries point at.
    for (int c = 0; c < 4; ++c)
        paths->homePointsQuick[static_cast<std::size_t>(c)] = paths->Cell(board::StartCell(c));

    // Path sources: the colour's 52 ring cells from its start, then its home column and home.
    auto* option = p->optionPanel;
    // Pointers to the option panel's own lists, in colour order, so that the loops below fill them
    // in place. They are appended to, so this must run once per option panel.
    std::vector<WayPoints*>* sources[4] = {&option->redPathParent, &option->yellowPathParent,
                                           &option->greenPathParent, &option->bluePathParent};
    for (int c = 0; c < 4; ++c) {
        // Starts lie 13 cells apart and the remainder wraps the walk round the ring. For blue,
        // colour 3, step 20 gives 39 + 20 = 59, which is ring cell 7.
        for (int i = 0; i < board::kRingCells; ++i)
            sources[c]->push_back(
                paths->Cell(board::kRingFirst + (13 * c + i) % board::kRingCells));
        // Six cells a colour, so green's begin at kHomeFirst + 12. Each list ends up with 52 + 6 =
        // 58 cells.
        for (int i = 0; i < 6; ++i)
            sources[c]->push_back(paths->Cell(board::kHomeFirst + 6 * c + i));
    }

    // Tokens, hidden until a state seats their player.
    auto* gm = p->gameManager;
    for (int c = 0; c < 4; ++c)
        for (int k2 = 0; k2 < 4; ++k2) {
            // Add needs the concrete type at compile time, hence the switch. Each class passes its
            // own colour number to Players, so the cases must keep to 0 red, 1 yellow, 2 green, 3
            // blue.
            Players* t = nullptr;
            WayPoints* spot = paths->homePoints[static_cast<std::size_t>(4 * c + k2)];
            switch (c) {
                case 0:
                    t = spot->Add<RedPlayer>(p, k2);
                    break;
                case 1:
                    t = spot->Add<YellowPlayer>(p, k2);
                    break;
                case 2:
                    t = spot->Add<GreenPlayer>(p, k2);
                    break;
                // Blue is the default case, so t is set whatever branch is taken.
                default:
                    t = spot->Add<BluePlayer>(p, k2);
                    break;
            }
            // Comes after the token has been added, so that the cell is arranged with its token on
            // it.
            spot->Arrange();
            t->SetActive(false);
            // The same token is filed by colour and in one flat list: blue's token 1 is also
            // allPlayers[13]. Both hold plain pointers; the cell's node owns it.
            gm->PlayersOf(c)[static_cast<std::size_t>(k2)] = t;
            gm->allPlayers[static_cast<std::size_t>(4 * c + k2)] = t;
        }
}

// A tray under the held dice of the own seat, as long as the dice it holds.
class HeldDiceTray : public eng::Node {
  public:
    explicit HeldDiceTray(Panel_Controller* table) : eng::Node("heldDiceTray"), table_(table) {}
    void Draw(eng::Renderer& r, const eng::Affine& w, float opacity) override {
        int shown = 0;
        // A missing dice counts as 0 and an active one as 1. The tray is sized by this count from
        // the left, so it fits as long as shown dice fill the slots without gaps.
        for (auto* d : table_->blueUserDiceWhen6) shown += d && d->IsActiveSelf();
        if (shown == 0) return;
        const Rect lr = LocalRect();  // the screen, from its top-left corner
        // Two dice give a width of 2 * 46 + 8 = 100, from x = 22 to 122. The second ends at 30 +
        // 46 + 38 = 114, so 8 units stay free at both ends.
        const Rect tray{lr.x + kHeldDiceX - 8, lr.y + kHeldDiceY - 6, shown * kHeldDiceStep + 8,
                        50};
        r.FillRect(w, tray, Color{0.05f, 0.03f, 0.15f, 0.55f * opacity}, 14);
        r.StrokeRect(w, tray, Color{1, 0.84f, 0.3f, 0.7f * opacity}, 1.5f, 14);
    }

  private:
    Panel_Controller* table_;
};

void BuildFooter(Panel_Controller* p) {
    auto* footer = p->Add<eng::Node>("footer");
    ui::Stretch(footer);
    // Added before the dice, so it is drawn under them, and stretched over the whole footer,
    // because its Draw reckons from the screen's corner.
    ui::Stretch(footer->Add<HeldDiceTray>(p));
    for (int j = 0; j < 3; ++j) {
        // The outer node is the one that is shown and hidden; the face inside fills it and stays
        // active. The tray counts these outer nodes.
        auto* d = footer->Add<eng::Node>(Idx("blueUserDiceWhen6", j));
        ui::Place(d, {kHeldDiceX + j * kHeldDiceStep, kHeldDiceY, 38, 38});
        auto* face = d->Add<DiceFace>("rend");
        ui::Stretch(face);
        d->SetActive(false);
        p->blueUserDiceWhen6[static_cast<std::size_t>(j)] = d;
    }
    p->selfPanelMsgText = Text(footer, "selfPanelMsgText", "", {180, 1152, 330, 44}, 24,
                               theme::kRed, ui::TextAlign::Center, true);
    p->selfPanelMsgText->SetActive(false);
    auto* skip = ui::MakeButton(footer, "skip_turn_self", "SKIP TURN", {520, 1150, 180, 52},
                                ui::ButtonStyle::Primary);
    // The node is renamed after it is made, but the click still sends "skip_turn_self", which is
    // the string OnClickOnButton receives.
    skip->SetName("selfTurnSkipBtn");
    skip->Caption()->SetFontSize(22);
    skip->SetOnClick([p] { p->OnClickOnButton("skip_turn_self"); });
    // Visible but dead from the start; it has to be enabled before a tap counts.
    skip->SetInteractable(false);
    p->selfTurnSkipBtn = skip;
    p->tempInfoTMP = Text(footer, "tempInfoTMP", "", {110, 1214, 500, 40}, 24, theme::kMuted);
}

// Above the board and the seats: the bursts of the match's moments, and the badge of a
// connection being made again.
void BuildOverlays(Panel_Controller* p) {
    // Added after board, seats and footer, so bursts are drawn over them. It fills the screen,
    // which table_fx::Play relies on when it anchors a burst to the layer's corner.
    auto* fx = p->Add<eng::Node>("effectsLayer");
    ui::Stretch(fx);
    p->effectsLayer = fx;
    // Centred, as 210 + 300 + 210 = 720, and lying over the board's upper edge, which is at y =
    // 310.
    auto* badge = ui::MakePanel(p, "reconnectingBadge", {210, 326, 300, 52},
                                Color{0.07f, 0.05f, 0.18f, 0.94f}, 26);
    badge->SetBorder(look::kGoldLight, 2);
    auto* dot = badge->Add<ui::Animator>("Pulse");
    ui::Place(dot, {22, 18, 16, 16});
    dot->SetEffect("on", {true, false});
    dot->pulseAmount = 0.5f;
    dot->period = 0.5f;
    dot->rest = 0.5f;
    dot->stepRate = 10;
    // The name must be the one given to SetEffect above. The pulse is switched on once here, so
    // showing the badge needs no more than activating it.
    dot->SetBool("on", true);
    ui::MakePanel(dot, "Dot", {0, 0, 16, 16}, look::kGoldLight, 8);
    Text(badge, "reconnectingText", "Reconnecting\u2026", {44, 0, 240, 52}, 24, theme::kWhite,
         ui::TextAlign::Center, true);
    badge->SetActive(false);
    p->reconnectingBadge = badge;
}

// Builds the statistics cards and what closes them. The closing button covers the screen and is
// added before the cards, so it lies under them: a tap beside an open card reaches it, while the
// card keeps its own taps.
void BuildCards(Panel_Controller* p) {
    auto* close = p->Add<ui::Button>("userInfoClosePanel");
    ui::Stretch(close);
    close->SetColors(Color{0, 0, 0, 0.35f});
    close->SetOnClick([p] { p->OnClickCloseUserInfoPanel(); });
    close->SetActive(false);
    p->userInfoClosePanel = close;
    for (int seat = 0; seat < 4; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        const Rect at = kPanel[seat];
        // Cards open towards the board: an upper seat's starts at 150 + 138 + 10 = 298, a lower
        // seat's at 1004 - 10 - 230 = 764 and so ends 10 units above the panel.
        const float y = seat < 2 ? at.y + at.h + 10 : at.y - 10 - 230;
        auto* card = ui::MakePanel(p, Idx("userInfoPanel", seat), {at.x + 12, y, 320, 230},
                                   theme::kCardLight, 24);
        card->SetBorder(look::kGold, 2.5f);
        // Without this a tap on the card itself could fall through to the closing button behind
        // it.
        card->blocksInput = true;
        p->userInfoPanelPlayersNames[s] =
            Text(card, Idx("userInfoPanelPlayersNames", seat), "", {16, 14, 288, 44}, 28,
                 look::kGoldLight, ui::TextAlign::Center, true);
        const char* captions[3] = {"Games played", "Games won", "Games lost"};
        // Captions, targets and names are parallel lists: entry i of each describes the same row,
        // so they must be reordered together.
        std::array<ui::Label*, 4>* targets[3] = {
            &p->userInfoPanelGamePlayed, &p->userInfoPanelGameWon, &p->userInfoPanelGameLost};
        const char* names[3] = {"userInfoPanelGamePlayed", "userInfoPanelGameWon",
                                "userInfoPanelGameLost"};
        for (int i = 0; i < 3; ++i) {
            // Rows begin at 70, 120 and 170; the last ends at 212, inside the card's height of
            // 230.
            const float ry = 70 + i * 50.f;
            ui::MakePanel(card, Idx("row", i), {16, ry, 288, 42}, Color{0, 0, 0, 0.22f}, 12);
            Text(card, Idx("caption", i), captions[i], {30, ry, 180, 42}, 22, theme::kWhite,
                 ui::TextAlign::Left);
            (*targets[i])[s] = Text(card, Idx(names[i], seat), "0", {200, ry, 90, 42}, 24,
                                    look::kGoldLight, ui::TextAlign::Right, true);
        }
        card->SetActive(false);
        p->userInfoPanel[s] = card;
    }
    // Added after the cards, so that it also covers them while the leave question is open.
    auto* block = ui::MakeBlocker(p, "hidePanelWhenBack");
    block->SetActive(false);
    p->hidePanelWhenBack = block;
}

}  // namespace

// Builds a whole table for the given policy, which the controller takes over. The three helper
// nodes come first because the builders below use them through p. The order of the builders is
// also the drawing order, from the board up to the cards and the chat. No static instance is set
// here; that is left to the caller.
std::unique_ptr<eng::Node> BuildTableScreen(std::unique_ptr<TablePolicy> policy) {
    auto root = std::make_unique<Panel_Controller>(std::move(policy));
    auto* p = root.get();
    ui::Stretch(p);
    ui::MakeBackground(p);
    p->gameManager = p->Add<GameManager>();
    p->wayPointPathPrent = p->Add<WayPointPathPrent>();
    p->optionPanel = p->Add<OptionPanel_Controller>();
    p->optionPanel->wayPointPathPrent = p->wayPointPathPrent;
    BuildHeader(p);
    BuildBoard(p);
    for (int seat = 0; seat < 4; ++seat) BuildSeat(p, seat);
    BuildFooter(p);
    BuildOverlays(p);
    BuildCards(p);
    BuildTableChat(p);
    // The controller owns the subscription, so the callback and its plain pointer to p last no
    // longer than the table does.
    p->Own(QuitConfirm::OnStayInMatch([p] { p->ShowBackButtonAndPanel(); }));
    return root;
}

// Builds the table with the classic policy and publishes its parts through the static instance
// pointers. These do not own anything: the returned root does, so they are good only while it
// lives.
std::unique_ptr<eng::Node> BuildClassicLudoGamePlayScreen() {
    auto root = BuildTableScreen(std::make_unique<ClassicTablePolicy>());
    // The cast is sound because BuildTableScreen makes its root as a Panel_Controller and returns
    // it under the base type.
    auto* p = static_cast<Panel_Controller*>(root.get());
    Panel_Controller::instance = p;
    MatchTableListener::instance = p;
    GameManager::instance = p->gameManager;
    WayPointPathPrent::instance = p->wayPointPathPrent;
    OptionPanel_Controller::instance = p->optionPanel;
    // The chat and emoji panels are looked up by node name, and publishing is skipped for one that
    // is not found.
    if (auto* chat = p->FindAs<ChatPanel>("ChatPanel"))
        chat->PublishIn(ChatPanelListener::instance);
    if (auto* emoji = p->FindAs<EmojiPanel>("EmojiPanel"))
        emoji->PublishIn(EmojiPanelListener::instance);
    return root;
}
