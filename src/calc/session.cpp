#include "calc/session.h"

#include <algorithm>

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

bool SameResultLine(const LineResult& a, const LineResult& b) {
  return a.shown == b.shown && a.value_text == b.value_text;
}

CalculationSession::CalculationSession(Evaluator& evaluator) : evaluator_(evaluator) {}

bool CalculationSession::SetSettings(const Settings& settings) {
  const bool new_mode = settings.scientific != settings_.scientific;
  ValueFormat format(settings.decimals);
  const bool new_format = !(format == format_);
  settings_ = settings;
  format_ = format;
  if (!new_mode && !new_format) return false;
  entries_.ForEach(0, entries_.size(), [this, new_mode](Entry& entry) {
    if (new_mode) {
      entry.result = CalculateLine(entry.line, settings_.scientific, format_, evaluator_);
    } else {
      entry.result.value_text = format_(entry.result.value);
    }
  });
  return !entries_.empty();
}

ResultsChange CalculationSession::ReplaceLines(std::size_t first, std::size_t count,
                                               std::vector<Text> lines) {
  first = std::min(first, entries_.size());
  count = std::min(count, entries_.size() - first);
  // Lines at either end that are the same as the ones they replace keep their results; a window
  // may report more of its text as changed than was.
  const std::size_t pairs = std::min(count, lines.size());
  const std::size_t head = entries_.CountWhile(
      first, pairs,
      [&, k = std::size_t{0}](const Entry& entry) mutable { return entry.line == lines[k++]; });
  // Compared from the ends of both, and never into the lines the head already took.
  const std::size_t tail = entries_.CountWhileBackward(
      first + head, count - head,
      [&, k = lines.size(), left = pairs - head](const Entry& entry) mutable {
        return left-- > 0 && entry.line == lines[--k];
      });

  std::vector<Entry> entries;
  entries.reserve(lines.size() - head - tail);
  for (std::size_t k = head; k < lines.size() - tail; ++k) {
    LineResult result = CalculateLine(lines[k], settings_.scientific, format_, evaluator_);
    entries.push_back({std::move(lines[k]), std::move(result)});
  }
  const std::size_t removed = count - head - tail;
  const std::size_t added = entries.size();

  // Changed lines whose result lines come out the same need no rewriting either.
  const std::size_t changed_pairs = std::min(removed, added);
  const std::size_t same_head = entries_.CountWhile(
      first + head, changed_pairs, [&, k = std::size_t{0}](const Entry& entry) mutable {
        return SameResultLine(entry.result, entries[k++].result);
      });
  const std::size_t same_tail = entries_.CountWhileBackward(
      first + head + same_head, removed - same_head,
      [&, k = added, left = changed_pairs - same_head](const Entry& entry) mutable {
        return left-- > 0 && SameResultLine(entry.result, entries[--k].result);
      });

  entries_.Replace(first + head, removed, std::move(entries));
  return {first + head + same_head, removed - same_head - same_tail, added - same_head - same_tail};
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
