// Keeps the calculation session and the results box in step with the input box, edit by edit.
//
// The input box's document reports each change as a position and the characters removed and
// added; the updater turns the changes since the last recalculation into the stretch of blocks
// they touched, gives the session the lines of those blocks in place of the former ones, and
// rewrites only the result lines that changed, as one edit that cannot be undone. The results
// box then holds what a full recalculation would put there, with the caret at its end, scrolled
// into view. When anything else changed the results box (a person typing into it), the next
// recalculation rewrites it whole.
#pragma once

#include <QMetaObject>
#include <cstddef>

#include "calc/session.h"
#include "gui/qt/input_lines.h"

class QPlainTextEdit;
class QTextDocument;

namespace orlinde {

class ResultsUpdater {
 public:
  // Both boxes and the session must outlive the updater. The session is taken to hold the
  // input's lines as they are now, and the results box its results.
  ResultsUpdater(QPlainTextEdit& input, QPlainTextEdit& results, CalculationSession& session);
  ~ResultsUpdater();
  ResultsUpdater(const ResultsUpdater&) = delete;
  ResultsUpdater& operator=(const ResultsUpdater&) = delete;

  // Brings the session up to the input's edits since the last recalculation and to `settings`,
  // and the results box up to the session.
  void Recalculate(const Settings& settings);

  // After the session and the results box were rebuilt from the whole input (the full
  // recalculation): the edits seen so far are in the session, and the results box is the
  // session's if its lines are.
  void TakeFullCalculation();

  // Whether the next recalculation may rewrite only the result lines that changed.
  bool results_in_step() const { return results_in_step_; }
  // How many times changes could not be placed among the blocks, so that every block was read
  // anew; never, as long as the document reports its changes as it should.
  int unplaced_changes() const { return unplaced_changes_; }

 private:
  // The stretch of the input's blocks changed since the last recalculation: blocks
  // [first, end) of the document now stand where `former` blocks stood.
  struct Pending {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t former = 0;
  };

  void OnInputChange(int position, int added);
  ResultsChange ApplyInputEdits();
  void RewriteResults();
  void EditResults(const ResultsChange& change);
  void CheckResultsInStep();
  std::size_t BlockAt(int position) const;
  std::vector<Text> ReadBlocks(std::size_t first, std::size_t end,
                               std::vector<std::uint32_t>& counts) const;

  QPlainTextEdit& input_;
  QPlainTextEdit& results_;
  QTextDocument& input_document_;
  QTextDocument& results_document_;
  CalculationSession& session_;

  BlockLineCounts blocks_;
  std::size_t known_blocks_ = 1;  // the input's block count after the last change seen
  bool has_pending_ = false;
  Pending pending_;

  int unplaced_changes_ = 0;
  bool results_in_step_ = true;
  bool writing_results_ = false;

  QMetaObject::Connection input_connection_;
  QMetaObject::Connection results_connection_;
};

}  // namespace orlinde
