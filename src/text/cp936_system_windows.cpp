#ifdef _WIN32

#include <windows.h>

#include "text/cp936_system.h"

namespace orlinde {

namespace {

constexpr UINT kCodePage = 936;

}  // namespace

SystemCp936Decoder::SystemCp936Decoder() {
  CPINFO info;
  available_ = GetCPInfo(kCodePage, &info) != 0;
}

SystemCp936Decoder::~SystemCp936Decoder() = default;

bool SystemCp936Decoder::Available() const { return available_; }

char16_t SystemCp936Decoder::Decode(const unsigned char* bytes, std::size_t count) {
  wchar_t out[4];
  // Without MB_ERR_INVALID_CHARS an unmapped sequence would come back as a default character
  // instead of failing.
  const int got =
      MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                          static_cast<int>(count), out, 4);
  if (got != 1) return 0;
  return static_cast<char16_t>(out[0]);
}

}  // namespace orlinde

#endif  // _WIN32
