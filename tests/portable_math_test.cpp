// The math functions behind the engine and the native evaluator, on arguments where C libraries
// go wrong: huge arguments of sin, cos and tan, the closest doubles to multiples of pi/2, the
// ends of the range of exp and pow. The expected values are the correctly rounded ones (from
// MPFR); the Windows build must give them too. Then the ECMAScript rules the engine and the
// native evaluator put on top of the C functions, through both.
#include "eval/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "eval/evaluator.h"
#include "eval/native_evaluator.h"

namespace orlinde {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The double nearest to a multiple of pi/2 (6381956970095103 * 2^797).
constexpr double kNearHalfPiMultiple = 0x1.6ac5b262ca1ffp+849;

bool SameValue(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(PortableMath, GivesTheCorrectlyRoundedValueWhereLibrariesErr) {
  struct Case {
    const char* call;
    double got;
    double expected;
  } cases[] = {
      {"sin(1e22)", orlinde_sin(1e22), -0.85220084976718879},
      {"cos(1e22)", orlinde_cos(1e22), 0.52321478539513899},
      {"tan(1e22)", orlinde_tan(1e22), -1.6287782256068988},
      {"sin(1e300)", orlinde_sin(1e300), -0.81788191211590855},
      {"tan(1e300)", orlinde_tan(1e300), 1.4214488238747245},
      {"sin(DBL_MAX)", orlinde_sin(DBL_MAX), 0.004961954789184062},
      {"cos(DBL_MAX)", orlinde_cos(DBL_MAX), -0.99998768942655991},
      {"cos(near k*pi/2)", orlinde_cos(kNearHalfPiMultiple), -4.6871659242546277e-19},
      {"tan(near k*pi/2)", orlinde_tan(kNearHalfPiMultiple), -2.1334853857537039e+18},
      {"sin(pi)", orlinde_sin(3.141592653589793), 1.2246467991473532e-16},
      {"cos(pi/2)", orlinde_cos(1.5707963267948966), 6.123233995736766e-17},
      {"tan(pi/2)", orlinde_tan(1.5707963267948966), 16331239353195370},
      {"sin(-0)", orlinde_sin(-0.0), -0.0},
      {"sin(Infinity)", orlinde_sin(kInf), kNaN},
      {"exp(1)", orlinde_exp(1), 2.7182818284590451},
      {"exp(709.78)", orlinde_exp(709.78), 1.7928227943945155e+308},
      {"exp(710)", orlinde_exp(710), kInf},
      {"exp(-745.13)", orlinde_exp(-745.13), 4.9406564584124654e-324},
      {"exp(-746)", orlinde_exp(-746), 0},
      {"log(10)", orlinde_log(10), 2.3025850929940459},
      {"log(0)", orlinde_log(0), -kInf},
      {"log(-1)", orlinde_log(-1), kNaN},
      {"asin(1)", orlinde_asin(1), 1.5707963267948966},
      {"asin(2)", orlinde_asin(2), kNaN},
      {"acos(-1)", orlinde_acos(-1), 3.1415926535897931},
      {"atan(Infinity)", orlinde_atan(kInf), 1.5707963267948966},
      {"atan2(1, -Infinity)", orlinde_atan2(1, -kInf), 3.1415926535897931},
      {"sqrt(2)", orlinde_sqrt(2), 1.4142135623730951},
      {"sqrt(-0)", orlinde_sqrt(-0.0), -0.0},
      {"cbrt(-27)", orlinde_cbrt(-27), -3},
      {"log10(1000)", orlinde_log10(1000), 3},
      {"log2(0.125)", orlinde_log2(0.125), -3},
      {"pow(10, 23)", orlinde_pow(10, 23), 1e23},
      {"pow(10, -5)", orlinde_pow(10, -5), 1e-5},
      {"pow(0.1, 3)", orlinde_pow(0.1, 3), 0.0010000000000000002},
      {"pow(2, 0.5)", orlinde_pow(2, 0.5), 1.4142135623730951},
      {"pow(2, 1023)", orlinde_pow(2, 1023), 0x1p1023},
      {"pow(2, 1024)", orlinde_pow(2, 1024), kInf},
      {"pow(2, -1074)", orlinde_pow(2, -1074), 0x1p-1074},
      {"pow(2, -1075)", orlinde_pow(2, -1075), 0},
      {"pow(-8, 1/3)", orlinde_pow(-8, 1.0 / 3), kNaN},
      {"pow(-2, 3)", orlinde_pow(-2, 3), -8},
      {"pow(-0, -3)", orlinde_pow(-0.0, -3), -kInf},
      {"pow(-0, -2)", orlinde_pow(-0.0, -2), kInf},
      {"pow(0, 0)", orlinde_pow(0, 0), 1},
      {"pow(NaN, 0)", orlinde_pow(kNaN, 0), 1},
      {"pow(1, NaN)", orlinde_pow(1, kNaN), 1},  // C's rule; the engine's is NaN
      {"pow(-1, Infinity)", orlinde_pow(-1, kInf), 1},
      {"pow(0.5, -Infinity)", orlinde_pow(0.5, -kInf), kInf},
      {"fmod(5.5, 2)", orlinde_fmod(5.5, 2), 1.5},
      {"fmod(-5.5, 2)", orlinde_fmod(-5.5, 2), -1.5},
      {"fmod(1e300, 7)", orlinde_fmod(1e300, 7), 1},
      {"fmod(5, Infinity)", orlinde_fmod(5, kInf), 5},
      {"fmod(-0, 1)", orlinde_fmod(-0.0, 1), -0.0},
      {"fmod(Infinity, 2)", orlinde_fmod(kInf, 2), kNaN},
      {"fmod(1, 0)", orlinde_fmod(1, 0), kNaN},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameValue(c.got, c.expected))
        << c.call << " gave " << c.got << " (" << std::hexfloat << c.got << "), expected "
        << c.expected << std::defaultfloat;
  }
}

// The engine's power and remainder follow ECMAScript, not C, where the two differ; the native
// evaluator must agree with the engine on each.
TEST(PortableMath, EngineAndNativeEvaluatorApplyTheLanguageRules) {
  struct Case {
    const char* expression;
    const char* engine_text;
  } cases[] = {
      {"Math.sin(1e22)", "-0.8522008497671888"},
      {"Math.cos(1e22)", "0.523214785395139"},
      {"Math.tan(1e22)", "-1.6287782256068988"},
      {"Math.exp(1)", "2.718281828459045"},
      {"Math.log(10)", "2.302585092994046"},
      {"10**23", "1e+23"},
      {"10**-5", "0.00001"},
      {"2**0.5", "1.4142135623730951"},
      {"(-0)**-3", "-Infinity"},
      {"(-0)**-2", "Infinity"},
      {"1**(0/0)", "NaN"},
      {"Math.pow(1, 0/0)", "NaN"},
      {"1**Infinity", "NaN"},
      {"(0-1)**(0-Infinity)", "NaN"},
      {"(0/0)**0", "1"},
      {"(0-8)**(1/3)", "NaN"},
      {"5.5%2", "1.5"},
      {"(0-5.5)%2", "-1.5"},
      {"1e300%7", "1"},
      {"5%Infinity", "5"},
      {"Infinity%2", "NaN"},
      {"1%0", "NaN"},
  };
  Evaluator evaluator;
  for (const Case& c : cases) {
    EXPECT_EQ(evaluator.EvaluateExpression(c.expression), c.engine_text) << c.expression;
    const NativeResult native = EvaluateNatively(c.expression);
    // The native evaluator leaves some of these (a comma, a long literal) to the engine.
    if (native.kind == NativeResult::kValue) {
      EXPECT_TRUE(SameValue(native.value, std::stod(c.engine_text)))
          << c.expression << ": the native evaluator gave " << native.value;
    }
  }
}

}  // namespace
}  // namespace orlinde
