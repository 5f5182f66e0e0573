/*
 * Paints the board, the token pins, their highlight and the fallback avatar from plain fills,
 * strokes and gradients. Shapes are layered back to front, so the order of the draw calls is part
 * of the picture. DrawBoard describes the yard, centre triangle and arrow once, for colour 0, and
 * turns them by quarters for the other colours. Pins and highlights take their size from the same
 * helper, which keeps them concentric. Nothing is stored between calls; the caller's alpha fades a
 * whole shape.
 */
#include "table/table_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/renderer.h"
#include "table/board_layout.h"

namespace look {

namespace {

// The order is a contract: the same index picks the quarter turn in DrawBoard and is compared with
// the owner reported by board::CellColor.
constexpr eng::Color kPlayers[4] = {
    eng::Color::Rgb(0xE5, 0x39, 0x35), eng::Color::Rgb(0xFB, 0xC0, 0x2D),
    eng::Color::Rgb(0x2E, 0xA0, 0x4A), eng::Color::Rgb(0x1E, 0x7F, 0xE0)};
constexpr eng::Color kBoardPaper = eng::Color::Rgb(0xFC, 0xFA, 0xF4);
constexpr eng::Color kGridLine = eng::Color::Rgb(0xB9, 0xB2, 0xA6);
constexpr float kPi = 3.14159265f;
constexpr float kYardRadius = 12;

eng::Color Mix(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Multiplies the colour's own alpha instead of replacing it, so translucent parts keep their
// proportion in a fade: 0.6 at alpha 0.5 becomes 0.3.
eng::Color A(eng::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

eng::Rect Around(eng::Vec2 c, float w, float h) {
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// Only the centre is rotated; the result stays an upright rectangle with positive sizes. An odd
// number of quarters exchanges width and height, so a 4 by 2 box comes out as 2 by 4.
eng::Rect TurnRect(const eng::Rect& r, int quarters) {
    eng::Vec2 c = board::TurnQuarter({r.x + r.w / 2, r.y + r.h / 2}, quarters);
    const bool swap = quarters % 2 != 0;
    return Around(c, swap ? r.h : r.w, swap ? r.w : r.h);
}

std::vector<eng::Vec2> TurnPoints(std::vector<eng::Vec2> pts, int quarters) {
    for (auto& p : pts) p = board::TurnQuarter(p, quarters);
    return pts;
}

void DrawCell(eng::Renderer& r, const eng::Affine& w, eng::Vec2 c, eng::Color fill, float alpha) {
    const float s = board::kCell;
    r.FillRect(w, Around(c, s, s), A(fill, alpha));
    r.StrokeRect(w, Around(c, s, s), A(kGridLine, alpha), 1.f, 0);
}

}  // namespace

// Wraps any index into 0..3. The added 4 is for negatives, whose remainder in C++ is negative: -1
// gives -1, then 3, then 3.
eng::Color PlayerColor(int color) {
    return kPlayers[((color % 4) + 4) % 4];
}

// Scales towards black and keeps alpha: k = 0 changes nothing, k = 1 is black, and 0.8 with k =
// 0.25 becomes 0.6.
eng::Color Darker(eng::Color c, float k) {
    return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a};
}

// The counterpart towards white: each channel covers the share k of its distance to 1, so 0.2 with
// k = 0.5 becomes 0.6.
eng::Color Lighter(eng::Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

void DrawStar(eng::Renderer& r, const eng::Affine& w, eng::Vec2 c, float radius, eng::Color color) {
    eng::Vec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // Starts at -90 degrees, which is straight up because y grows downwards; tips follow every
        // 72 degrees, with a notch 36 degrees after each.
        const float a = -kPi / 2 + i * 2 * kPi / 5;
        const float b = a + kPi / 5;
        outer[i] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        inner[i] = {c.x + radius * 0.45f * std::cos(b), c.y + radius * 0.45f * std::sin(b)};
    }
    // One outline, so no seam shows where parts would meet.
    std::vector<eng::Vec2> pts;
    // Tips and notches must alternate to trace the ten-point outline; adding all tips first would
    // make the polygon cross itself.
    for (int i = 0; i < 5; ++i) {
        pts.push_back(outer[i]);
        pts.push_back(inner[i]);
    }
    r.FillPolygon(w, pts, color);
}

namespace {

// The pin's disc in its box: its diameter and middle. Stacked tokens get small grid cells;
// they may overlap a little so each stays a pin a finger can find.
float PinDiameter(const eng::Rect& box, eng::Vec2& c) {
    // A 20 by 20 box counts as stacked and gives min(28.4, 22.4) = 22.4, wider than the box; a 40
    // by 40 box gives min(52, 36.8) = 36.8. The centre is raised by a tenth of the diameter,
    // leaving room for the shadow below.
    const bool stacked = box.w < 24;
    const float d =
        stacked ? std::min(box.w * 1.42f, box.h * 1.12f) : std::min(box.w * 1.3f, box.h * 0.92f);
    c = {box.x + box.w / 2, box.y + box.h / 2 - d * 0.1f};
    return d;
}

}  // namespace

void DrawTokenHighlight(eng::Renderer& r, const eng::Affine& w, const eng::Rect& box, float alpha) {
    eng::Vec2 c;
    const float d = PinDiameter(box, c);
    // The glow also spans the pin's own area, so drawing the highlight after the token would tint
    // the pin.
    r.FillGlow(w, Around(c, d * 2.3f, d * 2.3f), A(kGoldLight, alpha));
    // A gold ring clear of the pin's white rim, edged dark so it reads on a yellow cell too.
    const float ring = d * 1.42f, t = std::max(2.f, d * 0.11f), edge = std::max(1.f, d * 0.04f);
    // The dark band goes first and is two edges wider than the gold one laid over it. A corner
    // radius of half the side turns each stroked square into a circle. The minimums in t and edge
    // keep both visible on small pins: d = 15 gives t = 2 and edge = 1.
    r.StrokeRect(w, Around(c, ring + 2 * edge, ring + 2 * edge),
                 A({0.1f, 0.07f, 0.25f, 0.7f}, alpha), t + 2 * edge, ring / 2 + edge);
    r.StrokeRect(w, Around(c, ring, ring), A(kGold, alpha), t, ring / 2);
}

void DrawToken(eng::Renderer& r, const eng::Affine& w, const eng::Rect& box, int color,
               float alpha) {
    eng::Vec2 c;
    const float d = PinDiameter(box, c);
    const float cx = c.x, cy = c.y;
    const eng::Color body = PlayerColor(color);
    // From back to front: ground shadow, dark outline shifted down to suggest thickness, white
    // rim, shaded body, lighter face, centre dimple, and a highlight at the upper left. Sizes are
    // fractions of d, apart from the outline's extra 1.5.
    r.FillGlow(w, Around({cx, cy + d * 0.46f}, d * 1.15f, d * 0.5f), {0, 0, 0, 0.45f * alpha});
    r.FillEllipse(w, Around({cx, cy + d * 0.05f}, d + 1.5f, d + 1.5f),
                  A(Darker(body, 0.55f), alpha));
    r.FillEllipse(w, Around({cx, cy}, d, d), A({1, 1, 1, 1}, alpha));
    r.FillEllipse(w, Around({cx, cy}, d * 0.8f, d * 0.8f), A(Darker(body, 0.12f), alpha));
    r.FillEllipse(w, Around({cx, cy - d * 0.03f}, d * 0.62f, d * 0.62f), A(body, alpha));
    r.FillEllipse(w, Around({cx, cy + d * 0.02f}, d * 0.3f, d * 0.3f),
                  A(Darker(body, 0.25f), alpha));
    r.FillEllipse(w, Around({cx - d * 0.13f, cy - d * 0.17f}, d * 0.26f, d * 0.16f),
                  A({1, 1, 1, 0.6f}, alpha));
}

void DrawDefaultAvatar(eng::Renderer& r, const eng::Affine& w, const eng::Rect& box,
                       eng::Color color, float alpha) {
    const float d = std::min(box.w, box.h);
    const eng::Vec2 c{box.x + box.w / 2, box.y + box.h / 2};
    r.FillEllipse(w, Around(c, d, d), A(Darker(color, 0.25f), alpha));
    r.FillEllipse(w, Around(c, d * 0.9f, d * 0.9f), A(color, alpha));
    const eng::Color skin{1, 1, 1, 0.92f * alpha};
    r.FillEllipse(w, Around({c.x, c.y - d * 0.12f}, d * 0.36f, d * 0.38f), skin);
    // The shoulders reach 0.3d + 0.17d = 0.47d below the centre, which stays inside the disc's
    // radius of 0.5d, so no clipping is needed.
    r.FillEllipse(w, Around({c.x, c.y + d * 0.3f}, d * 0.64f, d * 0.34f), skin);
}

void DrawBoard(eng::Renderer& r, const eng::Affine& w, float alpha) {
    const float s = board::kCell;
    const float n = board::kSize;
    // Frame: drawn as strokes, since yards, arms and the centre cover the whole paper
    // (a software renderer pays for every blended pixel).
    r.StrokeRect(w, {-12, -8, n + 24, n + 24}, A({0, 0, 0, 0.3f}, alpha), 6, 22);
    r.StrokeRect(w, {-10, -10, n + 20, n + 20}, A(kGoldDark, alpha), 4, 21);
    r.StrokeRect(w, {-7, -7, n + 14, n + 14}, A(kGoldLight, alpha), 5, 18);
    r.StrokeRect(w, {-2, -2, n + 4, n + 4}, A(Darker(kGoldDark, 0.35f), alpha), 2.5f, 13);

    for (int q = 0; q < 4; ++q) {
        const eng::Color c = PlayerColor(q);
        // Yard.
        const eng::Rect yard = TurnRect({0, 0, 6 * s, 6 * s}, q);
        const eng::Color top = A(Lighter(c, 0.1f), alpha), bottom = A(Darker(c, 0.12f), alpha);
        // The yard is filled after turning, so its light edge is at the top for every colour.
        r.FillGradient(w, yard, top, bottom, kYardRadius);
        // Only the board's own corner is round: the yard's other corners meet the arms and
        // the centre square to square.
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k selects right or left, bit 1 bottom or top.
            const float cx = k % 2 ? yard.x + yard.w : yard.x;
            const float cy = k / 2 ? yard.y + yard.h : yard.y;
            // A corner is the board's own when it lies at the edge on both axes, with 1 unit of
            // tolerance for rounding. For the first yard (0, 0) is skipped, while (6s, 0) is at
            // the edge only vertically and gets squared off.
            if (std::fabs(cx - n / 2) > n / 2 - 1 && std::fabs(cy - n / 2) > n / 2 - 1) continue;
            const float x = k % 2 ? cx - kYardRadius : cx, y = k / 2 ? cy - kYardRadius : cy;
            auto at = [&](float yy) { return Mix(top, bottom, (yy - yard.y) / yard.h); };
            // The patch takes the yard's gradient colours at its own height, so it blends in
            // without a visible step.
            r.FillGradient(w, {x, y, kYardRadius, kYardRadius}, at(y), at(y + kYardRadius), 0);
        }
        // Centred in the yard: 0.85 + 4.3 + 0.85 = 6 cells.
        const eng::Rect court = TurnRect({s * 0.85f, s * 0.85f, s * 4.3f, s * 4.3f}, q);
        r.FillRect(w, {court.x + 2, court.y + 4, court.w, court.h}, A({0, 0, 0, 0.18f}, alpha), 18);
        r.FillRect(w, court, A(kBoardPaper, alpha), 18);
        for (int k = 0; k < 4; ++k) {
            eng::Vec2 p;
            // Yard positions come in fours per colour, so q = 2, k = 3 is position 11.
            board::CellCentre(4 * q + k, p);
            r.FillEllipse(w, Around({p.x, p.y + 2}, s * 1.12f, s * 1.12f),
                          A({0, 0, 0, 0.15f}, alpha));
            r.FillEllipse(w, Around(p, s * 1.1f, s * 1.1f), A(c, alpha));
            r.FillEllipse(w, Around(p, s * 0.78f, s * 0.78f), A(Lighter(c, 0.55f), alpha));
        }
        // Home column and the arrow into it.
        for (int i = 0; i < 5; ++i) {
            eng::Vec2 p;
            // Each colour owns six positions from kHomeFirst, but only the first five are drawn as
            // cells; colour 1 uses offsets 6 to 10.
            board::CellCentre(board::kHomeFirst + 6 * q + i, p);
            DrawCell(r, w, p, c, alpha);
        }
        // Centre triangle.
        const auto tri = TurnPoints({{6 * s, 6 * s}, {7.5f * s, 7.5f * s}, {6 * s, 9 * s}}, q);
        r.FillPolygon(w, tri, A(c, alpha));
    }
    // The ring.
    for (int pos = board::kRingFirst; pos < board::kHomeFirst; ++pos) {
        eng::Vec2 p;
        board::CellCentre(pos, p);
        const int owner = board::CellColor(pos);
        // A negative owner marks a neutral cell, painted white. Its star, if it has one, is grey,
        // since the white star used on coloured cells would vanish there.
        DrawCell(r, w, p, owner >= 0 ? PlayerColor(owner) : eng::Color{1, 1, 1, 1}, alpha);
        if (board::IsSafeRingCell(pos))
            DrawStar(r, w, p, s * 0.36f,
                     owner >= 0 ? A({1, 1, 1, 0.95f}, alpha)
                                : A(eng::Color::Rgb(0xB0, 0xA8, 0x9A), alpha));
    }
    // Arrows on the arm tips, into each home column.
    for (int q = 0; q < 4; ++q) {
        // Must come after the ring, whose cell fill would cover it. The points lie within the
        // first cell of the middle row, with the tip at 0.8s pointing inwards.
        const auto arrow =
            TurnPoints({{s * 0.22f, 7.2f * s}, {s * 0.8f, 7.5f * s}, {s * 0.22f, 7.8f * s}}, q);
        r.FillPolygon(w, arrow, A(PlayerColor(q), alpha));
    }
    // Centre lines and a gold medallion where the colours meet.
    const float m = 7.5f * s;
    // The diagonals run along the seams between the four triangles, and the medallion then hides
    // their crossing.
    r.DrawLine(w, {6 * s, 6 * s}, {9 * s, 9 * s}, 1.5f, A({1, 1, 1, 0.8f}, alpha));
    r.DrawLine(w, {9 * s, 6 * s}, {6 * s, 9 * s}, 1.5f, A({1, 1, 1, 0.8f}, alpha));
    r.FillEllipse(w, Around({m, m}, s * 0.9f, s * 0.9f), A(kGoldDark, alpha));
    r.FillEllipse(w, Around({m, m}, s * 0.72f, s * 0.72f), A(kGoldLight, alpha));
    DrawStar(r, w, {m, m}, s * 0.3f, A({1, 1, 1, 0.95f}, alpha));
    // Drawn last so the outline stays on top of the yards and cells that reach the board's edge.
    r.StrokeRect(w, {0, 0, n, n}, A(Darker(kGoldDark, 0.4f), alpha), 2, 12);
}

}  // namespace look
