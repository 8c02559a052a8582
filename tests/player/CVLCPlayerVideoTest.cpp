// The video of the player inside the owner's window, on a real X server
// (XvfbEnvironment: the test program starts its own Xvfb). A bound
// player draws into the window; a player without a window shows no video at
// all (it opens no window of its own).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <memory>

#include "QtPrinters.h"
#include "TestClips.h"
#include "player/CVLCPlayer.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::WaitFor;

// The number of distinct colours in the screen area of a widget.
int ColoursShown(const QWidget& widget) {
  const QRect area(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  const QImage image =
      widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

// A plain black video area, as the lesson dialog has.
std::unique_ptr<QWidget> VideoArea() {
  auto widget = std::make_unique<QWidget>();
  widget->setAttribute(Qt::WA_NativeWindow);
  widget->setAutoFillBackground(true);
  widget->setPalette(QPalette(Qt::black));
  widget->setGeometry(100, 100, 320, 240);
  widget->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  return widget;
}

TEST(CVLCPlayerVideo, BoundWindowShowsTheVideo) {
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
  const QString clip = test::TestClips::Get().video();
  ASSERT_FALSE(clip.isEmpty());
  auto area = VideoArea();
  ASSERT_LE(ColoursShown(*area), 2) << "the area is not plain before the video";

  CVLCPlayer player(test::TestClips::Get().folder(), {u"--aout=adummy"_s});
  ASSERT_TRUE(player.IsValid());
  player.BindWindow(area->winId());
  player.Open(clip);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.IsPlaying(); }));
  EXPECT_TRUE(WaitFor([&] { return player.HasVideoOutput(); }));
  // The test picture has many colours.
  int colours = 0;
  EXPECT_TRUE(WaitFor([&] { return (colours = ColoursShown(*area)) > 20; })) << colours << " colours";

  // A subtitle file put over the video becomes the selected track.
  const QString subtitles = test::TestClips::Get().subtitleFile();
  ASSERT_FALSE(subtitles.isEmpty());
  EXPECT_EQ(player.CurrentSubtitleTrack(), -1);
  player.SetSubtitleFile(subtitles);
  EXPECT_TRUE(WaitFor([&] { return player.CurrentSubtitleTrack() >= 0; }));
  // The "off" entry and the file's track, which is the selected one.
  const QStringList tracks = player.ListSubtitleTracks();
  ASSERT_EQ(tracks.size(), 2) << tracks.join(u" | ").toStdString();
  EXPECT_TRUE(tracks[1].endsWith(u"::%1"_s.arg(player.CurrentSubtitleTrack()))) << tracks[1].toStdString();
  player.Stop();
}

TEST(CVLCPlayerVideo, PlayerWithoutAWindowShowsNoVideo) {
  const QString clip = test::TestClips::Get().video();
  ASSERT_FALSE(clip.isEmpty());
  for (const quintptr window : {quintptr{0}, quintptr{1}}) {
    SCOPED_TRACE(window == 0 ? "never bound" : "bound and unbound again");
    CVLCPlayer player(test::TestClips::Get().folder(), {u"--aout=adummy"_s});
    ASSERT_TRUE(player.IsValid());
    if (window != 0) {
      auto area = VideoArea();
      player.BindWindow(area->winId());
      player.BindWindow(0);
    }
    player.Open(clip);
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.IsPlaying(); }));
    EXPECT_FALSE(WaitFor([&] { return player.HasVideoOutput(); }, 700));
    EXPECT_TRUE(player.IsPlaying());  // the sound plays on
    player.Stop();
  }
}

}  // namespace
}  // namespace qm
