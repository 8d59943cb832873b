// Exact arithmetic on decimal numbers. People total prices and bills: «100-99.99» must come out
// as 0.01, not as the binary rounding of each step that cancellation brings into the digits
// shown. An expression made only of decimal numbers, "+", "-", "*", "/", parentheses and powers
// whose exponent is a whole number is computed with exact fractions, in the evaluators' grammar
// ("^" right-associative and binding tighter than a unary minus), and its value is the exact
// result rounded once to the nearest double, ties to even.
#pragma once

#include <optional>
#include <string_view>

namespace orlinde {

// Numbers whose numerator or denominator, with common factors cancelled, would need more bits
// than this are not followed exactly: the bound keeps each step's work fixed, so the work on a
// line stays linear in its length.
inline constexpr int kMaxExactBits = 512;

// The exactly computed value, or nothing when the expression is not of that kind, is malformed,
// divides by an exact zero, raises to a power that is not a whole number, or needs numbers
// beyond kMaxExactBits. Nothing means: evaluate it as before, in double precision.
std::optional<double> EvaluateExactly(std::string_view expression);

}  // namespace orlinde
