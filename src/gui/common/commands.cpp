#include "gui/common/commands.h"

#include <limits>

#include "text/codec.h"

namespace orlinde {

namespace {

// The scientific-mode examples that both the about text and the tooltip list, under their own
// heading line. The sources are UTF-8; the texts are converted once, on first use.
constexpr std::string_view kExamples =
    "\r\n平方：2^2 \r\n平方根：sqrt(4) \r\n绝对值：abs(-2)\r\nＬＯＧ：log(8)\r\n指数函数：exp(2)"
    "\r\n三角函数：tan(2)+sin(2)+cos(2)\r\n反三角函数：asin(2) + atan(2)+ acos(2)";

// Lines 2 and 3 carry no digit, so that their result lines read «=0» and add nothing.
constexpr std::string_view kAboutHead =
    " Orlinde v1.6（160507）\r\n"
    "版权所有：Orlinde 开发者\r\n"
    "联系方式：请在本项目的问题跟踪器中留言\r\n"
    "科学计算示例";

constexpr std::string_view kTooltipHead = "是否支持科学计算";

}  // namespace

const Text& AboutText() {
  static const Text text = Utf8ToText(TextConcat(kAboutHead, kExamples));
  return text;
}

const Text& ScientificTooltipText() {
  static const Text text = Utf8ToText(TextConcat(kTooltipHead, kExamples));
  return text;
}

void ShowAbout(WindowServices& window) {
  const Text input = window.GetBoxText(Control::编辑框1);
  // A line break keeps the user's first line a line of its own, with its own result, rather
  // than the end of the last example.
  window.SetBoxText(Control::编辑框1, input.empty() ? AboutText()
                                                   : TextConcat(AboutText(), kBoxLineBreak, input));
}

void CopyResults(WindowServices& window) {
  if (TextEquals(window.GetBoxText(Control::编辑框2), "")) return;
  window.SetClipboardText(window.GetBoxText(Control::编辑框2));
}

void ClearInput(WindowServices& window) { window.SetBoxText(Control::编辑框1, ""); }

void ToggleAlwaysOnTop(WindowServices& window) {
  window.SetAlwaysOnTop(window.IsChecked(Control::选择框1));
}

void SelectAllOnCtrlA(WindowServices& window, Control box, int virtual_key,
                      ModifierState modifiers) {
  if (virtual_key != kVirtualKeyA || modifiers != kModifierCtrl) return;
  // The box takes an end beyond its text as the text's end, so this selects everything without
  // reading a text of a million lines to learn its length.
  window.SetBoxSelection(box, 0, std::numeric_limits<int>::max());
}

}  // namespace orlinde
