#include "cli/line_splitter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orlinde::cli {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// A long line's buffer is given back once the line is done, so that one long line does not keep
// its memory for the rest of the input.
constexpr std::size_t kKeptPartialCapacity = std::size_t{1} << 20;
constexpr std::size_t kFirstPartialCapacity = std::size_t{1} << 12;

std::size_t Find(std::string_view s, std::size_t from, std::size_t to, char c) {
  if (from >= to) return kNone;
  const void* found = std::memchr(s.data() + from, c, to - from);
  return found == nullptr ? kNone : static_cast<const char*>(found) - s.data();
}

}  // namespace

void LineSplitter::Push(std::string_view chunk) {
  ForgetHandedOutPartial();
  chunk_ = chunk;
  pos_ = 0;
  next_cr_ = Find(chunk_, 0, chunk_.size(), '\r');
}

std::optional<std::string_view> LineSplitter::Next() {
  ForgetHandedOutPartial();
  if (too_long_) return std::nullopt;
  if (skip_line_feed_ && pos_ < chunk_.size()) {
    if (chunk_[pos_] == '\n') ++pos_;
    skip_line_feed_ = false;
  }
  if (pos_ >= chunk_.size()) return std::nullopt;

  if (next_cr_ != kNone && next_cr_ < pos_) next_cr_ = Find(chunk_, pos_, chunk_.size(), '\r');
  const std::size_t lf = Find(chunk_, pos_, std::min(next_cr_, chunk_.size()), '\n');
  const std::size_t end = lf != kNone ? lf : next_cr_;
  if (end == kNone) {
    AppendPartial(chunk_.substr(pos_));
    pos_ = chunk_.size();
    return std::nullopt;
  }

  const std::string_view piece = chunk_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (chunk_[end] == '\r') {
    // The LF of a CRLF may be the first byte of the next chunk.
    if (pos_ < chunk_.size()) {
      if (chunk_[pos_] == '\n') ++pos_;
    } else {
      skip_line_feed_ = true;
    }
  }
  if (piece.size() > max_line_bytes_ - partial_.size()) {
    too_long_ = true;
    partial_ = std::string();
    return std::nullopt;
  }
  ++lines_done_;
  if (partial_.empty()) return piece;
  partial_.append(piece);
  partial_handed_out_ = true;
  return partial_;
}

std::optional<std::string_view> LineSplitter::Finish() {
  ForgetHandedOutPartial();
  skip_line_feed_ = false;
  if (too_long_ || partial_.empty()) return std::nullopt;
  ++lines_done_;
  partial_handed_out_ = true;
  return partial_;
}

void LineSplitter::ForgetHandedOutPartial() {
  if (!partial_handed_out_) return;
  partial_handed_out_ = false;
  if (partial_.capacity() > kKeptPartialCapacity) {
    partial_ = std::string();
  } else {
    partial_.clear();
  }
}

void LineSplitter::AppendPartial(std::string_view bytes) {
  if (bytes.size() > max_line_bytes_ - partial_.size()) {
    too_long_ = true;
    partial_ = std::string();
    return;
  }
  const std::size_t needed = partial_.size() + bytes.size();
  if (needed > partial_.capacity()) {
    // Powers of two, never past the limit: with the limit a power of two, the old and the new
    // buffer together never hold more than the limit while the bytes move over.
    partial_.reserve(
        std::min(std::bit_ceil(std::max(needed, kFirstPartialCapacity)), max_line_bytes_));
  }
  partial_.append(bytes);
}

}  // namespace orlinde::cli
