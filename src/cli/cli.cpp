#include "cli/cli.h"

#include <limits>
#include <string>
#include <vector>

#include "calc/line_calculator.h"
#include "calc/tally.h"
#include "cli/arguments.h"
#include "cli/input_decoder.h"
#include "cli/line_encoding.h"
#include "cli/line_splitter.h"
#include "text/codec.h"

namespace orlinde::cli {

namespace {

constexpr char kProgram[] = "orlinde-cli";
constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";

// Arguments and the decimals box's text come as text from the command line, never as UTF-16:
// under a UTF-16 encoding they are read as by default.
InputEncoding ArgumentEncoding(InputEncoding encoding) {
  if (encoding == InputEncoding::kUtf16Le || encoding == InputEncoding::kUtf16Be) {
    return InputEncoding::kAuto;
  }
  return encoding;
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

class Filter {
 public:
  Filter(const Options& options, System& system, const Limits& limits)
      : options_(options),
        system_(system),
        limits_(limits),
        argument_encoding_(ArgumentEncoding(options.encoding)),
        calculator_({options.scientific, LineToText(options.decimals, argument_encoding_)}),
        buffer_(limits.read_bytes) {}

  int Run() {
    bool read_all = true;
    for (const Source& source : options_.sources) {
      if (!Calculate(source)) {
        read_all = false;
        break;
      }
    }
    // A total of the lines before a failure would look like the total of the whole input.
    if (read_all && options_.total) EmitTotal();
    if (!output_done_ && Flush()) {
      const WriteResult closed = system_.CloseOutput();
      if (closed.outcome == WriteResult::Outcome::kFailed) Report(kStandardOutput, closed.error);
    }
    return failed_ ? 1 : 0;
  }

 private:
  const Options& options_;
  System& system_;
  const Limits& limits_;
  InputEncoding argument_encoding_;
  LineCalculator calculator_;
  std::vector<char> buffer_;
  std::string out_;
  Text result_line_;
  Tally tally_;
  bool output_done_ = false;  // the output failed or its reader went away: nothing more to do
  bool failed_ = false;

  bool Calculate(const Source& source) {
    if (source.kind == Source::Kind::kLine) return CalculateArgument(source.text);
    const bool standard = source.kind == Source::Kind::kStandardInput;
    const std::string name = standard ? std::string(kStandardInput) : source.text;
    OpenResult opened = standard ? system_.OpenStandardInput() : system_.OpenFile(source.text);
    if (opened.input == nullptr) return FailInput(name, opened.error);
    return CalculateInput(*opened.input, name);
  }

  // An argument is a piece of the input box of its own: its lines, and at least one.
  bool CalculateArgument(std::string_view text) {
    LineSplitter splitter(std::numeric_limits<std::size_t>::max());
    splitter.Push(text);
    bool any = false;
    while (const auto line = splitter.Next()) {
      any = true;
      if (!Emit(*line, argument_encoding_)) return false;
    }
    if (const auto last = splitter.Finish()) return Emit(*last, argument_encoding_);
    return any || Emit("", argument_encoding_);
  }

  // Each input has its own byte-order mark, or none. What a person types at a console is
  // characters, which the system hands on as UTF-8 whatever --encoding says of files and pipes.
  bool CalculateInput(Input& input, const std::string& name) {
    InputDecoder decoder(input.IsUtf8Text() ? InputEncoding::kUtf8 : options_.encoding);
    LineSplitter splitter(limits_.max_line_bytes);
    for (;;) {
      if (!out_.empty() && input.WouldWait() && !Flush()) return false;
      const ReadResult got = input.Read(buffer_);
      if (!got.error.empty()) return FailInput(name, got.error);
      if (!CalculateLines(decoder.Push(std::string_view(buffer_.data(), got.count)), splitter,
                          decoder.LineEncoding(), name)) {
        return false;
      }
      if (got.end) break;
    }
    if (!CalculateLines(decoder.Finish(), splitter, decoder.LineEncoding(), name)) return false;
    if (const auto last = splitter.Finish()) return Emit(*last, decoder.LineEncoding());
    return true;
  }

  // The lines that `bytes` complete.
  bool CalculateLines(std::string_view bytes, LineSplitter& splitter, InputEncoding encoding,
                      const std::string& name) {
    splitter.Push(bytes);
    while (const auto line = splitter.Next()) {
      if (!Emit(*line, encoding)) return false;
    }
    if (splitter.TooLong()) {
      return FailInput(name, "line " + std::to_string(splitter.LineNumber()) + " is longer than " +
                                 SizeText(limits_.max_line_bytes));
    }
    return true;
  }

  bool Emit(std::string_view raw_line, InputEncoding encoding) {
    if (output_done_) return false;
    const LineResult result = calculator_.Calculate(LineToText(raw_line, encoding));
    if (result.counted) tally_.Add(result.value);
    result_line_.clear();
    if (options_.values) {
      result_line_ += result.value_text;
    } else {
      AppendResultLine(result, result_line_);
    }
    AppendOutputLine(result_line_);
    return out_.size() < limits_.output_bytes || Flush();
  }

  // The sum is written as the values are, and its label is text like the result lines, so that
  // it takes the same way out as they do.
  void EmitTotal() {
    static const Text label = Utf8ToText("求和=");
    result_line_.clear();
    if (!options_.values) result_line_ += label;
    result_line_ += calculator_.Format(tally_.Sum());
    AppendOutputLine(result_line_);
  }

  void AppendOutputLine(std::string_view line) {
    out_ += TextToUtf8(line);
    out_ += '\n';
  }

  // Writes what has gathered; false when nothing more can be written.
  bool Flush() {
    if (output_done_) return false;
    if (out_.empty()) return true;
    const WriteResult written = system_.WriteOutput(out_);
    out_.clear();
    if (written.outcome == WriteResult::Outcome::kWritten) return true;
    output_done_ = true;
    if (written.outcome == WriteResult::Outcome::kFailed) Report(kStandardOutput, written.error);
    return false;
  }

  // The results so far are written before the failure is told.
  bool FailInput(const std::string& name, const std::string& reason) {
    Flush();
    Report(name, reason);
    return false;
  }

  void Report(std::string_view what, std::string_view reason) {
    failed_ = true;
    system_.WriteError(std::string(kProgram) + ": " + std::string(what) + ": " +
                       std::string(reason) + "\n");
  }
};

// Help and version go to standard output, whose failure counts as any other.
int WriteAndClose(System& system, std::string_view text) {
  WriteResult result = system.WriteOutput(text);
  if (result.outcome == WriteResult::Outcome::kWritten) result = system.CloseOutput();
  if (result.outcome != WriteResult::Outcome::kFailed) return 0;
  system.WriteError(std::string(kProgram) + ": " + kStandardOutput + ": " + result.error + "\n");
  return 1;
}

}  // namespace

int RunCli(System& system, const Limits& limits) {
  const ParsedArguments parsed = ParseArguments(system.Arguments());
  switch (parsed.action) {
    case ParsedArguments::Action::kHelp: return WriteAndClose(system, UsageText());
    case ParsedArguments::Action::kVersion:
      return WriteAndClose(system, std::string(kProgram) + " " + ORLINDE_VERSION + "\n");
    case ParsedArguments::Action::kUsageError:
      system.WriteError(std::string(kProgram) + ": " + parsed.error + "\n\n" + UsageText());
      return 2;
    case ParsedArguments::Action::kRun: break;
  }
  return Filter(parsed.options, system, limits).Run();
}

}  // namespace orlinde::cli
