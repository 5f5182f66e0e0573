#pragma once
// The table's colours and the shapes drawn by code: token pins, the board
// picture, stars, the default avatar.
#include "engine/math.h"

namespace eng {
class Renderer;
}

namespace look {

inline constexpr eng::Color kInk = eng::Color::Rgb(0x1B, 0x14, 0x46);
inline constexpr eng::Color kGoldLight = eng::Color::Rgb(0xFF, 0xD5, 0x4F);
inline constexpr eng::Color kGold{0.9568f, 0.7254f, 0.04313f, 1};
inline constexpr eng::Color kGoldDark = eng::Color::Rgb(0xC7, 0x8A, 0x00);

// Player colours by colour index: red, yellow, green, blue.
eng::Color PlayerColor(int color);
eng::Color Darker(eng::Color c, float amount);
eng::Color Lighter(eng::Color c, float amount);

// A round pin filling `box` (width ~ diameter): soft shadow, white rim, glossy body.
void DrawToken(eng::Renderer& r, const eng::Affine& world, const eng::Rect& box, int color,
               float alpha);
// The marker of a token that may move: a gold light and a white ring round the pin.
void DrawTokenHighlight(eng::Renderer& r, const eng::Affine& world, const eng::Rect& box,
                        float alpha);
// A five-pointed star centred at `c`.
void DrawStar(eng::Renderer& r, const eng::Affine& world, eng::Vec2 c, float radius,
              eng::Color color);
// A head-and-shoulders silhouette on a coloured disc.
void DrawDefaultAvatar(eng::Renderer& r, const eng::Affine& world, const eng::Rect& box,
                       eng::Color color, float alpha);
// The whole unturned board picture, origin at its top-left corner.
void DrawBoard(eng::Renderer& r, const eng::Affine& world, float alpha);

}  // namespace look
