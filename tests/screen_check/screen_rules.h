#pragma once
// The rules every screen keeps on every screen shape, checked over the node tree and the drawn
// frame:
//   inside     a visible node lies inside the screen and inside its parent (content under a
//              scroll view is clipped by choice and exempt);
//   overlap    no two tappable nodes overlap, and no visible text overlaps a tappable node it
//              does not belong to;
//   tap size   a tappable node is at least 44 x 44 layout units;
//   text fits  a label's text fits its box on one line or wraps inside it (a label fitted to
//              its width counts at the size it is drawn);
//   contrast   text reaches 4.5:1 against what is drawn behind it (3:1 for large text),
//              sampled from the frame;
//   cut-out    no text and no tappable node reaches into what a notch or rounded corners cut
//              off at the top and bottom of the screen;
//   edges      the screen covers the output from edge to edge, however wide: with what lies
//              beneath it drawn in kBeneath, no pixel of the left or right edge shows that.
// Each problem names the rule, the node paths and what was measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/picture.h"
#include "engine/utf8.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/selectable.h"

namespace screen_check {

struct Problem {
    std::string rule;
    std::string paths;  // one node path, or two joined by " / "
    std::string detail;
};

inline constexpr float kMinTap = 44;
inline constexpr float kBodyContrast = 4.5f, kLargeContrast = 3.0f;

inline std::string Box(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.w, r.h);
    return buf;
}

// The box `local` of node `n` in reference space (the bounds of its corners).
inline eng::Rect ToReference(const eng::Node& n, const eng::Rect& local) {
    const eng::Affine m = n.WorldMatrix();
    const eng::Vec2 c[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                            m.Apply({local.x, local.y + local.h}),
                            m.Apply({local.x + local.w, local.y + local.h})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
// The node's path from the screen down ("Wallet/Header/close").
inline std::string PathIn(const eng::Node& n, const eng::Node& screen) {
    std::string out = n.Name();
    for (const eng::Node* p = n.Parent(); p && p != screen.Parent(); p = p->Parent())
        out = p->Name() + "/" + out;
    return out;
}

inline eng::Rect WorldBox(const eng::Node& n) {
    return ToReference(n, n.LocalRect());
}

inline eng::Rect Overlap(const eng::Rect& a, const eng::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
inline bool Inside(const eng::Rect& in, const eng::Rect& out, float slack = 1) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}

// The part of the screen a node can show in: the canvas cut by every clipping ancestor; null
// when nothing of it can show.
inline bool ShownArea(const eng::Node& n, const eng::Rect& canvas, eng::Rect& out) {
    out = canvas;
    for (const eng::Node* p = n.Parent(); p; p = p->Parent())
        if (p->ClipsChildren()) out = Overlap(out, WorldBox(*p));
    return out.w > 0 && out.h > 0;
}
inline bool UnderClip(const eng::Node& n) {
    for (const eng::Node* p = n.Parent(); p; p = p->Parent())
        if (p->ClipsChildren()) return true;
    return false;
}

// What shows of a label: its text, not blank, not see-through.
inline bool ShowsText(const ui::Label& l) {
    if (!l.IsVisible() || l.EffectiveAlpha() <= 0.01f || l.Color().a <= 0.01f) return false;
    for (char32_t c : l.DisplayedText())
        if (c > U' ') return true;
    return false;
}
// Letters or digits (not only a glyph used as an icon: arrows, emoji, dots).
inline bool HasWords(const ui::Label& l) {
    for (char32_t c : l.DisplayedText())
        if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
            (c >= 0x0900 && c <= 0x097F))
            return true;
    return false;
}

// A tappable node: visible, acting on a tap, and the first thing a tap at its middle reaches.
inline bool Tappable(const eng::Node& n, eng::Node& root) {
    if (!n.IsVisible() || !n.HandlesTap()) return false;
    const eng::Rect b = WorldBox(n);
    eng::Node* hit = ui::HitTest(root, {b.x + b.w / 2, b.y + b.h / 2});
    return hit && (hit == &n || n.IsAncestorOf(hit));
}

struct Scene {
    eng::Node& root;          // the whole tree: the hit test and the canvas
    const eng::Node& screen;  // the screen checked
    // The frame as drawn and the same frame with every label hidden, at `pixelScale` pixels a
    // layout unit; null skips the contrast rule.
    std::shared_ptr<const eng::Picture> frame, ground;
    float pixelScale = 1;
    // Layout units at the top and bottom of the canvas that the screen's cut-outs cover.
    float safeTop = 0, safeBottom = 0;
};

namespace detail {

inline void Walk(const eng::Node& n, std::vector<const eng::Node*>& out) {
    if (!n.IsVisible()) return;
    out.push_back(&n);
    for (const auto& c : n.Children()) Walk(*c, out);
}

inline float Luminance(float r, float g, float b) {
    auto lin = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}
inline float ContrastRatio(float l1, float l2) {
    return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}

// The contrast the text reaches over most of what is behind it: the ground under the text's
// box, sampled on a grid, and the fifth of it that contrasts least left out (borders, glows
// and the edges of a gradient under a short text).
inline float TextContrast(const ui::Label& l, const eng::Rect& box, const Scene& s) {
    const eng::Picture& g = *s.ground;
    const eng::Color c = l.Color();
    const float a = std::clamp(c.a * l.EffectiveAlpha(), 0.f, 1.f);
    std::vector<float> ratios;
    const int steps = 16;
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i) {
            const int px = static_cast<int>((box.x + box.w * (i + 0.5f) / steps) * s.pixelScale);
            const int py = static_cast<int>((box.y + box.h * (j + 0.5f) / steps) * s.pixelScale);
            if (px < 0 || py < 0 || px >= g.width || py >= g.height) continue;
            const std::uint8_t* p = &g.rgba[(static_cast<std::size_t>(py) * g.width + px) * 4];
            const float br = p[0] / 255.f, bg = p[1] / 255.f, bb = p[2] / 255.f;
            const float tr = br + (c.r - br) * a, tg = bg + (c.g - bg) * a,
                        tb = bb + (c.b - bb) * a;
            ratios.push_back(ContrastRatio(Luminance(tr, tg, tb), Luminance(br, bg, bb)));
        }
    if (ratios.empty()) return 21;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 5];
}

