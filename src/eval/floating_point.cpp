#include "eval/floating_point.h"

#include <cfenv>

#ifdef _WIN32
#include <float.h>
#endif

namespace orlinde {

void SetFloatingPointDefaults() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
#ifdef _WIN32
  // The C runtime's control word covers the SSE unit as well as the x87 one; a set bit masks.
  _controlfp(_MCW_EM, _MCW_EM);
#else
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace orlinde
