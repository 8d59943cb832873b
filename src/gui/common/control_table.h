// The main window's controls as both windows make them: what kind each is, where it lies at 96
// dots per inch (in the window's client area or, for the three controls inside it, in the panel
// 图片框2), its outer size, its caption, the names screen readers announce, its font, and the
// order Tab moves the focus in. Each window maps the kinds to its toolkit's widgets and scales
// every edge by its DPI.
#pragma once

#include <string_view>

#include "gui/common/window_services.h"

namespace orlinde {

enum class ControlKind {
  kButton,
  kCheckBox,
  kLink,  // a text that acts on a press
  kLabel,
  kPicture,
  kPanel,    // a group that holds other controls
  kLineBox,  // a single-line box
  kTextBox,  // a multi-line box that wraps at its width
  kStatus,   // a line of text that screen readers read as a status, with a menu of its own
  kHidden,   // never shown
};

struct ControlRow {
  Control control;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  std::string_view caption;          // UTF-8, as shown; empty for boxes and pictures
  std::string_view accessible_name;  // what a screen reader announces
  std::string_view description;      // and what it adds on request
  int font_pixels;                   // at 96 DPI
};

// The client area at its starting and smallest size: the controls reach x = 421 and, above the
// status line, y = 336, with a pixel's margin; the status line takes the 20 pixels below.
inline constexpr int kStatusLineHeight = 20;
inline constexpr int kClientWidth = 422;
inline constexpr int kClientHeight = 338 + kStatusLineHeight;

// The font heights in pixels at 96 DPI: the controls' and the about link's.
inline constexpr int kFontPixels = 12;
inline constexpr int kLinkFontPixels = 14;

// The families the controls' text is set in, the first one the system has: the Simplified
// Chinese sans-serif the window was designed with, under its Chinese and its English name, then
// what other systems (Linux desktops, Wine with Debian's fonts-noto-cjk) have in its place.
inline constexpr std::string_view kFontFamilies[] = {"微软雅黑",           "Microsoft YaHei",
                                                     "Noto Sans CJK SC",   "Noto Sans SC",
                                                     "Source Han Sans SC", "WenQuanYi Micro Hei"};

// In the window's own list order, which is also the order they lie on top of each other: the
// about link lies over the end of the heading.
inline constexpr ControlRow kControls[] = {
    {Control::按钮3, ControlKind::kButton, 8, 183, 32, 24, "CE", "CE", "清空输入框", kFontPixels},
    {Control::选择框2, ControlKind::kCheckBox, 272, 10, 72, 16, "科学计算", "科学计算",
     "勾选后支持函数、百分数和乘方", kFontPixels},
    {Control::选择框1, ControlKind::kCheckBox, 360, 10, 56, 16, "置顶", "置顶",
     "勾选后窗口总在其他窗口之上", kFontPixels},
    {Control::按钮1, ControlKind::kButton, 127, 183, 140, 24, "计算", "计算",
     "重新计算输入框的每一行", kFontPixels},
    {Control::脚本组件2, ControlKind::kHidden, 344, 8, 32, 32, "", "脚本组件", "", kFontPixels},
    {Control::超级链接框1, ControlKind::kLink, 182, 9, 44, 15, "关于", "关于",
     "在输入框前插入程序信息和科学计算示例", kLinkFontPixels},
    {Control::编辑框3, ControlKind::kLineBox, 95, 6, 73, 24, "", "保留小数",
     "结果保留的小数位数，留空则不取舍", kFontPixels},
    // Five pixels wider than planned, up to the decimals box, so that the colon is not cut off.
    {Control::标签1, ControlKind::kLabel, 42, 9, 53, 16, "保留小数:", "保留小数:", "", kFontPixels},
    {Control::图片框1, ControlKind::kPicture, 24, 9, 16, 16, "", "保留小数标志", "", kFontPixels},
    // The group takes a name of its own, so that it is not announced as the box it holds.
    {Control::图片框2, ControlKind::kPanel, 248, 177, 168, 32, "", "小数位数", "", kFontPixels},
    {Control::按钮2, ControlKind::kButton, 44, 183, 80, 24, "复制结果", "复制结果",
     "把结果框的全部文字复制到剪贴板", kFontPixels},
    {Control::标签2, ControlKind::kLabel, 16, 7, 216, 24, "计算文本中的数学算式（每行）",
     "计算文本中的数学算式（每行）", "", kFontPixels},
    {Control::编辑框2, ControlKind::kTextBox, 1, 216, 420, 120, "", "结果",
     "每行显示一个算式和它的值", kFontPixels},
    {Control::编辑框1, ControlKind::kTextBox, 1, 32, 420, 144, "", "输入",
     "每行一个算式，修改后立即计算", kFontPixels},
    {Control::状态栏1, ControlKind::kStatus, 4, 338, 414, kStatusLineHeight, "", "合计",
     "算出值的行的求和、平均值和计数；有选中时只算选中的行", kFontPixels},
};

// Tab and Shift+Tab move the focus in reading order, from the check boxes at the top to the
// results at the bottom.
inline constexpr Control kTabOrder[] = {Control::选择框2, Control::选择框1, Control::编辑框1,
                                        Control::按钮3,   Control::按钮2,   Control::按钮1,
                                        Control::编辑框3, Control::编辑框2};

// Where a control lies: its edges in the client area or, inside the panel, in the panel.
struct ControlPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const ControlPlace&) const = default;
};

