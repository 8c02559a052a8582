/*
 * Runs two audio subcommands. RunWav reports a WAV file's format, its length and whether its RIFF
 * and data sizes match the file size, as CheckWav found them. RunRecord parses its options, then
 * has a CWaveRecorder over the environment's audio system fill a CWaveWriter until enough bytes
 * arrive, the device is lost or a deadline passes. The writer is attached before Start, and is
 * detached after Stop and before Close. Exit codes are 0 on success, 1 for a failed check or
 * recording, and 2 for a bad command line.
 */
#include "AudioCommands.h"

#include <QTextStream>

#include <chrono>
#include <thread>

#include "Console.h"
#include "audio/AudioInput.h"
#include "audio/WavFile.h"
#include "audio/WaveRecorder.h"
#include "audio/WaveWriter.h"

namespace qm::tool {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;


// Flushes standard error before returning 2, the code kept for command-line mistakes.
int BadUsage(const QString& message) {
  Err() << "qmtool: " << message << "\n"
        << "usage: qmtool wav check FILE\n"
        << "       qmtool record --seconds N OUT.wav [--rate R --channels C]\n";
  Err().flush();
  return 2;
}

}  // namespace

int RunWav(const QStringList& args) {
  if (args.size() != 2 || args[0] != u"check"_s) return BadUsage(u"wav takes: check FILE"_s);
  const WavCheck check = CheckWav(args[1]);
  if (!check.readable) {
    Out() << args[1] << ": " << check.error << "\n";
    return 1;
  }
  Out() << "format: PCM " << check.bits << "-bit, " << check.sampleRate << " Hz, "
        << (check.channels == 1 ? u"mono"_s : check.channels == 2 ? u"stereo"_s : u"%1 channels"_s.arg(check.channels))
        << "\n";
  Out() << "length: " << QString::number(check.seconds(), 'f', 3) << " s (" << check.dataSize << " data bytes)\n";
  if (check.sizesAgree) {
    Out() << "header: agrees with the file size (" << check.fileSize << " bytes)\n";
    return 0;
  }
  // The expected sizes follow from the layout: RIFF counts every byte after the first 8, and data
  // counts every byte after the header. So a 1044-byte file should state a RIFF size of 1036.
  Out() << "header: says " << check.riffSize << " RIFF and " << check.dataSize << " data bytes, but the file has "
        << check.fileSize << " bytes (RIFF " << check.fileSize - 8 << ", data " << check.fileSize - kWavHeaderBytes
        << ")\n";
  return 1;
}

int RunRecord(const QStringList& arguments) {
  QStringList args = arguments;
  double seconds = -1;
  int rate = 44100;
  int channels = 2;
  QString out;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    // Every option takes a value, and the value is taken before the option name is checked.
    if (arg.startsWith(u"--"_s)) {
      if (args.isEmpty()) return BadUsage(arg + u" needs a value"_s);
      bool ok = false;
      const QString value = args.takeFirst();
      if (arg == u"--seconds"_s) {
        seconds = value.toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600) return BadUsage(u"--seconds takes a number from 0 to 3600"_s);
      } else if (arg == u"--rate"_s) {
        rate = value.toInt(&ok);
        if (!ok || rate < 8000 || rate > 48000) return BadUsage(u"--rate takes 8000 to 48000"_s);
      } else if (arg == u"--channels"_s) {
        channels = value.toInt(&ok);
        if (!ok || channels < 1 || channels > 2) return BadUsage(u"--channels takes 1 or 2"_s);
      } else {
        return BadUsage(u"unknown option "_s + arg);
      }
    } else if (out.isEmpty()) {
      out = arg;
    } else {
      return BadUsage(u"one output file only"_s);
    }
  }
  if (seconds <= 0 || out.isEmpty()) return BadUsage(u"record needs --seconds N and OUT.wav"_s);

  std::unique_ptr<AudioSystem> system = MakeAudioSystemFromEnvironment();
  if (system->InputDeviceCount() < 1) {
    Err() << "qmtool: no input device\n";
    return 1;
  }
  CWaveWriter writer(out, rate, channels);
  if (!writer.isOpen()) {
    Err() << "qmtool: cannot write " << out << "\n";
    return 1;
  }
  CWaveRecorder recorder(*system);
  if (!recorder.SetDataStore(&writer) || !recorder.Start()) {
    Err() << "qmtool: the input cannot be opened: " << recorder.error() << "\n";
    return 1;
  }
  // Bytes at 2 per sample: 1.5 s at 44100 Hz stereo gives 66150 × 2 × 2 = 264600. The frame count
  // is truncated toward zero.
  const quint32 wanted = quint32(seconds * rate) * quint32(channels) * 2;
  // A device that delivers nothing, or goes away, ends the recording.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds + 10.0));
  // Polls every 20 ms. The extra 10 seconds past the requested length bound the wait.
  while (writer.dataBytes() < wanted && !recorder.deviceLost() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Captured before Stop so that the message below can tell a lost device from too little sound.
  const bool lost = recorder.deviceLost();
  recorder.Stop();
  recorder.SetDataStore(nullptr);
  if (!writer.Close()) {
    Err() << "qmtool: writing " << out << " failed\n";
    return 1;
  }
  // A short recording stays on disk, but the command still exits with 1.
  if (writer.dataBytes() < wanted) {
    Err() << "qmtool: the input " << (lost ? "went away" : "gave too little sound") << "; " << out
          << " holds what came (" << writer.dataBytes() << " bytes)\n";
    return 1;
  }
  Out() << out << ": " << writer.dataBytes() << " bytes of sound\n";
  return 0;
}

}  // namespace qm::tool
