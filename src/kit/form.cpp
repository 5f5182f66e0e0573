/*
 * Draws the eye and bar pictures in code and assembles form pieces from the theme's widgets. A
 * picture begins as an inside test that Rasterise samples into alpha, and Paint sets colour
 * without touching that alpha. The Form methods build on one another: the column versions pass a
 * standard box to the versions that take one, and those adjust what the theme's makers return.
 * Buttons copy onClick when they are made, so it must be set before the first button is built.
 */
#include "kit/form.h"

#include <algorithm>
#include <cmath>

#include "engine/check.h"
#include "engine/engine.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/scroll_view.h"

namespace th = ui::theme;

namespace kit {

namespace {

using Shape = std::function<bool(float x, float y)>;  // inside test in picture pixels

// Sets the colour of pixel (x, y), leaving its alpha; returns the pixel.
std::uint8_t* Paint(eng::Picture& pic, int x, int y, eng::Color c) {
    // Four bytes a pixel, row by row: in a picture 300 wide, pixel (2, 1) starts at byte (300 + 2)
    // * 4 = 1208. The cast comes first so the product is not worked out in int.
    auto* px = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
    // Channels must lie in 0 to 1 to fit a byte; fractions are cut off, so 0.5 becomes 127.
    px[0] = static_cast<std::uint8_t>(c.r * 255);
    px[1] = static_cast<std::uint8_t>(c.g * 255);
    px[2] = static_cast<std::uint8_t>(c.b * 255);
    return px;
}

// A white shape on transparent ground, 4 x 4 samples a pixel for smooth edges.
std::shared_ptr<eng::Picture> Rasterise(int w, int h, const Shape& inside,
                                        eng::Color c = {1, 1, 1, 1}) {
    auto pic = std::make_shared<eng::Picture>();
    pic->width = w;
    pic->height = h;
    pic->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            std::uint8_t* px = Paint(*pic, x, y, c);
            // Alpha carries the coverage: 8 hits of 16 at full alpha give 127. The colour is
            // written at full strength even where nothing is hit, so edges do not darken.
            px[3] = static_cast<std::uint8_t>(c.a * 255 * hits / 16);
        }
    return pic;
}

std::shared_ptr<const eng::Picture> DrawEye(bool struck) {
    return Rasterise(64, 64, [struck](float px, float py) {
        float x = px - 32, y = py - 32;
        // Two parabolas that meet at x = -hw and x = hw. The half height is hh in the middle and
        // three quarters of it halfway out: for (29, 19) at x = 14.5 it is 14.25.
        auto lens = [&](float hw, float hh) {
            return std::fabs(x) <= hw && std::fabs(y) <= hh * (1 - (x / hw) * (x / hw));
        };
        // Taking the smaller lens out of the larger leaves an outline 5 thick at the corners and
        // at the middle.
        bool ring = lens(29, 19) && !lens(24, 14);
        bool pupil = x * x + y * y <= 8.5f * 8.5f;
        if (!struck) return ring || pupil;
        // The slash, with a gap on each side so it reads over the eye.
        float d = std::fabs(x - y) / std::sqrt(2.f);
        // Position along that diagonal, which ends the slash 27 from the centre each way.
        bool onSegment = std::fabs(x + y) / std::sqrt(2.f) <= 27;
        // The order matters: the stroke is tested first, then the wider clear band, and the eye
        // last. With the band first, the stroke would vanish.
        if (onSegment && d <= 3.f) return true;
        if (onSegment && d <= 6.5f) return false;
        return ring || pupil;
    });
}

// Must match the names PasswordField gives the button and its image, or the check in
// SetPasswordShown fails.
constexpr const char* kEyePath = "ShowHidePasswordBtn/ShowHidePasswordImage";

}  // namespace

// The first parameter is there to fit the character filter's signature. The range covers ASCII
// digits alone, so digits of other scripts are refused.
std::optional<char32_t> DigitsOnly(const std::string&, char32_t c) {
    if (c >= U'0' && c <= U'9') return c;
    return std::nullopt;
}

std::shared_ptr<const eng::Picture> EyePicture(bool struck) {
    // Both pictures are drawn on the first call and kept for the rest of the run.
    static const auto open = DrawEye(false), shut = DrawEye(true);
    return struck ? shut : open;
}

