// orlinde-platform-dump cp936|math [COUNT]: what this build's platform-specific pieces give, as
// text that the Linux and the Windows build must reproduce byte for byte.
//   cp936  every one- and two-byte sequence decoded, and every UTF-16 unit encoded, by the codec
//   math   the bits of each portable math function on COUNT arguments (default 100000) from a
//          fixed sequence: random bit patterns, everyday ranges and huge arguments, then the
//          hard ones (near multiples of pi/2 for sin, cos and tan; pow near overflow and
//          underflow), so that each build's implementation is held to the other's there too
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "eval/portable_math.h"
#include "text/codec.h"

namespace {

void PrintUnits(const std::u16string& units) {
  for (const char16_t u : units) std::printf(" %04X", static_cast<unsigned>(u));
  std::printf("\n");
}

void DumpCp936() {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    std::printf("%02X:", b);
    PrintUnits(orlinde::TextToUtf16(std::string_view(&byte, 1)));
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::printf("%02X%02X:", lead, trail);
      PrintUnits(orlinde::TextToUtf16(std::string_view(bytes, 2)));
    }
  }
  for (int u = 1; u < 0x10000; ++u) {
    const std::u16string unit(1, static_cast<char16_t>(u));
    const orlinde::Text text = orlinde::Utf16ToText(unit);
    std::printf("U+%04X:", u);
    for (const char c : text) std::printf(" %02X", static_cast<unsigned char>(c));
    std::printf("\n");
  }
}

// A double from 53 random bits, uniform in [low, high); the arithmetic is exact or correctly
// rounded, so both builds draw the same numbers.
double Uniform(std::mt19937_64& rng, double low, double high) {
  return low + (high - low) * (static_cast<double>(rng() >> 11) * 0x1p-53);
}

double Argument(std::mt19937_64& rng, int i) {
  switch (i % 4) {
    case 0: return std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
    case 1: return Uniform(rng, -10, 10);
    case 2: return Uniform(rng, -1, 1);
    default: {
      const double fraction = Uniform(rng, -1, 1);
      return fraction * std::bit_cast<double>((rng() % 2046 + 1) << 52);
    }
  }
}

// The arguments where a math function is hardest to round: the doubles nearest to multiples of
// pi/2, small and huge, for sin, cos and tan; for pow, bases near 1 with exponents that take the
// result near overflow and underflow. Built from exact or portable operations only.
std::vector<double> HardTrigonometricArguments(std::mt19937_64& rng, long count) {
  std::vector<double> xs = {0x1.6ac5b262ca1ffp+849, 1e22, 1e300, 1.7976931348623157e308};
  for (long i = 0; i < count; ++i) {
    // One draw after the other: the order in which a call's arguments are evaluated is the
    // compiler's choice, and GCC's differs between x86-64 and arm64.
    const int exponent = static_cast<int>(rng() % 60);
    const double k = std::floor(std::ldexp(1.0 + Uniform(rng, 0, 1), exponent));
    double x = k * 1.5707963267948966;
    for (int step = 0; step < 3; ++step) {
      xs.push_back(x);
      xs.push_back(-x);
      x = std::nextafter(x, INFINITY);
    }
  }
  return xs;
}

std::vector<std::pair<double, double>> HardPowArguments(std::mt19937_64& rng, long count) {
  std::vector<std::pair<double, double>> pairs;
  for (long i = 0; i < count; ++i) {
    const double x = 1 + Uniform(rng, -1e-6, 1e-6);
    const double scale = (i % 2 ? 700 : -700) * (0.9 + 0.2 * Uniform(rng, 0, 1));
    pairs.emplace_back(x, scale / orlinde_log(x));
  }
  return pairs;
}

void DumpMath(long count) {
  struct One {
    const char* name;
    double (*f)(double);
  } ones[] = {{"sqrt", orlinde_sqrt}, {"cbrt", orlinde_cbrt}, {"exp", orlinde_exp},
              {"log", orlinde_log},   {"log2", orlinde_log2}, {"log10", orlinde_log10},
              {"sin", orlinde_sin},   {"cos", orlinde_cos},   {"tan", orlinde_tan},
              {"asin", orlinde_asin}, {"acos", orlinde_acos}, {"atan", orlinde_atan}};
  struct Two {
    const char* name;
    double (*f)(double, double);
  } twos[] = {{"pow", orlinde_pow}, {"fmod", orlinde_fmod}, {"atan2", orlinde_atan2}};
  auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
  std::mt19937_64 hard_rng(3);
  const std::vector<double> hard_trigonometric = HardTrigonometricArguments(hard_rng, count / 20);
  for (const One& f : ones) {
    std::mt19937_64 rng(1);
    for (long i = 0; i < count; ++i) {
      const double x = Argument(rng, static_cast<int>(i));
      std::printf("%s %016" PRIX64 " %016" PRIX64 "\n", f.name, bits(x), bits(f.f(x)));
    }
    if (f.f != orlinde_sin && f.f != orlinde_cos && f.f != orlinde_tan) continue;
    for (const double x : hard_trigonometric) {
      std::printf("%s %016" PRIX64 " %016" PRIX64 "\n", f.name, bits(x), bits(f.f(x)));
    }
  }
  for (const auto& [x, y] : HardPowArguments(hard_rng, count / 5)) {
    std::printf("pow %016" PRIX64 " %016" PRIX64 " %016" PRIX64 "\n", bits(x), bits(y),
                bits(orlinde_pow(x, y)));
  }
  for (const Two& f : twos) {
    std::mt19937_64 rng(2);
    for (long i = 0; i < count; ++i) {
      const double x = Argument(rng, static_cast<int>(i));
      const double y = i % 2 ? Argument(rng, static_cast<int>(i / 2)) : Uniform(rng, -40, 40);
      std::printf("%s %016" PRIX64 " %016" PRIX64 " %016" PRIX64 "\n", f.name, bits(x), bits(y),
                  bits(f.f(x, y)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // "\n" stays one byte, as on Linux
#endif
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "cp936") {
    DumpCp936();
  } else if (what == "math") {
    DumpMath(argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100000);
  } else {
    std::fprintf(stderr, "usage: orlinde-platform-dump cp936|math [COUNT]\n");
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
