// "最近使用的文档": the list of lessons opened last, kept across starts.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "frame/FrameController.h"
#include "frame/RecentLessons.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

using test::ReadAll;

// Note answers true only when the list changes. A path already at the front, or an empty string,
// gives false, and noting an older path again moves it to the front. The list is then flooded past
// kMaxEntries to check that it is cut from the oldest end.
TEST(RecentLessonsTest, NewestFirstOnceEachAndCutToItsLength) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"UserData/RecentFiles.data"_s);
  RecentLessons recent(file);
  recent.Load();
  // The UserData folder does not exist yet, so Load finds no file and leaves the list empty
  // instead of failing.
  EXPECT_TRUE(recent.paths().isEmpty()) << "no file yet";

  EXPECT_TRUE(recent.Note(u"/l/一.mp3"_s));
  EXPECT_TRUE(recent.Note(u"/l/two.mp4"_s));
  EXPECT_FALSE(recent.Note(u"/l/two.mp4"_s)) << "already on top";
  EXPECT_FALSE(recent.Note(QString()));
  EXPECT_TRUE(recent.Note(u"/l/一.mp3"_s)) << "moves to the top";
  EXPECT_EQ(recent.paths(), (QStringList{u"/l/一.mp3"_s, u"/l/two.mp4"_s}));
  // The file is checked right after Note, with no save call. It holds one path per line, newest
  // first, with a trailing newline, and the Chinese name is stored as UTF-8 bytes.
  EXPECT_EQ(ReadAll(file), u"/l/一.mp3\n/l/two.mp4\n"_s.toUtf8()) << "written at once, as UTF-8";

  // The loop adds kMaxEntries + 3 new paths, so the two earlier entries and the oldest new ones
  // fall off. The last one added, number kMaxEntries + 2, ends up in front.
  for (int i = 0; i < RecentLessons::kMaxEntries + 3; ++i) recent.Note(u"/l/%1.mp3"_s.arg(i));
  ASSERT_EQ(recent.paths().size(), RecentLessons::kMaxEntries);
  EXPECT_EQ(recent.paths().front(), u"/l/%1.mp3"_s.arg(RecentLessons::kMaxEntries + 2));

  // Forget reports whether the path was in the list. An unknown path gives false.
  EXPECT_TRUE(recent.Forget(u"/l/%1.mp3"_s.arg(RecentLessons::kMaxEntries + 2)));
  EXPECT_FALSE(recent.Forget(u"/l/none.mp3"_s));

  // The next start reads what the last one left, and no temporary file stays.
  RecentLessons next(file);
  // A second instance reading the same file sees the list as Forget left it, so Forget writes the
  // file too.
  next.Load();
  EXPECT_EQ(next.paths(), recent.paths());
  // After all these writes, the folder holds nothing but the list file itself.
  EXPECT_EQ(QDir(dir.filePath(u"UserData"_s)).entryList(QDir::Files), QStringList{u"RecentFiles.data"_s});
}

TEST(RecentLessonsTest, AHandEditedFileIsReadWithoutBlanksOrRepeats) {
  QTemporaryDir dir;
  const QString file = dir.filePath(u"RecentFiles.data"_s);
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // This is hand-edited content with a leading blank line, a CRLF ending, a whitespace-only line
  // and a repeat of /a.mp3. The expected result keeps the first /a.mp3 and drops the \r, the
  // blanks and the later repeat.
  out.write("\n/a.mp3\r\n  \n/b.mp3\n/a.mp3\n");
  out.close();
  RecentLessons recent(file);
  recent.Load();
  EXPECT_EQ(recent.paths(), (QStringList{u"/a.mp3"_s, u"/b.mp3"_s}));
}

TEST(RecentLessonsTest, WithoutAFileTheListStaysInMemoryAndNothingIsWrittenElsewhere) {
  QTemporaryDir cwd;
  const QString before = QDir::currentPath();
  // The working folder is switched to an empty temporary one, so any write through a relative path
  // would show up there.
  ASSERT_TRUE(QDir::setCurrent(cwd.path()));
  // An empty file name means the list is kept in memory only, yet Note still reports the change.
  RecentLessons recent{QString()};
  EXPECT_TRUE(recent.Note(u"/a.mp3"_s));
  EXPECT_EQ(recent.paths(), QStringList{u"/a.mp3"_s});
  EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
      << "a frame without a user folder wrote into the working folder";
  // The previous working folder is restored so later tests run where they expect.
  QDir::setCurrent(before);
}

