// One running program per user root: the first holds the lock and listens,
// a later start hands its command line over; a lock of a program that died
// is taken over.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>

#include "Waits.h"
#include "app/SingleInstance.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Runs a later start's hand-over on its own thread while this thread's
// event loop serves the first instance, as two processes would.
bool HandOverWhileServing(const SingleInstance& later, const QStringList& arguments) {
  auto result = std::async(std::launch::async, [&] { return later.HandOver(arguments, test::kRealComponentWaitMs); });
  const QDeadlineTimer deadline(2 * test::kRealComponentWaitMs);
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return result.get();
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  QString lockFile() const { return root_.filePath(u"AppData/UserData/instance.lock"_s); }
  QString serverName() const { return SingleInstance::ServerName(root_.path()); }

  QTemporaryDir root_;
};

TEST_F(SingleInstanceTest, TheFirstClaimsAndALaterStartHandsItsArgumentsOver) {
  SingleInstance first(lockFile(), serverName());
  QList<QStringList> received;
  QObject::connect(&first, &SingleInstance::argumentsReceived,
                   [&received](const QStringList& arguments) { received.append(arguments); });
  ASSERT_TRUE(first.Claim());
  EXPECT_TRUE(QFile::exists(lockFile()));

  SingleInstance later(lockFile(), serverName());
  EXPECT_FALSE(later.Claim()) << "the lock of a running program is kept";
  const QStringList arguments = {u"/opt/qm/QMSchoolEnglish"_s, u"--open"_s, u"/home/学生/课文 1.mp3"_s};
  EXPECT_TRUE(HandOverWhileServing(later, arguments));
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.first(), arguments);

  // A third start with nothing to open still reaches the window.
  EXPECT_TRUE(HandOverWhileServing(later, {u"/opt/qm/QMSchoolEnglish"_s}));
  EXPECT_EQ(received.size(), 2);
}

TEST_F(SingleInstanceTest, TheLockIsFreeOnceTheFirstHasEnded) {
  {
    SingleInstance first(lockFile(), serverName());
    ASSERT_TRUE(first.Claim());
  }
  SingleInstance next(lockFile(), serverName());
  EXPECT_TRUE(next.Claim());
}

TEST_F(SingleInstanceTest, TheLockOfAProgramThatDiedIsTakenOver) {
  // A lock file as a killed program leaves it: its process is gone.
  QProcess gone;
  gone.start(u"sleep"_s, {u"60"_s});
  ASSERT_TRUE(gone.waitForStarted(test::kRealComponentWaitMs));
  const qint64 deadPid = gone.processId();
  gone.kill();
  ASSERT_TRUE(gone.waitForFinished(test::kRealComponentWaitMs));
  ASSERT_TRUE(QDir().mkpath(root_.filePath(u"AppData/UserData"_s)));
  QFile stale(lockFile());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write(QByteArray::number(deadPid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
              QSysInfo::machineHostName().toUtf8() + '\n');
  stale.close();

  SingleInstance first(lockFile(), serverName());
  EXPECT_TRUE(first.Claim());
}

TEST_F(SingleInstanceTest, NobodyListeningMeansNoHandOver) {
  SingleInstance later(lockFile(), serverName());
  EXPECT_FALSE(later.HandOver({u"x"_s}, 300));
}

TEST_F(SingleInstanceTest, SeparateUserRootsNeverMeet) {
  QTemporaryDir otherRoot;
  EXPECT_NE(SingleInstance::ServerName(root_.path()), SingleInstance::ServerName(otherRoot.path()));
  EXPECT_EQ(SingleInstance::ServerName(root_.path()), SingleInstance::ServerName(root_.path() + u"/"_s));
  SingleInstance first(lockFile(), serverName());
  SingleInstance other(otherRoot.filePath(u"AppData/UserData/instance.lock"_s),
                       SingleInstance::ServerName(otherRoot.path()));
  EXPECT_TRUE(first.Claim());
  EXPECT_TRUE(other.Claim());
}

}  // namespace
}  // namespace qm
