// The main window as assistive technology sees it: through Qt's accessibility interfaces, the
// same objects a screen reader is handed, not through the widgets' own properties.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

#include "gui/qt/main_window.h"
#include "text/codec.h"

namespace orlinde {
namespace {

// The accessible reading expected of one control.
struct Case {
  Control control;
  const char* name;  // the caption where the control has one
  QAccessible::Role role;
  bool described;  // whether it says what it does beyond its name
  bool tab_stop;   // whether the keyboard focus reaches it
};

// One line per control, in the window's list order.
constexpr Case kControls[] = {
    {Control::按钮3, "CE", QAccessible::PushButton, true, true},
    {Control::选择框2, "科学计算", QAccessible::CheckBox, true, true},
    {Control::选择框1, "置顶", QAccessible::CheckBox, true, true},
    {Control::按钮1, "计算", QAccessible::PushButton, true, true},
    {Control::超级链接框1, "关于", QAccessible::StaticText, true, false},
    {Control::编辑框3, "保留小数", QAccessible::EditableText, true, true},
    {Control::标签1, "保留小数:", QAccessible::StaticText, false, false},
    {Control::图片框1, "保留小数标志", QAccessible::Graphic, false, false},
    {Control::图片框2, "小数位数", QAccessible::Client, false, false},
    {Control::按钮2, "复制结果", QAccessible::PushButton, true, true},
    {Control::标签2, "计算文本中的数学算式（每行）", QAccessible::StaticText, false, false},
    {Control::编辑框2, "结果", QAccessible::EditableText, true, true},
    {Control::编辑框1, "输入", QAccessible::EditableText, true, true},
    {Control::状态栏1, "合计", QAccessible::StatusBar, true, false},
};

// Each test gets a fresh window, shown and exposed before any query, since the tests expect no
// control to report itself invisible.
class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // May return null, which is why every caller asserts on the result first.
  QAccessibleInterface* Interface(Control control) {
    return QAccessible::queryAccessibleInterface(window.ControlWidget(control));
  }

  // Every object below the window in the accessible tree, as a reader walks it.
  std::vector<QAccessibleInterface*> Tree() {
    std::vector<QAccessibleInterface*> found;
    // Held in a std::function so the lambda can call itself. The walk is depth-first with each
    // parent before its children, null children are skipped, and the window itself is not
    // included.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr) continue;
        found.push_back(child);
        walk(child);
      }
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    return found;
  }

  MainWindow window;
};

TEST_F(AccessibilityTest, TheWindowIsNamedByItsCaptionAndSaysWhatItDoes) {
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(QAccessible::Name), window.windowTitle());
  EXPECT_EQ(top->text(QAccessible::Name), QStringLiteral("Orlinde"));
  EXPECT_FALSE(top->text(QAccessible::Description).isEmpty());
}

// SCOPED_TRACE labels each failure with its control. object() must be the widget itself, and
// described and tab_stop are compared with whether a description exists and with the focusable
// state.
TEST_F(AccessibilityTest, EveryControlHasItsNameRoleDescriptionAndFocus) {
  for (const Case& c : kControls) {
    SCOPED_TRACE(ControlName(c.control));
    QAccessibleInterface* node = Interface(c.control);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->object(), window.ControlWidget(c.control));
    EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(c.name));
    EXPECT_EQ(node->role(), c.role);
    EXPECT_FALSE(node->state().invisible);
    EXPECT_EQ(!node->text(QAccessible::Description).isEmpty(), c.described);
    EXPECT_EQ(node->state().focusable, c.tab_stop);
  }
}

// The status line's figures are its value, read as they change.
TEST_F(AccessibilityTest, AReaderReadsTheTotalsAsTheStatusLinesValue) {
  QAccessibleInterface* status = Interface(Control::状态栏1);
  ASSERT_NE(status, nullptr);
  // All three figures are zero before any input.
  EXPECT_EQ(status->text(QAccessible::Value), QStringLiteral("求和 0　平均值 0　计数 0"));
  auto* input = static_cast<QPlainTextEdit*>(window.ControlWidget(Control::编辑框1));
  input->setFocus();
  // Typing alone must update the value, with no other step to trigger an evaluation: "2*3" gives
  // one line, so sum, average and count are 6, 6 and 1.
  QTest::keyClicks(input, QStringLiteral("2*3"));
  EXPECT_EQ(status->text(QAccessible::Value), QStringLiteral("求和 6　平均值 6　计数 1"));
}

