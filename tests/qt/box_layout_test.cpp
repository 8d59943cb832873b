// The text boxes' layout never measures every block of the text again while the boxes are used.
//
// Qt's plain-text layout keeps a record of the widest line it has laid out (its width, which
// documentSize() reports, and its block). It measures every block of the document again exactly
// when that block is laid out narrower; the record then falls to the widest of the lines laid
// out, below the box's width. A block takes the record only by being wider than it; narrowing
// that block afterwards is what would have every block measured. So in boxes whose record names
// no block, the record stays at the box's width through every edit: if it falls below, every
// block was measured; if it rises above, a block holds it and will have every block measured.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>
#include <iterator>
#include <string>

#include "gui/qt/controls.h"
#include "gui/qt/main_window.h"

namespace orlinde {
namespace {

double Record(const QPlainTextEdit* box) {
  return box->document()->documentLayout()->documentSize().width();
}

// Lines of many widths, some wrapping at the box's width, with the characters that measure
// widest: Chinese and full-width text, tabs, an emoji, long runs without a break.
QString LongText(int lines) {
  const QString pieces[] = {
      QStringLiteral("1+1"),
      QStringLiteral("5362.5+9772/5027-7057/1135*1183.898-3365.510+9772/5027-7057/1135*1183"),
      QStringLiteral("一共12.5元＋（３×４）÷２　和　十二"),
      QStringLiteral("\t1\t+\t2\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t3"),
      QStringLiteral("\U0001F600\U0001F600\U0001F600+1"),
      QString(120, u'7'),
      QString(90, u'W'),
      QString(200, u'\u3000'),
      QStringLiteral("sqrt(4)+12.5%*(3.5)^2-log(8)"),
  };
  QString text;
  for (int i = 0; i < lines; ++i) {
    text += pieces[i % std::size(pieces)];
    text += u'\n';
  }
  return text;
}

// A shown, active window and the ways a person acts on it.
struct Harness {
  Harness() {
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }

  QPlainTextEdit* Input() { return window.InputBox(); }
  QPlainTextEdit* Results() { return window.ResultsBox(); }

  void Keys(const char* keys) {
    Input()->setFocus();
    QTest::keyClicks(Input(), QString::fromUtf8(keys));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Input()->setFocus();
    QTest::keyClick(Input(), key, modifiers);
  }
  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  void Click(Control control) {
    // A button, a check box or the about link: pressed at its centre, as a person would.
    QWidget* widget = window.ControlWidget(control);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(&window, widget->rect().center()));
    QTest::qWait(QApplication::doubleClickInterval() + 10);
  }

  // Both boxes' records are at their widths, after everything Qt deferred was done.
  void ExpectRecordsAtTheBoxWidths(const std::string& after) {
    QApplication::processEvents();
    for (const QPlainTextEdit* box : {Input(), Results()}) {
      EXPECT_EQ(Record(box), box->viewport()->width())
          << (box == Input() ? "input" : "results") << " box, after " << after;
    }
  }

