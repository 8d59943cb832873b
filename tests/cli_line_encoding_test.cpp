// How the command line reads the bytes of a line: UTF-8, code page 936 (GBK), or each line as
// whichever it is; and what becomes of bytes that are neither.
#include <gtest/gtest.h>

#include <string>

#include "cli/line_encoding.h"

namespace orlinde::cli {
namespace {

using std::string_literals::operator""s;

// «一共 1,000 元» in code page 936 and in UTF-8.
const std::string kTotalGbk = "\xd2\xbb\xb9\xb2 1,000 \xd4\xaa";
const std::string kTotalUtf8 = "\xe4\xb8\x80\xe5\x85\xb1 1,000 \xe5\x85\x83";

TEST(LineEncoding, KnowsWellFormedUtf8) {
  struct Case {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", true},
      {"1+1", true},
      {"1\0+1"s, true},
      {kTotalUtf8, true},
      {"\xf0\x9f\x98\x80", true},              // beyond the basic plane
      {"12345678\xc3\xa9", true},              // after a run of eight ASCII bytes
      {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", true},  // U+FFFF and U+10FFFF
      {kTotalGbk, false},
      {"\xc0\x80", false},          // overlong
      {"\xe0\x80\x80", false},      // overlong
      {"\xf0\x80\x80\x80", false},  // overlong
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xe4\xb8", false},          // cut short
      {"12345678\xc3", false},      // cut short after an ASCII run
      {"\x80", false},
      {"\xff", false},
      {"\xe4\x41\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(LineEncoding, ReadsEachLineAsThePastedCharacters) {
  struct Case {
    std::string bytes;
    InputEncoding encoding;
    std::string text;  // code page 936
  } cases[] = {
      {kTotalUtf8, InputEncoding::kAuto, kTotalGbk},
      {kTotalGbk, InputEncoding::kAuto, kTotalGbk},
      {kTotalGbk, InputEncoding::kGbk, kTotalGbk},
      {kTotalUtf8, InputEncoding::kUtf8, kTotalGbk},
      // Taken as the wrong encoding: what is no character is "?" ...
      {kTotalGbk, InputEncoding::kUtf8, "??? 1,000 ?"},
      // ... and UTF-8 bytes that happen to be code page 936 characters stay those characters.
      {"\xe4\xb8\x80", InputEncoding::kGbk, "\xe4\xb8\x80"},
      // Full-width parentheses and digits, which the calculation understands.
      {"\xef\xbc\x88\xef\xbc\x91\xef\xbc\x89", InputEncoding::kAuto, "\xa3\xa8\xa3\xb1\xa3\xa9"},
      {"\xa3\xa8\xa3\xb1\xa3\xa9", InputEncoding::kAuto, "\xa3\xa8\xa3\xb1\xa3\xa9"},
      // The euro sign is one byte in code page 936.
      {"\xe2\x82\xac", InputEncoding::kAuto, "\x80"},
      {"\x80", InputEncoding::kAuto, "\x80"},
      // A NUL becomes "?", as the codec makes it at the box's edge.
      {"1\0+1"s, InputEncoding::kAuto, "1?+1"},
      {"1\0+1\xb9\xb2"s, InputEncoding::kAuto, "1?+1\xb9\xb2"},
      {"1\0+1"s, InputEncoding::kGbk, "1?+1"},
      // A character code page 936 cannot hold.
      {"1\xf0\x9f\x98\x80"
       "2",
       InputEncoding::kAuto, "1?2"},
      // Bytes that fit neither encoding.
      {"\xff"
       "1",
       InputEncoding::kAuto, "?1"},
      {"1\x81", InputEncoding::kAuto, "1?"},
      {"\x81"
       "0",
       InputEncoding::kAuto, "?0"},
      {"\xc0\x80", InputEncoding::kUtf8, "??"},
      {"", InputEncoding::kAuto, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineToText(c.bytes, c.encoding), c.text)
        << c.bytes << " as " << static_cast<int>(c.encoding);
  }
}

TEST(LineEncoding, NamesItsEncodings) {
  EXPECT_EQ(InputEncodingNamed("auto"), InputEncoding::kAuto);
  EXPECT_EQ(InputEncodingNamed("utf-8"), InputEncoding::kUtf8);
  EXPECT_EQ(InputEncodingNamed("UTF-8"), InputEncoding::kUtf8);
  EXPECT_EQ(InputEncodingNamed("gbk"), InputEncoding::kGbk);
  EXPECT_EQ(InputEncodingNamed("GBK"), InputEncoding::kGbk);
  EXPECT_EQ(InputEncodingNamed("utf-16le"), InputEncoding::kUtf16Le);
  EXPECT_EQ(InputEncodingNamed("UTF-16BE"), InputEncoding::kUtf16Be);
  EXPECT_EQ(InputEncodingNamed("utf-16"), std::nullopt);
  EXPECT_EQ(InputEncodingNamed("latin1"), std::nullopt);
  EXPECT_EQ(InputEncodingNamed(""), std::nullopt);
}

}  // namespace
}  // namespace orlinde::cli
