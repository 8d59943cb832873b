// Which failures of a write to standard output on Windows mean that its reader has gone, as
// EPIPE does on POSIX systems: the program then ends at once, quietly and with status 0.
#pragma once

#include <windows.h>

namespace orlinde::cli {

inline bool ReaderGone(DWORD error) {
  switch (error) {
    // The reader closed its end of an anonymous pipe, or a named pipe is being closed.
    case ERROR_NO_DATA:
    // The pipe has been ended.
    case ERROR_BROKEN_PIPE:
    // No process is at the other end: a named pipe's server disconnected, or, under Wine, the
    // reader of a Unix pipe left (`orlinde-cli.exe | head -n 1`).
    case ERROR_PIPE_NOT_CONNECTED: return true;
    default: return false;
  }
}

}  // namespace orlinde::cli
