// Where the controls lie as the window grows, at each DPI the windows are tested at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "gui/common/control_table.h"

namespace orlinde {
namespace {

// The right and bottom edges.
int Right(const ControlPlace& p) { return p.left + p.width; }
int Bottom(const ControlPlace& p) { return p.top + p.height; }

TEST(PlaceOf, StartingSizeIsTheTableScaledAndSmallerAreasAreTakenAsIt) {
  for (int dpi : {96, 120, 144, 192}) {
    const int width = ScaleToDpi(kClientWidth, dpi);
    const int height = ScaleToDpi(kClientHeight, dpi);
    for (const ControlRow& row : kControls) {
      const ControlPlace expected{
          ScaleToDpi(row.left, dpi), ScaleToDpi(row.top, dpi),
          ScaleToDpi(row.left + row.width, dpi) - ScaleToDpi(row.left, dpi),
          ScaleToDpi(row.top + row.height, dpi) - ScaleToDpi(row.top, dpi)};
      EXPECT_EQ(PlaceOf(row.control, width, height, dpi), expected)
          << ControlName(row.control) << " at " << dpi;
      EXPECT_EQ(PlaceOf(row.control, width - 50, 0, dpi), expected)
          << ControlName(row.control) << " at " << dpi;
    }
  }
  // At 96 DPI the table's own numbers, to the pixel.
  EXPECT_EQ(PlaceOf(Control::编辑框2, kClientWidth, kClientHeight, 96),
            (ControlPlace{1, 216, 420, 120}));
}

TEST(PlaceOf, ExtraRoomGoesToTheBoxesAndTheRightHandControlsFollowTheEdge) {
  for (int dpi : {96, 144, 192}) {
    for (const auto& [wider, taller] :
         {std::pair{0, 264}, std::pair{300, 0}, std::pair{517, 1001}}) {
      const int width = ScaleToDpi(kClientWidth, dpi) + wider;
      const int height = ScaleToDpi(kClientHeight, dpi) + taller;
      const auto at_start = [dpi](Control c) {
        return PlaceOf(c, ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi), dpi);
      };
      const auto now = [&](Control c) { return PlaceOf(c, width, height, dpi); };
      const std::string where = std::to_string(dpi) + " DPI, " + std::to_string(wider) + "x" +
                                std::to_string(taller) + " more";

      const ControlPlace input = now(Control::编辑框1);
      const ControlPlace results = now(Control::编辑框2);
      const ControlPlace status = now(Control::状态栏1);
      const int input_gain = input.height - at_start(Control::编辑框1).height;
      const int results_gain = results.height - at_start(Control::编辑框2).height;
      // All the extra height goes to the two boxes, 144 : 120, to within a pixel.
      EXPECT_EQ(input_gain + results_gain, taller) << where;
      EXPECT_LE(std::abs(input_gain * 120 - results_gain * 144), 144 + 120) << where;
      // The boxes and the status line reach as far right as before plus the extra width, and
      // the status line stays at the bottom.
      for (Control c : {Control::编辑框1, Control::编辑框2, Control::状态栏1}) {
        EXPECT_EQ(Right(now(c)), Right(at_start(c)) + wider) << ControlName(c) << " " << where;
      }
      EXPECT_EQ(height - Bottom(status),
                ScaleToDpi(kClientHeight, dpi) - Bottom(at_start(Control::状态栏1)))
          << where;
      // The button row and the panel sit between the boxes as they did.
      for (Control c : {Control::按钮1, Control::按钮2, Control::按钮3, Control::图片框2}) {
        EXPECT_EQ(now(c).top - Bottom(input), at_start(c).top - Bottom(at_start(Control::编辑框1)))
            << ControlName(c) << " " << where;
        EXPECT_EQ(results.top - Bottom(now(c)),
                  at_start(Control::编辑框2).top - Bottom(at_start(c)))
            << ControlName(c) << " " << where;
      }
      // The check boxes and the panel keep their distance to the right edge; the buttons, the
      // heading and the decimals' own controls stay where they were.
      for (Control c : {Control::选择框1, Control::选择框2, Control::图片框2}) {
        EXPECT_EQ(now(c).left, at_start(c).left + wider) << ControlName(c) << " " << where;
        EXPECT_EQ(now(c).width, at_start(c).width) << ControlName(c) << " " << where;
      }
      for (Control c : {Control::按钮1, Control::按钮2, Control::按钮3, Control::标签2,
                        Control::超级链接框1, Control::编辑框3, Control::标签1, Control::图片框1}) {
        EXPECT_EQ(now(c).left, at_start(c).left) << ControlName(c) << " " << where;
        EXPECT_EQ(now(c).width, at_start(c).width) << ControlName(c) << " " << where;
        EXPECT_EQ(now(c).height, at_start(c).height) << ControlName(c) << " " << where;
      }
    }
  }
}

}  // namespace
}  // namespace orlinde
