/*
 * Picks the scaling rule from the output size when the node is made, and hands it to the renderer
 * if there is one.
 */
#include "core/aspect_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"

double AspectRatio::RoundedRatio(double h, double w) {
    if (w <= 0) return 0;
    char buf[64];
    // Rounding comes before the comparison: 2.006 becomes "2.01" and matches width, while 2.004
    // becomes "2.00" and matches height.
    std::snprintf(buf, sizeof buf, "%.2f", h / w);
    std::string s(buf);
    return std::strtod(s.substr(0, 4).c_str(), nullptr);
}

float AspectRatio::MatchFor(double h, double w) {
    return RoundedRatio(h, w) > 2 ? 0.f : 1.f;
}

AspectRatio::AspectRatio() : eng::Node("AspectRatio") {
    double w = eng::Engine::kRefWidth, h = eng::Engine::kRefHeight;
    if (auto* e = eng::Engine::TryGet(); e && e->renderer()) {
        w = e->renderer()->OutputWidth();
        h = e->renderer()->OutputHeight();
    }
    matchWidthOrHeight = MatchFor(h, w);
    if (auto* e = eng::Engine::TryGet(); e && e->renderer())
        e->renderer()->SetMatchWidthOrHeight(matchWidthOrHeight);
}
