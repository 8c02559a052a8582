// How fast a lesson's text appears: loading a long bilingual fansub file and
// finding the line under the playback position.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <random>

#include "BigSubtitle.h"
#include "CommonHanZiStep.h"
#include "ProgramFolderStep.h"
#include "app/AppPaths.h"
#include "app/StartupLists.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"
#include "script/ScriptLoader.h"

namespace {

// Builds the program folders and common HanZi data, reads the startup lists and writes the big ASS
// file; env keeps a pointer into lists, so the fixture must outlive every use of env.
struct Fixture {
  Fixture() {
    qm::databuild::CreateProgramFolders(dir.path());
    qm::databuild::WriteCommonHanZi(dir.path());
    paths = qm::AppPaths::Build(dir.path(), dir.path());
    lists = qm::ReadStartupLists(paths);
    env.convertedScriptPath = paths.convertedScript;
    env.tempFolder = paths.tempFolder;
    env.commonHanZi = &lists.commonHanZi;
    assPath = dir.filePath(QStringLiteral("big.ass"));
    qm::WriteWholeFile(assPath, qm::bench::BigBilingualAss());
  }
  QTemporaryDir dir;
  qm::AppPaths paths;
  qm::StartupLists lists;
  qm::ScriptEnvironment env;
  QString assPath;
};

// A function-local static, so the folder and file are generated once, outside both timed loops,
// and shared by the two benchmarks.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_LoadPlayScript_BilingualAss3000(benchmark::State& state) {
  Fixture& f = Shared();
  qm::PlayScript script;
  script.currentScriptPath = f.assPath;
  for (auto _ : state) {
    qm::LoadPlayScript(script, f.env);
    benchmark::DoNotOptimize(script.count());
  }
  // Checked after the loop, so a load that gives a different line count reports an error instead
  // of a misleading time.
  if (script.count() != 3000) state.SkipWithError("the big file did not load 3000 lines");
  state.counters["lines"] = script.count();
}
BENCHMARK(BM_LoadPlayScript_BilingualAss3000)->Unit(benchmark::kMillisecond);

void BM_FindLineAtTime_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  qm::PlayScript script;
  script.currentScriptPath = f.assPath;
  // Loaded once before the loop, so only the lookup is timed.
  qm::LoadPlayScript(script, f.env);
  // A fixed seed gives every run the same query times, drawn uniformly from 0 to 6,000,000.
  std::mt19937 random(42);
  std::uniform_int_distribution<int> time(0, 3000 * 2000);
  for (auto _ : state) benchmark::DoNotOptimize(script.FindLineAtTime(time(random), 0));
}
BENCHMARK(BM_FindLineAtTime_3000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
