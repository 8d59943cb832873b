#include <algorithm>
#include <iterator>
#include <string>

#include "gui/win32/accessible.h"
#include "gui/win32/main_window.h"
#include "text/codec.h"

namespace orlinde {

MainWindow::KnownSelection MainWindow::SelectionOf(HWND box) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

LinePlace MainWindow::PlaceInBox(Control box, std::size_t position) {
  if (box == Control::编辑框1) return adapter_.InputPlace(position);
  if (!results_changed_elsewhere_) return adapter_.ResultsPlace(position);
  // The results box holds what someone typed into it, which the adapter does not know: its line
  // breaks are counted, which only this rare state costs.
  const HWND results = ControlWindow(Control::编辑框2);
  const int length = std::max(GetWindowTextLengthW(results), 0);
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  const int got = GetWindowTextW(results, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(std::min(static_cast<std::size_t>(std::max(got, 0)), position));
  LinePlace place;
  std::size_t line_start = 0;
  for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
       at = text.find(u"\r\n", at + 2)) {
    ++place.line;
    line_start = at + 2;
  }
  place.column = text.size() - line_start;
  return place;
}

std::optional<LineSpan> MainWindow::SelectedLineSpan() {
  const KnownSelection selection = SelectionOf(ControlWindow(selection_box_));
  if (selection.start == selection.end) return std::nullopt;
  const LinePlace first = PlaceInBox(selection_box_, selection.start);
  const LinePlace last = PlaceInBox(selection_box_, selection.end);
  return SelectedLines(first.line, last.line, last.column == 0, false);
}

void MainWindow::UpdateStatus() {
  std::u16string text = TextToUtf16(StatusLineText(session_, SelectedLineSpan()));
  if (text == status_text_) return;
  status_text_ = std::move(text);
  const HWND status = ControlWindow(Control::状态栏1);
  SetWindowTextW(status, reinterpret_cast<const wchar_t*>(status_text_.c_str()));
  NotifyValueChanged(status);
}

namespace {

// Where the caret of a selection is: at the end that moved, or at the selection's end when both
// or neither did (the box gives the ends in order, not which one is the caret's).
std::size_t CaretOf(DWORD start_before, DWORD end_before, DWORD start, DWORD end) {
  if (start == end || (start != start_before && end == end_before)) return start;
  return end;
}

}  // namespace

void MainWindow::AfterRecalculation() {
  // The program's own edits moved the boxes' carets; that is no selection of the user's.
  const KnownSelection input = SelectionOf(ControlWindow(Control::编辑框1));
  input_caret_ =
      CaretOf(known_input_selection_.start, known_input_selection_.end, input.start, input.end);
  known_input_selection_ = input;
  known_results_selection_ = SelectionOf(ControlWindow(Control::编辑框2));
  UpdateStatus();
  FollowInputLine();
}

void MainWindow::SelectionMayHaveChanged(Control box) {
  // The program's own changes are followed once they are done.
  if (silenced_[Index(box)]) return;
  KnownSelection& known =
      box == Control::编辑框1 ? known_input_selection_ : known_results_selection_;
  const KnownSelection now = SelectionOf(ControlWindow(box));
  if (now == known) return;
  // A caret that only moves selects nothing; a selection made, changed or dropped makes this box
  // the one the figures follow.
  const bool selects = known.start != known.end || now.start != now.end;
  if (box == Control::编辑框1) {
    input_caret_ = CaretOf(known.start, known.end, now.start, now.end);
  } else if (mark_) {
    // A box may draw its selection at once rather than when painted, over the mark.
    const RECT mark = MarkRect();
    InvalidateRect(ControlWindow(Control::编辑框2), &mark, TRUE);
  }
  known = now;
  if (selects) {
    selection_box_ = box;
    UpdateStatus();
  }
  // The caret went to another line: its result comes into view.
  if (box == Control::编辑框1 && adapter_.InputPlace(input_caret_).line != followed_line_) {
    FollowInputLine();
  }
}

HMENU MainWindow::MakeStatusMenu() {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  UINT_PTR item = 1;
  for (const StatusCommand command : kStatusCommands) {
    const std::u16string caption = TextToUtf16(Utf8ToText(StatusCommandCaption(command)));
    AppendMenuW(menu, MF_STRING, item++, reinterpret_cast<const wchar_t*>(caption.c_str()));
  }
  return menu;
}

void MainWindow::ShowStatusMenu(LPARAM where) {
  POINT at{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) {
    // From the keyboard: under the line's left end.
    RECT rect{};
    GetWindowRect(ControlWindow(Control::状态栏1), &rect);
    at = {rect.left, rect.bottom};
  }
  const HMENU menu = MakeStatusMenu();
  if (menu == nullptr) return;
  const auto chosen = static_cast<std::size_t>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN, at.x,
                     at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen >= 1 && chosen <= std::size(kStatusCommands)) {
    RunStatusCommand(kStatusCommands[chosen - 1]);
  }
}

void MainWindow::RunStatusCommand(StatusCommand command) {
  SetClipboardText(StatusCommandText(session_, SelectedLineSpan(), command, kBoxLineBreak));
}

}  // namespace orlinde
