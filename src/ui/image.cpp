/*
 * Decodes bytes into the picture and paints the node. Draw takes its box from DrawRect, may widen
 * it to the output's edges, then paints one body: radial, picture, gradient or flat colour, in
 * that order of preference. The radial path returns early, so it gets no border.
 */
#include "ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/renderer.h"

namespace ui {

bool Image::SetPictureFromBytes(const std::string& bytes) {
    auto p = eng::DecodePicture(bytes);
    if (!p) {
        eng::Log::Warn("image ", Name(), ": the bytes are no picture (", bytes.size(), " bytes)");
        return false;
    }
    picture_ = std::move(p);
    return true;
}

eng::Rect Image::DrawRect() const {
    eng::Rect r = LocalRect();
    if (!preserveAspect_ || !picture_ || picture_->width <= 0 || picture_->height <= 0 ||
        r.w <= 0 || r.h <= 0)
        return r;
    // Compares width-to-height ratios. A 200x100 picture in a 100x100 rect has pa 2 against ra 1,
    // so h is 50 and y moves down by 25.
    float pa = static_cast<float>(picture_->width) / picture_->height, ra = r.w / r.h;
    if (pa > ra) {
        float h = r.w / pa;
        return {r.x, r.y + (r.h - h) / 2, r.w, h};
    }
    float w = r.h * pa;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
}

namespace {
// `rect` widened to the output's left and right edges, for an upright world.
eng::Rect ToScreenEdges(const eng::Renderer& r, const eng::Affine& world, eng::Rect rect) {
    if (std::fabs(world.b) > 1e-4f || std::fabs(world.c) > 1e-4f || world.a <= 0) return rect;
    // Inverts x * a + tx for the output's two edges: with a = 2, tx = 100 and a width of 1000,
    // left is -50 and right is 450.
    const float left = -world.tx / world.a;
    const float right = (static_cast<float>(r.OutputWidth()) - world.tx) / world.a;
    const float x0 = std::min(rect.x, left), x1 = std::max(rect.x + rect.w, right);
    return {x0, rect.y, x1 - x0, rect.h};
}
}  // namespace

void Image::Draw(eng::Renderer& r, const eng::Affine& world, float opacity) {
    eng::Rect box = DrawRect();
    if (box.w <= 0 || box.h <= 0) return;
    if (bleed_) box = ToScreenEdges(r, world, box);
    // Must be decided before the horizontal fill narrows the box, or a part-filled picture would
    // be judged by its cut width.
    bool round = radius_ >= std::min(box.w, box.h) / 2 - 0.01f && radius_ > 0;
    eng::Color c = Faded(color_, opacity);
    if (fill_ <= 0) return;
    if (radial_ && (fill_ < 1 || ringInner_ > 0)) {
        r.FillRadial(world, box, fill_, c, picture_, round, ringInner_);
        return;
    }
    if (fill_ < 1) box.w *= fill_;  // horizontal fill from the left
    if (picture_) {
        r.DrawPicture(world, box, picture_, c, round);
    } else if (gradient_) {
        r.FillGradient(world, box, Times(gradient_->first, c), Times(gradient_->second, c),
                       radius_);
    } else {
        r.FillRect(world, box, c, radius_);
    }
    if (borderWidth_ > 0)
        r.StrokeRect(world, box, Faded(borderColor_, opacity), borderWidth_, radius_);
}

}  // namespace ui
