#pragma once
// The microphone monitor: capture that, once started, runs until the frame
// ends, each buffer of 2048 samples (44.1 kHz mono) copied into a ring of ten
// slots, and the one sample the level meter shows. The buffers come on the
// input's thread; everything else is called from the user-interface thread.

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "audio/AudioInput.h"

namespace qm {

class CPipe {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kSamplesPerBuffer = 2048;

  explicit CPipe(AudioSystem& system);
  ~CPipe();

  // Fresh empty slots, written from slot 0 on, and capture started. When
  // capture already runs it simply goes on into the new slots and the call
  // returns false; false also when the input cannot be opened (error()).
  bool StartMonitor();
  // The ring takes buffers only while ring mode is on.
  void SetRingMode(bool on) { ringMode_ = on; }
  bool capturing() const { return input_ && input_->isRunning(); }
  QString error() const { return error_; }
  // How often an input was opened (once per frame, however often listening
  // is switched on).
  int opens() const { return opens_; }

  // The middle sample of the latest buffer, as the level meter reads it.
  qint16 meterSample() const { return meterSample_; }

  // The ring as it stands (tests and diagnostics).
  int writeIndex() const;
  bool slotFull(int slot) const;
  QByteArray slotBytes(int slot) const;

  // The write side: a buffer that arrived from the input.
  void OnBuffer(const qint16* samples, int frames);

 private:
  struct Slot {
    QByteArray bytes;
    bool full = false;
  };

  AudioSystem& system_;
  std::unique_ptr<AudioInput> input_;
  mutable std::mutex mutex_;  // the slots and the write index
  std::array<Slot, kSlots> slots_;
  int writeIndex_ = 0;
  std::atomic<bool> ringMode_{false};
  std::atomic<qint16> meterSample_{0};
  QString error_;
  int opens_ = 0;
};

// What the level meter shows for a sample: its magnitude as a 16-bit
// quantity; the bar (0 to 1000) is full from 1000 on.
int MeterValue(qint16 sample);
int MeterBarPosition(int meterValue);

}  // namespace qm
