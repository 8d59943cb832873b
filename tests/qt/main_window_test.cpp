// The main window driven as a person would: controls found by their object names, keys typed,
// text pasted, buttons clicked, the focus moved. What is the Qt window's own is tested here; the
// behaviours both windows share run through the driver at the end (support/window_conformance).
#include "gui/qt/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QProcess>
#include <QTest>
#include <QContextMenuEvent>
#include <QTimer>
#include <QTextBlock>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "gui/common/commands.h"
#include "gui/qt/box_text.h"
#include "gui/qt/controls.h"
#include "gui/qt/start_up.h"
#include "gui/qt/theme.h"
#include "support/window_conformance.h"
#include "text/codec.h"

namespace orlinde {
namespace {

// The fifteen controls of the main window. Tests that must touch every control loop over this
// list, and the driver's Focus maps the focused widget back to a control through it, so a control
// left off here is neither checked nor reported as focused.
constexpr Control kAllControls[] = {
    Control::编辑框1, Control::编辑框2, Control::编辑框3, Control::选择框1,     Control::选择框2,
    Control::按钮1,   Control::按钮2,   Control::按钮3,   Control::超级链接框1, Control::标签1,
    Control::标签2,   Control::图片框1, Control::图片框2, Control::脚本组件2, Control::状态栏1,
};

// A shown, active main window and ways to reach its controls by name.
class Harness {
 public:
  // The window is shown and activated, then the harness waits for the platform to report it
  // active. The outcome is stored in active rather than asserted, so the fixture's SetUp, the
  // per-case loops and OpenWindow each decide how to fail.
  Harness() {
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }

  // Looks a child up by the object name ControlName gives it. The result is null when no child of
  // type T has that name, so callers assert before dereferencing where that matters.
  template <typename T = QWidget>
  T* Find(Control control) {
    return window.findChild<T*>(QString::fromUtf8(ControlName(control)));
  }
  QPlainTextEdit* Input() { return Find<QPlainTextEdit>(Control::编辑框1); }
  QPlainTextEdit* Results() { return Find<QPlainTextEdit>(Control::编辑框2); }
  QLineEdit* Decimals() { return Find<QLineEdit>(Control::编辑框3); }
  QAbstractButton* Button(Control control) { return Find<QAbstractButton>(control); }

  // Counts the window's full recalculations. Each test that checks it starts from a fresh window,
  // so a count of zero means nothing was recalculated since construction.
  int Runs() const { return window.calculate_all_runs(); }
  // Read through the window's own text accessor and turned into UTF-8. The expectations below show
  // these strings with "\r\n" line breaks, unlike the widget's plain text, which uses "\n".
  std::string InputText() { return TextToUtf8(window.GetBoxText(Control::编辑框1)); }
  std::string ResultsText() { return TextToUtf8(window.GetBoxText(Control::编辑框2)); }
  std::string DecimalsText() { return TextToUtf8(window.GetBoxText(Control::编辑框3)); }

  // A left click that reaches the control through the window, as the platform delivers it.
  void Click(QWidget* widget, QPoint pos = {}) {
    // The event goes to the native window at window coordinates, so the window's own mouse
    // handling (such as dragging it by its background) sees it before any child does.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, WindowPos(widget, pos));
  }
  void DoubleClick(QWidget* widget) {
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, WindowPos(widget, {}));
  }
  QPoint WindowPos(QWidget* widget, QPoint pos) {
    // A null point means the widget's centre. An explicit {0, 0} is also null, so a click at a
    // control's top-left corner cannot be asked for this way.
    return widget->mapTo(&window, pos.isNull() ? widget->rect().center() : pos);
  }
  void Type(QWidget* widget, const char* keys) {
    // Focus is set first so that behaviour tied to the focused box, such as the results following
    // the input's current line, sees the box as the one being typed in.
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(widget, QString::fromUtf8(keys));
  }
  void Paste(QWidget* widget, const QString& text) {
    // The system clipboard is overwritten, so a test that reads it afterwards sees this text until
    // something else is copied.
    QGuiApplication::clipboard()->setText(text);
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
  }

