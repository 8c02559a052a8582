#pragma once
// Draws a test decides: a fixed clock, and for each seed the number drawn
// after it (a seed without an entry draws the seed itself, so a test can
// work the result out by hand). Every seed is kept in order.

#include <map>
#include <vector>

#include "platform/Random.h"

namespace qm::test {

class FakeRandom final : public Random {
 public:
  void Seed(quint32 seed) override {
    seeds.push_back(seed);
    current_ = seed;
    drawsSinceSeed_ = 0;
  }
  int Draw() override {
    // A second draw after the same seed gives the next number up.
    auto it = drawsBySeed.find(current_);
    const qint64 first = it == drawsBySeed.end() ? current_ : it->second;
    return static_cast<int>((first + drawsSinceSeed_++) % (kMax + 1));
  }
  qint64 NowSeconds() const override { return now; }

  qint64 now = 1000;
  std::map<quint32, int> drawsBySeed;
  std::vector<quint32> seeds;

 private:
  quint32 current_ = 1;
  qint64 drawsSinceSeed_ = 0;
};

}  // namespace qm::test
