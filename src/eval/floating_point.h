// The floating-point state that every result depends on.
#pragma once

namespace orlinde {

// Round to nearest with every floating-point exception masked, so that overflow and division
// by zero give infinities and not-a-numbers instead of traps.
void SetFloatingPointDefaults();

}  // namespace orlinde
