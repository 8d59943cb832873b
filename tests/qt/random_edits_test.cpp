// Long random sequences of edits through the real widgets, as a person makes them: typing,
// Return and Shift+Return, Backspace and Delete across line joins, selections typed over, cut,
// pasted text with every kind of line break, input-method text, undo and redo, typing into the
// results box, the decimals box, the mode, the clear and calculate buttons and the about link.
// After every step the results box must hold, character for character, what a full
// recalculation of the input box gives under the same settings.
//
// The seed is fixed unless ORLINDE_TEST_SEED gives one; ORLINDE_TEST_STEPS sets the number of
// steps for a longer run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gui/common/calculate_all.h"
#include "gui/qt/box_text.h"
#include "gui/qt/controls.h"
#include "gui/qt/main_window.h"
#include "support/memory_window.h"
#include "support/random_edits.h"
#include "text/codec.h"

namespace orlinde {
namespace {

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoul(value, nullptr, 10);
}

// The pieces typed and pasted, the line breaks between pasted lines, and the keys typed one by
// one: the randomized tests' common alphabet.
using test_support::kBreaks;
using test_support::kPieces;
using test_support::kTyped;

class RandomEdits {
 public:
  explicit RandomEdits(unsigned long seed) : random_(seed) {
    window_.show();
    window_.activateWindow();
    active_ = QTest::qWaitForWindowActive(&window_);
  }

  bool active() const { return active_; }

  void Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      const int runs = window_.calculate_all_runs();
      typing_into_results_ = false;
      const std::string what = Step();
      log_.push_back(std::to_string(step) + ": " + what);
      if (log_.size() > 12) log_.pop_front();
      if (typing_into_results_) {
        results_typed_into_ = true;
      } else if (window_.calculate_all_runs() != runs) {
        results_typed_into_ = false;
      }
      Check(step, window_.calculate_all_runs() != runs);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  std::string Log() const {
    std::string all;
    for (const std::string& line : log_) all += line + "\n";
    return all;
  }

 private:
  std::size_t Pick(std::size_t n) { return random_.Pick(n); }
  bool OneIn(std::size_t n) { return random_.OneIn(n); }

  QPlainTextEdit* Input() { return window_.InputBox(); }
  QPlainTextEdit* Results() { return window_.ResultsBox(); }
  QLineEdit* Decimals() { return window_.findChild<QLineEdit*>(QStringLiteral("编辑框3")); }
  QWidget* Widget(Control control) { return window_.ControlWidget(control); }

  static QString FromUtf16(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
  }
  QString Piece() { return FromUtf16(kPieces[Pick(std::size(kPieces))]); }

  // A few lines of pieces, joined by any of the line breaks.
  QString Lines(std::size_t max_lines) {
    QString text;
    const std::size_t lines = 1 + Pick(max_lines);
    for (std::size_t line = 0; line < lines; ++line) {
      if (line > 0) text += FromUtf16(kBreaks[Pick(std::size(kBreaks))]);
      for (std::size_t n = Pick(6); n > 0; --n) text += Piece();
    }
    if (OneIn(4)) text += FromUtf16(kBreaks[Pick(std::size(kBreaks))]);
    return text;
  }

  void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
  }

