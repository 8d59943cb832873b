/*
 * Turns the desktop theme's colours into the colours each control is drawn in. RelativeLuminance
 * and ContrastRatio measure how well two colours read against each other. ReadableColour keeps a
 * colour's hue and saturation and moves its HSL lightness until that contrast reaches a minimum,
 * converting through ToHsl and FromHsl. DeriveWindowColours runs each caption colour through it
 * against whatever is drawn behind that caption. Every function is pure and no state is kept
 * between calls.
 */
#include "gui/common/colours.h"

#include <algorithm>
#include <cmath>

namespace orlinde {

namespace {

// Decodes one sRGB channel to linear light: values up to 0.04045 are scaled straight (10 gives
// 10/255/12.92 ≈ 0.003), brighter ones follow the 2.4 power curve.
double LinearChannel(std::uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl {
  double hue = 0;  // degrees, 0 to 360
  double saturation = 0;
  double lightness = 0;
};

Hsl ToHsl(Rgb colour) {
  const double r = colour.red / 255.0;
  const double g = colour.green / 255.0;
  const double b = colour.blue / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  Hsl hsl;
  hsl.lightness = (high + low) / 2;
  const double range = high - low;
  if (range == 0) return hsl;  // a grey: no hue, no saturation
  // The divisor is zero only at lightness 0 or 1, which needs high == low, a case already returned
  // above.
  hsl.saturation = range / (1 - std::abs(2 * hsl.lightness - 1));
  if (high == r) {
    // Adding 6 before fmod keeps the hue non-negative when blue exceeds green: (255, 0, 128) gives
    // 60 × 5.498 ≈ 330°.
    hsl.hue = 60 * std::fmod((g - b) / range + 6, 6);
  } else if (high == g) {
    hsl.hue = 60 * ((b - r) / range + 2);
  } else {
    hsl.hue = 60 * ((r - g) / range + 4);
  }
  return hsl;
}

Rgb FromHsl(const Hsl& hsl) {
  const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
  const double x = chroma * (1 - std::abs(std::fmod(hsl.hue / 60, 2) - 1));
  const double m = hsl.lightness - chroma / 2;
  double r = 0, g = 0, b = 0;
  // A hue of exactly 360 would give sector 6; the modulo folds it back to 0, the red sector.
  const int sector = static_cast<int>(hsl.hue / 60) % 6;
  switch (sector) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  const auto channel = [](double v) {
    // Rounding can land just outside 0 to 255; clamping first stops the cast to uint8 from
    // wrapping.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L));
  };
  return {channel(r + m), channel(g + m), channel(b + m)};
}

}  // namespace

Rgb Blend(Rgb under, Rgb over, std::uint8_t opacity) {
  const auto channel = [opacity](std::uint8_t below, std::uint8_t above) {
    // Adding 127 before the division rounds to nearest: 255 over 0 at opacity 48 gives (12240 +
    // 127) / 255 = 48.
    return static_cast<std::uint8_t>((below * (255 - opacity) + above * opacity + 127) / 255);
  };
  return {channel(under.red, over.red), channel(under.green, over.green),
          channel(under.blue, over.blue)};
}

double RelativeLuminance(Rgb colour) {
  return 0.2126 * LinearChannel(colour.red) + 0.7152 * LinearChannel(colour.green) +
         0.0722 * LinearChannel(colour.blue);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The 0.05 added to each side bounds the ratio: black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLightBackground(Rgb background) {
  // On a tie, dark text is chosen.
  return ContrastRatio({0, 0, 0}, background) >= ContrastRatio({255, 255, 255}, background);
}

Rgb ReadableColour(Rgb wanted, Rgb background, double minimum) {
  if (ContrastRatio(wanted, background) >= minimum) return wanted;
  const Hsl hsl = ToHsl(wanted);
  const int lightness = static_cast<int>(std::lround(hsl.lightness * 255));
  // Lightness moves the luminance one way only, so the first step out from the wanted lightness
  // that reads is the closest readable colour.
  for (int step = 1; step <= 255; ++step) {
    bool found = false;
    Rgb best;
    // Both neighbours at the same distance are tried before moving further out, so a darker and a
    // lighter colour are weighed together.
    for (const int candidate : {lightness - step, lightness + step}) {
      if (candidate < 0 || candidate > 255) continue;
      const Rgb colour = FromHsl({hsl.hue, hsl.saturation, candidate / 255.0});
      if (ContrastRatio(colour, background) < minimum) continue;
      if (!found || ContrastRatio(colour, background) > ContrastRatio(best, background)) {
        best = colour;
        found = true;
      }
    }
    if (found) return best;
  }
  // No colour of that hue reaches the contrast (a mid-grey background at a high minimum): black
  // or white, whichever reads better.
  return IsLightBackground(background) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

WindowColours DeriveWindowColours(const ThemeColours& theme) {
  WindowColours colours;
  colours.background = theme.window;
  const bool light = IsLightBackground(theme.window);
  const Rgb background = theme.window;

  // A light window keeps the designed black labels and white boxes; a dark one takes the
  // theme's, since white boxes and black text would glare out of it.
  colours.label = ReadableColour(light ? DesignedColours::kLabel : theme.window_text, background);
  // On a dark window the box text is measured against the box's own base, not the window.
  colours.box_base = light ? DesignedColours::kBoxBase : theme.base;
  colours.box_text =
      ReadableColour(light ? DesignedColours::kBoxText : theme.text, colours.box_base);

  colours.link = ReadableColour(DesignedColours::kLink, background);
  colours.link_hover = ReadableColour(DesignedColours::kLinkHover, background);

  colours.check_text = ReadableColour(theme.window_text, background);
  colours.disabled_text = ReadableColour(theme.disabled_window_text, background);
  colours.button_text = ReadableColour(theme.button_text, theme.button);

  colours.picture_ink =
      light ? ReadableColour(DesignedColours::kPictureInk, background) : colours.label;
  colours.picture_accent =
      ReadableColour(DesignedColours::kPictureAccent, background, kGraphicContrast);
  return colours;
}

}  // namespace orlinde
