#include "gui/win32/fonts.h"

#include <cwchar>
#include <string>
#include <string_view>

#include "gui/common/control_table.h"
#include "text/codec.h"

namespace orlinde {

namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// The first of the window's font families that the system has (the first of all when it has
// none, which the system then replaces as it can).
const wchar_t* ControlFontFace() {
  static const std::u16string face = [] {
    std::u16string chosen;
    const HDC dc = GetDC(nullptr);
    for (const std::string_view family : kFontFamilies) {
      const std::u16string candidate = TextToUtf16(Utf8ToText(family));
      if (chosen.empty()) chosen = candidate;
      LOGFONTW wanted{};
      wanted.lfCharSet = GB2312_CHARSET;
      wcsncpy(wanted.lfFaceName, reinterpret_cast<const wchar_t*>(candidate.c_str()),
              LF_FACESIZE - 1);
      bool found = false;
      EnumFontFamiliesExW(dc, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
      if (found) {
        chosen = candidate;
        break;
      }
    }
    ReleaseDC(nullptr, dc);
    return chosen;
  }();
  return reinterpret_cast<const wchar_t*>(face.c_str());
}

}  // namespace

HFONT CreateControlFont(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, ControlFontFace());
}

}  // namespace orlinde
