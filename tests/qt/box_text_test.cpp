// The edges between widgets and texts, and the start-up settings, without a window.
#include "gui/qt/box_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/qt/start_up.h"
#include "text/codec.h"

namespace orlinde {
namespace {

// Each case is checked both ways: box string to text to UTF-8, and UTF-8 to text to box string. So
// a case may only list a box string that comes back exactly, such as "1\n2\n" (4 characters)
// against "1\r\n2\r\n" (6 bytes).
TEST(BoxTextTest, LineBreaksAreCrLfInTextsAndLfInBoxes) {
  struct Case {
    QString box;
    const char* text_utf8;
  };
  const Case cases[] = {
      {QString(), ""},
      {QStringLiteral("1+1"), "1+1"},
      {QStringLiteral("1\n2\n"), "1\r\n2\r\n"},
      {QStringLiteral("\n\n"), "\r\n\r\n"},
      {QStringLiteral("平方：2^2 \nＬＯＧ"), "平方：2^2 \r\nＬＯＧ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToUtf8(BoxStringToText(c.box)), c.text_utf8);
    EXPECT_EQ(TextToBoxString(Utf8ToText(c.text_utf8)), c.box);
  }
}

TEST(BoxTextTest, ClipboardUsesThePlatformLineBreak) {
  // The text's "\r\n" breaks come out on the clipboard as "\n", and the Chinese characters survive
  // the trip.
  EXPECT_EQ(ClipboardString(Utf8ToText("1+1=2\r\n结果=0\r\n")), QStringLiteral("1+1=2\n结果=0\n"));
}

TEST(BoxTextTest, TextOffsetsMapToBoxPositions) {
  // "a中\n😀b": a (1 byte), 中 (2), line break (2), 😀 (two positions, one "?"), b (1).
  const QString box = QStringLiteral("a中\n") + QString::fromUcs4(U"\U0001F600") + "b";
  // 1 + 2 + 2 + 1 + 1 = 7 bytes, while the box holds 6 positions: a, 中, the break, two for the
  // pair, and b.
  ASSERT_EQ(BoxStringToText(box).size(), 7u);
  struct Case {
    int offset;
    int position;
  };
  // Byte offsets: a 0, 中 1–2, break 3–4, "?" 5, b 6, end 7. An offset inside 中 (2) maps to the
  // position after it (2). The "?" (5) maps to the start of the pair (3). Offsets below 0 or past
  // 7 are clamped to 0 and 6.
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2},
                        {5, 3},  {6, 5}, {7, 6}, {8, 6}, {1 << 30, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(BoxPositionOfTextOffset(box, c.offset), c.position) << c.offset;
  }
}

// from is the length of the common start; to and to_wanted are where the changed part ends in each
// string. For "abXc"/"abYc" the common start is 2 and the common end 1, so both ends are 4 − 1 =
// 3. For "aaa"/"aaaa" the common end is cut to 0, so to = 3 and to_wanted = 4. For "a😀"/"a😁" the
// pairs share their first unit, but from stays at 1 rather than 2, outside the pair.
TEST(BoxTextTest, TheChangedStretchLiesBetweenTheCommonEnds) {
  struct Case {
    QString current, wanted;
    Stretch stretch;
  } cases[] = {
      {"", "", {0, 0, 0}},
      {"", "abc", {0, 0, 3}},
      {"abc", "", {0, 3, 0}},
      {"abc", "abc", {3, 3, 3}},
      {"abXc", "abYc", {2, 3, 3}},
      {"aaa", "aaaa", {3, 3, 4}},  // the common ends never overlap
      {"1\n2\n", "1\n22\n", {3, 3, 4}},
      {QString::fromUtf8("a😀"), QString::fromUtf8("a😁"), {1, 3, 3}},  // a pair stays whole
      {QString::fromUtf8("😀b"), QString::fromUtf8("🙀b"), {0, 2, 2}},
  };
  for (const Case& c : cases) {
    const Stretch got = ChangedStretch(c.current, c.wanted);
    EXPECT_EQ(got.from, c.stretch.from)
        << c.current.toStdString() << " / " << c.wanted.toStdString();
    EXPECT_EQ(got.to, c.stretch.to) << c.current.toStdString() << " / " << c.wanted.toStdString();
    EXPECT_EQ(got.to_wanted, c.stretch.to_wanted) << c.current.toStdString();
  }
}

// Ctrl, Shift and Alt are bits 1, 2 and 4 and add up, so Ctrl+Alt is 5. Keypad and Meta add
// nothing.
TEST(BoxTextTest, ModifierStateHasCtrlShiftAltBits) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    ModifierState state;
  };
  const Case cases[] = {
      {Qt::NoModifier, 0},
      {Qt::ControlModifier, 1},
      {Qt::ShiftModifier, 2},
      {Qt::AltModifier, 4},
      {Qt::ControlModifier | Qt::ShiftModifier, 3},
      {Qt::ControlModifier | Qt::AltModifier, 5},
      {Qt::ControlModifier | Qt::KeypadModifier, 1},
      {Qt::ControlModifier | Qt::MetaModifier, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ModifierStateOf(c.modifiers), c.state);
}

// Letters and digits give their ASCII codes, capitals for letters. Return gives 13, Escape 27, and
// a key with no mapping, such as Ä, gives 0.
TEST(BoxTextTest, VirtualKeysOfLettersAreTheirCapitals) {
  EXPECT_EQ(VirtualKeyOf(Qt::Key_A), 65);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Z), 90);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_5), 53);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Return), 13);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Escape), 27);
  EXPECT_EQ(VirtualKeyOf(Qt::Key_Adiaeresis), 0);
}

