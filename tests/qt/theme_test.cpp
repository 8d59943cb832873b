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

TEST(ContrastTest, RatiosOfKnownPairs) {
  struct Case {
    QColor a, b;
    double ratio;
  };
  const Case cases[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::black, 21.0},
      {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
      {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
      // The designed link colour on Qt's light window, and black on a dark window.
      {QColor(192, 192, 192), QColor(0xef, 0xef, 0xef), 1.58},
      {Qt::black, QColor(0x35, 0x35, 0x35), 1.71},
      {QColor(128, 224, 0), QColor(0xef, 0xef, 0xef), 1.45},
      {QColor(12, 34, 56), QColor(12, 34, 56), 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
  }
}

TEST(ContrastTest, ReadableColourKeepsTheHueAndMovesTheLeastLightness) {
  struct Case {
    QColor wanted, background;
    double minimum;
    bool kept;
  };
  const Case cases[] = {
      {QColor(192, 192, 192), QColor(0xef, 0xef, 0xef), 4.5, false},
      {QColor(128, 224, 0), QColor(0xef, 0xef, 0xef), 4.5, false},
      {QColor(192, 192, 192), QColor(0x35, 0x35, 0x35), 4.5, true},
      {QColor(128, 224, 0), QColor(0x35, 0x35, 0x35), 4.5, true},
      {Qt::black, QColor(0x35, 0x35, 0x35), 4.5, false},
      {Qt::black, Qt::white, 4.5, true},
      {QColor(0x1a, 0x73, 0xe8), QColor(0x35, 0x35, 0x35), 3.0, false},
      {QColor(0x60, 0x60, 0x60), QColor(0x80, 0x80, 0x80), 4.5, false},
      {QColor(200, 20, 20), QColor(190, 30, 30), 4.5, false},
  };
  for (const Case& c : cases) {
    const std::string what =
        c.wanted.name().toStdString() + " on " + c.background.name().toStdString();
    const QColor got = ReadableColour(c.wanted, c.background, c.minimum);
    EXPECT_GE(ContrastRatio(got, c.background), c.minimum) << what;
    if (c.kept) {
      EXPECT_EQ(got, c.wanted) << what;
      continue;
    }
    EXPECT_NE(got, c.wanted) << what;
    const QColor wanted = c.wanted.toHsl();
    const QColor hsl = got.toHsl();
    if (wanted.hslSaturation() > 0) {
      EXPECT_NEAR(hsl.hslHue(), wanted.hslHue(), 2) << what;
    } else {
      EXPECT_EQ(got.red(), got.green()) << what;  // a grey stays a grey
      EXPECT_EQ(got.green(), got.blue()) << what;
    }
    // One step of lightness back towards the wanted colour no longer reads.
    const int back = hsl.lightness() + (wanted.lightness() > hsl.lightness() ? 1 : -1);
    const QColor nearer = QColor::fromHsl(std::max(hsl.hslHue(), 0), hsl.hslSaturation(), back);
    EXPECT_LT(ContrastRatio(nearer, c.background), c.minimum) << what;
  }
}

TEST(WindowColoursTest, ALightPaletteKeepsTheDesignedColoursThatRead) {
  const WindowColours colours = DeriveWindowColours(LightPalette());
  EXPECT_EQ(colours.label, QColor(Qt::black));
  EXPECT_EQ(colours.box_base, QColor(Qt::white));
  EXPECT_EQ(colours.box_text, QColor(Qt::black));
  EXPECT_EQ(colours.picture_ink, QColor(DesignedColours::kPictureInk));
  // The designed link colours are light grey and light green: too pale for a light window.
  EXPECT_NE(colours.link, QColor(DesignedColours::kLink));
  EXPECT_NE(colours.link_hover, QColor(DesignedColours::kLinkHover));
  EXPECT_GE(ContrastRatio(colours.link, colours.background), kTextContrast);
  EXPECT_GE(ContrastRatio(colours.link_hover, colours.background), kTextContrast);
}

TEST(WindowColoursTest, ADarkPaletteGivesItsOwnTextAndBoxes) {
  const QPalette dark = DarkPalette();
  const WindowColours colours = DeriveWindowColours(dark);
  EXPECT_EQ(colours.label, dark.color(QPalette::WindowText));
  EXPECT_EQ(colours.box_base, dark.color(QPalette::Base));
  EXPECT_EQ(colours.box_text, dark.color(QPalette::Text));
  EXPECT_EQ(colours.link, QColor(DesignedColours::kLink));
  EXPECT_EQ(colours.link_hover, QColor(DesignedColours::kLinkHover));
  EXPECT_EQ(colours.picture_ink, colours.label);
  EXPECT_GE(ContrastRatio(colours.disabled_text, colours.background), kTextContrast);
  EXPECT_GE(ContrastRatio(colours.picture_accent, colours.background), kGraphicContrast);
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
