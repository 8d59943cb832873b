/*
 * Decides once, from the first bytes of one input, whether a byte-order mark is there, holding
 * back a possible partial mark across reads, and then either hands later bytes on unchanged or
 * turns UTF-16 into UTF-8. Push is called for each read and Finish once at the end; between calls
 * the decoder keeps an odd byte and a pending high surrogate so that a unit or a pair split across
 * reads still decodes whole. LineEncoding tells the caller how to read the lines that result.
 */
#include "cli/input_decoder.h"

#include <span>

namespace orlinde::cli {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Mark {
  std::string_view bytes;
  enum class Then { kBytes, kUtf16Le, kUtf16Be } then;
};

constexpr Mark kUtf8Mark{"\xEF\xBB\xBF", Mark::Then::kBytes};
constexpr Mark kUtf16LeMark{"\xFF\xFE", Mark::Then::kUtf16Le};
constexpr Mark kUtf16BeMark{"\xFE\xFF", Mark::Then::kUtf16Be};

// The marks an encoding recognises, and how an input without one is read.
struct Marks {
  std::span<const Mark> marks;
  Mark::Then without;
};

// GBK falls out of the switch to an empty list, which the constructor takes as the sign to skip
// looking for a mark.
Marks MarksOf(InputEncoding encoding) {
  static constexpr Mark kAuto[] = {kUtf8Mark, kUtf16LeMark, kUtf16BeMark};
  static constexpr Mark kUtf8[] = {kUtf8Mark};
  static constexpr Mark kUtf16Le[] = {kUtf16LeMark};
  static constexpr Mark kUtf16Be[] = {kUtf16BeMark};
  switch (encoding) {
    case InputEncoding::kAuto: return {kAuto, Mark::Then::kBytes};
    case InputEncoding::kUtf8: return {kUtf8, Mark::Then::kBytes};
    case InputEncoding::kGbk: break;
    case InputEncoding::kUtf16Le: return {kUtf16Le, Mark::Then::kUtf16Le};
    case InputEncoding::kUtf16Be: return {kUtf16Be, Mark::Then::kUtf16Be};
  }
  return {{}, Mark::Then::kBytes};
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

InputDecoder::InputDecoder(InputEncoding encoding) : encoding_(encoding) {
  // GBK has no mark: its first bytes are text, whatever they are.
  if (MarksOf(encoding_).marks.empty()) state_ = State::kBytes;
}

std::string_view InputDecoder::Push(std::string_view bytes) {
  if (state_ == State::kBytes) return bytes;
  out_.clear();
  // While AfterMark holds bytes back it returns an empty view and the state stays kMark; once it
  // settles on bytes, the rest is handed on without copying.
  if (state_ == State::kMark) {
    bytes = AfterMark(bytes, false);
    if (state_ != State::kUtf16Le && state_ != State::kUtf16Be) return bytes;
  }
  Decode(bytes);
  return out_;
}

std::string_view InputDecoder::Finish() {
  out_.clear();
  std::string_view rest;
  // At the end a partial mark can no longer complete, so it settles as an input without a mark:
  // under auto, an input holding only the first two bytes of the UTF-8 mark is handed on as text.
  if (state_ == State::kMark) rest = AfterMark({}, true);
  if (state_ == State::kBytes) return rest;
  Decode(rest);
  // A pending high surrogate is replaced before the odd byte, in input order.
  if (high_surrogate_ != 0) {
    high_surrogate_ = 0;
    AppendCodePoint(kReplacement);
  }
  if (odd_byte_ >= 0) {
    odd_byte_ = -1;
    AppendCodePoint(kReplacement);
  }
  return out_;
}

InputEncoding InputDecoder::LineEncoding() const {
  // UTF-16 is handed on as UTF-8, so its lines are read as UTF-8; any other input keeps the
  // encoding asked for.
  return state_ == State::kUtf16Le || state_ == State::kUtf16Be ? InputEncoding::kUtf8 : encoding_;
}

// While the bytes so far may still be the start of a mark they are held back and nothing is
// handed on; once that is settled, the state says how the input is read, and what follows the
// mark is handed on.
std::string_view InputDecoder::AfterMark(std::string_view bytes, bool end) {
  const Marks marks = MarksOf(encoding_);
  std::string_view data = bytes;
  // Appending keeps a mark split across reads whole, such as FF in one read and FE in the next.
  if (!held_.empty()) {
    held_.append(bytes);
    data = held_;
  }
  const auto settle = [&](Mark::Then then) {
    state_ = then == Mark::Then::kUtf16Le   ? State::kUtf16Le
             : then == Mark::Then::kUtf16Be ? State::kUtf16Be
                                            : State::kBytes;
  };
  for (const Mark& mark : marks.marks) {
    if (data.starts_with(mark.bytes)) {
      settle(mark.then);
      return data.substr(mark.bytes.size());
    }
  }
  for (const Mark& mark : marks.marks) {
    if (!end && mark.bytes.starts_with(data)) {
      // Only the first holding call copies; later calls have already appended to held_.
      if (held_.empty()) held_.assign(bytes);
      return {};
    }
  }
  settle(marks.without);
  return data;
}

void InputDecoder::Decode(std::string_view bytes) {
  const bool big_endian = state_ == State::kUtf16Be;
  const auto unit = [big_endian](unsigned char first, unsigned char second) {
    // For the bytes 41 00, little-endian gives 0x0041 and big-endian 0x4100.
    return static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first);
  };
  std::size_t i = 0;
  // The byte left over from the last call pairs with this call's first byte.
  if (odd_byte_ >= 0 && !bytes.empty()) {
    AppendUnit(unit(static_cast<unsigned char>(odd_byte_), static_cast<unsigned char>(bytes[0])));
    odd_byte_ = -1;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    AppendUnit(
        unit(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])));
  }
  // After the loop i is the size or one short of it, so at most one byte is kept.
  if (i < bytes.size()) odd_byte_ = static_cast<unsigned char>(bytes[i]);
}

// Half of a surrogate pair without its other half is no character, and becomes U+FFFD in its
// place; the unit after it is read on its own.
void InputDecoder::AppendUnit(char16_t unit) {
  if (high_surrogate_ != 0) {
    const char32_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (IsLowSurrogate(unit)) {
      // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendCodePoint(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
    // The unit is then read below on its own, so a second high surrogate becomes the new pending
    // one.
    AppendCodePoint(kReplacement);
  }
  if (IsHighSurrogate(unit)) {
    high_surrogate_ = unit;
  } else if (IsLowSurrogate(unit)) {
    AppendCodePoint(kReplacement);
  } else {
    AppendCodePoint(unit);
  }
}

void InputDecoder::AppendCodePoint(char32_t c) {
  // U+00E9 takes the two-byte branch: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
  if (c < 0x80) {
    out_.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out_.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out_.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out_.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out_.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out_.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out_.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace orlinde::cli
