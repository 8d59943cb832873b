// A guard that holds back a box's own change notifications while the program changes its text,
// shared by the windows of every toolkit.
#pragma once

#include <bitset>
#include <cstddef>

namespace orlinde {

// Marks box `index` as silenced for the life of the guard, and then restores what it was, so
// that guards nest.
template <std::size_t N>
class Silence {
 public:
  Silence(std::bitset<N>& silenced, std::size_t index)
      : silenced_(silenced), index_(index), was_(silenced[index]) {
    silenced_[index_] = true;
  }
  ~Silence() { silenced_[index_] = was_; }
  Silence(const Silence&) = delete;
  Silence& operator=(const Silence&) = delete;

 private:
  std::bitset<N>& silenced_;
  std::size_t index_;
  bool was_;
};

}  // namespace orlinde
