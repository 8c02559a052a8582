// The lesson page's controls in the real window with real libvlc: going on
// after 停止 (Space, or a click on a line with 点读), the menus of the lesson
// text and of the video area, and a passage chosen while the lesson plays.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <QMap>

#include <functional>

#include "LessonFixture.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "frame/MainWindow.h"
#include "frame/RibbonBar.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "player/SentenceLoop.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class LessonControlsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    StartUp();
    if (HasFatalFailure()) return;
    LessonMode& lesson = window_->lessonMode();
    ASSERT_TRUE(lesson.OpenLesson(media_));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lesson.player().IsPlaying() && lesson.player().GetTime() > 0; },
                                kRealComponentWaitMs))
        << "the lesson plays";
  }
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
  }

  LessonPage& page() { return *window_->lessonMode().page(); }
  CVLCPlayer& player() { return window_->lessonMode().player(); }
  SentenceLoop& loop() { return window_->lessonMode().loop(); }
  CommandRouter& router() { return window_->router(); }

  // Where a piece of the lesson text stands in the text's viewport.
  QPoint PointOf(const QString& piece) {
    QTextEdit* text = page().lessonText();
    QTextCursor cursor(text->document());
    cursor.setPosition(int(text->toPlainText().indexOf(piece)) + 2);
    return text->cursorRect(cursor).center();
  }

  void Stop() {
    ASSERT_TRUE(router().run(kCmdPlayerStop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player().IsPlaying() && !player().IsPaused(); }, kRealComponentWaitMs));
  }

  QString media_;
};

// The captions of the menu that `open` pops up ("(灰)" after a disabled one,
// "›" before a submenu, whose own captions go to `submenus`); the item
// `choose` is chosen before it closes.
QStringList MenuShownBy(const std::function<void()>& open, const QString& choose = {},
                        QMap<QString, QStringList>* submenus = nullptr) {
  QStringList captions;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      captions << (action->menu() ? u"›"_s : QString()) + action->text() + (action->isEnabled() ? u""_s : u"(灰)"_s);
      if (action->text() == choose) chosen = action;
      if (action->menu() && submenus)
        for (QAction* item : action->menu()->actions())
          if (!item->isSeparator()) (*submenus)[action->text()] << item->text();
    }
    if (chosen) chosen->trigger();
    menu->close();
  });
  poll.start();
  open();
  return captions;
}

void RightClick(QWidget* target, QPoint at) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}

// The positions the player reports while it plays, until the second line
// ("Sit down, please.", from 3.5 s) is current.
QList<qint32> HeardUntilTheSecondLine(CVLCPlayer& player, SentenceLoop& loop) {
  QList<qint32> heard;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (player.IsPlaying()) heard << player.GetTime();
        return loop.currentLine() == 1;
      },
      kRealComponentWaitMs))
      << "the second line becomes current";
  return heard;
}

TEST_F(LessonControlsTest, AfterStopSpaceOrAClickedLinePlaysOnFromThatLine) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return loop().currentLine() == 1; }, kRealComponentWaitMs));
  Stop();
  EXPECT_FALSE(router().isEnabled(kCmdPlayerStop));
  EXPECT_TRUE(router().isEnabled(kCmdPlayerPause)) << "播放 is offered after 停止";
  QAction* pause = window_->ribbon().action(kCmdPlayerPause);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pause->isEnabled(); }, kRealComponentWaitMs)) << "the ribbon button too";

  // Space goes on from the line the lesson stopped on, not from 00:00.
  QTest::keyClick(page().lessonText(), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return player().IsPlaying(); }, kRealComponentWaitMs)) << "Space plays on";
  for (qint32 t : HeardUntilTheSecondLine(player(), loop()))
    EXPECT_FALSE(t >= 700 && t < 3000) << "line 0 was heard again at " << t << " ms";

  // A click on a line of a stopped lesson plays from that line, with 点读
  // and without it.
  for (const bool clickRead : {false, true}) {
    SCOPED_TRACE(clickRead ? "点读" : "no 点读");
    Stop();
    if (clickRead) ASSERT_TRUE(router().run(kCmdClickRead));
    ASSERT_EQ(loop().clickReadOn(), clickRead);
    QWidget* viewport = page().lessonText()->viewport();
    const QPoint line1 = PointOf(u"Sit down"_s);
    QTest::mousePress(viewport, Qt::LeftButton, {}, line1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, line1);
    for (qint32 t : HeardUntilTheSecondLine(player(), loop()))
      EXPECT_FALSE(t >= 700 && t < 3000) << "line 0 was heard at " << t << " ms";
    if (clickRead) EXPECT_EQ(page().lessonText()->textCursor().selectedText(), u"Sit down, please."_s);
  }
}

