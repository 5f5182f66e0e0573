#pragma once
// The form builder: the pieces every form screen is made of, drawn in the app's look (theme
// colours, gold primary buttons, violet cards on the indigo background), laid out by content.
// A screen's content is a column below its header; cards are columns that grow to what they
// hold; each field, caption, error line and button goes below the one before with the theme's
// spacing, and an error line that shows (or grows with a long server text) pushes what follows
// down instead of running over it.
//
//   std::unique_ptr<eng::Node> BuildWithdrawAmountScreen() {
//       auto screen = kit::MakeScreen<WithdrawAmount>();  // a kit::Screen<WithdrawAmount>
//       WithdrawAmount* c = screen.get();
//       kit::Form f{[c](const std::string& name) { c->OnClickOnButton(name); }};
//       ui::MakeBackground(c);
//       f.Header(c, "close", "Withdraw");                     // back button named "close"
//       auto* page = f.Page(c);                               // the column below the header
//       auto* card = f.CardColumn(page, "AmountCard");
//       f.Caption(card, "Amount");
//       c->amountInput = f.Field(card, "amountInput", "Enter amount",
//                                ui::ContentType::IntegerNumber);
//       c->errorText = f.ErrorLabel(card, "errorText");
//       c->withdrawBtn = f.PrimaryButton(card, "withdraw_amount", "WITHDRAW");
//       return screen;
//   }
//
// Pieces given a box (x, y, w, h in the parent's space from its top-left corner, on the
// 720 x 1280 sheet) stand where they are put; in a column only their height counts.
// Every button made here calls `onClick` with its own name (the name the console taps).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/picture.h"
#include "ui/input_field.h"
#include "ui/theme.h"

namespace eng {
class Node;
}
namespace ui {
class Button;
class CardColumn;
class HorizontalLayout;
class Image;
class Label;
class VerticalLayout;
}  // namespace ui

namespace kit {

// The card column: a card 640 wide at x 40, its content 40 in from the card's edges.
inline constexpr float kCardX = 40, kCardW = 640, kCardTop = 330;
inline constexpr float kInnerX = 40, kInnerW = 560;
inline constexpr float kFieldH = 84, kButtonH = 96;
inline constexpr float kHeaderH = 120;
// Between the pieces of a column, and from a card's edges to its content.
inline constexpr float kGap = 12, kCardPadX = 40, kCardPadY = 30;
// The tallest a text link gets: a comfortable tap.
inline constexpr float kLinkH = 48;

// Accepts 0-9 only.
std::optional<char32_t> DigitsOnly(const std::string& current, char32_t typed);

// The eye of a password field: open (text shown) or struck through (hidden); one picture each,
// shared by every field.
std::shared_ptr<const eng::Picture> EyePicture(bool struck);
// A rounded bar in a button's proportions, shading from `top` to `bottom`.
std::shared_ptr<const eng::Picture> BarPicture(eng::Color top, eng::Color bottom);

// Shows or masks a password field's text and sets its eye to match.
void SetPasswordShown(ui::InputField* field, bool shown);
// The eye's tap: masked becomes shown and shown becomes masked.
void TogglePasswordShown(ui::InputField* field);

struct Form {
    std::function<void(const std::string& buttonName)> onClick;

    // Gold, for the screen's main action.
    ui::Button* PrimaryButton(eng::Node* parent, const std::string& name,
                              const std::string& caption, const eng::Rect& box);
    // Violet, for the other actions.
    ui::Button* SecondaryButton(eng::Node* parent, const std::string& name,
                                const std::string& caption, const eng::Rect& box);
    // A text link: no background, gold caption.
    ui::Button* Link(eng::Node* parent, const std::string& name, const std::string& caption,
                     const eng::Rect& box, float size = ui::theme::kSmallSize);

    // The same, in a column: kButtonH tall (a link kLinkH), as wide as the column.
    ui::Button* PrimaryButton(eng::Node* column, const std::string& name,
                              const std::string& caption);
    ui::Button* SecondaryButton(eng::Node* column, const std::string& name,
                                const std::string& caption);
    ui::Button* Link(eng::Node* column, const std::string& name, const std::string& caption,
                     float size = ui::theme::kSmallSize);

