// How the bytes of one input line become a Text. Input may be UTF-8 or code page 936 (GBK), and
// by default each line is taken as UTF-8 when it is valid UTF-8 and as code page 936 otherwise,
// so that a file mixing both still reads line by line. A UTF-16 input is turned into UTF-8
// before it is cut into lines (see input_decoder.h), so its lines arrive here as UTF-8.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

namespace orlinde::cli {

enum class InputEncoding { kAuto, kUtf8, kGbk, kUtf16Le, kUtf16Be };

// "auto", "utf-8", "gbk", "utf-16le" or "utf-16be", in any case; nothing for another name.
std::optional<InputEncoding> InputEncodingNamed(std::string_view name);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view bytes);

// The line as the window holds it when the same characters are pasted into it: a character
// code page 936 cannot hold, a NUL and a byte sequence that is no character of the line's
// encoding each become "?". A line of a UTF-16 input, which comes here as UTF-8, is read as
// UTF-8 under either UTF-16 encoding.
Text LineToText(std::string_view bytes, InputEncoding encoding);

}  // namespace orlinde::cli
