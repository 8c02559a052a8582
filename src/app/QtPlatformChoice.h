#pragma once
// The lesson player draws video into an X11 window of the page. On a
// Wayland desktop that also runs XWayland (DISPLAY set), the program runs
// as an X11 client, so that video lessons show their picture; a platform the
// user chose (QT_QPA_PLATFORM) is left alone.

#include <QByteArray>
#include <QProcessEnvironment>

namespace qm {

// "xcb" when the program should ask Qt for X11, else empty.
QByteArray QtPlatformForVideo(const QProcessEnvironment& environment);

}  // namespace qm
