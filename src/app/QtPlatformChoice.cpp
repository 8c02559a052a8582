/*
 * Asks for X11 only when no platform was chosen and both the Wayland and X11 display variables are
 * set.
 */
#include "app/QtPlatformChoice.h"

namespace qm {

QByteArray QtPlatformForVideo(const QProcessEnvironment& environment) {
  if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return {};
  if (environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) return {};
  if (environment.value(QStringLiteral("DISPLAY")).isEmpty()) return {};
  return QByteArrayLiteral("xcb");
}

}  // namespace qm
