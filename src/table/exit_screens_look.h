#pragma once
// The look the match's exit and result pop-ups share: a dimmed table beneath, a violet card
// in the middle with a round badge standing on its top edge, a gold title and a message.
#include <string>

#include "engine/math.h"
#include "engine/node.h"

namespace ui {
class Button;
class Image;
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
    ui::Image* card = nullptr;
    Badge* badge = nullptr;
    ui::Label* title = nullptr;
    ui::Label* message = nullptr;
};

// Card width and the y of its top edge on the 720 x 1280 sheet, for a card `height` tall
// centred a little above the middle.
inline constexpr float kDialogW = 600, kDialogX = 60;
inline float DialogTop(float height) {
    return (1280 - height) / 2 - 40;
}

// The backdrop ("Backdrop"), the card ("Card") with its badge ("Badge"), its title
// (`titleName`) and message (`messageName`, from y 160 on the card), both on the card.
Dialog BuildDialog(eng::Node* screen, float height, Glyph glyph, const std::string& titleName,
                   const std::string& title, const std::string& messageName,
                   const std::string& message, float messageHeight);
// A secondary button on a violet card, outlined so it stands apart from the card.
ui::Button* Outlined(ui::Button* button);

// Where the first button below a message of that height goes on the card.
inline float ButtonsTop(float messageHeight) {
    return 160 + messageHeight + 28;
}

}  // namespace exit_look