  MainWindow window;
  bool active = false;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // Every fixture test stops here if the window never became active, because key and mouse input
  // to an inactive window would make the later expectations meaningless.
  void SetUp() override { ASSERT_TRUE(w.active); }
  Harness w;
};

TEST_F(MainWindowTest, EveryControlIsFoundByItsNameAndHasAnAccessibleName) {
  for (const Control control : kAllControls) {
    QWidget* widget = w.Find(control);
    ASSERT_NE(widget, nullptr) << ControlName(control);
    EXPECT_EQ(widget, w.window.ControlWidget(control)) << ControlName(control);
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << ControlName(control);
  }
  // The accessors the window exposes for its two text boxes must return the same widgets that the
  // name lookup finds.
  EXPECT_EQ(w.Input(), w.window.InputBox());
  EXPECT_EQ(w.Results(), w.window.ResultsBox());
  EXPECT_EQ(w.Input()->accessibleName(), QStringLiteral("输入"));
  EXPECT_EQ(w.Results()->accessibleName(), QStringLiteral("结果"));
  EXPECT_EQ(w.Decimals()->accessibleName(), QStringLiteral("保留小数"));
  // Controls with a caption are named by it.
  for (const Control control :
       {Control::按钮1, Control::按钮2, Control::按钮3, Control::选择框1, Control::选择框2}) {
    EXPECT_EQ(w.Button(control)->accessibleName(), w.Button(control)->text())
        << ControlName(control);
  }
  for (const Control control : {Control::超级链接框1, Control::标签1, Control::标签2}) {
    EXPECT_EQ(w.Find<QLabel>(control)->accessibleName(), w.Find<QLabel>(control)->text());
  }
}

TEST_F(MainWindowTest, ControlsHaveTheirCaptionsPositionsAndSizes) {
  struct Case {
    Control control;
    QRect geometry;  // in the parent's coordinates
    const char* caption;
  };
  // Rectangles are relative to each widget's parent. 编辑框3, 标签1 and 图片框1 sit inside 图片框2, as the
  // loop at the end checks, so their numbers are panel coordinates. For example, 标签1 runs from x
  // 42 to 42 + 53 = 95, which is where 编辑框3 begins.
  const Case cases[] = {
      {Control::按钮3, {8, 183, 32, 24}, "CE"},
      {Control::选择框2, {272, 10, 72, 16}, "科学计算"},
      {Control::选择框1, {360, 10, 56, 16}, "置顶"},
      {Control::按钮1, {127, 183, 140, 24}, "计算"},
      {Control::脚本组件2, {344, 8, 32, 32}, nullptr},
      {Control::超级链接框1, {182, 9, 44, 15}, "关于"},
      {Control::编辑框3, {95, 6, 73, 24}, nullptr},
      // Five pixels wider than the 48 its caption was planned for, up to the decimals box, so
      // that the caption's colon is not cut off.
      {Control::标签1, {42, 9, 53, 16}, "保留小数:"},
      {Control::图片框1, {24, 9, 16, 16}, nullptr},
      {Control::图片框2, {248, 177, 168, 32}, nullptr},
      {Control::按钮2, {44, 183, 80, 24}, "复制结果"},
      {Control::标签2, {16, 7, 216, 24}, "计算文本中的数学算式（每行）"},
      {Control::编辑框2, {1, 216, 420, 120}, nullptr},
      {Control::编辑框1, {1, 32, 420, 144}, nullptr},
      {Control::状态栏1, {4, 338, 414, 20}, nullptr},
  };
  for (const Case& c : cases) {
    QWidget* widget = w.Find(c.control);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), c.geometry) << ControlName(c.control);
    // Controls without a caption are checked for geometry only.
    if (c.caption == nullptr) continue;
    const QString caption = QString::fromUtf8(c.caption);
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    const auto* label = qobject_cast<QLabel*>(widget);
    // Every control given a caption here is either a button or a label, so label is non-null
    // whenever button is null.
    EXPECT_EQ(button ? button->text() : label->text(), caption) << ControlName(c.control);
    // The caption fits its control: nothing of it is cut off.
    const int room = button ? widget->width() - (qobject_cast<const QCheckBox*>(widget) ? 18 : 4)
                            : widget->width();
    EXPECT_LE(widget->fontMetrics().horizontalAdvance(caption), room) << ControlName(c.control);
  }
  // These three are looked up by their literal names and must be children of the 图片框2 panel, which
  // the geometries above assume.
  const QStringList inside_panel = {"编辑框3", "标签1", "图片框1"};
  for (const QString& name : inside_panel) {
    EXPECT_EQ(w.window.findChild<QWidget*>(name)->parentWidget(), w.Find(Control::图片框2));
  }
}

