// orlinde-desktop-probe: the desktop tests' view from inside the window on a real display.
//
//   orlinde-desktop-probe show FOLDER [--maximise] [--hold SECONDS]
//     Starts exactly as orlinde does (platform, translations, window), types into the boxes,
//     optionally asks the platform to maximise the window, and writes FOLDER/report.txt (what it
//     found, and where each caption lies) and FOLDER/grab.png (the window drawn by itself). Then
//     it stays up for SECONDS (default 30) so that the test can take screenshots.
//   orlinde-desktop-probe measure IMAGE REPORT X Y
//     Measures each caption of REPORT in IMAGE, whose window area starts at X, Y; prints one line
//     per caption and ends with status 1 when any caption reads below 4.5:1.
//   orlinde-desktop-probe locate IMAGE PART
//     Prints where the picture PART lies in IMAGE ("X Y"), or ends with status 1.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>

#include "gui/common/window_services.h"
#include "gui/qt/artwork.h"
#include "gui/qt/launch.h"
#include "gui/qt/main_window.h"
#include "gui/qt/theme.h"
#include "window_shots.h"

namespace orlinde {
namespace {

QString OneLine(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\\n")); }

QStringList ContextMenuTexts(QPlainTextEdit* box) {
  const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  return texts;
}

int Show(int argc, char** argv) {
  const QString folder = QString::fromLocal8Bit(argv[2]);
  bool maximise = false;
  int hold_seconds = 30;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--maximise") == 0) maximise = true;
    if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) hold_seconds = std::atoi(argv[++i]);
  }
  const auto application = StartApplication(argc, argv);
  if (!application) return 1;
  InstallToolkitTranslations(QLocale::system());

