// 精简模式 in a real window on an X server with no window manager: the
// window shrinks to the lesson, and once the pupil leaves the mode (Esc or
// 恢复) it fills the screen again and every page still draws and works.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "lexicon/PlaylistPage.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "player/SentenceLoop.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kCmdCompactMode = 33031;

class CompactModeWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
  }
  void OpenLesson() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // No window manager gives it the keyboard: the pupil's click would.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
    ASSERT_TRUE(QTest::qWaitFor([this] { return app_.VocabReady == 1 && window_->lessonMode().player().IsPlaying(); },
                                kRealComponentWaitMs));
  }
  // What the X server shows of the window's middle: the pages, drawn.
  QImage ShownMiddle() {
    QCoreApplication::processEvents();
    QTest::qWait(300);
    const QRect frame = window_->geometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, frame.x() + frame.width() / 4, frame.y() + frame.height() / 3, frame.width() / 2, frame.height() / 3);
    return shot.toImage();
  }
  void Leave(bool byEscape) {
    if (byEscape) {
      QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    } else {
      auto* restore = window_->findChild<QToolButton*>(u"compactRestoreButton"_s);
      ASSERT_NE(restore, nullptr);
      ASSERT_TRUE(restore->isVisible());
      QTest::mouseClick(restore, Qt::LeftButton);
    }
  }

  QString media_;
};

TEST_F(CompactModeWindowTest, LeavingItGivesBackAWholeWindowThatDrawsEveryPage) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Esc" : "恢复");
    OpenLesson();
    const WId native = window_->winId();
    ASSERT_TRUE(window_->router().run(kCmdCompactMode));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->width() <= screen.width() * 2 / 3; }, kRealComponentWaitMs))
        << "compact mode shrinks the window: " << window_->width() << " of " << screen.width() << ", at least "
        << window_->minimumSizeHint().width();
    EXPECT_TRUE(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) << "and keeps it on top";
    Leave(byEscape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->width() >= screen.width() * 9 / 10; }, kRealComponentWaitMs))
        << "the window fills the screen again, window manager or not: " << window_->width();
    EXPECT_GE(window_->height(), screen.height() * 9 / 10);
    EXPECT_FALSE(window_->router().isChecked(kCmdCompactMode));
    EXPECT_FALSE(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window_->winId(), native) << "the same native window throughout: nothing made anew";

    // The lesson goes on, followed line by line: the second line comes.
    LessonMode& lesson = window_->lessonMode();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lesson.loop().currentLine() == 1; }, kRealComponentWaitMs))
        << "the highlight moves on with the time";

    // Another page is drawn in the middle of the window, and back again.
    const QImage lessonShown = ShownMiddle();
    ASSERT_TRUE(window_->ChooseModeCategory(5));
    EXPECT_TRUE(window_->playlistPage().isVisible());
    const QImage wordsShown = ShownMiddle();
    EXPECT_NE(lessonShown, wordsShown) << "the screen shows the 选词语 page, not the old lesson text";
    ASSERT_TRUE(window_->ChooseModeCategory(4));
    EXPECT_NE(ShownMiddle(), wordsShown);
    lesson.player().Stop();
  }
}

}  // namespace
}  // namespace qm::test
