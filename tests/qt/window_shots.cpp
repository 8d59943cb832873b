/*
 * Finds where each caption of the main window is drawn and how well it stands out on a grabbed
 * picture. CaptionAreas gives rectangles in the window's device-independent coordinates, trimmed
 * of frames, bevels and check marks. DeviceArea turns one of them into the picture's pixels and
 * moves it inward. MeasureContrast then takes the commonest colour inside as the background and
 * the colour farthest from it as the text. An area has to pass through DeviceArea before it is
 * measured.
 */
#include "window_shots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QStyle>
#include <cmath>

#include "gui/common/window_services.h"
#include "gui/qt/main_window.h"
#include "gui/qt/theme.h"

namespace orlinde {

std::vector<CaptionArea> CaptionAreas(const MainWindow& window) {
  std::vector<CaptionArea> areas;
  const auto add = [&](Control control, QWidget* widget, QRect local) {
    areas.push_back({QString::fromUtf8(ControlName(control)),
                     QRect(widget->mapTo(&window, local.topLeft()), local.size())});
  };
  // The heading ends where the link begins, which lies over its right end.
  QWidget* heading = window.ControlWidget(Control::标签2);
  QWidget* link = window.ControlWidget(Control::超级链接框1);
  // The heading's width runs from its own left edge to the link's left edge, so the link's text
  // drawn over the heading's right end is not counted as the heading's.
  add(Control::标签2, heading, QRect(0, 0, link->x() - heading->x(), heading->height()));
  for (const Control label : {Control::标签1, Control::超级链接框1}) {
    QWidget* widget = window.ControlWidget(label);
    add(label, widget, widget->rect());
  }
  for (const Control check : {Control::选择框2, Control::选择框1}) {
    QWidget* widget = window.ControlWidget(check);
    // The check mark and the gap after it are skipped by moving the left edge in by the indicator
    // width plus the label spacing that the widget's own style reports.
    const int indicator =
        widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
        widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    add(check, widget, widget->rect().adjusted(indicator, 0, 0, 0));
  }
  for (const Control button : {Control::按钮3, Control::按钮2, Control::按钮1}) {
    QWidget* widget = window.ControlWidget(button);
    add(button, widget, widget->rect().adjusted(4, 4, -4, -4));
  }
  for (const Control box : {Control::编辑框1, Control::编辑框2}) {
    auto* widget = static_cast<QPlainTextEdit*>(window.ControlWidget(box));
    QWidget* viewport = widget->viewport();
    add(box, viewport, viewport->rect());
  }
  QWidget* decimals = window.ControlWidget(Control::编辑框3);
  // Three pixels in on each side leaves the line edit's frame out of the area.
  add(Control::编辑框3, decimals, decimals->rect().adjusted(3, 3, -3, -3));
  return areas;
}

Contrast MeasureContrast(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  Contrast contrast;
  // An area wholly outside the picture gives the default result: a ratio of 1.0 and invalid
  // colours.
  if (inside.isEmpty()) return contrast;
  QHash<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    // The alpha bits are forced to opaque, so pixels that differ only in alpha are counted as one
    // colour.
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
  }
  QRgb commonest = 0;
  // Starting below zero means the first entry is always taken. Among equal counts, the one that
  // comes first in QHash's unspecified order wins.
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      commonest = it.key();
    }
  }
  contrast.background = QColor::fromRgb(commonest);
  // Text starts out equal to the background, so a one-colour area reports a ratio of 1.0 with text
  // equal to the background.
  contrast.text = contrast.background;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const double ratio = ContrastRatio(ToRgb(QColor::fromRgb(it.key())), ToRgb(contrast.background));
    if (ratio > contrast.ratio) {
      contrast.ratio = ratio;
      contrast.text = QColor::fromRgb(it.key());
    }
  }
  return contrast;
}

QRect DeviceArea(const QRect& area, double ratio) {
  const int left = static_cast<int>(std::ceil(area.left() * ratio)) + 1;
  const int top = static_cast<int>(std::ceil(area.top() * ratio)) + 1;
  // Example at ratio 1.5 for the area (10, 20, 30×15): left is ceil(15)+1 = 16, top is ceil(30)+1
  // = 31, right is floor(60)−2 = 58, bottom is floor(52.5)−2 = 50. That is one pixel in from each
  // device edge. An area too small for this gives right < left, an empty QRect.
  const int right = static_cast<int>(std::floor((area.left() + area.width()) * ratio)) - 2;
  const int bottom = static_cast<int>(std::floor((area.top() + area.height()) * ratio)) - 2;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace orlinde
