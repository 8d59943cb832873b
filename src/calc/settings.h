// What the results depend on besides the lines: the mode and the decimals box's text.
#pragma once

#include <string_view>

#include "text/text.h"

namespace orlinde {

struct Settings {
  bool scientific = false;
  // The decimals box's text as typed; an empty box means no rounding.
  Text decimals;

  bool operator==(const Settings&) const = default;
};

// The decimals box's text read as a whole number when the box loses the focus: leading white
// space, an optional sign, the digits up to the first other character (none reads as 0), clamped
// to a 32-bit integer and written back in decimal. Only an empty box stays empty, since only it
// means no rounding: «-» and «00» round to whole numbers, and so does the «0» they become.
Text DecimalsBoxNormalise(std::string_view text);

}  // namespace orlinde
