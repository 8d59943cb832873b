// The window on the desktop: it keeps its one size and the user's text when a title bar asks
// to maximise it or make it full screen.
#include "gui/qt/desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <functional>

#include "gui/common/window_services.h"
#include "gui/qt/main_window.h"

namespace orlinde {
namespace {

TEST(DesktopTest, TheWindowKeepsItsSizeAndTextWhenAskedToGrow) {
  struct Case {
    const char* request;
    std::function<void(MainWindow&)> ask;
  };
  // A client-side title bar asks through the native window; the widget's own call is the same
  // request.
  const Case cases[] = {
      {"maximise", [](MainWindow& window) { window.windowHandle()->showMaximized(); }},
      {"full screen", [](MainWindow& window) { window.windowHandle()->showFullScreen(); }},
      {"maximise the widget", [](MainWindow& window) { window.showMaximized(); }},
  };
  for (const Case& c : cases) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* input = static_cast<QPlainTextEdit*>(window.ControlWidget(Control::编辑框1));
    QTest::keyClicks(input, QStringLiteral("1+2"));
    bool grew = false;
    QMetaObject::Connection watch = QObject::connect(
        window.windowHandle(), &QWindow::widthChanged,
        [&](int width) { grew = grew || width > MainWindow::kClientSize.width(); });
    c.ask(window);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return window.windowHandle()->windowStates() == Qt::WindowNoState &&
                 window.size() == MainWindow::kClientSize &&
                 window.maximumSize() == MainWindow::kClientSize;
        },
        3000))
        << c.request << ": " << window.width() << "x" << window.height() << " state "
        << window.windowHandle()->windowStates();
    QObject::disconnect(watch);
    // The platform did make the window large for a moment: the way back was really taken.
    EXPECT_TRUE(grew) << c.request;
    EXPECT_TRUE(window.isVisible()) << c.request;
    EXPECT_EQ(window.minimumSize(), MainWindow::kClientSize) << c.request;
    EXPECT_EQ(input->toPlainText(), QStringLiteral("1+2")) << c.request;
  }
}

TEST(DesktopTest, TheOnTopBoxIsLeftAloneWhereThePlatformKeepsWindowsOnTop) {
  MainWindow window;
  QWidget* on_top = window.ControlWidget(Control::选择框1);
  EXPECT_TRUE(on_top->isEnabled());
  EXPECT_TRUE(on_top->toolTip().isEmpty());
  EXPECT_FALSE(OnTopUnavailableText().isEmpty());
}

}  // namespace
}  // namespace orlinde
