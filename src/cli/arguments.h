// The command line of orlinde-cli, read into what to do. Arguments starting with "--" are
// options until a "--"; of the arguments with a single dash only -h, -V, -f and a bare "-" are
// options, so that a line such as «-5+1» can be given as it is. Every other argument is a line,
// except that on Windows "/?" asks for the usage, as Windows' own programs do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_encoding.h"

namespace orlinde::cli {

// Where lines come from, in the order of the command line.
struct Source {
  enum class Kind { kLine, kFile, kStandardInput };
  Kind kind;
  // The line itself, or the file's name.
  std::string text;

  bool operator==(const Source&) const = default;
};

struct Options {
  bool scientific = false;
  // The decimals box's text, as given.
  std::string decimals;
  InputEncoding encoding = InputEncoding::kAuto;
  // Each result line is written as its value alone, without «expression=».
  bool values = false;
  // After the last result, one line with the sum of the values of the lines that counted.
  bool total = false;
  // Standard input alone when the command line names no line and no file.
  std::vector<Source> sources;
};

struct ParsedArguments {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  Options options;
  // For a usage error: what is wrong.
  std::string error;
};

// Whether the command line follows Windows' ways too: "/?" for the usage, and a console that
// is written in UTF-16.
#ifdef _WIN32
inline constexpr bool kWindowsCommandLine = true;
#else
inline constexpr bool kWindowsCommandLine = false;
#endif

// The arguments after the program's name.
ParsedArguments ParseArguments(std::span<const std::string> arguments,
                               bool windows = kWindowsCommandLine);

// The usage text of --help; its first line is the synopsis.
std::string UsageText(bool windows = kWindowsCommandLine);

}  // namespace orlinde::cli
