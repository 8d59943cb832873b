// The bytes of one input (a file, standard input) on their way to the line splitter. The start
// of each input is looked at once for a byte-order mark: a UTF-8 mark is dropped, and a UTF-16
// mark, or --encoding utf-16le or utf-16be, makes the input UTF-16, which is turned into UTF-8
// here so that its lines are cut and read as any other input's are. Any other input passes
// through untouched, so UTF-8 and GBK cost nothing more per line.
//
// Which mark counts depends on the encoding asked for:
//   auto      EF BB BF is dropped; FF FE reads the input as UTF-16 LE, FE FF as UTF-16 BE
//   utf-8     EF BB BF is dropped
//   gbk       none: every byte is the text's
//   utf-16le  FF FE is dropped (the input is UTF-16 LE with or without it)
//   utf-16be  FE FF is dropped (the input is UTF-16 BE with or without it)
// In UTF-16, what is no character (half of a surrogate pair alone, an odd last byte) becomes
// U+FFFD, which LineToText turns into "?" as it does any other byte sequence that is no
// character.
#pragma once

#include <string>
#include <string_view>

#include "cli/line_encoding.h"

namespace orlinde::cli {

class InputDecoder {
 public:
  explicit InputDecoder(InputEncoding encoding);

  // The next bytes read from the input, as the line splitter is to take them. The view lasts
  // until the next call.
  std::string_view Push(std::string_view bytes);

  // At the end of the input: what was held back (the start of a mark that never completed, an
  // odd byte, half of a surrogate pair), as the line splitter is to take it. The view lasts
  // until the next call.
  std::string_view Finish();

  // How the lines that the line splitter cuts from this input are to be read.
  InputEncoding LineEncoding() const;

 private:
  enum class State { kMark, kBytes, kUtf16Le, kUtf16Be };

  InputEncoding encoding_;
  State state_ = State::kMark;
  // The start of the input while it may still be a mark.
  std::string held_;
  // UTF-16: a byte whose partner has not been read yet, and the first half of a surrogate pair
  // whose second half has not been read yet.
  int odd_byte_ = -1;
  char16_t high_surrogate_ = 0;
  // UTF-16 turned into UTF-8.
  std::string out_;

  std::string_view AfterMark(std::string_view bytes, bool end);
  void Decode(std::string_view bytes);
  void AppendUnit(char16_t unit);
  void AppendCodePoint(char32_t c);
};

}  // namespace orlinde::cli
