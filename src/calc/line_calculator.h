// One line's result under the settings, for a front end that calculates line by line (the
// command line) and for the session. The engine that evaluates the lines is private to it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "calc/settings.h"
#include "text/text.h"

namespace orlinde {

// One line's result: the shown expression, the value the line evaluates to, and that value
// written under the decimals. A line counts in the totals when its expression is not empty and
// evaluated; an empty or failed one shows «=0» but does not count.
struct LineResult {
  Text shown;
  double value = 0;
  Text value_text;
  bool counted = false;
};

// The result line «shown=value», without a line break (each front end ends its lines in its own).
void AppendResultLine(const LineResult& result, Text& out);

// Whether two results give the same result line.
bool SameResultLine(const LineResult& a, const LineResult& b);

// The memory the engine may take for one line; a line that needs more fails alone.
inline constexpr std::size_t kEngineHeapBytes = std::size_t{512} << 20;

class LineCalculator {
 public:
  explicit LineCalculator(const Settings& settings = {},
                          std::size_t engine_heap_bytes = kEngineHeapBytes);
  ~LineCalculator();
  LineCalculator(const LineCalculator&) = delete;
  LineCalculator& operator=(const LineCalculator&) = delete;

  const Settings& settings() const;

  // What new settings changed: the mode (every value may differ), or the way values are written
  // («2» and «02» write them alike, so neither changed then).
  struct SettingsChange {
    bool mode = false;
    bool format = false;
  };
  SettingsChange SetSettings(const Settings& settings);

  // The same line under the same settings always gives the same result.
  LineResult Calculate(std::string_view line);
  // A value written under the decimals of the settings.
  Text Format(double value) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orlinde
