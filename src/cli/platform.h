// What the command line needs from the platform beyond standard C++: its arguments as UTF-8
// whatever the system's code page, and standard input and output as plain bytes (Windows would
// otherwise turn "\n" into "\r\n" and stop reading at a Ctrl+Z byte).
#pragma once

#include <string>
#include <vector>

namespace orlinde {

// argv[1..argc-1] in UTF-8; on Windows read again from the wide-character command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

void UseBinaryStandardStreams();

}  // namespace orlinde
