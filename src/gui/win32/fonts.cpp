#include "gui/win32/fonts.h"

#include <cwchar>

namespace orlinde {

namespace {

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// The family the controls' text is set in: the Simplified Chinese sans-serif the window was
// designed with, under its Chinese or its English name, then what other systems (Wine, with
// Debian's fonts-noto-cjk) have in its place.
const wchar_t* ControlFontFace() {
  static const wchar_t* const face = [] {
    const wchar_t* const candidates[] = {L"微软雅黑", L"Microsoft YaHei", L"Noto Sans CJK SC",
                                         L"Noto Sans SC"};
    const HDC dc = GetDC(nullptr);
    const wchar_t* chosen = candidates[0];
    for (const wchar_t* candidate : candidates) {
      LOGFONTW wanted{};
      wanted.lfCharSet = GB2312_CHARSET;
      wcsncpy(wanted.lfFaceName, candidate, LF_FACESIZE - 1);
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
  return face;
}

}  // namespace

HFONT CreateControlFont(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, ControlFontFace());
}

}  // namespace orlinde