  // A position in the input, or a selection between two, as a mouse click or drag leaves them.
  void PlaceCaret(bool select) {
    QTextCursor cursor = Input()->textCursor();
    const int end = Input()->document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(Pick(static_cast<std::size_t>(end) + 1)));
    if (select) {
      cursor.setPosition(static_cast<int>(Pick(static_cast<std::size_t>(end) + 1)),
                         QTextCursor::KeepAnchor);
    }
    Input()->setTextCursor(cursor);
  }

  // One edit of the input through one event, which recalculates once if it changed the text.
  // (An event may also edit the text back to what it was, typing "5" over a selected "5", or
  // show unfinished input-method text; then it may recalculate once too.)
  std::string InputEvent(const std::string& what, const std::function<void()>& act) {
    const QString before = Input()->toPlainText();
    const int runs = window_.calculate_all_runs();
    act();
    const int delta = window_.calculate_all_runs() - runs;
    EXPECT_LE(delta, 1) << what;
    if (Input()->toPlainText() != before) {
      EXPECT_EQ(delta, 1) << what;
    }
    return what;
  }

  std::string Step() {
    // Long inputs are cut back, so that the full recalculation after each step stays quick.
    const bool long_input = Input()->document()->characterCount() > 4000;
    std::size_t kind = Pick(200);
    if (long_input && kind < 110) kind = 110 + Pick(12);
    Input()->setFocus(Qt::OtherFocusReason);

    if (kind < 40) {
      if (OneIn(3)) PlaceCaret(OneIn(4));
      std::string typed;
      for (std::size_t n = 1 + Pick(5); n > 0; --n) typed += kTyped[Pick(sizeof kTyped - 1)];
      for (const char c : typed) {
        InputEvent("type", [&] { QTest::keyClick(Input(), c); });
      }
      return "type «" + typed + "»";
    }
    if (kind < 56) {
      if (OneIn(2)) PlaceCaret(OneIn(5));
      const bool shift = OneIn(4);
      return InputEvent(shift ? "Shift+Return" : "Return", [&] {
        Key(Input(), Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
      });
    }
    if (kind < 80) {
      if (OneIn(2)) PlaceCaret(false);
      const bool back = OneIn(2);
      std::string what;
      for (std::size_t n = 1 + Pick(3); n > 0; --n) {
        what += InputEvent(back ? "Backspace " : "Delete ",
                           [&] { Key(Input(), back ? Qt::Key_Backspace : Qt::Key_Delete); });
      }
      return what;
    }
    if (kind < 92) {
      // An input method commits text (and first shows it unfinished, which changes nothing).
      if (OneIn(3)) PlaceCaret(OneIn(4));
      QString text;
      for (std::size_t n = 1 + Pick(3); n > 0; --n) text += Piece();
      if (OneIn(2)) {
        InputEvent("preedit", [&] {
          QInputMethodEvent preedit(text, {});
          QApplication::sendEvent(Input(), &preedit);
        });
      }
      return InputEvent("input method «" + text.toStdString() + "»", [&] {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(Input(), &commit);
      });
    }
    if (kind < 110) {
      PlaceCaret(OneIn(2));
      const QString text = Lines(OneIn(10) ? 40 : 4);
      QGuiApplication::clipboard()->setText(text);
      return InputEvent("paste «" + text.toStdString() + "»",
                        [&] { Key(Input(), Qt::Key_V, Qt::ControlModifier); });
    }
    if (kind < 122) {
      PlaceCaret(true);
      const bool cut = OneIn(3);
      return InputEvent(cut ? "cut a selection" : "delete a selection", [&] {
        Key(Input(), cut ? Qt::Key_X : Qt::Key_Backspace,
            cut ? Qt::ControlModifier : Qt::NoModifier);
      });
    }
    if (kind < 124) {
      if (OneIn(2)) Key(Input(), Qt::Key_A, Qt::ControlModifier);
      return InputEvent("select all and type", [&] { QTest::keyClick(Input(), '5'); });
    }
    if (kind < 142) {
      std::string what;
      for (std::size_t n = 1 + Pick(3); n > 0; --n) {
        what += InputEvent("undo ", [&] { Key(Input(), Qt::Key_Z, Qt::ControlModifier); });
      }
      return what;
    }
    if (kind < 150) {
      const bool shift_z = OneIn(2);
      return InputEvent("redo", [&] {
        if (shift_z) {
          Key(Input(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
          Key(Input(), Qt::Key_Y, Qt::ControlModifier);
        }
      });
    }
    if (kind < 156) {
      // Keys that move the caret change nothing.
      const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Home,  Qt::Key_End,
                              Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp};
      const Qt::Key key = keys[Pick(std::size(keys))];
      return InputEvent("move",
                        [&] { Key(Input(), key, OneIn(3) ? Qt::ShiftModifier : Qt::NoModifier); });
    }
    if (kind < 166) {
      // Typing into the results box: the next recalculation must rewrite it whole.
      Results()->setFocus(Qt::OtherFocusReason);
      QTextCursor cursor = Results()->textCursor();
      cursor.setPosition(static_cast<int>(
          Pick(static_cast<std::size_t>(Results()->document()->characterCount()))));
      Results()->setTextCursor(cursor);
      if (OneIn(2)) {
        QTest::keyClick(Results(), '9');
        Key(Results(), Qt::Key_Return);
      } else if (OneIn(2)) {
        Key(Results(), Qt::Key_Backspace);
        Key(Results(), Qt::Key_Return);
      } else {
        QGuiApplication::clipboard()->setText(Lines(3));
        Key(Results(), Qt::Key_V, Qt::ControlModifier);
      }
      typing_into_results_ = true;
      return "typed into the results";
    }
    if (kind < 180) {
      Decimals()->setFocus(Qt::OtherFocusReason);
      switch (Pick(5)) {
        case 0: QTest::keyClicks(Decimals(), QString(QChar(u"0123456789-"[Pick(11)]))); break;
        case 1: Key(Decimals(), Qt::Key_Backspace); break;
        case 2: {
          const std::u16string_view pasted[] = {u"2", u"-", u"007", u"7x", u"\U0001F600",
                                                u"",  u"0", u"12",  u"-1"};
          Decimals()->selectAll();
          QGuiApplication::clipboard()->setText(FromUtf16(pasted[Pick(std::size(pasted))]));
          Key(Decimals(), Qt::Key_V, Qt::ControlModifier);
          break;
        }
        case 3: Key(Decimals(), Qt::Key_Z, Qt::ControlModifier); break;
        default: Key(Decimals(), Qt::Key_Tab); break;  // leaving it normalises it
      }
      return "decimals «" + Decimals()->text().toStdString() + "»";
    }
    if (kind < 188) {
      Click(Control::选择框2);
      return "mode";
    }
    if (kind < 191) {
      Click(Control::按钮3);
      return "CE";
    }
    if (kind < 195) {
      Click(Control::超级链接框1);
      return "about";
    }
    if (kind < 198) {
      Click(Control::按钮1);
      return "calculate";
    }
    // A program may set the input's whole text too.
    Input()->setPlainText(Lines(8));
    return "setPlainText";
  }

  void Click(Control control) {
    QWidget* widget = Widget(control);
    QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(&window_, widget->rect().center()));
  }

  // The results box against a full recalculation of the input under the same settings.
  void Check(int step, bool recalculated) {
    if (results_typed_into_) return;  // the person's text stays until the next recalculation
    MemoryWindow memory;
    memory.PutBoxText(Control::编辑框1, window_.GetBoxText(Control::编辑框1));
    memory.SetChecked(Control::选择框2, window_.IsChecked(Control::选择框2));
    memory.PutBoxText(Control::编辑框3, window_.GetBoxText(Control::编辑框3));
    CalculationSession reference;
    CalculateAll(memory, reference);
    const QString expected = TextToBoxString(memory.GetBoxText(Control::编辑框2));
    const QString actual = Results()->toPlainText();
    if (actual != expected) {
      const QStringList want = expected.split(u'\n');
      const QStringList got = actual.split(u'\n');
      qsizetype line = 0;
      while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
      FAIL() << "step " << step << ": result line " << line << " is «"
             << (line < got.size() ? got[line].toStdString() : "(none)") << "», not «"
             << (line < want.size() ? want[line].toStdString() : "(none)") << "» (" << got.size()
             << " lines for " << want.size() << ")\n"
             << Log();
    }
    ASSERT_EQ(window_.unplaced_input_changes(), 0) << "step " << step << "\n" << Log();
    if (recalculated) {
      ASSERT_TRUE(window_.results_in_step()) << "step " << step << "\n" << Log();
      ASSERT_TRUE(Results()->textCursor().atEnd()) << "step " << step;
      ASSERT_FALSE(Results()->textCursor().hasSelection()) << "step " << step;
      ASSERT_FALSE(Results()->document()->isUndoAvailable()) << "step " << step;
    }
  }

  test_support::RandomEdits random_;
  MainWindow window_;
  bool active_ = false;
  bool results_typed_into_ = false;
  bool typing_into_results_ = false;  // in the step under way
  std::deque<std::string> log_;
};

TEST(RandomEditsTest, TheResultsAlwaysMatchAFullRecalculation) {
  const unsigned long seed = EnvironmentNumber("ORLINDE_TEST_SEED", 20240611);
  const int steps = static_cast<int>(EnvironmentNumber("ORLINDE_TEST_STEPS", 5000));
  SCOPED_TRACE("ORLINDE_TEST_SEED=" + std::to_string(seed));
  RandomEdits edits(seed);
  ASSERT_TRUE(edits.active());
  edits.Run(steps);
}

}  // namespace
}  // namespace orlinde
