// The calculation session: settings and the input's lines in, each line's result out.
//
// A line's result depends only on the line and the settings (the mode and the decimals box's
// text), so the session keeps every line with its result and is told what changed: lines
// replaced, inserted or removed at a line number, or new settings. A new decimals text only
// re-formats the kept values; a new mode evaluates every line again. Nothing here knows about
// a toolkit or a window.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "calc/chunked_sequence.h"
#include "calc/line_calculator.h"
#include "calc/settings.h"
#include "calc/tally.h"
#include "text/text.h"

namespace orlinde {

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
  // The session evaluates with an engine of its own, made here and kept for its life.
  explicit CalculationSession(std::size_t engine_heap_bytes = kEngineHeapBytes)
      : calculator_(Settings{}, engine_heap_bytes) {}

  const Settings& settings() const { return calculator_.settings(); }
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
  // Calls `visit` with the results of lines [first, first + count), in order.
  template <typename Visit>
  void ForEachResult(std::size_t first, std::size_t count, Visit visit) const {
    entries_.ForEach(first, count, [&visit](const Entry& entry) { visit(entry.result); });
  }

  // The result lines of lines [first, first + count), each followed by `line_break`.
  Text ResultLines(std::size_t first, std::size_t count, std::string_view line_break) const;
  // The results for the whole input, each line followed by `line_break`.
  Text ResultsText(std::string_view line_break) const {
    return ResultLines(0, LineCount(), line_break);
  }

  // The count and sum of the counted values of lines [first, first + count); each chunk of lines
  // keeps its own, so a tally of a million lines adds a thousand.
  Tally TallyOf(std::size_t first, std::size_t count) const {
    return entries_.SumOf(first, count);
  }
  // A value written as the results write them, under the current decimals.
  Text FormatValue(double value) const { return calculator_.Format(value); }

 private:
  struct Entry {
    Text line;
    LineResult result;
  };
  struct CountedValue {
    Tally operator()(const Entry& entry) const {
      Tally tally;
      if (entry.result.counted) tally.Add(entry.result.value);
      return tally;
    }
  };

  LineCalculator calculator_;
  ChunkedSequence<Entry, CountedValue> entries_;
};

}  // namespace orlinde
