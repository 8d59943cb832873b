// Where the window's controls are, at 96 dots per inch: positions in the window's client area
// (or, for the three controls inside it, in the panel 图片框2) and outer sizes. The window scales
// every edge by its DPI.
#pragma once

#include "gui/common/window_services.h"

namespace orlinde {

struct ControlPlace {
  Control control;
  int left;
  int top;
  int width;
  int height;
};

// The client area: the controls reach x = 421 and y = 336, with a pixel's margin.
inline constexpr int kClientWidth = 422;
inline constexpr int kClientHeight = 338;

// In the window's own list order, which is also the order they lie on top of each other: the
// about link lies over the end of the heading. 脚本组件2 has no window.
inline constexpr ControlPlace kControlPlaces[] = {
    {Control::按钮3, 8, 183, 32, 24},
    {Control::选择框2, 272, 10, 72, 16},
    {Control::选择框1, 360, 10, 56, 16},
    {Control::按钮1, 127, 183, 140, 24},
    {Control::超级链接框1, 182, 9, 44, 15},
    {Control::编辑框3, 95, 6, 73, 24},
    // Five pixels wider than planned, up to the decimals box, so that the colon is not cut off.
    {Control::标签1, 42, 9, 53, 16},
    {Control::图片框1, 24, 9, 16, 16},
    {Control::图片框2, 248, 177, 168, 32},
    {Control::按钮2, 44, 183, 80, 24},
    {Control::标签2, 16, 7, 216, 24},
    {Control::编辑框2, 1, 216, 420, 120},
    {Control::编辑框1, 1, 32, 420, 144},
};

// Whether a control lies inside the panel 图片框2.
constexpr bool InPanel(Control control) {
  return control == Control::编辑框3 || control == Control::标签1 || control == Control::图片框1;
}

// The font heights in pixels at 96 DPI: the controls' and the about link's.
inline constexpr int kFontPixels = 12;
inline constexpr int kLinkFontPixels = 14;

// A length at 96 DPI at another DPI, rounded to the nearest pixel. Edges are scaled, not sizes,
// so that controls that meet at 96 DPI still meet.
constexpr int ScaleToDpi(int pixels, int dpi) {
  const long long product = static_cast<long long>(pixels) * dpi;
  return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

}  // namespace orlinde
