#include "ui/label.h"

#include <algorithm>

#include "engine/renderer.h"

namespace ui {

Label::Label(std::string name, std::string text) : eng::Node(std::move(name)) {
    style_.size = 32;
    Restyle();
    SetText(std::move(text));
}

void Label::SetText(std::string text) {
    if (appText_ && source_.args.empty() && text == source_.english && lang_ == LanguageVersion())
        return;
    source_.english = std::move(text);
    source_.args.clear();
    appText_ = true;
    Apply();
}

void Label::SetText(AppText text) {
    source_ = std::move(text);
    appText_ = true;
    Apply();
}

void Label::SetTranslated(bool on) {
    if (translate_ == on) return;
    translate_ = on;
    Apply();
}

void Label::SetOutsideText(std::string_view text, std::size_t maxCodePoints) {
    source_.english = eng::CleanOutsideText(text, maxCodePoints);
    source_.args.clear();
    appText_ = false;
    lang_ = LanguageVersion();
    block_.SetPlainText(source_.english);
}

void Label::Apply() {
    lang_ = LanguageVersion();
    if (!appText_) return;
    if (source_.args.empty()) {
        if (!translate_) return block_.SetText(source_.english);
        return block_.SetText(std::string(Tr(std::string_view(source_.english))));
    }
    // The values come from outside as a rule (names, amounts): screened as outside text is, and
    // the whole held to what a label shows of outside text. Markup in them must not take
    // effect, so a template without markup of its own is shown as plain text.
    AppText screened = source_;
    for (std::string& a : screened.args) a = eng::CleanOutsideText(a);
    english_ = eng::CleanOutsideText(English(screened));
    std::string shown = translate_ ? eng::CleanOutsideText(Tr(screened)) : english_;
    if (source_.english.find_first_of("<\\") == std::string::npos)
        block_.SetPlainText(std::move(shown));
    else
        block_.SetText(std::move(shown));
}

void Label::SetColor(eng::Color c) {
    style_.color = c;
    Restyle();
}

void Label::SetFontSize(float size) {
    style_.size = size > 0 ? size : 1;
    Restyle();
}

void Label::SetAlignment(TextAlign align) {
    style_.align = align;
    Restyle();
}

void Label::SetBold(bool bold) {
    style_.bold = bold;
    Restyle();
}

void Label::SetWrap(bool wrap) {
    style_.wrap = wrap;
    Restyle();
}

void Label::SetFitWidth(bool on) {
    fitWidth_ = on;
    if (on) SetWrap(false);
}

void Label::SetRichText(bool on) {
    style_.rich = on;
    Restyle();
}

void Label::SetLineSpacing(float factor) {
    style_.lineSpacing = factor > 0 ? factor : 1;
    Restyle();
}

// A plate keeps its room at the sides inside the box: the text wraps and stands within it.
eng::Rect Label::TextBox() const {
    eng::Rect box = LocalRect();
    if (plate_.a <= 0) return box;
    const float in = std::min(platePad_, box.w / 4);
    return {box.x + in, box.y, box.w - 2 * in, box.h};
}

eng::Vec2 Label::TextSize() const {
    return block_.Measure(style_.wrap ? TextBox().w : 0);
}

eng::Rect Label::TextRect() const {
    const eng::Rect box = TextBox();
    const float s = fitWidth_ ? FitScale(box.w) : 1;
    const eng::Vec2 size = TextSize() * s;
    const eng::Vec2 at = eng::AlignBox(style_.align, box, size);
    return {at.x, at.y, size.x, size.y};
}

float Label::FitScale(float boxWidth) const {
    if (fitVersion_ == block_.Version() && fitBoxWidth_ == boxWidth) return fitScale_;
    fitVersion_ = block_.Version();
    fitBoxWidth_ = boxWidth;
    fitScale_ = 1;
    const float width = block_.Measure(0).x;
    if (width <= boxWidth || boxWidth <= 0) return fitScale_;
    fitScale_ = boxWidth / width;
    // Glyphs at the smaller size run a little wider than the large ones scaled down: measured
    // there, the rest comes off too.
    eng::TextStyle small = style_;
    small.size = style_.size * fitScale_;
    eng::TextBlock at;
    at.SetStyle(small);
    if (block_.IsPlain())
        at.SetPlainText(block_.Text());
    else
        at.SetText(block_.Text());
    if (const float w = at.Measure(0).x; w > boxWidth) fitScale_ *= boxWidth / w;
    return fitScale_;
}

void Label::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    Retranslate();
    const eng::Rect box = TextBox();
    if (plate_.a > 0 && !block_.Text().empty()) {
        const eng::Rect full = LocalRect();
        const eng::Rect t = TextRect();
        const float x0 = std::max(full.x, t.x - platePad_),
                    x1 = std::min(full.x + full.w, t.x + t.w + platePad_);
        const float y0 = std::max(full.y, t.y - platePad_ / 2),
                    y1 = std::min(full.y + full.h, t.y + t.h + platePad_ / 2);
        r.FillRect(world, {x0, y0, x1 - x0, y1 - y0},
                   {plate_.r, plate_.g, plate_.b, plate_.a * alpha}, platePad_);
    }
    const float s = fitWidth_ ? FitScale(box.w) : 1;
    if (s >= 1) return r.DrawText(world, box, block_, opacity);
    // Scaled about the point the alignment holds still, into a box as much wider as the text
    // is, so the text keeps its side and its line.
    const int col = static_cast<int>(style_.align) % 3, row = static_cast<int>(style_.align) / 3;
    const eng::Vec2 p{box.x + box.w * col / 2.f, box.y + box.h * row / 2.f};
    const eng::Affine m = world * eng::Affine::Translate(p) * eng::Affine::Scale({s, s}) *
                          eng::Affine::Translate({-p.x, -p.y});
    const eng::Rect wide{p.x + (box.x - p.x) / s, p.y + (box.y - p.y) / s, box.w / s, box.h / s};
    r.DrawText(m, wide, block_, opacity);
}

}  // namespace ui
