/*
 * Turns each whole new input text into one replacement of the changed session lines plus one edit
 * of the results box. InputChanged compares against the stored input_ to find the changed lines,
 * reads their old results, replaces them in the session, then reads the new results. It narrows
 * that difference to a stretch placed where those lines start, a place found through offsets_.
 * offsets_ keeps each result line's length in box characters, and input_line_breaks_ keeps the
 * break count FindLineChange needs on the next call.
 */
#include "gui/common/incremental_results.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/common/line_change.h"
#include "gui/common/window_services.h"
#include "text/codec.h"

namespace orlinde {

IncrementalResults::IncrementalResults(CalculationSession& session) : session_(session) {}

BoxEdit DifferingStretch(std::u16string_view former, std::u16string_view now, std::size_t at) {
  const std::size_t shorter = std::min(former.size(), now.size());
  std::size_t head = 0;
  while (head < shorter && former[head] == now[head]) ++head;
  std::size_t tail = 0;
  // The tail stops at shorter - head, so head and tail never overlap: former "ab\r\n" and now
  // "axb\r\n" give head 1, tail 3 and the edit {1, 1, "x"}.
  while (tail < shorter - head && former[former.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  return {at + head, at + former.size() - tail,
          std::u16string(now.substr(head, now.size() - tail - head))};
}

std::u16string IncrementalResults::ResultLines(std::size_t first, std::size_t count,
                                               std::vector<std::size_t>* lengths) const {
  std::u16string text;
  Text line;
  for (std::size_t i = first; i < first + count; ++i) {
    line.clear();
    AppendResultLine(session_.Result(i), line);
    line += kBoxLineBreak;
    // Each result line ends in "\r\n", so no character spans two of them and they convert one by
    // one exactly as the whole text would.
    const std::u16string converted = TextToUtf16(line);
    if (lengths != nullptr) lengths->push_back(converted.size());
    text += converted;
  }
  return text;
}

BoxEdit IncrementalResults::InputChanged(std::u16string input) {
  const LineChange<char16_t> change = FindLineChange<char16_t>(input_, input, input_line_breaks_);
  if (change.removed == 0 && change.added.empty()) {
    input_ = std::move(input);
    return {};
  }
  const std::size_t at = offsets_.Start(change.first);
  // This is read before ReplaceLines, while the session still holds the results of the lines being
  // removed.
  const std::u16string former = ResultLines(change.first, change.removed, nullptr);

  std::vector<Text> lines;
  lines.reserve(change.added.size());
  // The added lines are views into `input`, so they are converted before `input` is moved into
  // input_.
  for (const std::u16string_view line : change.added) lines.push_back(Utf16ToText(line));
  session_.ReplaceLines(change.first, change.removed, std::move(lines));

  std::vector<std::size_t> lengths;
  lengths.reserve(change.added.size());
  const std::u16string now = ResultLines(change.first, change.added.size(), &lengths);
  offsets_.Replace(change.first, change.removed, lengths);
  input_line_breaks_ = change.line_breaks;
  input_ = std::move(input);
  BoxEdit edit = DifferingStretch(former, now, at);
  if (change.first + change.added.size() == session_.LineCount()) {
    // The changed lines are the last ones: the edit runs on to the end of the box, so that a box
    // leaves its caret at the end after it, where the results box keeps it.
    edit.text.append(now, edit.text.size() + (edit.from - at), std::u16string::npos);
    edit.to = at + former.size();
  }
  return edit;
}

BoxEdit IncrementalResults::SettingsChanged(const Settings& settings) {
  if (settings == session_.settings()) return {};
  // This is taken before SetSettings, because ResultLines reads the session's current results.
  const std::u16string former = ResultsText();
  session_.SetSettings(settings);
  std::vector<std::size_t> lengths;
  lengths.reserve(session_.LineCount());
  const std::u16string now = ResultLines(0, session_.LineCount(), &lengths);
  offsets_.Clear();
  offsets_.Replace(0, 0, lengths);
  return DifferingStretch(former, now);
}

void IncrementalResults::Resynchronise(std::u16string input) {
  std::vector<std::size_t> lengths;
  lengths.reserve(session_.LineCount());
  // Only the lengths are wanted here; the text is dropped.
  ResultLines(0, session_.LineCount(), &lengths);
  offsets_.Clear();
  offsets_.Replace(0, 0, lengths);
  input_line_breaks_ = CountLineBreaks<char16_t>(input);
  input_ = std::move(input);
}

std::u16string IncrementalResults::ResultsText() const {
  // The text is rebuilt from the session on every call and is not kept.
  return ResultLines(0, session_.LineCount(), nullptr);
}

}  // namespace orlinde
