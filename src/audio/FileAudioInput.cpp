/*
 * Plays a WAV file as a live microphone. Start reads and converts the whole file up front, then a
 * worker thread hands out fixed-size buffers on a clock schedule, and Stop raises the stop flag
 * and joins the thread. MakeAudioSystem picks this input for a "file:" setting and PortAudio
 * otherwise.
 */
#include "audio/FileAudioInput.h"

#include <QtGlobal>

#include <chrono>

#include "audio/PortAudioSystem.h"

namespace qm {

using Clock = std::chrono::steady_clock;

FileAudioInput::FileAudioInput(QString path) : path_(std::move(path)) {}

FileAudioInput::~FileAudioInput() { Stop(); }

bool FileAudioInput::Start(const AudioFormat& format, int framesPerBuffer, Deliver deliver) {
  // A second Start while the worker runs fails without touching the running stream or error().
  if (worker_.joinable()) return false;
  error_.clear();
  if (format.sampleRate <= 0 || format.channels < 1 || format.channels > 2 || framesPerBuffer <= 0 || !deliver) {
    error_ = QStringLiteral("the asked format cannot be delivered");
    return false;
  }
  QString why;
  const std::optional<WavSound> sound = ReadWav(path_, &why);
  if (!sound) {
    error_ = QStringLiteral("%1: %2").arg(path_, why);
    return false;
  }
  sound_ = ConvertSound(*sound, format.sampleRate, format.channels);
  stop_ = false;
  delivered_ = 0;
  const int rate = format.sampleRate;
  worker_ = std::thread([this, framesPerBuffer, rate, deliver = std::move(deliver)] {
    const Clock::time_point start = Clock::now();
    std::vector<qint16> buffer(size_t(framesPerBuffer) * sound_.channels);
    const qint64 fileFrames = sound_.frames();
    qint64 frame = 0;
    while (!stop_) {
      // A buffer is handed on once its last frame would have been heard.
      const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(double(frame + framesPerBuffer) / rate));
      while (!stop_ && Clock::now() < due)
        std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), std::chrono::milliseconds(5)));
      if (stop_) break;
      std::fill(buffer.begin(), buffer.end(), qint16(0));
      // Past the file's end, the zeroed buffer goes out as silence. The last partial buffer of the
      // file is padded with zeros.
      if (frame < fileFrames) {
        const qint64 take = std::min<qint64>(framesPerBuffer, fileFrames - frame);
        std::copy_n(sound_.samples.begin() + frame * sound_.channels, take * sound_.channels, buffer.begin());
      }
      deliver(buffer.data(), framesPerBuffer);
      frame += framesPerBuffer;
      delivered_ = frame;
    }
  });
  return true;
}

void FileAudioInput::Stop() {
  if (!worker_.joinable()) return;
  stop_ = true;
  worker_.join();
}

std::unique_ptr<AudioSystem> MakeAudioSystem(const QString& setting) {
  if (setting.startsWith(QStringLiteral("file:"))) return std::make_unique<FileAudioSystem>(setting.mid(5));
  return std::make_unique<PortAudioSystem>();
}

std::unique_ptr<AudioSystem> MakeAudioSystemFromEnvironment() {
  return MakeAudioSystem(qEnvironmentVariable("QM_AUDIO_INPUT"));
}

}  // namespace qm
