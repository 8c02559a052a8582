// How fast a lesson opens and how cheap the sentence loop's tick is: a
// 3000-line bilingual lesson found beside its medium, loaded, written into the
// program subtitle files and built into the lesson text; then the 200 ms tick
// at positions spread over the lesson.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "BigSubtitle.h"
#include "CommonHanZiStep.h"
#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "ProgramFolderStep.h"
#include "app/CZAZedIzApp.h"
#include "platform/TextFile.h"
#include "player/LessonTextView.h"
#include "player/SentenceLoop.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"
#include "script/SubtitleWriters.h"

namespace {

// A lesson text control that keeps nothing: the view's own cost is Qt's.
class NullTextView final : public qm::LessonTextView {
 public:
  void SetLessonText(const QString& text) override { benchmark::DoNotOptimize(text.size()); }
  void ScrollToTop() override {}
  void ClearFormats() override {}
  void SetNormalFormat(qm::TextRange) override {}
  void ShowHighlight(qm::TextRange range) override { benchmark::DoNotOptimize(range.start); }
  void MarkPassage(qm::TextRange) override {}
  qm::TextRange Selection() const override { return {}; }
  void SelectRange(qm::TextRange) override {}
  void ClearLineWords() override {}
  void ShowLineWords(int) override {}
};

struct Lesson {
  Lesson() {
    qm::databuild::CreateProgramFolders(dir.path());
    qm::databuild::WriteCommonHanZi(dir.path());
    app.RunStartupDataStep(dir.path());
    media = dir.filePath(QStringLiteral("我的资料库/long lesson.mp3"));
    qm::WriteWholeFile(media, QByteArray("not decoded by the fake player"));
    qm::WriteWholeFile(dir.filePath(QStringLiteral("我的资料库/long lesson.ass")), qm::bench::BigBilingualAss());
    loop.hooks.loadPlayScript = [this] {
      app.playScript.currentScriptPath = qm::FindSubtitleForMedia(app.currentMediaPath, app.scriptEnvironment());
      qm::LoadPlayScript(app.playScript, app.scriptEnvironment());
      return app.playScript.count() > 0;
    };
    writer = std::make_unique<qm::ProgramSubtitleWriter>(
        qm::ProgramSubtitleFiles{app.paths.scriptBothAss, app.paths.scriptEngAss, app.paths.scriptChnAss});
    loop.hooks.writeProgramSubtitles = [this](int offset) {
      writer->WriteProgramSubtitles(app.playScript, {QStringLiteral("engchn"), QStringLiteral("20"), QStringLiteral("White")},
                                   offset);
    };
  }
  QTemporaryDir dir;
  qm::CZAZedIzApp app;
  qm::test::FakeMediaPlayer player;
  qm::ManualTimerHost timers;
  NullTextView view;
  qm::SentenceLoop loop{app, player, timers, view};
  // Made once the paths exist.
  std::unique_ptr<qm::ProgramSubtitleWriter> writer;
  QString media;
};

void BM_OpenLesson3000Lines(benchmark::State& state) {
  Lesson lesson;
  for (auto _ : state) {
    lesson.loop.OpenMedium(lesson.media);
    benchmark::DoNotOptimize(lesson.app.playScript.count());
  }
  if (lesson.app.playScript.count() != 3000) state.SkipWithError("the lesson did not load");
}
BENCHMARK(BM_OpenLesson3000Lines)->Unit(benchmark::kMillisecond);

void BM_TickOver3000Lines(benchmark::State& state) {
  Lesson lesson;
  lesson.loop.OpenMedium(lesson.media);
  const qint32 end = lesson.app.playScript.endtime(lesson.app.playScript.count() - 1);
  qint32 position = 0;
  for (auto _ : state) {
    // Every tick lands on a new line: the dearest case (search, highlight,
    // desktop text).
    position = (position + 977) % end;
    lesson.player.time = position;
    lesson.player.state = qm::kPlayerPlaying;
    lesson.loop.OnTimer(qm::kTimerLessonTick);
  }
}
BENCHMARK(BM_TickOver3000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
