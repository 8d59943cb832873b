#include "gui/common/calculate_all.h"

#include <string_view>
#include <vector>

namespace orlinde {

void CalculateAll(WindowServices& window, CalculationSession& session) {
  const Text input = window.GetBoxText(Control::编辑框1);
  const std::vector<std::string_view> views = TextSplitViews(input, kBoxLineBreak);
  if (views.empty()) {
    // Without a line nothing is evaluated and the settings are not even read.
    session.SetLines({});
    window.ReplaceBoxText(Control::编辑框2, "");
    return;
  }
  // Nothing can change the mode or the decimals while a run goes on (the run holds the one
  // thread, and changes of the results box have no action), so they are read once. The lines
  // are dropped before the settings change, so that a new mode evaluates each line only once.
  session.SetLines({});
  session.SetSettings({window.IsChecked(Control::选择框2), window.GetBoxText(Control::编辑框3)});
  session.SetLines(std::vector<Text>(views.begin(), views.end()));
  window.ReplaceBoxText(Control::编辑框2, session.ResultsText(kBoxLineBreak));
}

}  // namespace orlinde
