#include "eval/floating_point.h"

#include <cfenv>

#if defined(__GLIBC__)
#include <fenv.h>
#endif

namespace orlinde {

void SetFloatingPointDefaults() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  // Traps are off unless someone turned them on; make sure nobody did.
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace orlinde
