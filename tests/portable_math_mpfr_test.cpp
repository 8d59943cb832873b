// The portable math functions against MPFR's correctly rounded values, computed here apart
// from them, on random arguments over the whole range of doubles and on hard ones (huge
// arguments, the doubles closest to multiples of pi/2, pow near overflow and underflow and with
// bases near 1). Each function must give the correctly rounded double every time: on Linux they
// are MPFR's too, so this holds their handling of the double's range (overflow, subnormals) to
// account; the Windows build's are held to these by comparing the two builds' outputs. The same
// comparison for glibc is printed beside it, to show what the portable functions are measured
// against; it is not asserted, since glibc is allowed an error of an ulp. Linux only: Debian has
// no MPFR for mingw.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "eval/portable_math.h"

namespace orlinde {
namespace {

using Mpfr1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Mpfr2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// Rounds like a double, subnormals included.
class MpfrDouble {
 public:
  MpfrDouble() {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_inits2(53, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
  }
  ~MpfrDouble() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }
  MpfrDouble(const MpfrDouble&) = delete;
  MpfrDouble& operator=(const MpfrDouble&) = delete;

  double Call(Mpfr1 f, double x) {
    mpfr_set_d(a_, x, MPFR_RNDN);
    return Finish(f(r_, a_, MPFR_RNDN));
  }
  double Call(Mpfr2 f, double x, double y) {
    mpfr_set_d(a_, x, MPFR_RNDN);
    mpfr_set_d(b_, y, MPFR_RNDN);
    return Finish(f(r_, a_, b_, MPFR_RNDN));
  }

 private:
  double Finish(int ternary) {
    mpfr_subnormalize(r_, ternary, MPFR_RNDN);
    return mpfr_get_d(r_, MPFR_RNDN);
  }
  mpfr_t a_, b_, r_;
};

// The distance between two doubles in units in the last place; NaNs of any kind are equal.
std::uint64_t UlpDistance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  if (a == b) return 0;
  auto ordered = [](double d) {
    const auto bits = std::bit_cast<std::int64_t>(d);
    return bits < 0 ? INT64_MIN - bits : bits;
  };
  const std::int64_t ia = ordered(a), ib = ordered(b);
  return ia > ib ? static_cast<std::uint64_t>(ia - ib) : static_cast<std::uint64_t>(ib - ia);
}

struct Tally {
  long count = 0;
  long differ = 0;
  std::uint64_t worst = 0;
  void Add(double got, double correct) {
    ++count;
    const std::uint64_t d = UlpDistance(got, correct);
    if (d == 0) return;
    ++differ;
    if (d > worst) worst = d;
  }
};

// Arguments for one-argument functions: random bit patterns (every exponent alike), uniform
// draws from `low`..`high`, and the given hard ones.
std::vector<double> Arguments(std::mt19937_64& rng, double low, double high,
                              const std::vector<double>& hard, int count) {
  std::vector<double> xs = hard;
  std::uniform_real_distribution<double> uniform(low, high);
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      const double x = std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
      if (!std::isnan(x)) xs.push_back(x);
    } else {
      xs.push_back(uniform(rng));
    }
  }
  return xs;
}

// The doubles around multiples of pi/2, where sin, cos and tan need an exact argument
// reduction: the nearest one and its neighbours, for small and for huge multiples.
std::vector<double> NearHalfPiMultiples(std::mt19937_64& rng) {
  std::vector<double> xs = {0x1.6ac5b262ca1ffp+849, 1e22, 1e300, 1.7976931348623157e308};
  std::uniform_real_distribution<double> log_k(0, 60);
  for (int i = 0; i < 5000; ++i) {
    const double k = std::floor(std::exp2(log_k(rng)));
    double x = k * 1.5707963267948966;
    for (int step = 0; step < 3; ++step) {
      xs.push_back(x);
      xs.push_back(-x);
      x = std::nextafter(x, INFINITY);
    }
  }
  return xs;
}

constexpr int kRandomArguments = 100000;

