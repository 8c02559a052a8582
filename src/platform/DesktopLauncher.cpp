#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QStandardPaths>

#include "platform/TextFile.h"

namespace qm {
namespace {

// A path as one quoted argument of an Exec line: inside double quotes the
// characters ", `, $ and \ are escaped with a backslash, and the key's own
// escaping doubles every backslash again.
QString QuotedExecArgument(const QString& path) {
  QString quoted;
  for (QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  return u'"' + quoted + u'"';
}

// Values of other keys: only line breaks and backslashes need escapes.
QString PlainValue(const QString& value) {
  QString out = value;
  out.replace(u'\\', QStringLiteral("\\\\"));
  out.replace(u'\n', QStringLiteral("\\n"));
  out.replace(u'\r', QStringLiteral("\\r"));
  return out;
}

}  // namespace

QString DesktopLauncherText(const QString& programFolder) {
  const QString folder = QDir::cleanPath(programFolder);
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=启明小学英语学习软件\n"
             "Comment=小学英语：课文跟读、单词学习、口语练习\n"
             "Exec=%1\n"
             "Path=%2\n"
             "Terminal=false\n"
             "Categories=Education;Languages;\n")
      .arg(QuotedExecArgument(folder + QStringLiteral("/QMSchoolEnglish")), PlainValue(folder));
}

QString DesktopLauncherPath() {
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
  return dataHome + QStringLiteral("/applications/qmschoolenglish.desktop");
}

bool WriteDesktopLauncher(const QString& programFolder) {
  const QString path = DesktopLauncherPath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  return WriteFileAtomically(path, DesktopLauncherText(programFolder).toUtf8());
}

bool ShowInFileManager(const QString& path) {
  const QFileInfo file(path);
  // dbus-send splits an array's elements at commas: a comma in the name is
  // written percent-encoded, as the address allows.
  QString address = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
  address.replace(u',', QStringLiteral("%2C"));
  QProcess showItems;
  showItems.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
                   QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                   QStringLiteral("array:string:") + address,
                   QStringLiteral("string:")});
  if (showItems.waitForFinished(3000) && showItems.exitStatus() == QProcess::NormalExit && showItems.exitCode() == 0)
    return true;
  showItems.kill();
  showItems.waitForFinished(1000);
  return QProcess::startDetached(QStringLiteral("xdg-open"), {file.absolutePath()});
}

}  // namespace qm
