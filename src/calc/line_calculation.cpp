/*
 * Turns one input line into a LineResult. PrepareLine repairs the line (basic mode) or translates
 * it (scientific mode) into the expression to evaluate and the text shown before "=". The
 * Evaluator then computes the value, and ValueFormat writes it under the decimals text.
 * LineCalculator keeps the settings, the format built from them and one Evaluator in a heap-held
 * State, so every Calculate reuses the same engine. SetSettings rebuilds the format and reports
 * what changed.
 */
#include "calc/line_calculation.h"

#include <string>

#include "eval/numbers.h"
#include "repair/repair.h"
#include "scientific/shown.h"
#include "scientific/translate.h"

namespace orlinde {

ValueFormat::ValueFormat(std::string_view decimals_text) {
  // An empty text leaves decimals_ unset, so values are written unrounded; any other text is
  // stored as the integer it reads as, which is what operator== compares.
  if (!TextEquals(decimals_text, "")) decimals_ = TextToInteger(decimals_text);
}

Text ValueFormat::operator()(double value) const {
  return decimals_ ? FormatNumber(value, *decimals_) : FormatNumber(value);
}

PreparedLine PrepareLine(std::string_view line, bool scientific) {
  if (!scientific) {
    PreparedLine prepared{RepairExpression(line), {}};
    prepared.shown = BuildShownExpression(prepared.expression);
    return prepared;
  }
  // In scientific mode the shown text comes from the translation's separate copy, not from the
  // expression that is evaluated.
  ScientificTranslation translation = TranslateScientific(line);
  return {std::move(translation.expression), BuildShownExpression(translation.ScientificShownCopy)};
}

LineResult CalculateLine(std::string_view line, bool scientific, const ValueFormat& format,
                         Evaluator& evaluator) {
  PreparedLine prepared = PrepareLine(line, scientific);
  LineResult result;
  result.shown = std::move(prepared.shown);
  // A failed or empty line still gets a value and a value text; only counted, taken from
  // evaluated, keeps it out of tallies.
  const Evaluator::Number number = evaluator.Evaluate(prepared.expression);
  result.value = number.value;
  result.counted = number.evaluated;
  result.value_text = format(result.value);
  return result;
}

LineResult CalculateLine(std::string_view line, const Settings& settings, Evaluator& evaluator) {
  // Reads the decimals text into a new ValueFormat on every call; LineCalculator keeps one
  // instead.
  return CalculateLine(line, settings.scientific, ValueFormat(settings.decimals), evaluator);
}

void AppendResultLine(const LineResult& result, Text& out) {
  out += result.shown;
  out += '=';
  out += result.value_text;
}

bool SameResultLine(const LineResult& a, const LineResult& b) {
  return a.shown == b.shown && a.value_text == b.value_text;
}

Text DecimalsBoxNormalise(std::string_view text) {
  if (text.empty()) return "";
  // Any nonempty text gives digits, so «-» becomes «0» and keeps rounding to whole numbers rather
  // than turning into the empty no-rounding text.
  return std::to_string(ReadSaturatingInteger(text));
}

// Keeps the header's per-line heap budget equal to the evaluator's own default.
static_assert(kEngineHeapBytes == Evaluator::kDefaultHeapLimit);

struct LineCalculator::State {
  State(const Settings& settings, std::size_t engine_heap_bytes)
      : settings(settings), format(settings.decimals), evaluator(engine_heap_bytes) {}

  Settings settings;
  ValueFormat format;
  Evaluator evaluator;
};

LineCalculator::LineCalculator(const Settings& settings, std::size_t engine_heap_bytes)
    : state_(std::make_unique<State>(settings, engine_heap_bytes)) {}

LineCalculator::~LineCalculator() = default;

const Settings& LineCalculator::settings() const { return state_->settings; }

LineCalculator::SettingsChange LineCalculator::SetSettings(const Settings& settings) {
  ValueFormat format(settings.decimals);
  // Formats are compared rather than texts, so changing «2» to «02» reports no format change.
  const SettingsChange change{settings.scientific != state_->settings.scientific,
                              !(format == state_->format)};
  // The old settings and format are overwritten only after the comparison has used them.
  state_->settings = settings;
  state_->format = format;
  return change;
}

LineResult LineCalculator::Calculate(std::string_view line) {
  return CalculateLine(line, state_->settings.scientific, state_->format, state_->evaluator);
}

Text LineCalculator::Format(double value) const { return state_->format(value); }

}  // namespace orlinde
