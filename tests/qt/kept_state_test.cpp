// The window's text and settings kept across runs: put back at the next start, saved a second
// after the last change and at close, never by a second window, and a failed save said once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <memory>

#include "gui/qt/controls.h"
#include "gui/qt/kept_state.h"
#include "gui/qt/main_window.h"

namespace orlinde {
namespace {

// A window with its kept state, as the program makes them.
struct WindowRun {
  explicit WindowRun(const std::filesystem::path& folder) : kept(window, folder) {
    window.show();
    ready = QTest::qWaitForWindowExposed(&window);
  }
  QCheckBox* Check(Control control) {
    return static_cast<QCheckBox*>(window.ControlWidget(control));
  }
  QString StatusText() { return static_cast<QLabel*>(window.ControlWidget(Control::状态栏1))->text(); }

  MainWindow window;
  KeptState kept;
  bool ready = false;
};

std::filesystem::path FolderIn(const QTemporaryDir& dir) {
  return std::filesystem::path(dir.path().toStdString()) / "orlinde";
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KeptState, TextModeDecimalsOnTopAndSizeComeBackAtTheNextStart) {
  QTemporaryDir dir;
  const auto folder = FolderIn(dir);
  {
    WindowRun first(folder);
    ASSERT_TRUE(first.ready);
    first.window.InputBox()->setFocus();
    QTest::keyClicks(first.window.InputBox(), QStringLiteral("1/3"));
    QTest::keyClick(first.window.InputBox(), Qt::Key_Return);
    QTest::keyClicks(first.window.InputBox(), QStringLiteral("sqrt(16)"));
    // Characters beyond code page 936 are kept too.
    first.window.InputBox()->insertPlainText(QStringLiteral("·✓😀"));
    QTest::mouseClick(first.Check(Control::选择框2), Qt::LeftButton);
    first.window.DecimalsBoxWidget()->setText(QStringLiteral("2"));
    QTest::mouseClick(first.Check(Control::选择框1), Qt::LeftButton);
    first.window.resize(600, 500);
    first.window.close();  // as Esc, Alt+F4 or the close button do
  }
  WindowRun second(folder);
  ASSERT_TRUE(second.ready);
  EXPECT_EQ(second.window.InputBox()->toPlainText(), QStringLiteral("1/3\nsqrt(16)·✓😀"));
  EXPECT_TRUE(second.Check(Control::选择框2)->isChecked());
  EXPECT_TRUE(second.Check(Control::选择框1)->isChecked());
  EXPECT_TRUE(second.window.always_on_top());
  EXPECT_EQ(second.window.DecimalsBoxWidget()->text(), QStringLiteral("2"));
  EXPECT_EQ(second.window.size(), QSize(600, 500));
  EXPECT_EQ(second.window.ResultsBox()->toPlainText(), QStringLiteral("1/3=0.33\nsqrt(16)=4.00\n"));
  // The restored text is where the history starts: undo takes nothing away.
  EXPECT_FALSE(second.window.InputBox()->document()->isUndoAvailable());
  EXPECT_EQ(second.StatusText(), QStringLiteral("求和 4.33　平均值 2.17　计数 2"));
}

TEST(KeptState, SavedASecondAfterTheLastChangeWithoutClosing) {
  QTemporaryDir dir;
  const auto folder = FolderIn(dir);
  WindowRun run(folder);
  ASSERT_TRUE(run.ready);
  run.window.InputBox()->setFocus();
  QTest::keyClicks(run.window.InputBox(), QStringLiteral("7*6"));
  EXPECT_FALSE(std::filesystem::exists(folder / "state"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(folder / "state"); },
                              KeptState::kQuietMs + 1500));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto state = ParseState(FileText(folder / "state"));
        return state && state->input == "7*6";
      },
      2000));
}

