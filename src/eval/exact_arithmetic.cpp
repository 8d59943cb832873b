#include "eval/exact_arithmetic.h"

// GCC's flow analysis takes Boost's inline storage of small integers for unset once it is
// inlined here; it is set before every read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <cmath>
#include <cstdint>
#include <limits>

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
};

// The value of one significant digit of a literal, skipping its point.
template <class F>
void ForEachSignificantDigit(const Decimal& decimal, F&& f) {
  for (std::size_t i = decimal.first; i <= decimal.last; ++i) {
    if (decimal.digits[i] != '.') f(decimal.digits[i] - '0');
  }
}

constexpr std::int64_t kPowersOfTen64[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000};

// Fractions of 64-bit integers: the common lines (prices, counts, a few decimals) never leave
// them, and they cost no more than doubles. Any overflow hands the line to Wide.
struct Narrow {
  struct Value {
    std::int64_t n = 0;
    std::int64_t d = 1;  // always positive; the fraction is not kept in lowest terms
  };

  static Status FromDecimal(const Decimal& decimal, Value& out) {
    out = {};
    if (decimal.count == 0) return Status::kOk;
    if (decimal.count > 18 || decimal.exponent > 18 || decimal.exponent < -18) {
      return Status::kTooBig;
    }
    std::int64_t m = 0;
    ForEachSignificantDigit(decimal, [&m](int digit) { m = m * 10 + digit; });
    if (decimal.exponent >= 0) {
      if (__builtin_mul_overflow(m, kPowersOfTen64[decimal.exponent], &out.n)) {
        return Status::kTooBig;
      }
    } else {
      out.n = m;
      out.d = kPowersOfTen64[-decimal.exponent];
    }
    return Status::kOk;
  }

  static Status Negate(Value& a) {
    return __builtin_sub_overflow(std::int64_t{0}, a.n, &a.n) ? Status::kTooBig : Status::kOk;
  }

  static Status Add(Value& a, const Value& b, bool subtract) {
    std::int64_t bn = b.n;
    if (subtract && __builtin_sub_overflow(std::int64_t{0}, bn, &bn)) return Status::kTooBig;
    std::int64_t left = 0;
    std::int64_t right = 0;
    std::int64_t d = 0;
    bool overflow = false;
    // Decimals mostly have one denominator a multiple of the other: no need to multiply both.
    if (b.d % a.d == 0) {
      overflow = __builtin_mul_overflow(a.n, b.d / a.d, &left);
      right = bn;
      d = b.d;
    } else if (a.d % b.d == 0) {
      left = a.n;
      overflow = __builtin_mul_overflow(bn, a.d / b.d, &right);
      d = a.d;
    } else {
      overflow = __builtin_mul_overflow(a.n, b.d, &left) ||
                 __builtin_mul_overflow(bn, a.d, &right) || __builtin_mul_overflow(a.d, b.d, &d);
    }
    if (overflow || __builtin_add_overflow(left, right, &a.n)) return Status::kTooBig;
    a.d = d;
    return Status::kOk;
  }

  static Status Multiply(Value& a, const Value& b) {
    if (__builtin_mul_overflow(a.n, b.n, &a.n) || __builtin_mul_overflow(a.d, b.d, &a.d)) {
      return Status::kTooBig;
    }
    return Status::kOk;
  }

  static Status Divide(Value& a, const Value& b) {
    if (b.n == 0) return Status::kNotExact;
    std::int64_t n = 0;
    std::int64_t d = 0;
    if (__builtin_mul_overflow(a.n, b.d, &n) || __builtin_mul_overflow(a.d, b.n, &d)) {
      return Status::kTooBig;
    }
    if (d < 0 && (__builtin_sub_overflow(std::int64_t{0}, n, &n) ||
                  __builtin_sub_overflow(std::int64_t{0}, d, &d))) {
      return Status::kTooBig;
    }
    a = {n, d};
    return Status::kOk;
  }

  static Status Power(Value& base, const Value& exponent) {
    if (exponent.n % exponent.d != 0) return Status::kNotExact;
    std::int64_t k = exponent.n / exponent.d;
    if (k < 0) {
      Value one{1, 1};
      const Status inverted = Divide(one, base);
      if (inverted != Status::kOk) return inverted;
      base = one;
      if (k == std::numeric_limits<std::int64_t>::min()) return Status::kTooBig;
      k = -k;
    }
    Value result{1, 1};
    Value square = base;
    while (k > 0) {
      if (k & 1) {
        if (Multiply(result, square) != Status::kOk) return Status::kTooBig;
      }
      k >>= 1;
      if (k > 0 && Multiply(square, square) != Status::kOk) return Status::kTooBig;
    }
    base = result;
    return Status::kOk;
  }

  // Both parts within 2^53 are doubles exactly, and one division of them rounds correctly.
  static bool ToDouble(const Value& a, double& out) {
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    if (a.n > kExact || a.n < -kExact || a.d > kExact) return false;
    out = static_cast<double>(a.n) / static_cast<double>(a.d);
    return true;
  }
};

using BigInt = boost::multiprecision::cpp_int;

int BitLength(const BigInt& x) {
  return x == 0 ? 0 : static_cast<int>(boost::multiprecision::msb(abs(x))) + 1;
}

