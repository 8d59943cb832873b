// orlinde: the calculator's window. It runs until the window is closed and then ends with exit
// code 0; --help and --version answer without a window, and where no window can open the
// program says why in one line and ends with status 1.
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "gui/qt/kept_state.h"
#include "gui/qt/launch.h"
#include "gui/qt/main_window.h"

int main(int argc, char** argv) {
  if (const auto answer = orlinde::AnswerWithoutWindow(argc, argv, ORLINDE_VERSION)) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
  const auto application = orlinde::StartApplication(argc, argv);
  if (!application) return 1;
  QApplication::setApplicationName(QStringLiteral("orlinde"));
  QApplication::setApplicationVersion(QStringLiteral(ORLINDE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(ORLINDE_APP_ID));
  orlinde::InstallToolkitTranslations(QLocale::system());
  // The window's calculation session sets the floating-point state when it is made, after the
  // toolkit is up and has loaded what it needs.
  orlinde::MainWindow window;
  // What was typed before comes back, and what is typed now is kept.
  orlinde::KeptState kept(window, orlinde::DefaultStateFolder());
  orlinde::CloseOnTerminationSignals(&window, [&window] { window.close(); });
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  QApplication::exec();
  return 0;
}
