#include "cli/line_encoding.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "text/codec.h"

namespace orlinde::cli {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<InputEncoding> InputEncodingNamed(std::string_view name) {
  if (EqualsIgnoringCase(name, "auto")) return InputEncoding::kAuto;
  if (EqualsIgnoringCase(name, "utf-8")) return InputEncoding::kUtf8;
  if (EqualsIgnoringCase(name, "gbk")) return InputEncoding::kGbk;
  if (EqualsIgnoringCase(name, "utf-16le")) return InputEncoding::kUtf16Le;
  if (EqualsIgnoringCase(name, "utf-16be")) return InputEncoding::kUtf16Be;
  return std::nullopt;
}

bool IsUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Most lines are ASCII: eight bytes at a time while none has its high bit set.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The second byte's range carries the rules against overlong forms, surrogates and code
    // points past U+10FFFF; the further bytes are plain continuation bytes.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (n - i < length || s[i + 1] < low || s[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

Text LineToText(std::string_view bytes, InputEncoding encoding) {
  if (encoding != InputEncoding::kGbk && (encoding != InputEncoding::kAuto || IsUtf8(bytes))) {
    return Utf8ToText(bytes);
  }
  // The window receives pasted text as Unicode, so a code page 936 line takes the same road:
  // decoded (what is no character becomes U+FFFD) and encoded again (U+FFFD and NUL become "?",
  // and a character with two codes gets its usual one).
  return Utf16ToText(TextToUtf16(bytes));
}

}  // namespace orlinde::cli
