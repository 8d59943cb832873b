#include "eval/exact_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "eval/big_integers.h"
#include "eval/engine_syntax.h"
#include "text/text.h"

namespace orlinde {

namespace {

// Deeper nesting is left to the double evaluation, which knows where the engine gives up.
constexpr int kMaxDepth = 100;

enum class Status {
  kOk,
  kTooBig,    // the numbers outgrew this arithmetic; a wider one may still answer
  kNotExact,  // not for exact arithmetic at all: fall back to doubles
};

// A decimal literal as M × 10^E, M the significant digits without leading or trailing zeros.
struct Decimal {
  std::string_view digits;  // the literal's digits and point, up to any exponent
  std::size_t first = 0;    // index in digits of the first significant digit
  std::size_t last = 0;     // index in digits of the last non-zero digit
  int count = 0;            // significant digits from first to last; 0 for the number zero
  std::int64_t exponent = 0;
  std::uint64_t leading = 0;  // M itself when it has at most 19 digits
};

// The value of one significant digit of a literal, skipping its point.
template <class F>
void ForEachSignificantDigit(const Decimal& decimal, F&& f) {
  for (std::size_t i = decimal.first; i <= decimal.last; ++i) {
    if (decimal.digits[i] != '.') f(decimal.digits[i] - '0');
  }
}

// The integers of the fixed-width fractions, and their magnitudes.
#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
#endif

using BigInt = boost::multiprecision::cpp_int;

template <class UInt>
int BitLength(UInt x) {
  int bits = 0;
  if constexpr (sizeof(UInt) > 8) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
  }
  const auto low = static_cast<std::uint64_t>(x);
  if (low != 0) bits = 64 - __builtin_clzll(low);
  return bits;
}

int BitLength(const BigInt& x) {
  return x == 0 ? 0 : static_cast<int>(boost::multiprecision::msb(abs(x))) + 1;
}

template <class UInt>
int TrailingZeros(UInt x) {
  const auto low = static_cast<std::uint64_t>(x);
  if constexpr (sizeof(UInt) > 8) {
    if (low == 0) return 64 + __builtin_ctzll(static_cast<std::uint64_t>(x >> 64));
  }
  return __builtin_ctzll(low);
}

// Stein's algorithm: shifts and subtractions, several times faster here than Euclid's
// divisions.
template <class UInt>
UInt Gcd(UInt a, UInt b) {
  if (a == 1 || b == 1) return 1;  // whole numbers need nothing
  if (a == 0) return b;
  if (b == 0) return a;
  const int shift = TrailingZeros(a | b);
  a >>= TrailingZeros(a);
  do {
    b >>= TrailingZeros(b);
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << shift;
}

// The fraction a/d (d positive, each below half the range of U) rounded to the nearest
// double, ties to even, through the subnormal numbers and up to infinity: 2^k ≤ a/d < 2^(k+1),
// then the quotient's bits one by one, as many as the double keeps and one more, and whether
// anything remains.
template <class U>
double RoundFraction(bool negative, U a, U d) {
  if (a == 0) return 0.0;
  int k = BitLength(a) - BitLength(d);
  U r = a;
  if (k > 0) d <<= k;
  if (k < 0) r <<= -k;
  if (r < d) {
    r <<= 1;
    --k;
  }
  double magnitude = 0;
  if (k > 1023) {
    magnitude = HUGE_VAL;
  } else {
    // The bits a double of this size keeps: 53, fewer below 2^-1022, none below 2^-1075.
    const int keep = std::min(53, k + 1075);
    if (keep >= 0) {
      std::uint64_t bits = 0;
      for (int i = 0; i <= keep; ++i) {
        bits <<= 1;
        if (r >= d) {
          bits |= 1;
          r -= d;
        }
        r <<= 1;
      }
      const bool round = (bits & 1) != 0;
      bits >>= 1;
      if (round && (r != 0 || (bits & 1) != 0)) ++bits;
      magnitude = std::ldexp(static_cast<double>(bits), k - keep + 1);
    }
  }
  return negative ? -magnitude : magnitude;
}

#if defined(__SIZEOF_INT128__)
// The same for 64-bit parts, with one division of 128-bit integers instead of a loop: a third of
// the lines end with such a fraction. The quotient has 55 or 56 bits, of which the double keeps
// 53; a fraction of this size is never subnormal.
double RoundFraction(bool negative, std::uint64_t a, std::uint64_t d) {
  if (a == 0) return 0.0;
  const int shift = 55 + BitLength(d) - BitLength(a);
  const UInt128 num = shift >= 0 ? UInt128(a) << shift : UInt128(a);
  const UInt128 den = shift >= 0 ? UInt128(d) : UInt128(d) << -shift;
  const UInt128 q = num / den;
  const bool sticky = num - q * den != 0;
  const int drop = BitLength(q) - 53;
  auto kept = static_cast<std::uint64_t>(q >> drop);
  const auto rest = static_cast<std::uint64_t>(q) & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
  const double magnitude = std::ldexp(static_cast<double>(kept), drop - shift);
  return negative ? -magnitude : magnitude;
}
#endif

// 10^0 up to the largest power of ten a signed integer of that size holds (the standard's
// numeric_limits does not describe 128-bit integers in strict mode).
template <class Int>
constexpr auto PowersOfTen() {
  constexpr int kCount = sizeof(Int) == 8 ? 19 : 39;
  std::array<Int, kCount> powers{};
  powers[0] = 1;
  for (int i = 1; i < kCount; ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}

// Fractions of fixed-width integers: the common lines (prices, counts, a few decimals) never
// leave 64 bits, and most others fit in 128, at the cost of doubles. Any overflow hands the line
// to a wider arithmetic.
template <class Int, class UInt>
struct FixedWidth {
  struct Value {
    Int n = 0;
    Int d = 1;  // always positive
  };

  static constexpr auto kPowersOfTen = PowersOfTen<Int>();
  static constexpr int kMaxDigits = static_cast<int>(kPowersOfTen.size()) - 1;
  static constexpr Int kMin = static_cast<Int>(UInt(1) << (8 * sizeof(Int) - 1));

  static UInt Magnitude(Int x) { return x < 0 ? UInt(0) - UInt(x) : UInt(x); }

  static Status FromDecimal(const Decimal& decimal, Value& out) {
    out = {};
    if (decimal.count == 0) return Status::kOk;
    if (decimal.count > kMaxDigits || decimal.exponent > kMaxDigits ||
        decimal.exponent < -kMaxDigits) {
      return Status::kTooBig;
    }
    Int m = static_cast<Int>(decimal.leading);
    if (decimal.count > 19) {
      m = 0;
      ForEachSignificantDigit(decimal, [&m](int digit) { m = m * 10 + digit; });
    }
    if (decimal.exponent < 0) {
      out.n = m;
      out.d = kPowersOfTen[-decimal.exponent];
      return Status::kOk;
    }
    return __builtin_mul_overflow(m, kPowersOfTen[decimal.exponent], &out.n) ? Status::kTooBig
                                                                             : Status::kOk;
  }

  // Fractions are not kept in lowest terms: cancelling costs divisions, which most lines never
  // need. They are cancelled only when a result would overflow, and the step is tried again:
  // first the twos and fives that decimals bring, which is cheap, then whatever else there is.
  static void CancelTwosAndFives(Int& n, Int& d) {
    if (n == 0) return;
    const int twos = std::min(TrailingZeros(Magnitude(n)), TrailingZeros(UInt(d)));
    n >>= twos;
    d >>= twos;
    while (n % 5 == 0 && d % 5 == 0) {
      n /= 5;
      d /= 5;
    }
  }
  static void Reduce(Value& a) {
    const Int g = static_cast<Int>(Gcd(Magnitude(a.n), UInt(a.d)));
    if (g > 1) {
      a.n /= g;
      a.d /= g;
    }
  }

  static Status Negate(Value& a) {
    return __builtin_sub_overflow(Int(0), a.n, &a.n) ? Status::kTooBig : Status::kOk;
  }

  static bool TryAdd(Value& a, Int bn, const Value& b) {
    Int left = 0;
    Int right = 0;
    Int d = 0;
    if (a.d == b.d) {
      if (__builtin_add_overflow(a.n, bn, &left)) return false;
      a.n = left;
      return true;
    }
    if (__builtin_mul_overflow(a.n, b.d, &left) || __builtin_mul_overflow(bn, a.d, &right) ||
        __builtin_mul_overflow(a.d, b.d, &d) || __builtin_add_overflow(left, right, &left)) {
      return false;
    }
    a = {left, d};
    return true;
  }

  static Status Add(Value& a, const Value& b, bool subtract) {
    Int bn = b.n;
    if (subtract && __builtin_sub_overflow(Int(0), bn, &bn)) return Status::kTooBig;
    if (TryAdd(a, bn, b)) return Status::kOk;
    Value right{bn, b.d};
    CancelTwosAndFives(a.n, a.d);
    CancelTwosAndFives(right.n, right.d);
    if (TryAdd(a, right.n, right)) return Status::kOk;
    // Over the least common denominator of the fractions in lowest terms.
    Reduce(a);
    Reduce(right);
    const Int g = static_cast<Int>(Gcd(UInt(a.d), UInt(right.d)));
    Int left_n = 0;
    Int right_n = 0;
    Int d = 0;
    if (__builtin_mul_overflow(a.n, right.d / g, &left_n) ||
        __builtin_mul_overflow(right.n, a.d / g, &right_n) ||
        __builtin_mul_overflow(a.d / g, right.d, &d) ||
        __builtin_add_overflow(left_n, right_n, &left_n)) {
      return Status::kTooBig;
    }
    a = {left_n, d};
    return Status::kOk;
  }

  static Status Multiply(Value& a, const Value& b) {
    Int n = 0;
    Int d = 0;
    if (!__builtin_mul_overflow(a.n, b.n, &n) && !__builtin_mul_overflow(a.d, b.d, &d)) {
      a = {n, d};
      return Status::kOk;
    }
    Value left = a;
    Value right = b;
    CancelTwosAndFives(left.n, right.d);
    CancelTwosAndFives(right.n, left.d);
    CancelTwosAndFives(left.n, left.d);
    CancelTwosAndFives(right.n, right.d);
    if (!__builtin_mul_overflow(left.n, right.n, &n) &&
        !__builtin_mul_overflow(left.d, right.d, &d)) {
      a = {n, d};
      return Status::kOk;
    }
    // Cancelled crosswise: a product of fractions in lowest terms is then one too.
    Reduce(left);
    Reduce(right);
    a = left;
    const Int g1 = static_cast<Int>(Gcd(Magnitude(a.n), UInt(right.d)));
    const Int g2 = static_cast<Int>(Gcd(Magnitude(right.n), UInt(a.d)));
    if (__builtin_mul_overflow(a.n / g1, right.n / g2, &n) ||
        __builtin_mul_overflow(a.d / g2, right.d / g1, &d)) {
      return Status::kTooBig;
    }
    a = {n, d};
    return Status::kOk;
  }

  static Status Divide(Value& a, const Value& b) {
    if (b.n == 0) return Status::kNotExact;
    if (b.n == kMin) return Status::kTooBig;
    // Dividing is multiplying by the inverse, whose sign goes to its numerator.
    const Value inverse = b.n < 0 ? Value{-b.d, -b.n} : Value{b.d, b.n};
    return Multiply(a, inverse);
  }

  static Status Power(Value& base, const Value& exponent) {
    if (exponent.n % exponent.d != 0) return Status::kNotExact;
    Int k = exponent.n / exponent.d;
    Reduce(base);
    if (k < 0) {
      Value one{1, 1};
      const Status inverted = Divide(one, base);
      if (inverted != Status::kOk) return inverted;
      base = one;
      if (k == kMin) return Status::kTooBig;
      k = -k;
    }
    Value result{1, 1};
    Value square = base;
    while (k > 0) {
      if ((k & 1) != 0 && Multiply(result, square) != Status::kOk) return Status::kTooBig;
      k >>= 1;
      if (k > 0 && Multiply(square, square) != Status::kOk) return Status::kTooBig;
    }
    base = result;
    return Status::kOk;
  }

  static bool ToDouble(const Value& a, double& out) {
    // Both within 2^53 are doubles exactly, and one division of them rounds correctly.
    constexpr Int kExact = Int(1) << 53;
    if (a.n == 0) {
      out = 0;  // whatever the denominator
      return true;
    }
    if (a.n >= -kExact && a.n <= kExact && a.d <= kExact) {
      out = static_cast<double>(a.n) / static_cast<double>(a.d);
      return true;
    }
    if (a.n == kMin) return false;
    out = RoundFraction(a.n < 0, Magnitude(a.n), UInt(a.d));
    return true;
  }
};

// Fractions of integers of any size, bounded by kMaxExactBits once common factors are
// cancelled. They are cancelled only when a number passes twice that size, so that the costly
// step comes once per many cheap ones and the work per character stays fixed.
struct Wide {
  struct Value {
    BigInt n;
    BigInt d = 1;
  };

  static Status Settle(Value& a) {
    if (BitLength(a.n) <= 2 * kMaxExactBits && BitLength(a.d) <= 2 * kMaxExactBits) {
      return Status::kOk;
    }
    const BigInt g = gcd(a.n, a.d);
    if (g > 1) {
      a.n /= g;
      a.d /= g;
    }
    const bool fits = BitLength(a.n) <= kMaxExactBits && BitLength(a.d) <= kMaxExactBits;
    return fits ? Status::kOk : Status::kNotExact;
  }

  static BigInt PowerOfTen(std::int64_t k) {
    constexpr auto kPowers = PowersOfTen<std::int64_t>();
    BigInt p = 1;
    for (; k >= 18; k -= 18) p *= kPowers[18];
    return p * kPowers[k];
  }

  static Status FromDecimal(const Decimal& decimal, Value& out) {
    out = {};
    if (decimal.count == 0) return Status::kOk;
    // Ten is more than three bits a digit: anything longer is beyond the bound.
    constexpr std::int64_t kMaxDigits = 2 * kMaxExactBits / 3;
    if (decimal.count > kMaxDigits || decimal.exponent > kMaxDigits ||
        decimal.exponent < -kMaxDigits) {
      return Status::kNotExact;
    }
    constexpr std::int64_t kChunk = 1'000'000'000'000'000'000;
    std::int64_t chunk = 0;
    std::int64_t scale = 1;
    ForEachSignificantDigit(decimal, [&](int digit) {
      chunk = chunk * 10 + digit;
      scale *= 10;
      if (scale == kChunk) {
        out.n = out.n * kChunk + chunk;
        chunk = 0;
        scale = 1;
      }
    });
    out.n = out.n * scale + chunk;
    if (decimal.exponent >= 0) {
      out.n *= PowerOfTen(decimal.exponent);
    } else {
      out.d = PowerOfTen(-decimal.exponent);
    }
    return Settle(out);
  }

  static Status Negate(Value& a) {
    a.n = -a.n;
    return Status::kOk;
  }

  static Status Add(Value& a, const Value& b, bool subtract) {
    if (a.d == b.d) {
      if (subtract) {
        a.n -= b.n;
      } else {
        a.n += b.n;
      }
    } else {
      const BigInt right = b.n * a.d;
      a.n *= b.d;
      if (subtract) {
        a.n -= right;
      } else {
        a.n += right;
      }
      a.d *= b.d;
    }
    return Settle(a);
  }

  static Status Multiply(Value& a, const Value& b) {
    a.n *= b.n;
    a.d *= b.d;
    return Settle(a);
  }

  static Status Divide(Value& a, const Value& b) {
    if (b.n == 0) return Status::kNotExact;
    a.n *= b.d;
    a.d *= b.n;
    if (a.d < 0) {
      a.n = -a.n;
      a.d = -a.d;
    }
    return Settle(a);
  }

  static Status Power(Value& base, const Value& exponent) {
    BigInt k;
    BigInt rest;
    divide_qr(exponent.n, exponent.d, k, rest);
    if (rest != 0) return Status::kNotExact;
    const BigInt g = gcd(base.n, base.d);
    if (g > 1) {
      base.n /= g;
      base.d /= g;
    }
    if (k < 0) {
      if (base.n == 0) return Status::kNotExact;  // a division by zero
      std::swap(base.n, base.d);
      if (base.d < 0) {
        base.n = -base.n;
        base.d = -base.d;
      }
      k = -k;
    }
    // Zero and ±1 stay small under any power; anything else grows by its bits at each step.
    if (base.n == 0) {
      if (k == 0) base.n = 1;
      return Status::kOk;
    }
    if (base.d == 1 && abs(base.n) == 1) {
      if (base.n < 0 && (k & 1) == 0) base.n = 1;
      return Status::kOk;
    }
    const int bits = std::max(BitLength(base.n), BitLength(base.d));
    // The power of a number of b bits has more than k × (b - 1) bits.
    if (k > kMaxExactBits || static_cast<int>(k) * (bits - 1) > kMaxExactBits) {
      return Status::kNotExact;
    }
    const auto power = static_cast<unsigned>(k);
    base.n = boost::multiprecision::pow(base.n, power);
    base.d = boost::multiprecision::pow(base.d, power);
    const bool fits = BitLength(base.n) <= kMaxExactBits && BitLength(base.d) <= kMaxExactBits;
    return fits ? Status::kOk : Status::kNotExact;
  }

  static bool ToDouble(const Value& a, double& out) {
    out = a.n == 0 ? 0.0 : RoundFraction(a.n < 0, BigInt(abs(a.n)), a.d);
    return true;
  }
};

enum class Token { kNumber, kPlus, kMinus, kTimes, kPower, kDivide, kOpen, kClose, kEnd };

// The evaluators' grammar over the characters of exact arithmetic; any other character, and
// every form the engine reads its own way or refuses, ends the evaluation with kNotExact.
template <class Arithmetic>
class Parser {
 public:
  using Value = typename Arithmetic::Value;

  explicit Parser(std::string_view s) : s_(s) { Advance(); }

  Status Evaluate(double& out) {
    Value value = Additive();
    if (status_ == Status::kOk && token_ != Token::kEnd) Stop(Status::kNotExact);
    if (status_ != Status::kOk) return status_;
    if (!Arithmetic::ToDouble(value, out)) return Status::kTooBig;
    return Status::kOk;
  }

 private:
  void Stop(Status status) {
    if (status_ == Status::kOk) status_ = status;
    token_ = Token::kEnd;
    i_ = s_.size();
  }
  bool Check(Status status) {
    if (status != Status::kOk) Stop(status);
    return status_ == Status::kOk;
  }

  void Advance() {
    if (i_ >= s_.size()) {
      token_ = Token::kEnd;
      return;
    }
    const char c = s_[i_];
    const char next = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    const EngineSignAt sign = ReadEngineSign(s_, i_);
    i_ += sign.length;
    switch (sign.sign) {
      case EngineSign::kPlus: token_ = Token::kPlus; return;
      case EngineSign::kMinus: token_ = Token::kMinus; return;
      case EngineSign::kTimes: token_ = Token::kTimes; return;
      case EngineSign::kPower: token_ = Token::kPower; return;
      case EngineSign::kDivide: token_ = Token::kDivide; return;
      case EngineSign::kOpen: token_ = Token::kOpen; return;
      case EngineSign::kClose: token_ = Token::kClose; return;
      case EngineSign::kNone: break;
      default: return Stop(Status::kNotExact);  // "%", and what the engine reads its own way
    }
    if (IsAsciiDigit(c) || (c == '.' && IsAsciiDigit(next))) return Number();
    Stop(Status::kNotExact);
  }

  void Number() {
    const std::size_t begin = i_;
    Decimal decimal;
    bool in_fraction = false;
    std::int64_t fraction_digits = 0;
    // The digits from the first significant one on, and their value while it fits.
    int taken = 0;
    std::uint64_t running = 0;
    for (; i_ < s_.size(); ++i_) {
      const char c = s_[i_];
      if (IsAsciiDigit(c)) {
        fraction_digits += in_fraction;
        if (taken == 0) {
          if (c == '0') continue;
          decimal.first = i_ - begin;
        }
        if (++taken <= 19) running = running * 10 + static_cast<unsigned>(c - '0');
        continue;
      }
      if (c != '.' || in_fraction) break;
      in_fraction = true;
    }
    decimal.digits = s_.substr(begin, i_ - begin);
    std::int64_t exponent = 0;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      std::size_t j = i_ + 1;
      bool negative = false;
      if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) negative = s_[j++] == '-';
      if (j >= s_.size() || !IsAsciiDigit(s_[j])) return Stop(Status::kNotExact);
      for (; j < s_.size() && IsAsciiDigit(s_[j]); ++j) {
        // Far beyond any bound already; more digits cannot bring it back.
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (s_[j] - '0');
      }
      if (negative) exponent = -exponent;
      i_ = j;
    }
    // A letter or digit right after a literal, or a number in another base, is no decimal.
    if (i_ < s_.size() && IsEngineIdentifierPart(s_[i_])) return Stop(Status::kNotExact);
    if (taken > 0) {
      // Trailing zeros only scale the number: M ends at the last non-zero digit.
      std::size_t last = decimal.digits.size() - 1;
      int zeros = 0;
      for (; decimal.digits[last] == '0' || decimal.digits[last] == '.'; --last) {
        zeros += decimal.digits[last] == '0';
      }
      decimal.last = last;
      decimal.count = taken - zeros;
      decimal.exponent = exponent - fraction_digits + zeros;
      if (taken <= 19) {
        decimal.leading = running;
        for (int k = 0; k < zeros; ++k) decimal.leading /= 10;
      } else if (decimal.count <= 19) {
        ForEachSignificantDigit(decimal, [&decimal](int digit) {
          decimal.leading = decimal.leading * 10 + static_cast<unsigned>(digit);
        });
      }
    }
    token_ = Token::kNumber;
    Check(Arithmetic::FromDecimal(decimal, number_));
  }

  bool Enter() {
    if (++depth_ > kMaxDepth) Stop(Status::kNotExact);
    return status_ == Status::kOk;
  }

  Value Additive() {
    Value value = Multiplicative();
    while (status_ == Status::kOk && (token_ == Token::kPlus || token_ == Token::kMinus)) {
      const bool subtract = token_ == Token::kMinus;
      Advance();
      const Value right = Multiplicative();
      if (status_ != Status::kOk) break;
      Check(Arithmetic::Add(value, right, subtract));
    }
    return value;
  }

  Value Multiplicative() {
    Value value = Unary();
    while (status_ == Status::kOk && (token_ == Token::kTimes || token_ == Token::kDivide)) {
      const bool divide = token_ == Token::kDivide;
      Advance();
      const Value right = Unary();
      if (status_ != Status::kOk) break;
      Check(divide ? Arithmetic::Divide(value, right) : Arithmetic::Multiply(value, right));
    }
    return value;
  }

  Value Unary() {
    if (token_ == Token::kPlus || token_ == Token::kMinus) {
      const bool negate = token_ == Token::kMinus;
      if (!Enter()) return {};
      Advance();
      Value operand = Unary();
      --depth_;
      if (negate && status_ == Status::kOk) Check(Arithmetic::Negate(operand));
      return operand;
    }
    return Power();
  }

  Value Power() {
    Value base = Primary();
    if (status_ != Status::kOk || token_ != Token::kPower) return base;
    if (!Enter()) return {};
    Advance();
    const Value exponent = Unary();
    --depth_;
    if (status_ == Status::kOk) Check(Arithmetic::Power(base, exponent));
    return base;
  }

  Value Primary() {
    Value value;
    if (token_ == Token::kNumber) {
      value = number_;
      Advance();
    } else if (token_ == Token::kOpen) {
      if (!Enter()) return {};
      Advance();
      value = Additive();
      if (status_ == Status::kOk && token_ != Token::kClose) Stop(Status::kNotExact);
      --depth_;
      Advance();
    } else {
      Stop(Status::kNotExact);
    }
    // A number called as a function is the engine's error.
    if (token_ == Token::kOpen) Stop(Status::kNotExact);
    return value;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  Token token_ = Token::kEnd;
  Value number_;
  int depth_ = 0;
  Status status_ = Status::kOk;
};

}  // namespace

std::optional<double> EvaluateExactly(std::string_view expression) {
  // The narrowest arithmetic that holds the line's numbers answers; all give the same value.
  double value = 0;
  Status status = Parser<FixedWidth<std::int64_t, std::uint64_t>>(expression).Evaluate(value);
#if defined(__SIZEOF_INT128__)
  if (status == Status::kTooBig)
    status = Parser<FixedWidth<Int128, UInt128>>(expression).Evaluate(value);
#endif
  if (status == Status::kTooBig) status = Parser<Wide>(expression).Evaluate(value);
  if (status != Status::kOk) return std::nullopt;
  return value == 0 ? 0.0 : value;
}

}  // namespace orlinde
