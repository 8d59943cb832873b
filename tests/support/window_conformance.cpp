// The behaviours both windows share, each driven through the toolkit as a person would, and
// checked against literal texts or, where the about text makes them long, against the full
// recalculation of what the boxes hold.
#include "support/window_conformance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/session.h"
#include "gui/common/calculate_all.h"
#include "gui/common/commands.h"
#include "support/memory_window.h"
#include "text/codec.h"

namespace orlinde::test_support {
namespace {

constexpr Control kInput = Control::编辑框1;
constexpr Control kResults = Control::编辑框2;
constexpr Control kDecimals = Control::编辑框3;
constexpr Control kOnTop = Control::选择框1;
constexpr Control kScientific = Control::选择框2;
constexpr Control kCalculate = Control::按钮1;
constexpr Control kCopy = Control::按钮2;
constexpr Control kClear = Control::按钮3;
constexpr Control kAbout = Control::超级链接框1;

// The UTF-16 units of a UTF-8 text: one for each character, two for one beyond the first plane.
int Utf16Length(std::string_view utf8) {
  int units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

std::string About() { return TextToUtf8(AboutText()); }

// What the full recalculation writes for what the window's boxes hold now.
std::string FullRecalculation(WindowDriver& w) {
  MemoryWindow memory;
  memory.PutBoxText(kInput, Utf8ToText(w.Text(kInput)));
  memory.PutBoxText(kDecimals, Utf8ToText(w.Text(kDecimals)));
  memory.SetChecked(kScientific, w.IsChecked(kScientific));
  CalculationSession session;
  CalculateAll(memory, session);
  return TextToUtf8(memory.GetBoxText(kResults));
}

void CaretToEnd(WindowDriver& w, Control box) {
  const int end = Utf16Length(w.Text(box));
  w.Select(box, end, end);
}

std::unique_ptr<WindowDriver> Open() {
  std::unique_ptr<WindowDriver> window = OpenWindow();
  EXPECT_NE(window, nullptr);
  return window;
}

TEST(WindowConformance, StartsEmptyUntickedAndUncalculatedWithTheFocusInTheInput) {
  const auto w = Open();
  EXPECT_EQ(w->Recalculations(), 0);
  for (const Control box : {kInput, kResults, kDecimals}) {
    EXPECT_EQ(w->Text(box), "") << ControlName(box);
  }
  EXPECT_FALSE(w->IsChecked(kOnTop));
  EXPECT_FALSE(w->IsChecked(kScientific));
  EXPECT_FALSE(w->StaysOnTop());
  EXPECT_EQ(w->Focus(), kInput);
}

// How many recalculations each action starts, each on a fresh window.
TEST(WindowConformance, EachActionRecalculatesAsBound) {
  struct Case {
    const char* action;
    std::function<void(WindowDriver&)> act;
    int runs;
  };
  const Case cases[] = {
      {"typing one character into the input", [](WindowDriver& w) { w.Type(kInput, "1"); }, 1},
      {"typing three characters", [](WindowDriver& w) { w.Type(kInput, "1+1"); }, 3},
      {"pasting three lines", [](WindowDriver& w) { w.Paste(kInput, "1+1\n2+2\n3+3"); }, 1},
      {"Enter in the input", [](WindowDriver& w) { w.Press(kInput, Key::kEnter); }, 1},
      {"Enter on an empty line after a line",
       [](WindowDriver& w) {
         w.Type(kInput, "1");
         w.Press(kInput, Key::kEnter);
         w.Press(kInput, Key::kEnter);
       },
       3},
      {"Backspace in an empty input", [](WindowDriver& w) { w.Press(kInput, Key::kBackspace); }, 0},
      {"Delete in an empty input", [](WindowDriver& w) { w.Press(kInput, Key::kDelete); }, 0},
      {"Ctrl+Z after typing one character",
       [](WindowDriver& w) {
         w.Type(kInput, "1");
         w.Press(kInput, Key::kZ, kModifierCtrl);
       },
       2},
      {"clicking 计算", [](WindowDriver& w) { w.Click(kCalculate); }, 1},
      {"Space on 计算", [](WindowDriver& w) { w.Press(kCalculate, Key::kSpace); }, 1},
      {"Enter on 计算", [](WindowDriver& w) { w.Press(kCalculate, Key::kEnter); }, 0},
      {"ticking 科学计算", [](WindowDriver& w) { w.Click(kScientific); }, 1},
      {"ticking and unticking 科学计算",
       [](WindowDriver& w) {
         w.Click(kScientific);
         w.Click(kScientific);
       },
       2},
      {"Space on 科学计算", [](WindowDriver& w) { w.Press(kScientific, Key::kSpace); }, 1},
      {"clicking 关于", [](WindowDriver& w) { w.Click(kAbout); }, 1},
      {"double-clicking 关于", [](WindowDriver& w) { w.DoubleClick(kAbout); }, 1},
      {"CE on an empty input", [](WindowDriver& w) { w.Click(kClear); }, 1},
      {"复制结果", [](WindowDriver& w) { w.Click(kCopy); }, 0},
      {"ticking 置顶", [](WindowDriver& w) { w.Click(kOnTop); }, 0},
      {"typing into the results", [](WindowDriver& w) { w.Type(kResults, "12"); }, 0},
      {"typing into the decimals box", [](WindowDriver& w) { w.Type(kDecimals, "2"); }, 1},
      {"typing a refused character into the decimals box",
       [](WindowDriver& w) { w.Type(kDecimals, "a"); }, 0},
      {"pasting into the decimals box", [](WindowDriver& w) { w.Paste(kDecimals, "7x"); }, 1},
  };
  for (const Case& c : cases) {
    const auto w = Open();
    c.act(*w);
    EXPECT_EQ(w->Recalculations(), c.runs) << c.action;
  }
}

TEST(WindowConformance, TypedAndPastedLinesGiveOneResultLineEach) {
  const auto w = Open();
  w->Type(kInput, "1");
  EXPECT_EQ(w->Recalculations(), 1);
  EXPECT_EQ(w->Text(kResults), "1=1\r\n");
  w->Paste(kInput, "+1\n2*3\n（1+2）×3");
  EXPECT_EQ(w->Recalculations(), 2);
  EXPECT_EQ(w->Text(kInput), "1+1\r\n2*3\r\n（1+2）×3");
  EXPECT_EQ(w->Text(kResults), "1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n");
  // A line break adds a result line only once something follows it: an empty line reads 0.
  w->Press(kInput, Key::kEnter);
  EXPECT_EQ(w->Text(kInput), "1+1\r\n2*3\r\n（1+2）×3\r\n");
  EXPECT_EQ(w->Recalculations(), 3);
  EXPECT_EQ(w->Text(kResults), "1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n");
  w->Press(kInput, Key::kEnter);
  EXPECT_EQ(w->Text(kResults), "1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n=0\r\n");
  w->Type(kInput, "5");
  EXPECT_EQ(w->Text(kResults), "1+1=2\r\n2*3=6\r\n(1+2)*3=9\r\n=0\r\n5=5\r\n");
  EXPECT_EQ(w->Recalculations(), 5);
  // The results end with the caret after their last line.
  const int end = Utf16Length(w->Text(kResults));
  EXPECT_EQ(w->Selection(kResults), (BoxSelection{end, end}));
}

TEST(WindowConformance, ModeAndDecimalsRecalculateEveryLine) {
  const auto w = Open();
  w->Paste(kInput, "sqrt(4)+50%\n1/3");
  EXPECT_EQ(w->Text(kResults), "(4)+50=54\r\n1/3=0.3333333333333\r\n");
  w->Click(kScientific);
  EXPECT_EQ(w->Text(kResults), "sqrt(4)+0.5=2.5\r\n1/3=0.3333333333333\r\n");
  w->Type(kDecimals, "2");
  EXPECT_EQ(w->Text(kResults), "sqrt(4)+0.5=2.50\r\n1/3=0.33\r\n");
  w->Press(kDecimals, Key::kBackspace);
  EXPECT_EQ(w->Text(kResults), "sqrt(4)+0.5=2.5\r\n1/3=0.3333333333333\r\n");
  // A lone "-" rounds to whole numbers.
  w->Type(kDecimals, "-");
  EXPECT_EQ(w->Text(kResults), "sqrt(4)+0.5=3\r\n1/3=0\r\n");
  EXPECT_EQ(w->Recalculations(), 5);
  // Leaving the box writes its "-" as «0», which still rounds to whole numbers: the results stay.
  w->Press(kDecimals, Key::kTab);
  EXPECT_EQ(w->Text(kDecimals), "0");
  EXPECT_EQ(w->Recalculations(), 6);
  EXPECT_EQ(w->Text(kResults), "sqrt(4)+0.5=3\r\n1/3=0\r\n");
  w->Click(kScientific);
  EXPECT_EQ(w->Recalculations(), 7);
  EXPECT_EQ(w->Text(kResults), "(4)+50=54\r\n1/3=0\r\n");
}

TEST(WindowConformance, MoneyAddsUpAsOnPaperInEitherMode) {
  const auto w = Open();
  w->Paste(kInput, "100-99.99\n0.1+0.2-0.3\n19.99*3-59.97\n1000*(1+5%)\n0-0.4");
  EXPECT_EQ(w->Text(kResults),
            "100-99.99=0.01\r\n0.1+0.2-0.3=0\r\n19.99*3-59.97=0\r\n1000*(1+5)=6000\r\n"
            "0-0.4=-0.4\r\n");
  w->Click(kScientific);
  w->Type(kDecimals, "-");
  EXPECT_EQ(w->Text(kResults),
            "100-99.99=0\r\n0.1+0.2-0.3=0\r\n19.99*3-59.97=0\r\n1000*(1+0.05)=1050\r\n"
            "0-0.4=0\r\n");
}

TEST(WindowConformance, DecimalsBoxRefusesTypedCharactersButTakesAPaste) {
  const auto w = Open();
  w->Type(kDecimals, "a.");
  EXPECT_EQ(w->Text(kDecimals), "");
  w->Type(kDecimals, "-1x2 ");
  EXPECT_EQ(w->Text(kDecimals), "-12");
  // Enter and Tab are no characters of a single-line box.
  const int runs = w->Recalculations();
  w->Press(kDecimals, Key::kEnter);
  EXPECT_EQ(w->Text(kDecimals), "-12");
  EXPECT_EQ(w->Recalculations(), runs);
  w->Press(kDecimals, Key::kA, kModifierCtrl);
  w->Paste(kDecimals, "7x");
  EXPECT_EQ(w->Text(kDecimals), "7x");
  w->Press(kDecimals, Key::kZ, kModifierCtrl);
  EXPECT_EQ(w->Text(kDecimals), "-12");
}

TEST(WindowConformance, DecimalsBoxIsNormalisedWhenItLosesTheFocus) {
  struct Case {
    const char* pasted;
    const char* after;
    int runs;  // from the focus leaving alone
  };
  const Case cases[] = {
      {"7x", "7", 1},  {"007", "7", 1}, {"0", "0", 0},
      {"-0", "0", 1},  {"00", "0", 1},  {"-", "0", 1},
      {"12", "12", 0}, {"-3", "-3", 0}, {"99999999999", "2147483647", 1},
      {" +5", "5", 1},
  };
  for (const Case& c : cases) {
    const auto w = Open();
    w->Paste(kDecimals, c.pasted);
    EXPECT_EQ(w->Text(kDecimals), c.pasted);
    const int before = w->Recalculations();
    w->Press(kDecimals, Key::kTab);
    EXPECT_NE(w->Focus(), kDecimals) << c.pasted;
    EXPECT_EQ(w->Text(kDecimals), c.after) << c.pasted;
    EXPECT_EQ(w->Recalculations() - before, c.runs) << c.pasted;
  }
}

// A click on the calculate button leaves the focus in the decimals box, so the box keeps its
// text as typed, which the recalculation reads as it reads it while typing.
TEST(WindowConformance, CalculateClickedFromTheDecimalsBoxLeavesTheBoxAsItIs) {
  for (const char* decimals : {"007", "12"}) {
    const auto w = Open();
    w->Type(kInput, "1/8");
    w->Paste(kDecimals, decimals);
    const int before = w->Recalculations();
    w->Click(kCalculate);
    EXPECT_EQ(w->Focus(), kDecimals) << decimals;
    EXPECT_EQ(w->Text(kDecimals), decimals) << decimals;
    EXPECT_EQ(w->Recalculations() - before, 1) << decimals;
  }
}

// Buttons and check boxes do not take the focus a click would give them: what is typed next,
// Space and Ctrl+Z among it, goes to the box that had the focus.
TEST(WindowConformance, AClickOnAButtonOrCheckBoxLeavesTheFocusInTheBox) {
  for (const Control clicked : {kCalculate, kCopy, kClear, kScientific, kOnTop, kAbout}) {
    const auto w = Open();
    w->Type(kInput, "2*3");
    w->Click(clicked);
    EXPECT_EQ(w->Focus(), kInput) << ControlName(clicked);
  }
  const auto w = Open();
  w->Type(kResults, "x");
  w->Click(kCopy);
  EXPECT_EQ(w->Focus(), kResults);
}

TEST(WindowConformance, NormalisingPutsTheCaretAtTheStartOfTheFormerSelection) {
  const auto w = Open();
  w->Paste(kDecimals, "12x");
  w->Select(kDecimals, 1, 2);
  w->Press(kDecimals, Key::kTab);
  EXPECT_EQ(w->Text(kDecimals), "12");
  EXPECT_EQ(w->Selection(kDecimals), (BoxSelection{1, 1}));

  w->Select(kDecimals, 0, 2);
  w->Paste(kDecimals, "0007");
  w->Select(kDecimals, 3, 3);
  w->Press(kDecimals, Key::kTab);
  EXPECT_EQ(w->Text(kDecimals), "7");
  EXPECT_EQ(w->Selection(kDecimals), (BoxSelection{1, 1}));
}

TEST(WindowConformance, ClearEmptiesInputAndResultsAndKeepsTheSettings) {
  const auto w = Open();
  w->Type(kInput, "1+1");
  w->Type(kDecimals, "2");
  w->Click(kScientific);
  w->Click(kOnTop);
  EXPECT_EQ(w->Text(kResults), "1+1=2.00\r\n");
  const int before = w->Recalculations();
  w->Click(kClear);
  EXPECT_EQ(w->Recalculations() - before, 1);
  EXPECT_EQ(w->Text(kInput), "");
  EXPECT_EQ(w->Text(kResults), "");
  EXPECT_EQ(w->Text(kDecimals), "2");
  EXPECT_TRUE(w->IsChecked(kScientific));
  EXPECT_TRUE(w->IsChecked(kOnTop));
  EXPECT_TRUE(w->StaysOnTop());
}

TEST(WindowConformance, ClearOnAnEmptyInputStillEmptiesWhatWasTypedIntoTheResults) {
  const auto w = Open();
  w->Type(kResults, "left over by hand");
  w->Click(kClear);
  EXPECT_EQ(w->Recalculations(), 1);
  EXPECT_EQ(w->Text(kResults), "");
}

TEST(WindowConformance, AboutOnAnEmptyInputGivesExactlyTheAboutText) {
  const auto w = Open();
  w->Click(kAbout);
  EXPECT_EQ(w->Text(kInput), About());
  EXPECT_EQ(w->Recalculations(), 1);
  EXPECT_EQ(LineCount(w->Text(kResults)), 11);
  EXPECT_EQ(w->Text(kResults), FullRecalculation(*w));
}

// The about text goes in front on lines of its own, so the input's first line keeps its result;
// the caret goes to the start, as when a box's whole text is set.
TEST(WindowConformance, AboutPutsTheAboutTextInFrontWithTheCaretAtTheStart) {
  const auto w = Open();
  w->Paste(kInput, "9*9\n3");
  w->Click(kAbout);
  EXPECT_EQ(w->Text(kInput), About() + "\r\n9*9\r\n3");
  EXPECT_EQ(w->Recalculations(), 2);
  const std::string results = w->Text(kResults);
  EXPECT_EQ(LineCount(results), 13);
  EXPECT_TRUE(results.ends_with("\r\n9*9=81\r\n3=3\r\n")) << results;
  EXPECT_EQ(results, FullRecalculation(*w));
  EXPECT_EQ(w->Selection(kInput), (BoxSelection{0, 0}));

  w->Click(kAbout);
  EXPECT_EQ(w->Text(kInput), About() + "\r\n" + About() + "\r\n9*9\r\n3");
  EXPECT_EQ(w->Recalculations(), 3);
}

TEST(WindowConformance, DoubleClickOnTheAboutLinkInsertsTheAboutTextOnce) {
  const auto w = Open();
  w->DoubleClick(kAbout);
  EXPECT_EQ(w->Text(kInput), About());
  EXPECT_EQ(w->Recalculations(), 1);
}

// Clearing the input and putting the about text in front are edits that one Ctrl+Z takes back
// and Ctrl+Shift+Z makes again, and the results follow each step.
TEST(WindowConformance, ClearAndAboutAreUndoneByOneCtrlZ) {
  for (const Control command : {kClear, kAbout}) {
    SCOPED_TRACE(ControlName(command));
    const auto w = Open();
    w->Paste(kInput, "1+1\n2*3\n");
    const std::string input = w->Text(kInput);
    const std::string results = w->Text(kResults);
    w->Click(command);
    const std::string changed_input = w->Text(kInput);
    const std::string changed_results = w->Text(kResults);
    EXPECT_NE(changed_input, input);

    const int before = w->Recalculations();
    w->Press(kInput, Key::kZ, kModifierCtrl);
    EXPECT_EQ(w->Text(kInput), input);
    EXPECT_EQ(w->Text(kResults), results);
    EXPECT_EQ(w->Recalculations() - before, 1);

    w->Press(kInput, Key::kZ, kModifierCtrl | kModifierShift);
    EXPECT_EQ(w->Text(kInput), changed_input);
    EXPECT_EQ(w->Text(kResults), changed_results);
  }
}

// Each clear and each about is an edit of its own, never joined to the undo or the typing before
// it, even where it touches the same place.
TEST(WindowConformance, CtrlZTakesBackOnlyTheLastClearOrAbout) {
  const auto w = Open();
  w->Type(kInput, "1+2");
  w->Click(kClear);
  EXPECT_EQ(w->Text(kInput), "");
  w->Press(kInput, Key::kZ, kModifierCtrl);
  EXPECT_EQ(w->Text(kInput), "1+2");
  EXPECT_EQ(w->Text(kResults), "1+2=3\r\n");

  w->Click(kAbout);
  EXPECT_EQ(w->Text(kInput), About() + "\r\n1+2");
  w->Press(kInput, Key::kZ, kModifierCtrl);
  EXPECT_EQ(w->Text(kInput), "1+2");
  EXPECT_EQ(w->Text(kResults), "1+2=3\r\n");

  w->Select(kInput, 3, 3);
  w->Type(kInput, "0");
  w->Click(kClear);
  w->Press(kInput, Key::kZ, kModifierCtrl);
  EXPECT_EQ(w->Text(kInput), "1+20");
  EXPECT_EQ(w->Text(kResults), "1+20=21\r\n");
}

// The whole box as it stands, with its final line break and whatever was typed into it, in the
// platform's line breaks; pasted back, it gives the same lines.
TEST(WindowConformance, CopyPutsTheWholeResultsOnTheClipboardWithItsFinalLineBreak) {
  const auto w = Open();
  const std::string_view lb = w->ClipboardLineBreak();
  w->Click(kScientific);
  w->Paste(kInput, "（1+2）*3\n1/4");
  EXPECT_EQ(w->Text(kResults), "（1+2）*3=9\r\n1/4=0.25\r\n");
  w->Click(kCopy);
  EXPECT_EQ(w->ClipboardText(), Replaced("（1+2）*3=9\r\n1/4=0.25\r\n", "\r\n", lb));
  EXPECT_EQ(w->Recalculations(), 2);

  w->Type(kResults, "typed by hand");
  w->Click(kCopy);
  EXPECT_EQ(w->ClipboardText(), Replaced("（1+2）*3=9\r\n1/4=0.25\r\ntyped by hand", "\r\n", lb));

  w->Click(kClear);
  w->Paste(kInput, Replaced(w->ClipboardText().value_or(""), lb, "\n"));
  EXPECT_EQ(w->Text(kInput), "（1+2）*3=9\r\n1/4=0.25\r\ntyped by hand");
}

TEST(WindowConformance, CopyOfAnEmptyResultsBoxLeavesTheClipboardAsItWas) {
  const auto w = Open();
  w->SetClipboardText("earlier");
  w->Click(kCopy);
  EXPECT_EQ(w->ClipboardText(), "earlier");

  w->Paste(kInput, "1+1");
  w->Click(kClear);
  w->SetClipboardText("later");
  w->Click(kCopy);
  EXPECT_EQ(w->ClipboardText(), "later");
}

// Ctrl+A with no other modifier selects a big box's whole text with the caret at its end, so
// that Shift+Left takes back from the end; any other modifier selects nothing.
TEST(WindowConformance, CtrlAAloneSelectsAllOfABigBox) {
  struct Case {
    const char* keys;
    ModifierState modifiers;
    bool selects;
  };
  const Case cases[] = {
      {"Ctrl+A", kModifierCtrl, true},
      {"Ctrl+Shift+A", kModifierCtrl | kModifierShift, false},
      {"Ctrl+Alt+A", kModifierCtrl | kModifierAlt, false},
      {"A", 0, false},
  };
  for (const Control box : {kInput, kResults}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ControlName(box)) + " " + c.keys);
      const auto w = Open();
      w->Paste(kInput, "1+1\n中文\n2");
      ASSERT_EQ(w->Text(kResults), "1+1=2\r\n=0\r\n2=2\r\n");
      w->Select(box, 1, 1);
      const int runs = w->Recalculations();
      w->Press(box, Key::kA, c.modifiers);
      const BoxSelection selection = w->Selection(box);
      // Selecting is no edit: nothing is recalculated.
      if (c.modifiers != 0) {
        EXPECT_EQ(w->Recalculations() - runs, 0);
      }
      if (c.selects) {
        const int length = Utf16Length(w->Text(box));
        EXPECT_EQ(selection, (BoxSelection{0, length}));
        w->Press(box, Key::kLeft, kModifierShift);
        EXPECT_EQ(w->Selection(box).start, 0);
        EXPECT_LT(w->Selection(box).end, length);
      } else {
        EXPECT_EQ(selection.start, selection.end);
      }
    }
  }
}

