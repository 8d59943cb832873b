// What the window does to suit the desktop it is shown on: its colours come from the theme and
// follow a change of theme while it runs; the on-top box is disabled, and says why, where the
// platform cannot keep a window on top.
#pragma once

#include <QString>

#include "gui/qt/theme.h"

namespace orlinde {

class MainWindow;

// Sets all of this up on `window`, for the life of the window.
void AdaptToDesktop(MainWindow& window);

// Gives each control of `window` its colours.
void ApplyWindowColours(MainWindow& window, const WindowColours& colours);

// The tooltip of 选择框1 where the platform cannot keep the window on top.
QString OnTopUnavailableText();

}  // namespace orlinde
