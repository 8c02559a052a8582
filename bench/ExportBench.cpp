// The lesson exports of a 3000-line bilingual lesson: the plain text and the
// printable HTML (from the file, as the lesson menu runs them), the player
// page, and the PDF and MP3 exports as a whole beside the bare converter run
// on the same input with the same arguments (the whole export's share is the
// ratio of the two).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

#include "BigSubtitle.h"
#include "CommonHanZiStep.h"
#include "FixedFiles.h"
#include "ProgramFolderStep.h"
#include "app/AppPaths.h"
#include "app/StartupLists.h"
#include "export/ConversionRunner.h"
#include "export/Converters.h"
#include "export/DocumentBuilders.h"
#include "export/LessonExport.h"
#include "platform/ProcessRegistry.h"
#include "platform/TextChannel.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"

namespace {

using namespace Qt::StringLiterals;

// The medium of the MP3 export: two minutes of tone (22.05 kHz mono), with
// the 3000-line lesson as its subtitle.
constexpr double kMediumSeconds = 120;

// Builds a 16-bit PCM mono WAV of a 440 Hz sine with an amplitude of 8000. At 120 s and 22050 Hz
// that is 2,646,000 samples, or 5,292,000 data bytes.
QByteArray ToneWav(double seconds, int rate) {
  const quint32 samples = quint32(seconds * rate);
  QByteArray data(int(samples) * 2, 0);
  for (quint32 i = 0; i < samples; ++i)
    qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
  const auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
  const auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
  // The 44-byte header holds the RIFF size (36 plus the data size), a 16-byte fmt chunk, format 1,
  // one channel, the rate, a byte rate of twice the rate, a block align of 2 and 16 bits per
  // sample.
  return "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(quint32(rate)) +
         le32(quint32(rate * 2)) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

// Lays out a program folder in a temporary directory, with the lesson, its medium, the player page
// template and the PDF stylesheet. It points the export settings at those files.
struct Fixture {
  Fixture() {
    qm::databuild::CreateProgramFolders(dir.path());
    qm::databuild::WriteCommonHanZi(dir.path());
    paths = qm::AppPaths::Build(dir.path(), dir.filePath(u"QMOutputFiles"_s));
    lists = qm::ReadStartupLists(paths);
    lesson = dir.filePath(u"lessons/Big Lesson.ass"_s);
    medium = dir.filePath(u"lessons/Big Lesson.wav"_s);
    qm::WriteWholeFile(lesson, qm::bench::BigBilingualAss());
    qm::WriteWholeFile(medium, ToneWav(kMediumSeconds, 22050));
    qm::WriteWholeFile(paths.htmlForMedia, qm::databuild::MediaPlayerPage());
    // The stylesheet is written into the folder that holds the printable HTML source.
    qm::WriteWholeFile(QFileInfo(paths.pdfShHtml).absolutePath() + u"/style-PDF.css"_s, qm::databuild::PdfStyleSheet());
    settings.outputFolder = paths.outputFolder;
    settings.publisherAddress = u"https://qm.example"_s;
    settings.playerTemplate = paths.htmlForMedia;
    settings.pdfSourcePath = paths.pdfShHtml;
    settings.env.convertedScriptPath = paths.convertedScript;
    settings.env.tempFolder = paths.tempFolder;
    // A pointer into `lists`. `lists` is declared before `settings` in the same struct, so it
    // lives at least as long.
    settings.env.commonHanZi = &lists.commonHanZi;
    // Created up front, because every export below writes into this folder.
    QDir().mkpath(paths.outputFolder);
  }
  QTemporaryDir dir;
  qm::AppPaths paths;
  qm::StartupLists lists;
  QString lesson;
  QString medium;
  qm::LessonExportSettings settings;
};

// Built on first use and shared by every benchmark in the process. The first call comes before
// each timing loop, so the set-up is never timed.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ExportTxt_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  QString error;
  for (auto _ : state) {
    const QStringList written = qm::ExportTxtFiles({f.lesson}, false, f.settings, &error);
    // An empty list of written files counts as a failed export.
    if (written.isEmpty()) state.SkipWithError("no text was written");
  }
}
BENCHMARK(BM_ExportTxt_3000Lines)->Unit(benchmark::kMillisecond);

void BM_ExportPrintableHtml_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  const qm::CancelFlag cancel{false};
  QString error;
  for (auto _ : state) {
    if (!qm::WritePdfSource({f.lesson}, qm::PdfForm::Bilingual, f.paths.pdfShHtml, f.settings, cancel, &error))
      state.SkipWithError("no page was written");
  }
}
BENCHMARK(BM_ExportPrintableHtml_3000Lines)->Unit(benchmark::kMillisecond);

