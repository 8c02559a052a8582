// The converter tasks with the real ffmpeg and wkhtmltopdf, and with a
// stand-in converter (a small script in the tool folder) where a test needs
// one that is slow or fails.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>

#include "ExportFixtures.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "export/ConversionRunner.h"
#include "export/Converters.h"
#include "export/LessonExport.h"
#include "platform/ProcessRegistry.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// The length of a medium as ffprobe reads it, in seconds; -1 when unknown.
double MediaSeconds(const QString& path) {
  QProcess probe;
  probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s, u"-of"_s,
                              u"default=noprint_wrappers=1:nokey=1"_s, path});
  if (!probe.waitForFinished(kRealComponentWaitMs) || probe.exitCode() != 0) return -1;
  bool ok = false;
  const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
  return ok ? seconds : -1;
}

// Files whose names start with the temporary mark, under folder.
QStringList TemporaryFiles(const QString& folder) {
  return QDir(folder).entryList({u".~*"_s}, QDir::Files | QDir::Hidden);
}

class ConversionRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = folder_.file(u"QMOutputFiles"_s);
    settings_.outputFolder = output_;
    settings_.publisherAddress = u"https://qm.example"_s;
    settings_.pdfSourcePath = folder_.paths().pdfShHtml;
    settings_.playerTemplate = folder_.write(u"AppData/Common/HtmlForMedia.html"_s, "TempLrcScriptArr\n");
    settings_.env = folder_.env();
  }

  // A stand-in converter in the tool folder: it writes a few bytes to its
  // last argument (the output), then runs tail (a shell command line).
  QString StandIn(const QString& name, const QString& tail) {
    const QString path = folder_.write(u"AppData/Tools/"_s + name,
                                       (u"#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\n"_s + tail + u'\n')
                                           .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
  }

  ConversionItem PlainItem(const QString& name) {
    ConversionItem item;
    item.source = folder_.write(u"lessons/"_s + name + u".wav"_s, "RIFF");
    item.output = output_ + u'/' + name + u".out"_s;
    return item;
  }

  QString NoticeText() {
    const std::optional<Notice> notice = folder_.channel().PeekNotice();
    return notice ? notice->text : QString();
  }

  TestProgramFolder folder_;
  QString output_;
  LessonExportSettings settings_;
  ProcessRegistry processes_;
};

// Ffmpeg must be installed for this test: it converts two real tone files, 1.5 s and 2.3 s long,
// the second at 44100 Hz. It checks that the runner produces an MP3 for each, with each file as
// long as its source.
TEST_F(ConversionRunnerTest, FfmpegMakesMp3sOfTheSourcesLengthOneAfterTheOther) {
  const QString ffmpeg = FindConverter(folder_.paths().ffmpeg);
  ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is not installed (scripts/setup.sh installs it)";
  const QString first = folder_.file(u"lessons/第一课 Hello.wav"_s);
  const QString second = folder_.file(u"lessons/Unit 2.wav"_s);
  ASSERT_TRUE(WriteToneWav(first, 1.5));
  ASSERT_TRUE(WriteToneWav(second, 2.3, 44100));

  // The runner registers its processes with processes_ and posts its notices to the folder's
  // channel. Those two objects are how the tests see what it started and what it told the pupil.
  ConversionRunner runner(processes_, folder_.channel());
  bool done = false;
  // The finished signal carries whether the whole export succeeded. Done therefore stays false if
  // the signal never comes or reports failure.
  QObject::connect(&runner, &ConversionRunner::finished, [&](bool ok) { done = ok; });
  ASSERT_TRUE(runner.start(ExportKind::Mp3, ffmpeg, QString(), Mp3Items({first, second}, settings_)));
  // Start returns with the export already marked as running, before any event has been processed.
  EXPECT_TRUE(runner.mp3Running());
  // The conversions move forward only while events are processed, so the test spins the event loop
  // until the runner goes idle.
  ASSERT_TRUE(RunEventsUntil([&] { return !runner.running(); }));
  ASSERT_TRUE(done) << runner.failure().toStdString();
  // Output names come from the source names with each space turned into a dot and the extension
  // replaced. For example, "第一课 Hello.wav" becomes "第一课.Hello.mp3" and "Unit 2.wav" becomes
  // "Unit.2.mp3", in the order the sources were given.
  const QStringList expected = {output_ + u"/第一课.Hello.mp3"_s, output_ + u"/Unit.2.mp3"_s};
  EXPECT_EQ(runner.outputs(), expected);
  // The 0.1 s tolerance absorbs the small padding an MP3 encoder adds around the audio.
  EXPECT_NEAR(MediaSeconds(expected[0]), 1.5, 0.1);
  EXPECT_NEAR(MediaSeconds(expected[1]), 2.3, 0.1);
  EXPECT_EQ(TemporaryFiles(output_), QStringList());
  EXPECT_EQ(NoticeText(), u"MP3文件已经全部生成！"_s);
}

