// A player bound to a window of the offscreen platform: the id is no X11
// window, so the player must not hand it to the library (which would go
// looking for any video output it can find, text terminals included) and
// plays the sound only.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "QtPrinters.h"
#include "TestClips.h"
#include "player/CVLCPlayer.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::WaitFor;

TEST(CVLCPlayerOffscreen, WindowOfAnotherPlatformIsNotBound) {
  ASSERT_NE(QGuiApplication::platformName(), u"xcb"_s);
  const QString clip = test::TestClips::Get().video();
  ASSERT_FALSE(clip.isEmpty());
  QWidget area;
  area.resize(320, 240);
  area.show();

  CVLCPlayer player(test::TestClips::Get().folder(), {u"--aout=adummy"_s, u"--vout=dummy"_s});
  ASSERT_TRUE(player.IsValid());
  player.BindWindow(area.winId());
  player.Open(clip);
  player.Play();
  ASSERT_TRUE(WaitFor([&] { return player.IsPlaying(); }));
  EXPECT_FALSE(WaitFor([&] { return player.HasVideoOutput(); }, 700));
  EXPECT_TRUE(player.IsPlaying());
  player.Stop();
}

}  // namespace
}  // namespace qm
