#include "gui/win32/main_window.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "gui/common/box_text.h"
#include "gui/common/calculate_all.h"
#include "gui/common/silence.h"
#include "gui/win32/text_box.h"
#include "text/codec.h"

namespace orlinde {

namespace {

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A window's whole text as it holds it.
std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)), u'\0');
  if (length > 0) {
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  return text;
}

void ReplaceInEdit(HWND edit, std::size_t from, std::size_t to, const std::u16string& text,
                   bool undoable) {
  SendMessageW(edit, EM_SETSEL, from, static_cast<LPARAM>(to));
  SendMessageW(edit, EM_REPLACESEL, undoable ? TRUE : FALSE, reinterpret_cast<LPARAM>(Wide(text)));
}

EditFigures FiguresOf(const BoxEdit& edit) {
  return {edit.from, edit.to - edit.from, edit.text.size()};
}

void PutCaretAtEnd(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

}  // namespace

void MainWindow::RaiseTextChanged(Control box) {
  if (box == Control::编辑框1) InputChanged();
  if (box == Control::编辑框3) SettingsChanged();
}

void MainWindow::NormaliseDecimalsBox() {
  const Text text = GetBoxText(Control::编辑框3);
  const Text normalised = DecimalsBoxNormalise(text);
  if (normalised == text) return;
  const HWND box = ControlWindow(Control::编辑框3);
  DWORD start = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  SetBoxText(Control::编辑框3, normalised);
  SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(start));
}

Settings MainWindow::ReadSettings() {
  return {IsChecked(Control::选择框2), GetBoxText(Control::编辑框3)};
}

void MainWindow::TextBoxChanged(Control box, std::optional<EditFigures> figures) {
  if (box == Control::编辑框1) {
    known_edit_ = figures;
    RaiseTextChanged(box);
  } else if (box == Control::编辑框2) {
    results_changed_elsewhere_ = true;
    // What someone types there are no results of the input's lines.
    SetMark(std::nullopt);
  }
}

void MainWindow::InputChanged() {
  ++recalculations_;
  FollowInputEdit();
  AfterRecalculation();
  StateChanged();
}