void BM_BuildPlayerPage_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  qm::PlayScript script;
  // The script is loaded once, outside the loop, so only the page writing is timed.
  qm::LoadLessonScript(f.lesson, f.lesson, qm::PrivateEnvironment(f.settings.env), script);
  const QString page = f.paths.outputFolder + u"/Big.Lesson.EngChn.html"_s;
  for (auto _ : state) {
    if (!qm::WritePlayerPage(f.paths.htmlForMedia, page, script, {u"Big Lesson"_s, u"Big.Lesson.mp3"_s, false, {}}))
      state.SkipWithError("no page was written");
  }
  // Reports the number of lines in the script beside the time.
  state.counters["lines"] = script.count();
}
BENCHMARK(BM_BuildPlayerPage_3000Lines)->Unit(benchmark::kMillisecond);

// A whole export through the runner, from the command to the renamed file.
void RunWhole(benchmark::State& state, qm::ExportKind kind, const QString& tool,
              const std::function<QList<qm::ConversionItem>()>& items) {
  // An empty path from `FindConverter` skips the benchmark instead of failing the whole run.
  Fixture& f = Shared();
  const QString converter = qm::FindConverter(tool);
  if (converter.isEmpty()) {
    state.SkipWithError("the converter is not installed");
    return;
  }
  qm::ProcessRegistry processes;
  qm::TextChannel channel;
  for (auto _ : state) {
    // A fresh runner each iteration, on the shared process registry and channel.
    qm::ConversionRunner runner(processes, channel);
    QEventLoop loop;
    QObject::connect(&runner, &qm::ConversionRunner::finished, &loop, &QEventLoop::quit);
    // `items()` is called inside the timed loop, so building the item list counts as part of the
    // whole export.
    if (!runner.start(kind, converter, f.settings.publisherAddress, items())) {
      state.SkipWithError("the export did not start");
      return;
    }
    // Waits only if the run is still going. A `quit` sent before `exec` starts is lost, so an
    // export that finished inside `start` would leave the loop waiting forever.
    if (runner.running()) loop.exec();
    // Any failure text from the runner skips the benchmark and reports that text.
    if (!runner.failure().isEmpty()) state.SkipWithError(qPrintable(runner.failure()));
  }
}

// The converter alone, on the input the whole export gives it.
void RunBare(benchmark::State& state, const QString& tool, const QStringList& arguments) {
  const QString converter = qm::FindConverter(tool);
  if (converter.isEmpty()) {
    state.SkipWithError("the converter is not installed");
    return;
  }
  for (auto _ : state) {
    QProcess process;
    // Merged channels mean the converter's output and errors share a single buffer.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(converter, arguments);
    // Closing stdin means a converter that reads its input sees end of file at once.
    process.closeWriteChannel();
    // Waits up to 600000 ms, ten minutes. A timeout or a non-zero exit code counts as failure.
    if (!process.waitForFinished(600000) || process.exitCode() != 0) state.SkipWithError("the converter failed");
  }
}

void BM_PdfWholeExport_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  RunWhole(state, qm::ExportKind::Pdf, f.paths.wkhtmltopdf,
           [&f] { return qm::PdfItems({f.lesson}, qm::PdfForm::Bilingual, false, f.settings); });
}
// Real time, because the work runs in a child process and this process's CPU time would miss it.
// Three fixed iterations keep the slow converter runs short.
BENCHMARK(BM_PdfWholeExport_3000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PdfBareConverter_3000Lines(benchmark::State& state) {
  Fixture& f = Shared();
  const qm::CancelFlag cancel{false};
  QString error;
  // Writes the printable page once before timing, so the bare converter gets the same input the
  // whole export would produce.
  qm::WritePdfSource({f.lesson}, qm::PdfForm::Bilingual, f.paths.pdfShHtml, f.settings, cancel, &error);
  RunBare(state, f.paths.wkhtmltopdf,
          qm::PdfArguments(f.paths.pdfShHtml, f.paths.outputFolder + u"/bare.pdf"_s, f.settings.publisherAddress));
}
BENCHMARK(BM_PdfBareConverter_3000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Mp3WholeExport_WithCompanions(benchmark::State& state) {
  Fixture& f = Shared();
  RunWhole(state, qm::ExportKind::Mp3, f.paths.ffmpeg, [&f] { return qm::Mp3Items({f.medium}, f.settings); });
}
BENCHMARK(BM_Mp3WholeExport_WithCompanions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Mp3BareConverter(benchmark::State& state) {
  Fixture& f = Shared();
  RunBare(state, f.paths.ffmpeg, qm::Mp3Arguments(f.medium, f.paths.outputFolder + u"/bare.mp3"_s));
}
BENCHMARK(BM_Mp3BareConverter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the runner's processes and timers need one
  benchmark::Initialize(&argc, argv);
  // Unrecognized options end the program with status 1 before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
