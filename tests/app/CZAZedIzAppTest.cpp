// The application object's start-up data step and shut-down steps, and where
// the program folder comes from.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/AppSettings.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::Cp936;

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// one.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartupDataStep, SetsTheDefaultsThenLoadsTheSettings) {
  test::TestProgramFolder folder;
  AppSettings stored;
  stored.textMode = 3;
  stored.wordSpeedName = u"慢速1"_s;
  stored.wordAutoReading = 1;
  // Saved through the folder's own settings path before the app exists, so start-up finds it
  // there.
  ASSERT_TRUE(SaveSettingsFile(folder.paths().settingsFile, stored));
  // The first line of French.data, "fr", is what frenchPrefix must come out as.
  folder.write(u"AppData/Common/French.data"_s, "fr\r\n");

  CZAZedIzApp app;
  // A state left over from before, which the step must reset.
  app.TaskIdle = 0;
  app.VocabReady = 0;
  app.AppMode = 7;
  app.StartupDone = 1;
  app.settings.lessonVolume = 99;
  app.libraryRoots = {u"/old"_s};
  app.lists.frenchPrefix = u"old"_s;
  app.font.height = 12;
  app.playScript.currentScriptPath = u"/old/lesson.srt"_s;

  // The output folder is passed apart from the program folder; neither is checked for existence
  // here.
  app.RunStartupDataStep(folder.path(), u"/out/QMOutputFiles"_s);

  EXPECT_EQ(app.TaskIdle.load(), 1);
  EXPECT_EQ(app.VocabReady.load(), 1);
  EXPECT_EQ(app.AppMode, 0);
  EXPECT_EQ(app.StartupDone.load(), 0);
  EXPECT_EQ(app.paths.programFolder, folder.path());
  EXPECT_EQ(app.paths.outputFolder, u"/out/QMOutputFiles"_s);
  // The expected path joins folder.path() to the relative path with no separator, so the folder
  // path carries its trailing slash.
  EXPECT_EQ(app.paths.settingsFile, folder.path() + u"AppData/UserData/UI.data"_s);
  EXPECT_TRUE(app.libraryRoots.isEmpty());
  EXPECT_EQ(app.font.face, u"微软雅黑"_s);
  EXPECT_EQ(app.font.height, 30);
  EXPECT_TRUE(app.playScript.isEmpty());
  EXPECT_TRUE(app.playScript.currentScriptPath.isEmpty());

  // The settings come from the file; what the file does not say is default.
  AppSettings expected = stored;
  // Start-up loads through the settings file, so the automatic reading flag comes back 0.
  expected.wordAutoReading = 0;
  EXPECT_EQ(app.settings, expected);
  // lessonVolume was not set in stored, so the file holds the default, which must replace the
  // leftover 99.
  EXPECT_EQ(app.settings.lessonVolume, stored.lessonVolume) << "the leftover 99 is gone";

  EXPECT_EQ(app.lists.frenchPrefix, u"fr"_s);
  EXPECT_EQ(app.lists.commonHanZiEntries.size(), 3755);
  // Compared by address, so the script environment must point at the app's own list.
  EXPECT_EQ(app.scriptEnvironment().commonHanZi, &app.lists.commonHanZi);
  EXPECT_EQ(app.scriptEnvironment().convertedScriptPath, app.paths.convertedScript);
  EXPECT_EQ(app.scriptEnvironment().tempFolder, app.paths.tempFolder);
}

TEST(StartupDataStep, WithoutASettingsFileTheDefaultsStay) {
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  // A leftover value that must be reset to the defaults when no file exists.
  app.settings.textMode = 3;
  app.RunStartupDataStep(folder.path(), u"/out"_s);
  EXPECT_EQ(app.settings, AppSettings{});
  // With no settings file, start-up leaves the file missing rather than writing the defaults.
  EXPECT_FALSE(QFileInfo::exists(app.paths.settingsFile)) << "start-up writes nothing";
}

class ShutdownTest : public ::testing::Test {
 protected:
  // Runs after folder_ and app_ are built, which happens in declaration order, so the folder
  // exists before start-up reads it.
  ShutdownTest() { app_.RunStartupDataStep(folder_.path(), folder_.path() + u"QMOutputFiles"_s); }

  test::TestProgramFolder folder_;
  CZAZedIzApp app_;
};