TEST_F(ConversionRunnerTest, WkhtmltopdfPrintsABilingualLessonInOrder) {
  // Wkhtmltopdf must be installed for this test, and pdftotext is needed to read the printed text
  // back. Both are checked before any work so a missing tool gives a clear message.
  const QString printer = FindConverter(folder_.paths().wkhtmltopdf);
  ASSERT_FALSE(printer.isEmpty()) << "wkhtmltopdf is not installed (scripts/setup.sh installs it)";
  ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) << "poppler-utils is not installed";
  // A small stylesheet is placed where the generated HTML links "./style-PDF.css", so the printer
  // finds it next to the page.
  folder_.write(u"AppData/Common/style-PDF.css"_s, "td.chn { color: #444444; }\n");
  const QString lesson = folder_.write(
      u"lessons/Unit 1.srt"_s,
      u"1\r\n00:00:01,000 --> 00:00:02,000\r\nGood morning, Miss Li.\r\n李老师，早上好。\r\n\r\n"
      u"2\r\n00:00:03,000 --> 00:00:04,000\r\nHow are you today?\r\n你今天好吗？\r\n\r\n"_s.toUtf8());

  ConversionRunner runner(processes_, folder_.channel());
  ASSERT_TRUE(runner.start(ExportKind::Pdf, printer, settings_.publisherAddress,
                           PdfItems({lesson}, PdfForm::Bilingual, false, settings_)));
  EXPECT_TRUE(runner.pdfRunning());
  ASSERT_TRUE(RunEventsUntil([&] { return !runner.running(); }));
  // A bilingual PDF takes the ".EngChn.pdf" ending after the same space-to-dot renaming, so "Unit
  // 1.srt" becomes "Unit.1.EngChn.pdf".
  const QString pdf = output_ + u"/Unit.1.EngChn.pdf"_s;
  ASSERT_EQ(runner.outputs(), QStringList{pdf}) << runner.failure().toStdString();

  QProcess text;
  // The layout keeps each row's two cells on one line; the font's map gives
  // some characters as their Kangxi radical forms, which NFKC folds back.
  text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  ASSERT_TRUE(text.waitForFinished(kRealComponentWaitMs));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  qsizetype at = 0;
  for (const QString& expected : {u"Good morning, Miss Li."_s, u"李老师，早上好。"_s, u"How are you today?"_s,
                                  u"你今天好吗？"_s}) {
    // The search for each line starts where the previous one was found. A line that was printed
    // out of order is therefore not found, and EXPECT_GE fails, because indexOf returns -1.
    const qsizetype found = printed.indexOf(expected.normalized(QString::NormalizationForm_KC), at);
    EXPECT_GE(found, at) << expected.toStdString() << " missing or out of order in:\n" << printed.toStdString();
    // The position moves on only when a line was found, so one missing line does not make every
    // later line look missing too.
    if (found >= 0) at = found;
  }
  EXPECT_EQ(NoticeText(), u"PDF文件已经全部生成！"_s);
}

