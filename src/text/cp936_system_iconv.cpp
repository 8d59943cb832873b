/*
 * Implements the decoder with iconv, converting CP936 to UTF-16LE: the constructor opens the
 * converter once and sets the availability flag only when that succeeds, and the same flag guards
 * the close. Decode converts one sequence per call and accepts it only as a single UTF-16 unit.
 */
#ifndef _WIN32

#include <iconv.h>

#include "text/cp936_system.h"

namespace orlinde {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

SystemCp936Decoder::SystemCp936Decoder() {
  const iconv_t cd = iconv_open("UTF-16LE", "CP936");
  if (cd == kNoConverter) return;
  handle_ = cd;
  available_ = true;
}

SystemCp936Decoder::~SystemCp936Decoder() {
  if (available_) iconv_close(static_cast<iconv_t>(handle_));
}

bool SystemCp936Decoder::Available() const { return available_; }

char16_t SystemCp936Decoder::Decode(const unsigned char* bytes, std::size_t count) {
  const auto cd = static_cast<iconv_t>(handle_);
  char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
  char out[8];
  char* in_ptr = in;
  char* out_ptr = out;
  std::size_t in_left = count;
  std::size_t out_left = sizeof out;
  // Resets the conversion state, so nothing left from an earlier sequence affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Rejects an iconv error, any input left unconverted, and any output other than exactly two
  // bytes (one UTF-16 unit).
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0 || out_ptr - out != 2) {
    return 0;
  }
  // UTF-16LE puts the low byte first: output bytes 0x34, 0x12 give 0x1234.
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                               (static_cast<unsigned char>(out[1]) << 8));
}

}  // namespace orlinde

#endif  // !_WIN32
