// What orlinde-cli needs of the operating system, as one small interface, so that each system
// implements it in one file (io_posix.cpp here) and everything else stays portable and testable
// with a fake. All text that crosses it is UTF-8; file names are passed on as given.
//
// An implementation for another system provides:
//  - the command-line arguments after the program's name, as UTF-8;
//  - inputs (standard input, a named file) that read bytes, say when the input ends (also when
//    a person ends it at a terminal in the middle of a line), whether the next read would wait
//    for a writer or a person, and whether the bytes are characters the system turned into
//    UTF-8;
//  - standard output, written only in whole lines, which tells a reader that went away from a
//    failure, and a last check when it is closed;
//  - standard error for messages.
// A failure carries the system's own words for it («No such file or directory»).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlinde::cli {

struct ReadResult {
  // Bytes placed at the start of the buffer.
  std::size_t count = 0;
  // The input ends after these bytes. With no bytes, the plain end of the input; with bytes, a
  // line that a person ended at a terminal (Ctrl-D) without a line end.
  bool end = false;
  // Not empty: the read failed, and this is why; nothing more is read.
  std::string error;
};

class Input {
 public:
  virtual ~Input() = default;
  // Waits for at least one byte, the end or a failure.
  virtual ReadResult Read(std::span<char> buffer) = 0;
  // Whether Read would have to wait now: a pipe or a terminal with nothing ready. A file never
  // waits. When in doubt, true.
  virtual bool WouldWait() = 0;
  // Whether the system hands out this input as characters it has already turned into UTF-8
  // (a Windows console, which is read as UTF-16) rather than as the bytes of a file or a pipe,
  // of which --encoding speaks.
  virtual bool IsUtf8Text() const { return false; }
};

struct OpenResult {
  // Null when the input cannot be opened.
  std::unique_ptr<Input> input;
  std::string error;
};

struct WriteResult {
  enum class Outcome {
    kWritten,
    // The reader has gone (a pipe with no reader left); not a fault of this program.
    kReaderGone,
    kFailed,
  };
  Outcome outcome = Outcome::kWritten;
  std::string error;
};

class System {
 public:
  virtual ~System() = default;

  virtual const std::vector<std::string>& Arguments() const = 0;

  virtual OpenResult OpenStandardInput() = 0;
  virtual OpenResult OpenFile(const std::string& name) = 0;

  // Writes all of `text`, which holds whole lines, to standard output; nothing is kept back.
  virtual WriteResult WriteOutput(std::string_view text) = 0;
  // After the last write: what the system may still hold is delivered, or its failure told.
  virtual WriteResult CloseOutput() = 0;

  // Writes `text` to standard error; there is nobody to tell when that fails.
  virtual void WriteError(std::string_view text) = 0;
};

// The running program's system, set up for the filter from main's arguments.
std::unique_ptr<System> StartSystem(int argc, char** argv);

}  // namespace orlinde::cli
