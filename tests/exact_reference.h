// A plain reference for exact arithmetic: fractions in lowest terms with no size bound, a token
// list, precedence climbing, and rounding by comparing the fraction with the doubles around an
// approximation. Slow and simple, written apart from the product's evaluator so that the two
// check each other.
#pragma once

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eval/big_integers.h"

namespace orlinde::reference {

using Rational = boost::multiprecision::cpp_rational;
using Integer = boost::multiprecision::cpp_int;

struct ExactOutcome {
  Rational value;
  // The most bits any numerator or denominator needed along the way, in lowest terms; past
  // kTooWide the reference stops, and value means nothing.
  int widest = 0;
};

inline constexpr int kTooWide = 1 << 12;

class ExactReference {
 public:
  // The exact value, or nothing when the expression is not plain decimal arithmetic that the
  // engine reads as the evaluators do, or divides by zero, or has a power that is not whole.
  static std::optional<ExactOutcome> Evaluate(std::string_view s) {
    ExactReference r;
    if (!r.Tokenize(s)) return std::nullopt;
    Rational value;
    const bool parsed = r.Sum(value) && r.at_ == r.tokens_.size();
    if (r.widest_ > kTooWide) return ExactOutcome{0, r.widest_};
    if (!parsed) return std::nullopt;
    return ExactOutcome{value, r.widest_};
  }

 private:
  struct Token {
    char kind;  // 'n' a number, 'p' the power, or the sign itself
    Rational number;
  };

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  static Rational TenTo(long k) {
    Integer p = 1;
    for (long i = 0; i < (k < 0 ? -k : k); ++i) p *= 10;
    return k < 0 ? Rational(Integer(1), p) : Rational(p);
  }

  bool Tokenize(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (Digit(c) || (c == '.' && i + 1 < s.size() && Digit(s[i + 1]))) {
        Integer mantissa = 0;
        long scale = 0;
        bool point = false;
        for (; i < s.size() && (Digit(s[i]) || (s[i] == '.' && !point)); ++i) {
          if (s[i] == '.') {
            point = true;
            continue;
          }
          mantissa = mantissa * 10 + (s[i] - '0');
          if (point) --scale;
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
          ++i;
          int sign = 1;
          if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
          if (i >= s.size() || !Digit(s[i])) return false;
          long e = 0;
          for (; i < s.size() && Digit(s[i]); ++i) {
            if (e <= kTooWide) e = e * 10 + (s[i] - '0');
          }
          if (e > kTooWide && mantissa != 0) {
            widest_ = kTooWide + 1;
            return true;
          }
          scale += sign * e;
        }
        if (i < s.size() &&
            (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '$' ||
             s[i] == '\\' || static_cast<unsigned char>(s[i]) >= 0x80)) {
          return false;
        }
        if (std::abs(scale) > kTooWide) {
          widest_ = kTooWide + 1;
          return true;
        }
        tokens_.push_back({'n', Rational(mantissa) * TenTo(scale)});
        Note(tokens_.back().number);
        continue;
      }
      if (c == '*' || c == '^') {
        int stars = 0;
        for (; i < s.size() && (s[i] == '*' || s[i] == '^'); ++i) stars += s[i] == '^' ? 2 : 1;
        if (stars > 2) return false;
        tokens_.push_back({stars == 2 ? 'p' : '*', {}});
        continue;
      }
      if (c == '+' || c == '-' || c == '/' || c == '(' || c == ')') {
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if ((c == '+' || c == '-') && next == c) return false;
        if (c == '/' && (next == '/' || next == '*')) return false;
        tokens_.push_back({c, {}});
        ++i;
        continue;
      }
      return false;
    }
    return true;
  }

  static int Bits(const Integer& x) {
    return x == 0 ? 0 : static_cast<int>(boost::multiprecision::msb(abs(x))) + 1;
  }
  void Note(const Rational& r) {
    widest_ = std::max({widest_, Bits(numerator(r)), Bits(denominator(r))});
  }
  bool TooWide() const { return widest_ > kTooWide; }

  char Peek() const { return at_ < tokens_.size() ? tokens_[at_].kind : '\0'; }