TEST_F(ShutdownTest, EmptiesTheTemporaryFoldersAndKeepsEverythingElse) {
  // Covers hidden and nested files under AppData/Temp, and the png folders under Resource/Test and
  // Resource/Game, including a deeper subfolder.
  const QStringList temporary = {
      u"AppData/Temp/Temp.data"_s,       u"AppData/Temp/.hidden"_s,
      u"AppData/Temp/Script/Both1.ass"_s, u"AppData/Temp/Audio/3.wav"_s,
      u"AppData/Temp/MP3/HanZi2.mp3"_s,  u"AppData/Temp/png/word.png"_s,
      u"AppData/Temp/copies/新建/a.srt"_s, u"AppData/Resource/Test/png/-1--2--3-.png"_s,
      u"AppData/Resource/Game/png/1-2.png"_s, u"AppData/Resource/Game/png/deeper/x.png"_s,
  };
  // Files beside the temporary ones, including others under Resource/Test and Resource/Game, which
  // must survive.
  const QStringList kept = {
      u"AppData/Common/CommonHanZi.data"_s, u"AppData/Common/convertedscript.data"_s,
      u"AppData/Resource/Test/TestQst1.html"_s, u"AppData/Resource/Game/HanZiGame-1.html"_s,
      u"AppData/UserData/MainText.data"_s, u"我的资料库/lesson.mp4"_s, u"Help.pdf"_s,
  };
  for (const QString& f : temporary + kept) folder_.write(f, "data");
  const QByteArray hanZi = ReadBytes(folder_.file(u"AppData/Common/CommonHanZi.data"_s));

  app_.RunShutdownSteps();

  for (const QString& f : temporary) EXPECT_FALSE(QFileInfo::exists(folder_.file(f))) << f.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFileInfo::exists(folder_.file(f))) << f.toStdString();
  // Only the contents go; the folders, nested ones included, remain.
  for (const QString& d : {u"AppData/Temp"_s, u"AppData/Temp/Script"_s, u"AppData/Temp/png"_s,
                           u"AppData/Temp/copies/新建"_s, u"AppData/Resource/Test/png"_s,
                           u"AppData/Resource/Game/png/deeper"_s})
    EXPECT_TRUE(QFileInfo(folder_.file(d)).isDir()) << d.toStdString();
  // Kept files must keep their bytes as well as their names.
  EXPECT_EQ(ReadBytes(folder_.file(u"AppData/Common/CommonHanZi.data"_s)), hanZi);
}

TEST_F(ShutdownTest, SavesTheSettingsAndTheLibraryRootsMissingFoldersToo) {
  QTemporaryDir roots;
  const QString kept = roots.filePath(u"课文"_s);
  const QString unplugged = roots.filePath(u"usb-stick"_s);
  ASSERT_TRUE(QDir().mkpath(kept));
  ASSERT_TRUE(QDir().mkpath(unplugged));
  // An existing root, one padded with spaces, and the program's built-in library folder.
  app_.libraryRoots = {kept, u" "_s + unplugged + u" "_s, app_.paths.libraryFolder};
  app_.settings.textMode = 2;
  app_.settings.wordAutoReading = 1;
  // The stick is pulled out while the program runs: its root stays, to be
  // shown as unavailable until it comes back.
  ASSERT_TRUE(QDir(unplugged).removeRecursively());

  app_.RunShutdownSteps();

  // The file holds the current settings as written, wordAutoReading 1 included; only reading turns
  // it into 0.
  EXPECT_EQ(ReadBytes(app_.paths.settingsFile), SettingsFileBytes(app_.settings));
  // Written in code page 936 with CRLF, trimmed. The missing folder is kept and the built-in
  // library is left out.
  EXPECT_EQ(ReadBytes(app_.paths.libraryRootsFile), Cp936(kept + u"\r\n"_s + unplugged + u"\r\n"_s))
      << "trimmed, the built-in library never written";

  CZAZedIzApp next;
  next.RunStartupDataStep(folder_.path(), u"/out"_s);
  EXPECT_EQ(next.settings.textMode, 2);
  EXPECT_EQ(next.settings.wordAutoReading, 0);
}

