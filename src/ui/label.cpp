#include "ui/label.h"

#include "engine/renderer.h"

namespace ui {

Label::Label(std::string name, std::string text) : eng::Node(std::move(name)) {
    style_.size = 32;
    Restyle();
    block_.SetText(std::move(text));
}

void Label::SetText(std::string text) {
    block_.SetText(std::move(text));
}

void Label::SetOutsideText(std::string_view text, std::size_t maxCodePoints) {
    block_.SetText(eng::CleanOutsideText(text, maxCodePoints));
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

void Label::SetRichText(bool on) {
    style_.rich = on;
    Restyle();
}

void Label::SetLineSpacing(float factor) {
    style_.lineSpacing = factor > 0 ? factor : 1;
    Restyle();
}

eng::Vec2 Label::TextSize() const {
    return block_.Measure(style_.wrap ? Size().x : 0);
}

void Label::Draw(eng::Renderer& r, const eng::Affine& world, float alpha) {
    r.DrawText(world, LocalRect(), block_, alpha);
}

}  // namespace ui
