/*
 * Reads the palette's active-group colours into ThemeColours, with the window text of the disabled
 * group in third place.
 */
#include "gui/qt/theme.h"

namespace orlinde {

ThemeColours ThemeColoursOf(const QPalette& palette) {
  const auto active = [&palette](QPalette::ColorRole role) {
    return ToRgb(palette.color(QPalette::Active, role));
  };
  // The order must match ThemeColours' members, since they are filled by position.
  return {active(QPalette::Window),
          active(QPalette::WindowText),
          ToRgb(palette.color(QPalette::Disabled, QPalette::WindowText)),
          active(QPalette::Base),
          active(QPalette::Text),
          active(QPalette::Button),
          active(QPalette::ButtonText)};
}

}  // namespace orlinde