// Every node's place in drawing order (a node is drawn after those before it in the tree).
inline void NumberInDrawOrder(const eng::Node& n, std::vector<const eng::Node*>& order) {
    order.push_back(&n);
    for (const auto& c : n.Children()) NumberInDrawOrder(*c, order);
}

// A text hidden under a card drawn over it (a sheet over the table): what takes a tap at its
// middle is drawn after it, is no part of it and lies in a sheet or dialog that stops taps. A
// control drawn over a text hides nothing by itself: the text is over that control.
inline bool Covered(const ui::Label& l, const eng::Rect& seen, eng::Node& root,
                    const std::vector<const eng::Node*>& order) {
    const eng::Node* hit = ui::HitTest(root, {seen.x + seen.w / 2, seen.y + seen.h / 2});
    if (!hit || hit == &l || hit->IsAncestorOf(&l) || l.IsAncestorOf(hit)) return false;
    const auto at = [&](const eng::Node* n) { return std::find(order.begin(), order.end(), n); };
    if (at(hit) <= at(&l)) return false;
    for (const eng::Node* n = hit; n && !n->IsAncestorOf(&l); n = n->Parent())
        if (n->blocksInput && !n->HandlesTap()) return true;
    return false;
}

inline bool InDisabledControl(const eng::Node& n) {
    for (const eng::Node* p = &n; p; p = p->Parent())
        if (auto* s = dynamic_cast<const ui::Selectable*>(p))
            if (!s->IsInteractableInHierarchy()) return true;
    return false;
}

}  // namespace detail

