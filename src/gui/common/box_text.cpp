/*
 * Finds where two UTF-16 box texts differ without splitting a surrogate pair, maps text offsets to
 * box indexes through the codec, and decides which typed characters the decimals box refuses.
 */
#include "gui/common/box_text.h"

#include <algorithm>

#include "text/codec.h"

namespace orlinde {

std::size_t BoxIndexOfTextOffset(std::u16string_view box, long long offset) {
  return Utf16IndexOfTextOffset(box, offset);
}

DifferingRange FindDifferingRange(std::u16string_view former, std::u16string_view now) {
  const auto high_surrogate = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  const auto low_surrogate = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  const std::size_t shorter = std::min(former.size(), now.size());
  std::size_t head = 0;
  while (head < shorter && former[head] == now[head]) ++head;
  // A pair that differs only in its second half is replaced whole.
  if (head > 0 && high_surrogate(former[head - 1])) --head;
  std::size_t tail = 0;
  // The tail is capped at shorter minus head so the two never overlap: for "aa" to "aaa", head is
  // 2, tail stays 0, giving {2, 2, 3}.
  while (tail < shorter - head && former[former.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  // A common suffix that begins with a low surrogate means its high half differed, so that pair is
  // replaced whole.
  if (tail > 0 && low_surrogate(former[former.size() - tail])) --tail;
  return {head, former.size() - tail, now.size() - tail};
}

bool DecimalsBoxRefusesCharacter(char16_t c) {
  if (c == u'\r' || c == u'\n' || c == u'\t') return true;
  // Other control characters are not refused here.
  if (c < 0x20 || c == 0x7F) return false;
  return c != u'-' && (c < u'0' || c > u'9');
}

}  // namespace orlinde
