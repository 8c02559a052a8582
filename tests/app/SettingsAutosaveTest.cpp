// Settings and library roots reach the disk within a second of a change, on
// a virtual clock.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ManualTimerHost.h"
#include "TestProgramFolder.h"
#include "app/AppSettings.h"
#include "app/CZAZedIzApp.h"
#include "app/SettingsAutosave.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::Cp936;

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsAutosaveTest : public ::testing::Test {
 protected:
  SettingsAutosaveTest() {
    app_.RunStartupDataStep(folder_.path(), folder_.path() + u"QMOutputFiles"_s);
    timers_.setHandler([this](int id) { autosave_.OnTimer(id); });
    autosave_.Start();
  }

  const QString& settingsFile() const { return app_.paths.settingsFile; }

  test::TestProgramFolder folder_;
  CZAZedIzApp app_;
  ManualTimerHost timers_;
  SettingsAutosave autosave_{app_, timers_};
};

TEST_F(SettingsAutosaveTest, AChangeIsOnDiskWithinASecondAndSurvivesAKill) {
  const QString unplugged = folder_.file(u"usb/英语"_s);  // a root whose folder is missing
  timers_.advance(300);
  app_.settings.textMode = 3;
  app_.libraryRoots = {unplugged};
  timers_.advance(1000);
  EXPECT_EQ(ReadBytes(settingsFile()), SettingsFileBytes(app_.settings));
  EXPECT_EQ(ReadBytes(app_.paths.libraryRootsFile), Cp936(unplugged + u"\r\n"_s));

  // The process is killed here: no shut-down step runs.
  CZAZedIzApp next;
  next.RunStartupDataStep(folder_.path(), u"/out"_s);
  EXPECT_EQ(next.settings.textMode, 3);
}

TEST_F(SettingsAutosaveTest, ChangesWithinASecondAreWrittenOnceAndNothingWhenNothingChanges) {
  ASSERT_FALSE(QFileInfo::exists(settingsFile()));
  timers_.advance(100);
  app_.settings.textMode = 2;
  timers_.advance(400);
  app_.settings.wordReadTimes = 3;
  timers_.advance(400);
  app_.settings.textMode = 3;
  timers_.advance(99);
  EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "not at every change";
  timers_.advance(1);
  EXPECT_EQ(ReadBytes(settingsFile()), SettingsFileBytes(app_.settings)) << "the last state, at the tick";

  // Nothing changes: the file, removed here, is not written again.
  ASSERT_TRUE(QFile::remove(settingsFile()));
  timers_.advance(10000);
  EXPECT_FALSE(QFileInfo::exists(settingsFile()));
  EXPECT_FALSE(QFileInfo::exists(app_.paths.libraryRootsFile)) << "no roots, no roots file";
}

TEST_F(SettingsAutosaveTest, SettingsAsReadAreNotWrittenBack) {
  // Automatic reading was on at the last exit; it reads as off, which is no
  // change of the pupil's.
  AppSettings stored;
  stored.wordAutoReading = 1;
  const QByteArray bytes = SettingsFileBytes(stored);
  folder_.write(u"AppData/UserData/UI.data"_s, bytes);
  app_.RunStartupDataStep(folder_.path(), u"/out"_s);
  timers_.advance(5000);
  EXPECT_EQ(ReadBytes(settingsFile()), bytes);
}

TEST_F(SettingsAutosaveTest, AFailedWriteIsTriedAgain) {
  // Something in the way of the file (here a folder of its name).
  ASSERT_TRUE(QDir().mkpath(settingsFile()));
  app_.settings.textMode = 2;
  timers_.advance(1000);
  EXPECT_FALSE(QFileInfo(settingsFile()).isFile());
  ASSERT_TRUE(QDir(settingsFile()).removeRecursively());
  timers_.advance(1000);
  EXPECT_EQ(ReadBytes(settingsFile()), SettingsFileBytes(app_.settings));
}

TEST_F(SettingsAutosaveTest, StopsWithTheProgram) {
  autosave_.Stop();
  app_.settings.textMode = 2;
  timers_.advance(5000);
  EXPECT_FALSE(QFileInfo::exists(settingsFile()));
  app_.RunShutdownSteps();
  EXPECT_EQ(ReadBytes(settingsFile()), SettingsFileBytes(app_.settings)) << "the exit saves what changed";
}

}  // namespace
}  // namespace qm