// A snapshot taken while the window runs is read a few thousand lines at a time; it must come
// out as the whole text would, and start again when the text changes in between.
TEST(KeptState, ASnapshotTakenInStepsIsTheWholeTextAsItWasLast) {
  QTemporaryDir dir;
  const auto folder = FolderIn(dir);
  WindowRun run(folder);
  ASSERT_TRUE(run.ready);
  QString text;
  for (int i = 0; i < 3 * KeptState::kLinesPerStep + 7; ++i) {
    text += QStringLiteral("%1+½\u00A0").arg(i) + (i % 5 == 0 ? QString() : QStringLiteral("\n"));
  }
  run.window.InputBox()->setPlainText(text);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.kept.TakingSnapshot(); }, KeptState::kQuietMs + 2000));
  run.window.InputBox()->moveCursor(QTextCursor::End);
  run.window.InputBox()->insertPlainText(QStringLiteral("\nlast"));
  const std::string expected = run.kept.Snapshot().input;
  ASSERT_TRUE(expected.ends_with("\nlast"));
  // The snapshot under way when the text changed is never written.
  bool other_text_written = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto state = ParseState(FileText(folder / "state"));
        other_text_written = other_text_written || (state && state->input != expected);
        return state && state->input == expected;
      },
      2 * KeptState::kQuietMs + 3000));
  EXPECT_FALSE(other_text_written);
}

TEST(KeptState, ASecondWindowStartsEmptyAndNeverWritesOverTheFirst) {
  QTemporaryDir dir;
  const auto folder = FolderIn(dir);
  auto first = std::make_unique<WindowRun>(folder);
  ASSERT_TRUE(first->ready);
  first->window.InputBox()->setPlainText(QStringLiteral("1+1"));
  first->kept.SaveNow(true);
  {
    WindowRun second(folder);
    EXPECT_FALSE(second.kept.OwnsState());
    EXPECT_EQ(second.window.InputBox()->toPlainText(), QString());
    second.window.InputBox()->setPlainText(QStringLiteral("2+2"));
    second.kept.SaveNow(true);
    second.window.close();
  }
  EXPECT_EQ(ParseState(FileText(folder / "state"))->input, "1+1");
  first.reset();
  WindowRun third(folder);
  EXPECT_EQ(third.window.InputBox()->toPlainText(), QStringLiteral("1+1"));
}

TEST(KeptState, ADamagedFileIsSetAsideAndTheWindowStartsEmpty) {
  QTemporaryDir dir;
  const auto folder = FolderIn(dir);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "state", std::ios::binary) << "orlinde-state 1\nscientific=maybe\n";
  WindowRun run(folder);
  ASSERT_TRUE(run.ready);
  EXPECT_EQ(run.window.InputBox()->toPlainText(), QString());
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("state.damaged")) {
      ++aside;
      EXPECT_EQ(FileText(entry.path()), "orlinde-state 1\nscientific=maybe\n");
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST(KeptState, AFolderThatCannotBeWrittenIsSaidOnceInTheStatusLine) {
  QTemporaryDir dir;
  // A file where the folder should be stops every write, root's too.
  const auto folder = FolderIn(dir);
  std::ofstream(folder) << "not a folder";
  WindowRun run(folder);
  ASSERT_TRUE(run.ready);
  run.window.InputBox()->setPlainText(QStringLiteral("5"));
  run.kept.SaveNow(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.StatusText().startsWith(QStringLiteral("无法保存")); },
                              3000))
      << run.StatusText().toStdString();
  // The window goes on: the next edit shows the figures again, and the same failure is not
  // said a second time.
  run.window.InputBox()->setPlainText(QStringLiteral("5\n6"));
  run.kept.SaveNow(true);
  QTest::qWait(200);
  EXPECT_EQ(run.StatusText(), QStringLiteral("求和 11　平均值 5.5　计数 2"));
  EXPECT_EQ(FileText(folder), "not a folder");
}

}  // namespace
}  // namespace orlinde
