#include "gui/common/box_text.h"

#include "text/codec.h"

namespace orlinde {

std::size_t BoxIndexOfTextOffset(std::u16string_view box, long long offset) {
  return Utf16IndexOfTextOffset(box, offset);
}

bool DecimalsBoxRefusesCharacter(char16_t c) {
  if (c == u'\r' || c == u'\n' || c == u'\t') return true;
  if (c < 0x20 || c == 0x7F) return false;
  return c != u'-' && (c < u'0' || c > u'9');
}

}  // namespace orlinde
