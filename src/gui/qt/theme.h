// The window's colours, derived from the desktop's palette so that every text stays readable
// under light and dark themes. The functions here are pure (colours in, colours out); the window
// applies their result to its controls when it is made and whenever the theme changes.
#pragma once

#include <QColor>
#include <QPalette>

namespace orlinde {

// The contrast that body text needs against what is drawn behind it, and the one a picture's
// strokes need (the usual accessibility thresholds).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicContrast = 3.0;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// The contrast ratio between two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// True when dark text reads better than light text on `background`.
bool IsLightBackground(const QColor& background);

// `wanted` itself when it reaches `minimum` against `background`; otherwise the colour of the
// same hue and saturation whose lightness is closest to `wanted`'s and reaches `minimum`.
QColor ReadableColour(const QColor& wanted, const QColor& background,
                      double minimum = kTextContrast);

// The colours the window's designers chose for a light window; they are kept wherever they are
// readable.
struct DesignedColours {
  static constexpr QRgb kLabel = qRgb(0, 0, 0);
  static constexpr QRgb kLink = qRgb(192, 192, 192);
  static constexpr QRgb kLinkHover = qRgb(128, 224, 0);
  static constexpr QRgb kBoxBase = qRgb(255, 255, 255);
  static constexpr QRgb kBoxText = qRgb(0, 0, 0);
  // The picture beside the decimals box: its digits and its arrow.
  static constexpr QRgb kPictureInk = qRgb(0x20, 0x21, 0x24);
  static constexpr QRgb kPictureAccent = qRgb(0x1a, 0x73, 0xe8);
};

// Every colour the window sets on its controls.
struct WindowColours {
  QColor background;  // what the window draws behind its labels, check boxes and link
  QColor label;       // 标签1 and 标签2
  QColor link;        // 超级链接框1
  QColor link_hover;
  QColor box_base;  // 编辑框1, 编辑框2, 编辑框3
  QColor box_text;
  QColor check_text;     // 选择框1 and 选择框2
  QColor disabled_text;  // a check box the desktop gives no use to
  QColor button_text;    // 按钮1, 按钮2, 按钮3, on the palette's button face
  QColor picture_ink;    // 图片框1
  QColor picture_accent;
};

// On a light palette, the designed colours where they are readable; on a dark one, the
// palette's own text and box colours. Each text colour reaches kTextContrast against what is
// drawn behind it, and the picture's strokes reach kGraphicContrast.
WindowColours DeriveWindowColours(const QPalette& palette);

}  // namespace orlinde