  MainWindow window;
  bool active = false;
};

// One window, from the long text pasted with the caret at its end, both boxes showing their
// ends, through steps a person takes; the records are checked after every step.
TEST(BoxLayoutTest, NoEditHasTheLayoutMeasureEveryBlock) {
  struct Step {
    const char* action;
    std::function<void(Harness&)> act;
  };
  const Step steps[] = {
      {"Backspace joining the empty last line to the last line",
       [](Harness& t) { t.Key(Qt::Key_Backspace); }},
      {"digits lengthening the last line until it wraps twice",
       [](Harness& t) { t.Keys(std::string(130, '7').c_str()); }},
      {"Return splitting the widest line",
       [](Harness& t) {
         for (int i = 0; i < 70; ++i) t.Key(Qt::Key_Left);
         t.Key(Qt::Key_Return);
       }},
      {"Backspace joining the two lines again", [](Harness& t) { t.Key(Qt::Key_Backspace); }},
      {"Backspace shortening the widest line",
       [](Harness& t) {
         t.Key(Qt::Key_End);
         for (int i = 0; i < 80; ++i) t.Key(Qt::Key_Backspace);
       }},
      {"Return at the end and Backspace",
       [](Harness& t) {
         t.Key(Qt::Key_Return);
         t.Key(Qt::Key_Backspace);
       }},
      {"typing at the start of the first line, then Return there",
       [](Harness& t) {
         t.Key(Qt::Key_Home, Qt::ControlModifier);
         t.Keys("99999999999999999999999999999999999999999999999999999999999999");
         t.Key(Qt::Key_Return);
       }},
      {"undo of both",
       [](Harness& t) {
         t.Key(Qt::Key_Z, Qt::ControlModifier);
         t.Key(Qt::Key_Z, Qt::ControlModifier);
       }},
      {"ticking 科学计算, which rewrites every result",
       [](Harness& t) { t.Click(Control::选择框2); }},
      {"计算, the full recalculation", [](Harness& t) { t.Click(Control::按钮1); }},
      {"typing into the results box, then a digit in the input",
       [](Harness& t) {
         t.Results()->setFocus();
         QTest::keyClicks(t.Results(), QStringLiteral("12"));
         t.Key(Qt::Key_End, Qt::ControlModifier);
         t.Keys("5");
       }},
      {"selecting all and Delete, leaving one empty line",
       [](Harness& t) {
         t.Key(Qt::Key_A, Qt::ControlModifier);
         t.Key(Qt::Key_Delete);
       }},
      {"a long line typed into the emptied box, then Backspace",
       [](Harness& t) {
         t.Keys(std::string(100, '8').c_str());
         t.Key(Qt::Key_Backspace);
       }},
      {"the long text pasted again, then Return in its last line",
       [](Harness& t) {
         t.Paste(LongText(3000));
         t.Key(Qt::Key_Up);
         t.Key(Qt::Key_Return);
       }},
      {"CE, then the long text pasted and Backspace at its end",
       [](Harness& t) {
         t.Click(Control::按钮3);
         t.Paste(LongText(3000));
         t.Key(Qt::Key_Backspace);
         t.Key(Qt::Key_Backspace);
       }},
      {"关于, which puts the about text in front",
       [](Harness& t) { t.Click(Control::超级链接框1); }},
  };
  Harness w;
  ASSERT_TRUE(w.active);
  w.Paste(LongText(3000));
  w.ExpectRecordsAtTheBoxWidths("the paste");
  for (const Step& step : steps) {
    step.act(w);
    w.ExpectRecordsAtTheBoxWidths(step.action);
  }
}

// A text box on its own, as any program would use it: set, cleared and filled again.
TEST(BoxLayoutTest, TheRecordStaysAtTheWidthOfABoxOnItsOwn) {
  QWidget parent;
  parent.resize(300, 200);
  TextBox box(&parent);
  box.setGeometry(0, 0, 300, 200);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  struct Step {
    const char* action;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"setPlainText", [&] { box.setPlainText(LongText(2000)); }},
      {"the caret at the end", [&] { box.moveCursor(QTextCursor::End); }},
      {"clear", [&] { box.clear(); }},
      {"a line inserted", [&] { box.insertPlainText(QString(400, u'4')); }},
      {"text appended", [&] { box.appendPlainText(LongText(2000)); }},
      {"the first line cut short",
       [&] {
         QTextCursor cursor(box.document()->firstBlock());
         cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         cursor.insertText(QStringLiteral("1"));
       }},
      {"the document cleared", [&] { box.document()->clear(); }},
      {"setPlainText again", [&] { box.setPlainText(LongText(2000)); }},
  };
  for (const Step& step : steps) {
    step.act();
    QApplication::processEvents();
    EXPECT_EQ(Record(&box), box.viewport()->width()) << "after " << step.action;
  }
}

}  // namespace
}  // namespace orlinde
