#pragma once
// Draws seeded from the clock, in the shape of the C runtime's srand and
// rand: seed, then draw numbers from 0 to kMax. Everything that shuffles or
// picks at random goes through this seam, so that a test can fix the clock
// and the draws.

#include <QDateTime>
#include <QtGlobal>

namespace qm {

class Random {
 public:
  static constexpr int kMax = 32767;

  virtual ~Random() = default;

  virtual void Seed(quint32 seed) = 0;
  // The next number, 0 to kMax.
  virtual int Draw() = 0;
  // The current time in seconds, the usual seed.
  virtual qint64 NowSeconds() const = 0;

  // Seeds with the current time in seconds plus `plus`.
  void SeedFromClock(qint64 plus) { Seed(static_cast<quint32>(NowSeconds() + plus)); }
};

// The real clock and a linear congruential generator that gives the same
// numbers as the C runtime of the platform the program comes from (seed 1
// draws 41, 18467, 6334, ...), so that stored seeds keep their meaning.
class SystemRandom final : public Random {
 public:
  void Seed(quint32 seed) override { state_ = seed; }
  int Draw() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }
  qint64 NowSeconds() const override { return QDateTime::currentSecsSinceEpoch(); }

 private:
  quint32 state_ = 1;
};

}  // namespace qm
