// The identifiers of the window's resources (orlinde.rc), shared by the resource script and the
// code that loads them.
#pragma once

#define ORLINDE_IDI_ICON 1
#define ORLINDE_IDI_DECIMALS 2
