/*
 * Runs the microphone monitor on an input from the AudioSystem. OnBuffer, on the input's thread,
 * stores the meter sample and, in ring mode, a copy of each buffer under the mutex; the readers
 * take the same mutex.
 */
#include "audio/SoundMonitor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qm {

CPipe::CPipe(AudioSystem& system) : system_(system) {}

CPipe::~CPipe() {
  if (input_) input_->Stop();
}

bool CPipe::StartMonitor() {
  {
    std::lock_guard lock(mutex_);
    writeIndex_ = 0;
    // The slots are reset before the capture check, so a second call empties the ring even though
    // it returns false.
    for (Slot& slot : slots_) slot = Slot{QByteArray(kSamplesPerBuffer * 2, '\0'), false};
  }
  if (capturing()) return false;
  if (!input_) input_ = system_.MakeInput();
  if (!input_) return false;
  // Counted before Start, so a failed open also counts.
  ++opens_;
  if (!input_->Start(AudioFormat{44100, 1}, kSamplesPerBuffer,
                     [this](const qint16* samples, int frames) { OnBuffer(samples, frames); })) {
    error_ = input_->error();
    return false;
  }
  return true;
}

void CPipe::OnBuffer(const qint16* samples, int frames) {
  if (frames <= 0) return;
  // The middle sample: for 2048 frames, samples[1024]. It is atomic, so no lock is taken.
  meterSample_ = samples[frames / 2];
  if (!ringMode_) return;
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[writeIndex_];
  slot.bytes = QByteArray(reinterpret_cast<const char*>(samples), qsizetype(frames) * 2);
  slot.full = true;
  writeIndex_ = (writeIndex_ + 1) % kSlots;
}

int CPipe::writeIndex() const {
  std::lock_guard lock(mutex_);
  return writeIndex_;
}

bool CPipe::slotFull(int slot) const {
  std::lock_guard lock(mutex_);
  return slots_[slot].full;
}

QByteArray CPipe::slotBytes(int slot) const {
  std::lock_guard lock(mutex_);
  return slots_[slot].bytes;
}

// Taken as int first, so -32768 gives 32768 instead of overflowing; the bar then clamps it to
// 1000.
int MeterValue(qint16 sample) { return std::abs(int(sample)); }

int MeterBarPosition(int meterValue) { return std::clamp(meterValue, 0, 1000); }

}  // namespace qm