TEST_F(ConversionRunnerTest, CancelInTheMiddleRemovesThePartialFile) {
  // The script writes to the temporary output and then sleeps for a minute. This keeps the first
  // item in progress until the runner kills it.
  const QString converter = StandIn(u"ffmpeg"_s, u"exec sleep 60"_s);
  ConversionRunner runner(processes_, folder_.channel());
  bool finished = false;
  bool done = true;
  QObject::connect(&runner, &ConversionRunner::finished, [&](bool ok) { finished = true; done = ok; });
  const ConversionItem item = PlainItem(u"slow"_s);
  // The converter writes to this temporary name, not to item.output. Only a successful conversion
  // would produce the final name.
  const QString partial = ConversionRunner::TemporaryOutput(item.output);
  ASSERT_TRUE(runner.start(ExportKind::Mp3, converter, QString(), {item, PlainItem(u"never"_s)}));
  // The script writes "partial", 7 bytes, so a size above zero proves the converter started
  // writing. In the progress notice below, 7 bytes rounds to "0.00M".
  ASSERT_TRUE(RunEventsUntil([&] { return QFileInfo(partial).size() > 0; })) << "the converter never began writing";
  // Every second the pupil sees how far the item has come.
  EXPECT_TRUE(RunEventsUntil([&] { return NoticeText().startsWith(u"正在输出第1个,共2个。已获取:0.00M数据，"_s); }))
      << NoticeText().toStdString();
  // Only the first item's converter runs; the second item, "never", has not been started.
  EXPECT_EQ(processes_.runningCount(), 1);

  // Cancel finishes synchronously: the finished(false) signal, the removal of the temporary file
  // and the cancel notice are all in place when it returns, before any more events run.
  EXPECT_TRUE(runner.cancel());
  EXPECT_TRUE(finished);
  EXPECT_FALSE(done);
  EXPECT_FALSE(runner.running());
  EXPECT_FALSE(QFileInfo::exists(partial));
  EXPECT_FALSE(QFileInfo::exists(item.output));
  EXPECT_EQ(processes_.runningCount(), 0);
  EXPECT_EQ(NoticeText(), u"已经取消"_s);
  // Once the runner is idle, cancel reports false and changes nothing.
  EXPECT_FALSE(runner.cancel()) << "nothing left to cancel";
}

TEST_F(ConversionRunnerTest, AConverterThatFailsLeavesNoFileUnderAnyName) {
  for (const ExportKind kind : {ExportKind::Mp3, ExportKind::Pdf}) {
    const QString name = kind == ExportKind::Mp3 ? u"ffmpeg"_s : u"wkhtmltopdf"_s;
    SCOPED_TRACE(name.toStdString());
    // The script writes its partial output and an error line to stderr, then exits with code 3.
    // The runner must clean up a file it did not produce.
    const QString converter = StandIn(name, u"echo 'No space left on device' >&2\nexit 3"_s);
    ConversionRunner runner(processes_, folder_.channel());
    const ConversionItem item = PlainItem(u"broken"_s);
    // Both kinds are started on the same "broken" item in turn. Each new runner would fail the
    // TemporaryFiles check if the previous run had left a file behind.
    ASSERT_TRUE(runner.start(kind, converter, QString(), {item}));
    ASSERT_TRUE(RunEventsUntil([&] { return !runner.running(); }));
    EXPECT_TRUE(runner.outputs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(item.output));
    EXPECT_EQ(TemporaryFiles(output_), QStringList());
    // The notice names the kind through KindName and reports the exit code, while the converter's
    // stderr text goes only into failure().
    EXPECT_EQ(NoticeText(), u"导出"_s + ConversionRunner::KindName(kind) + u"文件失败！\n转换程序出错退出(退出码3)。"_s);
    EXPECT_TRUE(runner.failure().contains(u"No space left on device"_s)) << runner.failure().toStdString();
  }
}

TEST_F(ConversionRunnerTest, Mp3AndPdfExportsNeverRunAtOnce) {
  struct Case {
    ExportKind running;
    ExportKind refused;
    QString notice;
  };
  // In every case the refusal notice names the kind that is running, not the kind that was
  // refused, including when both kinds are the same.
  const Case cases[] = {
      {ExportKind::Mp3, ExportKind::Pdf, u"有媒体转换任务正在进行中。"_s},
      {ExportKind::Pdf, ExportKind::Mp3, u"有PDF转换任务正在进行中。"_s},
      {ExportKind::Mp3, ExportKind::Mp3, u"有媒体转换任务正在进行中。"_s},
      {ExportKind::Pdf, ExportKind::Pdf, u"有PDF转换任务正在进行中。"_s},
  };
  // The same script serves as the converter for both kinds, because start does not check the
  // converter's name against the kind.
  const QString converter = StandIn(u"ffmpeg"_s, u"exec sleep 60"_s);
  for (const Case& c : cases) {
    ConversionRunner runner(processes_, folder_.channel());
    ASSERT_TRUE(runner.start(c.running, converter, QString(), {PlainItem(u"first"_s)}));
    EXPECT_FALSE(runner.CheckIdle());
    EXPECT_EQ(NoticeText(), c.notice);
    // The notice from CheckIdle is taken off the channel first. This proves that the refused start
    // posts the same notice again on its own.
    folder_.channel().TakeNotice();
    EXPECT_FALSE(runner.start(c.refused, converter, QString(), {PlainItem(u"second"_s)}));
    EXPECT_EQ(NoticeText(), c.notice);
    EXPECT_EQ(c.running == ExportKind::Mp3, runner.mp3Running());
    EXPECT_EQ(c.running == ExportKind::Pdf, runner.pdfRunning());
    // Processes_ is shared by every iteration. The count is back to 1 here only because the cancel
    // at the end of the previous iteration stopped its converter.
    EXPECT_EQ(processes_.runningCount(), 1) << "the refused export started nothing";
    runner.cancel();
    EXPECT_TRUE(runner.CheckIdle());
  }
}