std::shared_ptr<const eng::Picture> BarPicture(eng::Color top, eng::Color bottom) {
    static constexpr int w = 300, h = 48;
    static constexpr float r = 12;
    auto inside = [](float x, float y) {
        // Finds the nearest point of the rectangle that lies r inside the edges; the pixel belongs
        // to the bar when it is within r of it. (2, 2) is measured from (12, 12), and 200 > 144
        // puts it outside; (150, 2) is measured from (150, 12), and 100 puts it inside.
        float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    auto pic = Rasterise(w, h, inside);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly `bottom`: 47 / 47 = 1.
        const float t = static_cast<float>(y) / (h - 1);
        const eng::Color c{eng::Lerp(top.r, bottom.r, t), eng::Lerp(top.g, bottom.g, t),
                           eng::Lerp(top.b, bottom.b, t), 1};
        // Recolours the white bar and keeps the smooth alpha at its corners.
        for (int x = 0; x < w; ++x) Paint(*pic, x, y, c);
    }
    return pic;
}

// Works on a field made by PasswordField, since it looks up the eye by its path.
void SetPasswordShown(ui::InputField* field, bool shown) {
    ENG_CHECK(field);
    field->SetContentType(shown ? ui::ContentType::Standard : ui::ContentType::Password);
    auto* eye = field->FindAs<ui::Image>(kEyePath);
    ENG_CHECK(eye);
    // The eye shows the present state, not what a tap would do: struck means masked.
    eye->SetPicture(EyePicture(!shown));
    field->ForceLabelUpdate();
}

void TogglePasswordShown(ui::InputField* field) {
    // The content type itself holds the state, so there is no separate flag to keep in step. A
    // null field is ignored here, while SetPasswordShown checks for it.
    if (field) SetPasswordShown(field, field->ContentType() == ui::ContentType::Password);
}

// ---------------------------------------------------------------- buttons

ui::Button* Form::PrimaryButton(eng::Node* parent, const std::string& name,
                                const std::string& caption, const eng::Rect& box) {
    auto* b = th::MakeButton(parent, name, caption, box, ui::ButtonStyle::Primary);
    // Handler and name are copied into the button, so it does not depend on this Form living on.
    // Setting onClick later does not reach buttons already made, and with an empty onClick a tap
    // does nothing.
    b->SetOnClick([click = onClick, name] {
        if (click) click(name);
    });
    return b;
}

ui::Button* Form::SecondaryButton(eng::Node* parent, const std::string& name,
                                  const std::string& caption, const eng::Rect& box) {
    // Built as a primary button for the same click wiring, then recoloured.
    auto* b = PrimaryButton(parent, name, caption, box);
    b->SetColors(th::kCardLight, th::kDisabled);
    b->Caption()->SetColor(th::kWhite);
    return b;
}

ui::Button* Form::Link(eng::Node* parent, const std::string& name, const std::string& caption,
                       const eng::Rect& box, float size) {
    auto* b = th::MakeButton(parent, name, caption, box, ui::ButtonStyle::Ghost);
    b->SetOnClick([click = onClick, name] {
        if (click) click(name);
    });
    // A clear border of no width leaves just the caption to see.
    b->SetBorder({0, 0, 0, 0}, 0);
    b->Caption()->SetFontSize(size);
    return b;
}

ui::Button* Form::PrimaryButton(eng::Node* column, const std::string& name,
                                const std::string& caption) {
    return PrimaryButton(column, name, caption, {kInnerX, 0, kInnerW, kButtonH});
}

ui::Button* Form::SecondaryButton(eng::Node* column, const std::string& name,
                                  const std::string& caption) {
    return SecondaryButton(column, name, caption, {kInnerX, 0, kInnerW, kButtonH});
}

ui::Button* Form::Link(eng::Node* column, const std::string& name, const std::string& caption,
                       float size) {
    return Link(column, name, caption, {0, 0, kInnerW, kLinkH}, size);
}

// ---------------------------------------------------------------- fields

ui::Label* Form::Caption(eng::Node* parent, const std::string& text, float y) {
    return th::MakeLabel(parent, "Caption", text, {kInnerX + 4, y, kInnerW, 30}, th::kSmallSize,
                         th::kMuted, ui::TextAlign::Left);
}

ui::InputField* Form::Field(eng::Node* parent, const std::string& name,
                            const std::string& placeholder, float y, ui::ContentType type) {
    auto* f = th::MakeInput(parent, name, placeholder, {kInnerX, y, kInnerW, kFieldH}, type);
    f->SetCornerRadius(16);
    return f;
}

ui::InputField* Form::MobileField(eng::Node* parent, const std::string& name, float y) {
    auto* f = Field(parent, name, "10 digit mobile number", y, ui::ContentType::IntegerNumber);
    f->SetCharFilter(&DigitsOnly);
    return f;
}