TEST_F(MainWindowTest, WindowStartsAtItsLeastSizeCentredAndCaptioned) {
  EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Orlinde"));
  // The window opens at exactly its minimum size and has no maximum, so it can grow but never
  // shrink below 422×358.
  EXPECT_EQ(w.window.size(), QSize(422, 358));
  EXPECT_EQ(w.window.minimumSize(), QSize(422, 358));
  EXPECT_EQ(w.window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  const Qt::WindowFlags flags = w.window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
  const QRect screen = w.window.screen()->geometry();
  // Worked through for a 1920×1080 screen at the origin, the expected position is ((1920 - 428) /
  // 2, (1080 - 387) / 2) = (746, 346), with integer division dropping the half pixel.
  EXPECT_EQ(w.window.pos(), QPoint(screen.x() + (screen.width() - 428) / 2,
                                   screen.y() + (screen.height() - 387) / 2));
  EXPECT_FALSE(w.window.windowIcon().isNull());
  // The icon must give a 16×16 pixmap at that size, and the picture next to the decimals box is a
  // 16×16 image with transparency.
  EXPECT_EQ(w.window.windowIcon().pixmap(16, 16).size(), QSize(16, 16));
  const QPixmap picture = w.Find<QLabel>(Control::图片框1)->pixmap();
  EXPECT_EQ(picture.size(), QSize(16, 16));
  EXPECT_TRUE(picture.hasAlphaChannel());
}

TEST_F(MainWindowTest, EveryControlButTheScriptComponentIsShown) {
  // The script component is the only control that stays hidden; every other listed control must be
  // visible once the window is shown.
  EXPECT_FALSE(w.Find(Control::脚本组件2)->isVisible());
  for (const Control control : kAllControls) {
    if (control == Control::脚本组件2) continue;
    EXPECT_TRUE(w.Find(control)->isVisible()) << ControlName(control);
  }
}

// Presses that reach the window but start nothing; the bound actions are counted in the
// conformance cases that both windows run.
TEST(MainWindowRunsTest, PressesOutsideTheBoundActionsRecalculateNothing) {
  // Not a fixture test, because each case needs its own fresh window so that a run count of zero
  // is measured from construction.
  struct Case {
    const char* action;
    std::function<void(Harness&)> act;
  };
  const Case cases[] = {
      {"right-clicking 关于",
       [](Harness& w) {
         // A right click on the about link goes through the native window at the link's centre. It
         // must neither recalculate nor touch the input box.
         QTest::mouseClick(w.window.windowHandle(), Qt::RightButton, {},
                           w.WindowPos(w.Find(Control::超级链接框1), {}));
       }},
      {"clicking the background",
       [](Harness& w) {
         // A point in window coordinates that the move test below also treats as background.
         QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 20));
       }},
  };
  for (const Case& c : cases) {
    Harness w;
    ASSERT_TRUE(w.active);
    c.act(w);
    EXPECT_EQ(w.Runs(), 0) << c.action;
    EXPECT_EQ(w.InputText(), "") << c.action;
  }
}

TEST_F(MainWindowTest, ControlsUseTheChineseFontAtTheirPixelSize) {
  // Pictures and the hidden script component show no text, so they are skipped. The about link
  // uses 14-pixel text, every other control 12-pixel text, and each font family must be one of the
  // configured Chinese families.
  const QStringList families = ControlFontFamilies();
  for (const Control control : kAllControls) {
    if (control == Control::脚本组件2 || control == Control::图片框1 ||
        control == Control::图片框2) {
      continue;
    }
    const QFontInfo font(w.Find(control)->font());
    EXPECT_EQ(font.pixelSize(), control == Control::超级链接框1 ? 14 : 12) << ControlName(control);
    EXPECT_TRUE(families.contains(font.family()))
        << ControlName(control) << " " << font.family().toStdString();
  }
}

TEST_F(MainWindowTest, BoxesAndLabelsHaveTheirColoursAndSettings) {
  // All three boxes use black text on white, whatever the system palette is.
  for (QWidget* box : {static_cast<QWidget*>(w.Input()), static_cast<QWidget*>(w.Results()),
                       static_cast<QWidget*>(w.Decimals())}) {
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
  }
  for (QPlainTextEdit* box : {w.Input(), w.Results()}) {
    // Both multi-line boxes wrap at their width, always show a vertical scroll bar and never a
    // horizontal one. Tab moves the focus rather than inserting a tab, and the results box stays
    // editable, which the out-of-step test below relies on.
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(box->tabChangesFocus());
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
  }
  for (const Control control : {Control::标签1, Control::标签2}) {
    EXPECT_EQ(w.Find(control)->palette().color(QPalette::WindowText), QColor(Qt::black));
  }
  for (const Control control : {Control::按钮1, Control::按钮2, Control::按钮3}) {
    auto* button = w.Find<QPushButton>(control);
    // None of the push buttons is a default button, so Enter typed in a box is not taken as a
    // button press.
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
}

TEST_F(MainWindowTest, AboutLinkChangesColourUnderTheMouseAndShowsAHand) {
  QWidget* link = w.Find(Control::超级链接框1);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  // Light grey and light green do not read on a light window: they are darkened as little as
  // reading needs, keeping their hues.
  const WindowColours colours = DeriveWindowColours(ThemeColoursOf(w.window.palette()));
  EXPECT_EQ(link->palette().color(QPalette::WindowText), ToQColor(colours.link));
  EXPECT_EQ(colours.link, ReadableColour({192, 192, 192}, colours.background));
  // Hover is simulated by sending enter and leave events straight to the link. The link's text
  // colour must switch to the hover colour and then back to the plain link colour.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(link, &enter);
  EXPECT_EQ(link->palette().color(QPalette::WindowText), ToQColor(colours.link_hover));
  EXPECT_EQ(colours.link_hover, ReadableColour({128, 224, 0}, colours.background));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  EXPECT_EQ(link->palette().color(QPalette::WindowText), ToQColor(colours.link));
}

TEST_F(MainWindowTest, ScientificTooltipShowsItsEightLines) {
  const QString tip = w.Find(Control::选择框2)->toolTip();
  // The tooltip is the shared tooltip text converted to the box form, whose line breaks are "\n",
  // which is why splitting on '\n' yields its eight lines.
  EXPECT_EQ(tip, TextToBoxString(ScientificTooltipText()));
  const QStringList lines = tip.split('\n');
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("是否支持科学计算"));
  EXPECT_EQ(lines[7], QStringLiteral("反三角函数：asin(2) + atan(2)+ acos(2)"));
  // Tooltips must also show while the window is inactive.
  EXPECT_TRUE(w.window.testAttribute(Qt::WA_AlwaysShowToolTips));
}

