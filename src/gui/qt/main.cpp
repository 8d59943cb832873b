// orlinde: the calculator's window. It runs until the window is closed and always ends with
// exit code 0.
#include <QApplication>

#include "gui/qt/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("orlinde"));
  QApplication::setApplicationVersion(QStringLiteral(ORLINDE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral(ORLINDE_APP_ID));
  // The window's calculation session sets the floating-point state when it is made, after the
  // toolkit is up and has loaded what it needs.
  orlinde::MainWindow window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  QApplication::exec();
  return 0;
}
