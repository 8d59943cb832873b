// The desktop's palette in the terms of the window's colour rules (gui/common/colours.h), and
// those colours back as Qt's.
#pragma once

#include <QColor>
#include <QPalette>

#include "gui/common/colours.h"

namespace orlinde {

inline QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

inline Rgb ToRgb(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
          static_cast<std::uint8_t>(rgb.blue())};
}

// The palette's colours in the active group, which is what a focused window shows.
ThemeColours ThemeColoursOf(const QPalette& palette);

}  // namespace orlinde