void MainWindow::FollowInputEdit() {
  const HWND input = ControlWindow(Control::编辑框1);
  const auto length = static_cast<std::size_t>(std::max(GetWindowTextLengthW(input), 0));
  // Each change comes with its figures, unless the box could not tell them; then the texts are
  // compared.
  std::optional<EditFigures> edit = std::exchange(known_edit_, std::nullopt);
  // An edit while a long one is still being followed: the box is no longer what its figures
  // describe, so it is read whole.
  if (adapter_.Pending()) edit.reset();
  if (!edit) {
    ++texts_compared_;
    ApplyResultsEdit(adapter_.InputReplaced(WindowText(input)));
    return;
  }
  const auto read = [input](std::size_t from, std::size_t count) {
    return TextBoxRange(input, from, count);
  };
  // What fits into a step is followed at once; more (a paste of many lines) a step at a time,
  // with the window painting between steps.
  constexpr std::size_t kLongEdit = 50000;
  if (edit->added < kLongEdit) {
    ApplyResultsEdit(adapter_.InputEdited(edit->from, edit->removed, edit->added, length, read));
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  ApplyResultsEdit(adapter_.InputEditedInSteps(edit->from, edit->removed, edit->added, length, read,
                                               step_lines_));
  AdaptStep(std::chrono::steady_clock::now() - start);
  if (adapter_.Pending()) SetTimer(window_, kContinueInputTimer, 0, nullptr);
}

void MainWindow::ContinueInputEdit() {
  KillTimer(window_, kContinueInputTimer);
  if (!adapter_.Pending()) return;
  const auto start = std::chrono::steady_clock::now();
  ApplyResultsEdit(adapter_.Continue(step_lines_));
  AdaptStep(std::chrono::steady_clock::now() - start);
  AfterRecalculation();
  // A timer's message comes after the paint messages, so the window paints before the next step.
  if (adapter_.Pending()) SetTimer(window_, kContinueInputTimer, 0, nullptr);
}

void MainWindow::AdaptStep(std::chrono::steady_clock::duration took) {
  constexpr double kStepSeconds = 0.25;
  const double seconds = std::max(std::chrono::duration<double>(took).count(), 1e-3);
  const double lines = static_cast<double>(step_lines_) * kStepSeconds / seconds;
  step_lines_ = static_cast<std::size_t>(std::clamp(lines, 1000.0, 1000000.0));
}

void MainWindow::SettingsChanged() {
  ++recalculations_;
  ApplyResultsEdit(adapter_.SettingsChanged(ReadSettings()));
  AfterRecalculation();
  StateChanged();
}

void MainWindow::CalculateAll() {
  ++recalculations_;
  orlinde::CalculateAll(*this, session_);
  adapter_.Resynchronise(WindowText(ControlWindow(Control::编辑框1)));
  // The full recalculation of an empty input reads no settings, so the session may hold older
  // ones; it takes the current ones here, once, rather than on every later key. With no lines
  // there is no result to change.
  if (const Settings settings = ReadSettings(); !(settings == session_.settings())) {
    ApplyResultsEdit(adapter_.SettingsChanged(settings));
  }
  AfterRecalculation();
}

void MainWindow::ApplyResultsEdit(const BoxEdit& edit) {
  const HWND results = ControlWindow(Control::编辑框2);
  // The results stay where they were scrolled to, however the edit moved them; the result of the
  // input's current line is brought into view after the recalculation.
  const auto top = SendMessageW(results, EM_GETFIRSTVISIBLELINE, 0, 0);
  if (results_changed_elsewhere_) {
    RewriteResults();
  } else {
    bool in_step = true;
    {
      const Silence silence(silenced_, Index(Control::编辑框2));
      const auto length = static_cast<std::size_t>(GetWindowTextLengthW(results));
      // Without moving the caret or the scrolled place, as a replacement of the selection would.
      if (!edit.Empty()) ReplaceTextBoxRange(results, edit.from, edit.to, edit.text);
      // A box that does not hold what the edits make of it (it changed a character it was
      // given) is written whole.
      in_step = static_cast<std::size_t>(GetWindowTextLengthW(results)) == adapter_.ResultsLength();
      // The caret goes to the end, unless an edit that ran to the end left it there already:
      // each move of it costs a walk over the box's lines, in Wine's edit control at least.
      if (in_step && (edit.Empty() || edit.to != length)) {
        const int end = GetWindowTextLengthW(results);
        SendMessageW(results, EM_SETSEL, static_cast<WPARAM>(end), end);
      }
    }
    if (!in_step) RewriteResults();
  }
  const auto now = SendMessageW(results, EM_GETFIRSTVISIBLELINE, 0, 0);
  if (now != top) SendMessageW(results, EM_LINESCROLL, 0, top - now);
}

void MainWindow::RewriteResults() {
  const HWND results = ControlWindow(Control::编辑框2);
  const Silence silence(silenced_, Index(Control::编辑框2));
  ReplaceInEdit(results, 0, static_cast<std::size_t>(GetWindowTextLengthW(results)),
                adapter_.ResultsText(), false);
  PutCaretAtEnd(results);
  results_changed_elsewhere_ = false;
}

HWND MainWindow::EditWindow(Control box) const {
  if (box != Control::编辑框1 && box != Control::编辑框2 && box != Control::编辑框3) return nullptr;
  return ControlWindow(box);
}

Text MainWindow::GetBoxText(Control box) {
  const HWND edit = EditWindow(box);
  return edit == nullptr ? Text() : Utf16ToText(WindowText(edit));
}

void MainWindow::SetBoxText(Control box, const Text& text) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  {
    const Silence silence(silenced_, Index(box));
    // Only the stretch that differs is replaced, as one edit that Ctrl+Z takes back: the about
    // text goes in front of the input, and CE takes it all. The box keeps a single undo, which
    // it would join to the one before when they touch (an undo that put text back at the same
    // place), so the old one is dropped first and this edit is undone on its own.
    const BoxEdit change = DifferingStretch(WindowText(edit), TextToUtf16(text));
    if (!change.Empty()) {
      SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
      ReplaceInEdit(edit, change.from, change.to, change.text, true);
    }
    // A box given a whole new text starts at its beginning, as after any text set by program.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    if (box == Control::编辑框1) known_edit_ = FiguresOf(change);
  }
  if (box == Control::编辑框2) results_changed_elsewhere_ = true;
  RaiseTextChanged(box);
}

void MainWindow::ReplaceBoxText(Control box, Text text) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  {
    const Silence silence(silenced_, Index(box));
    const BoxEdit change = DifferingStretch(WindowText(edit), TextToUtf16(text));
    if (!change.Empty()) ReplaceInEdit(edit, change.from, change.to, change.text, false);
    // No undo brings the former text back, even where nothing differed.
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    PutCaretAtEnd(edit);
    if (box == Control::编辑框1) known_edit_ = FiguresOf(change);
  }
  if (box == Control::编辑框2) results_changed_elsewhere_ = false;
  RaiseTextChanged(box);
}

bool MainWindow::IsChecked(Control box) {
  if (box != Control::选择框1 && box != Control::选择框2) return false;
  return SendMessageW(ControlWindow(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetBoxSelection(Control box, int start, int length) {
  const HWND edit = EditWindow(box);
  if (edit == nullptr) return;
  const std::u16string text = WindowText(edit);
  const long long end = static_cast<long long>(start) + std::max(length, 0);
  const std::size_t from = BoxIndexOfTextOffset(text, start);
  const std::size_t to = BoxIndexOfTextOffset(text, end);
  SendMessageW(edit, EM_SETSEL, from, static_cast<LPARAM>(to));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

}  // namespace orlinde