ui::InputField* Form::PasswordField(eng::Node* parent, const std::string& name,
                                    const std::string& placeholder, float y) {
    auto* f = Field(parent, name, placeholder, y, ui::ContentType::Password);
    // Both the typed text and the placeholder make room for the eye. They get 32 + 72 narrower and
    // move left by 36, half of the 72, which leaves 16 free at the left and 88 at the right.
    for (ui::Label* l : {f->TextComponent(), f->Placeholder()}) {
        l->rect.sizeDelta = {-32 - 72, 0};
        l->rect.anchoredPosition = {-36, 0};
    }
    auto* eyeBtn = f->Add<ui::Button>("ShowHidePasswordBtn");
    // x = 560 - 76 = 484 and y = (84 - 64) / 2 = 10, so the button ends 12 before the field's
    // right edge, inside the 88 kept free.
    ui::Place(eyeBtn, {kInnerW - 76, (kFieldH - 64) / 2, 64, 64});
    auto* eye = eyeBtn->Add<ui::Image>("ShowHidePasswordImage");
    // The picture is 10 in on each side, so the tap area is larger than the eye.
    ui::Stretch(eye, 10);
    eye->SetColor(th::kMuted);
    // Matches the Password type the field starts with.
    eye->SetPicture(EyePicture(true));
    // The button is a child of the field it captures.
    eyeBtn->SetOnClick([f] { TogglePasswordShown(f); });
    return f;
}

ui::Label* Form::Text(eng::Node* column, const std::string& name, const std::string& text,
                      float size, eng::Color color, ui::TextAlign align) {
    // The height given is one line at 1.3 times the font size; longer text grows from there.
    auto* l = th::MakeLabel(column, name, text, {0, 0, kInnerW, size * 1.3f}, size, color, align);
    l->SetGrowWithText(true);
    return l;
}

ui::Label* Form::ErrorLabel(eng::Node* parent, const std::string& name, float y) {
    auto* l = th::MakeLabel(parent, name, "", {kInnerX, y, kInnerW, 40}, th::kSmallSize, th::kRed);
    l->SetGrowWithText(true);
    l->SetPlate(th::kErrorPlate, 12);
    // Hidden from the start, so the plate does not show without a message.
    l->SetActive(false);
    return l;
}

// ---------------------------------------------------------------- cards and panels

ui::Image* Form::Card(eng::Node* parent, const std::string& name, const eng::Rect& box) {
    auto* card = th::MakePanel(parent, name, box);
    card->SetBorder(th::kCardBorder, 2);
    return card;
}

ui::Image* Form::Panel(eng::Node* screen, const std::string& name, float cardHeight,
                       eng::Node** panelOut, float cardTop) {
    auto* panel = screen->Add<eng::Node>(name);
    ui::Stretch(panel);
    // The caller may pass null when it does not need the panel node.
    if (panelOut) *panelOut = panel;
    return Card(panel, "Card", {kCardX, cardTop, kCardW, cardHeight});
}

ui::VerticalLayout* Form::Page(eng::Node* screen, float top, const std::string& name) {
    // It scrolls only when what it holds is taller than the screen (a long server message on
    // a small phone).
    auto* view = screen->Add<ui::ScrollView>(name);
    ui::StretchBelow(view, top, 0, kCardX);
    auto* page = view->MakeListContent(kGap);
    // Leaves room below the last piece at the end of the scroll.
    page->padding.bottom = 24;
    return page;
}

ui::VerticalLayout* Form::Column(eng::Node* screen, float top, const std::string& name) {
    auto* column = screen->Add<ui::VerticalLayout>(name);
    // 12 clear above (below `top`) and at the foot.
    ui::StretchBelow(column, top + 12, 12, kCardX);
    column->spacing = kGap;
    return column;
}

ui::VerticalLayout* Form::MiddleColumn(eng::Node* screen, float side, const std::string& name) {
    auto* column = screen->Add<ui::VerticalLayout>(name);
    ui::StretchBelow(column, 24, 24, side);
    column->spacing = kGap;
    column->middle = true;
    return column;
}

ui::CardColumn* Form::CardColumn(eng::Node* parent, const std::string& name, const eng::Rect& box) {
    auto* card = parent->Add<ui::CardColumn>(name);
    ui::Place(card, box);
    card->color = th::kCard;
    card->borderColor = th::kCardBorder;
    card->borderWidth = 2;
    card->radius = th::kCardRadius;
    // 640 less 40 on each side leaves 560, which is kInnerW; a change to one of these has to keep
    // the others in step.
    card->padding = {kCardPadX, kCardPadY, kCardPadX, kCardPadY};
    card->spacing = kGap;
    // The content sets the height, which is why the default box can be 0 high.
    card->fitHeight = true;
    return card;
}

