// Scientific translation: maps function names onto the engine's Math object, drops every
// character that cannot belong to such an expression, turns percentages into fractions and
// full-width parentheses into ASCII ones. It leaves the line's shown form, as it stands once the
// percentages are rewritten, beside the expression. "^" is left as it is: the evaluator reads
// it as the power sign.
#pragma once

#include <array>
#include <string_view>

#include "eval/math_functions.h"
#include "text/text.h"

namespace orlinde {

// A function the scientific mode knows: its lower-case name, the double-byte character that
// stands for it between the filter and the script calls, and the call the engine receives.
struct ScientificFunction {
  std::string_view name;
  std::string_view placeholder;
  std::string_view script_call;
};

// The placeholders are symbols of the code page (several with a trail byte that looks like an
// ASCII letter), one for each of the engine's Math functions, in their order; one typed by the
// user acts as its name.
inline constexpr std::array<std::string_view, 11> kScientificPlaceholders{{
    "\xA1\xEE",  // ☆ pow
    "\xA1\xCC",  // √ sqrt
    "\xA8\x55",  // ║ abs
    "\xA9\x53",  // ㏒ log
    "\xA9\x52",  // ㏑ exp
    "\xA8\x64",  // ╠ asin
    "\xA8\x70",  // ╬ atan
    "\xA8\x67",  // ╣ acos
    "\xA8\x53",  // ⊿ tan
    "\xA8\x4E",  // ∟ sin
    "\xA1\xCF",  // ∠ cos
}};

inline constexpr std::array<ScientificFunction, 11> ScientificFunctionTable = [] {
  std::array<ScientificFunction, 11> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {kMathFunctions[i].name(), kScientificPlaceholders[i], kMathFunctions[i].call};
  }
  return table;
}();

// The negated class of the characters a translated line may keep: ASCII digits, "(" ")" "+" "-"
// "*" "/" "^" "." "%", the full-width parentheses "（" "）" and the eleven placeholders.
inline constexpr std::string_view ScientificFilterPattern =
    "[^0-9"
    "\xA3\xA8"                                  // （
    "\xA1\xCC\xA1\xEE\xA8\x55\xA9\x53"          // √☆║㏒
    "\xA8\x53\xA8\x4E\xA1\xCF\xA8\x64\xA8\x67"  // ⊿∟∠╠╣
    "%"
    "\xA8\x70\xA9\x52"  // ╬㏑
    "\xA3\xA9"          // ）
    "()\\+\\-\\*/\\^\\.]";

// A translated line: the expression for the evaluator, and the line's shown form as it stands
// once the percentages are rewritten (before the full-width parentheses become ASCII), from
// which the expression shown before "=" is made.
struct ScientificTranslation {
  Text expression;
  Text ScientificShownCopy;
};

ScientificTranslation TranslateScientific(std::string_view line);

}  // namespace orlinde
