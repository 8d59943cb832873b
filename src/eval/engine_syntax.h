// What the engine's source text is made of, as far as the evaluators need to know it.
#pragma once

#include "text/text.h"

namespace orlinde {

// A byte that continues an identifier in the engine's source: an ASCII letter or digit, "_",
// "$", a backslash (which starts a Unicode escape) or any byte of a non-ASCII character. A
// number that such a byte follows is no number, so both evaluators must agree on the set.
constexpr bool IsEngineIdentifierPart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '_' ||
         c == '$' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace orlinde