// The command's selection counts the Text's bytes, where a character outside code page 936
// reads as one "?" but takes two places in the box; it still reaches the box's end.
TEST(WindowConformance, SelectAllReachesTheEndPastCharactersOutsideTheCodePage) {
  const auto w = Open();
  w->Paste(kInput, "1\U0001F600\U0001F600\U0001F600+2");
  ASSERT_EQ(Utf16Length(w->Text(kInput)), 9);
  w->Select(kInput, 1, 1);
  SelectAllOnCtrlA(w->Services(), kInput, kVirtualKeyA, kModifierCtrl);
  EXPECT_EQ(w->Selection(kInput), (BoxSelection{0, 9}));
  w->Select(kInput, 1, 1);
  w->Press(kInput, Key::kA, kModifierCtrl);
  EXPECT_EQ(w->Selection(kInput), (BoxSelection{0, 9}));
}

TEST(WindowConformance, TheBoxesHoldFarMoreThan32KCharacters) {
  const auto w = Open();
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += std::to_string(i) + "*2\n";
  w->Paste(kInput, lines);
  EXPECT_EQ(w->Recalculations(), 1);
  EXPECT_TRUE(w->Text(kInput) == Replaced(lines, "\n", "\r\n"));
  const std::string results = w->Text(kResults);
  EXPECT_GT(results.size(), 200000u);
  EXPECT_TRUE(results.ends_with("\r\n19999*2=39998\r\n"));
  EXPECT_TRUE(results == FullRecalculation(*w));
  w->Press(kResults, Key::kA, kModifierCtrl);
  EXPECT_EQ(w->Selection(kResults), (BoxSelection{0, Utf16Length(results)}));
}

