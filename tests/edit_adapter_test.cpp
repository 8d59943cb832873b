// The edit adapter: a results box that only ever receives the edits it returns must hold, after
// every change of the input or the settings, exactly what the full recalculation writes, for a
// Windows box ("\r\n" between lines) and a Qt one ("\n").
#include "gui/common/edit_adapter.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/common/calculate_all.h"
#include "support/memory_window.h"
#include "support/random_edits.h"
#include "text/codec.h"

namespace orlinde {
namespace {

std::u16string U16(std::string_view utf8) { return TextToUtf16(Utf8ToText(utf8)); }

// What CalculateAll writes for the input and the settings, with the box's line break.
std::u16string Full(std::u16string input, const Settings& settings, std::u16string_view line_break) {
  MemoryWindow window;
  if (line_break != u"\r\n") {
    // The memory window reads "\r\n" as the break, as a Windows box does: a lone "\r" in a box
    // that breaks at "\n" is a character of its line, which no other break may make from it.
    std::u16string converted;
    for (std::size_t at = 0;;) {
      const std::size_t end = input.find(line_break, at);
      converted += input.substr(at, end == std::u16string::npos ? end : end - at);
      if (end == std::u16string::npos) break;
      converted += u"\r\n";
      at = end + line_break.size();
    }
    input = converted;
  }
  window.PutBoxText(Control::编辑框1, Utf16ToText(input));
  window.PutBoxText(Control::编辑框3, settings.decimals);
  window.SetChecked(Control::选择框2, settings.scientific);
  CalculationSession fresh;
  CalculateAll(window, fresh);
  std::u16string results = TextToUtf16(window.GetBoxText(Control::编辑框2));
  if (line_break != u"\r\n") {
    std::u16string converted;
    for (std::size_t at = 0;;) {
      const std::size_t end = results.find(u"\r\n", at);
      converted += results.substr(at, end == std::u16string::npos ? end : end - at);
      if (end == std::u16string::npos) break;
      converted += line_break;
      at = end + 2;
    }
    results = converted;
  }
  return results;
}

class EditAdapterTest : public ::testing::TestWithParam<std::u16string_view> {
 protected:
  // Applies an edit to the results box held here.
  void Apply(const BoxEdit& edit) {
    ASSERT_LE(edit.from, edit.to);
    ASSERT_LE(edit.to, box.size());
    box.replace(edit.from, edit.to - edit.from, edit.text);
  }

  // Characters [from, from + removed) of the input give way to `inserted`, and the adapter is
  // told so, reading the input back as a window's box would be read.
  void Edit(std::size_t from, std::size_t removed, std::u16string_view inserted) {
    input.replace(from, removed, inserted);
    Apply(adapter.InputEdited(from, removed, inserted.size(), input.size(), Read()));
  }
  void Type(std::u16string_view text) { Edit(input.size(), 0, text); }

  EditAdapter::ReadInput Read() {
    return [this](std::size_t from, std::size_t count) {
      reads += count;
      return input.substr(from, count);
    };
  }

  std::u16string Break() const { return std::u16string(GetParam()); }
  // Lines of the test's own text joined by the box's break.
  std::u16string Lines(std::string_view utf8) {
    std::u16string text = U16(utf8);
    for (std::size_t at = 0; (at = text.find(u"\r\n", at)) != std::u16string::npos;) {
      text.replace(at, 2, Break());
      at += Break().size();
    }
    return text;
  }

