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

TEST(DesktopTest, TheWindowGrowsWhenMaximisedAndComesBackWithItsText) {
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
    QWidget* results = window.ControlWidget(Control::编辑框2);
    QTest::keyClicks(input, QStringLiteral("1+2"));
    c.ask(window);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.width() > MainWindow::kClientSize.width(); }, 3000))
        << c.request;
    // The boxes take the room: they reach the right edge less the margin they had.
    EXPECT_EQ(input->geometry().right(), window.width() - 2) << c.request;
    EXPECT_EQ(results->geometry().right(), window.width() - 2) << c.request;
    EXPECT_GT(input->height(), 144) << c.request;
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == MainWindow::kClientSize; }, 3000))
        << c.request << ": " << window.width() << "x" << window.height();
    EXPECT_EQ(input->geometry(), QRect(1, 32, 420, 144)) << c.request;
    EXPECT_TRUE(window.isVisible()) << c.request;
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