TEST_F(MainWindowTest, DecimalsBoxKeepsItsTextWhileItsContextMenuIsOpen) {
  // "-" is not yet a number of decimals. A focus loss caused by a popup, such as the box's own
  // context menu opening, must leave the text as it is and start no recalculation.
  w.Paste(w.Decimals(), QStringLiteral("-"));
  const int before = w.Runs();
  QFocusEvent to_menu(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(w.Decimals(), &to_menu);
  EXPECT_EQ(w.DecimalsText(), "-");
  EXPECT_EQ(w.Runs(), before);
}

// A line separator (Shift+Enter) breaks the line as Enter does: the input's text has a line
// break there, so the results have a line for each side.
TEST_F(MainWindowTest, ShiftEnterBreaksTheLineToo) {
  // The first Shift+Enter splits "1+1" from "2*3" into two lines with their own results. The
  // second leaves an empty last line, which adds no result line, so the results stay as they were.
  w.Type(w.Input(), "1+1");
  QTest::keyClick(w.Input(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(w.Input(), "2*3");
  EXPECT_EQ(w.InputText(), "1+1\r\n2*3");
  EXPECT_EQ(w.ResultsText(), "1+1=2\r\n2*3=6\r\n");
  QTest::keyClick(w.Input(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(w.ResultsText(), "1+1=2\r\n2*3=6\r\n");
}

// Text typed into the results box puts them out of step with the session's result lines, so
// that the next recalculation writes the box whole, and leaves no undo behind.
TEST_F(MainWindowTest, TypingIntoTheResultsPutsThemOutOfStepUntilTheNextCalculation) {
  // Three pasted lines give three result lines matching the session, hence "in step" before the
  // results box is typed into.
  w.Paste(w.Input(), QStringLiteral("1\n2\n3"));
  EXPECT_TRUE(w.window.results_in_step());
  w.Type(w.Results(), "99");
  EXPECT_FALSE(w.window.results_in_step());
  w.Input()->moveCursor(QTextCursor::End);
  // The "4" is appended to the last input line "3", which becomes "34". The whole box is
  // rewritten, so the typed "99" disappears.
  w.Type(w.Input(), "4");
  EXPECT_EQ(w.ResultsText(), "1=1\r\n2=2\r\n34=34\r\n");
  EXPECT_TRUE(w.window.results_in_step());
  // Because the rewrite leaves no undo, Ctrl+Z in the results cannot bring back the out-of-step
  // text.
  EXPECT_FALSE(w.Results()->document()->isUndoAvailable());
}

// The native window takes the on-top flag in place: changing it through the widget alone would
// hide the window and place it anew.
TEST_F(MainWindowTest, AlwaysOnTopNeitherHidesNorMovesTheWindow) {
  const QPoint pos = w.window.pos();
  w.Click(w.Button(Control::选择框1));
  EXPECT_TRUE(w.window.always_on_top());
  EXPECT_TRUE(w.window.isVisible());
  EXPECT_EQ(w.window.pos(), pos);
  // Waiting out the double-click interval keeps the second click from reaching the check box as a
  // double click, which would not toggle it as a single click does.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  w.Click(w.Button(Control::选择框1));
  EXPECT_FALSE(w.window.always_on_top());
  EXPECT_TRUE(w.window.isVisible());
  EXPECT_EQ(w.window.pos(), pos);
}

// Dragging with the left button from a point of the window moves the window by the mouse's
// distance where the point belongs to the background, a label or a picture.
TEST(MainWindowMoveTest, BackgroundLabelsAndPicturesMoveTheWindow) {
  struct Case {
    const char* where;
    std::function<QPoint(Harness&)> point;  // in the window
    bool moves;
  };
  // Builds a case's point function that aims at a control's centre.
  const auto centre_of = [](Control control) {
    return [control](Harness& w) { return w.WindowPos(w.Find(control), {}); };
  };
  // Each case drags by (30, 20). Only the background, the two labels and the two pictures move the
  // window; buttons, check boxes, boxes and the link keep the press for themselves.
  const Case cases[] = {
      {"background", [](Harness&) { return QPoint(250, 20); }, true},
      {"标签2",
       [](Harness& w) {
         return w.WindowPos(w.Find(Control::标签2), {40, 12});
       },
       true},
      {"标签1", centre_of(Control::标签1), true},
      {"图片框1", centre_of(Control::图片框1), true},
      {"图片框2",
       [](Harness& w) {
         // (5, 3) lies in the panel left of its first child, 图片框1, which starts at x 24, so the
         // press lands on the panel itself.
         return w.WindowPos(w.Find(Control::图片框2), {5, 3});
       },
       true},
      {"按钮1", centre_of(Control::按钮1), false},
      {"选择框2",
       [](Harness& w) {
         // Near the check box's right edge, past its caption, yet still inside the control, so the
         // window must not move.
         return w.WindowPos(w.Find(Control::选择框2), {70, 8});
       },
       false},
      {"编辑框1", centre_of(Control::编辑框1), false},
      {"编辑框3", centre_of(Control::编辑框3), false},
      {"超级链接框1", centre_of(Control::超级链接框1), false},
  };
  for (const Case& c : cases) {
    // A fresh window for each case, so every drag starts from the same centred position.
    Harness w;
    ASSERT_TRUE(w.active);
    QWindow* handle = w.window.windowHandle();
    const QPoint start = w.window.pos();
    const QPoint at = c.point(w);
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(30, 20));
    // Measured before the release, so the move is shown to happen while the mouse moves, not on
    // release.
    const QPoint moved = w.window.pos() - start;
    // The pointer stays over the same point of the moved window.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_EQ(moved, c.moves ? QPoint(30, 20) : QPoint(0, 0)) << c.where;
    EXPECT_EQ(w.window.pos() - start, moved) << c.where;
  }
}

TEST_F(MainWindowTest, AKeystrokeInALongInputRewritesOnlyItsResultLine) {
  QString lines;
  // 2000 lines, each ending in "\n", so the input ends with an empty line, and typing at the end
  // fills that line.
  for (int i = 0; i < 2000; ++i) lines += QStringLiteral("%1*2\n").arg(i);
  w.Paste(w.Input(), lines);
  const QTextBlock first = w.Results()->document()->firstBlock();
  const int revision = first.revision();
  w.Input()->moveCursor(QTextCursor::End);
  w.Type(w.Input(), "7");
  // The first result line was left alone; the last input line is new and has its result.
  EXPECT_EQ(w.Results()->document()->firstBlock().revision(), revision);
  // Worked through: 2000 old lines plus the new "7" line make 2001 result lines, each ending in a
  // line break, and the empty block after the last break makes 2002.
  EXPECT_EQ(w.Results()->document()->blockCount(), 2002);
  EXPECT_EQ(w.Results()->document()->findBlockByNumber(2000).text(), "7=7");
  EXPECT_TRUE(w.Results()->textCursor().atEnd());
}

TEST_F(MainWindowTest, ResultsScrollToTheirLastLine) {
  QString lines;
  for (int i = 0; i < 60; ++i) lines += QStringLiteral("%1+1\n").arg(i);
  w.Paste(w.Input(), lines);
  QScrollBar* bar = w.Results()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  // Sixty result lines, each ending in a break, plus the trailing empty block give 61 blocks. The
  // scroll bar must sit at its maximum, showing the last line.
  EXPECT_EQ(w.Results()->document()->blockCount(), 61);
}

TEST_F(MainWindowTest, StatusLineTotalsTheLinesOrTheSelectedOnes) {
  auto* status = w.Find<QLabel>(Control::状态栏1);
  EXPECT_EQ(status->text(), QStringLiteral("求和 0　平均值 0　计数 0"));
  // Only three lines are numbers: 12.5, 7.5*2 = 15 and 0.1, giving a sum of 27.6 and an average of
  // 9.2. The empty line and "abc" are not counted.
  w.Paste(w.Input(), QStringLiteral("12.5\n\nabc\n7.5*2\n0.1"));
  EXPECT_EQ(status->text(), QStringLiteral("求和 27.6　平均值 9.2　计数 3"));

  struct Case {
    QPlainTextEdit* box;
    int from, to;  // selected characters
    const char* status;
  };
  // Offsets in the pasted text: "12.5" is at 0–3 with its break at 4, the empty line at 5, "abc"
  // at 6–8, "7.5*2" at 10–14 and "0.1" at 16–18. So 7–14 covers "abc" and most of "7.5*2", and 0–5
  // ends at the start of the empty line.
  const Case cases[] = {
      // Lines 3 and 4 of the input, the second one partly.
      {w.Input(), 7, 14, "选中 2 行：求和 15　平均值 15　计数 1"},
      // The first line whole with its line break: the next line is not touched.
      {w.Input(), 0, 5, "选中 1 行：求和 12.5　平均值 12.5　计数 1"},
      // The same lines by their results.
      {w.Results(), 0, 30, nullptr},
      // A caret alone: every line again.
      {w.Input(), 3, 3, "求和 27.6　平均值 9.2　计数 3"},
  };
  for (const Case& c : cases) {
    QTextCursor cursor(c.box->document());
    cursor.setPosition(c.from);
    cursor.setPosition(c.to, QTextCursor::KeepAnchor);
    c.box->setTextCursor(cursor);
    if (c.status != nullptr) {
      EXPECT_EQ(status->text(), QString::fromUtf8(c.status)) << c.from << "-" << c.to;
    } else {
      // For a selection in the results box, the status line is checked only for the line count the
      // window itself reports, not for the figures.
      const std::optional<LineSpan> lines = w.window.SelectedLineSpan();
      ASSERT_TRUE(lines.has_value());
      EXPECT_TRUE(status->text().startsWith(QStringLiteral("选中 %1 行：").arg(lines->count)));
    }
  }
  // Decimals and the mode write the figures as they write the results.
  w.Type(w.Decimals(), "2");
  // Typing "2" into the decimals box rewrites the status figures with two decimals, as it does the
  // results.
  EXPECT_EQ(status->text(), QStringLiteral("求和 27.60　平均值 9.20　计数 3"));
}

// The window and the command line count and add up alike: the status line's sum is the total
// orlinde-cli gives for the same lines, for all of them and for a selection.
TEST_F(MainWindowTest, StatusLineSumIsTheCommandLinesTotalOfTheSameLines) {
  const QStringList lines = {
      QStringLiteral("19.99*3"), QStringLiteral("abc"), QStringLiteral("1/3"), QString(),
      QStringLiteral("0.1+0.2"), QStringLiteral("(")  , QStringLiteral("-7.25"),
      QStringLiteral("1e3*2"), QStringLiteral("2(3+.5)"), QStringLiteral("100-99.99"),
      QStringLiteral("sqrt(2)"), QStringLiteral("0.01")};
  // With 3 decimals set, the status line must begin with the sum that the command-line tool prints
  // for the same lines.
  w.Paste(w.Input(), lines.join(u'\n'));
  w.Type(w.Decimals(), "3");
  // Runs the command-line tool given at build time, feeding the lines with a final line break and
  // waiting up to ten seconds. The last non-empty output line is taken as the total; an empty
  // string means the tool gave no output, which the assertion below catches.
  const auto cli_total = [](const QStringList& some) {
    QProcess cli;
    cli.start(QStringLiteral(ORLINDE_CLI_PATH),
              {QStringLiteral("--values"), QStringLiteral("--total"), QStringLiteral("--decimals"),
               QStringLiteral("3")});
    cli.write((some.join(u'\n') + u'\n').toUtf8());
    cli.closeWriteChannel();
    cli.waitForFinished(10000);
    const QStringList out = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return out.isEmpty() ? QString() : out.last();
  };
  auto* status = w.Find<QLabel>(Control::状态栏1);
  const QString sum_all = cli_total(lines);
  ASSERT_FALSE(sum_all.isEmpty());
  // The ideographic space after the figure makes the check cover the whole number, not just a
  // prefix of a longer one.
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("求和 ") + sum_all + QStringLiteral("　")))
      << status->text().toStdString() << " against " << sum_all.toStdString();
  // Lines 3 to 8 of the results, selected from the middle of the one to the middle of the other.
  QTextDocument* results = w.Results()->document();
  QTextCursor cursor(results);
  // Both ends fall inside result blocks 2 and 7, not at their starts; the status line still counts
  // these partly selected lines whole, six in all, matching lines.mid(2, 6).
  cursor.setPosition(results->findBlockByNumber(2).position() + 1);
  cursor.setPosition(results->findBlockByNumber(7).position() + 2, QTextCursor::KeepAnchor);
  w.Results()->setTextCursor(cursor);
  const QString sum_some = cli_total(lines.mid(2, 6));
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("选中 6 行：求和 ") + sum_some +
                                        QStringLiteral("　")))
      << status->text().toStdString() << " against " << sum_some.toStdString();
}

