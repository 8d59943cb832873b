// The math functions on Windows: quadruple precision from libquadmath, which the mingw-w64
// toolchain ships, rounded once to double. Debian has no MPFR for Windows; over the arguments
// the builds are compared on, these give bit for bit what MPFR gives on Linux.
#if defined(_WIN32)

#include <cmath>
#include <limits>

#include "eval/portable_math.h"

// Declared here rather than through <quadmath.h>, which lives in GCC's private include folder
// where clang does not look; the fuzzing build uses clang and the same library.
extern "C" {
__float128 powq(__float128, __float128);
__float128 fmodq(__float128, __float128);
__float128 sqrtq(__float128);
__float128 cbrtq(__float128);
__float128 expq(__float128);
__float128 logq(__float128);
__float128 log2q(__float128);
__float128 log10q(__float128);
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 tanq(__float128);
__float128 asinq(__float128);
__float128 acosq(__float128);
__float128 atanq(__float128);
__float128 atan2q(__float128, __float128);
}

// A double converts to quadruple precision exactly; the result of a function, accurate to
// about 113 bits, then rounds once to the nearest double. That differs from the correctly
// rounded double only when the exact value lies within about 2^-60 of its size from the
// middle between two doubles.
namespace {

// One not-a-number on every platform; its sign never shows.
double Round(__float128 q) {
  const auto d = static_cast<double>(q);
  return std::isnan(d) ? std::numeric_limits<double>::quiet_NaN() : d;
}

}  // namespace

extern "C" {

double orlinde_pow(double x, double y) { return Round(powq(x, y)); }
double orlinde_fmod(double x, double y) { return Round(fmodq(x, y)); }
double orlinde_sqrt(double x) { return Round(sqrtq(x)); }
double orlinde_cbrt(double x) { return Round(cbrtq(x)); }
double orlinde_exp(double x) { return Round(expq(x)); }
double orlinde_log(double x) { return Round(logq(x)); }
double orlinde_log2(double x) { return Round(log2q(x)); }
double orlinde_log10(double x) { return Round(log10q(x)); }
double orlinde_sin(double x) { return Round(sinq(x)); }
double orlinde_cos(double x) { return Round(cosq(x)); }
double orlinde_tan(double x) { return Round(tanq(x)); }
double orlinde_asin(double x) { return Round(asinq(x)); }
double orlinde_acos(double x) { return Round(acosq(x)); }
double orlinde_atan(double x) { return Round(atanq(x)); }
double orlinde_atan2(double y, double x) { return Round(atan2q(y, x)); }

}  // extern "C"

#endif  // defined(_WIN32)
