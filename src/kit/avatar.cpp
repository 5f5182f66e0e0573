#include "kit/avatar.h"

#include "core/web_services.h"
#include "engine/log.h"
#include "ui/image.h"
#include "ui/theme.h"

namespace th = ui::theme;

namespace kit {

std::shared_ptr<const eng::Picture> DefaultAvatar() {
    // Drawn once, on the first call; every avatar then shares the same read-only pixels.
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
                // Sixteen samples per pixel, at offsets .125, .375, .625 and .875 each way, smooth
                // the edges.
                for (int s = 0; s < 16; ++s) {
                    float px = x + (s % 4 + 0.5f) / 4 - n / 2.f;
                    float py = y + (s / 4 + 0.5f) / 4 - n / 2.f;
                    if (px * px + py * py > (n / 2.f) * (n / 2.f)) continue;
                    ++inDisc;
                    float hx = px, hy = py + 10;  // head
                    bool head = hx * hx + hy * hy <= 17.f * 17.f;
                    float bx = px / 32.f, by = (py - 34) / 24.f;  // shoulders
                    // The shoulder ellipse starts at py 10, but the cut at 12 widens the gap below
                    // the head, which ends at 7.
                    bool body = bx * bx + by * by <= 1.f && py > 12;
                    if (head || body) ++inFigure;
                }
                auto* p = &pic->rgba[(static_cast<std::size_t>(y) * n + x) * 4];
                // Dividing by inDisc, not 16, keeps rim colours undarkened; coverage goes into
                // alpha alone, so 8 samples inside give 127.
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

// When it returns early, `done` is not called.
void LoadPicture(ui::Image* image, const std::string& url, std::function<void(bool loaded)> done) {
    if (!image || url.empty() || !WebServices::instance) return;
    WebServices::PictureCallback finished;
    // Wrapped only when set, since calling an empty std::function throws.
    if (done)
        finished = [done = std::move(done)](bool isError, const std::string&) { done(!isError); };
    image->StartRoutine(WebServices::instance->LoadImageFromUrl(url, image, std::move(finished)));
}

void LoadAvatar(ui::Image* image, const std::string& url) {
    if (!image || url.empty() || !WebServices::instance) return;
    image->StartRoutine(WebServices::instance->LoadImageFromUrl(
        url, image, [url](bool isError, const std::string& message) {
            if (isError) eng::Log::Warn("avatar: picture ", url, ": ", message);
        }));
}

}  // namespace kit
