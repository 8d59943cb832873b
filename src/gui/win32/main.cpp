// orlinde.exe: the calculator's window on Windows, which keeps its text and settings in
// %LOCALAPPDATA%\Orlinde across runs. It runs until the window is closed and then ends with exit
// code 0.
#include <windows.h>

#include "gui/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  // The window's calculation session sets the floating-point state when it is made.
  const std::unique_ptr<orlinde::MainWindow> window = orlinde::MainWindow::Create(instance);
  if (window == nullptr) return 1;
  // What was typed before comes back, and what is typed now is kept.
  window->KeepState(orlinde::DefaultStateFolder());
  window->Show(show_command);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window->PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