// What a person typed into the results box stays until the next recalculation, which leaves the
// box exactly as if nothing had been typed there.
TEST(WindowConformance, TypingIntoTheResultsLastsUntilTheNextCalculation) {
  const auto w = Open();
  w->Paste(kInput, "1\n2\n3");
  w->Type(kResults, "99");
  w->Press(kResults, Key::kEnter);
  EXPECT_EQ(w->Text(kResults), "1=1\r\n2=2\r\n3=3\r\n99\r\n");
  EXPECT_EQ(w->Recalculations(), 1);
  CaretToEnd(*w, kInput);
  w->Type(kInput, "4");
  EXPECT_EQ(w->Text(kResults), "1=1\r\n2=2\r\n34=34\r\n");
}

TEST(WindowConformance, TabMovesTheFocusInReadingOrderAndNoBoxTakesIt) {
  const auto w = Open();
  const Control order[] = {Control::按钮3,   Control::按钮2,   Control::按钮1,   Control::编辑框3,
                           Control::编辑框2, Control::选择框2, Control::选择框1, Control::编辑框1};
  Control at = kInput;
  for (const Control next : order) {
    w->Press(at, Key::kTab);
    ASSERT_EQ(w->Focus(), next) << "after " << ControlName(at);
    at = next;
  }
  w->Press(kInput, Key::kTab, kModifierShift);
  EXPECT_EQ(w->Focus(), Control::选择框1);
  for (const Control box : {kInput, kResults, kDecimals}) {
    EXPECT_EQ(w->Text(box), "") << ControlName(box);
  }
  EXPECT_EQ(w->Recalculations(), 0);
}