TEST_F(MainWindowTest, StatusLineMenuCopiesTheSumTheAverageAndTheValues) {
  w.Paste(w.Input(), QStringLiteral("1.5\nx\n2\n-0.5"));
  auto* status = w.Find<QLabel>(Control::状态栏1);
  QStringList captions;
  // A zero timer runs only from an event loop. The captions are read right after sendEvent
  // returns, so the check relies on the menu running its own loop, in which this callback records
  // the items and then closes the menu.
  QTimer::singleShot(0, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      for (QAction* action : menu->actions()) captions << action->text();
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(status, &event);
  EXPECT_EQ(captions, (QStringList{QStringLiteral("复制求和"), QStringLiteral("复制平均值"),
                                   QStringLiteral("复制全部数值")}));
  // From 1.5, 2 and -0.5 ("x" is not a number): a sum of 3, an average of 3 / 3 = 1, and the
  // values one per line, each followed by "\n".
  const QString expected[] = {QStringLiteral("3"), QStringLiteral("1"),
                              QStringLiteral("1.5\n2\n-0.5\n")};
  for (int item = 0; item < 3; ++item) {
    // The item indexes follow the menu's order of captions checked above.
    w.window.RunStatusMenuItem(item);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected[item]) << item;
  }
}

TEST_F(MainWindowTest, ResultsFollowTheInputsCurrentLineAndMarkIt) {
  QString lines;
  for (int i = 0; i < 80; ++i) lines += QStringLiteral("%1+1\n").arg(i);
  w.Paste(w.Input(), lines);
  QScrollBar* bar = w.Results()->verticalScrollBar();
  const int results_caret = w.Results()->textCursor().position();
  // The line marked in the results, or -1 unless there is exactly one extra selection.
  const auto marked_line = [&] {
    const QList<QTextEdit::ExtraSelection> marks = w.Results()->extraSelections();
    return marks.size() == 1 ? marks.front().cursor.blockNumber() : -1;
  };
  // A line counts as shown only when the top and bottom of its caret rectangle both lie inside the
  // viewport.
  const auto shown = [&](int line) {
    const QTextBlock block = w.Results()->document()->findBlockByNumber(line);
    const QRectF box = w.Results()->viewport()->rect();
    const QRectF where = w.Results()->cursorRect(QTextCursor(block));
    return box.contains(where.topLeft()) && box.contains(where.bottomLeft());
  };
  QTest::keyClick(w.Input(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(marked_line(), 0);
  for (int i = 0; i < 40; ++i) QTest::keyClick(w.Input(), Qt::Key_Down);
  EXPECT_EQ(marked_line(), 40);
  EXPECT_TRUE(shown(40));
  // Typing on the line keeps its result in view, though the results box puts its caret at its
  // end; that caret, and the focus, stay the results box's own.
  QTest::keyClicks(w.Input(), QStringLiteral("9"));
  EXPECT_TRUE(shown(40));
  EXPECT_EQ(w.Results()->document()->findBlockByNumber(40).text(), QStringLiteral("940+1=941"));
  EXPECT_EQ(w.Results()->textCursor().position(), results_caret + 2);
  EXPECT_TRUE(w.Input()->hasFocus());
  QTest::keyClick(w.Input(), Qt::Key_Up);
  EXPECT_EQ(marked_line(), 39);
}

TEST_F(MainWindowTest, LongLinesWrapAtTheBoxWidth) {
  // Two hundred digits without a break are wider than the box, so the single block must be laid
  // out on more than one line.
  w.Paste(w.Input(), QString(200, u'1'));
  QTextBlock block = w.Input()->document()->firstBlock();
  ASSERT_TRUE(block.layout() != nullptr);
  EXPECT_GT(block.layout()->lineCount(), 1);
}


// The conformance cases' driver: the harness's window, reached through its widgets.
class QtWindowDriver : public test_support::WindowDriver {
 public:
  // OpenWindow reads this to refuse a window that never became active.
  bool active() const { return w_.active; }

  // ASCII characters are sent as key clicks. Every other UTF-16 unit goes as text with an unknown
  // key, so a box receives the text without any key binding coming into play.
  void Type(Control box, std::string_view utf8) override {
    QWidget* widget = w_.Find(box);
    widget->setFocus(Qt::OtherFocusReason);
    for (const QChar c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(widget, static_cast<char>(c.unicode()));
      } else {
        // A character with no key of its own, as an input method delivers it.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  void Paste(Control box, std::string_view utf8) override {
    w_.Paste(w_.Find(box), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  }
  // Sends the key with the text a real keyboard would give it, so a box tells shortcuts from typed
  // characters as it would for a person.
  void Press(Control control, test_support::Key key, ModifierState modifiers) override {
    QWidget* widget = w_.Find(control);
    widget->setFocus(Qt::OtherFocusReason);
    QTest::sendKeyEvent(QTest::Click, widget, QtKey(key), KeyText(key, modifiers),
                        QtModifiers(modifiers));
  }
  // A pause before a repeated click on the same control keeps two single clicks from merging into
  // a double click.
  void Click(Control control) override {
    WaitOutADoubleClick(control);
    w_.Click(w_.Find(control));
  }
  void DoubleClick(Control control) override {
    WaitOutADoubleClick(control);
    w_.DoubleClick(w_.Find(control));
  }
  // Offsets for a multi-line box are in the "\r\n" form that Text returns, converted to the box's
  // "\n" positions. A line box takes them as they are. Equal ends place a caret without selecting
  // anything.
  void Select(Control box, int start, int end) override {
    QWidget* widget = w_.Find(box);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
      const QString text = edit->toPlainText();
      QTextCursor cursor(edit->document());
      cursor.setPosition(BoxPosition(text, start));
      cursor.setPosition(BoxPosition(text, end), QTextCursor::KeepAnchor);
      edit->setTextCursor(cursor);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      if (start == end) {
        line->setCursorPosition(end);
      } else {
        line->setSelection(start, end - start);
      }
    }
  }

  // Multi-line text is given with "\r\n" breaks to match the form the shared cases expect. A line
  // box has no breaks, and any other control has no text, so it gives an empty string.
  std::string Text(Control box) override {
    QWidget* widget = w_.Find(box);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
      return edit->toPlainText()
          .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
          .toStdString();
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text().toStdString();
    return {};
  }
  // The reverse of Select: the box's positions are mapped back into "\r\n" offsets. A line box
  // without a selection reports its caret as both ends.
  test_support::BoxSelection Selection(Control box) override {
    QWidget* widget = w_.Find(box);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
      const QString text = edit->toPlainText();
      const QTextCursor cursor = edit->textCursor();
      return {CrLfPosition(text, cursor.selectionStart()),
              CrLfPosition(text, cursor.selectionEnd())};
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      if (!line->hasSelectedText()) return {line->cursorPosition(), line->cursorPosition()};
      return {line->selectionStart(), line->selectionEnd()};
    }
    return {};
  }
  bool IsChecked(Control check_box) override { return w_.Button(check_box)->isChecked(); }
  // Gives no control when the focused widget is none of the listed controls or nothing has focus.
  std::optional<Control> Focus() override {
    for (const Control control : kAllControls) {
      if (QApplication::focusWidget() == w_.Find(control)) return control;
    }
    return std::nullopt;
  }
  // Empty clipboard text is still reported as a string. Only a missing or non-text clipboard gives
  // no value.
  std::optional<std::string> ClipboardText() override {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
  }
  void SetClipboardText(std::string_view utf8) override {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  }
  std::string_view ClipboardLineBreak() const override { return "\n"; }
  int Recalculations() override { return w_.Runs(); }
  // Read from the native window, where the on-top flag is set in place, rather than from the
  // widget's flags.
  bool StaysOnTop() override {
    return w_.window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
  }
  bool IsOpen() override { return w_.window.isVisible(); }
  WindowServices& Services() override { return w_.window; }

 private:
  static Qt::Key QtKey(test_support::Key key) {
    using test_support::Key;
    switch (key) {
      case Key::kBackspace: return Qt::Key_Backspace;
      case Key::kDelete: return Qt::Key_Delete;
      case Key::kEnter: return Qt::Key_Return;
      case Key::kTab: return Qt::Key_Tab;
      case Key::kEscape: return Qt::Key_Escape;
      case Key::kSpace: return Qt::Key_Space;
      case Key::kLeft: return Qt::Key_Left;
      case Key::kA: return Qt::Key_A;
      case Key::kV: return Qt::Key_V;
      case Key::kZ: return Qt::Key_Z;
    }
    // Reached only for a key value outside the cases above.
    return Qt::Key_unknown;
  }
  // The text an X11 keyboard gives the key: a letter with Ctrl held gives its control character,
  // which no box takes as text (a synthetic key event would carry the plain letter).
  static QString KeyText(test_support::Key key, ModifierState modifiers) {
    using test_support::Key;
    // Ctrl takes precedence over Shift. For example, Ctrl+V gives 'V' - 'A' + 1 = 22, Shift+V
    // gives "V" and a plain V gives "v". Alt does not change the text.
    const auto letter = [&](char16_t capital) {
      if ((modifiers & kModifierCtrl) != 0) return QString(QChar(capital - u'A' + 1));
      return QString(QChar((modifiers & kModifierShift) != 0 ? capital : capital - u'A' + u'a'));
    };
    switch (key) {
      case Key::kBackspace: return QStringLiteral("\b");
      case Key::kDelete: return QStringLiteral("\x7f");
      case Key::kEnter: return QStringLiteral("\r");
      case Key::kTab: return QStringLiteral("\t");
      case Key::kEscape: return QStringLiteral("\x1b");
      case Key::kSpace: return QStringLiteral(" ");
      case Key::kLeft: return {};
      case Key::kA: return letter(u'A');
      case Key::kV: return letter(u'V');
      case Key::kZ: return letter(u'Z');
    }
    return {};
  }
  // Each driver modifier bit maps to the matching Qt flag; any other bits are dropped.
  static Qt::KeyboardModifiers QtModifiers(ModifierState modifiers) {
    Qt::KeyboardModifiers qt;
    qt.setFlag(Qt::ControlModifier, (modifiers & kModifierCtrl) != 0);
    qt.setFlag(Qt::ShiftModifier, (modifiers & kModifierShift) != 0);
    qt.setFlag(Qt::AltModifier, (modifiers & kModifierAlt) != 0);
    return qt;
  }
  // Positions in the text read with "\r\n" line breaks, where the box's "\n" takes one place.
  static int CrLfPosition(const QString& text, int position) {
    int units = 0;
    for (int i = 0; i < position && i < text.size(); ++i) units += text[i] == u'\n' ? 2 : 1;
    return units;
  }
  // Returns the first box index whose "\r\n" offset reaches the target, so an offset between "\r"
  // and "\n" rounds up. For "1\n2", offsets 2 and 3 both give index 2, and offsets past the end
  // give the text's length.
  static int BoxPosition(const QString& text, int crlf_position) {
    int units = 0;
    for (int i = 0; i < text.size(); ++i) {
      if (units >= crlf_position) return i;
      units += text[i] == u'\n' ? 2 : 1;
    }
    return static_cast<int>(text.size());
  }
  // Two clicks on one control within the double-click time would be a double click.
  void WaitOutADoubleClick(Control control) {
    if (last_click_ == control && clicked_.isValid()) {
      const qint64 wait = QApplication::doubleClickInterval() + 50 - clicked_.elapsed();
      if (wait > 0) QTest::qWait(static_cast<int>(wait));
    }
    last_click_ = control;
    clicked_.start();
  }

  // The driver owns its window, so the window lives exactly as long as the driver the shared cases
  // hold.
  Harness w_;
  std::optional<Control> last_click_;
  QElapsedTimer clicked_;
};

}  // namespace

namespace test_support {

// The shared conformance cases get their window from here. A window that never became active is
// reported with an exception rather than handed out.
std::unique_ptr<WindowDriver> OpenWindow() {
  auto driver = std::make_unique<QtWindowDriver>();
  if (!driver->active()) throw std::runtime_error("the window did not become active");
  return driver;
}

}  // namespace test_support
}  // namespace orlinde
