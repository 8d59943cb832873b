// CalculateAll: the full recalculation. It reads the whole input box, the mode and the decimals
// box, gives every line to the calculation session anew and makes the results box hold one
// result line («shown expression=value») for every input line, in input order. The calculate
// button runs it; a window that feeds the session its edits as they happen gives the same text.
#pragma once

#include "calc/session.h"
#include "gui/common/window_services.h"

namespace orlinde {

void CalculateAll(WindowServices& window, CalculationSession& session);

}  // namespace orlinde
