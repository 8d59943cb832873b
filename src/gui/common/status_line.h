// The status line under the results: the sum, the average and the count of the lines that have
// a value (a line counts when its expression is not empty and it evaluated), for the whole
// input or for the lines a selection touches, and the texts its menu copies.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/session.h"
#include "text/text.h"

namespace orlinde {

// Lines [first, first + count) of the input, which are also those of the results.
struct LineSpan {
  std::size_t first = 0;
  std::size_t count = 0;

  bool operator==(const LineSpan&) const = default;
};

// The lines a selection touches, given the lines its two ends lie on and whether its end lies at
// the very start of its line: a selection of whole lines ends there, and that line is not one it
// touches. An empty selection touches none.
std::optional<LineSpan> SelectedLines(std::size_t start_line, std::size_t end_line,
                                      bool end_at_line_start, bool empty);

// «求和 S　平均值 A　计数 N», with S and A written as the results write values under the
// decimals; with a selection, led by «选中 K 行：». Lines beyond the session's are not counted.
Text StatusLineText(const CalculationSession& session, std::optional<LineSpan> selected);

// The status line's menu, in its order.
enum class StatusCommand { kCopySum, kCopyAverage, kCopyValues };
inline constexpr StatusCommand kStatusCommands[] = {
    StatusCommand::kCopySum, StatusCommand::kCopyAverage, StatusCommand::kCopyValues};
// The menu item's caption, UTF-8.
std::string_view StatusCommandCaption(StatusCommand command);

// What a menu item puts on the clipboard: the sum or the average as the line shows it, or the
// values of the counted lines, one per line, each followed by `line_break`, ready to be pasted
// into a spreadsheet's column.
Text StatusCommandText(const CalculationSession& session, std::optional<LineSpan> selected,
                       StatusCommand command, std::string_view line_break);

}  // namespace orlinde
