#include "gui/qt/theme.h"

#include <algorithm>
#include <cmath>

namespace orlinde {

namespace {

double LinearChannel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The palette's colour for a role in the active group, which is what a focused window shows.
QColor Active(const QPalette& palette, QPalette::ColorRole role) {
  return palette.color(QPalette::Active, role);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
         0.0722 * LinearChannel(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsLightBackground(const QColor& background) {
  return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
}

QColor ReadableColour(const QColor& wanted, const QColor& background, double minimum) {
  if (ContrastRatio(wanted, background) >= minimum) return wanted;
  const QColor hsl = wanted.toHsl();
  // A grey has no hue; any hue gives the same grey at saturation 0.
  const int hue = std::max(hsl.hslHue(), 0);
  const int saturation = hsl.hslSaturation();
  const int lightness = hsl.lightness();
  // Lightness moves the luminance one way only, so the first step out from the wanted lightness
  // that reads is the closest readable colour; between a darker and a lighter one at the same
  // distance, the one with more contrast wins.
  for (int step = 1; step <= 255; ++step) {
    QColor best;
    for (const int candidate : {lightness - step, lightness + step}) {
      if (candidate < 0 || candidate > 255) continue;
      const QColor colour = QColor::fromHsl(hue, saturation, candidate, wanted.alpha());
      if (ContrastRatio(colour, background) < minimum) continue;
      if (!best.isValid() || ContrastRatio(colour, background) > ContrastRatio(best, background)) {
        best = colour;
      }
    }
    if (best.isValid()) return best.toRgb();
  }
  // No lightness of this hue reaches it (a mid-grey background and a high minimum): black or
  // white, whichever reads better.
  return IsLightBackground(background) ? QColor(Qt::black) : QColor(Qt::white);
}

WindowColours DeriveWindowColours(const QPalette& palette) {
  WindowColours colours;
  colours.background = Active(palette, QPalette::Window);
  const bool light = IsLightBackground(colours.background);
  const QColor& background = colours.background;

  // A light window keeps the designed black labels and white boxes; a dark one takes the
  // palette's, since white boxes and black text would glare out of it.
  colours.label = ReadableColour(
      light ? QColor(DesignedColours::kLabel) : Active(palette, QPalette::WindowText), background);
  colours.box_base = light ? QColor(DesignedColours::kBoxBase) : Active(palette, QPalette::Base);
  colours.box_text =
      ReadableColour(light ? QColor(DesignedColours::kBoxText) : Active(palette, QPalette::Text),
                     colours.box_base);

  colours.link = ReadableColour(QColor(DesignedColours::kLink), background);
  colours.link_hover = ReadableColour(QColor(DesignedColours::kLinkHover), background);

  colours.check_text = ReadableColour(Active(palette, QPalette::WindowText), background);
  colours.disabled_text =
      ReadableColour(palette.color(QPalette::Disabled, QPalette::WindowText), background);
  colours.button_text =
      ReadableColour(Active(palette, QPalette::ButtonText), Active(palette, QPalette::Button));

  colours.picture_ink =
      light ? ReadableColour(QColor(DesignedColours::kPictureInk), background) : colours.label;
  colours.picture_accent =
      ReadableColour(QColor(DesignedColours::kPictureAccent), background, kGraphicContrast);
  return colours;
}

}  // namespace orlinde
