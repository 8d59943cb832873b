// Reading the window's captions off a picture of it: where each text of the main window lies,
// and the contrast between its text and what is drawn behind it. The widget tests measure
// QWidget::grab(); the desktop tests measure screenshots of real displays.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace orlinde {

class MainWindow;

struct CaptionArea {
  QString name;  // the control's name
  QRect area;    // in the window's coordinates (device-independent pixels)
};

// The areas that hold each caption of `window` (labels, link, check boxes, buttons) and the
// text of each edit box, without frames, bevels or check marks.
std::vector<CaptionArea> CaptionAreas(const MainWindow& window);

struct Contrast {
  QColor background;  // the commonest colour of the area
  QColor text;        // the colour of the area that differs most from it
  double ratio = 1.0;
};

// The contrast of the caption in `area` of `image` (in the image's pixels).
Contrast MeasureContrast(const QImage& image, const QRect& area);

// `area` in device pixels for a picture taken at `ratio`, one pixel in on each side, so that
// rounding at a fractional ratio never takes in a neighbouring control's edge.
QRect DeviceArea(const QRect& area, double ratio);

}  // namespace orlinde
