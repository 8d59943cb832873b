// The window's colours: the ones its designers chose, and the arithmetic that keeps every caption
// readable against what is drawn behind it, whatever colours the system's theme gives the
// window. Nothing here knows about Windows; the tests run it on every platform.
#pragma once

#include <cstdint>

namespace orlinde {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// The contrast that text needs against what is drawn behind it (the usual accessibility
// threshold for body text).
inline constexpr double kTextContrast = 4.5;

// The designed colours: black labels, the about link light grey and light green while the mouse
// is over it, and the boxes black on white.
inline constexpr Rgb kLabelColour{0, 0, 0};
inline constexpr Rgb kLinkColour{192, 192, 192};
inline constexpr Rgb kLinkHoverColour{128, 224, 0};
inline constexpr Rgb kBoxTextColour{0, 0, 0};
inline constexpr Rgb kBoxColour{255, 255, 255};

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(Rgb colour);

// The contrast ratio between two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(Rgb a, Rgb b);

// `wanted` itself when it reaches `minimum` against `background`; otherwise the colour of the
// same hue and saturation whose lightness is closest to `wanted`'s and reaches `minimum` (the
// one with more contrast where a darker and a lighter one are as close).
Rgb ReadableColour(Rgb wanted, Rgb background, double minimum = kTextContrast);

// The colours the window draws its texts in, each readable on the window's background.
struct WindowColours {
  Rgb label;
  Rgb link;
  Rgb link_hover;
};
WindowColours DeriveWindowColours(Rgb background);

}  // namespace orlinde
