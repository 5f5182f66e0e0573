#include "lobby/lobby_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/global_game_manager.h"
#include "core/player_manager.h"
#include "core/web_services.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "kit/wallet_balance.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace lobby {

std::string DropFirstCharacter(const std::string& text) {
    if (text.empty()) return text;
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return text.substr(n);
}

std::shared_ptr<const eng::Picture> DefaultAvatar() {
    static std::shared_ptr<const eng::Picture> cached = [] {
        constexpr int n = 96;
        auto pic = std::make_shared<eng::Picture>();
        pic->width = pic->height = n;
        pic->rgba.resize(n * n * 4);
        const eng::Color disc = eng::Color::Rgb(0x5A, 0x48, 0xC0);
        const eng::Color figure = eng::Color::Rgb(0xD9, 0xD2, 0xFF);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int inDisc = 0, inFigure = 0;
                for (int s = 0; s < 16; ++s) {
                    float px = x + (s % 4 + 0.5f) / 4 - n / 2.f;
                    float py = y + (s / 4 + 0.5f) / 4 - n / 2.f;
                    if (px * px + py * py > (n / 2.f) * (n / 2.f)) continue;
                    ++inDisc;
                    float hx = px, hy = py + 10;  // head
                    bool head = hx * hx + hy * hy <= 17.f * 17.f;
                    float bx = px / 32.f, by = (py - 34) / 24.f;  // shoulders
                    bool body = bx * bx + by * by <= 1.f && py > 12;
                    if (head || body) ++inFigure;
                }
                auto* p = &pic->rgba[(static_cast<std::size_t>(y) * n + x) * 4];
                const float f = inDisc ? static_cast<float>(inFigure) / inDisc : 0;
                p[0] = static_cast<std::uint8_t>(255 * eng::Lerp(disc.r, figure.r, f));
                p[1] = static_cast<std::uint8_t>(255 * eng::Lerp(disc.g, figure.g, f));
                p[2] = static_cast<std::uint8_t>(255 * eng::Lerp(disc.b, figure.b, f));
                p[3] = static_cast<std::uint8_t>(255 * inDisc / 16);
            }
        return pic;
    }();
    return cached;
}

ui::Image* MakeAvatar(eng::Node* parent, const std::string& name, const eng::Rect& box) {
    auto* rim = th::MakePanel(parent, name + "Rim", box, th::kGold, box.w / 2);
    auto* img = rim->Add<ui::Image>(name);
    ui::Stretch(img, 4);
    img->SetPicture(DefaultAvatar());
    img->SetCornerRadius(box.w / 2);
    return img;
}

void LoadAvatar(ui::Image* image, const std::string& url) {
    if (!image || url.empty() || !WebServices::instance) return;
    image->StartRoutine(WebServices::instance->LoadImageFromUrl(
        url, image, [url](bool isError, const std::string& message) {
            if (isError) eng::Log::Warn("lobby: picture ", url, ": ", message);
        }));
}

eng::Node* MakeCheckMark(eng::Node* parent, const eng::Rect& box, eng::Color color) {
    auto* mark = parent->Add<eng::Node>("CheckMark");
    ui::Place(mark, box);
    const float w = box.w, h = box.h, t = std::max(3.f, w * 0.14f);
    const eng::Vec2 a{w * 0.2f, h * 0.52f}, b{w * 0.42f, h * 0.74f}, c{w * 0.82f, h * 0.3f};
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}}) {
        const float dx = q.x - p.x, dy = q.y - p.y;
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
    std::string w = kit::WalletFigure();
    return w.empty() ? "0" : w;
}

ui::Image* MakeRow(eng::Node* list, const std::string& name, float height, eng::Color color) {
    auto* row = list->Add<ui::Image>(name);
    row->rect.sizeDelta = {0, height};
    row->SetColor(color);
    row->SetCornerRadius(18);
    return row;
}

}  // namespace lobby
