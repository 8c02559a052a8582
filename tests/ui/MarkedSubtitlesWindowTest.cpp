// 使用带注释字幕 in the window: once the lesson's words are found, the
// annotated subtitles mark them in the lines and explain them.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "lexicon/UserStores.h"
#include "player/LessonMode.h"
#include "study/WordList.h"
#include "study/WordListMode.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class MarkedSubtitlesWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    UserStores stores(folder_.paths());
    ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"morning\r\nclass\r\nplease\r\n"_s));
  }
  QString media_;
};

TEST_F(MarkedSubtitlesWindowTest, TheLessonsWordsAreMarkedInItsLines) {
  constexpr int kCmdMarkedSubtitles = 33027;
  ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
  // The extraction starts once the script is read; its words are there when it ends.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return app_.VocabReady == 1 && !window_->wordListMode().words().foundWords().isEmpty(); },
      kRealComponentWaitMs));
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
}

}  // namespace
}  // namespace qm::test
