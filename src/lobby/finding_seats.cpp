/*
 * Lays out a waiting screen's seats once, then fills them in place as players become known.
 * BuildSeatsStrip comes first, since it stores in FindingSeats the labels, images and nodes that
 * the three methods write to. The first opponent's seat is visible and pulsing from the start,
 * while the other two stay hidden until FillSeats seats someone there or ShowTableOf opens them.
 * Those two may run in either order: a name from the server replaces the searching text, and a
 * seat already showing is left alone.
 */
#include "lobby/finding_seats.h"

#include <string>
#include <tuple>

#include "kit/avatar.h"
#include "kit/form.h"
#include "kit/screen.h"
#include "net/json_util.h"
#include "ui/animator.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace js = net::json;
namespace th = ui::theme;
using nlohmann::json;

namespace lobby {

namespace {

constexpr const char* kSearching = "Searching...";

// An empty "image" counts as missing and keeps the current picture, but an empty "playerName" is
// still written.
void FillSlot(const json& entry, ui::Label* name, ui::Image* image) {
    if (auto text = js::MemberText(entry, "playerName"); text && name)
        name->SetOutsideText(*text, th::kNameChars);
    if (auto url = js::MemberText(entry, "image"); url && !url->empty())
        kit::LoadAvatar(image, *url);
}

struct Slot {
    eng::Node* parent;
    ui::Label* name;
    ui::Image* image;
};

// `centre` is where the seat sits, not the exact middle of its disc: for {360, 420} the box starts
// at {250, 310} and the disc's middle is {360, 400}, which leaves room for the name below.
Slot MakeSlot(eng::Node* parent, const std::string& prefix, const char* nameField,
              const char* imageField, eng::Vec2 centre, const std::string& defaultName,
              eng::Color seat) {
    auto* slot = parent->Add<ui::Animator>(prefix + "Slot");
    ui::Place(slot, {centre.x - 110, centre.y - 110, 220, 230});
    slot->pulseAmount = 0.04f;
    slot->period = 1.5f;
    auto* halo = th::MakePanel(slot, "Halo", {20, 0, 180, 180}, ui::Faded(seat, 0.35f), 90);
    (void)halo;
    auto* image = kit::MakeAvatar(slot, imageField, {35, 15, 150, 150});
    auto* name = th::MakeLabel(slot, nameField, defaultName, {0, 176, 220, 44}, 28);
    name->SetFitWidth(true);
    name->SetBold(true);
    return {slot, name, image};
}

}  // namespace

void FindingSeats::ShowOwnName() {
    if (const auto* record = kit::Record(); record && selfName)
        selfName->SetOutsideText(TextOf(record->userName), th::kNameChars);
}

// Opponents are counted afresh on each call, so a new list fills again from the first slot. Slots
// beyond the end of a shorter list keep what they had.
void FindingSeats::FillSeats(const json& players) {
    if (!players.is_array()) return;
    const auto* record = kit::Record();
    // Without a record the id is empty and nobody matches it, so every entry is taken for an
    // opponent.
    const std::string self = record ? TextOf(record->userId) : "";
    int opponents = 0;
    for (const json& entry : players) {
        if (!entry.is_object()) continue;
        if (!self.empty() && js::MemberText(entry, "playerId") == self) {
            FillSlot(entry, selfName, selfImage);
            // Skipping the count keeps the user's place in the list from shifting the others: for
            // A, user, B, A takes the first opponent's slot and B takes opponent3's.
            continue;
        }
        // The diamond appears with the second opponent, so a list of two players leaves it hidden.
        if (opponents >= 1 && opponents <= 2 && thirdPlayerBGParent)
            thirdPlayerBGParent->SetActive(true);
        if (opponents == 0) {
            FillSlot(entry, opponentName, opponentImage);
        } else if (opponents == 1) {
            if (opponent3Parent) opponent3Parent->SetActive(true);
            FillSlot(entry, opponent3Name, opponent3Image);
        } else if (opponents == 2) {
            if (opponent4Parent) opponent4Parent->SetActive(true);
            FillSlot(entry, opponent4Name, opponent4Image);
        }
        ++opponents;
    }
}

// Opens `seats` - 2 extra seats, at most two: 3 opens opponent3 alone, 4 or more opens both.
void FindingSeats::ShowTableOf(int seats) {
    if (seats <= 2) return;
    if (thirdPlayerBGParent) thirdPlayerBGParent->SetActive(true);
    const std::pair<eng::Node*, ui::Label*> extra[] = {{opponent3Parent, opponent3Name},
                                                       {opponent4Parent, opponent4Name}};
    for (int i = 0; i < seats - 2 && i < 2; ++i) {
        auto [parent, name] = extra[i];
        if (!parent || parent->IsActiveSelf()) continue;  // seated already
        parent->SetActive(true);
        if (name && name->Text().empty()) name->SetText(kSearching);
        // The extra seats' pulse starts only here; FillSeats shows them without it.
        if (auto* pulse = ui::FindAnimator(parent)) pulse->SetBool("tokenAnim", true);
    }
}

namespace {

// The seats' part of the sheet, their pulse included.
constexpr eng::Rect kSeatsBox{0, 300, 720, 660};

// The seats, with `origin` as the parent's top-left corner on the sheet.
void BuildSeats(eng::Node* f, FindingSeats& seats, eng::Vec2 origin) {
    // Positions below are in sheet coordinates; this turns them into the parent's. With the
    // strip's origin {0, 300}, {360, 420} becomes {360, 120}.
    const auto at = [origin](eng::Vec2 p) { return eng::Vec2{p.x - origin.x, p.y - origin.y}; };
    // Four seats around a board-like diamond; only shown for tables of more than two.
    auto* bg = f->Add<eng::Node>("thirdPlayerBGParent");
    ui::Place(bg, {160 - origin.x, 420 - origin.y, 400, 400});
    // Turned by 45 degrees, a side of 280 spans about 396 corner to corner, which just fits the
    // 400 box.
    auto* diamond = th::MakePanel(bg, "Diamond", {60, 60, 280, 280}, {1, 1, 1, 0.06f}, 40);
    diamond->rect.rotation = 45;
    diamond->SetBorder({1, 1, 1, 0.12f}, 3);
    bg->SetActive(false);
    seats.thirdPlayerBGParent = bg;

    th::MakeLabel(f, "Versus", "VS", {300 - origin.x, 580 - origin.y, 120, 80}, 56, th::kGold)
        ->SetBold(true);

    Slot opp = MakeSlot(f, "opponent", "opponentName", "opponentImage", at({360, 420}), kSearching,
                        th::kPlayer[1]);
    seats.opponentName = opp.name;
    seats.opponentImage = opp.image;
    ui::FindAnimator(opp.parent)->SetBool("tokenAnim", true);
    // The second and third opponents, hidden until a table of more than two seats them.
    const std::tuple<const char*, eng::Vec2, int, eng::Node**, ui::Label**, ui::Image**> extra[] = {
        {"opponent3",
         {130, 620},
         0,
         &seats.opponent3Parent,
         &seats.opponent3Name,
         &seats.opponent3Image},
        {"opponent4",
         {590, 620},
         2,
         &seats.opponent4Parent,
         &seats.opponent4Name,
         &seats.opponent4Image}};
    // The tuples hold addresses of the fields in `seats`, so the assignments at the end of the
    // loop set the caller's struct. Colours 0 and 2 complete the 1 and 3 used by the first
    // opponent and the player.
    for (auto [prefix, centre, colour, parent, name, image] : extra) {
        const std::string p = prefix;
        Slot slot = MakeSlot(f, p, (p + "Name").c_str(), (p + "Image").c_str(), at(centre), "",
                             th::kPlayer[colour]);
        slot.parent->SetName(p + "Parent");
        slot.parent->SetActive(false);
        *parent = slot.parent;
        *name = slot.name;
        *image = slot.image;
    }
    Slot self = MakeSlot(f, "self", "selfName", "selfImage", at({360, 830}), "", th::kPlayer[3]);
    seats.selfName = self.name;
    seats.selfImage = self.image;
}

}  // namespace

ui::VerticalLayout* FindingColumn(eng::Node* screen, float footH) {
    kit::Form f;
    auto* column = f.Column(screen, kit::kHeaderH + 12);
    column->rect.sizeDelta.x = 0;  // the seats span the sheet's width
    column->rect.sizeDelta.y -= footH;
    // With a centred pivot, moving up by half the lost height keeps the top edge in place: a foot
    // of 200 shortens the column by 200 and lifts it by 100, all of it freed at the bottom.
    column->rect.anchoredPosition.y -= footH / 2;
    column->controlChildWidth = false;
    column->middle = true;
    return column;
}

// Passing the box's corner as origin makes the sheet positions land inside the strip. The slots
// then run from 10 to 650 of its 660, leaving 10 at each end.
void BuildSeatsStrip(eng::Node* column, FindingSeats& seats) {
    auto* strip = column->Add<eng::Node>("Seats");
    ui::Place(strip, {0, 0, kSeatsBox.w, kSeatsBox.h});
    BuildSeats(strip, seats, {kSeatsBox.x, kSeatsBox.y});
}

}  // namespace lobby
