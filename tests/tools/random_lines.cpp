// orlinde-random-lines [COUNT]: COUNT lines (default 100000) of random input, in UTF-8, from a
// fixed seed, for comparing the Linux and the Windows command line: basic-mode soups of digits,
// operators, full-width and Chinese characters; scientific soups of function names,
// percentages and powers; and well-formed function calls and powers on numbers from tiny to
// huge, which exercise the math functions over their whole range.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

class Lines {
 public:
  std::string Next() {
    switch (Pick(6)) {
      case 0:
      case 1: return Soup(kBasicPieces, 30);
      case 2: return Soup(kScientificPieces, 20);
      default: return WellFormed(0);
    }
  }

 private:
  static constexpr const char* kBasicPieces[] = {
      "1",       "2",  "3",  "0",  "9",   "7",    ".",    "+", "-",         "*",  "/",
      "^",       "(",  ")",  "12", "0.5", "3.14", "1e5",  "%", " ",         "a",  "００",
      "＋",      "（", "）", "．", "×",   "÷",    "平方", "€", "100000000", "00", "9999999999999",
      "0.000001"};
  static constexpr const char* kScientificPieces[] = {
      "sqrt(", "pow(",   "abs(",  "log(", "exp(", "sin(", "cos(", "tan(", "asin(", "acos(",
      "atan(", "2",      "3",     "0.5",  "10",   "%",    "^",    "+",    "-",     "*",
      "/",     "(",      ")",     ".",    "7",    "1e3",  "（",   "）",   "50%",   "-1",
      ",",     "ＬＯＧ", "Math.", "1e22", "355",  "113",  "0.1",  "平方", "　",    "e"};
  static constexpr const char* kFunctions[] = {"sqrt", "abs", "log",  "exp",  "sin",
                                               "cos",  "tan", "asin", "acos", "atan"};

  std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

  template <std::size_t N>
  std::string Soup(const char* const (&pieces)[N], std::size_t most) {
    std::string line;
    for (std::size_t n = 1 + Pick(most); n > 0; --n) line += pieces[Pick(N)];
    return line;
  }

  // A number of 1 to 17 digits, maybe with a point, maybe with an exponent up to 330 either way.
  std::string Number() {
    std::string digits;
    for (std::size_t n = 1 + Pick(17); n > 0; --n) digits += static_cast<char>('0' + Pick(10));
    if (Pick(2)) digits.insert(Pick(digits.size()) + 1, ".");
    if (Pick(4) == 0) digits += "e" + std::string(Pick(2) ? "-" : "") + std::to_string(Pick(331));
    return digits;
  }

  std::string WellFormed(int depth) {
    if (depth > 2 || Pick(3) == 0) return Number();
    switch (Pick(6)) {
      case 0: return "(" + WellFormed(depth + 1) + ")";
      case 1: return "-" + WellFormed(depth + 1);
      case 2: return WellFormed(depth + 1) + "^" + WellFormed(depth + 1);
      case 3: return Number() + "%";  // after ")" a "%" would be the remainder sign
      case 4: {
        static const char* const ops[] = {"+", "-", "*", "/"};
        return WellFormed(depth + 1) + ops[Pick(4)] + WellFormed(depth + 1);
      }
      default: return std::string(kFunctions[Pick(10)]) + "(" + WellFormed(depth + 1) + ")";
    }
  }

  std::mt19937_64 rng_{20240615};
};

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  Lines lines;
  for (long i = 0; i < count; ++i) std::printf("%s\n", lines.Next().c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