  CalculationSession session;
  EditAdapter adapter{session, Break()};
  std::u16string input;
  std::u16string box;
  std::size_t reads = 0;  // characters read back from the input
};

INSTANTIATE_TEST_SUITE_P(Breaks, EditAdapterTest, ::testing::Values(u"\r\n", u"\n"),
                         [](const auto& info) { return info.param.size() == 2 ? "CrLf" : "Lf"; });

TEST_P(EditAdapterTest, RewritesOnlyWhatDiffersInTheChangedLine) {
  Type(Lines("1+1\r\n2*3\r\n1/3"));
  EXPECT_EQ(box, Lines("1+1=2\r\n2*3=6\r\n1/3=0.3333333333333\r\n"));
  // Typing "0" after "2*3" changes the middle result line only, and only where it differs: «=6»
  // becomes «0=60».
  const std::size_t after_3 = Lines("1+1\r\n2*3").size();
  input.insert(after_3, u"0");
  reads = 0;
  const BoxEdit edit = adapter.InputEdited(after_3, 0, 1, input.size(), Read());
  const std::size_t at = Lines("1+1=2\r\n2*3").size();
  EXPECT_EQ(edit, (BoxEdit{at, at + 2, u"0=60"}));
  // Only the touched line was read back.
  EXPECT_EQ(reads, 4u);
  Apply(edit);
  EXPECT_EQ(box, Lines("1+1=2\r\n2*30=60\r\n1/3=0.3333333333333\r\n"));
  // Chinese text in the box counts in the box's characters, not in bytes.
  Edit(0, 3, U16("（1+1）×2"));
  EXPECT_EQ(box, Lines("(1+1)*2=4\r\n2*30=60\r\n1/3=0.3333333333333\r\n"));
  EXPECT_EQ(adapter.ResultsLength(), box.size());
  Apply(adapter.SettingsChanged({true, "2"}));
  EXPECT_EQ(box, Lines("（1+1）*2=4.00\r\n2*30=60.00\r\n1/3=0.33\r\n"));
  Type(Lines("\r\n5"));
  EXPECT_EQ(box, Lines("（1+1）*2=4.00\r\n2*30=60.00\r\n1/3=0.33\r\n5=5.00\r\n"));
  Edit(0, input.size(), u"");
  EXPECT_EQ(box, u"");
}

// A keystroke at the end of thousands of lines touches the last result line only.
TEST_P(EditAdapterTest, AKeystrokeAtTheEndOfALongInputEditsTheLastLine) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + "+1\r\n";
  Type(Lines(text));
  const std::size_t before = box.size();
  reads = 0;
  Type(u"7");
  EXPECT_EQ(box.substr(before), Lines("7=7\r\n"));
  EXPECT_EQ(reads, 1u);
  // A change of the last line runs to the end of the box, where the caret is to stay.
  input += u"1";
  const BoxEdit last = adapter.InputEdited(input.size() - 1, 0, 1, input.size(), Read());
  EXPECT_EQ(last, (BoxEdit{before + 1, box.size(), Lines("1=71\r\n")}));
  Apply(last);
  EXPECT_EQ(box, Full(input, {}, Break()));
}

// Edits at and across line breaks: joins, splits, a break cut in two, a last empty line.
TEST_P(EditAdapterTest, EditsAroundLineBreaksGiveTheFullResults) {
  struct Case {
    const char* before;
    std::size_t from, removed;
    const char* inserted;
  };
  // Positions count the break as two characters; they are moved for a box whose break is one.
  const Case cases[] = {
      {"1\r\n2", 1, 2, ""},           // Backspace at the start of a line joins it to the one before
      {"1\r\n2", 1, 0, "\r\n"},     // Return in front of a break
      {"1\r\n2\r\n", 4, 2, ""},     // the last break goes: no empty line was counted anyway
      {"1\r\n2\r\n", 6, 0, "3"},    // typing on the last, empty piece makes it a line
      {"12\r\n34\r\n56", 1, 6, "9"},  // a selection over two breaks typed over
      {"1\r\n\r\n\r\n2", 3, 2, ""},  // an empty line removed
      {"", 0, 0, "\r\n\r\n"},       // breaks alone: two empty lines
      {"7\r\n8", 0, 4, ""},           // everything deleted
  };
  for (const Case& c : cases) {
    input.clear();
    box.clear();
    adapter.InputReplaced(u"");
    Type(Lines(c.before));
    ASSERT_EQ(box, Full(input, {}, Break()));
    // Where the case's positions fall in a box with this line break.
    const auto place = [&](std::size_t position) {
      const std::u16string head = Lines(std::string(c.before).substr(0, position));
      return head.size();
    };
    const std::size_t from = place(c.from);
    const std::size_t to = place(c.from + c.removed);
    Edit(from, to - from, Lines(c.inserted));
    EXPECT_EQ(box, Full(input, {}, Break())) << c.before << " at " << c.from;
    EXPECT_EQ(adapter.ResultsLength(), box.size());
  }
}

// A lone "\r" and "\n" in a Windows box belong to their line; a "\r\n" cut in two by an edit
// stops being a break, and one made from two halves becomes one.
TEST(EditAdapter, ABreakCutInTwoOrMadeFromHalvesIsFollowed) {
  CalculationSession session;
  EditAdapter adapter(session, u"\r\n");
  std::u16string input;
  std::u16string box;
  const auto edit = [&](std::size_t from, std::size_t removed, std::u16string_view inserted) {
    input.replace(from, removed, inserted);
    const BoxEdit change = adapter.InputEdited(
        from, removed, inserted.size(), input.size(),
        [&](std::size_t at, std::size_t count) { return input.substr(at, count); });
    box.replace(change.from, change.to - change.from, change.text);
    EXPECT_EQ(box, Full(input, {}, u"\r\n")) << "after «" << TextToUtf8(Utf16ToText(inserted))
                                              << "» at " << from;
  };
  edit(0, 0, u"1\r\n2");
  edit(2, 0, u"+");  // between "\r" and "\n": «1\r+\n2» is one line
  edit(2, 1, u"");   // and a break again
  edit(input.size(), 0, u"\r");
  edit(input.size(), 0, u"\n");  // the halves typed one after the other
  edit(1, 1, u"");   // the "\r" of the first break goes: «1\n2\r\n» is one line and an empty one
}

// An edit whose figures do not fit the box as the adapter knows it (one the window could not
// follow) reads the whole box again.
TEST_P(EditAdapterTest, FiguresThatDoNotFitReadTheWholeBox) {
  Type(Lines("1+1\r\n2"));
  input = Lines("5\r\n6\r\n7\r\n8");
  Apply(adapter.InputEdited(0, 1, 1, input.size(), Read()));
  EXPECT_EQ(box, Full(input, {}, Break()));
  Apply(adapter.InputEdited(input.size() + 5, 0, 0, input.size(), Read()));
  EXPECT_EQ(box, Full(input, {}, Break()));
}

// A paste of many lines is followed a few lines at a time: between steps the results box holds
// the results of the input without the lines not yet followed, and in the end all of them.
TEST_P(EditAdapterTest, ALongPasteIsFollowedInSteps) {
  Type(Lines("1+1\r\n2+2\r\n3+3"));
  std::string pasted;
  for (int i = 0; i < 100; ++i) pasted += std::to_string(i) + "*2\r\n";
  const std::u16string paste = Lines(pasted);
  const std::size_t at = Lines("1+1\r\n2").size();
  input.insert(at, paste);
  Apply(adapter.InputEditedInSteps(at, 0, paste.size(), input.size(), Read(), 30));
  int steps = 1;
  while (adapter.Pending()) {
    // What is followed so far: the paste up to a line break, the rest left out.
    const std::size_t followed = adapter.InputLength() - (input.size() - paste.size()) ;
    std::u16string seen = input;
    seen.erase(at + followed, paste.size() - followed);
    ASSERT_EQ(box, Full(seen, {}, Break())) << "step " << steps;
    Apply(adapter.Continue(30));
    ++steps;
  }
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(box, Full(input, {}, Break()));
}

// Where a character of either box lies, in the session's lines: how a window reads a
// selection's ends and the input's caret without counting line breaks itself.
TEST_P(EditAdapterTest, PlacesCountTheLinesAsTheSessionDoes) {
  Type(Lines("1+1\r\n\r\n中文\r22\r\n"));
  const std::size_t b = Break().size();
  struct Case {
    std::size_t position;
    LinePlace place;
  };
  const Case cases[] = {
      {0, {0, 0}},
      {3, {0, 3}},                 // the end of a line, before its break
      {3 + b, {1, 0}},             // an empty line
      {3 + 2 * b + 3, {2, 3}},     // a lone "\r" is a character of its line
      {3 + 2 * b + 5, {2, 5}},
      {3 + 3 * b + 5, {3, 0}},     // after the last break: the line after the last
      {1000, {3, 0}},              // past the end: the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adapter.InputPlace(c.position), c.place) << c.position;
  }
  // Every result line where the results box holds it.
  std::size_t from = 0;
  for (std::size_t line = 0; line < 3; ++line) {
    const std::size_t to = box.find(Break(), from);
    ASSERT_NE(to, std::u16string::npos);
    EXPECT_EQ(adapter.ResultLineRange(line), (BoxRange{from, to})) << line;
    EXPECT_EQ(adapter.ResultsPlace(from), (LinePlace{line, 0})) << line;
    EXPECT_EQ(adapter.ResultsPlace(to), (LinePlace{line, to - from})) << line;
    from = to + b;
  }
  EXPECT_EQ(from, box.size());
  EXPECT_EQ(adapter.ResultsPlace(box.size()), (LinePlace{3, 0}));
  EXPECT_EQ(adapter.ResultLineRange(3), (BoxRange{box.size(), box.size()}));
  EXPECT_EQ(adapter.ResultLineRange(50), (BoxRange{box.size(), box.size()}));
}

// While a long paste is followed in steps, the lines after it are numbered as the session holds
// them, and what is not followed yet lies at the first line not followed.
TEST_P(EditAdapterTest, PlacesDuringALongPasteAreTheSessionsLines) {
  Type(Lines("1+1\r\n2+2\r\n3+3"));
  std::string pasted;
  for (int i = 0; i < 100; ++i) pasted += std::to_string(i) + "*2\r\n";
  const std::u16string paste = Lines(pasted);
  const std::size_t at = Lines("1+1\r\n2").size();
  input.insert(at, paste);
  Apply(adapter.InputEditedInSteps(at, 0, paste.size(), input.size(), Read(), 30));
  ASSERT_TRUE(adapter.Pending());
  const auto line_at = [&](std::size_t position) {
    return TextToUtf8(session.Line(adapter.InputPlace(position).line));
  };
  EXPECT_EQ(line_at(0), "1+1");
  EXPECT_EQ(line_at(at), "20*2");
  EXPECT_EQ(line_at(input.rfind(u"3+3") + 1), "3+3");
  EXPECT_EQ(adapter.InputPlace(input.rfind(u"3+3") + 1).column, 1u);
  EXPECT_EQ(line_at(at + paste.size() - 3), "+2");
  EXPECT_EQ(line_at(at + paste.size()), "+2");
  while (adapter.Pending()) Apply(adapter.Continue(30));
  EXPECT_EQ(line_at(at + paste.size() - 3), "99*2");
  EXPECT_EQ(adapter.InputPlace(input.rfind(u"3+3")).line, 102u);
}

// New settings or an edit the window reads whole end the steps, and the box comes out whole.
TEST_P(EditAdapterTest, SettingsOrAWholeReadingEndTheSteps) {
  for (const bool settings : {true, false}) {
    input.clear();
    box.clear();
    adapter.InputReplaced(u"");
    adapter.SettingsChanged({});
    std::string pasted;
    for (int i = 0; i < 50; ++i) pasted += std::to_string(i) + "/4\r\n";
    input = Lines(pasted);
    Apply(adapter.InputEditedInSteps(0, 0, input.size(), input.size(), Read(), 10));
    ASSERT_TRUE(adapter.Pending());
    if (settings) {
      Apply(adapter.SettingsChanged({false, "1"}));
      EXPECT_EQ(box, Full(input, {false, "1"}, Break()));
    } else {
      input += u"7";
      Apply(adapter.InputReplaced(input));
      EXPECT_EQ(box, Full(input, {}, Break()));
    }
    EXPECT_FALSE(adapter.Pending());
  }
}

// Random edits of every kind, mode and decimals, and now and then the full recalculation taking
// over. After each one the box must equal the full recalculation.
TEST_P(EditAdapterTest, RandomEditsGiveWhatTheFullRecalculationGives) {
  test_support::RandomEdits random(13);
  Settings settings;
  for (int step = 0; step < 2000; ++step) {
    switch (random.Pick(12)) {
      case 0: {
        settings = {random.OneIn(2), random.OneIn(3) ? Text()
                                                     : Text(random.OneIn(2) ? "-" : "") +
                                                           std::to_string(random.Pick(4))};
        Apply(adapter.SettingsChanged(settings));
        break;
      }
      case 1: {
        // The full recalculation writes the whole box, and the edits go on from there.
        box = Full(input, settings, Break());
        MemoryWindow window;
        session.SetLines({});
        session.SetSettings(settings);
        std::vector<Text> lines;
        std::u16string rest = input;
        for (std::size_t at = 0;;) {
          const std::size_t end = rest.find(Break(), at);
          lines.push_back(Utf16ToText(rest.substr(at, end == std::u16string::npos ? end : end - at)));
          if (end == std::u16string::npos) break;
          at = end + Break().size();
        }
        if (lines.back().empty()) lines.pop_back();
        session.SetLines(std::move(lines));
        adapter.Resynchronise(input);
        break;
      }
      case 2: {
        // A paste followed in steps, the steps taken to the end.
        const test_support::RandomEdits::Edit edit = random.Next(input);
        edit.ApplyTo(input);
        Apply(adapter.InputEditedInSteps(edit.from, edit.removed, edit.inserted.size(),
                                         input.size(), Read(), 1 + random.Pick(4)));
        while (adapter.Pending()) Apply(adapter.Continue(1 + random.Pick(4)));
        break;
      }
      default: {
        const test_support::RandomEdits::Edit edit = random.Next(input);
        Edit(edit.from, edit.removed, edit.inserted);
      }
    }
    ASSERT_TRUE(box == Full(input, settings, Break())) << "step " << step;
    ASSERT_EQ(adapter.ResultsLength(), box.size()) << "step " << step;
    ASSERT_EQ(adapter.InputLength(), input.size()) << "step " << step;
  }
}

}  // namespace
}  // namespace orlinde
