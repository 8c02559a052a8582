// The video of the player inside the owner's window, on a real X server:
// the test program starts its own Xvfb and runs its widgets on it. A bound
// player draws into the window; a player without a window shows no video at
// all (it opens no window of its own).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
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

// An X server of our own for the whole test program, and the application on it.
class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is installed by scripts/setup.sh";
    for (int display = 90 + static_cast<int>(QCoreApplication::applicationPid() % 100); display < 400; ++display) {
      const QString socket = u"/tmp/.X11-unix/X%1"_s.arg(display);
      if (QFileInfo::exists(socket) || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(display))) continue;
      server_ = std::make_unique<QProcess>();
      server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      server_->start(xvfb, {u":%1"_s.arg(display), u"-screen"_s, u"0"_s, u"800x600x24"_s, u"-nolisten"_s, u"tcp"_s});
      if (!server_->waitForStarted(test::kRealComponentWaitMs)) break;
      if (WaitForSocket(socket)) {
        qputenv("DISPLAY", u":%1"_s.arg(display).toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        return;
      }
      server_->kill();  // another server took the number first
      server_->waitForFinished(2000);
    }
    FAIL() << "could not start Xvfb";
  }

  void TearDown() override {
    app_.reset();
    if (server_ != nullptr && server_->state() != QProcess::NotRunning) {
      server_->terminate();
      if (!server_->waitForFinished(3000)) server_->kill();
    }
  }

 private:
  bool WaitForSocket(const QString& socket) {
    QDeadlineTimer deadline(test::kRealComponentWaitMs);
    while (server_->state() == QProcess::Running && !deadline.hasExpired()) {
      if (QFileInfo::exists(socket)) return true;
      server_->waitForFinished(20);
    }
    return false;
  }

  int argc_ = 1;
  char name_[16] = "qm-tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kXvfbEnvironment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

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
