// qmasr: the program's console recogniser. It listens on the configured audio
// input (the default microphone, or QM_AUDIO_INPUT=file:/path.wav, which it
// inherits from the program), cuts the sound into utterances where the
// decoder's voice activity detection says speech starts and ends, and prints
// one line per utterance on standard output:
//   - the hypothesis (the vocabulary entries, or the phoneme line that begins
//     with "sil");
//   - "INFO: … bestpath 0.00 CPU …" when an utterance gave nothing usable, or
//     when the input stayed quiet for -silence_timeout seconds;
//   - "ERROR: …" for a model, dictionary or grammar that cannot be read, for
//     an input that cannot be opened or is lost, and for the decoder's own
//     errors while it loads them.
// How an utterance is decoded is Decoder.h's; what it may be heard as,
// Searches.h's.
// It ends with exit code 0 on SIGTERM, SIGINT or when its standard input
// closes, and with 1 after an error. Every line is flushed at once: the
// program reads it through a pipe.
//
// With -words FILE (each entry's words and their phones), every entry heard
// is followed on its line by " | " and the judgement of how it was said
// (Judgement.h's FormatJudgement). With -infile FILE the sound is the WAV
// file, read as fast as it can be decoded instead of at the pace it would
// be heard, followed by a second of quiet; qmasr then ends with 0.
//
//   qmasr -inmic yes -hmm DIR -lm FILE -dict FILE [-words FILE] [-infile WAV]
//   qmasr -inmic yes -hmm DIR -jsgf FILE -dict FILE

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

#include "Decoder.h"
#include "audio/AudioInput.h"
#include "audio/WavFile.h"

namespace {

constexpr int kRate = 16000;               // the acoustic model's rate
constexpr int kFramesPerBuffer = 320;      // 20 ms
constexpr double kDefaultSilenceTimeout = 5.0;

volatile sig_atomic_t g_stop = 0;
bool g_outputBroken = false;

void OnStopSignal(int) { g_stop = 1; }

void PrintLine(const std::string& line) {
  if (g_outputBroken) return;
  if (std::fputs(line.c_str(), stdout) < 0 || std::fputc('\n', stdout) < 0 || std::fflush(stdout) != 0)
    g_outputBroken = true;  // the reader went away: nothing more to say to anyone
}

void PrintError(const std::string& message) { PrintLine("ERROR: qmasr: " + message); }

std::string Local(const QString& text) { return text.toStdString(); }

struct Options {
  std::map<std::string, std::string> values;  // "-hmm" → its value, as given
  std::string error;
};

Options ParseOptions(int argc, char** argv) {
  static const char* const kKnown[] = {"-inmic", "-hmm", "-lm", "-jsgf", "-dict", "-silence_timeout", "-words",
                                       "-infile"};
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string name = argv[k];
    bool known = false;
    for (const char* option : kKnown) known = known || name == option;
    if (!known) {
      options.error = "unknown option " + name;
      return options;
    }
    if (k + 1 >= argc) {
      options.error = "option " + name + " needs a value";
      return options;
    }
    options.values[name] = argv[++k];
  }
  const auto has = [&](const char* name) { return options.values.count(name) > 0; };
  if (!has("-hmm") || !has("-dict") || has("-lm") == has("-jsgf"))
    options.error = "usage: qmasr -inmic yes -hmm DIR (-lm FILE | -jsgf FILE) -dict FILE";
  else if (has("-inmic") && options.values["-inmic"] != "yes")
    options.error = "only -inmic yes is supported: the sound comes from the audio input";
  return options;
}

// The paths are passed to the decoder as the bytes they came in, so spaces
// and Chinese need nothing special; the checks read them the same way.
bool ReadableFile(const std::string& path) {
  const QFileInfo info(QFile::decodeName(path.c_str()));
  return info.isFile() && info.isReadable();
}

std::string CheckFiles(const Options& options) {
  const std::string& model = options.values.at("-hmm");
  const QFileInfo folder(QFile::decodeName(model.c_str()));
  if (!folder.isDir() || !ReadableFile(model + "/mdef"))
    return "acoustic model folder cannot be read: " + model;
  if (!ReadableFile(options.values.at("-dict"))) return "dictionary cannot be read: " + options.values.at("-dict");
  for (const char* grammar : {"-lm", "-jsgf", "-words", "-infile"}) {
    const auto found = options.values.find(grammar);
    if (found != options.values.end() && !ReadableFile(found->second))
      return std::string(grammar == std::string("-lm")     ? "language model cannot be read: "
                         : grammar == std::string("-jsgf") ? "grammar cannot be read: "
                                                           : "file cannot be read: ") +
             found->second;
  }
  return {};
}

// Buffers from the input's thread, taken by the main loop.
class SoundQueue {
 public:
  void Push(const qint16* samples, int count) {
    std::lock_guard lock(mutex_);
    buffers_.emplace_back(samples, samples + count);
  }
  std::deque<std::vector<qint16>> TakeAll() {
    std::lock_guard lock(mutex_);
    std::deque<std::vector<qint16>> taken;
    taken.swap(buffers_);
    return taken;
  }