TEST(WindowConformance, EnterOnAButtonClicksNothing) {
  const auto w = Open();
  w->Type(kInput, "5");
  w->Press(kClear, Key::kEnter);
  EXPECT_EQ(w->Text(kInput), "5");
  EXPECT_EQ(w->Recalculations(), 1);
}

TEST(WindowConformance, EscapeClosesTheWindowFromEitherBox) {
  for (const Control box : {kInput, kDecimals}) {
    const auto w = Open();
    w->Type(box, "3");
    w->Press(box, Key::kEscape);
    EXPECT_FALSE(w->IsOpen()) << ControlName(box);
  }
}

TEST(WindowConformance, AlwaysOnTopFollowsItsBox) {
  const auto w = Open();
  w->Click(kOnTop);
  EXPECT_TRUE(w->IsChecked(kOnTop));
  EXPECT_TRUE(w->StaysOnTop());
  w->Click(kOnTop);
  EXPECT_FALSE(w->IsChecked(kOnTop));
  EXPECT_FALSE(w->StaysOnTop());
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(w->Recalculations(), 0);
}

// The services the commands use: setting a box's text raises its text-changed event once, even
// when nothing changes, and only the input and the decimals recalculate.
TEST(WindowConformance, ProgramReplacementsRaiseTheTextChangedEventOnce) {
  struct Case {
    Control box;
    const char* text;
    int runs;
  };
  const Case cases[] = {
      {kInput, "1+1", 1},  {kInput, "1+1", 1},  {kInput, "", 1},
      {kDecimals, "2", 1}, {kDecimals, "2", 1}, {kResults, "x", 0},
  };
  const auto w = Open();
  for (const Case& c : cases) {
    const int before = w->Recalculations();
    w->Services().SetBoxText(c.box, c.text);
    EXPECT_EQ(w->Recalculations() - before, c.runs) << ControlName(c.box) << " " << c.text;
    EXPECT_EQ(w->Text(c.box), c.text);
  }
}

