// IncrementalResults: a results box that only ever receives the edits it returns must hold, after
// every change of the input or the settings, exactly what the full recalculation writes.
#include "gui/common/incremental_results.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gui/common/calculate_all.h"
#include "support/memory_window.h"
#include "text/codec.h"

namespace orlinde {
namespace {

std::u16string U16(std::string_view utf8) { return TextToUtf16(Utf8ToText(utf8)); }

class IncrementalResultsTest : public ::testing::Test {
 protected:
  // Applies an edit to the box held here.
  void Apply(const BoxEdit& edit) {
    ASSERT_LE(edit.from, edit.to);
    ASSERT_LE(edit.to, box.size());
    box.replace(edit.from, edit.to - edit.from, edit.text);
  }

  // What CalculateAll writes for the input and the settings.
  std::u16string Full(const std::u16string& input, const Settings& settings) {
    MemoryWindow window;
    window.PutBoxText(Control::编辑框1, Utf16ToText(input));
    window.PutBoxText(Control::编辑框3, settings.decimals);
    window.SetChecked(Control::选择框2, settings.scientific);
    CalculationSession fresh;
    CalculateAll(window, fresh);
    return TextToUtf16(window.GetBoxText(Control::编辑框2));
  }

  CalculationSession session;
  IncrementalResults results{session};
  std::u16string box;
};

TEST_F(IncrementalResultsTest, RewritesOnlyWhatDiffersInTheChangedLine) {
  Apply(results.InputChanged(U16("1+1\r\n2*3\r\n1/3")));
  EXPECT_EQ(box, U16("1+1=2\r\n2*3=6\r\n1/3=0.3333333333333\r\n"));
  // Typing "0" after "2*3" changes the middle result line only, and only where it differs: «=6»
  // becomes «0=60».
  const BoxEdit edit = results.InputChanged(U16("1+1\r\n2*30\r\n1/3"));
  EXPECT_EQ(edit, (BoxEdit{10, 12, u"0=60"}));
  Apply(edit);
  EXPECT_EQ(box, U16("1+1=2\r\n2*30=60\r\n1/3=0.3333333333333\r\n"));
  // The same text again changes nothing.
  EXPECT_TRUE(results.InputChanged(U16("1+1\r\n2*30\r\n1/3")).Empty());
  // Chinese text in the box counts in the box's characters, not in bytes.
  Apply(results.InputChanged(U16("（1+1）×2\r\n2*30\r\n1/3")));
  EXPECT_EQ(box, U16("(1+1)*2=4\r\n2*30=60\r\n1/3=0.3333333333333\r\n"));
  EXPECT_EQ(results.ResultsLength(), box.size());
  Apply(results.SettingsChanged({true, "2"}));
  EXPECT_EQ(box, U16("（1+1）*2=4.00\r\n2*30=60.00\r\n1/3=0.33\r\n"));
  Apply(results.InputChanged(U16("（1+1）×2\r\n2*30\r\n1/3\r\n5")));
  EXPECT_EQ(box, U16("（1+1）*2=4.00\r\n2*30=60.00\r\n1/3=0.33\r\n5=5.00\r\n"));
  Apply(results.InputChanged(u""));
  EXPECT_EQ(box, u"");
}

// A keystroke at the end of thousands of lines touches the last result line only.
TEST_F(IncrementalResultsTest, AKeystrokeAtTheEndOfALongInputEditsTheLastLine) {
  std::u16string input;
  for (int i = 0; i < 3000; ++i) input += U16(std::to_string(i) + "+1\r\n");
  Apply(results.InputChanged(input));
  const std::size_t before = box.size();
  input += u"7";
  const BoxEdit edit = results.InputChanged(input);
  EXPECT_EQ(edit, (BoxEdit{before, before, u"7=7\r\n"}));
  Apply(edit);
  // A change of the last line runs to the end of the box, where the caret is to stay.
  input += u"1";
  const BoxEdit last = results.InputChanged(input);
  EXPECT_EQ(last, (BoxEdit{before + 1, before + 5, u"1=71\r\n"}));
  Apply(last);
  EXPECT_EQ(box, Full(input, {}));
}

// Random edits of every kind: typing, deleting across line breaks, pastes of many lines with
// Chinese and full-width text, lone "\r" and "\n", mode and decimals, and now and then the full
// recalculation taking over. After each one the box must equal the full recalculation.
TEST_F(IncrementalResultsTest, RandomEditsGiveWhatTheFullRecalculationGives) {
  std::mt19937 random(13);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const char* const pieces[] = {"1",  "2", "9",  ".",    "+",    "-",    "*",  "/",    "^",
                                "(",  ")", "%",  "\r\n", "\r\n", "\r",   "\n", "sqrt", "（",
                                "）", "×", "７", "€",    "计算", "pow(", " ",  "e",    "\r\n\r\n"};
  const auto random_text = [&](std::size_t count) {
    std::u16string text;
    for (; count > 0; --count) text += U16(pieces[pick(std::size(pieces))]);
    return text;
  };

  std::u16string input;
  Settings settings;
  for (int step = 0; step < 1500; ++step) {
    switch (pick(12)) {
      case 0: {
        settings = {pick(2) == 1,
                    pick(3) == 0 ? Text() : Text(pick(2) ? "-" : "") + std::to_string(pick(4))};
        Apply(results.SettingsChanged(settings));
        break;
      }
      case 1: {
        // The full recalculation writes the whole box, and the edits go on from there.
        MemoryWindow window;
        window.PutBoxText(Control::编辑框1, Utf16ToText(input));
        window.PutBoxText(Control::编辑框3, settings.decimals);
        window.SetChecked(Control::选择框2, settings.scientific);
        CalculateAll(window, session);
        box = TextToUtf16(window.GetBoxText(Control::编辑框2));
        results.Resynchronise(input);
        // CalculateAll reads no settings for an empty input, and the session keeps the old ones.
        Apply(results.SettingsChanged(settings));
        break;
      }
      case 2: {
        // A paste of many lines somewhere.
        const std::size_t at = pick(input.size() + 1);
        input.insert(at, random_text(pick(300)));
        Apply(results.InputChanged(input));
        break;
      }
      default: {
        const std::size_t at = pick(input.size() + 1);
        const std::size_t length = std::min(pick(4) == 0 ? pick(40) : pick(3), input.size() - at);
        input.replace(at, length, random_text(pick(3)));
        // Long inputs lose their end now and then, which keeps the full recalculations short.
        if (input.size() > 3000) input.resize(pick(3000));
        Apply(results.InputChanged(input));
      }
    }
    ASSERT_TRUE(box == Full(input, settings)) << "step " << step;
    ASSERT_EQ(results.ResultsLength(), box.size()) << "step " << step;
  }
}

}  // namespace
}  // namespace orlinde
