#include "gui/common/edit_adapter.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "gui/common/box_text.h"
#include "text/codec.h"

namespace orlinde {

BoxEdit DifferingStretch(std::u16string_view former, std::u16string_view now, std::size_t at) {
  const DifferingRange range = FindDifferingRange(former, now);
  return {at + range.from, at + range.to,
          std::u16string(now.substr(range.from, range.to_now - range.from))};
}

EditAdapter::EditAdapter(CalculationSession& session, std::u16string line_break)
    : session_(session), line_break_(std::move(line_break)) {
  units_.Replace(0, 0, {line_break_.size()});
}

void EditAdapter::Split(std::u16string_view text, std::vector<Text>& lines,
                        std::vector<std::size_t>& lengths) const {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(line_break_, start);
    const std::u16string_view piece =
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos
                                                             : end - start);
    lines.push_back(Utf16ToText(piece));
    lengths.push_back(piece.size() + line_break_.size());
    if (end == std::u16string_view::npos) return;
    start = end + line_break_.size();
  }
}

std::u16string EditAdapter::ResultLines(std::size_t first, std::size_t count,
                                        std::vector<std::size_t>* lengths) const {
  std::u16string text;
  Text line;
  for (std::size_t i = first; i < first + count; ++i) {
    line.clear();
    AppendResultLine(session_.Result(i), line);
    // Converted line by line, which gives what converting the whole text would: no character
    // spans two lines.
    const std::size_t before = text.size();
    text += TextToUtf16(line);
    text += line_break_;
    if (lengths != nullptr) lengths->push_back(text.size() - before);
  }
  return text;
}

BoxEdit EditAdapter::InputEdited(std::size_t from, std::size_t removed, std::size_t added,
                                 std::size_t length, const ReadInput& read) {
  const std::size_t former_length = InputLength();
  if (from > former_length || removed > former_length - from ||
      length != former_length - removed + added) {
    return InputReplaced(read(0, length));
  }
  const std::size_t break_length = line_break_.size();
  // The pieces the edit touched: from the one it starts in to the one it ends in, and the one
  // after that too when it ends inside a line break, which joins the two.
  const auto [first, into_first] = units_.FindBySum(from);
  auto [last, into_last] = units_.FindBySum(from + removed);
  if (into_last > units_[last] - break_length) ++last;
  const std::size_t start = from - into_first;
  const std::size_t former_span = units_.SumBefore(last + 1) - start - break_length;
  const std::size_t span = former_span - removed + added;
  const std::u16string stretch = read(start, span);
  if (stretch.size() != span) return InputReplaced(read(0, length));

  std::vector<Text> lines;
  std::vector<std::size_t> lengths;
  Split(stretch, lines, lengths);
  const std::size_t pieces = units_.size();
  units_.Replace(first, last - first + 1, std::move(lengths));
  return ReplacePieces(first, last - first + 1, pieces, std::move(lines));
}

BoxEdit EditAdapter::InputEditedInSteps(std::size_t from, std::size_t removed, std::size_t added,
                                        std::size_t length, const ReadInput& read,
                                        std::size_t lines) {
  const std::size_t former_length = InputLength();
  if (from > former_length || removed > former_length - from ||
      length != former_length - removed + added) {
    return InputReplaced(read(0, length));
  }
  pending_ = PendingInsertion{from, added, length, read};
  return FollowStep(from, removed, lines);
}

BoxEdit EditAdapter::Continue(std::size_t lines) {
  if (!pending_) return {};
  return FollowStep(pending_->at, 0, lines);
}

BoxEdit EditAdapter::FollowStep(std::size_t from, std::size_t removed, std::size_t lines) {
  PendingInsertion pending = std::move(*pending_);
  pending_.reset();
  // The characters that make up `lines` lines, or all that are left; read in growing pieces, so
  // that finding the end of a step costs about the step.
  std::size_t take = pending.left;
  std::u16string ahead;
  const std::size_t first_want = lines > (std::size_t{1} << 20) ? pending.left : lines * 32 + 32;
  for (std::size_t want = first_want;; want *= 2) {
    ahead = pending.read(pending.at, std::min(want, pending.left));
    std::size_t breaks = 0;
    std::size_t end = 0;
    for (std::size_t at = 0; breaks < lines;) {
      const std::size_t found = ahead.find(line_break_, at);
      if (found == std::u16string::npos) break;
      at = end = found + line_break_.size();
      ++breaks;
    }
    if (breaks >= lines && lines > 0) {
      take = end;
      break;
    }
    if (ahead.size() >= pending.left) break;
  }
  const std::size_t later = pending.left - take;
  // The box as it would be with only the characters followed so far: the ones not yet followed,
  // [at + take, at + left), left out.
  const std::size_t cut = pending.at + take;
  const ReadInput read = pending.read;
  const auto without_later = [read, cut, later](std::size_t start, std::size_t count) {
    std::u16string text;
    if (start < cut) text = read(start, std::min(count, cut - start));
    if (start + count > cut) {
      const std::size_t from_cut = std::max(start, cut);
      text += read(from_cut + later, start + count - from_cut);
    }
    return text;
  };
  BoxEdit edit =
      InputEdited(from, removed, take, pending.length - later, ReadInput(without_later));
  if (later > 0) pending_ = PendingInsertion{cut, later, pending.length, pending.read};
  return edit;
}

