// The start of an input read for a byte-order mark, and UTF-16 turned into UTF-8 for the line
// splitter: whatever pieces the input is read in, and whatever is no character in it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/input_decoder.h"
#include "cli/line_encoding.h"
#include "cli_runner.h"
#include "text/codec.h"

namespace orlinde::cli {
namespace {

using std::string_literals::operator""s;

constexpr InputEncoding kAuto = InputEncoding::kAuto;
constexpr InputEncoding kUtf8 = InputEncoding::kUtf8;
constexpr InputEncoding kGbk = InputEncoding::kGbk;
constexpr InputEncoding kUtf16Le = InputEncoding::kUtf16Le;
constexpr InputEncoding kUtf16Be = InputEncoding::kUtf16Be;

const std::string kUtf8Mark = "\xef\xbb\xbf";
const std::string kLeMark = "\xff\xfe";
const std::string kBeMark = "\xfe\xff";
const std::string kReplacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8

std::string Le(std::u16string_view units) { return orlinde::testing::Utf16Bytes(units); }
std::string Be(std::u16string_view units) { return orlinde::testing::Utf16Bytes(units, true); }

struct Decoded {
  std::string bytes;
  InputEncoding line_encoding;
};

// The whole input through a decoder, in pieces that end at the given offsets.
Decoded DecodeInPieces(InputEncoding encoding, std::string_view input,
                       const std::vector<std::size_t>& cuts) {
  InputDecoder decoder(encoding);
  Decoded decoded;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    decoded.bytes += decoder.Push(input.substr(from, cut - from));
    from = cut;
  }
  decoded.bytes += decoder.Push(input.substr(from));
  decoded.bytes += decoder.Finish();
  decoded.line_encoding = decoder.LineEncoding();
  return decoded;
}

struct Case {
  const char* name;
  InputEncoding encoding;
  std::string input;
  std::string bytes;  // for the line splitter
  InputEncoding line_encoding;
};

// Every case is also read in two pieces cut at each offset, in three pieces at every pair of
// offsets, and a byte at a time, as a pipe may hand it over: the result is always the same.
void ExpectDecodedInAnyPieces(const Case& c) {
  const Decoded whole = DecodeInPieces(c.encoding, c.input, {});
  EXPECT_EQ(whole.bytes, c.bytes) << c.name;
  EXPECT_EQ(whole.line_encoding, c.line_encoding) << c.name;
  for (std::size_t i = 0; i <= c.input.size(); ++i) {
    for (std::size_t j = i; j <= c.input.size(); ++j) {
      const Decoded pieces = DecodeInPieces(c.encoding, c.input, {i, j});
      EXPECT_EQ(pieces.bytes, c.bytes) << c.name << ", cut at " << i << " and " << j;
      EXPECT_EQ(pieces.line_encoding, c.line_encoding)
          << c.name << ", cut at " << i << " and " << j;
    }
  }
  std::vector<std::size_t> every_byte;
  for (std::size_t i = 1; i < c.input.size(); ++i) every_byte.push_back(i);
  EXPECT_EQ(DecodeInPieces(c.encoding, c.input, every_byte).bytes, c.bytes) << c.name;
}

TEST(InputDecoder, ReadsTheMarkAtTheStartOfAnInput) {
  const Case cases[] = {
      {"auto, no mark", kAuto, "1+1\n\xa3\xb1", "1+1\n\xa3\xb1", kAuto},
      {"auto, UTF-8 mark", kAuto, kUtf8Mark + "1+1\n", "1+1\n", kAuto},
      {"auto, UTF-16 LE mark", kAuto, kLeMark + Le(u"1+1\r\n（2）"), "1+1\r\n（2）", kUtf8},
      {"auto, UTF-16 BE mark", kAuto, kBeMark + Be(u"1+1\r\n（2）"), "1+1\r\n（2）", kUtf8},
      {"auto, only a mark", kAuto, kLeMark, "", kUtf8},
      {"auto, empty", kAuto, "", "", kAuto},
      // The start of a mark that never completes is the text's own.
      {"auto, half a UTF-8 mark", kAuto, "\xef\xbb", "\xef\xbb", kAuto},
      {"auto, a UTF-8 mark cut short", kAuto,
       "\xef\xbb"
       "1\n",
       "\xef\xbb"
       "1\n",
       kAuto},
      {"auto, a lone FF", kAuto, "\xff", "\xff", kAuto},
      {"auto, FE then text", kAuto,
       "\xfe"
       "1",
       "\xfe"
       "1",
       kAuto},
      // Only the first mark counts: a second one is text, in either kind of input.
      {"auto, two UTF-8 marks", kAuto, kUtf8Mark + kUtf8Mark + "1", kUtf8Mark + "1", kAuto},
      {"auto, UTF-16 then a UTF-8 mark", kAuto, kLeMark + Le(u"\uFEFF1"), kUtf8Mark + "1", kUtf8},
      {"auto, a mark on the second line", kAuto, "1\n" + kLeMark + "2", "1\n" + kLeMark + "2",
       kAuto},
      {"utf-8, UTF-8 mark", kUtf8, kUtf8Mark + "1", "1", kUtf8},
      {"utf-8, UTF-16 mark", kUtf8, kLeMark + "1", kLeMark + "1", kUtf8},
      {"gbk, UTF-8 mark", kGbk, kUtf8Mark + "1", kUtf8Mark + "1", kGbk},
      {"gbk, UTF-16 mark", kGbk, kLeMark + "1", kLeMark + "1", kGbk},
      {"utf-16le, no mark", kUtf16Le, Le(u"1+1\n（2）"), "1+1\n（2）", kUtf8},
      {"utf-16le, its mark", kUtf16Le, kLeMark + Le(u"1"), "1", kUtf8},
      // The other order's mark is U+FFFE in this one: a noncharacter, kept as text.
      {"utf-16le, the BE mark", kUtf16Le, kBeMark + Le(u"1"),
       "\xef\xbf\xbe"
       "1",
       kUtf8},
      {"utf-16le, empty", kUtf16Le, "", "", kUtf8},
      {"utf-16be, no mark", kUtf16Be, Be(u"1+1\n（2）"), "1+1\n（2）", kUtf8},
      {"utf-16be, its mark", kUtf16Be, kBeMark + Be(u"1"), "1", kUtf8},
      {"utf-16be, the LE mark", kUtf16Be, kLeMark + Be(u"1"),
       "\xef\xbf\xbe"
       "1",
       kUtf8},
  };
  for (const Case& c : cases) ExpectDecodedInAnyPieces(c);
}

TEST(InputDecoder, TurnsWhatIsNoCharacterInUtf16IntoReplacements) {
  const Case cases[] = {
      {"a pair", kUtf16Le,
       Le(u"1\U0001F600"
          u"2"),
       "1\xf0\x9f\x98\x80"
       "2",
       kUtf8},
      {"a pair, BE", kUtf16Be,
       Be(u"1\U0001F600"
          u"2"),
       "1\xf0\x9f\x98\x80"
       "2",
       kUtf8},
      {"a NUL", kUtf16Le,
       Le(std::u16string(u"1\0"
                         u"2",
                         3)),
       std::string("1\0"
                   "2",
                   3),
       kUtf8},
      {"a lone high half", kUtf16Le,
       Le(u"1\xD83D"
          u"2"),
       "1" + kReplacement + "2", kUtf8},
      {"a lone low half", kUtf16Le,
       Le(u"1\xDE00"
          u"2"),
       "1" + kReplacement + "2", kUtf8},
      {"two high halves then a low one", kUtf16Le, Le(u"\xD83D\xD83D\xDE00"),
       kReplacement + "\xf0\x9f\x98\x80", kUtf8},
      {"a high half before a line end", kUtf16Le, Le(u"1\xD83D\n2"), "1" + kReplacement + "\n2",
       kUtf8},
      {"a high half at the end", kUtf16Be, Be(u"1\xD83D"), "1" + kReplacement, kUtf8},
      {"an odd last byte", kUtf16Le, Le(u"1\n") + "2", "1\n" + kReplacement, kUtf8},
      {"an odd byte alone", kUtf16Be, "\x00"s, kReplacement, kUtf8},
      {"a high half and an odd byte", kUtf16Le, Le(u"\xD83D") + "\x3d", kReplacement + kReplacement,
       kUtf8},
      {"after a mark, an odd byte", kAuto, kLeMark + "1", kReplacement, kUtf8},
  };
  for (const Case& c : cases) ExpectDecodedInAnyPieces(c);
}

// A UTF-16 line becomes what the window holds when the same text is pasted into it, which the
// codec makes of UTF-16: whatever code units it holds, surrogates, NULs and characters code page
// 936 lacks among them.
TEST(InputDecoder, Utf16LinesReadAsThePastedText) {
  const char16_t pool[] = {u'1',   u'+',   u'.',   u' ',   u'（',  u'１',  u'一',
                           u'€',   u'é',   0x00,   0xFEFF, 0xFFFD, 0xFFFE, 0xD83D,
                           0xDE00, 0xDBFF, 0xDC00, 0xE000, 0x7F};
  std::mt19937 random(20261212);
  for (int round = 0; round < 5000; ++round) {
    std::u16string units(random() % 12, u' ');
    for (char16_t& u : units) u = pool[random() % std::size(pool)];
    for (const InputEncoding encoding : {kUtf16Le, kUtf16Be}) {
      InputDecoder decoder(encoding);
      std::string line(decoder.Push(encoding == kUtf16Le ? Le(units) : Be(units)));
      line += decoder.Finish();
      // A U+FEFF that starts the input is its byte-order mark, not its text.
      const std::u16string_view text =
          units.starts_with(u'\uFEFF') ? std::u16string_view(units).substr(1) : units;
      EXPECT_EQ(LineToText(line, decoder.LineEncoding()), Utf16ToText(text)) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace orlinde::cli
