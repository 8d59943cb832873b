// The pieces of the window's edit-by-edit recalculation on their own: a block's lines against
// the box's whole plain text, the per-block line counts against a plain list, and the updater
// fed several document changes between two recalculations, in any order, as a program may make
// them.
#include "gui/qt/results_updater.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gui/common/calculate_all.h"
#include "gui/qt/box_text.h"
#include "gui/qt/input_lines.h"
#include "support/memory_window.h"
#include "support/random_edits.h"

namespace orlinde {
namespace {

// The lines the full recalculation reads from a document: its plain text, split.
std::vector<Text> LinesOfPlainText(const QTextDocument& document) {
  return TextSplit(BoxStringToText(document.toPlainText()), "\r\n");
}

// The lines read block by block, the last block's empty last piece left out.
std::vector<Text> LinesOfBlocks(const QTextDocument& document) {
  std::vector<Text> lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const std::size_t before = lines.size();
    const std::size_t appended = AppendBlockLines(block.text(), lines);
    EXPECT_EQ(appended, lines.size() - before);
    EXPECT_EQ(BlockLineCount(block.text()), appended);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Every character there is, put between two others into a document as a paste puts it there:
// the lines read from the blocks are the lines of the plain text, whatever the character.
TEST(InputLinesTest, BlocksGiveThePlainTextsLinesForEveryCharacter) {
  QTextDocument document;
  for (unsigned c = 0; c < 0x10000; ++c) {
    document.clear();
    QString text = QStringLiteral("1");
    text += QChar(static_cast<char16_t>(c));
    text += QStringLiteral("2");
    QTextCursor(&document).insertText(text);
    ASSERT_TRUE(LinesOfBlocks(document) == LinesOfPlainText(document)) << std::hex << c;
  }
}

TEST(InputLinesTest, BlocksGiveThePlainTextsLines) {
  const std::u16string_view cases[] = {
      u"",
      u"\n",
      u"1\n2\n",
      u"1\n\n",
      u"\u2028",
      u"1\u2028",
      u"1\u2028\u2028\n2",
      u"\u00A0x\u00A0\u2028\u00A0",
      u"\U0001F600\u2028\xDC00",
      u"\xD83D\u2028\xDE00",  // a pair cut by a line break is two halves
      u"1\r2\r\n3\u2029\uFDD0\uFDD1",
  };
  for (const std::u16string_view c : cases) {
    QTextDocument document;
    QTextCursor(&document).insertText(
        QString(reinterpret_cast<const QChar*>(c.data()), static_cast<int>(c.size())));
    EXPECT_TRUE(LinesOfBlocks(document) == LinesOfPlainText(document))
        << document.toPlainText().toStdString();
  }
}

TEST(InputLinesTest, CountsFollowReplacementsLikeAList) {
  test_support::RandomEdits random(5);
  const auto pick = [&](std::size_t n) { return random.Pick(n); };
  BlockLineCounts counts;
  std::vector<std::uint32_t> model;
  for (int step = 0; step < 2000; ++step) {
    const std::size_t first = pick(model.size() + 2);
    const std::size_t count = pick(8) == 0 ? pick(4000) : pick(3);
    std::vector<std::uint32_t> added(pick(8) == 0 ? pick(4000) : pick(3));
    for (std::uint32_t& n : added) n = pick(6) == 0 ? 1 + static_cast<std::uint32_t>(pick(4)) : 1;
    const std::size_t at = std::min(first, model.size());
    const std::size_t gone = std::min(count, model.size() - at);
    const std::size_t gone_lines =
        std::accumulate(model.begin() + at, model.begin() + at + gone, std::size_t{0});
    ASSERT_EQ(counts.Replace(first, count, added), gone_lines) << "step " << step;
    model.erase(model.begin() + at, model.begin() + at + gone);
    model.insert(model.begin() + at, added.begin(), added.end());
    ASSERT_EQ(counts.blocks(), model.size());
    ASSERT_EQ(counts.lines(), std::accumulate(model.begin(), model.end(), std::size_t{0}));
    const std::size_t block = pick(model.size() + 1);
    ASSERT_EQ(counts.LinesBefore(block),
              std::accumulate(model.begin(), model.begin() + block, std::size_t{0}))
        << "step " << step;
  }
}

// Several changes of the input's document before each recalculation, anywhere and in any order,
// each made by a program outside any event: the results box still ends as the full
// recalculation leaves it, and no change is left unplaced.
TEST(ResultsUpdaterTest, ChangesMadeTogetherAreJoined) {
  test_support::RandomEdits random(9);
  const auto pick = [&](std::size_t n) { return random.Pick(n); };
  const std::u16string_view pieces[] = {u"1", u"+", u"2*", u"\n",     u"\r\n", u"\u2028",
                                        u"(", u"3", u".",  u"\u2029", u"一",   u"\U0001F600"};
  const auto text = [&] {
    QString s;
    for (std::size_t n = pick(8); n > 0; --n) {
      const std::u16string_view piece = pieces[pick(std::size(pieces))];
      s += QString(reinterpret_cast<const QChar*>(piece.data()), static_cast<int>(piece.size()));
    }
    return s;
  };

  CalculationSession session;
  QPlainTextEdit input;
  QPlainTextEdit results;
  ResultsUpdater updater(input, results, session);
  for (int round = 0; round < 600; ++round) {
    for (std::size_t edits = 1 + pick(4); edits > 0; --edits) {
      QTextCursor cursor(input.document());
      const auto end = static_cast<std::size_t>(input.document()->characterCount() - 1);
      cursor.setPosition(static_cast<int>(pick(end + 1)));
      if (pick(2) == 0)
        cursor.setPosition(static_cast<int>(pick(end + 1)), QTextCursor::KeepAnchor);
      if (pick(5) == 0) {
        cursor.removeSelectedText();
      } else {
        cursor.insertText(text());
      }
    }
    const Settings settings{pick(10) == 0, pick(10) == 0 ? Text("2") : Text()};
    updater.Recalculate(settings);

    MemoryWindow memory;
    memory.PutBoxText(Control::编辑框1, BoxStringToText(input.toPlainText()));
    memory.SetChecked(Control::选择框2, settings.scientific);
    memory.PutBoxText(Control::编辑框3, settings.decimals);
    CalculationSession reference;
    CalculateAll(memory, reference);
    ASSERT_EQ(results.toPlainText(), TextToBoxString(memory.GetBoxText(Control::编辑框2)))
        << "round " << round;
    ASSERT_EQ(updater.unplaced_changes(), 0) << "round " << round;
    ASSERT_TRUE(updater.results_in_step());
    // Keep the input at a few hundred characters.
    if (input.document()->characterCount() > 600) {
      QTextCursor cursor(input.document());
      cursor.setPosition(static_cast<int>(pick(300)));
      cursor.setPosition(cursor.position() + 250, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
  }
}

}  // namespace
}  // namespace orlinde
