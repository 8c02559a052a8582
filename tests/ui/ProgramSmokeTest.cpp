// The real program on a virtual X display: it starts on a test program
// folder, shows its window, saves a screenshot and quits cleanly. And two
// programs over one folder: a later start hands its lesson to the running
// one and ends, leaving the pupil's files alone.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "LessonFixture.h"
#include "ScreenDetail.h"
#include "TestProgramFolder.h"
#include "TestSwf.h"
#include "Waits.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Runs the program on a virtual display with the arguments; the exit code,
// or -1 when it did not quit.
int RunProgram(const TestProgramFolder& folder, const QTemporaryDir& scratch, const QStringList& arguments,
               const QStringList& unset = {}) {
  const QString xvfbRun = QStandardPaths::findExecutable(u"xvfb-run"_s);
  EXPECT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is installed by scripts/setup.sh";
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(u"QT_QPA_PLATFORM"_s);
  env.insert(u"XDG_DATA_HOME"_s, scratch.filePath(u"xdg"_s));
  env.insert(u"XDG_CONFIG_HOME"_s, scratch.filePath(u"config"_s));
  env.insert(u"QM_VLC_OPTIONS"_s, u"--aout=adummy --vout=dummy"_s);
  for (const QString& name : unset) env.remove(name);
  program.setProcessEnvironment(env);
  program.start(xvfbRun, QStringList{u"-a"_s, u"-s"_s, u"-screen 0 1280x800x24"_s,
                                     QStringLiteral(QM_TOOLS_DIR "/QMSchoolEnglish"), u"--data-dir"_s, folder.path()} +
                             arguments);
  if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) return -1;
  if (program.exitCode() != 0) ADD_FAILURE() << program.readAllStandardError().toStdString();
  return program.exitCode();
}

TEST(ProgramSmokeTest, StartsShowsRibbonAndStatusLineAndQuits) {
  TestProgramFolder folder;
  QTemporaryDir scratch;
  const QString shot = scratch.filePath(u"main.png"_s);
  ASSERT_EQ(RunProgram(folder, scratch, {u"--quit-after"_s, u"1800"_s, u"--screenshot"_s, shot}), 0);

  const QImage image(shot);
  ASSERT_FALSE(image.isNull()) << "no screenshot";
  EXPECT_EQ(image.size(), QSize(1280, 800)) << "the window fills the screen";
  const int h = image.height();
  EXPECT_TRUE(BandHasDetail(image, 0, 100)) << "the ribbon's tabs and panels";
  EXPECT_TRUE(BandHasDetail(image, h - 24, h)) << "the status line";
  // The launcher was written where the desktop finds it.
  EXPECT_TRUE(QFileInfo::exists(scratch.filePath(u"xdg/applications/qmschoolenglish.desktop"_s)));
  // A demonstration run that changed no setting writes none (it may run
  // beside the pupil's program).
  EXPECT_FALSE(QFileInfo::exists(folder.file(u"AppData/UserData/UI.data"_s)));
}

TEST(ProgramSmokeTest, OpensASoundOrVideoLessonFromTheCommandLineAndHighlightsALine) {
  for (const QString& name : {u"lesson1.mp3"_s, u"cartoon 1.mp4"_s}) {
    SCOPED_TRACE(name.toStdString());
    TestProgramFolder folder;
    QTemporaryDir scratch;
    const QString media = MakeLesson(folder, name);
    ASSERT_FALSE(media.isEmpty());
    const QString shot = scratch.filePath(u"lesson.png"_s);
    ASSERT_EQ(RunProgram(folder, scratch, {u"--open"_s, media, u"--quit-after"_s, u"3000"_s, u"--screenshot"_s, shot}),
              0);

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // The current line is drawn in the highlight green, in the lesson text
    // (the right part of the page).
    int green = 0;
    for (int y = 100; y < image.height() - 30; ++y)
      for (int x = image.width() / 4; x < image.width(); ++x)
        if (Distance(image.pixel(x, y), qRgb(0x00, 0xCD, 0x00)) < 90) ++green;
    EXPECT_GT(green, 30) << "no highlighted line";
  }
}

// A Flash lesson starts the browser engine. Run by the superuser (as the
// tests run in CI) with nothing said about the engine's sandbox, which
// refuses root, the program still shows the lesson and quits cleanly.
TEST(ProgramSmokeTest, AFlashLessonStartsTheBrowserEngineAlsoForTheSuperuser) {
  TestProgramFolder folder;
  QTemporaryDir scratch;
  const QString movie = folder.write(u"我的资料库/flash.swf"_s, TinySwf());
  const QString shot = scratch.filePath(u"flash.png"_s);
  ASSERT_EQ(RunProgram(folder, scratch, {u"--open"_s, movie, u"--quit-after"_s, u"4000"_s, u"--screenshot"_s, shot},
                       {u"QTWEBENGINE_DISABLE_SANDBOX"_s}),
            0);
  EXPECT_FALSE(QImage(shot).isNull());
}