BoxEdit EditAdapter::InputReplaced(std::u16string_view input) {
  pending_.reset();
  std::vector<Text> lines;
  std::vector<std::size_t> lengths;
  Split(input, lines, lengths);
  const std::size_t pieces = units_.size();
  units_.Replace(0, pieces, std::move(lengths));
  return ReplacePieces(0, pieces, pieces, std::move(lines));
}

BoxEdit EditAdapter::ReplacePieces(std::size_t first, std::size_t count, std::size_t pieces,
                                   std::vector<Text> lines) {
  // The session holds a line for every piece but a last empty one.
  std::size_t lines_replaced = count;
  if (first + count == pieces) {
    lines_replaced = session_.LineCount() - first;
    if (lines.back().empty()) lines.pop_back();
  }
  const std::size_t at = results_.SumBefore(first);
  const std::u16string former = ResultLines(first, lines_replaced, nullptr);
  const std::size_t lines_added = lines.size();
  session_.ReplaceLines(first, lines_replaced, std::move(lines));
  std::vector<std::size_t> lengths;
  lengths.reserve(lines_added);
  const std::u16string now = ResultLines(first, lines_added, &lengths);
  results_.Replace(first, lines_replaced, std::move(lengths));
  if (former == now) return {};
  BoxEdit edit = DifferingStretch(former, now, at);
  if (first + lines_added == session_.LineCount()) {
    // The changed lines are the last ones: the edit runs on to the end of the box, so that a box
    // leaves its caret at the end after it, where the results box keeps it.
    edit.text.append(now, edit.text.size() + (edit.from - at), std::u16string::npos);
    edit.to = at + former.size();
  }
  return edit;
}

BoxEdit EditAdapter::SettingsChanged(const Settings& settings) {
  if (settings == session_.settings() && !pending_) return {};
  const std::u16string former = ResultsText();
  // New settings do not wait for a long edit: the rest of its lines are followed first, and the
  // one edit returned brings the box from what it holds to the end.
  while (pending_) Continue(std::numeric_limits<std::size_t>::max());
  session_.SetSettings(settings);
  std::vector<std::size_t> lengths;
  lengths.reserve(session_.LineCount());
  const std::u16string now = ResultLines(0, session_.LineCount(), &lengths);
  results_.Replace(0, results_.size(), std::move(lengths));
  return DifferingStretch(former, now);
}

void EditAdapter::Resynchronise(std::u16string_view input) {
  pending_.reset();
  std::vector<Text> lines;
  std::vector<std::size_t> lengths;
  Split(input, lines, lengths);
  units_.Replace(0, units_.size(), std::move(lengths));
  lengths.clear();
  lengths.reserve(session_.LineCount());
  ResultLines(0, session_.LineCount(), &lengths);
  results_.Replace(0, results_.size(), std::move(lengths));
}

LinePlace EditAdapter::InputPlace(std::size_t position) const {
  if (pending_ && position > pending_->at) {
    const std::size_t after = pending_->at + pending_->left;
    position = position >= after ? position - pending_->left : pending_->at;
  }
  const auto [line, column] = units_.FindBySum(std::min(position, InputLength()));
  return {line, column};
}

LinePlace EditAdapter::ResultsPlace(std::size_t position) const {
  const auto [line, column] = results_.FindBySum(std::min(position, ResultsLength()));
  return {line, column};
}

BoxRange EditAdapter::ResultLineRange(std::size_t line) const {
  if (line >= results_.size()) return {ResultsLength(), ResultsLength()};
  const std::size_t from = results_.SumBefore(line);
  return {from, from + results_[line] - line_break_.size()};
}

std::u16string EditAdapter::ResultsText() const {
  return ResultLines(0, session_.LineCount(), nullptr);
}

}  // namespace orlinde
