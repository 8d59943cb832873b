#include "eval/floating_point.h"

#include <cfenv>

#if defined(_WIN32)
#include <float.h>
#elif defined(__GLIBC__)
#include <fenv.h>
#endif

namespace orlinde {

void SetFloatingPointDefaults() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(_WIN32)
  // The C runtime's control word covers the SSE unit as well as the x87 one; a set bit masks.
  _controlfp(_MCW_EM, _MCW_EM);
#elif defined(__GLIBC__)
  // Traps are off unless someone turned them on; make sure nobody did.
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace orlinde
