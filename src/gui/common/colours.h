// The window's colours: the ones its designers chose, and the arithmetic that keeps every caption
// readable against what is drawn behind it, whatever colours the desktop's theme gives the
// window. Pure functions, colours in and colours out; each window reads its theme into
// ThemeColours and applies the WindowColours derived from them.
#pragma once

#include <cstdint>

namespace orlinde {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// The contrast that body text needs against what is drawn behind it, and the one a picture's
// strokes need (the usual accessibility thresholds).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicContrast = 3.0;

// The colours the window's designers chose for a light window; they are kept wherever they are
// readable.
struct DesignedColours {
  static constexpr Rgb kLabel{0, 0, 0};
  static constexpr Rgb kLink{192, 192, 192};
  static constexpr Rgb kLinkHover{128, 224, 0};
  static constexpr Rgb kBoxBase{255, 255, 255};
  static constexpr Rgb kBoxText{0, 0, 0};
  // The picture beside the decimals box: its digits and its arrow.
  static constexpr Rgb kPictureInk{0x20, 0x21, 0x24};
  static constexpr Rgb kPictureAccent{0x1a, 0x73, 0xe8};
};

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(Rgb colour);

// The contrast ratio between two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(Rgb a, Rgb b);

// True when dark text reads better than light text on `background`.
bool IsLightBackground(Rgb background);

// `wanted` itself when it reaches `minimum` against `background`; otherwise the colour of the
// same hue and saturation whose lightness is closest to `wanted`'s and reaches `minimum` (the
// one with more contrast where a darker and a lighter one are as close).
Rgb ReadableColour(Rgb wanted, Rgb background, double minimum = kTextContrast);

// `over` laid on `under` at `opacity` (0 for none of it, 255 for all), channel by channel and
// rounded, as a window's alpha blending draws it.
Rgb Blend(Rgb under, Rgb over, std::uint8_t opacity);

// The mark on the result of the input's current line: the theme's highlight colour laid over
// the results box at this opacity, light enough that the box's text still reads on it.
inline constexpr std::uint8_t kCurrentResultMarkOpacity = 48;

// What the desktop's theme gives a window, as a focused window shows it.
struct ThemeColours {
  Rgb window;                // behind labels, check boxes and links
  Rgb window_text;
  Rgb disabled_window_text;  // a control the desktop gives no use to
  Rgb base;                  // behind the text of a box
  Rgb text;
  Rgb button;
  Rgb button_text;
};

// Every colour the window sets on its controls.
struct WindowColours {
  Rgb background;  // what the window draws behind its labels, check boxes and link
  Rgb label;       // 标签1 and 标签2
  Rgb link;        // 超级链接框1
  Rgb link_hover;
  Rgb box_base;  // 编辑框1, 编辑框2, 编辑框3
  Rgb box_text;
  Rgb check_text;     // 选择框1 and 选择框2
  Rgb disabled_text;  // a check box the desktop gives no use to
  Rgb button_text;    // 按钮1, 按钮2, 按钮3, on the theme's button face
  Rgb picture_ink;    // 图片框1
  Rgb picture_accent;
};

// On a light theme, the designed colours where they are readable; on a dark one, the theme's own
// text and box colours. Each text colour reaches kTextContrast against what is drawn behind it,
// and the picture's strokes reach kGraphicContrast.
WindowColours DeriveWindowColours(const ThemeColours& theme);

}  // namespace orlinde
