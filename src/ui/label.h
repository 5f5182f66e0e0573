#pragma once
// Label: text with colour, size, alignment and wrapping. Rich text:
// <size=N>..</size> (nested), <b>..</b>, <color=#RRGGBB>..</color>; "\U"
// followed by eight hex digits shows that code point; characters the text
// font lacks come from the colour emoji font.
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/text.h"
#include "engine/utf8.h"
#include "ui/texts.h"

namespace ui {

using TextAlign = eng::TextAlign;

class Label : public eng::Node {
  public:
    explicit Label(std::string name = "Label", std::string text = {});
    const char* TypeName() const override { return "Label"; }

    // The app's own text: shown in the player's language (ui/texts.h) and shown again in the new
    // one when the language changes.
    void SetText(std::string text);
    void SetText(AppText text);
    // Shows the text as it is in every language (what a player types).
    void SetTranslated(bool on);
    // For any text that comes from outside the app (server messages, chat, player names):
    // shown as plain text (a tag or an escape in it reads as typed), hidden controls and
    // direction overrides removed, cut to what a label can hold (or to `maxCodePoints`, for a
    // small box).
    void SetOutsideText(std::string_view text, std::size_t maxCodePoints = eng::kOutsideTextLimit);
    // The text in English (the app's texts) or as it came (outside texts), whatever the
    // language: what the code and its tests compare with.
    const std::string& Text() const { return source_.args.empty() ? source_.english : english_; }
    // The text as shown, in the player's language.
    const std::string& ShownText() const { return block_.Text(); }
    // True for the app's own texts, false for outside texts and what a player types.
    bool IsAppText() const { return appText_ && translate_; }
    // What the text is looked up by: the English text or template.
    const std::string& Source() const { return source_.english; }
    // Takes the text in the current language if the language changed since it was set.
    void Retranslate() {
        if (lang_ != LanguageVersion()) Apply();
    }
    void SetColor(eng::Color c);
    eng::Color Color() const { return style_.color; }
    void SetFontSize(float size);
    float FontSize() const { return style_.size; }
    void SetAlignment(TextAlign align);
    TextAlign Alignment() const { return style_.align; }
    void SetBold(bool bold);
    bool Bold() const { return style_.bold; }
    void SetWrap(bool wrap);
    // One line that draws smaller when its text is wider than the box (names, amounts from
    // the server), so it never runs into what stands beside it.
    void SetFitWidth(bool on);
    // In a column, the label is as tall as its wrapped text (at least one line), so a longer
    // text pushes what follows instead of running over it.
    void SetGrowWithText(bool on) {
        growWithText_ = on;
        if (on) SetWrap(true);
    }
    bool GrowsWithText() const { return growWithText_; }
    // A rounded plate of `color` drawn behind the text, `pad` wider on each side (and half as
    // much above and below), inside the label's box; nothing while the text is empty.
    void SetPlate(eng::Color color, float pad) {
        plate_ = color;
        platePad_ = pad;
    }
    // The room the plate takes above and below the text.
    float PlateMargin() const { return plate_.a > 0 ? platePad_ / 2 : 0; }
    void SetRichText(bool on);
    void SetLineSpacing(float factor);

    // What is shown, markup removed and escapes decoded.
    std::u32string DisplayedText() const { return block_.PlainText(); }
    std::string DisplayedUtf8() const { return eng::EncodeUtf8(block_.PlainText()); }
    const std::vector<eng::TextSpan>& Spans() const { return block_.Spans(); }
    // Size of the text in reference units at the label's width (needs the fonts).
    eng::Vec2 TextSize() const;
    // Where the text is drawn in the label's own space (fit-to-width included).
    eng::Rect TextRect() const;
    bool FitsWidth() const { return fitWidth_; }
    const eng::TextBlock& Block() const { return block_; }

    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  private:
    // The part of the box the text stands in: all of it, less the plate's sides.
    eng::Rect TextBox() const;
    void Restyle() { block_.SetStyle(style_); }
    void Apply();
    AppText source_;
    std::string english_;  // a template's English, filled
    bool appText_ = true, translate_ = true;
    std::uint64_t lang_ = 0;
    eng::TextStyle style_;
    eng::TextBlock block_;
    bool fitWidth_ = false;
    bool growWithText_ = false;
    eng::Color plate_{0, 0, 0, 0};
    float platePad_ = 0;
    // The last fitting worked out, for this version of the text and this box width.
    float FitScale(float boxWidth) const;
    mutable std::uint64_t fitVersion_ = 0;
    mutable float fitBoxWidth_ = 0, fitScale_ = 1;
};

}  // namespace ui
