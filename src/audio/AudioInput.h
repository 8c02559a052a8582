#pragma once
// Where the pupil's voice comes from: the default input device through
// PortAudio, or a WAV file played in real time as if it were the microphone
// (QM_AUDIO_INPUT=file:/path.wav), then silence, so that a listener sees the
// end of speech. The monitor and the recorder take an AudioSystem in their
// constructors; only main() and qmtool choose the real one.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace qm {

struct AudioFormat {
  int sampleRate = 44100;
  int channels = 1;  // 1 or 2; samples are 16-bit, interleaved when stereo
  int blockAlign() const { return channels * 2; }
};

// One capture stream. Start and Stop are called from one thread (the
// caller's); the deliveries come on the input's own thread, one buffer of
// framesPerBuffer frames at a time, until Stop has returned.
class AudioInput {
 public:
  // samples holds frames × channels interleaved 16-bit samples.
  using Deliver = std::function<void(const qint16* samples, int frames)>;

  virtual ~AudioInput() = default;

  // Opens the source in the format and starts delivering. False, with
  // error() saying why, when the source cannot be opened.
  virtual bool Start(const AudioFormat& format, int framesPerBuffer, Deliver deliver) = 0;
  // Ends the deliveries; none runs once it has returned.
  virtual void Stop() = 0;
  virtual bool isRunning() const = 0;
  // True once a running source has failed (a device unplugged): no more
  // buffers will come until it is stopped and started again.
  virtual bool lost() const = 0;
  virtual QString error() const = 0;
};

// The inputs the machine offers.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  // The number of input devices; a file input counts as one.
  virtual int InputDeviceCount() = 0;
  virtual std::unique_ptr<AudioInput> MakeInput() = 0;
};

// The system a QM_AUDIO_INPUT value names: "file:/path.wav" for the file
// input, anything else (or empty) for the default device through PortAudio.
std::unique_ptr<AudioSystem> MakeAudioSystem(const QString& setting);
// The same with the value of the process's QM_AUDIO_INPUT.
std::unique_ptr<AudioSystem> MakeAudioSystemFromEnvironment();

}  // namespace qm
