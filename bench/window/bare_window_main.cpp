// orlinde-bare-window [RESULTS_FILE]: the bare window of the benchmarks on its own, for
// measuring a real desktop against the calculator (bench/window/x11_check.sh): the same two
// boxes, where the results box starts with the text of RESULTS_FILE (UTF-8) and nothing follows
// what is typed or pasted into the input box.
#include <QApplication>
#include <QFile>
#include <QScreen>

#include "window/bare_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orlinde::bench::BareWindow window;
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    window.results->setPlainText(QString::fromUtf8(file.readAll()));
  }
  // Where the calculator puts itself, so that the same clicks reach the same box.
  if (const QScreen* screen = window.screen()) {
    const QRect area = screen->geometry();
    window.move(area.x() + (area.width() - 428) / 2, area.y() + (area.height() - 367) / 2);
  }
  window.show();
  window.input->setFocus();
  return QApplication::exec();
}