    // A field's caption above it, in the card's content column.
    ui::Label* Caption(eng::Node* parent, const std::string& text, float y);
    ui::Label* Caption(eng::Node* column, const std::string& text) {
        return Caption(column, text, 0);
    }
    // A line of text in a column that grows with its text (wrapping).
    ui::Label* Text(eng::Node* column, const std::string& name, const std::string& text,
                    float size = ui::theme::kSmallSize, eng::Color color = ui::theme::kMuted,
                    ui::TextAlign align = ui::TextAlign::Center);
    ui::InputField* Field(eng::Node* parent, const std::string& name,
                          const std::string& placeholder, float y,
                          ui::ContentType type = ui::ContentType::Standard);
    ui::InputField* Field(eng::Node* column, const std::string& name,
                          const std::string& placeholder,
                          ui::ContentType type = ui::ContentType::Standard) {
        return Field(column, name, placeholder, 0, type);
    }
    // Digits only, up to 15 of them.
    ui::InputField* MobileField(eng::Node* parent, const std::string& name, float y = 0);
    // Masked, up to the server's password length, with its eye button
    // ("ShowHidePasswordBtn/ShowHidePasswordImage") at the right.
    ui::InputField* PasswordField(eng::Node* parent, const std::string& name,
                                  const std::string& placeholder, float y = 0);
    // Red, wrapping, hidden until a message shows; in a column it grows with the message.
    // Drawn on a dark plate so the red reads on the violet cards.
    ui::Label* ErrorLabel(eng::Node* parent, const std::string& name, float y);
    ui::Label* ErrorLabel(eng::Node* column, const std::string& name) {
        return ErrorLabel(column, name, 0);
    }

    // The screen's content column: below the header (or from the top with `top` 0) to the
    // bottom of the screen, the card column's width. What it holds stacks from its top, and
    // scrolls when it is taller than the screen.
    ui::VerticalLayout* Page(eng::Node* screen, float top = kHeaderH + 24,
                             const std::string& name = "Page");
    // The same below the header without scrolling, for a screen whose list takes the height
    // the rest leaves (ui::VerticalLayout::fill).
    ui::VerticalLayout* Column(eng::Node* screen, float top = kHeaderH + 24,
                               const std::string& name = "Column");
    // A card that grows to what it holds, stacked in a column (or standing at `box`'s top).
    ui::CardColumn* CardColumn(eng::Node* parent, const std::string& name,
                               const eng::Rect& box = {kCardX, kCardTop, kCardW, 0});
    // A column over the whole height of the screen, `side` in from its edges, whose content
    // stands in its middle: a dialog over what lies beneath.
    ui::VerticalLayout* MiddleColumn(eng::Node* screen, float side = kCardX,
                                     const std::string& name = "Column");
    // A column from `top` of the 720 x 1280 sheet held in the middle of the screen (see
    // ui::PlaceOnSheet): a screen without a header keeps its proportions on a taller phone.
    ui::VerticalLayout* SheetColumn(eng::Node* parent, float top);
    // A panel of the screen (`*panelOut`, a full-screen node: panels of one screen are shown
    // one at a time) holding its content column from `top`, with a card that grows (returned)
    // first in it.
    // The column keeps to the 720 x 1280 sheet held in the middle of a taller screen (see
    // ui::PlaceOnSheet), so a screen without a header keeps its proportions.
    ui::CardColumn* PanelColumn(eng::Node* screen, const std::string& name, eng::Node** panelOut,
                                float top = kCardTop, eng::Node** columnOut = nullptr);
    // Things side by side in a column: `height` tall, sharing the width equally.
    ui::HorizontalLayout* Row(eng::Node* column, const std::string& name, float height,
                              float spacing = kGap);
    // Room in a column.
    void Gap(eng::Node* column, float height);
    // A plain node `height` tall across a column, for pieces that place themselves inside it.
    eng::Node* Slot(eng::Node* column, const std::string& name, float height);

    // A violet card with a border.
    ui::Image* Card(eng::Node* parent, const std::string& name, const eng::Rect& box);
    // A panel: a full-screen node (`*panelOut`) holding its card (returned) at the card column
    // and what sits below it. Panels of one screen are shown one at a time.
    ui::Image* Panel(eng::Node* screen, const std::string& name, float cardHeight,
                     eng::Node** panelOut, float cardTop = kCardTop);
    // A card's title (gold, bold) and subtitle (muted) at its top.
    void Titles(eng::Node* card, const std::string& title, const std::string& subtitle);
    // The bar across the top of a screen: a back button named `backName` at the left and the
    // title in the middle. Returns the back button.
    ui::Button* Header(eng::Node* screen, const std::string& backName, const std::string& title);
    // A row of a list: a card `height` tall, `title` at the left and `detail` at the right
    // (labels "Title" and "Detail"). With a `name` the whole row is a button of that name.
    eng::Node* ListRow(eng::Node* parent, const std::string& name, const std::string& title,
                       const std::string& detail, float height = 110);
};

}  // namespace kit
