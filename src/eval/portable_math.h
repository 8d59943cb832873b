// The mathematical functions an expression can reach, correctly rounded to the nearest double on
// every platform, so that a result never depends on the platform's C library (Windows' reduces
// large arguments of sin and cos wrongly, and the C libraries differ in the last digits of most
// other functions): MPFR on Linux, on every architecture (portable_math_mpfr.cpp), and
// quadruple precision rounded once on Windows (portable_math_quadmath.cpp), which the comparison
// of the two builds holds to the same bits. A not-a-number result is always the same one.
//
// The semantics are those of the C functions of the same names (pow(1, NaN) is 1); the engine
// and the native evaluator add the ECMAScript rules on top. C linkage, because the engine takes
// them as its math functions.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

double orlinde_pow(double x, double y);
double orlinde_fmod(double x, double y);
double orlinde_sqrt(double x);
double orlinde_cbrt(double x);
double orlinde_exp(double x);
double orlinde_log(double x);
double orlinde_log2(double x);
double orlinde_log10(double x);
double orlinde_sin(double x);
double orlinde_cos(double x);
double orlinde_tan(double x);
double orlinde_asin(double x);
double orlinde_acos(double x);
double orlinde_atan(double x);
double orlinde_atan2(double y, double x);

#ifdef __cplusplus
}
#endif
