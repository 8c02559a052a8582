// A video lesson in the real program window on a real X server: the library
// lists it, the lesson player draws it in the page's video area with the
// program's subtitles over the picture, the sentence loop follows it, and a
// click on the picture pauses and resumes it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "script/FileKinds.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class LessonVideoTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    // Sound to nowhere, but the picture drawn for real.
    qputenv("QM_VLC_OPTIONS", "--aout=adummy");
    // A black cartoon, so that every bright green pixel is a subtitle.
    media_ = folder_.file(u"我的资料库/卡通/第一集 Hello.mp4"_s);
    QDir().mkpath(QFileInfo(media_).absolutePath());
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"color=c=black:s=320x240:r=25:d=8"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"sine=frequency=440:duration=8"_s, u"-c:v"_s, u"mpeg4"_s, u"-c:a"_s, u"aac"_s,
                               u"-shortest"_s, media_});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << "ffmpeg made no video lesson";
    folder_.write(u"我的资料库/卡通/第一集 Hello.srt"_s,
                  Cp936(u"1\r\n00:00:00,300 --> 00:00:03,500\r\nHello, Peppa!\r\n你好，佩奇！\r\n\r\n"
                        u"2\r\n00:00:04,000 --> 00:00:07,500\r\nLet's jump in puddles.\r\n我们去跳泥坑吧。\r\n\r\n"_s));
  }

  // Pixels of the video area on screen that are bright green, the colour
  // of the program subtitles chosen below (the picture itself is black).
  int GreenPixelsShown() {
    QWidget* area = window_->lessonMode().page()->videoOutput();
    const QPoint at = area->mapToGlobal(QPoint(0, 0));
    const QImage image =
        area->screen()->grabWindow(0, at.x(), at.y(), area->width(), area->height()).toImage();
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        if (colour.green() > 200 && colour.red() < 90) ++green;
      }
    }
    return green;
  }

  QString media_;
};

TEST_F(LessonVideoTest, AVideoLessonPlaysInThePageWithProgramSubtitlesAndTheSentenceLoop) {
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
  LessonMode& lesson = window_->lessonMode();
  LessonPage& page = *lesson.page();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));

  // The library lists the video lesson.
  QTreeWidgetItem* root = page.RootItem(u"我的资料库"_s);
  ASSERT_NE(root, nullptr);
  page.ToggleFolder(root);
  ASSERT_EQ(root->childCount(), 1);
  page.ToggleFolder(root->child(0));
  ASSERT_EQ(root->child(0)->childCount(), 1) << "the video is listed, its subtitle file is not";
  QTreeWidgetItem* item = root->child(0)->child(0);
  EXPECT_EQ(item->text(0), u"第一集 Hello.mp4"_s);
  EXPECT_EQ(page.ItemPath(item), media_);

  app_.settings.subtitleChoice = 25;
  app_.settings.subtitleColourName = u"Green"_s;
  EXPECT_FALSE(page.videoOutput()->isVisible()) << "no picture before a video lesson";
  ASSERT_TRUE(lesson.OpenLesson(media_));
  EXPECT_TRUE(page.videoOutput()->isVisible());
  EXPECT_GT(page.videoOutput()->height(), 100);
  EXPECT_EQ(lesson.page()->lessonText()->toPlainText(),
            u"Hello, Peppa!\n你好，佩奇！\nLet's jump in puddles.\n我们去跳泥坑吧。\n"_s);

  CVLCPlayer& player = lesson.player();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.IsPlaying(); }, kRealComponentWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.HasVideoOutput(); }, kRealComponentWaitMs))
      << "the picture is drawn in the page's video area";
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.CurrentSubtitleTrack() >= 0; }, kRealComponentWaitMs))
      << "the program subtitles are put over the picture";
  int green = 0;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (green = GreenPixelsShown()) > 30; }, kRealComponentWaitMs))
      << "the first line shows over the video in the chosen colour (" << green << " green pixels)";

  // The sentence loop follows the video into its second line.
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_.playScript.currentLine == 1; }, kRealComponentWaitMs));

  // A click on the picture pauses after the click wait; another resumes.
  QTest::mouseClick(page.videoOutput(), Qt::LeftButton, {}, page.videoOutput()->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.IsPaused(); }, kRealComponentWaitMs));
  QTest::mouseClick(page.videoOutput(), Qt::LeftButton, {}, page.videoOutput()->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.IsPlaying(); }, kRealComponentWaitMs));
  player.Stop();
}

TEST_F(LessonVideoTest, ASoundLessonAfterAVideoHidesThePicture) {
  LessonMode& lesson = window_->lessonMode();
  ASSERT_TRUE(lesson.OpenLesson(media_));
  EXPECT_TRUE(lesson.page()->videoOutput()->isVisible());
  const QString sound = folder_.file(u"我的资料库/卡通/song.mp3"_s);
  QProcess ffmpeg;
  ffmpeg.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                             u"sine=frequency=660:duration=3"_s, u"-c:a"_s, u"libmp3lame"_s, sound});
  ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
  ASSERT_TRUE(lesson.OpenLesson(sound));
  EXPECT_FALSE(lesson.page()->videoOutput()->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return lesson.player().IsPlaying(); }, kRealComponentWaitMs));
  EXPECT_FALSE(lesson.player().HasVideoOutput());
  lesson.player().Stop();
}

}  // namespace
}  // namespace qm::test
