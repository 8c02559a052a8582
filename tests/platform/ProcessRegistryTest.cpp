// The registry of child processes, with real processes: ending tools by name
// must end only this program's own children.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <csignal>
#include <memory>

#include <sys/types.h>
#include <signal.h>

#include "Waits.h"
#include "platform/ProcessRegistry.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Alive and not a zombie waiting for its parent.
bool IsAlive(qint64 pid) {
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return false;
  QFile stat(u"/proc/%1/stat"_s.arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close < 0 || close + 2 >= text.size() || text[close + 2] != 'Z';
}

// A "sleep" that this program did not start through the registry, as another
// program's process of the same name would be. Killed when the test ends.
class OutsideProcess {
 public:
  OutsideProcess() { QProcess::startDetached(u"sleep"_s, {u"30"_s}, QString(), &pid_); }
  ~OutsideProcess() {
    if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), SIGKILL);
  }
  qint64 pid() const { return pid_; }

 private:
  qint64 pid_ = 0;
};

TEST(ProcessRegistry, EndProcessesEndsOnlyOurOwnChildrenOfThatName) {
  OutsideProcess outside;
  ASSERT_TRUE(IsAlive(outside.pid()));

  ProcessRegistry registry;
  QProcess byName;
  QProcess byPath;
  QProcess other;
  ASSERT_TRUE(registry.start(byName, u"sleep"_s, {u"30"_s}));
  ASSERT_TRUE(registry.start(byPath, u"/bin/sleep"_s, {u"30"_s}));
  ASSERT_TRUE(registry.start(other, u"cat"_s, {}));  // waits on its open input
  EXPECT_EQ(registry.runningCount(), 3);
  EXPECT_TRUE(registry.isRunning(u"sleep"_s));
  EXPECT_TRUE(registry.isRunning(u"cat"_s));

  // Names match exactly.
  for (const QString& near : {u"slee"_s, u"sleep.exe"_s, u"Sleep"_s, u"/bin/sleep"_s}) {
    registry.endProcesses(near);
    EXPECT_EQ(registry.runningCount(), 3) << near.toStdString();
  }

  const qint64 byNamePid = byName.processId();
  registry.endProcesses(u"sleep"_s);

  EXPECT_EQ(byName.state(), QProcess::NotRunning);
  EXPECT_EQ(byPath.state(), QProcess::NotRunning);
  EXPECT_FALSE(IsAlive(byNamePid));
  EXPECT_FALSE(registry.isRunning(u"sleep"_s));
  EXPECT_TRUE(IsAlive(outside.pid())) << "another program's sleep was ended";
  EXPECT_EQ(other.state(), QProcess::Running);
  EXPECT_TRUE(registry.isRunning(u"cat"_s));
  EXPECT_EQ(registry.runningCount(), 1);

  registry.endAll();
  EXPECT_EQ(other.state(), QProcess::NotRunning);
  EXPECT_EQ(registry.runningCount(), 0);
  EXPECT_TRUE(IsAlive(outside.pid())) << "endAll reached a process it did not start";
}

TEST(ProcessRegistry, AProgramThatDoesNotExistFailsToStart) {
  ProcessRegistry registry;
  for (const QString& program : {u"qm-no-such-program-here"_s, u"/nonexistent/folder/qmasr"_s}) {
    QProcess process;
    EXPECT_FALSE(registry.start(process, program, {u"-inmic"_s, u"yes"_s})) << program.toStdString();
    EXPECT_EQ(registry.runningCount(), 0);
    EXPECT_FALSE(registry.isRunning(u"qmasr"_s));
  }
}

TEST(ProcessRegistry, FinishedAndDeletedChildrenAreForgotten) {
  ProcessRegistry registry;
  QProcess quick;
  ASSERT_TRUE(registry.start(quick, u"true"_s, {}));
  ASSERT_TRUE(quick.waitForFinished(test::kRealComponentWaitMs));
  EXPECT_FALSE(registry.isRunning(u"true"_s));
  EXPECT_EQ(registry.runningCount(), 0);

  auto owned = std::make_unique<QProcess>();
  ASSERT_TRUE(registry.start(*owned, u"sleep"_s, {u"30"_s}));
  EXPECT_EQ(registry.runningCount(), 1);
  owned->kill();
  owned->waitForFinished(test::kRealComponentWaitMs);
  owned.reset();  // the registry does not own it and must not touch it again
  EXPECT_EQ(registry.runningCount(), 0);
  registry.endProcesses(u"sleep"_s);
  registry.endAll();
  EXPECT_FALSE(registry.isRunning(u"sleep"_s));
}

TEST(ProcessRegistry, ArgumentsReachTheChildUnchanged) {
  // No shell between us and the tool: quotes, spaces and separators are data.
  ProcessRegistry registry;
  QProcess echo;
  const QStringList args = {u"a b"_s, u"x'; rm -rf /tmp/qm-never; '"_s, u"$HOME"_s, u"中文"_s};
  ASSERT_TRUE(registry.start(echo, u"printf"_s, QStringList{u"%s\\n"_s} + args));
  ASSERT_TRUE(echo.waitForFinished(test::kRealComponentWaitMs));
  EXPECT_EQ(QString::fromUtf8(echo.readAllStandardOutput()), args.join(u'\n') + u'\n');
}

}  // namespace
}  // namespace qm