// The results box is rewritten as one edit of what differs; whatever it held, even text the user
// typed into it, it ends up holding exactly the new text with the caret at its end, and no undo
// brings the old text back.
TEST(WindowConformance, ReplacingTheResultsLeavesExactlyTheNewText) {
  struct Case {
    const char* before;  // typed into the box by hand
    const char* after;
  };
  const Case cases[] = {
      {"", "1+1=2\r\n"},
      {"1+1=2\n", "1+1=2\r\n"},
      {"1=1\n2=2\n3=3\n", "1=1\r\n22=22\r\n3=3\r\n"},
      {"1=1\n2=2\n", "1=1\r\n"},
      {"1=1\n", "0=0\r\n1=1\r\n"},
      {"typed by hand", "1+1=2\r\n"},
      {"1\U0001F600=1\n", "1=1\r\n"},  // a character beyond the code page
      {"\U0001F600\n2=2\n", "1=1\r\n2=2\r\n"},
      {"x\n", ""},
  };
  const auto w = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    w->Select(kResults, 0, Utf16Length(w->Text(kResults)));
    w->Press(kResults, Key::kDelete);
    if (*c.before != '\0') w->Paste(kResults, c.before);
    ASSERT_EQ(w->Text(kResults), Replaced(c.before, "\n", "\r\n"));
    w->Services().ReplaceBoxText(kResults, c.after);
    EXPECT_EQ(w->Text(kResults), c.after);
    const int end = Utf16Length(c.after);
    EXPECT_EQ(w->Selection(kResults), (BoxSelection{end, end}));
    w->Press(kResults, Key::kZ, kModifierCtrl);
    EXPECT_EQ(w->Text(kResults), c.after);
  }
  EXPECT_EQ(w->Recalculations(), 0);
}

