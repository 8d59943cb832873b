// The functions of the engine's Math object that a prepared expression may call, with the
// one-argument computation the engine performs for each. The scientific translation maps the
// user's function names onto these calls, the shown expression maps them back, and the native
// evaluator computes them: all three read this one table.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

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
    {"Math.sqrt", [](double x) { return std::sqrt(x); }},
    {"Math.abs", [](double x) { return std::fabs(x); }},
    {"Math.log", [](double x) { return std::log(x); }},
    {"Math.exp", [](double x) { return std::exp(x); }},
    {"Math.asin", [](double x) { return std::asin(x); }},
    {"Math.atan", [](double x) { return std::atan(x); }},
    {"Math.acos", [](double x) { return std::acos(x); }},
    {"Math.tan", [](double x) { return std::tan(x); }},
    {"Math.sin", [](double x) { return std::sin(x); }},
    {"Math.cos", [](double x) { return std::cos(x); }},
}};

// The entry whose name() is `name`, or nullptr.
constexpr const MathFunction* FindMathFunction(std::string_view name) {
  for (const MathFunction& function : kMathFunctions) {
    if (function.name() == name) return &function;
  }
  return nullptr;
}

}  // namespace orlinde
