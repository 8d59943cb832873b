// The font the window's controls are set in.
#pragma once

#include <windows.h>

namespace orlinde {

// The controls' font at `pixels` of height, in the Simplified Chinese sans-serif the window was
// designed with or what the system has in its place; the caller deletes it.
HFONT CreateControlFont(int pixels);

}  // namespace orlinde
