// The steps of one line's calculation, inside the calculation layer: its repair or translation,
// its evaluation by the engine, and the writing of its value. Front ends use LineCalculator or the
// session instead, which keep the engine to themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/line_calculator.h"
#include "eval/evaluator.h"

namespace orlinde {

// How values are written under a decimals text: without rounding when the text is empty,
// otherwise rounded to the number of decimals the text reads as.
class ValueFormat {
 public:
  explicit ValueFormat(std::string_view decimals_text);
  Text operator()(double value) const;
  // Whether two formats write every value alike.
  bool operator==(const ValueFormat&) const = default;

 private:
  std::optional<std::int32_t> decimals_;
};

// One line made ready for the evaluator: the expression it is evaluated as, and the expression
// shown before "=" in its result line.
struct PreparedLine {
  Text expression;
  Text shown;
};

// The basic-mode repair or, in scientific mode, the translation of one line.
PreparedLine PrepareLine(std::string_view line, bool scientific);

LineResult CalculateLine(std::string_view line, bool scientific, const ValueFormat& format,
                         Evaluator& evaluator);
LineResult CalculateLine(std::string_view line, const Settings& settings, Evaluator& evaluator);

}  // namespace orlinde
