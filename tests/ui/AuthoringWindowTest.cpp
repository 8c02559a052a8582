// 制作字幕 in the window: the lesson menu's command opens the page on the
// chosen lesson's text, the real player plays it, a stamp times a line, and
// the exported LRC is what the lesson page then plays by (the round trip).

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "frame/ModePages.h"
#include "player/AuthoringPage.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class AuthoringWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    // A plain text to time instead of the made subtitle.
    QFile::remove(folder_.file(u"我的资料库/第一课 问候/lesson1.srt"_s));
    folder_.write(u"我的资料库/第一课 问候/lesson1.txt"_s,
                  Cp936(u"Good morning, class.\r\n同学们早上好。\r\nSit down, please.\r\n请坐。\r\n"_s));
  }
  QString media_;
};

TEST_F(AuthoringWindowTest, ALineTimedHereIsPlayedByTheLessonPage) {
  ASSERT_NE(window_->lessonMode().page()->RevealPath(media_), nullptr);
  ASSERT_TRUE(window_->router().run(kCmdMakeSubtitles));
  EXPECT_EQ(app_.AppMode, 8);
  AuthoringPage& page = window_->authoringPage();
  ASSERT_EQ(page.list()->rowCount(), 2);
  EXPECT_EQ(page.list()->item(1, 1)->text(), u"Sit down, please."_s);
  EXPECT_EQ(page.list()->item(1, 2)->text(), u"请坐。"_s);

  page.button(u"播放/暂停"_s)->click();
  ScriptAuthoring& authoring = page.authoring();
  ASSERT_TRUE(QTest::qWaitFor([&] { return authoring.startTimes().size() == 2 && page.isVisible(); }, 1000));
  // The real player runs; stamp the end of the first line a moment in.
  QTest::qWait(1500);
  page.button(u"更新结束时间"_s)->click();
  const qint32 stamped = authoring.startTimes()[1];
  EXPECT_GT(stamped, 0) << "the playing time";
  EXPECT_EQ(page.list()->item(1, 0)->text(), QString::number(stamped));
  EXPECT_EQ(authoring.selectedLine(), 1);

  page.button(u"导出字幕"_s)->click();
  const QString lrc = folder_.file(u"我的资料库/第一课 问候/lesson1.lrc"_s);
  ASSERT_TRUE(QFile::exists(lrc));

  // The lesson page plays the lesson by the new LRC.
  ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_.playScript.count() == 2; }, kRealComponentWaitMs));
  EXPECT_EQ(app_.playScript.starttime(1), stamped / 10 * 10) << "centiseconds in the LRC";
  EXPECT_EQ(app_.playScript.fgnText(1), u"Sit down, please."_s);
}

}  // namespace
}  // namespace qm::test