 private:
  std::mutex mutex_;
  std::deque<std::vector<qint16>> buffers_;
};

// True when standard input has closed; a line typed on it is ignored.
bool InputClosed(int waitMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&fd, 1, waitMs);
  if (ready <= 0) return false;  // time-out, or a signal
  if (fd.revents & POLLNVAL) {  // no standard input at all: only signals end us
    ::poll(nullptr, 0, waitMs);
    return false;
  }
  char scrap[256];
  const ssize_t got = ::read(STDIN_FILENO, scrap, sizeof scrap);
  return got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
}

void PrintHearing(const qmasr::Hearing& hearing) {
  PrintLine(hearing.line.empty() ? "INFO: qmasr: bestpath 0.00 CPU 0.000 xRT (nothing recognised)" : hearing.line);
}

int HearFile(qmasr::Decoder& decoder, const std::string& path) {
  QString error;
  const std::optional<qm::WavSound> read = qm::ReadWav(QFile::decodeName(path.c_str()), &error);
  if (!read) {
    PrintError("the sound file cannot be read: " + path + ": " + Local(error));
    return 1;
  }
  std::vector<qint16> sound = qm::ConvertSound(*read, kRate, 1).samples;
  sound.resize(sound.size() + kRate, 0);  // the quiet after it ends the last utterance
  if (!decoder.Start()) {
    PrintError("the decoder cannot start listening");
    return 1;
  }
  qmasr::UtteranceCutter cutter(decoder, PrintHearing);
  for (size_t at = 0; at < sound.size() && !g_stop && !g_outputBroken; at += kFramesPerBuffer)
    cutter.Feed(sound.data() + at, std::min<size_t>(kFramesPerBuffer, sound.size() - at));
  decoder.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Options options = ParseOptions(argc, argv);
  if (!options.error.empty()) {
    PrintError(options.error);
    return 1;
  }
  if (const std::string problem = CheckFiles(options); !problem.empty()) {
    PrintError(problem);
    return 1;
  }
  double silenceTimeout = kDefaultSilenceTimeout;
  if (const auto found = options.values.find("-silence_timeout"); found != options.values.end()) {
    bool ok = false;
    silenceTimeout = QString::fromStdString(found->second).toDouble(&ok);
    if (!ok || silenceTimeout < 0) {
      PrintError("-silence_timeout needs a number of seconds (0: never)");
      return 1;
    }
  }

  qmasr::Decoder decoder([](const std::string& error) { PrintLine("ERROR: " + error); });
  const bool grammar = options.values.count("-jsgf") > 0;
  if (!decoder.Load({options.values["-hmm"], options.values["-dict"], grammar ? std::string() : options.values["-lm"],
                     grammar ? options.values["-jsgf"] : std::string(),
                     options.values.count("-words") ? options.values["-words"] : std::string()})) {
    PrintError("the model, dictionary or grammar cannot be loaded");
    return 1;
  }

  if (const auto infile = options.values.find("-infile"); infile != options.values.end())
    return HearFile(decoder, infile->second);

  std::unique_ptr<qm::AudioSystem> system = qm::MakeAudioSystemFromEnvironment();
  if (system->InputDeviceCount() <= 0) {
    PrintError("no audio input device");
    return 1;
  }
  std::unique_ptr<qm::AudioInput> input = system->MakeInput();
  SoundQueue queue;
  const qm::AudioFormat format{kRate, 1};
  if (!input->Start(format, kFramesPerBuffer,
                    [&queue](const qint16* samples, int frames) { queue.Push(samples, frames); })) {
    PrintError("the audio input cannot be opened: " + Local(input->error()));
    return 1;
  }
  if (!decoder.Start()) {
    input->Stop();
    PrintError("the decoder cannot start listening");
    return 1;
  }
  PrintLine("INFO: qmasr: listening");

  const qint64 quietLimit = qint64(silenceTimeout * kRate);
  bool quietReported = false;
  qint64 quietSamples = 0;
  int exitCode = 0;
  qmasr::UtteranceCutter cutter(decoder, PrintHearing);
  while (!g_stop && !g_outputBroken) {
    if (InputClosed(10)) break;
    if (input->lost()) {
      PrintError("the audio input was lost: " + Local(input->error()));
      exitCode = 1;
      break;
    }
    for (const std::vector<qint16>& buffer : queue.TakeAll()) {
      if (cutter.Feed(buffer.data(), buffer.size()) != qmasr::UtteranceCutter::Sound::Quiet) {
        quietSamples = 0;
        quietReported = false;
        continue;
      }
      quietSamples += qint64(buffer.size());
      if (quietLimit > 0 && !quietReported && quietSamples >= quietLimit) {
        quietReported = true;  // once per quiet stretch, not again until speech is heard
        PrintLine("INFO: qmasr: bestpath 0.00 CPU 0.000 xRT (nothing heard)");
      }
    }
  }
  input->Stop();
  decoder.Stop();
  return exitCode;
}
