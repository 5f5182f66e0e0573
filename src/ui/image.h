#pragma once
// Image: a solid colour (optionally a vertical gradient) or a picture, tinted,
// with rounded corners, preserve-aspect, and a fill amount that is either
// horizontal (bars) or radial, clockwise from the top (turn-timer rings).
#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"
#include "engine/picture.h"

namespace ui {

class Image : public eng::Node {
  public:
    explicit Image(std::string name = "Image") : eng::Node(std::move(name)) {}
    const char* TypeName() const override { return "Image"; }

    // The solid colour, or the tint of the picture.
    void SetColor(eng::Color c) { color_ = c; }
    eng::Color Color() const { return color_; }
    void SetGradient(eng::Color top, eng::Color bottom) { gradient_ = std::make_pair(top, bottom); }
    void ClearGradient() { gradient_.reset(); }
    void SetPicture(std::shared_ptr<const eng::Picture> p) { picture_ = std::move(p); }
    const std::shared_ptr<const eng::Picture>& Picture() const { return picture_; }
    // Decodes downloaded bytes (PNG, JPEG, ...); false, picture unchanged, when they are no
    // picture.
    bool SetPictureFromBytes(const std::string& bytes);

    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : f > 1 ? 1 : f; }
    float FillAmount() const { return fill_; }
    void SetFillRadial(bool on) { radial_ = on; }
    bool FillRadial() const { return radial_; }
    // For code-drawn rings: the hole's size as a fraction of the radius (0: a full pie).
    void SetRingInnerRatio(float r) { ringInner_ = r; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    bool PreserveAspect() const { return preserveAspect_; }
    // Corner radius in reference units; half the shorter side or more makes a circle / pill.
    void SetCornerRadius(float r) { radius_ = r; }
    float CornerRadius() const { return radius_; }
    // Outline drawn inside the edge.
    void SetBorder(eng::Color c, float thickness) {
        borderColor_ = c;
        borderWidth_ = thickness;
    }

    // Drawn out to the left and right edges of the screen, however wide it is, while the node
    // itself (and what it holds) keeps its box in the layout column: screen backgrounds,
    // headers and bottom bars.
    void SetBleed(bool on) { bleed_ = on; }
    bool Bleeds() const { return bleed_; }

    // The rect the picture covers (preserve-aspect applied), in the node's own space.
    eng::Rect DrawRect() const;
    void Draw(eng::Renderer& r, const eng::Affine& world, float alpha) override;

  private:
    eng::Color color_{1, 1, 1, 1};
    std::optional<std::pair<eng::Color, eng::Color>> gradient_;
    std::shared_ptr<const eng::Picture> picture_;
    float fill_ = 1;
    bool radial_ = false;
    float ringInner_ = 0;
    bool preserveAspect_ = false;
    float radius_ = 0;
    eng::Color borderColor_{0, 0, 0, 0};
    float borderWidth_ = 0;
    bool bleed_ = false;
};

// A colour with its alpha multiplied.
inline eng::Color Faded(eng::Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
inline eng::Color Times(eng::Color a, eng::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace ui
