#include "gui/qt/results_updater.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "gui/qt/box_text.h"

namespace orlinde {

namespace {

// Makes the document's changes ones that cannot be undone for the life of the guard. Turning the
// history off also empties it, so the box's undo never brings back a former result.
class NoUndo {
 public:
  explicit NoUndo(QTextDocument& document)
      : document_(document), was_(document.isUndoRedoEnabled()) {
    document_.setUndoRedoEnabled(false);
  }
  ~NoUndo() { document_.setUndoRedoEnabled(was_); }
  NoUndo(const NoUndo&) = delete;
  NoUndo& operator=(const NoUndo&) = delete;

 private:
  QTextDocument& document_;
  bool was_;
};

}  // namespace

ResultsUpdater::ResultsUpdater(QPlainTextEdit& input, QPlainTextEdit& results,
                               CalculationSession& session)
    : input_(input),
      results_(results),
      input_document_(*input.document()),
      results_document_(*results.document()),
      session_(session) {
  TakeFullCalculation();
  input_connection_ =
      QObject::connect(&input_document_, &QTextDocument::contentsChange,
                       [this](int position, int, int added) { OnInputChange(position, added); });
  results_connection_ =
      QObject::connect(&results_document_, &QTextDocument::contentsChange, [this] {
        if (!writing_results_) results_in_step_ = false;
      });
}

ResultsUpdater::~ResultsUpdater() {
  QObject::disconnect(input_connection_);
  QObject::disconnect(results_connection_);
}

std::size_t ResultsUpdater::BlockAt(int position) const {
  const int last = std::max(0, input_document_.characterCount() - 1);
  const QTextBlock block = input_document_.findBlock(std::clamp(position, 0, last));
  return block.isValid() ? static_cast<std::size_t>(block.blockNumber()) : 0;
}

// Qt reports a change after making it, with the position where it starts and the characters it
// added there (the characters it removed no longer exist). The blocks before the one holding the
// position and after the one holding its end are as they were, so the change put the blocks
// between them where as many blocks stood as the block count tells. A report may cover more than
// changed, and one edit may be reported in several steps; the stretches are joined until the next
// recalculation reads them.
void ResultsUpdater::OnInputChange(int position, int added) {
  const auto blocks = static_cast<std::ptrdiff_t>(input_document_.blockCount());
  const auto first = static_cast<std::ptrdiff_t>(BlockAt(position));
  const auto end = static_cast<std::ptrdiff_t>(BlockAt(static_cast<int>(std::min<qint64>(
                       qint64{position} + added, input_document_.characterCount())))) +
                   1;
  const std::ptrdiff_t grown = blocks - static_cast<std::ptrdiff_t>(known_blocks_);
  const std::ptrdiff_t former_end = end - grown;  // in the blocks as they were before the change
  known_blocks_ = static_cast<std::size_t>(blocks);
  if (former_end <= first) {
    // Not a change this reasoning can place: the next recalculation reads every block.
    ++unplaced_changes_;
    pending_ = {0, static_cast<std::size_t>(blocks), blocks_.blocks()};
    has_pending_ = true;
    return;
  }
  if (!has_pending_) {
    pending_ = {static_cast<std::size_t>(first), static_cast<std::size_t>(end),
                static_cast<std::size_t>(former_end - first)};
    has_pending_ = true;
    return;
  }
  // Both stretches in the blocks as they were before this change; the blocks that join the
  // earlier stretch were unchanged since the last recalculation, one former block each.
  const auto earlier_first = static_cast<std::ptrdiff_t>(pending_.first);
  const auto earlier_end = static_cast<std::ptrdiff_t>(pending_.end);
  const std::ptrdiff_t joined_first = std::min(earlier_first, first);
  const std::ptrdiff_t joined_end = std::max(earlier_end, former_end);
  pending_.former +=
      static_cast<std::size_t>((earlier_first - joined_first) + (joined_end - earlier_end));
  pending_.first = static_cast<std::size_t>(joined_first);
  pending_.end = static_cast<std::size_t>(joined_end + grown);
}

std::vector<Text> ResultsUpdater::ReadBlocks(std::size_t first, std::size_t end,
                                             std::vector<std::uint32_t>& counts) const {
  std::vector<Text> lines;
  lines.reserve(end - first);
  counts.reserve(end - first);
  QTextBlock block = input_document_.findBlockByNumber(static_cast<int>(first));
  for (std::size_t i = first; i < end && block.isValid(); ++i, block = block.next()) {
    counts.push_back(static_cast<std::uint32_t>(AppendBlockLines(block.text(), lines)));
  }
  return lines;
}

ResultsChange ResultsUpdater::ApplyInputEdits() {
  if (!has_pending_) return {};
  has_pending_ = false;
  Pending stretch = pending_;
  const auto blocks = static_cast<std::size_t>(input_document_.blockCount());
  // The blocks after the stretch are the former ones after it; if the counts do not say so,
  // every block is read anew rather than trusting them.
  if (stretch.end > blocks || stretch.first + stretch.former > blocks_.blocks() ||
      blocks - stretch.end != blocks_.blocks() - stretch.first - stretch.former) {
    ++unplaced_changes_;
    stretch = {0, blocks, blocks_.blocks()};
  }
  const std::size_t first_line = blocks_.LinesBefore(stretch.first);
  std::vector<std::uint32_t> counts;
  std::vector<Text> lines = ReadBlocks(stretch.first, stretch.end, counts);
  std::size_t replaced = blocks_.Replace(stretch.first, stretch.former, counts);
  if (stretch.end == blocks) {
    // The stretch holds the last block, whose empty last piece is no line; the session's lines
    // from the stretch on are all replaced, whether the former last piece counted or not.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    replaced = session_.LineCount() - std::min(first_line, session_.LineCount());
  }
  return session_.ReplaceLines(first_line, replaced, std::move(lines));
}

void ResultsUpdater::Recalculate(const Settings& settings) {
  // New settings first, so that the changed lines are evaluated only once.
  const bool every_result = session_.SetSettings(settings);
  const ResultsChange change = ApplyInputEdits();
  if (every_result || !results_in_step_) {
    RewriteResults();
  } else {
    EditResults(change);
  }
  QTextCursor end(&results_document_);
  end.movePosition(QTextCursor::End);
  results_.setTextCursor(end);
  results_.ensureCursorVisible();
}

void ResultsUpdater::TakeFullCalculation() {
  has_pending_ = false;
  std::vector<std::uint32_t> counts;
  counts.reserve(static_cast<std::size_t>(input_document_.blockCount()));
  for (QTextBlock block = input_document_.begin(); block.isValid(); block = block.next()) {
    counts.push_back(BlockLineCount(block.text()));
  }
  blocks_ = BlockLineCounts();
  blocks_.Replace(0, 0, counts);
  known_blocks_ = counts.size();
  CheckResultsInStep();
}

void ResultsUpdater::RewriteResults() {
  const QString text = TextToBoxString(session_.ResultsText("\n"));
  {
    const NoUndo no_undo(results_document_);
    writing_results_ = true;
    // Emptied and filled, which is faster than setPlainText.
    results_document_.clear();
    QTextCursor(&results_document_).insertText(text);
    writing_results_ = false;
  }
  CheckResultsInStep();
}

void ResultsUpdater::EditResults(const ResultsChange& change) {
  if (change.removed == 0 && change.added == 0) return;
  // Result line i is block i of the results box, and a last empty block follows the last line.
  const QTextBlock from = results_document_.findBlockByNumber(static_cast<int>(change.first));
  const QTextBlock to =
      results_document_.findBlockByNumber(static_cast<int>(change.first + change.removed));
  if (!from.isValid() || !to.isValid()) {
    RewriteResults();
    return;
  }
  const QString wanted = TextToBoxString(session_.ResultLines(change.first, change.added, "\n"));
  // Of those lines only what differs is edited: a key typed into a long line changes the end of
  // its result line, not the whole of it.
  QString current;
  for (QTextBlock block = from; block != to; block = block.next()) {
    current += block.text();
    current += u'\n';
  }
  const auto [first, last, last_wanted] = ChangedStretch(current, wanted);
  {
    const NoUndo no_undo(results_document_);
    writing_results_ = true;
    QTextCursor cursor(&results_document_);
    cursor.setPosition(from.position() + first);
    cursor.setPosition(from.position() + last, QTextCursor::KeepAnchor);
    if (last_wanted == first) {
      cursor.removeSelectedText();
    } else {
      cursor.insertText(wanted.mid(first, last_wanted - first));
    }
    writing_results_ = false;
  }
  CheckResultsInStep();
}

// The box's blocks are the result lines and a last empty block unless a result line itself holds
// a character the box breaks lines at; then only a whole rewrite keeps it right.
void ResultsUpdater::CheckResultsInStep() {
  results_in_step_ =
      static_cast<std::size_t>(results_document_.blockCount()) == session_.LineCount() + 1;
}

}  // namespace orlinde
