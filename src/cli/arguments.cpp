/*
 * Reads orlinde-cli's arguments into a ParsedArguments and builds the usage text. ParseArguments
 * walks the arguments once, in order. Lines, files and standard input are appended to
 * options.sources as they appear, flags are set in place, and help, version and usage errors
 * return at once. Standard input becomes the only source when none was given. The windows flag
 * adds the "/?" help form and chooses the help and output wording.
 */
#include "cli/arguments.h"

#include <optional>

namespace orlinde::cli {

std::string UsageText(bool windows) {
  std::string text =
      "Usage: orlinde-cli [--scientific] [--decimals TEXT] [--encoding NAME] [--values] "
      "[--total] [-f FILE]... [--] [LINE ...]\n"
      "\n"
      "Calculates each line as the Orlinde window would and prints «expression=value» for it as\n"
      "soon as the line is read. The lines are the LINE arguments and the lines of each FILE, in\n"
      "the order given; a bare - is standard input, which is also read when neither LINE nor FILE\n"
      "is given. A line ends at LF, CR LF or CR.\n"
      "\n"
      "  --scientific       scientific mode: function names, percentages and powers\n"
      "  --decimals TEXT    round the results as if TEXT were typed into the decimals box\n"
      "  --encoding NAME    how input lines are read: auto (the default: each line as UTF-8 if\n"
      "                     it is valid UTF-8, else as GBK), utf-8, gbk, utf-16le or utf-16be\n"
      "  --values           print each result's value alone, without «expression=»\n"
      "  --total            once the input ends, print «求和=SUM», the sum of the values of the\n"
      "                     lines that are not empty and did not fail (SUM alone with --values)\n"
      "  -f, --file FILE    read the lines of FILE (- is standard input); may be repeated\n";
  // Only the help line and the output paragraph depend on windows; the rest of the text is shared.
  text += windows ? "  -h, --help, /?     show this help and exit\n"
                  : "  -h, --help         show this help and exit\n";
  text +=
      "  -V, --version      show the version and exit\n"
      "  --                 treat every later argument as a line, even if it starts with a dash\n"
      "\n"
      "Each FILE and standard input may start with a byte-order mark. Under auto a UTF-8 mark\n"
      "is dropped and a UTF-16 mark (LE or BE) reads that input as UTF-16; utf-8 drops a UTF-8\n"
      "mark, utf-16le and utf-16be drop their own, and gbk reads every byte as text.\n";
  text += windows ? "Results go to a console as UTF-16 (WriteConsoleW), so that every character "
                    "shows in any\ncode page, and to a file or a pipe as UTF-8, each line ended "
                    "by LF.\n"
                  : "Results are written as UTF-8, each line ended by LF.\n";
  text +=
      "\n"
      "Exit status: 0 when done, 1 after a failure (told on standard error; no total then),\n"
      "2 for bad usage.\n"
      "\n"
      "Examples:\n"
      "  orlinde-cli \"2(3+.5)\"                 2*(3+0.5)=7\n"
      "  orlinde-cli --decimals 2 \"1/3\"        1/3=0.33\n"
      "  orlinde-cli --scientific \"sqrt(4)+50%\"  sqrt(4)+0.5=2.5\n"
      "  orlinde-cli --values --total 1.5 \"2*3\"  1.5, 6, then the sum 7.5\n"
      "  orlinde-cli -f sums.txt -             the lines of sums.txt, then standard input\n";
  return text;
}

namespace {

// The options gathered so far are left at their defaults, since the caller acts only on the action
// and the message.
ParsedArguments UsageError(std::string message) {
  ParsedArguments parsed;
  parsed.action = ParsedArguments::Action::kUsageError;
  parsed.error = std::move(message);
  return parsed;
}

Source FileSource(std::string_view name) {
  // A bare "-" given to -f or --file means standard input, the same as a bare "-" argument.
  if (name == "-") return {Source::Kind::kStandardInput, {}};
  return {Source::Kind::kFile, std::string(name)};
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string> arguments, bool windows) {
  ParsedArguments parsed;
  Options& options = parsed.options;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    // An option that takes a value: the next argument, or what follows "=" in "--name=value".
    const auto value_of = [&](std::string_view name) -> std::optional<std::string_view> {
      if (arg == name) {
        // The spelled-out form takes the next argument and advances i past it. When nothing
        // follows, the option has no value and ParseArguments reports a usage error.
        if (i + 1 >= arguments.size()) return std::nullopt;
        return arguments[++i];
      }
      // Reached only for "--name=value", which is_option has already checked. It skips the name
      // and the "="; for example "--decimals=2" gives "2", and "--decimals=" gives an empty value.
      return arg.substr(name.size() + 1);
    };
    const auto is_option = [&](std::string_view name) {
      // The "=value" form is accepted only for names starting with "--", so "-f=x" is not a file
      // option and falls through to the other branches.
      return arg == name || (name.starts_with("--") && arg.size() > name.size() &&
                             arg.starts_with(name) && arg[name.size()] == '=');
    };

    // A single-dash argument other than -h, -V and -f is a line; for example «-5+1», and also an
    // unknown "-x". A bare "-" is excluded by the size check.
    const bool dash_line = arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && arg != "-h" &&
                           arg != "-V" && arg != "-f";
    // Windows' own programs answer "/?" with their usage; elsewhere it is a line like any other.
    const bool slash_help = windows && !options_done && arg == "/?";
    // Lines are tested first. After "--", every argument, including "-", another "--" and "-h", is
    // taken as a line. An empty argument is always a line.
    if (!slash_help && (options_done || arg.empty() || arg[0] != '-' || dash_line)) {
      options.sources.push_back({Source::Kind::kLine, std::string(arg)});
    } else if (arg == "-") {
      options.sources.push_back({Source::Kind::kStandardInput, {}});
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help" || slash_help) {
      parsed.action = ParsedArguments::Action::kHelp;
      // Returns before reading the rest, so "-h --bogus" shows help; an earlier error has already
      // returned.
      return parsed;
    } else if (arg == "-V" || arg == "--version") {
      parsed.action = ParsedArguments::Action::kVersion;
      return parsed;
    } else if (arg == "--scientific") {
      options.scientific = true;
    } else if (arg == "--values") {
      options.values = true;
    } else if (arg == "--total") {
      options.total = true;
    } else if (is_option("--decimals")) {
      const auto value = value_of("--decimals");
      if (!value) return UsageError("--decimals needs a value");
      options.decimals = std::string(*value);
    } else if (is_option("--encoding")) {
      const auto value = value_of("--encoding");
      if (!value) return UsageError("--encoding needs a value");
      // An unknown encoding name comes back empty and is reported together with the accepted
      // names.
      const auto encoding = InputEncodingNamed(*value);
      if (!encoding) {
        return UsageError("unknown encoding " + std::string(*value) +
                          " (auto, utf-8, gbk, utf-16le or utf-16be)");
      }
      options.encoding = *encoding;
    } else if (arg == "-f" || is_option("--file")) {
      // Chooses the name that value_of strips and the error repeats; "-f" only takes its value
      // from the next argument.
      const std::string_view name = arg == "-f" ? "-f" : "--file";
      const auto value = value_of(name);
      if (!value) return UsageError(std::string(name) + " needs a file name");
      options.sources.push_back(FileSource(*value));
    } else {
      // Any other argument starting with "--", and "/?" on Windows after "--" has not been seen,
      // cannot reach this branch unless it is unknown.
      return UsageError("unknown option " + std::string(arg));
    }
  }
  // Only when no line, file or "-" was given, so "--total" alone still reads standard input.
  if (options.sources.empty()) options.sources.push_back({Source::Kind::kStandardInput, {}});
  return parsed;
}

}  // namespace orlinde::cli