// The fraction n/d (d positive) rounded to the nearest double, ties to even, through subnormal
// numbers and up to infinity.
double RoundToDouble(const BigInt& n, const BigInt& d) {
  if (n == 0) return 0.0;
  const bool negative = n < 0;
  const BigInt a = abs(n);
  // A quotient of 55 or 56 bits, with the remainder kept as a sticky bit, holds what rounding
  // to 53 bits needs.
  const int shift = 55 - (BitLength(a) - BitLength(d));
  BigInt q;
  BigInt r;
  if (shift >= 0) {
    divide_qr(BigInt(a << shift), d, q, r);
  } else {
    divide_qr(a, BigInt(d << -shift), q, r);
  }
  const bool sticky = r != 0;
  // q × 2^-shift lies in [2^top, 2^(top+1)).
  const int top = BitLength(q) - 1 - shift;
  if (top > 1023) return negative ? -HUGE_VAL : HUGE_VAL;
  // The weight of the last bit the double keeps, lower for subnormal numbers.
  const int ulp = std::max(top - 52, -1074);
  const int drop = ulp + shift;  // bits of q below that weight; at least 2
  BigInt kept = q >> drop;
  const BigInt rest = q - (kept << drop);
  const BigInt half = BigInt(1) << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
  const double magnitude = std::ldexp(kept.convert_to<double>(), ulp);
  return negative ? -magnitude : magnitude;
}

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
    BigInt p = 1;
    for (; k >= 18; k -= 18) p *= kPowersOfTen64[18];
    return p * kPowersOfTen64[k];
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
    std::int64_t chunk = 0;
    int chunk_digits = 0;
    ForEachSignificantDigit(decimal, [&](int digit) {
      chunk = chunk * 10 + digit;
      if (++chunk_digits == 18) {
        out.n = out.n * kPowersOfTen64[18] + chunk;
        chunk = 0;
        chunk_digits = 0;
      }
    });
    out.n = out.n * kPowersOfTen64[chunk_digits] + chunk;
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
      BigInt right = b.n * a.d;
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
    const unsigned power = static_cast<unsigned>(k);
    base.n = boost::multiprecision::pow(base.n, power);
    base.d = boost::multiprecision::pow(base.d, power);
    const bool fits = BitLength(base.n) <= kMaxExactBits && BitLength(base.d) <= kMaxExactBits;
    return fits ? Status::kOk : Status::kNotExact;
  }

  static bool ToDouble(const Value& a, double& out) {
    out = RoundToDouble(a.n, a.d);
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
    switch (c) {
      case '+':
      case '-':
        if (next == c) return Stop(Status::kNotExact);  // increment or decrement
        token_ = c == '+' ? Token::kPlus : Token::kMinus;
        ++i_;
        return;
      case '*':
      case '^': {
        // "^" is the engine's "**"; a longer run of stars is no operator.
        int stars = 0;
        while (i_ < s_.size() && (s_[i_] == '*' || s_[i_] == '^')) stars += s_[i_++] == '^' ? 2 : 1;
        if (stars > 2) return Stop(Status::kNotExact);
        token_ = stars == 1 ? Token::kTimes : Token::kPower;
        return;
      }
      case '/':
        if (next == '/' || next == '*') return Stop(Status::kNotExact);  // a comment
        token_ = Token::kDivide;
        ++i_;
        return;
      case '(':
        token_ = Token::kOpen;
        ++i_;
        return;
      case ')':
        token_ = Token::kClose;
        ++i_;
        return;
      default: break;
    }
    if (IsAsciiDigit(c) || (c == '.' && IsAsciiDigit(next))) return Number();
    Stop(Status::kNotExact);
  }

  void Number() {
    const std::size_t begin = i_;
    Decimal decimal;
    bool in_fraction = false;
    std::int64_t integer_digits = 0;
    std::int64_t fraction_digits = 0;
    // Where the last non-zero digit stands: its count among the integer digits, or among the
    // fraction's.
    std::int64_t last_integer_digit = 0;
    std::int64_t last_fraction_digit = 0;
    for (; i_ < s_.size(); ++i_) {
      const char c = s_[i_];
      if (c == '.' && !in_fraction) {
        in_fraction = true;
        continue;
      }
      if (!IsAsciiDigit(c)) break;
      if (in_fraction) {
        ++fraction_digits;
      } else {
        ++integer_digits;
      }
      if (c == '0') continue;
      if (decimal.count++ == 0) decimal.first = i_ - begin;
      decimal.last = i_ - begin;
      last_integer_digit = in_fraction ? 0 : integer_digits;
      last_fraction_digit = in_fraction ? fraction_digits : 0;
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
    if (decimal.count > 0) {
      // decimal.count so far counted the non-zero digits; the zeros between them count too.
      decimal.count = 0;
      for (std::size_t k = decimal.first; k <= decimal.last; ++k) {
        if (decimal.digits[k] != '.') ++decimal.count;
      }
      const std::int64_t weight =
          last_fraction_digit > 0 ? -last_fraction_digit : integer_digits - last_integer_digit;
      decimal.exponent = weight + exponent;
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
  double value = 0;
  switch (Parser<Narrow>(expression).Evaluate(value)) {
    case Status::kOk: return value == 0 ? 0.0 : value;
    case Status::kNotExact: return std::nullopt;
    case Status::kTooBig: break;
  }
  if (Parser<Wide>(expression).Evaluate(value) == Status::kOk) return value == 0 ? 0.0 : value;
  return std::nullopt;
}

}  // namespace orlinde
