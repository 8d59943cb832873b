// Tally: the count and the sum of a run of values, as a status line or `--total` shows them.
//
// The sum is compensated (Neumaier's variant of Kahan's), so that 0.1 added ten times is 1 and
// a long bill of cents adds up as on paper; tallies of pieces combine, so that a store kept in
// chunks can keep one per chunk. Infinite and not-a-number values add as doubles do, apart from
// the finite ones, and a finite sum that overflows becomes the infinity of its sign.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>

namespace orlinde {

class Tally {
 public:
  void Add(double value) {
    ++count_;
    AddToSum(value);
  }

  Tally& operator+=(const Tally& other) {
    count_ += other.count_;
    AddToSum(other.sum_);
    compensation_ += other.compensation_;
    beyond_ += other.beyond_;
    return *this;
  }

  std::size_t Count() const { return count_; }
  double Sum() const { return Invalid(beyond_ + (sum_ + compensation_)); }
  // The sum over the count; 0 when nothing was counted.
  double Average() const {
    return count_ == 0 ? 0.0 : Invalid(Sum() / static_cast<double>(count_));
  }

 private:
  void AddToSum(double value) {
    if (!std::isfinite(value)) {
      beyond_ += value;
      return;
    }
    const double next = sum_ + value;
    if (!std::isfinite(next)) {
      beyond_ += next;
      return;
    }
    // What the addition rounded away, from whichever of the two was smaller.
    compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - next) + value
                                                          : (value - next) + sum_;
    sum_ = next;
  }

  // Every not-a-number as the one an invalid operation gives on x86 (sign bit set), which the
  // results write «-1.#IND»: processors differ in the one that infinity less infinity makes.
  static double Invalid(double value) {
    return std::isnan(value) ? std::bit_cast<double>(0xFFF8000000000000ULL) : value;
  }

  std::size_t count_ = 0;
  double sum_ = 0;
  double compensation_ = 0;
  // The infinities and not-a-numbers, kept apart so that they cannot spoil the compensation.
  double beyond_ = 0;
};

}  // namespace orlinde
