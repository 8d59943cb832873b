// orlinde-version-info FILE...: the version resource of each Windows program as Windows reads
// it, one "NAME: KEY=VALUE" line per value (NAME without the folder), for the checks of
// scripts/build-windows.sh. A file without a version resource gives "NAME: none".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts a null-terminated wide string to UTF-8 in two passes: the first asks for the byte count
// including the terminator, and the string is sized one less. An empty input gives a size of 1, so
// the second pass is skipped, and a failed conversion (size 0) also yields an empty string.
std::string Utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}

void Print(const wchar_t* file) {
  const std::wstring path(file);
  // When the path has no separator, find_last_of returns npos, and npos + 1 wraps to 0, so the
  // whole argument is used as the name.
  const std::string name = Utf8(path.substr(path.find_last_of(L"\\/") + 1).c_str());
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  std::vector<char> data(size);
  // A size of 0 means the file has no readable version resource.
  if (size == 0 || !GetFileVersionInfoW(file, 0, size, data.data())) {
    std::printf("%s: none\n", name.c_str());
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    // Each version is two DWORDs split into high and low words, so dwFileVersionMS 0x00010002
    // prints as 1.2.
    std::printf("%s: FILEVERSION=%u.%u.%u.%u\n", name.c_str(), HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
    std::printf("%s: PRODUCTVERSION=%u.%u.%u.%u\n", name.c_str(), HIWORD(fixed->dwProductVersionMS),
                LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                LOWORD(fixed->dwProductVersionLS));
  }
  struct Translation {
    WORD language, code_page;
  }* translations = nullptr;
  // An empty translation table stops after the fixed versions. Otherwise only the first language
  // and code page pair is used for the string keys.
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return;
  }
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                             L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    wchar_t path[128];
    // Language 0x0804 and code page 0x04b0 give the block name "080404b0".
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
             translations->code_page, key);
    wchar_t* value = nullptr;
    // Keys the resource lacks are skipped without a line.
    if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length)) {
      std::printf("%s: %s=%s\n", name.c_str(), Utf8(key).c_str(), Utf8(value).c_str());
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The exit code is 0 even for files that print "none".
  for (int i = 1; i < argc; ++i) Print(argv[i]);
  return 0;
}
