// The window's colours under light, dark and odd themes: the contrast arithmetic, the colours
// derived from a palette, and every caption measured on a picture of the shown window, also
// after the theme changes while the window is open.
#include "gui/qt/theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <memory>

#include "gui/common/window_services.h"
#include "gui/qt/main_window.h"
#include "window_shots.h"

namespace orlinde {
namespace {

// Qt's own light palette, which the window gets on a desktop without a theme.
QPalette LightPalette() { return QApplication::style()->standardPalette(); }

// A dark palette as GTK's Adwaita dark theme gives it.
QPalette DarkPalette() {
  QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    palette.setColor(group, QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xec));
    palette.setColor(group, QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
  }
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x5b, 0x5b, 0x5b));
  return palette;
}

// A theme whose window is mid-grey and whose own text colour does not read on it.
QPalette MidGreyPalette() {
  QPalette palette(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
  return palette;
}

// High contrast: white text on black.
QPalette BlackPalette() {
  QPalette palette{QColor(Qt::black), QColor(Qt::black)};
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Text, Qt::white);
  return palette;
}

// The colour rules themselves are tested on plain colours (colours_test.cpp); here, a palette
// comes through to them as the desktop set it: each role as a focused window shows it, and the
// text of a control the desktop gives no use to.
TEST(WindowColoursTest, APaletteIsReadRoleByRole) {
  for (const QPalette& palette : {LightPalette(), DarkPalette(), BlackPalette()}) {
    const ThemeColours theme = ThemeColoursOf(palette);
    const auto active = [&palette](QPalette::ColorRole role) {
      return ToRgb(palette.color(QPalette::Active, role));
    };
    EXPECT_EQ(theme.window, active(QPalette::Window));
    EXPECT_EQ(theme.window_text, active(QPalette::WindowText));
    EXPECT_EQ(theme.disabled_window_text,
              ToRgb(palette.color(QPalette::Disabled, QPalette::WindowText)));
    EXPECT_EQ(theme.base, active(QPalette::Base));
    EXPECT_EQ(theme.text, active(QPalette::Text));
    EXPECT_EQ(theme.button, active(QPalette::Button));
    EXPECT_EQ(theme.button_text, active(QPalette::ButtonText));
  }
  // A dark palette's own colours reach the boxes and labels unchanged.
  const QPalette dark = DarkPalette();
  const WindowColours colours = DeriveWindowColours(ThemeColoursOf(dark));
  EXPECT_EQ(ToQColor(colours.label), dark.color(QPalette::WindowText));
  EXPECT_EQ(ToQColor(colours.box_base), dark.color(QPalette::Base));
  EXPECT_EQ(ToQColor(colours.box_text), dark.color(QPalette::Text));
}

// A shown window with text in every box, measured on a picture of itself.
class WindowPicture {
 public:
  WindowPicture() {
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
    static_cast<QPlainTextEdit*>(window.ControlWidget(Control::编辑框1))->setPlainText("1+2");
    static_cast<QLineEdit*>(window.ControlWidget(Control::编辑框3))->setText("2");
    window.CalculateAll();
  }

  // Each caption's contrast, with the areas that fall short listed in `failures`.
  std::string Failures(const std::string& theme) {
    const QImage image = window.grab().toImage();
    const double ratio = window.devicePixelRatioF();
    std::string failures;
    for (const CaptionArea& caption : CaptionAreas(window)) {
      const Contrast contrast = MeasureContrast(image, DeviceArea(caption.area, ratio));
      if (contrast.ratio < kTextContrast) {
        failures += theme + " " + caption.name.toStdString() + ": " +
                    contrast.text.name().toStdString() + " on " +
                    contrast.background.name().toStdString() + " is " +
                    std::to_string(contrast.ratio) + "\n";
      }
    }
    return failures;
  }

  Contrast Measure(Control control) {
    const QImage image = window.grab().toImage();
    for (const CaptionArea& caption : CaptionAreas(window)) {
      if (caption.name == QString::fromUtf8(ControlName(control))) {
        return MeasureContrast(image, DeviceArea(caption.area, window.devicePixelRatioF()));
      }
    }
    return {};
  }

  MainWindow window;
  bool exposed = false;
};

void ExpectAllRead(const std::string& failures) { EXPECT_TRUE(failures.empty()) << failures; }

// Sets the application's palette for the life of the guard, as a change of desktop theme does.
class ThemeGuard {
 public:
  explicit ThemeGuard(const QPalette& palette) : before_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ThemeGuard() { QApplication::setPalette(before_); }

 private:
  QPalette before_;
};

TEST(WindowContrastTest, EveryCaptionReadsUnderEveryTheme) {
  struct Case {
    const char* theme;
    QPalette palette;
  };
  const Case cases[] = {
      {"light", LightPalette()},
      {"dark", DarkPalette()},
      {"mid-grey", MidGreyPalette()},
      {"black", BlackPalette()},
  };
  for (const Case& c : cases) {
    const ThemeGuard theme(c.palette);
    WindowPicture picture;
    ASSERT_TRUE(picture.exposed);
    ExpectAllRead(picture.Failures(c.theme));
  }
}

TEST(WindowContrastTest, ColoursFollowAThemeChangedWhileTheWindowIsOpen) {
  WindowPicture picture;
  ASSERT_TRUE(picture.exposed);
  QWidget* heading = picture.window.ControlWidget(Control::标签2);
  EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(Qt::black));
  {
    const ThemeGuard theme(DarkPalette());
    QApplication::processEvents();
    ExpectAllRead(picture.Failures("changed to dark"));
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0xee, 0xee, 0xec));
  }
  QApplication::processEvents();
  ExpectAllRead(picture.Failures("changed back to light"));
  EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(WindowContrastTest, TheLinkUnderTheMouseAndADisabledCheckBoxRead) {
  for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
    const ThemeGuard theme(palette);
    WindowPicture picture;
    ASSERT_TRUE(picture.exposed);
    QWidget* link = picture.window.ControlWidget(Control::超级链接框1);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(link, &enter);
    EXPECT_GE(picture.Measure(Control::超级链接框1).ratio, kTextContrast);
    picture.window.ControlWidget(Control::选择框1)->setEnabled(false);
    EXPECT_GE(picture.Measure(Control::选择框1).ratio, kTextContrast);
  }
}

TEST(WindowContrastTest, ThePicturesDigitsStandOutOnDarkThemes) {
  const ThemeGuard theme(DarkPalette());
  WindowPicture picture;
  ASSERT_TRUE(picture.exposed);
  QWidget* sign = picture.window.ControlWidget(Control::图片框1);
  const QRect area(sign->mapTo(&picture.window, QPoint(0, 0)), sign->size());
  const Contrast contrast = MeasureContrast(picture.window.grab().toImage(), area);
  EXPECT_GE(contrast.ratio, kTextContrast) << contrast.text.name().toStdString();
}

}  // namespace
}  // namespace orlinde
