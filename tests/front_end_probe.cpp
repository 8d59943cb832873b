// Compiled only by the test FrontEnds.CannotIncludeTheEngine, with the include folders a front end
// gets: the calculation layer's header is found, the engine's must not be.
#include "calc/session.h"
#include "eval/evaluator.h"
