// The one source of random input and random edits for the randomized tests of the session, the
// edit adapter and both windows: what people calculate, Chinese and full-width text, characters
// code page 936 cannot hold (a pair of surrogates, lone halves, the character 0), characters a
// document shows otherwise than it holds them, and every kind of line break.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace orlinde::test_support {

// The pieces that typed and pasted text is made of.
inline constexpr std::u16string_view kPieces[] = {
    u"1",      u"2",        u"7",          u"0",
    u"9",      u".",        u"+",          u"-",
    u"*",      u"/",        u"^",          u"(",
    u")",      u"%",        u",",          u" ",
    u"x",      u"e",        u"12.5",       u"sqrt(",
    u"log(8)", u"pow(2,3)", u"abs(-2)",    u"1/0",
    u"0/0",    u"一共",     u"元",         u"１",
    u"＋",     u"（",       u"）",         u"×",
    u"÷",      u"€",        u"\U0001F600", u"\xD800",
    u"\xDC00", u"\u00A0",   u"\u3000",     u"\uFEFF",
    u"\t",     u"ＬＯＧ：", u"e\u0301",    std::u16string_view(u"0\0x", 3),
    u"\u2028",
};
// What separates lines, as a Windows box holds them and as they arrive in a paste: a lone "\r"
// or "\n" is a character of its line in a Windows box and a break in a Qt one.
inline constexpr std::u16string_view kBreaks[] = {u"\r\n", u"\r\n", u"\n",     u"\r",
                                                  u"\u2029", u"\uFDD0", u"\n\n", u"\r\n\r\n"};
// What is typed key by key: characters with a key of their own.
inline constexpr char kTyped[] = "0123456789+-*/^().%, xesqrtlog";

// The seed from ORLINDE_TEST_SEED when it is set, otherwise the test's own.
inline unsigned long TestSeed(unsigned long fallback) {
  const char* value = std::getenv("ORLINDE_TEST_SEED");
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoul(value, nullptr, 10);
}

class RandomEdits {
 public:
  explicit RandomEdits(unsigned long seed)
      : random_(static_cast<std::mt19937::result_type>(TestSeed(seed))) {}

  // A number in [0, n).
  std::size_t Pick(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  bool OneIn(std::size_t n) { return Pick(n) == 0; }

  // `pieces` pieces of text, one in eight a line break.
  std::u16string Text(std::size_t pieces) {
    std::u16string text;
    for (; pieces > 0; --pieces) {
      text += OneIn(8) ? kBreaks[Pick(std::size(kBreaks))] : kPieces[Pick(std::size(kPieces))];
    }
    return text;
  }

  char Typed() { return kTyped[Pick(sizeof kTyped - 1)]; }

  // One edit of a text: characters [from, from + removed) give way to `inserted`.
  struct Edit {
    std::size_t from = 0;
    std::size_t removed = 0;
    std::u16string inserted;

    void ApplyTo(std::u16string& text) const { text.replace(from, removed, inserted); }
  };

  // Mostly a key (a character typed or deleted, a line break typed or joined), now and then a
  // selection typed over or cut, and a paste of many lines; long texts lose their end now and
  // then, which keeps them from growing without bound.
  Edit Next(std::u16string_view text, std::size_t longest = 3000) {
    const std::size_t at = Pick(text.size() + 1);
    if (text.size() > longest) return {Pick(longest), text.size(), {}};
    switch (Pick(10)) {
      case 0:
        return {at, 0, Text(Pick(300))};
      case 1:
        return {at, std::min(Pick(40), text.size() - at), Text(Pick(3))};
      case 2:
        return {at, std::min<std::size_t>(2, text.size() - at), {}};
      default:
        return {at, std::min(Pick(2), text.size() - at), Text(Pick(3))};
    }
  }

 private:
  std::mt19937 random_;
};

}  // namespace orlinde::test_support
