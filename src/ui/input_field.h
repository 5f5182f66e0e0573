#pragma once
// InputField: one line of user text with a placeholder, a content type, a
// character limit and a per-character filter. Typing goes character by
// character: the filter may change or reject each one, then the content type
// checks it. Desktop typing arrives as SDL text input while the field has the
// focus; a tap elsewhere, Return, or EndEdit() ends the edit.
#include <functional>
#include <optional>
#include <string>

#include "engine/text.h"
#include "ui/callback.h"
#include "ui/selectable.h"

namespace ui {

class Label;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Email, Password };

class InputField : public Selectable {
  public:
    using CharFilter =
        std::function<std::optional<char32_t>(const std::string& current, char32_t typed)>;

    explicit InputField(std::string name = "InputField");
    const char* TypeName() const override { return "InputField"; }

    // Replaces the text and reports the change. The character limit does not apply: it limits
    // typing only.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    const std::string& Text() const { return text_; }
    void SetPlaceholder(const std::string& text);
    std::string PlaceholderText() const;

    void SetContentType(ui::ContentType t);
    ui::ContentType ContentType() const { return contentType_; }
    // Password fields show one dot per character; the value is unchanged.
    bool IsMasked() const { return contentType_ == ContentType::Password; }
    // What typing may fill, in code points; 0 = no limit.
    void SetCharacterLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }
    int CharacterLimit() const { return limit_; }
    void SetCharFilter(CharFilter filter) { filter_ = std::move(filter); }

    Callback<const std::string&> onValueChanged;
    Callback<const std::string&> onEndEdit;

    void Focus();
    bool IsFocused() const { return focused_; }
    // As if typed: each character through the filter and the content type.
    void TypeText(const std::string& utf8);
    // One character; false when it was rejected.
    bool TypeChar(char32_t c);
    void Backspace();
    // Leaves the field and reports the final text.
    void EndEdit();
    // Shows the current text again (after a content type change, for example).
    void ForceLabelUpdate();

    Label* TextComponent() const { return textLabel_; }
    Label* Placeholder() const { return placeholder_; }
    // What the text label shows (dots for a password).
    std::string DisplayedText() const;

    void SetColors(eng::Color background, eng::Color border, eng::Color focusBorder) {
        background_ = background;
        border_ = border;
        focusBorder_ = focusBorder;
    }
    void SetCornerRadius(float r) { radius_ = r; }

    // Where the blinking caret stands, in the field's own space: just after the text.
    float CaretX() const;

    void OnTap() override { Focus(); }
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;
    bool ClipsChildren() const override { return true; }

    // The field that has the focus, if any.
    static InputField* Focused();

  protected:
    void OnDestroy() override;

  private:
    bool Accepts(const std::u32string& current, char32_t c) const;
    std::string text_;
    ui::ContentType contentType_ = ContentType::Standard;
    int limit_ = 0;
    CharFilter filter_;
    bool focused_ = false;
    double focusTime_ = 0;
    Label* textLabel_ = nullptr;
    Label* placeholder_ = nullptr;
    eng::Color background_{1, 1, 1, 0.10f};
    eng::Color border_{1, 1, 1, 0.35f};
    eng::Color focusBorder_{0.9568f, 0.7254f, 0.04313f, 1};
    float radius_ = 10;
    // Right-aligned while the text is longer than the field; the alignment it had before.
    bool showsEnd_ = false;
    eng::TextAlign ownAlign_ = eng::TextAlign::Left;
};

}  // namespace ui
