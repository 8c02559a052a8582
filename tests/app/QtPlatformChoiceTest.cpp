// Video lessons need an X11 window: the program asks for X11 on a Wayland
// desktop with XWayland, and only there.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "app/QtPlatformChoice.h"

namespace qm {
namespace {

TEST(QtPlatformChoiceTest, X11IsChosenOnlyOnAWaylandDesktopWithXWaylandAndNoChoiceOfTheUser) {
  const struct {
    const char* name;
    const char* platform;
    const char* wayland;
    const char* display;
    QByteArray expected;
  } cases[] = {
      {"Wayland with XWayland", "", "wayland-0", ":0", "xcb"},
      {"Wayland without XWayland", "", "wayland-0", "", ""},
      {"an X11 desktop", "", "", ":0", ""},
      {"the user's own choice", "wayland", "wayland-0", ":0", ""},
      {"tests offscreen", "offscreen", "", "", ""},
  };
  for (const auto& c : cases) {
    QProcessEnvironment environment;
    if (*c.platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
    if (*c.wayland) environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.wayland));
    if (*c.display) environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    EXPECT_EQ(QtPlatformForVideo(environment), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qm
