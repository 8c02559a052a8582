/*
 * Records through a pool of buffers shared by two threads. OnInput, on the input's thread, takes a
 * free buffer, copies the samples in and queues it as filled. WriterLoop, on its own thread, hands
 * filled buffers to the store and returns them to the free queue. A store must be attached with
 * SetDataStore before Start.
 */
#include "audio/WaveRecorder.h"

#include <cstring>

namespace qm {

CWaveRecorder::CWaveRecorder(AudioSystem& system) : system_(system) {}

CWaveRecorder::~CWaveRecorder() { Shutdown(); }

bool CWaveRecorder::SetDataStore(CWaveDataStore* store) {
  if (store_) {
    Stop();
    CloseDevice();
    store_ = nullptr;
    FreeBuffers();
  }
  store_ = store;
  if (!store) return true;
  int rate = 0, bits = 0, channels = 0;
  store->GetFormat(rate, bits, channels);
  format_.sampleRate = rate;
  format_.channels = channels;
  const int blockAlign = bits / 8 * channels;
  // A tenth of a second, always a whole number of frames.
  bufferBytes_ = blockAlign > 0 ? (blockAlign * rate / 20) * 2 : 0;
  bufferBytes_ -= blockAlign > 0 ? bufferBytes_ % blockAlign : 0;
  {
    std::lock_guard lock(mutex_);
    buffers_.assign(kBufferCount, std::vector<char>(size_t(bufferBytes_)));
    free_.clear();
    filled_.clear();
    // The queues hold pointers into buffers_, which is filled once here and not resized until
    // FreeBuffers clears the queues along with it.
    for (std::vector<char>& buffer : buffers_) free_.push_back(&buffer);
  }
  input_ = system_.MakeInput();
  return input_ != nullptr;
}

bool CWaveRecorder::Start() {
  if (!store_) return false;
  if (running_) return true;
  if (!input_ && !(input_ = system_.MakeInput())) return false;
  stopWriter_ = false;
  overruns_ = 0;
  // The writer starts before the input so that the first buffer finds it waiting; if the input
  // fails, the thread is told to stop and is joined before returning.
  writer_ = std::thread([this] { WriterLoop(); });
  const int frames = bufferBytes_ / format_.blockAlign();
  if (!input_->Start(format_, frames, [this](const qint16* samples, int count) { OnInput(samples, count); })) {
    error_ = input_->error();
    {
      std::lock_guard lock(mutex_);
      stopWriter_ = true;
    }
    filledOrStop_.notify_all();
    writer_.join();
    return false;
  }
  running_ = true;
  return true;
}

void CWaveRecorder::OnInput(const qint16* samples, int frames) {
  const int bytes = std::min(frames * format_.blockAlign(), bufferBytes_);
  std::unique_lock lock(mutex_);
  // With all eight buffers taken, the new samples are dropped and counted.
  if (free_.empty()) {
    ++overruns_;
    return;
  }
  std::vector<char>* buffer = free_.front();
  free_.pop_front();
  // The taken buffer is in neither queue, so the copy needs no lock.
  lock.unlock();
  std::memcpy(buffer->data(), samples, size_t(bytes));
  lock.lock();
  filled_.emplace_back(buffer, bytes);
  lock.unlock();
  filledOrStop_.notify_one();
}

void CWaveRecorder::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    filledOrStop_.wait(lock, [this] { return stopWriter_ || !filled_.empty(); });
    // Every filled buffer reaches the store, also after the stop is asked.
    while (!filled_.empty()) {
      auto [buffer, bytes] = filled_.front();
      filled_.pop_front();
      // Unlocked during the store's write so that OnInput can go on filling buffers meanwhile.
      lock.unlock();
      qint64 count = bytes;
      if (store_) store_->Write(buffer->data(), count);
      lock.lock();
      free_.push_back(buffer);
    }
    if (stopWriter_) return;
  }
}

void CWaveRecorder::Stop() {
  if (!running_) return;
  input_->Stop();  // no more deliveries
  {
    std::lock_guard lock(mutex_);
    stopWriter_ = true;
  }
  filledOrStop_.notify_all();
  writer_.join();
  running_ = false;
}

void CWaveRecorder::CloseDevice() {
  Stop();
  input_.reset();
}

void CWaveRecorder::FreeBuffers() {
  std::lock_guard lock(mutex_);
  free_.clear();
  filled_.clear();
  buffers_.clear();
}

void CWaveRecorder::Shutdown() {
  Stop();
  CloseDevice();
  store_ = nullptr;
  FreeBuffers();
}

}  // namespace qm