TEST_F(ConversionRunnerTest, ConvertersComeFromTheToolFolderFirstThenPath) {
  const QString tool = StandIn(u"ffmpeg"_s, u"exit 0"_s);
  // An executable file in the tool folder is returned as given, without looking in PATH.
  EXPECT_EQ(FindConverter(tool), tool);
  // Removing execute permission makes FindConverter fall back to a PATH search for the file's base
  // name. Its result is compared with findExecutable, whatever that finds, or an empty string.
  QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(FindConverter(tool), QStandardPaths::findExecutable(u"ffmpeg"_s)) << "a file that cannot run is passed by";

  const QByteArray path = qgetenv("PATH");
  const QTemporaryDir emptyDir;
  // PATH is pointed at an empty directory so the search for wkhtmltopdf cannot succeed. It is
  // restored right after the call so the rest of the test and later tests see the real PATH.
  qputenv("PATH", QFile::encodeName(emptyDir.path()));
  const QString missing = FindConverter(folder_.file(u"AppData/Tools/wkhtmltopdf"_s));
  qputenv("PATH", path);
  EXPECT_EQ(missing, QString());

  ConversionRunner runner(processes_, folder_.channel());
  // An empty converter path makes start refuse a PDF export. The refusal notice names wkhtmltopdf,
  // which comes from the kind, not from the path.
  EXPECT_FALSE(runner.start(ExportKind::Pdf, missing, QString(), {PlainItem(u"x"_s)}));
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(NoticeText(), u"没有找到转换程序wkhtmltopdf，不能导出PDF文件！\n请安装wkhtmltopdf。"_s);
}

TEST_F(ConversionRunnerTest, AnOutputFolderThatCannotBeMadeIsRefused) {
  const QString converter = StandIn(u"ffmpeg"_s, u"exit 0"_s);
  ConversionItem item = PlainItem(u"x"_s);
  // "A-file" is an ordinary file, so no folder can be made beneath it. The runner takes the folder
  // to create from the item's output path, here the parent of x.mp3.
  const QString blocked = folder_.write(u"a-file"_s, "x") + u"/QMOutputFiles"_s;
  item.output = blocked + u"/x.mp3"_s;
  ConversionRunner runner(processes_, folder_.channel());
  // Start fails while creating the folder, before any converter process is launched.
  EXPECT_FALSE(runner.start(ExportKind::Mp3, converter, QString(), {item}));
  EXPECT_EQ(NoticeText(), u"创建目录["_s + blocked + u"]失败！\n请手动创建目录。"_s);
  EXPECT_EQ(processes_.runningCount(), 0);
}

TEST_F(ConversionRunnerTest, AnMp3LessonIsCopiedWithItsCompanions) {
  // The source is already an MP3, and its content is not real audio. Because it is copied byte for
  // byte, a converter would fail on it.
  const QString lesson = folder_.write(u"lessons/Song 1.mp3"_s, "ID3 not a real mp3");
  folder_.write(u"lessons/Song 1.srt"_s, "1\r\n00:00:01,000 --> 00:00:02,000\r\nSing.\r\n\r\n");
  ConversionRunner runner(processes_, folder_.channel());
  // No converter at all: nothing goes through one.
  ASSERT_TRUE(runner.start(ExportKind::Mp3, QString(), QString(), Mp3Items({lesson}, settings_)));
  ASSERT_TRUE(RunEventsUntil([&] { return !runner.running(); }));
  EXPECT_EQ(runner.outputs(), QStringList{output_ + u"/Song.1.mp3"_s}) << runner.failure().toStdString();
  EXPECT_EQ(ReadAll(output_ + u"/Song.1.mp3"_s), "ID3 not a real mp3");
  // The subtitle file next to the lesson produces the .lrc and player-page companions. The page
  // takes the ".Eng.html" name, the form PlayerPagePath gives when the export is English only.
  EXPECT_TRUE(QFileInfo::exists(output_ + u"/Song.1.lrc"_s));
  EXPECT_TRUE(QFileInfo::exists(output_ + u"/Song.1.Eng.html"_s));
}

}  // namespace
}  // namespace qm::test
