// The floating-point state every calculation assumes: round to nearest with every exception
// masked, so that overflow and division by zero give infinities and not-a-numbers instead of
// traps. Each front end sets it once at start, before the first calculation.
#pragma once

namespace orlinde {

void SetFloatingPointDefaults();

}  // namespace orlinde
