#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "gui/common/control_table.h"
#include "gui/common/silence.h"
#include "gui/win32/accessible.h"
#include "gui/win32/dpi.h"
#include "gui/win32/main_window.h"
#include "gui/win32/text_box.h"

namespace orlinde {

namespace {

// The box's characters as UTF-8, whatever code page 936 holds of them, and back.
std::string Utf8Of(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::u16string Utf16Of(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::u16string text(static_cast<std::size_t>(std::max(units, 0)), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      units);
  return text;
}

std::u16string WholeText(HWND window) {
  const int length = std::max(GetWindowTextLengthW(window), 0);
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// The kept text has "\n" between lines, where a Windows box has "\r\n". Built anew in one pass,
// so that a million lines cost a million steps.
std::u16string Replaced(std::u16string_view text, std::u16string_view from,
                        std::u16string_view to) {
  std::u16string replaced;
  replaced.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found = text.find(from); found != std::u16string_view::npos;
       found = text.find(from, at)) {
    replaced.append(text, at, found - at);
    replaced.append(to);
    at = found + from.size();
  }
  replaced.append(text, at);
  return replaced;
}

}  // namespace

void MainWindow::KeepState(const std::filesystem::path& folder) {
  store_ = std::make_unique<StateStore>(folder);
  const StateStore::Loaded loaded = store_->Load();
  if (!loaded.warning.empty()) std::fprintf(stderr, "%s\n", loaded.warning.c_str());
  if (loaded.state) RestoreState(*loaded.state);
  // The store tells of a failed write on its own thread; the window hears of it on its own.
  const HWND window = window_;
  store_->SetFailureListener([window] { PostMessageW(window, kStateFailureMessage, 0, 0); });
  // A store that could not start saving says so at once.
  ShowStateFailure();
}

void MainWindow::RestoreState(const SavedState& state) {
  restoring_ = true;
  // The settings first, so that the text is calculated once, under them.
  SendMessageW(ControlWindow(Control::选择框2), BM_SETCHECK,
               state.scientific ? BST_CHECKED : BST_UNCHECKED, 0);
  {
    const Silence silence(silenced_, Index(Control::编辑框3));
    const std::u16string decimals = Utf16Of(state.decimals);
    SetWindowTextW(ControlWindow(Control::编辑框3),
                   reinterpret_cast<const wchar_t*>(decimals.c_str()));
  }
  SettingsChanged();
  if (state.on_top) {
    SendMessageW(ControlWindow(Control::选择框1), BM_SETCHECK, BST_CHECKED, 0);
    SetAlwaysOnTop(true);
  }
  if (state.width > 0 && state.height > 0) {
    // Kept at 96 DPI, shown at the window's; never below the starting size.
    const SIZE client{std::max(ScaleToDpi(state.width, dpi_), ScaleToDpi(kClientWidth, dpi_)),
                      std::max(ScaleToDpi(state.height, dpi_), ScaleToDpi(kClientHeight, dpi_))};
    const SIZE outer = OuterSizeOf(client, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CentreOnScreen();
  // Put in as a paste is, so that a long text comes in steps, but as no edit that undo would
  // take away: the box's history starts after it.
  const HWND input = ControlWindow(Control::编辑框1);
  const std::u16string text = Replaced(Utf16Of(state.input), u"\n", u"\r\n");
  SendMessageW(input, EM_SETSEL, 0, -1);
  SendMessageW(input, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(input, EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageW(input, EM_SETSEL, 0, 0);
  SendMessageW(input, EM_SCROLLCARET, 0, 0);
  restoring_ = false;
}

SavedState MainWindow::Snapshot() {
  SavedState state;
  state.input = TextBoxUtf8Lines(ControlWindow(Control::编辑框1));
  state.scientific = IsChecked(Control::选择框2);
  state.decimals = Utf8Of(WholeText(ControlWindow(Control::编辑框3)));
  state.on_top = IsChecked(Control::选择框1);
  // A maximised or minimised window keeps the size it has when restored, to come back to.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  RECT client{};
  GetClientRect(window_, &client);
  if ((IsZoomed(window_) || IsIconic(window_)) && GetWindowPlacement(window_, &placement)) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi_);
    const RECT& normal = placement.rcNormalPosition;
    client = {0, 0, (normal.right - normal.left) - (frame.right - frame.left),
              (normal.bottom - normal.top) - (frame.bottom - frame.top)};
  }
  state.width = MulDiv(client.right, 96, dpi_);
  state.height = MulDiv(client.bottom, 96, dpi_);
  return state;
}

void MainWindow::SaveState(bool wait) {
  if (window_ != nullptr) KillTimer(window_, kSaveStateTimer);
  if (!KeepsState()) return;
  store_->Save(Snapshot());
  if (wait) store_->Flush();
}

void MainWindow::StateChanged() {
  if (store_ == nullptr || restoring_ || window_ == nullptr) return;
  // Setting the timer again starts its second again.
  SetTimer(window_, kSaveStateTimer, kQuietMilliseconds, nullptr);
}

void MainWindow::ShowStateFailure() {
  if (store_ == nullptr) return;
  const std::optional<std::string> message = store_->TakeFailureMessage();
  if (!message) return;
  // Shown until the figures change; the store says it once for each run of failed writes.
  status_text_ = Utf16Of(*message);
  const HWND status = ControlWindow(Control::状态栏1);
  SetWindowTextW(status, reinterpret_cast<const wchar_t*>(status_text_.c_str()));
  NotifyValueChanged(status);
}

}  // namespace orlinde
