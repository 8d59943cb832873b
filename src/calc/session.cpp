#include "calc/session.h"

#include "eval/numbers.h"
#include "repair/repair.h"
#include "scientific/shown.h"
#include "scientific/translate.h"

namespace orlinde {

ValueFormat::ValueFormat(std::string_view decimals_text) {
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
  ScientificTranslation translation = TranslateScientific(line);
  return {std::move(translation.expression), BuildShownExpression(translation.ScientificShownCopy)};
}

LineResult CalculateLine(std::string_view line, bool scientific, const ValueFormat& format,
                         Evaluator& evaluator) {
  PreparedLine prepared = PrepareLine(line, scientific);
  LineResult result;
  result.shown = std::move(prepared.shown);
  result.value = evaluator.EvaluateToNumber(prepared.expression);
  result.value_text = format(result.value);
  return result;
}

LineResult CalculateLine(std::string_view line, const Settings& settings, Evaluator& evaluator) {
  return CalculateLine(line, settings.scientific, ValueFormat(settings.decimals), evaluator);
}

void AppendResultLine(const LineResult& result, Text& out) {
  out += result.shown;
  out += '=';
  out += result.value_text;
  out += "\r\n";
}

CalculationSession::CalculationSession(Evaluator& evaluator) : evaluator_(evaluator) {}

void CalculationSession::SetSettings(const Settings& settings) {
  if (settings == settings_) return;
  const bool new_mode = settings.scientific != settings_.scientific;
  settings_ = settings;
  format_ = ValueFormat(settings_.decimals);
  entries_.ForEach(0, entries_.size(), [this, new_mode](Entry& entry) {
    if (new_mode) {
      entry.result = CalculateLine(entry.line, settings_.scientific, format_, evaluator_);
    } else {
      entry.result.value_text = format_(entry.result.value);
    }
  });
}

void CalculationSession::ReplaceLines(std::size_t first, std::size_t count,
                                      std::vector<Text> lines) {
  std::vector<Entry> entries;
  entries.reserve(lines.size());
  for (Text& line : lines) {
    LineResult result = CalculateLine(line, settings_.scientific, format_, evaluator_);
    entries.push_back({std::move(line), std::move(result)});
  }
  entries_.Replace(first, count, std::move(entries));
}

Text CalculationSession::ResultLines(std::size_t first, std::size_t count) const {
  Text out;
  std::size_t bytes = 0;
  entries_.ForEach(first, count, [&bytes](const Entry& entry) {
    bytes += entry.result.shown.size() + entry.result.value_text.size() + 3;
  });
  out.reserve(bytes);
  entries_.ForEach(first, count,
                   [&out](const Entry& entry) { AppendResultLine(entry.result, out); });
  return out;
}

}  // namespace orlinde
