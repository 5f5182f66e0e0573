#include "ui/input_field.h"

#include <SDL.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/text.h"
#include "ui/image.h"
#include "ui/label.h"

namespace ui {

namespace {
InputField* g_focused = nullptr;

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
}  // namespace

InputField* InputField::Focused() {
    return g_focused;
}

InputField::InputField(std::string name) : Selectable(std::move(name)) {
    auto stretch = [](eng::Node* n) {
        n->rect.anchorMin = {0, 0};
        n->rect.anchorMax = {1, 1};
        n->rect.sizeDelta = {-32, 0};  // 16 units of padding each side
    };
    placeholder_ = Add<Label>("Placeholder");
    stretch(placeholder_);
    placeholder_->SetAlignment(TextAlign::Left);
    placeholder_->SetWrap(false);
    placeholder_->SetColor({1, 1, 1, 0.62f});
    textLabel_ = Add<Label>("Text");
    stretch(textLabel_);
    textLabel_->SetAlignment(TextAlign::Left);
    textLabel_->SetWrap(false);
    textLabel_->SetRichText(false);  // what the user typed is shown as typed
    textLabel_->SetTranslated(false);
    ForceLabelUpdate();
}

// Drops the focus without calling EndEdit, so destroying a field does not report onEndEdit.
// Clearing g_focused keeps Focused() from returning a destroyed node.
void InputField::OnDestroy() {
    if (g_focused == this) {
        g_focused = nullptr;
        if (!eng::Engine::TryGet() || !eng::Engine::Get().IsHeadless()) SDL_StopTextInput();
    }
}

void InputField::SetTextWithoutNotify(std::string text) {
    // Fields are also filled from the server: broken UTF-8 is mended and hidden
    // controls (a direction override could make the text read backwards) go.
    std::u32string u = eng::DecodeUtf8(text);
    std::erase_if(u, [](char32_t c) { return eng::IsHiddenControl(c); });
    // The character limit is for typing: a value set from the server is kept whole, so that
    // what is saved back is what the server holds.
    if (u.size() > eng::kOutsideTextLimit) u.resize(eng::kOutsideTextLimit);
    text = eng::EncodeUtf8(u);
    text_ = std::move(text);
    ForceLabelUpdate();
}

void InputField::SetText(std::string text) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    // Compares the text after cleaning and cutting, so a new string that ends up the same as the
    // old one reports nothing.
    if (text_ != before) onValueChanged(text_);
}

void InputField::SetPlaceholder(const std::string& text) {
    placeholder_->SetText(text);
}

std::string InputField::PlaceholderText() const {
    return placeholder_->Text();
}

void InputField::SetContentType(ui::ContentType t) {
    contentType_ = t;
    ForceLabelUpdate();
}

std::string InputField::DisplayedText() const {
    if (!IsMasked()) return text_;
    std::string dots;
    // Counts code points, not bytes, so "é1" shows two dots although it takes three bytes.
    for (std::size_t i = 0, n = eng::Utf8Length(text_); i < n; ++i)
        dots += "\xE2\x80\xA2";  // U+2022
    return dots;
}

void InputField::ForceLabelUpdate() {
    textLabel_->SetText(DisplayedText());
    placeholder_->SetActive(text_.empty());
}

// Judges one character against the text before it. Typing only appends, so an empty cur means c
// would come first. Unfinished input such as "-" or "1." has to pass on the way to a number, so
// whoever reads the value must expect it.
bool InputField::Accepts(const std::u32string& cur, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter
    switch (contentType_) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && cur.empty());
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return cur.empty();
            if (c == U'.') return cur.find(U'.') == std::u32string::npos;
            return false;
        case ContentType::Email: {
            if (IsAsciiLetter(c) || IsDigit(c)) return true;
            // One @ is allowed, and not at the start. A dot may not come first or follow another
            // dot or the @, so typing "a@.b" gives "a@b".
            if (c == U'@') return cur.find(U'@') == std::u32string::npos && !cur.empty();
            if (c == U'.') return !cur.empty() && cur.back() != U'.' && cur.back() != U'@';
            static const std::u32string extra = U"!#$%&'*+-/=?^_`{|}~";
            return extra.find(c) != std::u32string::npos;
        }
    }
    return false;
}