// Every problem of the scene's screen.
inline std::vector<Problem> Check(const Scene& s) {
    std::vector<Problem> out;
    const eng::Rect canvas = WorldBox(s.root);
    std::vector<const eng::Node*> nodes;
    detail::Walk(s.screen, nodes);

    std::vector<std::pair<const eng::Node*, eng::Rect>> taps;
    for (const eng::Node* n : nodes)
        if (Tappable(*n, s.root)) {
            eng::Rect shown;
            if (!ShownArea(*n, canvas, shown)) continue;
            taps.push_back({n, Overlap(WorldBox(*n), shown)});
        }
    // What reaches past the edges the cut-outs leave.
    const auto cutOff = [&](const eng::Node& n, const eng::Rect& box, const char* what) {
        const float top = canvas.y + s.safeTop, bottom = canvas.y + canvas.h - s.safeBottom;
        if (box.w <= 0 || box.h <= 0 || (box.y >= top - 0.5f && box.y + box.h <= bottom + 0.5f))
            return;
        out.push_back({"cut-out", PathIn(n, s.screen),
                       std::string(what) + " at " + Box(box) + " reaches under a cut-out"});
    };
    if (s.safeTop > 0 || s.safeBottom > 0)
        for (const auto& [n, shown] : taps) cutOff(*n, shown, "a tap target");

    for (const eng::Node* n : nodes) {
        const eng::Rect box = WorldBox(*n);
        if (box.w <= 0.5f || box.h <= 0.5f || n == &s.screen) continue;
        if (!UnderClip(*n)) {
            if (!Inside(box, canvas))
                out.push_back({"inside", PathIn(*n, s.screen), "leaves the screen: " + Box(box)});
            else if (const eng::Node* p = n->Parent()) {
                const eng::Rect pb = WorldBox(*p);
                if (pb.w > 0.5f && pb.h > 0.5f && !Inside(box, pb))
                    out.push_back({"inside", PathIn(*n, s.screen),
                                   "leaves its parent " + Box(pb) + ": " + Box(box)});
            }
        }
    }

    for (std::size_t i = 0; i < taps.size(); ++i) {
        const auto& [n, shown] = taps[i];
        const eng::Rect full = WorldBox(*n);
        if (full.w < kMinTap - 0.5f || full.h < kMinTap - 0.5f)
            out.push_back({"tap size", PathIn(*n, s.screen), "a tap target of " + Box(full)});
        for (std::size_t j = i + 1; j < taps.size(); ++j) {
            const auto& [m, mShown] = taps[j];
            if (n->IsAncestorOf(m) || m->IsAncestorOf(n)) continue;
            const eng::Rect o = Overlap(shown, mShown);
            if (o.w > 1 && o.h > 1)
                out.push_back({"overlap", PathIn(*n, s.screen) + " / " + PathIn(*m, s.screen),
                               "tap targets overlap at " + Box(o)});
        }
    }

    std::vector<const eng::Node*> order;
    detail::NumberInDrawOrder(s.root, order);
    for (const eng::Node* n : nodes) {
        auto* l = dynamic_cast<const ui::Label*>(n);
        if (!l || !ShowsText(*l)) continue;
        const eng::Rect lb = l->LocalRect();
        if (lb.w <= 0.5f || lb.h <= 0.5f) continue;
        const eng::Rect text = ToReference(*l, l->TextRect());
        eng::Rect shown;
        if (!ShownArea(*l, canvas, shown)) continue;
        const eng::Rect seen = Overlap(text, shown);
        if (seen.w <= 0 || seen.h <= 0) continue;
        if (s.safeTop > 0 || s.safeBottom > 0) cutOff(*n, seen, "text");

        // Text runs out of its box: wider than the box, or taller by more than the line's
        // spare room above the capitals and below the descenders.
        // A field shows the end of a long text and cuts the start at its edge.
        const eng::Rect local = l->TextRect();
        const float spare = 0.25f * l->FontSize();
        const bool cutByChoice = l->Parent() && l->Parent()->ClipsChildren();
        if (!cutByChoice && (local.w > lb.w + 3 || local.h > lb.h + spare))
            out.push_back({"text fits", PathIn(*n, s.screen),
                           "\"" + l->DisplayedUtf8().substr(0, 40) + "\" needs " +
                               Box({0, 0, local.w, local.h}) + " in " + Box({0, 0, lb.w, lb.h})});

        if (detail::Covered(*l, seen, s.root, order)) continue;
        for (const auto& [t, tShown] : taps) {
            if (t->IsAncestorOf(n)) continue;
            const eng::Rect o = Overlap(seen, tShown);
            if (o.w > 2 && o.h > 2)
                out.push_back({"overlap", PathIn(*n, s.screen) + " / " + PathIn(*t, s.screen),
                               "text over a tap target it is not part of, at " + Box(o)});
        }

        if (s.frame && s.ground && HasWords(*l) && !detail::InDisabledControl(*l)) {
            const bool large = l->FontSize() >= 44 || (l->Bold() && l->FontSize() >= 36);
            const float need = large ? kLargeContrast : kBodyContrast;
            const float got = detail::TextContrast(*l, seen, s);
            if (got < need) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.2f:1, needs %.1f:1", got, need);
                out.push_back({"contrast", PathIn(*n, s.screen),
                               "\"" + l->DisplayedUtf8().substr(0, 40) + "\" at " + buf});
            }
        }
    }
    return out;
}

// The colour what lies beneath a screen is drawn in for the edges rule; no screen uses it.
inline constexpr std::uint8_t kBeneath[3] = {255, 0, 255};

// The edges rule over `frame`, drawn with kBeneath beneath the screen; the output rows from
// `top` to `bottom` (the cut-outs left out).
inline std::vector<Problem> CheckEdges(const eng::Picture& frame, int top, int bottom) {
    std::vector<Problem> out;
    for (const int x : {0, frame.width - 1}) {
        int first = -1, last = -1;
        for (int y = std::max(0, top); y < std::min(bottom, frame.height); ++y) {
            const std::uint8_t* p =
                &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            if (p[0] != kBeneath[0] || p[1] != kBeneath[1] || p[2] != kBeneath[2]) continue;
            if (first < 0) first = y;
            last = y;
        }
        if (first >= 0)
            out.push_back({"edges", x == 0 ? "left edge" : "right edge",
                           "what lies beneath shows from row " + std::to_string(first) + " to " +
                               std::to_string(last)});
    }
    return out;
}

}  // namespace screen_check
