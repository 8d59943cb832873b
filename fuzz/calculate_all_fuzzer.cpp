// CalculateAll through the in-memory window on any input, with sessions (and so their engines)
// kept across inputs as the window keeps its own. The first byte picks the mode (bit 0: scientific), the second the length
// of the decimals text that follows it (0 to 31 bytes), and the rest is the input box.
//
// For every input: one result line per input line, each «shown=value» with one "=" and a value;
// a session kept from input to input gives what an emptied one gives, also when asked again; a
// session told only which lines changed since the last input (the common head and tail kept)
// holds the same results; and fixed lines computed afterwards give their usual results, so
// nothing an input does reaches a later result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/common/calculate_all.h"
#include "calc/session.h"
#include "fuzz_support.h"
#include "support/memory_window.h"

namespace orlinde {
namespace {

using fuzz::Check;

struct Input {
  bool scientific = false;
  Text decimals;
  Text input;
};

Input Read(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Input settings;
  if (bytes.empty()) return settings;
  settings.scientific = (data[0] & 1) != 0;
  std::size_t at = 1;
  if (at < bytes.size()) {
    const std::size_t length = std::min<std::size_t>(data[at] % 32, bytes.size() - at - 1);
    settings.decimals = Text(bytes.substr(at + 1, length));
    at += 1 + length;
  }
  settings.input = Text(bytes.substr(std::min(at, bytes.size())));
  return settings;
}

Text Run(MemoryWindow& window, CalculationSession& session, const Input& settings) {
  window.PutBoxText(Control::编辑框1, settings.input);
  window.PutBoxText(Control::编辑框3, settings.decimals);
  window.SetChecked(Control::选择框2, settings.scientific);
  CalculateAll(window, session);
  return window.GetBoxText(Control::编辑框2);
}

// Through a session that held other lines before and is emptied first; making a session (and its
// engine) anew for each input would leave the fuzzer a few inputs a second.
Text RunAlone(const Input& settings) {
  static MemoryWindow window;
  static CalculationSession session;
  session.SetLines({});
  return Run(window, session, settings);
}

// Tells the session only what changed: the lines between the head and the tail it shares with
// the new input, and the settings.
void Edit(CalculationSession& session, const Input& settings) {
  const std::vector<std::string_view> views = TextSplitViews(settings.input, "\r\n");
  std::size_t head = 0;
  while (head < views.size() && head < session.LineCount() && session.Line(head) == views[head]) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < views.size() - head && tail < session.LineCount() - head &&
         session.Line(session.LineCount() - 1 - tail) == views[views.size() - 1 - tail]) {
    ++tail;
  }
  session.ReplaceLines(head, session.LineCount() - head - tail,
                       std::vector<Text>(views.begin() + static_cast<std::ptrdiff_t>(head),
                                         views.end() - static_cast<std::ptrdiff_t>(tail)));
  session.SetSettings({settings.scientific, settings.decimals});
}

void CheckResultLines(const Input& settings, const Text& results) {
  const std::size_t lines = TextSplitViews(settings.input, "\r\n").size();
  const std::vector<std::string_view> result_lines = TextSplitViews(results, "\r\n");
  Check(result_lines.size() == lines, "one result line per input line", settings.input);
  Check(results.empty() || results.ends_with("\r\n"), "every result line ends in a line break",
        results);
  for (const std::string_view line : result_lines) {
    // The shown expression never holds "=", so the value is what follows the one "=".
    const std::size_t equals = line.find('=');
    Check(equals != std::string_view::npos, "a result line holds \"=\"", line);
    Check(line.find('=', equals + 1) == std::string_view::npos, "a result line holds one \"=\"",
          line);
    const std::string_view value = line.substr(equals + 1);
    Check(!value.empty() && value.size() < 200, "a value of 1 to 199 bytes", line);
    Check(value.find('\0') == std::string_view::npos, "a value without the byte 0", line);
  }
}

}  // namespace
}  // namespace orlinde

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orlinde;
  static MemoryWindow window;
  static CalculationSession kept;
  static CalculationSession edited;

  const Input settings = Read(data, size);
  const Text results = Run(window, kept, settings);
  CheckResultLines(settings, results);

  Check(RunAlone(settings) == results, "an emptied session gives the same results",
        settings.input);
  Check(Run(window, kept, settings) == results, "the same input gives the same results",
        settings.input);
  Edit(edited, settings);
  Check(edited.ResultsText("\r\n") == results, "a session told only the changes gives the same results",
        settings.input);

  // Lines after the input, through the session whose engine evaluated it: the native path, the
  // engine's path and the decimals.
  Check(Run(window, kept, {false, "", "1+1"}) == "1+1=2\r\n", "«1+1» still gives 2",
        settings.input);
  Check(Run(window, kept, {true, "", "log10(100)\r\n2^10"}) ==
            "log10(100)=2\r\n2^10=1024\r\n",
        "the engine still answers", settings.input);
  Check(Run(window, kept, {false, "2", "1/3"}) == "1/3=0.33\r\n", "decimals still round",
        settings.input);
  return 0;
}
