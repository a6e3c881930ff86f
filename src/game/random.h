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

// Exactly the sequence of glibc's srand()/rand() (the additive feedback
// generator of random(3), TYPE_3), without its lock and global state, so a
// game is reproducible from the second it started in.
class GlibcRandom final : public Random {
 public:
  explicit GlibcRandom(unsigned seed = 1) { GlibcRandom::seed(seed); }

  void seed(unsigned seed) override;

  // The next value of rand(): 0 to 2^31 - 1.
  int next() {
    state_[front_] += state_[rear_];
    const int result = static_cast<int>(state_[front_] >> 1);
    front_ = front_ + 1 == kDegree ? 0 : front_ + 1;
    rear_ = rear_ + 1 == kDegree ? 0 : rear_ + 1;
    return result;
  }

  int draw(int n) override { return next() % n; }

  // The next out.size() values of rand(), in order: the same as that many
  // calls of next(), with the table indices held in registers for the run.
  void next_many(std::span<int> out) {
    int front = front_;
    int rear = rear_;
    for (int& value : out) {
      state_[static_cast<std::size_t>(front)] += state_[static_cast<std::size_t>(rear)];
      value = static_cast<int>(state_[static_cast<std::size_t>(front)] >> 1);
      front = front + 1 == kDegree ? 0 : front + 1;
      rear = rear + 1 == kDegree ? 0 : rear + 1;
    }
    front_ = front;
    rear_ = rear;
  }

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  std::array<std::uint32_t, kDegree> state_{};
  int front_ = kSeparation;
  int rear_ = 0;
};

}  // namespace spiraletto
