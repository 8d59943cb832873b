// The functions of the engine's Math object that a prepared expression may call, with the
// one-argument computation the engine performs for each (the engine's own math functions, the
// same on every platform). The scientific translation maps the
// user's function names onto these calls, the shown expression maps them back, and the native
// evaluator computes them: all three read this one table.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "eval/portable_math.h"

namespace orlinde {

struct MathFunction {
  // The call as the engine reads it, such as "Math.sqrt".
  std::string_view call;
  // What the call gives for one argument.
  double (*compute)(double);

  // The lower-case name a user types, such as "sqrt".
  constexpr std::string_view name() const { return call.substr(5); }
};

// In the order the translation replaces their names: "asin", "atan" and "acos" before "tan",
// "sin" and "cos", so that "asin" is taken whole and never as the letter a before "sin".
inline constexpr std::array<MathFunction, 11> kMathFunctions{{
    // With one argument, Math.pow raises it to the power undefined, which is not a number.
    {"Math.pow", [](double) { return std::numeric_limits<double>::quiet_NaN(); }},
    {"Math.sqrt", orlinde_sqrt},
    {"Math.abs", [](double x) { return std::fabs(x); }},
    {"Math.log", orlinde_log},
    {"Math.exp", orlinde_exp},
    {"Math.asin", orlinde_asin},
    {"Math.atan", orlinde_atan},
    {"Math.acos", orlinde_acos},
    {"Math.tan", orlinde_tan},
    {"Math.sin", orlinde_sin},
    {"Math.cos", orlinde_cos},
}};

// The entry whose name() is `name`, or nullptr.
constexpr const MathFunction* FindMathFunction(std::string_view name) {
  for (const MathFunction& function : kMathFunctions) {
    if (function.name() == name) return &function;
  }
  return nullptr;
}

}  // namespace orlinde
