#include "gui/win32/box_text.h"

#include "text/codec.h"

namespace orlinde {

std::size_t BoxIndexOfTextOffset(std::u16string_view box, long long offset) {
  long long bytes = 0;
  std::size_t i = 0;
  while (i < box.size() && bytes < offset) {
    std::size_t units = 1;
    if (box[i] >= 0xD800 && box[i] <= 0xDBFF && i + 1 < box.size() && box[i + 1] >= 0xDC00 &&
        box[i + 1] <= 0xDFFF) {
      units = 2;
    }
    // ASCII is one byte; anything else takes what the codec makes of it.
    bytes += box[i] < 0x80 ? 1 : static_cast<long long>(Utf16ToText(box.substr(i, units)).size());
    i += units;
  }
  return i;
}

bool DecimalsBoxRefusesCharacter(char16_t c) {
  if (c == u'\r' || c == u'\n' || c == u'\t') return true;
  if (c < 0x20 || c == 0x7F) return false;
  return c != u'-' && (c < u'0' || c > u'9');
}

}  // namespace orlinde