// Refused are printable characters other than ASCII digits and '-', with or without Shift or Alt.
// This includes the full-width ５ and a zero-width space. Ctrl combinations, control characters and
// empty text pass.
TEST(BoxTextTest, DecimalsBoxRefusesOnlyPrintableNonDigits) {
  struct Case {
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool refused;
  };
  const Case cases[] = {
      {QStringLiteral("a"), Qt::NoModifier, true},
      {QStringLiteral("."), Qt::NoModifier, true},
      {QStringLiteral(" "), Qt::NoModifier, true},
      {QStringLiteral("+"), Qt::NoModifier, true},
      {QStringLiteral("５"), Qt::NoModifier, true},
      {QStringLiteral("A"), Qt::ShiftModifier, true},
      {QStringLiteral("a"), Qt::AltModifier, true},
      {QStringLiteral("-"), Qt::NoModifier, false},
      {QStringLiteral("0"), Qt::NoModifier, false},
      {QStringLiteral("9"), Qt::KeypadModifier, false},
      {QString(), Qt::NoModifier, false},                    // arrows, Home, Delete
      {QStringLiteral("\b"), Qt::NoModifier, false},         // backspace
      {QStringLiteral("\x16"), Qt::ControlModifier, false},  // Ctrl+V as a control character
      {QStringLiteral("v"), Qt::ControlModifier, false},     // Ctrl+V as a shortcut
      {QStringLiteral("z"), Qt::ControlModifier, false},     // undo
      {QStringLiteral("\r"), Qt::NoModifier, false},         // Enter, which the box ignores
      {QStringLiteral("\u200b"), Qt::NoModifier, true},      // a character that shows nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalsBoxRefusesTypedText(c.text, c.modifiers), c.refused) << c.text.toStdString();
  }
}

// ControlFont sets the pixel size it is given and a normal weight. The test requires the first
// family to be the Chinese one named and a second CJK family to be in the list.
TEST(StartUpTest, ControlFontIsTheChineseSansSerifAtThePixelSize) {
  const QFont font = ControlFont(12);
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_EQ(font.weight(), QFont::Normal);
  ASSERT_FALSE(font.families().isEmpty());
  EXPECT_EQ(font.families().first(), QStringLiteral("微软雅黑"));
  EXPECT_TRUE(font.families().contains(QStringLiteral("Noto Sans CJK SC")));
  EXPECT_EQ(ControlFont(14).pixelSize(), 14);
}

}  // namespace
}  // namespace orlinde
