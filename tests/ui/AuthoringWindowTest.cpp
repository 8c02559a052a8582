// 制作字幕 in the window: the lesson menu's command opens the page on the
// chosen lesson's text, the real player plays it, a stamp times a line, and
// the exported LRC is what the lesson page then plays by (the round trip).
// A lesson with only its subtitle is timed from it, every sentence shown
// whole at any window size, and 返回课文 leads back; the pupil's own LRC is
// replaced only after a yes; a damaged subtitle is named on both pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <random>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "frame/ModePages.h"
#include "platform/MediaPlayer.h"
#include "platform/TextCodec.h"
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

// The lesson as the sample lessons come: the medium and its subtitle only.
class SubtitleLessonAuthoringTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
  }
  QString lessonFile(const QString& name) const { return folder_.file(u"我的资料库/第一课 问候/"_s + name); }
  void OpenAuthoring() {
    ASSERT_NE(window_->lessonMode().page()->RevealPath(media_), nullptr);
    ASSERT_TRUE(window_->router().run(kCmdMakeSubtitles));
    ASSERT_EQ(app_.AppMode, 8);
    ASSERT_TRUE(window_->authoringPage().isVisible());
  }
  QString media_;
};

// Each text cell holds its whole text, wrapped to the column's width.
void ExpectWholeTexts(QTableWidget* list, int column) {
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  for (int row = 0; row < list->rowCount(); ++row) {
    const QTableWidgetItem* item = list->item(row, column);
    ASSERT_NE(item, nullptr);
    const QRect cell = list->visualItemRect(item);
    const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, cell.width() - 2 * margin, 100000),
                                                          Qt::TextWordWrap, item->text());
    EXPECT_LE(needed.width(), cell.width() - 2 * margin) << row << ": " << item->text().toStdString();
    EXPECT_LE(needed.height(), cell.height()) << row << ": " << item->text().toStdString();
    EXPECT_EQ(item->toolTip(), item->text()) << row;
  }
}

TEST_F(SubtitleLessonAuthoringTest, TheSubtitlesLinesAreTimedShownWholeAndThePageLeadsBack) {
  const QString longer = u"Good morning, boys and girls. Today we are going to learn how to ask the way to the library."_s;
  folder_.write(u"我的资料库/第一课 问候/lesson1.srt"_s,
                Cp936(u"1\r\n00:00:00,500 --> 00:00:03,000\r\nGood morning, class.\r\n同学们早上好。\r\n\r\n"
                      u"2\r\n00:00:03,500 --> 00:00:07,000\r\n"_s + longer +
                      u"\r\n同学们早上好。今天我们学习怎样问去图书馆的路。\r\n\r\n"_s));
  OpenAuthoring();
  AuthoringPage& page = window_->authoringPage();
  QTableWidget* list = page.list();
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->item(0, 0)->text(), u"500"_s);
  EXPECT_EQ(list->item(1, 0)->text(), u"3500"_s);
  EXPECT_EQ(list->item(0, 1)->text(), u"Good morning, class."_s);
  EXPECT_EQ(list->item(1, 1)->text(), longer);
  EXPECT_TRUE(page.sourceLine()->text().contains(u"lesson1.srt"_s)) << page.sourceLine()->text().toStdString();
  QApplication::processEvents();
  ExpectWholeTexts(list, 1);
  ExpectWholeTexts(list, 2);

  // A narrower window: the columns narrow with it, the sentences stay whole.
  const int wide = list->columnWidth(1);
  window_->resize(window_->width() - 300, window_->height());
  QApplication::processEvents();
  EXPECT_LT(list->columnWidth(1), wide);
  ExpectWholeTexts(list, 1);

  // 返回课文 shows the lesson page the way its ribbon category does, and the
  // page's own player falls silent.
  page.button(u"播放/暂停"_s)->click();
  MediaPlayer* player = page.authoring().player();
  ASSERT_TRUE(QTest::qWaitFor([player] { return player->IsPlaying(); }, kRealComponentWaitMs));
  QPushButton* back = page.button(u"返回课文"_s);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->isVisible());
  back->click();
  EXPECT_EQ(app_.AppMode, 4);
  EXPECT_EQ(window_->pages().shownMode(), 4);
  EXPECT_TRUE(window_->lessonMode().page()->isVisible());
  EXPECT_FALSE(page.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([player] { return !player->IsPlaying(); }, kRealComponentWaitMs));
}

// The pupil's own LRC: the page asks before replacing it, a no keeps it, a
// yes writes the new times under its title and maker.
TEST_F(SubtitleLessonAuthoringTest, ThePupilsLrcIsReplacedOnlyAfterAYes) {
  const QByteArray pupils = Cp936(u"[ti:第一课 问候]\r\n[by:启明小学英语学习软件]\r\n[00:01.00]Good morning, class.\r\n"
                                  u"同学们早上好。\r\n[00:04.00]Sit down, please.\r\n请坐。\r\n"_s);
  folder_.write(u"我的资料库/第一课 问候/lesson1.lrc"_s, pupils);
  OpenAuthoring();
  AuthoringPage& page = window_->authoringPage();
  ASSERT_EQ(page.list()->rowCount(), 2);
  EXPECT_EQ(page.list()->item(1, 0)->text(), u"4000"_s);

  QString question;
  const auto answer = [&question](const QString& caption) {
    QTimer::singleShot(0, [&question, caption] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->objectName() != u"overwriteQuestion"_s) return;
      question = box->text();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == caption) button->click();
    });
  };
  answer(u"不覆盖"_s);
  page.button(u"导出字幕"_s)->click();
  EXPECT_EQ(question, u"“lesson1.lrc”已经存在。要用新的时间覆盖它吗？"_s);
  EXPECT_EQ(ReadAll(lessonFile(u"lesson1.lrc"_s)), pupils);

  question.clear();
  answer(u"覆盖"_s);
  page.button(u"导出字幕"_s)->click();
  EXPECT_FALSE(question.isEmpty());
  const QString written = Cp936Decode(ReadAll(lessonFile(u"lesson1.lrc"_s)));
  EXPECT_TRUE(written.startsWith(u"[ti:第一课 问候]\n[by:启明小学英语学习软件]\n[00:01.00]Good morning, class.\n"_s))
      << written.toStdString();
}

// Random bytes under the subtitle's name: the lesson page plays the medium
// without lines and says the file cannot be read; 制作字幕 says the same and
// shows no lines of garbage.
TEST_F(SubtitleLessonAuthoringTest, ADamagedSubtitleIsNamedOnBothPages) {
  std::mt19937 random(2024);
  QByteArray noise(4096, Qt::Uninitialized);
  for (char& b : noise) b = static_cast<char>(random() & 0xFF);
  folder_.write(u"我的资料库/第一课 问候/lesson1.srt"_s, noise);
  app_.channel.TakeNotice();

  ASSERT_TRUE(window_->lessonMode().OpenLesson(media_)) << "the medium plays without lines";
  const std::optional<Notice> notice = app_.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"字幕文件已损坏，无法读取。"_s);
  EXPECT_EQ(app_.playScript.count(), 0);

  OpenAuthoring();
  AuthoringPage& page = window_->authoringPage();
  EXPECT_EQ(page.list()->rowCount(), 0);
  EXPECT_EQ(page.sourceLine()->text(), u"课文：lesson1.mp3　字幕文件已损坏，无法读取。"_s);
  EXPECT_EQ(app_.channel.TakeNotice().value_or(Notice{}).text, u"字幕文件已损坏，无法读取。"_s);
}

}  // namespace
}  // namespace qm::test
