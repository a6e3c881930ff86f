// The game's pseudo-random generator. Everything that draws receives a Random
// as a parameter, so tests can seed it or replace it with a scripted one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace spiraletto {

class Random {
 public:
  virtual ~Random() = default;
  // Restarts the sequence from `seed`.
  virtual void seed(unsigned seed) = 0;
  // A value from 0 to n - 1: the next raw value modulo n.  REQUIRES: n > 0.
  virtual int draw(int n) = 0;
};

// A Random whose draw(n) is its next raw value modulo n, and whose raw values
// can be read ahead in blocks: a hot loop reduces a block itself and then
// draws exactly as many of its values as it used.  Reading ahead draws
// nothing.
class BlockRandom : public Random {
 public:
  static constexpr int kMaxAhead = 64;

  // The next `count` raw values, 0 to 2^31 - 1, in order; none of them is
  // drawn yet.  Valid until the next call on this generator.
  // REQUIRES: 0 < count <= kMaxAhead.
  virtual std::span<const int> ahead(int count) = 0;
  // Draws the next `count` values, as `count` calls of draw would.
  // REQUIRES: count <= the count of the last ahead().
  virtual void skip(int count) = 0;

  int draw(int n) override {
    const int value = ahead(1)[0];
    skip(1);
    return value % n;
  }
};

// Exactly the sequence of glibc's srand()/rand() (the additive feedback
// generator of random(3), TYPE_3: word k is word k-31 plus word k-3, and
// rand() gives a word shifted right by one), without its lock and global
// state, so a game is reproducible from the second it started in.  The words
// are made a few dozen at a time in a straight array, not one by one in
// glibc's ring: no index wraps around, and three words are summed at once.
class GlibcRandom final : public BlockRandom {
 public:
  explicit GlibcRandom(unsigned seed = 1) { GlibcRandom::seed(seed); }

  void seed(unsigned seed) override;

  // The next value of rand(): 0 to 2^31 - 1.
  int next() {
    if (next_ == made_) make_more();
    return values_[static_cast<std::size_t>(next_++)];
  }

  int draw(int n) override { return next() % n; }

  std::span<const int> ahead(int count) override {
    if (made_ - next_ < count) make_more();
    return {values_.data() + next_, static_cast<std::size_t>(count)};
  }
  void skip(int count) override { next_ += count; }

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  static constexpr int kStep = 96;  // words made at a time: at least kMaxAhead, a multiple of 3
  static constexpr int kCapacity = 512;

  // Makes kStep more words and values, first moving what is still needed to
  // the front when the arrays are full.
  void make_more();

  // words_[i] is a word of the sequence and values_[i] its value of rand(),
  // for i below made_; the last 31 words are the generator's state, and
  // values_[next_] is the next value to draw.  The arrays have room for one
  // spare word after the last.
  std::array<std::uint32_t, kCapacity + 1> words_{};
  std::array<int, kCapacity + 1> values_{};
  int next_ = 0;
  int made_ = 0;
};

}  // namespace spiraletto
