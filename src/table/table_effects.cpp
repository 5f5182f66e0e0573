/*
 * Draws short timed bursts over a node of the table. Play adds a Burst to a layer and centres it
 * on the target; from then on the node runs itself. Update adds frame time to its age and destroys
 * it at the end, while Draw works out radii, lengths and fading from that age, so no other
 * animation state is kept.
 */
#include "table/table_effects.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "table/table_look.h"

namespace table_fx {

namespace {

constexpr float kPi = 3.14159265f;

// Multiplies the alpha instead of replacing it, so a translucent colour fades from its own
// strength.
eng::Color Faded(eng::Color c, float a) {
    c.a *= a;
    return c;
}

// Points of a star with `points` tips between radii `outer` and `inner`.
std::vector<eng::Vec2> Star(eng::Vec2 c, int points, float outer, float inner, float turn) {
    // Tips and notches alternate: five tips give ten points, 36 degrees apart.
    std::vector<eng::Vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float rad = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad});
    }
    return out;
}

}  // namespace

Burst::Burst(Kind k) : eng::Node("Burst"), kind(k) {
    rect.sizeDelta = {120, 120};
    EnableUpdate(true);
}

void Burst::Update() {
    age_ += eng::Engine::Get().clock().DeltaTime();
    if (age_ >= kSeconds) Destroy();
}

void Burst::Draw(eng::Renderer& r, const eng::Affine& w, float opacity) {
    // Capped at 1, since a larger t would turn the alpha and the lengths below negative.
    const float t = static_cast<float>(std::min(age_ / kSeconds, 1.0));
    // Halfway through, at t = 0.5, out is already 0.75.
    const float out = 1 - (1 - t) * (1 - t);  // fast, then slowing
    const float fade = opacity * (1 - t);
    const eng::Vec2 c{0, 0};
    switch (kind) {
        case Kind::Capture: {
            // A red flash and shards flying out of the cell.
            const eng::Color red = eng::Color::Rgb(0xFF, 0x3D, 0x3D);
            const float ring = 20 + 70 * out;
            r.FillGlow(w, {-ring, -ring, 2 * ring, 2 * ring}, Faded(red, 0.55f * fade));
            r.StrokeRect(w, {-ring * 0.8f, -ring * 0.8f, ring * 1.6f, ring * 1.6f},
                         Faded(eng::Color{1, 1, 1, 1}, fade), 4 * (1 - t) + 1, ring * 0.8f);
            for (int i = 0; i < 8; ++i) {
                const float a = kPi / 4 * static_cast<float>(i) + 0.3f;
                // Both ends travel outwards while the shard shrinks from 18 to 4 units.
                const float d0 = 12 + 50 * out, d1 = d0 + 14 * (1 - t) + 4;
                r.DrawLine(w, {c.x + std::cos(a) * d0, c.y + std::sin(a) * d0},
                           {c.x + std::cos(a) * d1, c.y + std::sin(a) * d1}, 5,
                           Faded(i % 2 ? red : look::kGoldLight, fade));
            }
            break;
        }
        case Kind::Home: {
            // A golden ring widening and sparks rising from the home.
            const float ring = 16 + 64 * out;
            r.FillGlow(w, {-ring, -ring, 2 * ring, 2 * ring}, Faded(look::kGoldLight, 0.6f * fade));
            r.StrokeRect(w, {-ring * 0.7f, -ring * 0.7f, ring * 1.4f, ring * 1.4f},
                         Faded(look::kGold, fade), 5 * (1 - t) + 1, ring * 0.7f);
            for (int i = 0; i < 6; ++i) {
                const float a = kPi / 3 * static_cast<float>(i) + t * 1.2f;
                const float d = 20 + 48 * out;
                // The turn of -kPi / 2 points one tip up, as y grows downwards.
                r.FillPolygon(w,
                              Star({std::cos(a) * d, std::sin(a) * d}, 5, 9 * (1 - t) + 3,
                                   4 * (1 - t) + 1.5f, -kPi / 2),
                              Faded(eng::Color{1, 1, 1, 1}, fade));
            }
            break;
        }
        case Kind::Six: {
            // Gold rays bursting out round the dice, clear of its face.
            const float glow = 44 + 40 * out;
            // The box stays fixed and the reach of the halo grows from 10 to 50 units.
            r.FillHalo(w, {-34, -34, 68, 68}, Faded(look::kGoldLight, 0.8f * fade), 14, glow - 34);
            for (int i = 0; i < 12; ++i) {
                const float a = kPi / 6 * static_cast<float>(i) + t * 0.6f;
                // Rays start 44 units out, past the box's half width of 34, and shorten from 24 to
                // 6.
                const float d0 = 44 + 26 * out, d1 = d0 + 18 * (1 - t) + 6;
                r.DrawLine(w, {std::cos(a) * d0, std::sin(a) * d0},
                           {std::cos(a) * d1, std::sin(a) * d1}, i % 2 ? 4.f : 6.f,
                           Faded(i % 2 ? look::kGold : eng::Color{1, 1, 1, 1}, fade));
            }
            break;
        }
    }
}

Burst* Play(eng::Node* layer, eng::Node* at, Kind kind) {
    // Returns null when there is nothing to draw on or at; otherwise the layer owns the burst.
    if (!layer || !at || at->IsDestroyed()) return nullptr;
    auto* b = layer->Add<Burst>(kind);
    b->rect.anchorMin = b->rect.anchorMax = {0, 0};
    const eng::Rect lr = at->LocalRect();
    // The centre goes through the target's world matrix, so a cell of the scaled board is hit
    // exactly.
    b->SetWorldPosition(at->WorldMatrix().Apply({lr.x + lr.w / 2, lr.y + lr.h / 2}));
    return b;
}

}  // namespace table_fx
