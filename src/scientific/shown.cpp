#include "scientific/shown.h"

#include <iterator>

#include "eval/math_functions.h"

namespace orlinde {

Text BuildShownExpression(std::string_view source) {
  Text shown(source);
  if (shown.find("Math.") == Text::npos) return shown;  // the common case: nothing to shorten
  // "Math.tan", "Math.sin" and "Math.cos" are shortened before their arc forms: a shortening
  // can make a new call («Math.aMath.sin» becomes «Math.asin»), which the later rows then see.
  static constexpr std::size_t kOrder[] = {0, 1, 2, 3, 4, 8, 9, 10, 5, 6, 7};
  static_assert(std::size(kOrder) == kMathFunctions.size());
  static_assert(kMathFunctions[8].name() == "tan" && kMathFunctions[5].name() == "asin");
  for (const std::size_t row : kOrder) {
    const MathFunction& function = kMathFunctions[row];
    if (shown.find(function.call) != Text::npos) {
      shown = TextReplace(shown, function.call, function.name());
    }
  }
  return shown;
}

}  // namespace orlinde