TEST(ProgramSmokeTest, WordListFromAFileOnTheStudyPage) {
  TestProgramFolder folder;
  QTemporaryDir scratch;
  const QString words = folder.write(u"words.txt"_s, Cp936(u"apple\r\nbanana\r\nlook at\r\n"_s));
  const QString shot = scratch.filePath(u"words.png"_s);
  ASSERT_EQ(RunProgram(folder, scratch,
                       {u"--word-list"_s, words, u"--mode"_s, u"3"_s, u"--quit-after"_s, u"2500"_s, u"--screenshot"_s, shot}),
            0);
  const QImage image(shot);
  ASSERT_FALSE(image.isNull());
  // The first row is selected and loaded: the pages' selection green fills
  // it on the left of the page.
  int selected = 0;
  for (int y = 100; y < image.height() / 2; ++y)
    for (int x = 0; x < image.width() / 5; ++x)
      if (Distance(image.pixel(x, y), qRgb(0x00, 0xCD, 0x00)) < 60) ++selected;
  EXPECT_GT(selected, 200) << "no selected row in the word list";
}

// Starts the program on the offscreen platform, without waiting for it. Its
// output goes to the test's, so that no pipe fills while the test polls.
void StartOffscreen(QProcess& program, const TestProgramFolder& folder, const QTemporaryDir& scratch,
                    const QStringList& arguments) {
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  env.insert(u"XDG_DATA_HOME"_s, scratch.filePath(u"xdg"_s));
  env.insert(u"XDG_CONFIG_HOME"_s, scratch.filePath(u"config"_s));
  env.insert(u"QM_VLC_OPTIONS"_s, u"--aout=adummy --vout=dummy"_s);
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(QM_TOOLS_DIR "/QMSchoolEnglish"), QStringList{u"--data-dir"_s, folder.path()} + arguments);
}

// Polls until the condition holds or the wait for a real component is over.
template <class Condition>
bool WaitFor(Condition condition) {
  const QDeadlineTimer deadline(kRealComponentWaitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

TEST(ProgramSmokeTest, ALaterStartHandsItsLessonToTheRunningProgramAndLeavesItsFiles) {
  TestProgramFolder folder;
  QTemporaryDir scratch;
  const QString media = MakeLesson(folder);
  ASSERT_FALSE(media.isEmpty());
  QProcess first;
  StartOffscreen(first, folder, scratch, {});
  ASSERT_TRUE(first.waitForStarted(kRealComponentWaitMs));
  // It runs once it holds the lock of the folder.
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(folder.file(u"AppData/UserData/instance.lock"_s)); }));
  const QString recording = folder.write(u"AppData/Temp/record.wav"_s, "RIFF the pupil's recording");
  const QString converted = folder.file(u"AppData/Common/convertedscript.data"_s);
  ASSERT_FALSE(QFileInfo::exists(converted)) << "no lesson open yet";

  QProcess later;
  StartOffscreen(later, folder, scratch, {u"--open"_s, media});
  ASSERT_TRUE(later.waitForFinished(kRealComponentWaitMs));
  EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(later.exitCode(), 0);
  EXPECT_TRUE(QFileInfo::exists(recording)) << "the later start emptied the temporary folder";
  // The running program opened the lesson: it read its subtitle file.
  EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(converted); }));

  // A demonstration run beside it claims nothing and deletes nothing.
  const QString shot = scratch.filePath(u"beside.png"_s);
  QProcess demonstration;
  StartOffscreen(demonstration, folder, scratch, {u"--quit-after"_s, u"300"_s, u"--screenshot"_s, shot});
  ASSERT_TRUE(demonstration.waitForFinished(2 * kRealComponentWaitMs));
  EXPECT_EQ(demonstration.exitCode(), 0);
  EXPECT_TRUE(QFileInfo::exists(shot));
  EXPECT_TRUE(QFileInfo::exists(recording)) << "the demonstration run emptied the temporary folder";

  EXPECT_FALSE(first.waitForFinished(0)) << "the running program goes on";
  first.kill();
  first.waitForFinished(kRealComponentWaitMs);
}

}  // namespace
}  // namespace qm::test
