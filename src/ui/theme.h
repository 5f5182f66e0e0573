#pragma once
// The app's look and small builders for the common pieces, so screen builders
// stay short. Rects are boxes in the parent's space measured from its top-left
// corner (x, y, width, height), as on a 720 x 1280 layout sheet.
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/node.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace ui {

class Button;
class Image;
class InputField;
class ListView;
class ScrollView;
class Toggle;
class ToggleGroup;
class VerticalLayout;

namespace theme {
inline constexpr eng::Color kBackgroundTop = eng::Color::Rgb(0x1B, 0x14, 0x46);
inline constexpr eng::Color kBackgroundBottom = eng::Color::Rgb(0x2A, 0x1F, 0x6B);
inline constexpr eng::Color kCard = eng::Color::Rgb(0x3A, 0x2C, 0x8C);
inline constexpr eng::Color kCardLight = eng::Color::Rgb(0x4B, 0x3A, 0xA8);
inline constexpr eng::Color kCardBorder = eng::Color::Rgb(0x6E, 0x5C, 0xD6);
inline constexpr eng::Color kGold{0.9568f, 0.7254f, 0.04313f, 1};
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kMuted{1, 1, 1, 0.7f};
inline constexpr eng::Color kRed{1, 0, 0, 1};
inline constexpr eng::Color kGreen{0, 1, 0, 1};
inline constexpr eng::Color kTextOnGold = eng::Color::Rgb(0x1B, 0x14, 0x46);
inline constexpr eng::Color kOverlay{0, 0, 0, 0.6f};
inline constexpr eng::Color kDisabled = eng::Color::Rgb(0x6B, 0x66, 0x85);
// The lit top edge of a shaded gold or disabled bar, and a caption on a disabled one.
inline constexpr eng::Color kGoldLight{1.0f, 0.80f, 0.20f, 1};
inline constexpr eng::Color kDisabledLight = eng::Color::Rgb(0x7A, 0x75, 0x95);
inline constexpr eng::Color kTextDisabled{1, 1, 1, 0.55f};
// Money in and money out on a statement: readable on a card and on a light card (4.5:1).
inline constexpr eng::Color kCredit = eng::Color::Rgb(0x4C, 0xD9, 0x64);
inline constexpr eng::Color kDebit = eng::Color::Rgb(0xFF, 0xA6, 0xA6);
// Behind a red failure text, so it reads on any card.
inline constexpr eng::Color kErrorPlate = eng::Color::Rgb(0x0D, 0x08, 0x1F);
// The four player colours, in colour-index order (red, yellow, green, blue).
inline constexpr eng::Color kPlayer[4] = {
    eng::Color::Rgb(0xE5, 0x39, 0x35), eng::Color::Rgb(0xFD, 0xD8, 0x35),
    eng::Color::Rgb(0x43, 0xA0, 0x47), eng::Color::Rgb(0x1E, 0x88, 0xE5)};

// A person's name from the server is cut to this many characters where it stands in a small
// box, so that the label fitted to the box stays readable.
inline constexpr std::size_t kNameChars = 20;

inline constexpr float kTitleSize = 44;
inline constexpr float kBodySize = 30;
inline constexpr float kSmallSize = 24;
inline constexpr float kCardRadius = 24;
inline constexpr float kButtonRadius = 20;
}  // namespace theme

enum class ButtonStyle { Primary, Secondary, Danger, Ghost };

// Places a node at a box of its parent (top-left origin); the pivot stays at its centre.
void Place(eng::Node* n, const eng::Rect& box);
// Places a node at a box of the 720 x 1280 sheet held in the vertical middle of its parent: on a
// taller screen the sheet's parts keep together in the middle instead of leaving one band.
void PlaceOnSheet(eng::Node* n, const eng::Rect& box);
// The same for a node already placed on the sheet from the top; KeepToBottom holds it as far
// above the bottom edge as it stood above the sheet's.
void KeepToMiddle(eng::Node* n);
void KeepToBottom(eng::Node* n);
// Spans the parent's width less `side` on each side, from `top` down to `bottom` above the
// parent's lower edge: a list below a screen's heading that takes all the height left.
void StretchBelow(eng::Node* n, float top, float bottom = 0, float side = 0);
// Fills the parent, `inset` units in from each edge.
void Stretch(eng::Node* n, float inset = 0);

// Full-screen indigo gradient named "Background".
Image* MakeBackground(eng::Node* parent);
// A violet card with rounded corners.
Image* MakePanel(eng::Node* parent, const std::string& name, const eng::Rect& box,
                 eng::Color color = theme::kCard, float radius = theme::kCardRadius);
// The app's emblem, named "Emblem": the board's four yards turned into a diamond with a white
// centre, in a square `size` units wide centred at `centre`.
eng::Node* MakeEmblem(eng::Node* parent, eng::Vec2 centre, float size = 120);
// A full-screen dimmed backdrop that stops every tap below it (waiting overlays, dialogs).
Image* MakeBlocker(eng::Node* parent, const std::string& name, eng::Color color = theme::kOverlay);
Label* MakeLabel(eng::Node* parent, const std::string& name, const std::string& text,
                 const eng::Rect& box, float size = theme::kBodySize,
                 eng::Color color = theme::kWhite, TextAlign align = TextAlign::Center);
// The same for a text from outside (a server's answer): cleaned and cut as a label shows it.
Label* MakeOutsideLabel(eng::Node* parent, const std::string& name, std::string_view text,
                        const eng::Rect& box, float size = theme::kBodySize,
                        eng::Color color = theme::kWhite, TextAlign align = TextAlign::Center);
// A button named by its button-name text; its caption label is "Text".
Button* MakeButton(eng::Node* parent, const std::string& name, const std::string& caption,
                   const eng::Rect& box, ButtonStyle style = ButtonStyle::Primary);
InputField* MakeInput(eng::Node* parent, const std::string& name, const std::string& placeholder,
                      const eng::Rect& box, ContentType type = ContentType::Standard);
// A check box with a caption at its right ("Label").
Toggle* MakeToggle(eng::Node* parent, const std::string& name, const std::string& caption,
                   const eng::Rect& box, ToggleGroup* group = nullptr);
// A violet disc with a gold rim around one colour emoji (given as UTF-8), named "Badge".
eng::Node* MakeEmojiBadge(eng::Node* parent, const std::string& emoji, const eng::Rect& box);
// The line of an empty list, `width` wide, centred at `y` across the 720-wide screen, under a
// faded emoji (named "Icon"); hidden until the list turns out empty.
Label* MakeEmptyNote(eng::Node* parent, const std::string& name, const std::string& text, float y,
                     const std::string& emoji);
// A tab: a pill that turns gold while on, with its caption.
Toggle* MakeTab(eng::Node* parent, const std::string& name, const std::string& caption,
                const eng::Rect& box, ToggleGroup* group = nullptr);
// A vertical scrolling list; rows go under the returned layout (the scroll view's content).
VerticalLayout* MakeScrollList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                               float spacing = 12, ScrollView** scrollOut = nullptr);
// A list of server rows, any number of them: it makes rows only for the items in view
// (list_view.h), each `rowHeight` high unless the list is given heights, `spacing` apart.
ListView* MakeList(eng::Node* parent, const std::string& name, const eng::Rect& box,
                   float rowHeight, float spacing = 12);

namespace theme {
using ui::KeepToBottom;
using ui::KeepToMiddle;
using ui::MakeBackground;
using ui::MakeBlocker;
using ui::MakeButton;
using ui::MakeEmblem;
using ui::MakeEmojiBadge;
using ui::MakeEmptyNote;
using ui::MakeInput;
using ui::MakeLabel;
using ui::MakeList;
using ui::MakeOutsideLabel;
using ui::MakePanel;
using ui::MakeScrollList;
using ui::MakeTab;
using ui::MakeToggle;
using ui::Place;
using ui::PlaceOnSheet;
using ui::Stretch;
using ui::StretchBelow;
}  // namespace theme

}  // namespace ui
