// 使用带注释字幕 in the window: once the lesson's words are found, the
// annotated subtitles mark them in the lines and explain them.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "lexicon/UserStores.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LyricsWindow.h"
#include "player/SentenceLoop.h"
#include "study/WordList.h"
#include "study/WordListMode.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kCmdMarkedSubtitles = 33027;
constexpr int kCmdProgramSubtitleBoth = 2082;

class MarkedSubtitlesWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    sound_ = MakeLesson(folder_);
    video_ = MakeLesson(folder_, u"cartoon 1.mp4"_s);
    ASSERT_FALSE(sound_.isEmpty() || video_.isEmpty()) << "ffmpeg made no lesson";
    UserStores stores(folder_.paths());
    ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"morning\r\nclass\r\nplease\r\n"_s));
  }
  // Opens the lesson and waits for its words: the extraction starts once the
  // script is read, and its words are there when it ends.
  void OpenAndAnalyse(const QString& media) {
    ASSERT_TRUE(window_->lessonMode().OpenLesson(media));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return app_.VocabReady == 1 && !window_->wordListMode().words().foundWords().isEmpty(); },
        kRealComponentWaitMs));
  }
  const QString& ShownSubtitles() { return window_->lessonMode().player().lastSubtitleFile(); }

  QString sound_;
  QString video_;
};

TEST_F(MarkedSubtitlesWindowTest, TheLessonsWordsAreMarkedInItsLines) {
  OpenAndAnalyse(video_);
  const QString ass = app_.paths.mediaBothMeAss;
  QFile::remove(ass);
  ASSERT_TRUE(window_->router().run(kCmdMarkedSubtitles));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ass); }, kRealComponentWaitMs));
  QFile file(ass);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(u"Good {\\c&H0000BFFF&}{\\b1}morning{\\c&HFFFFFFFF&}{\\b0}, "
                            u"{\\c&H0000BFFF&}{\\b1}class{\\c&HFFFFFFFF&}{\\b0}.\\N同学们早上好。"_s))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"Sit down, {\\c&H0000BFFF&}{\\b1}please{\\c&HFFFFFFFF&}{\\b0}."_s));
  EXPECT_EQ(ShownSubtitles(), ass);
}

// 重播 opens the medium again: the annotated subtitles come back with it,
// until the pupil chooses other subtitles.
TEST_F(MarkedSubtitlesWindowTest, AReplayKeepsTheAnnotatedSubtitlesUntilOthersAreChosen) {
  OpenAndAnalyse(video_);
  ASSERT_TRUE(window_->router().run(kCmdMarkedSubtitles));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownSubtitles() == app_.paths.mediaBothMeAss; }, kRealComponentWaitMs));

  ASSERT_TRUE(window_->router().run(kCmdPlayerReplay));
  QTest::qWait(800);  // the subtitles are given again 300 ms after the medium
  EXPECT_EQ(ShownSubtitles(), app_.paths.mediaBothMeAss);

  ASSERT_TRUE(window_->router().run(kCmdProgramSubtitleBoth));
  EXPECT_NE(ShownSubtitles(), app_.paths.mediaBothMeAss);
  ASSERT_TRUE(window_->router().run(kCmdPlayerReplay));
  QTest::qWait(800);
  EXPECT_NE(ShownSubtitles(), app_.paths.mediaBothMeAss);
  window_->lessonMode().player().Stop();
}

// A sound lesson has no picture to draw the notes over: the pupil is told,
// instead of seeing nothing happen.
TEST_F(MarkedSubtitlesWindowTest, ASoundLessonSaysWhyItShowsNone) {
  OpenAndAnalyse(sound_);
  QFile::remove(app_.paths.mediaBothMeAss);
  window_->router().run(kCmdMarkedSubtitles);
  const QString told = u"带注释字幕显示在视频画面上，声音课件没有画面，不能显示。"_s;
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->noticeWindow().renderer().text() == told; }, kRealComponentWaitMs))
      << window_->noticeWindow().renderer().text().toStdString();
  EXPECT_FALSE(QFile::exists(app_.paths.mediaBothMeAss));
  window_->lessonMode().player().Stop();
}

}  // namespace
}  // namespace qm::test
