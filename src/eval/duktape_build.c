/* The engine, compiled from the single-file source Debian ships, with the program's own math
 * functions in place of the C library's, so that Math and the operators "**" and "%" give the
 * same results on every platform, and the same as the native evaluator. The functions not
 * replaced (fabs, floor, ceil, trunc) are exact everywhere. */
#include "eval/portable_math.h"

#define DUK_POW orlinde_pow
#define DUK_FMOD orlinde_fmod
#define DUK_SQRT orlinde_sqrt
#define DUK_CBRT orlinde_cbrt
#define DUK_EXP orlinde_exp
#define DUK_LOG orlinde_log
#define DUK_LOG2 orlinde_log2
#define DUK_LOG10 orlinde_log10
#define DUK_SIN orlinde_sin
#define DUK_COS orlinde_cos
#define DUK_TAN orlinde_tan
#define DUK_ASIN orlinde_asin
#define DUK_ACOS orlinde_acos
#define DUK_ATAN orlinde_atan
#define DUK_ATAN2 orlinde_atan2

#include "duktape.c"