TEST_F(AccessibilityTest, EveryShownControlIsInTheWindowsTreeOnceAndTheEngineIsHidden) {
  std::map<QObject*, int> seen;
  // A control missing from the tree reads 0 and a control listed twice reads 2, since map entries
  // start at zero.
  for (QAccessibleInterface* node : Tree()) ++seen[node->object()];
  for (const Case& c : kControls) {
    EXPECT_EQ(seen[window.ControlWidget(c.control)], 1) << ControlName(c.control);
  }
  // The engine's holder is never shown, so a reader must pass over it.
  QAccessibleInterface* engine = Interface(Control::脚本组件2);
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->state().invisible);
}

TEST_F(AccessibilityTest, NoTwoShownObjectsShareAName) {
  std::map<QString, std::vector<QString>> holders;
  // The window's own name is entered first, so a control that repeats the window's title also
  // fails.
  holders[QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Name)].push_back(
      QStringLiteral("MainWindow"));
  for (QAccessibleInterface* node : Tree()) {
    const QString name = node->text(QAccessible::Name);
    // Hidden or nameless objects are not read aloud, so they cannot clash.
    if (node->state().invisible || name.isEmpty()) continue;
    holders[name].push_back(node->object()->objectName());
  }
  for (const auto& [name, objects] : holders) {
    EXPECT_EQ(objects.size(), 1u)
        << name.toStdString() << " is the name of "
        << QStringList(objects.begin(), objects.end()).join(", ").toStdString();
  }
}

TEST_F(AccessibilityTest, TheDecimalsLabelLabelsTheDecimalsBox) {
  QAccessibleInterface* box = Interface(Control::编辑框3);
  ASSERT_NE(box, nullptr);
  std::vector<QObject*> labels;
  // Each relation comes as a pair of the other interface and the relation flags. Exactly one label
  // must point at the box.
  for (const auto& [other, relation] : box->relations(QAccessible::Label)) {
    labels.push_back(other->object());
  }
  EXPECT_EQ(labels, std::vector<QObject*>{window.ControlWidget(Control::标签1)});
}

TEST_F(AccessibilityTest, AReaderReadsTheBoxesTextsAndTheTicks) {
  // The input is given with CRLF line ends but must read back with plain newlines. With 2 decimals
  // each result line has the form expression=value padded to two places.
  window.SetBoxText(Control::编辑框1, Utf8ToText("1+1\r\n2*3"));
  window.SetBoxText(Control::编辑框3, Utf8ToText("2"));
  struct Read {
    Control box;
    const char* text;
  };
  const Read reads[] = {
      {Control::编辑框1, "1+1\n2*3"},
      {Control::编辑框2, "1+1=2.00\n2*3=6.00\n"},
      {Control::编辑框3, "2"},
  };
  for (const Read& read : reads) {
    SCOPED_TRACE(ControlName(read.box));
    QAccessibleInterface* node = Interface(read.box);
    ASSERT_NE(node, nullptr);
    QAccessibleTextInterface* text = node->textInterface();
    ASSERT_NE(text, nullptr);
    QString got = text->text(0, text->characterCount());
    // The text interface may report line breaks as paragraph separators, so these are turned into
    // newlines before the comparison.
    got.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    EXPECT_EQ(got, QString::fromUtf8(read.text));
  }

  QAccessibleInterface* scientific = Interface(Control::选择框2);
  ASSERT_NE(scientific, nullptr);
  EXPECT_TRUE(scientific->state().checkable);
  EXPECT_FALSE(scientific->state().checked);
  // A real mouse click must toggle the box, and the accessible checked state must follow it at
  // once.
  QTest::mouseClick(window.ControlWidget(Control::选择框2), Qt::LeftButton);
  EXPECT_TRUE(scientific->state().checked);
}

}  // namespace
}  // namespace orlinde