TEST_F(ShutdownTest, ARunThatChangedNothingWritesNothing) {
  // As the last exit left them: automatic reading was running (read as 0),
  // the roots file has bare line feeds (written with CRLF).
  AppSettings stored;
  stored.wordAutoReading = 1;
  stored.textMode = 3;
  const QByteArray settingsBytes = SettingsFileBytes(stored);
  // A bare line feed, while shutdown writes CRLF, so any rewrite would change these bytes.
  const QByteArray rootsBytes = Cp936(u"/media/usb/课文\n"_s);
  folder_.write(u"AppData/UserData/UI.data"_s, settingsBytes);
  folder_.write(u"AppData/Common/UserResFolder.data"_s, rootsBytes);
  // A fresh app, because app_ already ran start-up in the fixture constructor, before these files
  // existed.
  CZAZedIzApp app;
  app.RunStartupDataStep(folder_.path(), u"/out"_s);
  app.libraryRoots = {u"/media/usb/课文"_s};  // as the library reads them

  app.RunShutdownSteps();

  EXPECT_EQ(ReadBytes(app.paths.settingsFile), settingsBytes);
  EXPECT_EQ(ReadBytes(app.paths.libraryRootsFile), rootsBytes);
}

TEST_F(ShutdownTest, ADemonstrationRunLeavesTheTemporaryFilesAlone) {
  // Another program over the same folders may be recording the pupil.
  const QString recording = folder_.write(u"AppData/Temp/record.wav"_s, "RIFF");
  const QString picture = folder_.write(u"AppData/Resource/Test/png/1-2-3.png"_s, "png");
  // With demonstration set, shutdown must leave the temporary files alone.
  app_.demonstration = true;
  app_.RunShutdownSteps();
  EXPECT_TRUE(QFileInfo::exists(recording));
  EXPECT_TRUE(QFileInfo::exists(picture));
}

TEST(InstalledLayout, EveryWriteGoesToTheUserRoot) {
  test::TestProgramFolder program;
  QTemporaryDir home;
  AppSettings delivered;
  delivered.textMode = 2;
  ASSERT_TRUE(SaveSettingsFile(program.file(u"AppData/UserData/UI.data"_s), delivered));
  const QByteArray programSettings = ReadBytes(program.file(u"AppData/UserData/UI.data"_s));
  const QString programTemp = program.write(u"AppData/Temp/left.txt"_s, "x");
  // Separates the program folder, where delivered files sit, from the user root in home, where
  // writes go.
  const AppPaths paths = AppPaths::Build(program.path(), home.path(), u"/out"_s);

  CZAZedIzApp app;
  app.RunStartupDataStep(paths);
  // With no settings in the user root yet, start-up reads the copy delivered in the program
  // folder.
  EXPECT_EQ(app.settings.textMode, 2) << "the delivered settings";
  app.settings.textMode = 3;
  app.libraryRoots = {u"/media/usb/课文"_s};
  ASSERT_TRUE(WriteWholeFile(app.paths.recordWav, "RIFF"));
  app.RunShutdownSteps();

  // Shutdown saves into the user root, so the program folder's settings keep their bytes.
  EXPECT_EQ(ReadBytes(program.file(u"AppData/UserData/UI.data"_s)), programSettings);
  EXPECT_FALSE(QFileInfo::exists(program.file(u"AppData/Common/UserResFolder.data"_s)));
  EXPECT_TRUE(QFileInfo::exists(programTemp)) << "the program folder's files are not the program's to delete";
  EXPECT_FALSE(QFileInfo::exists(app.paths.recordWav)) << "the user root's temporary files are emptied";
  CZAZedIzApp next;
  next.RunStartupDataStep(paths);
  // The next start-up finds the saved settings in the user root ahead of the delivered ones.
  EXPECT_EQ(next.settings.textMode, 3);
  EXPECT_EQ(ReadTextLines(paths.libraryRootsFile), QStringList{u"/media/usb/课文"_s});
}