// The control's row of the table.
constexpr const ControlRow& RowOf(Control control) {
  for (const ControlRow& row : kControls) {
    if (row.control == control) return row;
  }
  return kControls[0];
}

// Whether a control lies inside the panel 图片框2.
constexpr bool InPanel(Control control) {
  return control == Control::编辑框3 || control == Control::标签1 || control == Control::图片框1;
}

// A length at 96 DPI at another DPI, rounded to the nearest pixel. Edges are scaled, not sizes,
// so that controls that meet at 96 DPI still meet.
constexpr int ScaleToDpi(int pixels, int dpi) {
  const long long product = static_cast<long long>(pixels) * dpi;
  return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

// A control's place in a client area of `client_width` by `client_height` pixels at `dpi` dots
// per inch. At the starting size every control lies where the table puts it (scaled); a larger
// area gives its extra height to the input and results boxes in the ratio 144 : 120, with the
// button row and the panel between them moving down, and its extra width to the two boxes and
// the status line, while the check boxes and the panel keep their distance to the right edge.
// A smaller area is taken as the starting size.
constexpr ControlPlace PlaceOf(Control control, int client_width, int client_height, int dpi) {
  const ControlRow& row = RowOf(control);
  ControlPlace place{ScaleToDpi(row.left, dpi), ScaleToDpi(row.top, dpi),
                     ScaleToDpi(row.left + row.width, dpi) - ScaleToDpi(row.left, dpi),
                     ScaleToDpi(row.top + row.height, dpi) - ScaleToDpi(row.top, dpi)};
  const int wider = client_width - ScaleToDpi(kClientWidth, dpi);
  const int taller = client_height - ScaleToDpi(kClientHeight, dpi);
  const int extra_width = wider > 0 ? wider : 0;
  const int extra_height = taller > 0 ? taller : 0;
  const int input_extra = extra_height * 144 / (144 + 120);
  switch (control) {
    case Control::编辑框1:
      place.width += extra_width;
      place.height += input_extra;
      break;
    case Control::编辑框2:
      place.top += input_extra;
      place.width += extra_width;
      place.height += extra_height - input_extra;
      break;
    case Control::状态栏1:
      place.top += extra_height;
      place.width += extra_width;
      break;
    case Control::按钮1:
    case Control::按钮2:
    case Control::按钮3: place.top += input_extra; break;
    case Control::图片框2:
      place.left += extra_width;
      place.top += input_extra;
      break;
    case Control::选择框1:
    case Control::选择框2: place.left += extra_width; break;
    default: break;  // the heading, the about link and what lies inside the panel stay
  }
  return place;
}

}  // namespace orlinde
