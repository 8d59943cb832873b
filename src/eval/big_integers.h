// Boost's integers of any size, for exact arithmetic and its test reference. GCC's flow analysis
// takes Boost's inline storage of small integers for unset once it is inlined; it is set before
// every read, so that one warning is silenced for the header alone.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