  MainWindow window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 10000)) {
    std::fprintf(stderr, "orlinde-desktop-probe: the window was never shown\n");
    return 1;
  }
  auto* input = static_cast<QPlainTextEdit*>(window.ControlWidget(Control::编辑框1));
  auto* results = static_cast<QPlainTextEdit*>(window.ControlWidget(Control::编辑框2));
  auto* decimals = static_cast<QLineEdit*>(window.ControlWidget(Control::编辑框3));
  // Text goes in as a paste would: a compositor without a keyboard (weston without a screen)
  // leaves Qt's Wayland input method without a seat, where simulated keys crash the toolkit.
  input->setFocus();
  input->insertPlainText(QStringLiteral("1+2"));
  decimals->insert(QStringLiteral("2"));
  QTest::qWait(300);

  QString maximised;
  if (maximise) {
    // Maximised, the window takes what the desktop offers and lays its controls out in it;
    // made normal again, it goes back to its starting size.
    window.windowHandle()->showMaximized();
    const bool grew = QTest::qWaitFor(
        [&] { return window.width() > MainWindow::kClientSize.width(); }, 5000);
    // Typing makes the window draw and hand its next picture to the display, which is where a
    // compositor that disagrees with the window's size would end the program.
    input->moveCursor(QTextCursor::End);
    input->insertPlainText(QStringLiteral("\n3*4"));
    QTest::qWait(1000);
    const QSize large = window.size();
    const bool filled = window.ControlWidget(Control::编辑框1)->geometry().right() ==
                        window.width() - 2;
    window.showNormal();
    const bool back =
        QTest::qWaitFor([&] { return window.size() == MainWindow::kClientSize; }, 5000);
    maximised = QStringLiteral("%1 %2 %3")
                    .arg(grew ? QStringLiteral("grew") : QStringLiteral("stayed"))
                    .arg(filled ? QStringLiteral("filled") : QStringLiteral("unfilled"))
                    .arg(back ? QStringLiteral("back") : QStringLiteral("stuck"));
    std::fprintf(stderr, "maximised to %dx%d\n", large.width(), large.height());
  }
  QTest::qWait(200);

  const double ratio = window.devicePixelRatioF();
  window.grab().save(folder + QStringLiteral("/grab.png"));
  QFile file(folder + QStringLiteral("/report.txt"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream report(&file);
  const QPoint origin = window.mapToGlobal(QPoint(0, 0));
  const QSize screen = window.screen()->geometry().size();
  report << "platform " << QGuiApplication::platformName() << "\n";
  report << "ratio " << ratio << "\n";
  report << "window " << window.winId() << "\n";
  report << "position " << qRound(origin.x() * ratio) << " " << qRound(origin.y() * ratio) << "\n";
  report << "screen " << qRound(screen.width() * ratio) << " " << qRound(screen.height() * ratio)
         << "\n";
  report << "size " << window.width() << " " << window.height() << "\n";
  QWidget* on_top = window.ControlWidget(Control::选择框1);
  report << "on_top " << (on_top->isEnabled() ? "enabled" : "disabled") << "\n";
  report << "on_top_tip " << OneLine(on_top->toolTip()) << "\n";
  report << "menu " << ContextMenuTexts(input).join(QLatin1Char('|')) << "\n";
  report << "font " << QFontInfo(input->font()).family() << "\n";
  report << "theme "
         << (IsLightBackground(ToRgb(window.palette().color(QPalette::Window))) ? "light" : "dark")
         << "\n";
  const QPalette tip = QToolTip::palette();
  report << "tooltip_contrast "
         << QString::number(
                ContrastRatio(ToRgb(tip.color(QPalette::ToolTipText)), ToRgb(tip.color(QPalette::ToolTipBase))),
                'f', 2)
         << "\n";
  report << "input " << OneLine(input->toPlainText()) << "\n";
  report << "results " << OneLine(results->toPlainText()) << "\n";
  if (maximise) report << "maximised " << maximised << "\n";
  for (const CaptionArea& caption : CaptionAreas(window)) {
    const QRect area = DeviceArea(caption.area, ratio);
    report << "caption " << caption.name << " " << area.x() << " " << area.y() << " "
           << area.width() << " " << area.height() << "\n";
  }
  report << "ready\n";
  file.close();

  QTimer::singleShot(hold_seconds * 1000, qApp, &QCoreApplication::quit);
  QApplication::exec();
  return 0;
}

int Measure(char** argv) {
  const QImage image(QString::fromLocal8Bit(argv[2]));
  QFile file(QString::fromLocal8Bit(argv[3]));
  if (image.isNull() || !file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "orlinde-desktop-probe: cannot read %s or %s\n", argv[2], argv[3]);
    return 2;
  }
  const QPoint offset(std::atoi(argv[4]), std::atoi(argv[5]));
  int unreadable = 0;
  int captions = 0;
  QTextStream lines(&file);
  while (!lines.atEnd()) {
    const QStringList words = lines.readLine().split(QLatin1Char(' '));
    if (words.size() != 6 || words[0] != QStringLiteral("caption")) continue;
    const QRect area(words[2].toInt() + offset.x(), words[3].toInt() + offset.y(), words[4].toInt(),
                     words[5].toInt());
    const Contrast contrast = MeasureContrast(image, area);
    ++captions;
    const bool reads = contrast.ratio >= kTextContrast;
    if (!reads) ++unreadable;
    std::printf("%s %.2f %s on %s%s\n", words[1].toUtf8().constData(), contrast.ratio,
                contrast.text.name().toLatin1().constData(),
                contrast.background.name().toLatin1().constData(), reads ? "" : " UNREADABLE");
  }
  return captions > 0 && unreadable == 0 ? 0 : 1;
}

// Where PART lies in IMAGE: the first place where PART's top row matches and then all of it,
// but for a few pixels (a text caret may blink between the two pictures).
int Locate(char** argv) {
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
  const QImage part = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || part.isNull()) return 2;
  const int row = 2;
  for (int y = 0; y + part.height() <= image.height(); ++y) {
    for (int x = 0; x + part.width() <= image.width(); ++x) {
      bool same = true;
      for (int i = 0; i < part.width() && same; ++i) {
        same = image.pixel(x + i, y + row) == part.pixel(i, row);
      }
      if (!same) continue;
      long differing = 0;
      for (int j = 0; j < part.height(); ++j) {
        for (int i = 0; i < part.width(); ++i) {
          differing += image.pixel(x + i, y + j) != part.pixel(i, j);
        }
      }
      if (differing * 100 < static_cast<long>(part.width()) * part.height()) {
        std::printf("%d %d\n", x, y);
        return 0;
      }
    }
  }
  return 1;
}

}  // namespace
}  // namespace orlinde

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "show") == 0) return orlinde::Show(argc, argv);
  if (argc == 6 && std::strcmp(argv[1], "measure") == 0) {
    return orlinde::Measure(argv);
  }
  if (argc == 4 && std::strcmp(argv[1], "locate") == 0) return orlinde::Locate(argv);
  std::fprintf(stderr,
               "usage: orlinde-desktop-probe show FOLDER [--maximise] [--hold SECONDS]\n"
               "       orlinde-desktop-probe measure IMAGE REPORT X Y\n"
               "       orlinde-desktop-probe locate IMAGE PART\n");
  return 2;
}
