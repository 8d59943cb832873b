// The floating-point state each front end sets at start: whatever a library or an embedding
// program left behind, rounding is to nearest and no exception traps afterwards.
#include "eval/floating_point.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#ifdef _WIN32
#include <float.h>
#endif

namespace orlinde {
namespace {

// Upward rounding, and a division by zero or an overflow that would trap.
void SetHostileState() {
  std::fesetround(FE_UPWARD);
#ifdef _WIN32
  _controlfp(_MCW_EM & ~(_EM_ZERODIVIDE | _EM_OVERFLOW), _MCW_EM);
#else
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW);
#endif
}

TEST(FloatingPointDefaults, RoundToNearestWithEveryExceptionMasked) {
  SetHostileState();
  SetFloatingPointDefaults();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile double zero = 0;
  volatile double huge = 1e308;
  EXPECT_EQ(1 / zero, INFINITY);  // would trap with the exception unmasked
  EXPECT_EQ(huge * 10, INFINITY);
  volatile double one = 1;
  volatile double three = 3;
  EXPECT_EQ(one / three, 0x1.5555555555555p-2);  // upward rounding would give ...556p-2
}

}  // namespace
}  // namespace orlinde