// One script of edits as a person makes them, with the results box written out after the steps
// where it tells most; both windows must give exactly these texts.
TEST(WindowConformance, AnEditScriptGivesTheseResults) {
  struct Step {
    const char* what;
    std::function<void(WindowDriver&)> act;
    const char* results;  // after the step; null where it is not checked
  };
  const Step script[] = {
      {"type 1+2", [](WindowDriver& w) { w.Type(kInput, "1+2"); }, "1+2=3\r\n"},
      {"Enter", [](WindowDriver& w) { w.Press(kInput, Key::kEnter); }, "1+2=3\r\n"},
      {"type 3*4", [](WindowDriver& w) { w.Type(kInput, "3*4"); }, "1+2=3\r\n3*4=12\r\n"},
      {"Enter", [](WindowDriver& w) { w.Press(kInput, Key::kEnter); }, nullptr},
      {"type 10/4", [](WindowDriver& w) { w.Type(kInput, "10/4"); },
       "1+2=3\r\n3*4=12\r\n10/4=2.5\r\n"},
      {"Backspace at the start of the second line joins it to the first",
       [](WindowDriver& w) {
         w.Select(kInput, 5, 5);
         w.Press(kInput, Key::kBackspace);
       },
       "1+23*4=93\r\n10/4=2.5\r\n"},
      {"paste three lines at the end",
       [](WindowDriver& w) {
         CaretToEnd(w, kInput);
         w.Paste(kInput, "\n100-99.99\n（1+2）×3\n一共5元");
       },
       "1+23*4=93\r\n10/4=2.5\r\n100-99.99=0.01\r\n(1+2)*3=9\r\n5=5\r\n"},
      {"select 10/4 and type 7-8 over it",
       [](WindowDriver& w) {
         w.Select(kInput, 8, 12);
         w.Type(kInput, "7-8");
       },
       "1+23*4=93\r\n7-8=-1\r\n100-99.99=0.01\r\n(1+2)*3=9\r\n5=5\r\n"},
      {"Delete at the end of the first line joins the second to it",
       [](WindowDriver& w) {
         w.Select(kInput, 6, 6);
         w.Press(kInput, Key::kDelete);
       },
       "1+23*47-8=1074\r\n100-99.99=0.01\r\n(1+2)*3=9\r\n5=5\r\n"},
      {"CE", [](WindowDriver& w) { w.Click(kClear); }, ""},
      {"Ctrl+Z", [](WindowDriver& w) { w.Press(kInput, Key::kZ, kModifierCtrl); },
       "1+23*47-8=1074\r\n100-99.99=0.01\r\n(1+2)*3=9\r\n5=5\r\n"},
      {"关于", [](WindowDriver& w) { w.Click(kAbout); },
       "1.6*(160507)=256811.2\r\n=0\r\n=0\r\n=0\r\n2^2=4\r\n(4)=4\r\n(0-2)=-2\r\n(8)=8\r\n"
       "(2)=2\r\n(2)+(2)+(2)=6\r\n(2)+(2)+(2)=6\r\n1+23*47-8=1074\r\n100-99.99=0.01\r\n"
       "(1+2)*3=9\r\n5=5\r\n"},
      {"tick 科学计算", [](WindowDriver& w) { w.Click(kScientific); },
       "1.6（160507）=0\r\n=0\r\n=0\r\n=0\r\n2^2=4\r\nsqrt(4)=2\r\nabs(-2)=2\r\n"
       "log(8)=2.07944154168\r\nexp(2)=7.389056098931\r\ntan(2)+sin(2)+cos(2)=-1.691889272983\r\n"
       "asin(2)+atan(2)+acos(2)=-1.#IND\r\n1+23*47-8=1074\r\n100-99.99=0.01\r\n（1+2）*3=9\r\n"
       "5=5\r\n"},
      {"decimals 2", [](WindowDriver& w) { w.Type(kDecimals, "2"); },
       "1.6（160507）=0.00\r\n=0.00\r\n=0.00\r\n=0.00\r\n2^2=4.00\r\nsqrt(4)=2.00\r\n"
       "abs(-2)=2.00\r\nlog(8)=2.08\r\nexp(2)=7.39\r\ntan(2)+sin(2)+cos(2)=-1.69\r\n"
       "asin(2)+atan(2)+acos(2)=-1.#IND\r\n1+23*47-8=1074.00\r\n100-99.99=0.01\r\n"
       "（1+2）*3=9.00\r\n5=5.00\r\n"},
  };
  const auto w = Open();
  for (const Step& step : script) {
    step.act(*w);
    if (step.results != nullptr) {
      ASSERT_EQ(w->Text(kResults), step.results) << "after: " << step.what;
    }
  }
  EXPECT_EQ(w->Text(kInput), About() + "\r\n1+23*47-8\r\n100-99.99\r\n（1+2）×3\r\n一共5元");
  EXPECT_EQ(w->Text(kDecimals), "2");
  EXPECT_TRUE(w->IsChecked(kScientific));
}

}  // namespace
}  // namespace orlinde::test_support
