/*
 * Shared helpers for the lobby's screens: trimming text by whole UTF-8 characters, drawing a tick
 * from two rotated bars, and giving the wallet figure as display text.
 */
#include "lobby/lobby_view.h"

#include <algorithm>
#include <cmath>

#include "kit/wallet_balance.h"
#include "ui/image.h"
#include "ui/theme.h"

namespace lobby {

std::string DropFirstCharacter(const std::string& text) {
    if (text.empty()) return text;
    // For "₹50" the loop steps over the sign's two continuation bytes, n stops at 3 and "50" is
    // left.
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(n);
}

eng::Node* MakeCheckMark(eng::Node* parent, const eng::Rect& box, eng::Color color) {
    auto* mark = parent->Add<eng::Node>("CheckMark");
    ui::Place(mark, box);
    const float w = box.w, h = box.h, t = std::max(3.f, w * 0.14f);
    const eng::Vec2 a{w * 0.2f, h * 0.52f}, b{w * 0.42f, h * 0.74f}, c{w * 0.82f, h * 0.3f};
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}}) {
        const float dx = q.x - p.x, dy = q.y - p.y;
        // The extra half thickness lengthens each bar by t/4 at both ends, so the two overlap at b
        // instead of leaving a notch.
        const float len = std::sqrt(dx * dx + dy * dy) + t * 0.5f;
        auto* stroke = mark->Add<ui::Image>("Stroke");
        ui::Place(stroke, {(p.x + q.x) / 2 - len / 2, (p.y + q.y) / 2 - t / 2, len, t});
        stroke->rect.rotation = std::atan2(dy, dx) * 180.f / 3.14159265f;
        stroke->SetColor(color);
        stroke->SetCornerRadius(t / 2);
    }
    return mark;
}

std::string KnownBalance() {
    return kit::ShownFigure(kit::WalletFigure());
}

}  // namespace lobby