TEST_F(ShutdownTest, EndsOurOwnToolProcesses) {
  // A stand-in for the converter: a copy of sleep named like the tool.
  QTemporaryDir tools;
  const QString ffmpeg = tools.filePath(u"ffmpeg"_s);
  // A copy of /bin/sleep named ffmpeg, so the running process carries the tool's name.
  ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, ffmpeg));
  QProcess converter;
  QProcess unrelated;
  ASSERT_TRUE(app_.processes.start(converter, ffmpeg, {u"30"_s}));
  // Started through the same process list but under another name, so only the name sets the two
  // apart.
  ASSERT_TRUE(app_.processes.start(unrelated, u"sleep"_s, {u"30"_s}));
  ASSERT_TRUE(app_.processes.isRunning(u"ffmpeg"_s));

  app_.RunShutdownSteps();

  EXPECT_EQ(converter.state(), QProcess::NotRunning);
  EXPECT_FALSE(app_.processes.isRunning(u"ffmpeg"_s));
  EXPECT_EQ(unrelated.state(), QProcess::Running) << "only the tools are ended at exit";
  unrelated.kill();
  // Ends the process left running so it does not outlive the test.
  unrelated.waitForFinished(test::kRealComponentWaitMs);
}

TEST(ScreenSize, LayoutScales) {
  CZAZedIzApp app;
  app.SetScreenSize(1280, 720);
  EXPECT_EQ(app.screenWidth, 1280);
  EXPECT_EQ(app.screenHeight, 720);
  // The scales are measured against 1920 by 1080: 720 / 1080 for height, 1280 / 1920 for width.
  EXPECT_DOUBLE_EQ(app.layoutScaleY, 720.0 / 1080.0);
  EXPECT_DOUBLE_EQ(app.layoutScaleX, 1280.0 / 1920.0);
}

// Sets or clears QM_DATA_DIR for one scope.
class DataDirVariable {
 public:
  // Records whether the variable was set and its old value before changing it. A null value unsets
  // it; an empty one sets it empty.
  explicit DataDirVariable(const QByteArray& value) : had_(qEnvironmentVariableIsSet("QM_DATA_DIR")),
                                                     previous_(qgetenv("QM_DATA_DIR")) {
    if (value.isNull()) qunsetenv("QM_DATA_DIR");
    else qputenv("QM_DATA_DIR", value);
  }
  // Restores the variable, or removes it again if it was not set before.
  ~DataDirVariable() {
    if (had_) qputenv("QM_DATA_DIR", previous_);
    else qunsetenv("QM_DATA_DIR");
  }

 private:
  bool had_;
  QByteArray previous_;
};

TEST(ResolveProgramFolder, ArgumentThenEnvironmentThenExecutableFolder) {
  QTemporaryDir a;
  QTemporaryDir b;
  const QString executableFolder = QCoreApplication::applicationDirPath() + u'/';
  // Guards against an empty applicationDirPath, which would make the expected folder just "/".
  ASSERT_NE(executableFolder, u"/"_s);

  struct Case {
    const char* name;
    QString argument;
    QByteArray environment;  // null: unset
    QString expected;
  };
  // Every expected folder ends in a slash, whether or not the argument had one. An empty variable
  // counts as unset.
  const std::vector<Case> cases = {
      {"argument wins", a.path(), QFile::encodeName(b.path()), a.path() + u'/'},
      {"argument with a trailing slash", a.path() + u'/', QByteArray(), a.path() + u'/'},
      {"environment without argument", QString(), QFile::encodeName(b.path()), b.path() + u'/'},
      {"empty environment is unset", QString(), QByteArray(""), executableFolder},
      {"neither", QString(), QByteArray(), executableFolder},
  };
  for (const Case& c : cases) {
    // Made inside the loop, so each case starts with the variable as it was and it is restored
    // afterwards.
    DataDirVariable variable(c.environment);
    EXPECT_EQ(ResolveProgramFolder(c.argument), c.expected) << c.name;
  }
}

TEST(ResolveProgramFolder, RelativeFoldersBecomeAbsolute) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath(u"数据/QM"_s)));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  QString resolved;
  {
    DataDirVariable variable(QByteArray("数据/QM"));
    resolved = ResolveProgramFolder();
  }
  const QString fromArgument = ResolveProgramFolder(u"数据/QM/"_s);
  // The old working directory is restored before any expectation is checked.
  QDir::setCurrent(previous);
  // Both relative forms resolve against the working directory at the time of the call, gaining a
  // trailing slash.
  EXPECT_EQ(resolved, QDir(dir.path()).absoluteFilePath(u"数据/QM"_s) + u'/');
  EXPECT_EQ(fromArgument, resolved);
}

}  // namespace
}  // namespace qm
