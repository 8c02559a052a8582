#pragma once
// An input the test feeds by hand: each Push is one buffer arriving from the
// device, on the test's own thread. Counts opens and starts.

#include <vector>

#include "audio/AudioInput.h"

namespace qm::test {

class FakeAudioInput final : public AudioInput {
 public:
  bool Start(const AudioFormat& f, int frames, Deliver d) override {
    ++starts;
    if (failStart || running) return false;
    format = f;
    framesPerBuffer = frames;
    deliver = std::move(d);
    running = true;
    return true;
  }
  void Stop() override { running = false; }
  bool isRunning() const override { return running; }
  bool lost() const override { return isLost; }
  QString error() const override { return failStart ? QStringLiteral("device busy") : QString(); }

  // One buffer whose every sample is value, but the middle one, which is middle.
  void Push(qint16 value, qint16 middle) {
    std::vector<qint16> samples(size_t(framesPerBuffer) * format.channels, value);
    samples[size_t(framesPerBuffer / 2) * format.channels] = middle;
    if (running && deliver) deliver(samples.data(), framesPerBuffer);
  }

  AudioFormat format;
  int framesPerBuffer = 0;
  Deliver deliver;
  bool running = false;
  bool failStart = false;
  bool isLost = false;
  int starts = 0;
};

class FakeAudioSystem final : public AudioSystem {
 public:
  int InputDeviceCount() override { return devices; }
  std::unique_ptr<AudioInput> MakeInput() override {
    ++made;
    auto input = std::make_unique<FakeAudioInput>();
    input->failStart = failStart;
    inputs.push_back(input.get());
    return input;
  }
  FakeAudioInput* last() const { return inputs.empty() ? nullptr : inputs.back(); }

  int devices = 1;
  bool failStart = false;
  int made = 0;
  std::vector<FakeAudioInput*> inputs;  // owned by their users
};

}  // namespace qm::test