  bool Sum(Rational& out) {
    if (!Product(out)) return false;
    while (Peek() == '+' || Peek() == '-') {
      const char op = tokens_[at_++].kind;
      Rational right;
      if (!Product(right)) return false;
      out = op == '+' ? Rational(out + right) : Rational(out - right);
      Note(out);
      if (TooWide()) return false;
    }
    return true;
  }

  bool Product(Rational& out) {
    if (!Signed(out)) return false;
    while (Peek() == '*' || Peek() == '/') {
      const char op = tokens_[at_++].kind;
      Rational right;
      if (!Signed(right)) return false;
      if (op == '/' && right == 0) return false;
      out = op == '*' ? Rational(out * right) : Rational(out / right);
      Note(out);
      if (TooWide()) return false;
    }
    return true;
  }

  // A sign binds looser than a power: «-2^2» is -(2^2).
  bool Signed(Rational& out) {
    if (Peek() == '+' || Peek() == '-') {
      const bool negate = tokens_[at_++].kind == '-';
      if (++depth_ > 100 || !Signed(out)) return false;
      --depth_;
      if (negate) out = -out;
      return true;
    }
    Rational base;
    if (!Atom(base)) return false;
    if (Peek() != 'p') {
      out = base;
      return true;
    }
    ++at_;
    Rational exponent;
    if (++depth_ > 100 || !Signed(exponent)) return false;
    --depth_;
    if (denominator(exponent) != 1) return false;
    const Integer k = numerator(exponent);
    if (k < 0 && base == 0) return false;
    // A base other than 0 and ±1 has a part of at least two bits, which the power multiplies.
    const bool trivial = base == 0 || base == 1 || base == -1;
    const int base_bits = Bits(numerator(base)) + Bits(denominator(base));
    if (!trivial && abs(k) * base_bits > 2 * kTooWide) {
      widest_ = kTooWide + 1;
      return false;
    }
    const unsigned power = trivial ? static_cast<unsigned>(abs(k) % 2 + (k != 0 ? 2 : 0))
                                   : static_cast<unsigned>(abs(k));
    const Rational result(boost::multiprecision::pow(numerator(base), power),
                          boost::multiprecision::pow(denominator(base), power));
    Note(result);
    if (TooWide()) return false;
    out = k < 0 ? Rational(1 / result) : result;
    Note(out);
    return true;
  }

  bool Atom(Rational& out) {
    if (Peek() == 'n') {
      out = tokens_[at_++].number;
    } else if (Peek() == '(') {
      ++at_;
      if (++depth_ > 100 || !Sum(out) || Peek() != ')') return false;
      --depth_;
      ++at_;
    } else {
      return false;
    }
    return Peek() != '(';
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int widest_ = 0;
};

// The double nearest to the fraction, ties to the even one, found by comparing the fraction
// exactly with the doubles next to an approximation.
inline double NearestDouble(const Rational& x) {
  // Beyond the largest double by at least half its last unit: infinity.
  const Rational largest(std::numeric_limits<double>::max());
  const Rational half_unit(std::ldexp(1.0, 970));
  if (abs(x) >= largest + half_unit) return x < 0 ? -HUGE_VAL : HUGE_VAL;
  double guess = x.convert_to<double>();
  if (std::isinf(guess)) guess = std::copysign(std::numeric_limits<double>::max(), guess);
  const auto distance = [&x](double d) { return Rational(abs(x - Rational(d))); };
  double best = guess;
  for (int step = 0; step < 4; ++step) best = std::nextafter(best, -HUGE_VAL);
  if (std::isinf(best)) best = -std::numeric_limits<double>::max();
  double candidate = best;
  for (int step = 0; step < 8; ++step) {
    candidate = std::nextafter(candidate, HUGE_VAL);
    if (std::isinf(candidate)) break;
    const Rational dc = distance(candidate);
    const Rational db = distance(best);
    const bool even = (std::bit_cast<std::uint64_t>(candidate) & 1) == 0;
    if (dc < db || (dc == db && even)) best = candidate;
  }
  return best == 0 ? 0.0 : best;
}

}  // namespace orlinde::reference
