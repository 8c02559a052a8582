// Test generation at the size the pupils use: 500 questions from a word list
// of 200 words, every question type on, over a program folder's data (the
// build's own, or QM_BENCH_DATA_DIR, e.g. a folder built with the full
// profile). Reports the wall time of the whole generation (goal: under 3 s)
// and the longest wait between two progress notices as the frame sees them,
// polling the text channel every 10 ms (goal: at most a second).
// Usage: test_generation_bench [RUNS]   (default 3)

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/CZAZedIzApp.h"
#include "exercise/TestGenerator.h"
#include "exercise/TestMode.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

using namespace qm;
using Clock = std::chrono::steady_clock;

namespace {

// The first 200 one-word entries of the meaning store.
QStringList WordListOf(const AppPaths& paths) {
  QStringList words;
  DataStore store;
  if (!store.open(paths.engWordPhaseMeaning, StoreOpen::ReadOnly)) return words;
  Statement rows = store.prepare(QStringLiteral("select strkeyword from tablename;"));
  while (words.size() < 200 && rows.isValid() && rows.step()) {
    const QString word = rows.columnText(0).replace(u'*', u'\'').trimmed();
    if (!word.isEmpty() && !word.contains(u' ')) words.append(word);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const QByteArray dataDir = qgetenv("QM_BENCH_DATA_DIR");
  const QString programFolder = dataDir.isEmpty() ? QStringLiteral(QM_PROGRAM_DIR) : QString::fromLocal8Bit(dataDir);
  QTemporaryDir pages;
  CZAZedIzApp app;
  app.RunStartupDataStep(programFolder);
  app.paths.testQuestionPagePattern = pages.filePath(QStringLiteral("TestQstTempNo.html"));
  app.paths.testPicturePattern = pages.filePath(QStringLiteral("png/-TestNo--TestQst--TempPngNo-.png"));

  TestRequest request;
  request.words = WordListOf(app.paths);
  request.candidateWords = CandidateLinesOf(request.words, app.lists.candidateWords);
  request.types.fill(true);
  const auto similar = ParseSimilarWords(ReadTextLines(app.paths.similarEngWords));
  std::printf("test generation: %lld words from %s\n", static_cast<long long>(request.words.size()),
              qPrintable(programFolder));

  for (int run = 0; run < runs; ++run) {
    LexiconWordData data(app);
    SystemRandom random;
    TestGenerator generator(app.paths, data, random, app.channel, similar);
    const std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    const Clock::time_point start = Clock::now();
    Clock::time_point finished;
    std::thread worker([&] {
      generator.Run(request, cancel);
      finished = Clock::now();
      done = true;
    });
    // The frame's view of the progress: the notice slot, read as it reads it.
    Clock::time_point lastNotice = start;
    double longestGap = 0;
    int notices = 0;
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (const auto notice = app.channel.TakeNotice()) {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastNotice).count());
        lastNotice = now;
        ++notices;
      }
    }
    worker.join();
    const double seconds = std::chrono::duration<double>(finished - start).count();
    longestGap = std::max(longestGap, std::chrono::duration<double>(finished - lastNotice).count());
    std::printf("run %d: %d questions in %.2f s (%.1f ms each), %d notices seen, longest wait %.3f s\n", run + 1,
                generator.tables().questionCount, seconds, 1000.0 * seconds / std::max(1, generator.tables().questionCount),
                notices, longestGap);
  }
  return 0;
}
