// The expression shown before "=" in a result line: the prepared expression in basic mode, the
// translation's shown copy in scientific mode, with the engine's Math. calls shortened to the
// plain function names in both.
#pragma once

#include <string_view>

#include "text/text.h"

namespace orlinde {

// `source` with every Math. call shortened to its function name. The caller passes what the
// mode shows: the prepared expression in basic mode, the translation's ScientificShownCopy in
// scientific mode (whose powers are shown as typed and whose full-width parentheses stay).
Text BuildShownExpression(std::string_view source);

}  // namespace orlinde
