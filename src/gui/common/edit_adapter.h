// Keeps a results box in step with an input box through the calculation session, edit by edit.
//
// Both boxes are seen as their characters (UTF-16), lines joined by the box's line break. Told
// that characters [from, from + removed) of the input box gave way to `added` others, the adapter
// reads back only the lines the edit touched, gives the session those lines in place of the
// former ones, and says which stretch of the results box to rewrite with what. It keeps no copy
// of either box: only the length of each input line and of each result line. Applying every edit
// it returns to a results box that held its results leaves the box holding what the full
// recalculation (CalculateAll) writes: one result line, with its line break, for every line of
// the input, a last empty piece of the input being no line.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calc/chunked_sequence.h"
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

// An edit of a box in figures: characters [from, from + removed) gave way to `added` others.
struct EditFigures {
  std::size_t from = 0;
  std::size_t removed = 0;
  std::size_t added = 0;

  bool operator==(const EditFigures&) const = default;
};

// Where a character of a box lies: on which line, as the session numbers them, and how many
// characters into it.
struct LinePlace {
  std::size_t line = 0;
  std::size_t column = 0;

  bool operator==(const LinePlace&) const = default;
};

// Characters [from, to) of a box.
struct BoxRange {
  std::size_t from = 0;
  std::size_t to = 0;

  bool operator==(const BoxRange&) const = default;
};

class EditAdapter {
 public:
  // Characters [from, from + count) of the input box as it is now.
  using ReadInput = std::function<std::u16string(std::size_t from, std::size_t count)>;

  // The session holds no lines yet, and both boxes are empty.
  EditAdapter(CalculationSession& session, std::u16string line_break);

  // Characters [from, from + removed) of the input box gave way to `added` characters, and the box
  // now holds `length` characters. When the figures do not fit the box as the adapter knows it
  // (an edit the window could not follow), the whole box is read again.
  BoxEdit InputEdited(std::size_t from, std::size_t removed, std::size_t added, std::size_t length,
                      const ReadInput& read);

  // The same for an edit that may bring many lines, followed in steps so that a window can paint
  // between them: this first step follows the removal and the first `lines` lines that came in,
  // and each Continue the next ones, until Pending() is false. Meanwhile the results box holds the
  // results of the lines followed so far in their places. The input box must not change while
  // steps are pending: a window that sees it change calls InputReplaced, which ends them.
  BoxEdit InputEditedInSteps(std::size_t from, std::size_t removed, std::size_t added,
                             std::size_t length, const ReadInput& read, std::size_t lines);
  bool Pending() const { return pending_.has_value(); }
  BoxEdit Continue(std::size_t lines);

  // The input box now holds `input`, whatever it held before; only the lines that differ are
  // evaluated again.
  BoxEdit InputReplaced(std::u16string_view input);

  // The mode or the decimals box changed.
  BoxEdit SettingsChanged(const Settings& settings);

  // The session was given the lines of `input` by someone else (the full recalculation), and the
  // results box holds its results: later edits start from there.
  void Resynchronise(std::u16string_view input);

  std::size_t InputLength() const { return units_.Total() - line_break_.size(); }
  // The input line that character `position` of the input box lies on; the empty piece after a
  // last line break is the line after the last. While a long edit is followed in steps, its
  // characters not followed yet count as lying at the start of the first line not followed, and
  // the lines after them are numbered as the session numbers them, without those lines.
  LinePlace InputPlace(std::size_t position) const;
  // The result line that character `position` of the results box lies on, as the edits so far
  // make the box; the end of the box is the line after the last.
  LinePlace ResultsPlace(std::size_t position) const;
  // Where result line `line` lies in the results box, without its line break; a line past the
  // last one lies, empty, at the end of the box.
  BoxRange ResultLineRange(std::size_t line) const;
  // The results box's whole text, as the edits so far make it, and its length.
  std::u16string ResultsText() const;
  std::size_t ResultsLength() const { return results_.Total(); }

 private:
  // The pieces of `text` between line breaks, as the session's lines, and their lengths with a
  // line break each.
  void Split(std::u16string_view text, std::vector<Text>& lines,
             std::vector<std::size_t>& lengths) const;
  // The result lines [first, first + count) of the session, each with its line break, and their
  // lengths.
  std::u16string ResultLines(std::size_t first, std::size_t count,
                             std::vector<std::size_t>* lengths) const;
  // Pieces [first, first + count) of the `pieces` the input had gave way to `lines`.
  BoxEdit ReplacePieces(std::size_t first, std::size_t count, std::size_t pieces,
                        std::vector<Text> lines);

  // The characters of a long edit that came in and are not followed yet: [at, at + left) of the
  // input box, which holds `length` characters.
  struct PendingInsertion {
    std::size_t at = 0;
    std::size_t left = 0;
    std::size_t length = 0;
    ReadInput read;
  };
  // Follows characters [from, from + removed) giving way to the first characters of the pending
  // insertion, as many as make `lines` lines.
  BoxEdit FollowStep(std::size_t from, std::size_t removed, std::size_t lines);

  CalculationSession& session_;
  std::optional<PendingInsertion> pending_;
  std::u16string line_break_;
  // Every piece of the input between line breaks (a last empty one too), each as long as its
  // characters and a line break, the last one's included; an empty box is one empty piece.
  ChunkedSequence<std::size_t, ItemAsSize> units_;
  // Every result line, as long as its characters and its line break.
  ChunkedSequence<std::size_t, ItemAsSize> results_;
};

// The edit that turns `former` into `now`: the stretch between their common head and tail,
// which never cuts a surrogate pair, placed at `at`.
BoxEdit DifferingStretch(std::u16string_view former, std::u16string_view now, std::size_t at = 0);

}  // namespace orlinde
