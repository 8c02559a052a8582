#pragma once
// The program's entry in the desktop's application menu: a freedesktop
// launcher rewritten at every start so that it follows the program folder.

#include <QString>

namespace qm {

// The launcher text for a program folder (trailing "/" or not).
QString DesktopLauncherText(const QString& programFolder);

// Writes the launcher under $XDG_DATA_HOME/applications (default
// ~/.local/share/applications). Failures are ignored by the caller; false
// tells a test what happened.
bool WriteDesktopLauncher(const QString& programFolder);

// Where WriteDesktopLauncher writes.
QString DesktopLauncherPath();

// Shows a file in the desktop's file manager: its folder opened with the
// file selected (the file manager's ShowItems over D-Bus), or, where no file
// manager answers that, the folder opened by the desktop. Both programs get
// their arguments as a list, never through a shell. False when neither
// could be asked.
bool ShowInFileManager(const QString& path);

}  // namespace qm
