#include "gui/win32/main_window.h"

#include <cstring>
#include <string>

#include "text/codec.h"

namespace orlinde {

namespace {

HGLOBAL CopyToGlobal(const void* data, std::size_t size) {
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

bool MainWindow::SetClipboardText(const Text& text) {
  // The text goes as Unicode text, which every program reads right whatever the system's code
  // page, and as the code page 936 bytes that programs asking for plain text have always had,
  // marked as Simplified Chinese so that Windows converts them rightly where it has to.
  const std::u16string unicode = TextToUtf16(text);
  const LCID locale = MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);
  const HGLOBAL wide = CopyToGlobal(unicode.c_str(), (unicode.size() + 1) * sizeof(char16_t));
  const HGLOBAL bytes = CopyToGlobal(text.c_str(), text.size() + 1);
  const HGLOBAL language = CopyToGlobal(&locale, sizeof(locale));
  // The window owns what it places; a clipboard opened without an owner cannot take data.
  if (!OpenClipboard(window_)) {
    for (HGLOBAL memory : {wide, bytes, language}) {
      if (memory != nullptr) GlobalFree(memory);
    }
    return false;
  }
  EmptyClipboard();
  bool placed = false;
  if (wide != nullptr && bytes != nullptr && language != nullptr) {
    placed = SetClipboardData(CF_UNICODETEXT, wide) != nullptr;
    placed = SetClipboardData(CF_TEXT, bytes) != nullptr && placed;
    placed = SetClipboardData(CF_LOCALE, language) != nullptr && placed;
  } else {
    // Without the copies the clipboard is left empty.
    for (HGLOBAL memory : {wide, bytes, language}) {
      if (memory != nullptr) GlobalFree(memory);
    }
  }
  CloseClipboard();
  return placed;
}

}  // namespace orlinde
