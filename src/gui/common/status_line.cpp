/*
 * Turns a session's per-line results into the status line's figures and the texts its menu copies.
 * StatusLineText and StatusCommandText both first clamp the selection to the session's lines
 * through Scope, then ask the session for a tally or its results over that span. So a selection
 * running past the end covers only the lines that exist.
 */
#include "gui/common/status_line.h"

#include <algorithm>
#include <string>

#include "text/codec.h"

namespace orlinde {

namespace {

// The lines the figures are taken over, within the session's.
LineSpan Scope(const CalculationSession& session, std::optional<LineSpan> selected) {
  const std::size_t lines = session.LineCount();
  if (!selected) return {0, lines};
  // Clamping first keeps lines - first from wrapping: with 10 lines, a selection {12, 3} gives
  // {10, 0}, and {8, 5} gives {8, 2}.
  const std::size_t first = std::min(selected->first, lines);
  return {first, std::min(selected->count, lines - first)};
}

}  // namespace

std::optional<LineSpan> SelectedLines(std::size_t start_line, std::size_t end_line,
                                      bool end_at_line_start, bool empty) {
  if (empty) return std::nullopt;
  // The ends may come in either order.
  if (end_line < start_line) std::swap(start_line, end_line);
  const std::size_t last = end_at_line_start && end_line > start_line ? end_line - 1 : end_line;
  return LineSpan{start_line, last - start_line + 1};
}

Text StatusLineText(const CalculationSession& session, std::optional<LineSpan> selected) {
  const LineSpan scope = Scope(session, selected);
  const Tally tally = session.TallyOf(scope.first, scope.count);
  std::string utf8;
  // The count shown is the clamped one, not the selection's own.
  if (selected) utf8 += "选中 " + std::to_string(scope.count) + " 行：";
  utf8 += "求和 ";
  const Text sum = session.FormatValue(tally.Sum());
  const Text average = session.FormatValue(tally.Average());
  // The values are digits, signs and «1.#INF»: the same bytes in either encoding.
  utf8.append(sum.data(), sum.size());
  utf8 += "　平均值 ";
  utf8.append(average.data(), average.size());
  utf8 += "　计数 " + std::to_string(tally.Count());
  return Utf8ToText(utf8);
}

std::string_view StatusCommandCaption(StatusCommand command) {
  switch (command) {
    case StatusCommand::kCopySum: return "复制求和";
    case StatusCommand::kCopyAverage: return "复制平均值";
    case StatusCommand::kCopyValues: return "复制全部数值";
  }
  return "";
}

Text StatusCommandText(const CalculationSession& session, std::optional<LineSpan> selected,
                       StatusCommand command, std::string_view line_break) {
  const LineSpan scope = Scope(session, selected);
  switch (command) {
    case StatusCommand::kCopySum:
      return session.FormatValue(session.TallyOf(scope.first, scope.count).Sum());
    case StatusCommand::kCopyAverage:
      return session.FormatValue(session.TallyOf(scope.first, scope.count).Average());
    case StatusCommand::kCopyValues: {
      Text values;
      // Lines that are not counted are skipped, and a break follows every value, the last
      // included; an empty span gives an empty text.
      session.ForEachResult(scope.first, scope.count, [&](const LineResult& result) {
        if (!result.counted) return;
        values += result.value_text;
        values += line_break;
      });
      return values;
    }
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace orlinde