TEST(PortableMathAgainstMpfr, EveryResultIsCorrectlyRounded) {
  struct Function {
    const char* name;
    double (*portable)(double);
    double (*glibc)(double);
    Mpfr1 mpfr;
    double low, high;
    bool trigonometric;
  } functions[] = {
      {"sin", orlinde_sin, [](double x) { return std::sin(x); }, mpfr_sin, -10, 10, true},
      {"cos", orlinde_cos, [](double x) { return std::cos(x); }, mpfr_cos, -10, 10, true},
      {"tan", orlinde_tan, [](double x) { return std::tan(x); }, mpfr_tan, -10, 10, true},
      {"asin", orlinde_asin, [](double x) { return std::asin(x); }, mpfr_asin, -1, 1, false},
      {"acos", orlinde_acos, [](double x) { return std::acos(x); }, mpfr_acos, -1, 1, false},
      {"atan", orlinde_atan, [](double x) { return std::atan(x); }, mpfr_atan, -20, 20, false},
      {"exp", orlinde_exp, [](double x) { return std::exp(x); }, mpfr_exp, -746, 710, false},
      {"log", orlinde_log, [](double x) { return std::log(x); }, mpfr_log, 0, 100, false},
      {"log2", orlinde_log2, [](double x) { return std::log2(x); }, mpfr_log2, 0, 100, false},
      {"log10", orlinde_log10, [](double x) { return std::log10(x); }, mpfr_log10, 0, 100, false},
      {"sqrt", orlinde_sqrt, [](double x) { return std::sqrt(x); }, mpfr_sqrt, 0, 100, false},
      {"cbrt", orlinde_cbrt, [](double x) { return std::cbrt(x); }, mpfr_cbrt, -100, 100, false},
  };
  std::mt19937_64 rng(20240613);
  MpfrDouble mpfr;
  std::printf("%-6s %9s %28s %28s\n", "", "arguments", "portable: differ (worst ulp)",
              "glibc: differ (worst ulp)");
  for (const Function& f : functions) {
    const std::vector<double> hard =
        f.trigonometric ? NearHalfPiMultiples(rng) : std::vector<double>{0.0, -0.0, INFINITY};
    Tally portable, glibc;
    for (const double x : Arguments(rng, f.low, f.high, hard, kRandomArguments)) {
      const double correct = mpfr.Call(f.mpfr, x);
      portable.Add(f.portable(x), correct);
      glibc.Add(f.glibc(x), correct);
      if (UlpDistance(f.portable(x), correct) != 0) {
        ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") gave " << f.portable(x)
                      << ", correctly rounded " << correct << std::defaultfloat;
      }
    }
    std::printf("%-6s %9ld %20ld (%3llu ulp) %20ld (%3llu ulp)\n", f.name, portable.count,
                portable.differ, static_cast<unsigned long long>(portable.worst), glibc.differ,
                static_cast<unsigned long long>(glibc.worst));
  }
}

TEST(PortableMathAgainstMpfr, TwoArgumentResultsAreCorrectlyRounded) {
  std::mt19937_64 rng(20240614);
  std::uniform_real_distribution<double> base(0, 100), exponent(-50, 50), near_one(-1e-6, 1e-6),
      large(-2000, 2000);
  auto bits = [&] {
    double x;
    do x = std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
    while (std::isnan(x));
    return x;
  };
  // Pairs for pow: everyday bases and exponents, integer exponents, negative bases with integer
  // exponents, bases near 1 with exponents that take the result near overflow and underflow,
  // and random bit patterns.
  std::vector<std::pair<double, double>> pow_pairs;
  for (int i = 0; i < kRandomArguments; ++i) {
    switch (i % 5) {
      case 0: pow_pairs.emplace_back(base(rng), exponent(rng)); break;
      case 1: pow_pairs.emplace_back(base(rng), std::round(exponent(rng))); break;
      case 2: pow_pairs.emplace_back(-base(rng), std::round(large(rng) / 10)); break;
      case 3: {
        const double x = 1 + near_one(rng);
        pow_pairs.emplace_back(
            x, 700 / std::log(x) * (i % 2 ? 1 : -1) * (0.9 + 0.2 * base(rng) / 100));
        break;
      }
      default: pow_pairs.emplace_back(bits(), bits() / 1e300); break;
    }
  }
  std::vector<std::pair<double, double>> other_pairs;
  for (int i = 0; i < kRandomArguments; ++i) {
    other_pairs.emplace_back(i % 2 ? bits() : large(rng), i % 2 ? bits() : exponent(rng));
  }
  struct Function {
    const char* name;
    double (*portable)(double, double);
    double (*glibc)(double, double);
    Mpfr2 mpfr;
    const std::vector<std::pair<double, double>>& pairs;
  } functions[] = {
      {"pow", orlinde_pow, [](double x, double y) { return std::pow(x, y); }, mpfr_pow, pow_pairs},
      {"atan2", orlinde_atan2, [](double y, double x) { return std::atan2(y, x); }, mpfr_atan2,
       other_pairs},
      {"fmod", orlinde_fmod, [](double x, double y) { return std::fmod(x, y); }, mpfr_fmod,
       other_pairs},
  };
  MpfrDouble mpfr;
  for (const Function& f : functions) {
    Tally portable, glibc;
    for (const auto& [x, y] : f.pairs) {
      const double correct = mpfr.Call(f.mpfr, x, y);
      const double got = f.portable(x, y);
      portable.Add(got, correct);
      glibc.Add(f.glibc(x, y), correct);
      if (UlpDistance(got, correct) != 0) {
        ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ", " << y << ") gave " << got
                      << ", correctly rounded " << correct << std::defaultfloat;
      }
    }
    std::printf("%-6s %9ld %20ld (%3llu ulp) %20ld (%3llu ulp)\n", f.name, portable.count,
                portable.differ, static_cast<unsigned long long>(portable.worst), glibc.differ,
                static_cast<unsigned long long>(glibc.worst));
  }
}

}  // namespace
}  // namespace orlinde
