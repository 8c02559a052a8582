// The launcher in the desktop's application menu.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "platform/DesktopLauncher.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Returns the text after "Exec=" on the first line that starts with it, or an empty string, so a
// missing Exec line fails the comparison.
QString ExecLine(const QString& text) {
  for (const QString& line : text.split(u'\n'))
    if (line.startsWith(u"Exec="_s)) return line.mid(5);
  return {};
}

TEST(DesktopLauncher, ExecQuotesThePathWhateverItHolds) {
  struct Case {
    const char* name;
    QString folder;
    QString exec;
  };
  // The folder is quoted and the program name appended without doubling a trailing slash; in the
  // file text, $, ` and " each get two backslashes in front, and a backslash becomes four.
  const std::vector<Case> cases = {
      {"plain", u"/opt/qm/"_s, u"\"/opt/qm/QMSchoolEnglish\""_s},
      {"spaces and Chinese", u"/home/小明/英语 软件"_s, u"\"/home/小明/英语 软件/QMSchoolEnglish\""_s},
      // A shell-like folder name stays one argument and runs nothing.
      {"dollar, backquote and quote", u"/tmp/a$HOME`id`\"b"_s,
       u"\"/tmp/a\\\\$HOME\\\\`id\\\\`\\\\\"b/QMSchoolEnglish\""_s},
      {"backslash", u"/tmp/a\\b"_s, u"\"/tmp/a\\\\\\\\b/QMSchoolEnglish\""_s},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecLine(DesktopLauncherText(c.folder)), c.exec) << c.name;
}

TEST(DesktopLauncher, WritesUnderTheDataHomeAndOverwrites) {
  QTemporaryDir home;
  // Pointing XDG_DATA_HOME at a temporary folder keeps the test away from the real application
  // menu.
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  ASSERT_EQ(DesktopLauncherPath(), home.filePath(u"applications/qmschoolenglish.desktop"_s));
  ASSERT_TRUE(WriteDesktopLauncher(u"/first/"_s));
  ASSERT_TRUE(WriteDesktopLauncher(u"/second/"_s));
  QFile file(DesktopLauncherPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(u"[Desktop Entry]\n"_s));
  EXPECT_TRUE(text.contains(u"Name=启明小学英语学习软件\n"_s));
  // The second write replaces the first entirely, and the Path value loses its trailing slash.
  EXPECT_TRUE(text.contains(u"Path=/second\n"_s));
  EXPECT_FALSE(text.contains(u"/first"_s));
  qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace qm
