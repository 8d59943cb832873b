// The math functions on Linux, on every architecture: MPFR computes each correctly rounded to
// the nearest double, subnormal results included, with no wider floating-point type needed.
#if !defined(_WIN32)

#include <mpfr.h>

#include <cmath>
#include <limits>

#include "eval/portable_math.h"

namespace {

using Function1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Function2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// Numbers of a double's precision, kept for the thread's life so that a call allocates nothing.
struct Registers {
  Registers() { mpfr_inits2(53, x, y, r, static_cast<mpfr_ptr>(nullptr)); }
  ~Registers() { mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr)); }
  Registers(const Registers&) = delete;
  Registers& operator=(const Registers&) = delete;
  mpfr_t x, y, r;
};

Registers& Scratch() {
  thread_local Registers registers;
  return registers;
}

// Runs the computation within a double's exponent range, so that a result beyond it becomes an
// infinity or a subnormal number exactly as a double would round it, then restores MPFR's range
// for whoever else uses the library.
template <class Compute>
double InDoubleRange(Compute compute) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  Registers& s = Scratch();
  int ternary = compute(s);
  ternary = mpfr_check_range(s.r, ternary, MPFR_RNDN);
  mpfr_subnormalize(s.r, ternary, MPFR_RNDN);
  const double result = mpfr_get_d(s.r, MPFR_RNDN);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  // One not-a-number on every platform; its sign never shows.
  return std::isnan(result) ? std::numeric_limits<double>::quiet_NaN() : result;
}

double Call(Function1 f, double x) {
  return InDoubleRange([&](Registers& s) {
    mpfr_set_d(s.x, x, MPFR_RNDN);
    return f(s.r, s.x, MPFR_RNDN);
  });
}

double Call(Function2 f, double x, double y) {
  return InDoubleRange([&](Registers& s) {
    mpfr_set_d(s.x, x, MPFR_RNDN);
    mpfr_set_d(s.y, y, MPFR_RNDN);
    return f(s.r, s.x, s.y, MPFR_RNDN);
  });
}

}  // namespace

extern "C" {

double orlinde_pow(double x, double y) { return Call(mpfr_pow, x, y); }
double orlinde_fmod(double x, double y) { return Call(mpfr_fmod, x, y); }
double orlinde_sqrt(double x) { return Call(mpfr_sqrt, x); }
double orlinde_cbrt(double x) { return Call(mpfr_cbrt, x); }
double orlinde_exp(double x) { return Call(mpfr_exp, x); }
double orlinde_log(double x) { return Call(mpfr_log, x); }
double orlinde_log2(double x) { return Call(mpfr_log2, x); }
double orlinde_log10(double x) { return Call(mpfr_log10, x); }
double orlinde_sin(double x) { return Call(mpfr_sin, x); }
double orlinde_cos(double x) { return Call(mpfr_cos, x); }
double orlinde_tan(double x) { return Call(mpfr_tan, x); }
double orlinde_asin(double x) { return Call(mpfr_asin, x); }
double orlinde_acos(double x) { return Call(mpfr_acos, x); }
double orlinde_atan(double x) { return Call(mpfr_atan, x); }
double orlinde_atan2(double y, double x) { return Call(mpfr_atan2, y, x); }

}  // extern "C"

#endif  // !defined(_WIN32)
