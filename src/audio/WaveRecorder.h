#pragma once
// The recording engine: buffers of a tenth of a second from the input go
// through a ring of eight to a writer thread, which hands them to the data
// store, so that the input's own thread never waits for the disk. Used by the
// frame's word recording (44.1 kHz stereo) and by the dubbing (16 kHz mono).
// All calls come from one thread (the caller's); the store's Write runs on the
// writer thread, and on the caller during Stop.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AudioInput.h"
#include "audio/WaveWriter.h"

namespace qm {

class CWaveRecorder {
 public:
  static constexpr int kBufferCount = 8;

  explicit CWaveRecorder(AudioSystem& system);
  ~CWaveRecorder();  // Shutdown

  // Detaches the store attached before (stopping the recording into it) and
  // attaches this one in its format. A null store only detaches. False when
  // no input can be made.
  bool SetDataStore(CWaveDataStore* store);
  // Starts the input; true when it runs (also when it already ran). False
  // without a store, or when the input cannot be opened (error() says why).
  bool Start();
  // Stops the input and hands every buffer that was filled, the last partly
  // filled one included, to the store before it returns.
  void Stop();
  void CloseDevice();
  void FreeBuffers();
  void Shutdown();

  bool isRunning() const { return running_; }
  // The input failed while recording (a microphone unplugged).
  bool deviceLost() const { return running_ && input_ && input_->lost(); }
  QString error() const { return error_; }
  int bufferBytes() const { return bufferBytes_; }
  // Buffers dropped because the store fell behind by eight buffers.
  int overruns() const { return overruns_; }

 private:
  void OnInput(const qint16* samples, int frames);
  void WriterLoop();

  AudioSystem& system_;
  CWaveDataStore* store_ = nullptr;
  std::unique_ptr<AudioInput> input_;
  AudioFormat format_;
  int bufferBytes_ = 0;
  QString error_;
  bool running_ = false;

  std::mutex mutex_;  // the two queues and the writer's flags
  std::condition_variable filledOrStop_;
  std::vector<std::vector<char>> buffers_;
  std::deque<std::vector<char>*> free_;
  std::deque<std::pair<std::vector<char>*, int>> filled_;  // buffer, bytes recorded
  bool stopWriter_ = false;
  std::thread writer_;
  std::atomic<int> overruns_{0};
};

}  // namespace qm
