// The full recalculation through the in-memory window: what it reads, what it writes and how
// often.
#include "gui/common/calculate_all.h"

#include <gtest/gtest.h>

#include "support/memory_window.h"

namespace orlinde {
namespace {

class CalculateAllTest : public ::testing::Test {
 protected:
  Text Run(const Text& input, const Text& decimals = "", bool scientific = false) {
    window.PutBoxText(Control::编辑框1, input);
    window.PutBoxText(Control::编辑框3, decimals);
    window.SetChecked(Control::选择框2, scientific);
    CalculateAll(window, session);
    return window.GetBoxText(Control::编辑框2);
  }

  MemoryWindow window;
  CalculationSession session;
};

TEST_F(CalculateAllTest, WritesOneResultLinePerInputLine) {
  struct Case {
    Text input, results;
  } cases[] = {
      {"", ""},
      {"1+1", "1+1=2\r\n"},
      {"1+1\r\n", "1+1=2\r\n"},
      {"1\r\n\r\n2", "1=1\r\n=0\r\n2=2\r\n"},
      {"\r\n", "=0\r\n"},
      {"1\n2", "12=12\r\n"},  // a lone line feed stays inside its line
      {"1/3\r\n2/3", "1/3=0.3333333333333\r\n2/3=0.6666666666667\r\n"},
      {"1/0\r\n-1/0\r\n0/0", "1/0=1.#INF\r\n0-1/0=-1.#INF\r\n0/0=-1.#IND\r\n"},
      {"010+1", "010+1=11\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.input), c.results) << c.input;
}

TEST_F(CalculateAllTest, TheDecimalsBoxRoundsEveryLine) {
  struct Case {
    Text decimals, results;
  } cases[] = {
      {"", "1/3=0.3333333333333\r\n2.5=2.5\r\n"},
      {"2", "1/3=0.33\r\n2.5=2.50\r\n"},
      {"-", "1/3=0\r\n2.5=3\r\n"},  // a lone "-" is not empty and reads as 0
      {"0", "1/3=0\r\n2.5=3\r\n"},
      {"-1", "1/3=0\r\n2.5=0\r\n"},
      {"007", "1/3=0.3333333\r\n2.5=2.5000000\r\n"},
      {"x", "1/3=0\r\n2.5=3\r\n"},
      {"99999999999999999999",
       "1/3=0.3333333333333" + Text(171, '0') + "\r\n2.5=2.5" + Text(183, '0') + "\r\n"},
      {"-2147483648", "1/3=0\r\n2.5=0\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("1/3\r\n2.5", c.decimals), c.results) << c.decimals;
}

TEST_F(CalculateAllTest, ReplacesTheResultsOncePerRun) {
  window.PutBoxText(Control::编辑框2, "left over from the user");
  Run("1\r\n2\r\n3");
  EXPECT_EQ(window.GetBoxText(Control::编辑框2), "1=1\r\n2=2\r\n3=3\r\n");
  EXPECT_EQ(window.replace_calls(Control::编辑框2), 1);
  EXPECT_EQ(window.set_calls(Control::编辑框2) + window.append_calls(Control::编辑框2), 0);
  // The session holds the lines and results the box shows.
  EXPECT_EQ(session.ResultsText("\r\n"), window.GetBoxText(Control::编辑框2));
  // The mode and the decimals cannot change during a run: each is read once.
  EXPECT_EQ(window.checked_reads(Control::选择框2), 1);
  EXPECT_EQ(window.get_calls(Control::编辑框3), 1);
  // The caret ends after the last result.
  EXPECT_EQ(window.selection(Control::编辑框2)->start,
            TextLength(window.GetBoxText(Control::编辑框2)));
}

TEST_F(CalculateAllTest, AnEmptyInputEvaluatesNothing) {
  window.PutBoxText(Control::编辑框2, "old");
  Run("");
  EXPECT_EQ(window.GetBoxText(Control::编辑框2), "");
  EXPECT_EQ(window.replace_calls(Control::编辑框2), 1);
  EXPECT_EQ(window.checked_reads(Control::选择框2), 0);
}

TEST_F(CalculateAllTest, TheModeSwitchRecomputesEveryLine) {
  const Text input = "sqrt(4)\r\n50%\r\n2^3";
  EXPECT_EQ(Run(input, "", false), "(4)=4\r\n50=50\r\n2^3=8\r\n");
  EXPECT_EQ(Run(input, "", true), "sqrt(4)=2\r\n0.5=0.5\r\n2^3=8\r\n");
  EXPECT_EQ(Run(input, "", false), "(4)=4\r\n50=50\r\n2^3=8\r\n");
}

TEST_F(CalculateAllTest, ALineThatFailsStillGivesItsResultLine) {
  EXPECT_EQ(Run("()\r\n1+1"), "()=0\r\n1+1=2\r\n");
  // «pow++» reaches the engine as «Math.pow++», which cannot change the later «Math.pow».
  EXPECT_EQ(Run("pow++\r\npow(2,3)\r\npow(2)", "", true),
            "pow++=-1.#IND\r\npow(23)=-1.#IND\r\npow(2)=-1.#IND\r\n");
  EXPECT_EQ(Run("sqrt++\r\nsqrt(4)", "", true), "sqrt++=-1.#IND\r\nsqrt(4)=2\r\n");
}

}  // namespace
}  // namespace orlinde