TEST_F(LessonControlsTest, RightClickOnAWordGivesTheWordMenuAndThePictureThePlayerMenu) {
  QTextEdit* text = page().lessonText();
  QApplication::clipboard()->clear();
  const QStringList wordMenu =
      MenuShownBy([&] { RightClick(text->viewport(), PointOf(u"morning"_s)); }, u"复制"_s);
  EXPECT_EQ(text->textCursor().selectedText(), u"morning"_s) << "the word under the cursor is selected";
  EXPECT_EQ(QApplication::clipboard()->text(), u"morning"_s) << "复制 copies it";
  QStringList expected;
  const std::pair<int, QString> wordItems[] = {
      {33078, u"查字典"_s}, {33080, u"保存到我的词库"_s}, {33079, u"从我的词库删除"_s}};
  for (const auto& [id, caption] : wordItems) expected << caption + (router().has(id) ? u""_s : u"(灰)"_s);
  expected << u"复制"_s << u"›播放控制"_s;
  EXPECT_EQ(wordMenu, expected);

  // The player menu, whose items are enabled as their commands are.
  const auto captions = [](QStringList shown) {
    for (QString& caption : shown) caption.remove(u"(灰)"_s);
    return shown;
  };
  const QStringList playerMenu = {u"停止"_s,     u"暂停"_s,         u"重新播放"_s, u"加载字幕"_s,       u"关闭字幕"_s,
                                  u"›媒体自带字幕"_s, u"›软件字幕"_s, u"›声道"_s,    u"使用带注释字幕"_s, u"精简模式"_s};
  page().ShowVideoArea(true);
  QMap<QString, QStringList> submenus;
  EXPECT_EQ(captions(MenuShownBy([&] { RightClick(page().videoOutput(), {10, 10}); }, {}, &submenus)), playerMenu)
      << "the video area";
  EXPECT_EQ(captions(MenuShownBy([&] { RightClick(page().wordPanel()->viewport(), {10, 10}); })), playerMenu)
      << "the word panel";
  page().ShowVideoArea(false);
  // The player's own tracks (the program's subtitle file is one) in Chinese.
  for (const QString& track : submenus.value(u"媒体自带字幕"_s))
    EXPECT_TRUE(track == u"关闭"_s || track.startsWith(u"字幕 "_s)) << track.toStdString();

  // Stopped, the player menu offers 播放 where 暂停 stood, and it plays.
  Stop();
  const QStringList stopped =
      MenuShownBy([&] { RightClick(page().wordPanel()->viewport(), {10, 10}); }, u"播放"_s);
  ASSERT_GE(stopped.size(), 2);
  EXPECT_EQ(stopped[0], u"停止(灰)"_s);
  EXPECT_EQ(stopped[1], u"播放"_s);
  EXPECT_TRUE(QTest::qWaitFor([&] { return player().IsPlaying(); }, kRealComponentWaitMs));
}

TEST_F(LessonControlsTest, APassageSelectedWhileTheLessonPlaysIsRepeatedByTheButton) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return loop().currentLine() == 0 && player().GetTime() >= 500; },
                              kRealComponentWaitMs));
  ASSERT_LT(player().GetTime(), 3000) << "still in line 0";
  // The pupil drags over the second line while the first one plays.
  QTextEdit* text = page().lessonText();
  QTextCursor selection(text->document());
  const int start = int(text->toPlainText().indexOf(u"Sit down"_s));
  selection.setPosition(start);
  selection.setPosition(start + int(u"Sit down, please."_s.size()), QTextCursor::KeepAnchor);
  text->setTextCursor(selection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return loop().currentLine() == 1; }, kRealComponentWaitMs));
  EXPECT_EQ(text->textCursor().selectedText(), u"Sit down, please."_s) << "the next line's highlight keeps it";

  QAction* repeat = window_->ribbon().action(kCmdBeginRepeat);
  ASSERT_NE(repeat, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return repeat->isEnabled(); }, kRealComponentWaitMs));
  repeat->trigger();
  EXPECT_TRUE(loop().paragraphActive()) << "the first click repeats the passage";
  EXPECT_EQ(loop().paragraphRemaining(), loop().paragraphCount());
  repeat->trigger();
  EXPECT_FALSE(loop().paragraphActive()) << "the second click cancels it";
}

}  // namespace
}  // namespace qm::test
