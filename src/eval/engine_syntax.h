// What the engine's source text is made of, as far as the evaluators need to know it.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace orlinde {

// A byte that continues an identifier in the engine's source: an ASCII letter or digit, "_",
// "$", a backslash (which starts a Unicode escape) or any byte of a non-ASCII character. A
// number that such a byte follows is no number, so both evaluators must agree on the set.
constexpr bool IsEngineIdentifierPart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_' ||
         c == '$' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

// The sign at s[i] as the engine reads it, with the bytes it takes: "^" reaches the engine as
// "**", and the engine reads the longest operator, so a run of stars is "*" or "**" when it is
// one or two stars long.
enum class EngineSign {
  kPlus,
  kMinus,
  kTimes,
  kPower,
  kDivide,
  kRemainder,
  kOpen,
  kClose,
  kNone,         // no sign: a number, a name or anything else
  kOtherSyntax,  // "++", "--" or a comment, which the evaluators leave to the engine
  kRefused,      // a run of more than two stars, a syntax error of the engine
};
struct EngineSignAt {
  EngineSign sign;
  std::size_t length;
};
constexpr EngineSignAt ReadEngineSign(std::string_view s, std::size_t i) {
  const char c = s[i];
  const char next = i + 1 < s.size() ? s[i + 1] : '\0';
  switch (c) {
    case '+':
    case '-':
      if (next == c) return {EngineSign::kOtherSyntax, 2};
      return {c == '+' ? EngineSign::kPlus : EngineSign::kMinus, 1};
    case '*':
    case '^': {
      int stars = 0;
      std::size_t j = i;
      while (j < s.size() && (s[j] == '*' || s[j] == '^')) stars += s[j++] == '^' ? 2 : 1;
      if (stars > 2) return {EngineSign::kRefused, j - i};
      return {stars == 1 ? EngineSign::kTimes : EngineSign::kPower, j - i};
    }
    case '/':
      if (next == '/' || next == '*') return {EngineSign::kOtherSyntax, 2};
      return {EngineSign::kDivide, 1};
    case '%': return {EngineSign::kRemainder, 1};
    case '(': return {EngineSign::kOpen, 1};
    case ')': return {EngineSign::kClose, 1};
    default: return {EngineSign::kNone, 0};
  }
}

}  // namespace orlinde
