// The microphone monitor while listening, on the file input:
//  - CPU: the process's CPU time over wall time while the monitor captures
//    44.1 kHz mono into the ring and the level meter is read every 100 ms
//    (goal: under 2 % of one core);
//  - latency: from the moment a loud sample is due in the file input (its
//    place in the file over the rate, from the start) to the meter showing
//    it, with the meter read every 100 ms as timer 120 reads it (goal: under
//    150 ms), and the same read every millisecond (the capture path alone).
// The onsets fall at every phase of the meter period, so the median is the
// typical wait and the max the worst seen.
// Usage: microphone_bench [SECONDS]   (default 40; an onset every 2.037 s)

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "audio/FileAudioInput.h"
#include "audio/SoundMonitor.h"
#include "audio/WavFile.h"

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// When onset n is due: every 2.037 s from second 1, so that the onsets fall
// at every phase of the meter's 100 ms period and of the 2048-sample buffers.
double OnsetSeconds(int n) { return 1.0 + 2.037 * n; }

// Silence with a loud second from each onset on.
QString WriteOnsets(const QString& path, int seconds) {
  std::vector<qint16> samples(size_t(kRate) * seconds, 0);
  for (int n = 0; OnsetSeconds(n) + 1.0 < seconds; ++n) {
    const size_t first = size_t(OnsetSeconds(n) * kRate);
    for (int i = 0; i < kRate; ++i) samples[first + i] = qint16(i % 2 ? 8000 : -8000);
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(WavHeader(kRate, 1, quint32(samples.size() * 2)));
  file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  return path;
}

struct Run {
  double cpuPercent = 0;
  std::vector<double> latenciesMs;
};

// The meter read every periodMs; each onset's latency from its due time.
Run Listen(const QString& wav, int seconds, int periodMs) {
  FileAudioSystem system(wav);
  CPipe pipe(system);
  // The file is read and converted before its real time starts, when the
  // start returns; the clocks start there.
  if (!pipe.StartMonitor()) {
    std::fprintf(stderr, "the monitor did not start: %s\n", qPrintable(pipe.error()));
    return {};
  }
  const double cpuBefore = CpuSeconds();
  const Clock::time_point start = Clock::now();
  pipe.SetRingMode(true);
  Run run;
  bool loud = false;
  int onset = 0;
  Clock::time_point tick = start;
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    tick += std::chrono::milliseconds(periodMs);
    std::this_thread::sleep_until(tick);
    const bool nowLoud = MeterBarPosition(MeterValue(pipe.meterSample())) >= 1000;
    if (nowLoud && !loud) {
      const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(OnsetSeconds(onset++)));
      run.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
    }
    loud = nowLoud;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpuPercent = 100.0 * (CpuSeconds() - cpuBefore) / wall;
  return run;
}

void Report(const char* what, std::vector<double> values, const char* unit) {
  if (values.empty()) {
    std::printf("%-44s no values\n", what);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%-44s median %.1f %s, max %.1f %s (%zu onsets)\n", what, values[values.size() / 2], unit,
              values.back(), unit, values.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(4, std::atoi(argv[1])) : 40;
  QTemporaryDir dir;
  const QString wav = WriteOnsets(dir.filePath(QStringLiteral("onsets.wav")), seconds + 2);
  if (wav.isEmpty()) return 1;
  const Run meter = Listen(wav, seconds, 100);
  std::printf("%-44s %.2f %% of one core (goal < 2 %%)\n", "CPU while listening (meter every 100 ms)",
              meter.cpuPercent);
  Report("latency, sample due -> meter (100 ms timer)", meter.latenciesMs, "ms");
  const Run capture = Listen(wav, seconds, 1);
  Report("latency, sample due -> capture (1 ms reads)", capture.latenciesMs, "ms");
  return 0;
}
