#pragma once
// Decides once whether the interface scales with the screen's width or height.
#include "engine/node.h"

class AspectRatio : public eng::Node {
  public:
    // Reads the output size of the engine's renderer (or the reference size headless).
    AspectRatio();
    const char* TypeName() const override { return "AspectRatio"; }

    // 0 = match width only, 1 = match height only.
    float matchWidthOrHeight = 1;

    // height / width with two decimals, first four characters read back; above 2 matches width.
    static float MatchFor(double screenHeight, double screenWidth);
    // The ratio as the rule reads it (e.g. 2.0 for 2.004).
    static double RoundedRatio(double screenHeight, double screenWidth);
};
