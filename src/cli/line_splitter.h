// Cuts a stream of bytes, given in chunks of any size, into lines. LF, CRLF and a lone CR each
// end a line, as they do when the same text is pasted into the window; a CR at the end of one
// chunk and an LF at the start of the next are one CRLF. A line is handed out as soon as its end
// has been seen, and a line longer than the limit stops the splitter instead of growing without
// bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orlinde::cli {

class LineSplitter {
 public:
  explicit LineSplitter(std::size_t max_line_bytes) : max_line_bytes_(max_line_bytes) {}

  // Takes the next chunk. It must stay valid until Next has returned nothing, and every line
  // of the previous chunk must have been taken first.
  void Push(std::string_view chunk);

  // The next complete line of what was pushed, without its line end; nothing when the pushed
  // bytes hold no further line end, or once the line grew past the limit. The view lasts until
  // the next call.
  std::optional<std::string_view> Next();

  // At the end of the input: the last line, when it has no line end. The view lasts until the
  // next call.
  std::optional<std::string_view> Finish();

  // A line grew past the limit; the splitter takes nothing more.
  bool TooLong() const { return too_long_; }
  // The number of the line being read, counting from 1: after TooLong, the line that is too
  // long.
  std::size_t LineNumber() const { return lines_done_ + 1; }

 private:
  std::size_t max_line_bytes_;
  std::string_view chunk_;
  std::size_t pos_ = 0;
  // Where the next CR of the chunk is, or npos; found once for many lines without a CR.
  std::size_t next_cr_ = std::string_view::npos;
  // The start of a line whose end is in a later chunk.
  std::string partial_;
  bool partial_handed_out_ = false;
  bool skip_line_feed_ = false;
  bool too_long_ = false;
  std::size_t lines_done_ = 0;

  void ForgetHandedOutPartial();
  void AppendPartial(std::string_view bytes);
};

}  // namespace orlinde::cli