class RecentLessonsFrameTest : public ::testing::Test {
 protected:
  RecentLessonsFrameTest() {
    // The program folder also serves as the data and output root. folder.path() is joined to names
    // without adding a separator.
    app.RunStartupDataStep(folder.path(), folder.path() + u"QMOutputFiles"_s);
    // The handler reaches frame through this. ManualTimerHost fires only on advance, so frame is
    // set before any timer runs.
    timers.setHandler([this](int id) { frame->OnTimer(id); });
    frame = std::make_unique<FrameController>(app, timers, view);
    frame->players.lesson = &lesson;
    frame->Start();
    // Five virtual seconds run both start-up steps. The recorded calls are then dropped so each
    // test sees only its own.
    timers.advance(5000);  // both start-up steps: the display runs
    view.calls.clear();
  }

  // Lesson creates an empty file, because the frame checks whether a lesson file exists before
  // opening it.
  QString Lesson(const QString& name) {
    const QString path = folder.path() + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  test::TestProgramFolder folder;
  CZAZedIzApp app;
  ManualTimerHost timers;
  test::RecordingView view;
  test::FakeMediaPlayer lesson;
  std::unique_ptr<FrameController> frame;
};

// The frame picks up app.currentMediaPath on its 300 ms steps. An empty path (a word list) adds
// nothing, and the same path seen twice produces no second ShowRecentFiles. That leaves two calls,
// the second listing second|first, newest first.
TEST_F(RecentLessonsFrameTest, TheLessonPagesMediumIsNotedAndKeptForTheNextStart) {
  const QString first = Lesson(u"first.mp3"_s);
  const QString second = Lesson(u"second.mp3"_s);
  app.currentMediaPath = first;
  timers.advance(300);
  app.currentMediaPath.clear();  // the pupil works on a word list
  timers.advance(300);
  app.currentMediaPath = second;
  timers.advance(300);
  timers.advance(300);
  EXPECT_EQ(view.starting(u"ShowRecentFiles"_s),
            (std::vector<QString>{u"ShowRecentFiles "_s + first, u"ShowRecentFiles "_s + second + u'|' + first}));

  test::RecordingView nextView;
  // A new controller on the same app loads the list the first one saved under the user data root.
  FrameController next(app, timers, nextView);
  EXPECT_EQ(next.recentLessons().paths(), (QStringList{second, first}));
  EXPECT_TRUE(QFile::exists(app.paths.userDataRoot + u"AppData/UserData/RecentFiles.data"_s));
}

TEST_F(RecentLessonsFrameTest, AChosenEntryOpensThroughTheLessonPageOrIsDroppedWhenItsFileIsGone) {
  const QString kept = Lesson(u"kept.mp3"_s);
  const QString gone = Lesson(u"gone.mp3"_s);
  // gone is noted before kept, so kept is the newest entry.
  for (const QString& path : {gone, kept}) {
    app.currentMediaPath = path;
    timers.advance(300);
  }
  QStringList opened;
  // openLesson is replaced so the test records which path the lesson page would open, without
  // opening it.
  frame->openLesson = [&](const QString& path) {
    opened.append(path);
    return true;
  };
  EXPECT_TRUE(frame->OpenRecentLesson(kept));
  EXPECT_EQ(opened, QStringList{kept});

  ASSERT_TRUE(QFile::remove(gone));
  view.calls.clear();
  // With its file removed, the entry is refused. The hook is not called, the entry is dropped from
  // the shown list, and the notice names the file by its file name only.
  EXPECT_FALSE(frame->OpenRecentLesson(gone));
  EXPECT_EQ(opened, QStringList{kept}) << "nothing opened";
  EXPECT_EQ(view.calls, std::vector<QString>{u"ShowRecentFiles "_s + kept});
  const std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"文件不存在：gone.mp3"_s);
}

}  // namespace
}  // namespace qm