bool InputField::TypeChar(char32_t c) {
    std::u32string cur = eng::DecodeUtf8(text_);
    // A full field refuses before the filter is called, so the filter sees only characters there
    // is room for.
    if (limit_ > 0 && cur.size() >= static_cast<std::size_t>(limit_)) return false;
    if (filter_) {
        std::optional<char32_t> out = filter_(text_, c);
        if (!out || *out == 0) return false;
        c = *out;
    }
    // Checks what the filter returned, not what was typed, so a filter cannot bring in a character
    // the content type refuses.
    if (!Accepts(cur, c)) return false;
    eng::AppendUtf8(text_, c);
    ForceLabelUpdate();
    onValueChanged(text_);
    return true;
}

// A rejected character is skipped and the rest go on: "1a2" typed into an empty integer field
// leaves "12". Each accepted character reports its own change.
void InputField::TypeText(const std::string& utf8) {
    for (char32_t c : eng::DecodeUtf8(utf8)) TypeChar(c);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::u32string u = eng::DecodeUtf8(text_);
    // Removes one whole code point, however many bytes it takes in UTF-8.
    u.pop_back();
    text_ = eng::EncodeUtf8(u);
    ForceLabelUpdate();
    onValueChanged(text_);
}

void InputField::Focus() {
    if (!IsInteractableInHierarchy()) return;
    if (g_focused == this) return;
    // The previous field must end its edit before g_focused is overwritten, as EndEdit clears the
    // pointer and stops text input only for the field it names.
    if (g_focused) g_focused->EndEdit();
    g_focused = this;
    focused_ = true;
    if (auto* e = eng::Engine::TryGet()) {
        focusTime_ = e->clock().RealTime();
        if (!e->IsHeadless()) SDL_StartTextInput();
    }
}

// The focus is given up before onEndEdit runs, so the callback no longer finds this field focused.
// The callback also runs when the field did not have the focus.
void InputField::EndEdit() {
    if (g_focused == this) {
        g_focused = nullptr;
        if (auto* e = eng::Engine::TryGet(); e && !e->IsHeadless()) SDL_StopTextInput();
    }
    focused_ = false;
    onEndEdit(text_);
}

void InputField::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    eng::Rect box = LocalRect();
    // A text longer than the field shows its end, where the typing goes; the start is cut at
    // the field's edge.
    const bool longText = textLabel_->TextSize().x > textLabel_->LocalRect().w;
    if (longText && !showsEnd_) {
        ownAlign_ = textLabel_->Alignment();
        textLabel_->SetAlignment(TextAlign::Right);
        showsEnd_ = true;
    } else if (!longText && showsEnd_) {
        textLabel_->SetAlignment(ownAlign_);
        showsEnd_ = false;
    }
    float dim = IsInteractableInHierarchy() ? 1.f : 0.5f;
    r.FillRect(world, box, Faded(background_, opacity * dim), radius_);
    r.StrokeRect(world, box, Faded(focused_ ? focusBorder_ : border_, opacity * dim),
                 focused_ ? 3.f : 2.f, radius_);
    if (!focused_) return;
    // Blinking caret after the text (0.53 s on, 0.53 s off, on when focus starts).
    auto* e = eng::Engine::TryGet();
    double t = e ? e->clock().RealTime() - focusTime_ : 0;
    const double phase = std::fmod(t, 1.06);
    if (e) e->RequestFrame((phase > 0.53 ? 1.06 : 0.53) - phase);
    if (phase > 0.53) return;
    float h = textLabel_->FontSize() * 1.2f;
    r.FillRect(world, {CaretX(), box.y + (box.h - h) / 2, 2.5f, h},
               Faded(textLabel_->Color(), opacity));
}

float InputField::CaretX() const {
    const eng::Rect box = LocalRect();
    const eng::Rect tr = textLabel_->LocalRect();
    const float tw = text_.empty() ? 0 : std::min(textLabel_->TextSize().x, tr.w);
    // The text label is centred on the field; the caret stands just after the text's end as
    // the label aligns it (a one-digit code box centres its digit).
    const float left = box.x + (box.w - tr.w) / 2;
    float end = left + tw;
    if (textLabel_->Alignment() == TextAlign::Center)
        end = left + (tr.w + tw) / 2;
    else if (textLabel_->Alignment() == TextAlign::Right)
        end = left + tr.w;
    return std::min(end + 2, box.x + box.w - 4);
}

}  // namespace ui
