// The choice of platform from the environment, the answers that need no window, and the
// toolkit's translations for the user's language.
#include "gui/qt/platform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <memory>

#include "gui/qt/launch.h"
#include "gui/qt/start_up.h"

namespace orlinde {
namespace {

// The table fixes the order of choice: the user's QT_QPA_PLATFORM or -platform wins, then X11 when
// its display and plugin are there, then Wayland, else nothing. With both displays set, "xcb" is
// chosen, so the window runs through XWayland; with both set but no X11 plugin, "wayland" is
// chosen.
TEST(PlatformChoiceTest, UsersChoiceThenX11ThenWayland) {
  using Kind = PlatformChoice::Kind;
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    Kind kind;
    const char* platform;
  };
  DisplayEnvironment both;
  both.display = ":0";
  both.wayland_display = "wayland-0";
  DisplayEnvironment wayland_only;
  wayland_only.wayland_display = "wayland-0";
  DisplayEnvironment x11_only;
  x11_only.display = ":0";
  DisplayEnvironment none;
  // with copies a base environment, lets the lambda change the copy and returns it, so the four
  // bases stay as built for later cases.
  const auto with = [](DisplayEnvironment environment, auto change) {
    change(environment);
    return environment;
  };
  const Case cases[] = {
      {"X11 and Wayland: X11 (XWayland)", both, Kind::kX11, "xcb"},
      {"X11 only", x11_only, Kind::kX11, "xcb"},
      {"Wayland only", wayland_only, Kind::kWayland, "wayland"},
      {"a handed-down Wayland connection",
       with(none, [](DisplayEnvironment& e) { e.wayland_socket = true; }), Kind::kWayland,
       "wayland"},
      {"user's QT_QPA_PLATFORM=wayland",
       with(both, [](DisplayEnvironment& e) { e.qt_qpa_platform = "wayland"; }), Kind::kUsers, ""},
      {"user's QT_QPA_PLATFORM=offscreen without a display",
       with(none, [](DisplayEnvironment& e) { e.qt_qpa_platform = "offscreen"; }), Kind::kUsers,
       ""},
      {"user's -platform", with(both, [](DisplayEnvironment& e) { e.platform_argument = true; }),
       Kind::kUsers, ""},
      {"both, without the X11 plugin",
       with(both, [](DisplayEnvironment& e) { e.xcb_plugin = false; }), Kind::kWayland, "wayland"},
      {"Wayland only, without its plugin",
       with(wayland_only, [](DisplayEnvironment& e) { e.wayland_plugin = false; }), Kind::kNone,
       ""},
      {"X11 only, without its plugin",
       with(x11_only, [](DisplayEnvironment& e) { e.xcb_plugin = false; }), Kind::kNone, ""},
      {"no display", none, Kind::kNone, ""},
  };
  // An empty platform is expected both when the user chose and when nothing can run, so kind alone
  // tells these apart.
  for (const Case& c : cases) {
    const PlatformChoice choice = ChoosePlatform(c.environment);
    EXPECT_EQ(choice.kind, c.kind) << c.what;
    EXPECT_EQ(choice.platform, c.platform) << c.what;
    // A reason is given exactly when nothing can run, and it is one line.
    EXPECT_EQ(choice.reason.empty(), c.kind != Kind::kNone) << c.what;
    EXPECT_EQ(choice.reason.find('\n'), std::string::npos) << c.what;
  }
  // The reason must name what is missing: DISPLAY when no display is set, and qt6-wayland when
  // only Wayland is there without its plugin.
  EXPECT_NE(ChoosePlatform(none).reason.find("DISPLAY"), std::string::npos);
  EXPECT_NE(
      ChoosePlatform(with(wayland_only, [](DisplayEnvironment& e) { e.wayland_plugin = false; }))
          .reason.find("qt6-wayland"),
      std::string::npos);
}

TEST(PlatformChoiceTest, TheEnvironmentIsReadWithThePlatformArgument) {
  // These variables are set in the process environment, where ReadDisplayEnvironment reads them;
  // WAYLAND_SOCKET is unset so that wayland_socket must come out false.
  qputenv("DISPLAY", ":7");
  qputenv("WAYLAND_DISPLAY", "wayland-3");
  qunsetenv("WAYLAND_SOCKET");
  const char* plain[] = {"orlinde"};
  const DisplayEnvironment read = ReadDisplayEnvironment(1, plain);
  EXPECT_EQ(read.display, ":7");
  EXPECT_EQ(read.wayland_display, "wayland-3");
  EXPECT_FALSE(read.platform_argument);
  EXPECT_FALSE(read.wayland_socket);
  // The tests run on Qt's offscreen platform, from the same plugin folder as xcb.
  EXPECT_TRUE(read.xcb_plugin);
  const char* chosen[] = {"orlinde", "-platform", "xcb"};
  EXPECT_TRUE(ReadDisplayEnvironment(3, chosen).platform_argument);
  // The two-dash spelling also counts as the user's own platform argument.
  const char* dashed[] = {"orlinde", "--platform", "xcb"};
  EXPECT_TRUE(ReadDisplayEnvironment(3, dashed).platform_argument);
}

// Both Wayland names answer false; X11, offscreen and Windows all answer true.
TEST(PlatformChoiceTest, OnlyNativeWaylandCannotKeepAWindowOnTop) {
  EXPECT_TRUE(PlatformKeepsOnTop(u"xcb"));
  EXPECT_TRUE(PlatformKeepsOnTop(u"offscreen"));
  EXPECT_TRUE(PlatformKeepsOnTop(u"windows"));
  EXPECT_FALSE(PlatformKeepsOnTop(u"wayland"));
  EXPECT_FALSE(PlatformKeepsOnTop(u"wayland-egl"));
}

// Each case gives the arguments and how the printed answer must begin. With --version and --help
// together, help is printed; "-platform xcb" before --version does not stop the version answer;
// --helpful is not taken for --help, so the window opens.
TEST(LaunchTest, HelpAndVersionAnswerWithoutAWindow) {
  struct Case {
    std::vector<const char*> arguments;
    const char* starts;  // nullptr: the window opens
  };
  const Case cases[] = {
      {{"orlinde"}, nullptr},
      {{"orlinde", "--help"}, "Usage: orlinde"},
      {{"orlinde", "-h"}, "Usage: orlinde"},
      {{"orlinde", "--version"}, "orlinde 1.2.3\n"},
      {{"orlinde", "-platform", "xcb", "--version"}, "orlinde 1.2.3\n"},
      {{"orlinde", "--version", "--help"}, "Usage: orlinde"},
      {{"orlinde", "-platform", "xcb"}, nullptr},
      {{"orlinde", "--helpful"}, nullptr},
  };
  for (const Case& c : cases) {
    const auto answer =
        AnswerWithoutWindow(static_cast<int>(c.arguments.size()), c.arguments.data(), "1.2.3");
    // The last argument only labels a failing case.
    const std::string what = c.arguments.back();
    if (c.starts == nullptr) {
      EXPECT_FALSE(answer.has_value()) << what;
      continue;
    }
    ASSERT_TRUE(answer.has_value()) << what;
    // rfind with position 0 returns 0 only when the answer begins with the expected text.
    EXPECT_EQ(answer->rfind(c.starts, 0), 0u) << what << ": " << *answer;
    EXPECT_EQ(answer->back(), '\n') << what;
  }
}

// A throwaway plain-text box with some text yields its standard context menu, whose labels are in
// the toolkit's current language. The caller owns the returned menu, so the unique_ptr deletes it.
QStringList ContextMenuTexts() {
  QPlainTextEdit box;
  box.setPlainText(QStringLiteral("1+2"));
  const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Without the shortcut that follows a tab.
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  return texts;
}

// The English labels are checked first, so that a missing "&Undo" later can only come from the
// installed translations. After installing Chinese for China, the menu keeps its entry count and
// shows the Chinese labels instead.
TEST(LaunchTest, TheBoxesMenusFollowTheUsersLanguage) {
  const QStringList english = ContextMenuTexts();
  ASSERT_TRUE(english.contains(QStringLiteral("&Undo"))) << english.join('|').toStdString();
  ASSERT_TRUE(InstallToolkitTranslations(QLocale(QLocale::Chinese, QLocale::China)));
  const QStringList chinese = ContextMenuTexts();
  EXPECT_EQ(chinese.size(), english.size());
  for (const char* text : {"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "全选"}) {
    EXPECT_TRUE(chinese.contains(QString::fromUtf8(text)))
        << text << " in " << chinese.join('|').toStdString();
  }
  EXPECT_FALSE(chinese.contains(QStringLiteral("&Undo")));
}

TEST(LaunchTest, EnglishNeedsNoTranslation) {
  // Whatever this returns, the menu must still read in English afterwards.
  InstallToolkitTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(ContextMenuTexts().contains(QStringLiteral("&Undo")));
}

// The preferred names always come first, unchanged. In the second case "a" is left out and Droid
// Sans Fallback moves ahead of AR PL UMing CN; with nothing installed, only the preferred names
// remain.
TEST(FontTest, InstalledChineseFontsFollowThePreferredOnesSansSerifFirst) {
  struct Case {
    QStringList preferred, installed, chosen;
  };
  const Case cases[] = {
      {{"A Hei", "B"}, {}, {"A Hei", "B"}},
      {{"A"},
       {"AR PL UMing CN", "Droid Sans Fallback", "a"},
       {"A", "Droid Sans Fallback", "AR PL UMing CN"}},
      {{"A"},
       {"WenQuanYi Zen Hei", "Noto Serif CJK SC"},
       {"A", "WenQuanYi Zen Hei", "Noto Serif CJK SC"}},
      {{"A"}, {"文泉驿正黑", "AR PL KaitiM GB"}, {"A", "文泉驿正黑", "AR PL KaitiM GB"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseFontFamilies(c.preferred, c.installed), c.chosen)
        << c.installed.join('|').toStdString();
  }
}

TEST(FontTest, WithoutThePreferredFontsAnInstalledChineseFontIsUsed) {
  // These are the families the font database lists for Simplified Chinese; the test cannot say
  // anything without one.
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  ASSERT_FALSE(chinese.isEmpty()) << "no Chinese font is installed";
  QFont font;
  // Neither preferred name exists, so the font resolved at 12 pixels has to be one of the
  // installed Chinese families that follow them.
  font.setFamilies(ChooseFontFamilies(
      {QStringLiteral("No Such Font One"), QStringLiteral("No Such Font Two")}, chinese));
  font.setPixelSize(12);
  EXPECT_TRUE(chinese.contains(QFontInfo(font).family())) << QFontInfo(font).family().toStdString();
  // And the window's own choice is installed here.
  EXPECT_TRUE(chinese.contains(QFontInfo(ControlFont(12)).family()));
}

}  // namespace
}  // namespace orlinde
