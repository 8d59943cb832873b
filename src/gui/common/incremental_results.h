// A results box kept in step with an input box through the calculation session, edit by edit.
// Told the input box's whole text after each change (as the box's characters, UTF-16, with
// "\r\n" line breaks), it gives the session one replacement of the lines that differ and says
// which stretch of the results box to rewrite, in the box's characters; told of new settings, it
// does the same for the result lines they changed. Applying every edit it returns to a box that
// held its results leaves the box holding what the full recalculation (CalculateAll) writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "gui/common/line_offsets.h"
#include "calc/session.h"

namespace orlinde {

// Characters [from, to) of a box give way to `text`.
struct BoxEdit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::u16string text;

  bool Empty() const { return from == to && text.empty(); }
  bool operator==(const BoxEdit&) const = default;
};

class IncrementalResults {
 public:
  // The session holds no lines yet, and the results box is empty.
  explicit IncrementalResults(CalculationSession& session);

  // The input box now holds `input`. When the changed lines are the last ones, the edit runs to
  // the end of the box.
  BoxEdit InputChanged(std::u16string input);

  // The mode or the decimals box changed.
  BoxEdit SettingsChanged(const Settings& settings);

  // The session was given the lines of `input` by someone else (the full recalculation), and the
  // results box holds its results: later edits start from there.
  void Resynchronise(std::u16string input);

  // The results box's whole text, as the edits so far make it.
  std::u16string ResultsText() const;
  // Its length in characters.
  std::size_t ResultsLength() const { return offsets_.total(); }

 private:
  // The result lines [first, first + count) of the session, as the box's characters, with the
  // length of each.
  std::u16string ResultLines(std::size_t first, std::size_t count,
                             std::vector<std::size_t>* lengths) const;

  CalculationSession& session_;
  std::u16string input_;
  std::size_t input_line_breaks_ = 0;
  LineOffsets offsets_;
};

// The edit that turns `former` into `now`: the stretch between their common head and tail.
BoxEdit DifferingStretch(std::u16string_view former, std::u16string_view now, std::size_t at = 0);

}  // namespace orlinde
