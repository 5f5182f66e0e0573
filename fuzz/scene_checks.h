#pragma once
// What the fuzz targets that drive real screens check of the scene after
// outside input reached it.
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/node.h"
#include "engine/utf8.h"
#include "ui/input_field.h"
#include "ui/label.h"

namespace fuzz {

// A text as a label may show it: valid UTF-8 without hidden controls, and not
// longer than `limit` code points.
inline std::string TextProblem(const std::string& text, std::size_t limit) {
    const std::u32string decoded = eng::DecodeUtf8(text);
    if (eng::EncodeUtf8(decoded) != text) return "broken UTF-8";
    for (char32_t c : decoded)
        if (eng::IsHiddenControl(c)) return "a hidden control";
    if (decoded.size() > limit) return std::to_string(decoded.size()) + " characters";
    return "";
}

// The first problem under `n`, or "": a label that shows what TextProblem
// refuses (beyond an outside text cut to length and its ellipsis), a field that
// holds more than its character limit, a layout number that is NaN or infinite.
inline std::string SceneProblem(const eng::Node& n) {
    const auto finite = [](eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    if (!finite(n.rect.anchoredPosition) || !finite(n.rect.sizeDelta) || !finite(n.rect.scale) ||
        !std::isfinite(n.rect.rotation))
        return n.Name() + " is laid out at a number that is none";
    if (auto* l = dynamic_cast<const ui::Label*>(&n))
        if (auto why = TextProblem(l->Text(), eng::kOutsideTextLimit + 1); !why.empty())
            return n.Name() + " shows " + why;
    if (auto* f = dynamic_cast<const ui::InputField*>(&n)) {
        const auto limit = f->CharacterLimit() > 0 ? static_cast<std::size_t>(f->CharacterLimit())
                                                   : eng::kOutsideTextLimit;
        if (auto why = TextProblem(f->Text(), limit); !why.empty())
            return n.Name() + " holds " + why;
    }
    for (const auto& c : n.Children())
        if (auto why = SceneProblem(*c); !why.empty()) return why;
    return "";
}

}  // namespace fuzz
