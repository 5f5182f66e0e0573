#pragma once
// The look the match's exit and result pop-ups share: a dimmed table beneath, a violet card
// in the middle with a round badge standing on its top edge, a gold title and a message.
#include <string>

#include "engine/math.h"
#include "engine/node.h"

namespace ui {
class Button;
class CardColumn;
class Label;
}  // namespace ui

namespace exit_look {

// What the badge shows, drawn by code.
enum class Glyph { Question, NoSignal, Flag, Trophy };

class Badge : public eng::Node {
  public:
    Badge(std::string name, Glyph g) : eng::Node(std::move(name)), glyph(g) {}
    const char* TypeName() const override { return "Badge"; }
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;
    Glyph glyph;
    // The trophy is drawn dull for a lost match.
    bool dull = false;
};

struct Dialog {
    ui::CardColumn* card = nullptr;
    Badge* badge = nullptr;
    ui::Label* title = nullptr;
    ui::Label* message = nullptr;
};

// The dialog card's width, and the room its badge takes above it.
inline constexpr float kDialogW = 600, kBadgeLift = 70;

// In `column`, a frame ("Dialog") holding a card that grows with what it holds ("Card",
// returned) `lift` below the frame's top, `side` in from its edges: the room a badge standing
// on the card's top edge takes. The badge goes into the frame (`*frameOut`) with StandOnTop.
ui::CardColumn* LiftedCard(eng::Node* column, float lift, float side, eng::Node** frameOut);
// Puts `badge` (`size` square) at the middle of its frame's top.
void StandOnTop(eng::Node* badge, float size);

// The backdrop ("Backdrop") and, in the middle of the screen, the dialog: its badge ("Badge")
// on the card ("Card"), which holds the title (`titleName`) and the message (`messageName`),
// both wrapping; what the caller adds to the card goes below them.
Dialog BuildDialog(eng::Node* screen, Glyph glyph, const std::string& titleName,
                   const std::string& title, const std::string& messageName,
                   const std::string& message);
// A secondary button on a violet card, outlined so it stands apart from the card.
ui::Button* Outlined(ui::Button* button);

}  // namespace exit_look
