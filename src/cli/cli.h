// orlinde-cli from its arguments to its exit status, over the system interface of io.h: the
// options, then every source in order, each line calculated as the window calculates it and its
// result written as soon as the line is read, then, under --total, the sum of the lines that
// counted once every source has been read to its end.
//
// Output is gathered into whole lines and written when enough has gathered, when the next read
// would wait (so a pipe or a terminal sees each result at once, while a file is read at full
// speed) and at the end. The first failure (an input that cannot be opened or read, a line past
// the limit, a write that fails) is told on standard error after every earlier result has been
// written, and ends the program with status 1; a reader that goes away ends it quietly.
#pragma once

#include <cstddef>

#include "cli/io.h"

namespace orlinde::cli {

struct Limits {
  // A longer line stops the program rather than fill the memory: an input without line ends
  // (such as /dev/zero) would otherwise grow without bound.
  std::size_t max_line_bytes = std::size_t{256} << 20;
  std::size_t read_bytes = std::size_t{64} << 10;
  std::size_t output_bytes = std::size_t{64} << 10;
};

// Exit statuses: 0 done (also when the reader went away), 1 a failure, 2 bad usage.
int RunCli(System& system, const Limits& limits = {});

}  // namespace orlinde::cli
