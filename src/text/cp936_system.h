// The platform's own converter for code page 936, asked once per byte sequence while the
// codec builds its tables: glibc's iconv "CP936" on Linux, MultiByteToWideChar(936) on Windows.
// Both map 0x80 to the euro sign. Everything else about the code page lives in codec.cpp.
#pragma once

#include <cstddef>

namespace orlinde {

class SystemCp936Decoder {
 public:
  SystemCp936Decoder();
  ~SystemCp936Decoder();
  SystemCp936Decoder(const SystemCp936Decoder&) = delete;
  SystemCp936Decoder& operator=(const SystemCp936Decoder&) = delete;

  // False when the platform has no converter for the code page.
  bool Available() const;

  // The one UTF-16 unit that `count` bytes (1 or 2) decode to as a whole, or 0 when they are
  // not exactly one character of the code page.
  char16_t Decode(const unsigned char* bytes, std::size_t count);

 private:
  void* handle_ = nullptr;  // the converter, where the platform has one to open
  bool available_ = false;
};

}  // namespace orlinde
