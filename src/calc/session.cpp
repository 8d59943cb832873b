#include "calc/session.h"

#include <algorithm>


namespace orlinde {

bool CalculationSession::SetSettings(const Settings& settings) {
  const LineCalculator::SettingsChange change = calculator_.SetSettings(settings);
  if (!change.mode && !change.format) return false;
  entries_.ForEach(0, entries_.size(), [this, &change](Entry& entry) {
    if (change.mode) {
      entry.result = calculator_.Calculate(entry.line);
    } else {
      entry.result.value_text = calculator_.Format(entry.result.value);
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
    LineResult result = calculator_.Calculate(lines[k]);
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

Text CalculationSession::ResultLines(std::size_t first, std::size_t count,
                                     std::string_view line_break) const {
  Text out;
  std::size_t bytes = 0;
  entries_.ForEach(first, count, [&bytes, line_break](const Entry& entry) {
    bytes += entry.result.shown.size() + entry.result.value_text.size() + 1 + line_break.size();
  });
  out.reserve(bytes);
  entries_.ForEach(first, count, [&out, line_break](const Entry& entry) {
    AppendResultLine(entry.result, out);
    out += line_break;
  });
  return out;
}

}  // namespace orlinde
