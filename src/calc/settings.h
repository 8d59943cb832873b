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
// to a 32-bit integer and written back in decimal, with 0 written as the empty text.
Text DecimalsBoxNormalise(std::string_view text);

}  // namespace orlinde