ui::VerticalLayout* Form::SheetColumn(eng::Node* parent, float top) {
    auto* column = parent->Add<ui::VerticalLayout>("Column");
    // Reaches from `top` to the foot of the sheet: with top 330, 1280 - 330 = 950 high.
    ui::PlaceOnSheet(column, {kCardX, top, kCardW, eng::Engine::kRefHeight - top});
    column->spacing = 24;
    return column;
}

ui::CardColumn* Form::PanelColumn(eng::Node* screen, const std::string& name, eng::Node** panelOut,
                                  float top, eng::Node** columnOut) {
    auto* panel = screen->Add<eng::Node>(name);
    ui::Stretch(panel);
    if (panelOut) *panelOut = panel;
    auto* column = SheetColumn(panel, top);
    // Gives the caller the column around the card, so that more pieces can go below it.
    if (columnOut) *columnOut = column;
    return CardColumn(column, "Card");
}

ui::HorizontalLayout* Form::Row(eng::Node* column, const std::string& name, float height,
                                float spacing) {
    auto* row = column->Add<ui::HorizontalLayout>(name);
    ui::Place(row, {0, 0, kInnerW, height});
    row->spacing = spacing;
    // Two pieces at the default spacing get (560 - 12) / 2 = 274 each.
    row->equalWidths = true;
    return row;
}

void Form::Gap(eng::Node* column, float height) {
    // The column's own spacing still applies on both sides: in a column spaced by kGap, a gap of
    // 20 sets its neighbours 12 + 20 + 12 = 44 apart.
    Slot(column, "Gap", height);
}

eng::Node* Form::Slot(eng::Node* column, const std::string& name, float height) {
    auto* n = column->Add<eng::Node>(name);
    ui::Place(n, {0, 0, kInnerW, height});
    return n;
}

void Form::Titles(eng::Node* card, const std::string& title, const std::string& subtitle) {
    // Both labels have fixed places: the title takes 34 to 90 and the subtitle starts at 94. What
    // the card holds below has to leave room for a subtitle that wraps.
    th::MakeLabel(card, "Title", title, {0, 34, kCardW, 56}, 42, th::kGold)->SetBold(true);
    auto* sub = th::MakeLabel(card, "Subtitle", subtitle, {kInnerX, 94, kInnerW, 40},
                              th::kSmallSize, th::kMuted);
    sub->SetGrowWithText(true);
}

ui::Button* Form::Header(eng::Node* screen, const std::string& backName, const std::string& title) {
    auto* bar = th::MakePanel(screen, "Header", {0, 0, 720, kHeaderH}, th::kCard, 0);
    bar->SetBleed(true);
    // The line covers the last 2 units of the bar, from 118 to 120.
    th::MakePanel(bar, "Line", {0, kHeaderH - 2, 720, 2}, th::kCardBorder, 0)->SetBleed(true);
    // Made through Link, so a tap reaches onClick with `backName`.
    auto* back = Link(bar, backName, "\xE2\x80\xB9", {16, 20, 80, 80}, 64);
    th::MakeLabel(bar, "Title", title, {110, 20, 500, 80}, th::kTitleSize, th::kGold)
        ->SetBold(true);
    return back;
}

eng::Node* Form::ListRow(eng::Node* parent, const std::string& name, const std::string& title,
                         const std::string& detail, float height) {
    eng::Node* row;
    // Without a name there is nothing to report a tap as, so the row is a plain card.
    if (name.empty()) {
        row = Card(parent, "Row", {0, 0, kCardW, height});
    } else {
        auto* b =
            th::MakeButton(parent, name, "", {0, 0, kCardW, height}, ui::ButtonStyle::Secondary);
        // Both colours are the same, and the border repeats the one Card sets, so a row that can
        // be tapped matches one that cannot.
        b->SetColors(th::kCard, th::kCard);
        b->SetCornerRadius(th::kCardRadius);
        b->SetBorder(th::kCardBorder, 2);
        b->SetOnClick([click = onClick, name] {
            if (click) click(name);
        });
        row = b;
    }
    row->rect.sizeDelta = {kCardW, height};
    // The row is split 60 to 40 at 384 of 640. The title runs from 28 to 384 and the detail from
    // 384 to 612, which leaves 28 free at both ends.
    th::MakeLabel(row, "Title", title, {28, 0, kCardW * 0.6f - 28, height}, th::kBodySize,
                  th::kWhite, ui::TextAlign::Left)
        ->SetWrap(true);
    th::MakeLabel(row, "Detail", detail, {kCardW * 0.6f, 0, kCardW * 0.4f - 28, height},
                  th::kBodySize, th::kGold, ui::TextAlign::Right)
        ->SetBold(true);
    return row;
}

}  // namespace kit
