// The calculation session: settings and the input's lines in, each line's result out.
//
// A line's result depends only on the line and the settings (the mode and the decimals box's
// text), so the session keeps every line with its result and is told what changed: lines
// replaced, inserted or removed at a line number, or new settings. A new decimals text only
// re-formats the kept values; a new mode evaluates every line again. Nothing here knows about
// a toolkit or a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/chunked_sequence.h"
#include "eval/evaluator.h"
#include "text/text.h"

namespace orlinde {

// What the results depend on besides the lines.
struct Settings {
  bool scientific = false;
  // The decimals box's text as typed; an empty box means no rounding.
  Text decimals;

  bool operator==(const Settings&) const = default;
};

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

// One line's result: the shown expression, the value the line evaluates to, and that value
// written under the decimals.
struct LineResult {
  Text shown;
  double value = 0;
  Text value_text;
};

// The result of one line under the settings; the same line and settings always give the same
// result.
LineResult CalculateLine(std::string_view line, bool scientific, const ValueFormat& format,
                         Evaluator& evaluator);
LineResult CalculateLine(std::string_view line, const Settings& settings, Evaluator& evaluator);

// The result line «shown=value» and its line break, "\r\n", added to `out`.
void AppendResultLine(const LineResult& result, Text& out);

// Whether two results give the same result line.
bool SameResultLine(const LineResult& a, const LineResult& b);

// What an edit did to the result lines: lines [first, first + removed) gave way to
// [first, first + added), and every other result line is the same text as before, so a results
// box that held the results before needs only that stretch rewritten.
struct ResultsChange {
  std::size_t first = 0;
  std::size_t removed = 0;
  std::size_t added = 0;

  bool operator==(const ResultsChange&) const = default;
};

class CalculationSession {
 public:
  explicit CalculationSession(Evaluator& evaluator);

  const Settings& settings() const { return settings_; }
  // A new mode evaluates every line again; new decimals re-format the kept values. Returns
  // whether any result may have changed: false when the mode is the same and the decimals text
  // writes values as the former one did («2» and «02»).
  bool SetSettings(const Settings& settings);

  // Lines [first, first + count) give way to `lines`; the results of the lines after them move
  // along unchanged. Out-of-range numbers are clamped. Only lines that differ from the ones they
  // replace are evaluated (a line's result depends on nothing else), and the change returned
  // leaves out the result lines at either end that came out the same.
  ResultsChange ReplaceLines(std::size_t first, std::size_t count, std::vector<Text> lines);
  ResultsChange InsertLines(std::size_t at, std::vector<Text> lines) {
    return ReplaceLines(at, 0, std::move(lines));
  }
  ResultsChange RemoveLines(std::size_t first, std::size_t count) {
    return ReplaceLines(first, count, {});
  }
  // Every line anew, as when the whole input is calculated again.
  ResultsChange SetLines(std::vector<Text> lines) {
    return ReplaceLines(0, LineCount(), std::move(lines));
  }

  std::size_t LineCount() const { return entries_.size(); }
  const Text& Line(std::size_t i) const { return entries_[i].line; }
  const LineResult& Result(std::size_t i) const { return entries_[i].result; }

  // The result lines of lines [first, first + count), each ending in "\r\n".
  Text ResultLines(std::size_t first, std::size_t count) const;
  // The results box for the whole input.
  Text ResultsText() const { return ResultLines(0, LineCount()); }

 private:
  struct Entry {
    Text line;
    LineResult result;
  };

  Evaluator& evaluator_;
  Settings settings_;
  ValueFormat format_{""};
  ChunkedSequence<Entry> entries_;
};

}  // namespace orlinde
