// The table of locations, and which root each lives under: the program
// folder (reference data) or the user root (everything the program writes).

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "TestProgramFolder.h"
#include "app/AppPaths.h"
#include "app/AppSettings.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Reference data is read from the program folder; every file the program
// writes (the pupil's files, temporary, generated and scratch files) lives
// under the user root.
enum Root { kReference, kWritten };

// One row of the table: a pointer to the AppPaths member under test, its path relative to its
// root, and which root that is. Tests read the member as paths.*member.
struct PathCase {
  QString AppPaths::*member;
  const char16_t* relative;
  Root root;
};

// Every location, as the program names it relative to its root.
const std::vector<PathCase>& AllPaths() {
  using P = AppPaths;
  // Built on the first call and shared by every test. helpFile and helpPdf both map to Help.pdf.
  // Exactly twelve rows end with '/', in the order FolderPathsEndWithASlashAndFilePathsDoNot
  // expects.
  static const std::vector<PathCase> cases = {
      {&P::settingsFile, u"AppData/UserData/UI.data", kWritten},
      {&P::libraryRootsFile, u"AppData/Common/UserResFolder.data", kWritten},
      {&P::favouritesFile, u"AppData/UserData/Favourites.data", kWritten},
      {&P::instanceLockFile, u"AppData/UserData/instance.lock", kWritten},
      {&P::configFile, u"AppData/Common/config.ini", kReference},
      {&P::playerConfigFile, u"AppData/Common/Player.cfg", kReference},
      {&P::helpFile, u"Help.pdf", kReference},
      {&P::tempFolder, u"AppData/Temp/", kWritten},
      {&P::tempPngFolder, u"AppData/Temp/png/", kWritten},
      {&P::testPngFolder, u"AppData/Resource/Test/png/", kWritten},
      {&P::gamePngFolder, u"AppData/Resource/Game/png/", kWritten},
      {&P::convertedScript, u"AppData/Common/convertedscript.data", kWritten},
      {&P::blankAss, u"AppData/Common/Blank.ass", kReference},
      {&P::scriptBothAss, u"AppData/Temp/Script/Both.ass", kWritten},
      {&P::scriptEngAss, u"AppData/Temp/Script/Eng.ass", kWritten},
      {&P::scriptChnAss, u"AppData/Temp/Script/Chn.ass", kWritten},
      {&P::mediaBothMeAss, u"AppData/Temp/Script/MediaBothME.ass", kWritten},
      {&P::userLessonFolder, u"用户课件/", kWritten},
      {&P::libraryFolder, u"我的资料库/", kReference},
      {&P::tvfpFile, u"AppData/Common/TVFP.data", kWritten},
      {&P::tempDataFile, u"AppData/Temp/Temp.data", kWritten},
      {&P::tedInfoJar, u"AppData/Common/TEDINFO.jar", kReference},
      {&P::tedInfoDownloadJar, u"AppData/Common/TEDINFODL.jar", kWritten},
      {&P::recognizer, u"AppData/Tools/qmasr", kReference},
      {&P::modelFolder, u"AppData/Tools/model/", kReference},
      {&P::qmsoftLm, u"AppData/Tools/qmsoft.lm", kWritten},
      {&P::qmsoftDict, u"AppData/Tools/qmsoft.dict", kWritten},
      {&P::qmsoftWords, u"AppData/Tools/qmsoft.words", kWritten},
      {&P::jsgfFile, u"AppData/Tools/JsgfFile.data", kWritten},
      {&P::phonemesDictFile, u"AppData/Tools/PhonemesDictFile.data", kReference},
      {&P::proEvaluateFile, u"AppData/Tools/ProEvaluate.data", kWritten},
      {&P::asrResultFile, u"AppData/Common/AsrRst.data", kWritten},
      {&P::usYinBiaoAsrFile, u"AppData/Common/USYinBiaoAsr.data", kReference},
      {&P::asrGrammarFile, u"AppData/Common/ASRGramma.txt", kReference},
      {&P::recordWav, u"AppData/Temp/record.wav", kWritten},
      {&P::replayWav, u"AppData/Temp/replay.wav", kWritten},
      {&P::audioNoWavPattern, u"AppData/Temp/Audio/strAudioNo.wav", kWritten},
      {&P::engWordPhaseMeaning, u"AppData/Common/EngWordPhaseMeaning.data", kReference},
      {&P::detailWordMeaning, u"AppData/Common/DetaiWordMeaning.data", kReference},
      {&P::engWordPron, u"AppData/Common/EngWordPron.data", kReference},
      {&P::engWordRelation, u"AppData/Common/EngWordRelation.data", kReference},
      {&P::wordInfo, u"AppData/Common/WordInfo.data", kReference},
      {&P::engToChnTranslate, u"AppData/Common/EngToChnTranslate.data", kReference},
      {&P::dialogStore, u"AppData/Common/Dialog.data", kReference},
      {&P::similarEngWords, u"AppData/Common/SimilarEngWords.data", kReference},
      {&P::wordEngExplanation, u"AppData/Common/WordEngExplanation.data", kReference},
      {&P::wordDict, u"AppData/Common/word.dict", kReference},
      {&P::tempStrFile, u"AppData/Common/TempStrFile.data", kWritten},
      {&P::usPronStore, u"AppData/Media/Pron/US.data", kReference},
      {&P::ukPronStore, u"AppData/Media/Pron/UK.data", kReference},
      {&P::sentenceStoreFolder, u"AppData/Media/Sentence/", kReference},
      {&P::alphabetStore, u"AppData/Common/Alphabet.data", kReference},
      {&P::alphabetMp3, u"AppData/Common/Alphabet.mp3", kWritten},
      {&P::wordMp3, u"AppData/Common/Word.mp3", kWritten},
      {&P::sentenceMp3, u"AppData/Common/Sentence.mp3", kWritten},
      {&P::engWordPngStore, u"AppData/Common/EngWordPng.data", kReference},
      {&P::engWordPngJpg, u"AppData/Common/EngWordPng.jpg", kWritten},
      {&P::engWordPngHtml, u"AppData/Common/EngWordPng.html", kWritten},
      {&P::hanZiMp3Store, u"AppData/Common/HanZiMP3.data", kReference},
      {&P::hanZiGifStore, u"AppData/Common/HanZiGif.data", kReference},
      {&P::tempMp3Folder, u"AppData/Temp/MP3/", kWritten},
      {&P::hanZiTempMp3Pattern, u"AppData/Temp/MP3/HanZiTempNo.mp3", kWritten},
      {&P::pinYinPngStore, u"AppData/Common/PinYinPng.data", kReference},
      {&P::hanZiWeakGrayPngStore, u"AppData/Common/HanZiWeakGrayPng.data", kReference},
      {&P::pinYinBlackShowPngStore, u"AppData/Common/PinYinBlackShowPng.data", kReference},
      {&P::hzOnePartFormGreenPngStore, u"AppData/Common/HZOnePartFormGreenPng.data", kReference},
      {&P::hzEryPartFormPngStore, u"AppData/Common/HZEryPartFormPng.data", kReference},
      {&P::hzWeakBlackNoGridPngStore, u"AppData/Common/HZWeakBlackNoGridPng.data", kReference},
      {&P::hzGreenNoGridPngStore, u"AppData/Common/HZGreenNoGridPng.data", kReference},
      {&P::hzBlueNoGridPngStore, u"AppData/Common/HZBlueNoGridPng.data", kReference},
      {&P::hzRedNoGridPngStore, u"AppData/Common/HZRedNoGridPng.data", kReference},
      {&P::bookWeakBlackHanZiPngStore, u"AppData/Common/BookWeakBlackHanZiPng.data", kReference},
      {&P::bookWeakGrayHanZiPngStore, u"AppData/Common/BookWeakGrayHanZiPng.data", kReference},
      {&P::swfStore, u"AppData/Common/SWF.data", kReference},
      {&P::commonHanZiList, u"AppData/Common/CommonHanZi.data", kReference},
      {&P::frenchList, u"AppData/Common/French.data", kReference},
      {&P::sentencePatternList, u"AppData/Common/SentencePartten.data", kReference},
      {&P::studyLog, u"AppData/Common/StudyLog.data", kWritten},
      {&P::recentLessonsFile, u"AppData/UserData/RecentFiles.data", kWritten},
      {&P::gradeWordsOfferFile, u"AppData/UserData/GradeWordsOffer.data", kWritten},
      {&P::mainText, u"AppData/UserData/MainText.data", kWritten},
      {&P::userTxtDbFile, u"AppData/UserData/UserTxtDbFile.data", kReference},
      {&P::commonTempData, u"AppData/Common/temp.data", kWritten},
      {&P::uniqueDataFile, u"AppData/Common/UniqueDataFile.data", kWritten},
      {&P::commonUnknownWord, u"AppData/Common/CommonUnkownWord.data", kWritten},
      {&P::engBaseDict, u"AppData/Common/EngBaseDict.data", kReference},
      {&P::dictWordHtml, u"AppData/Temp/dictword.html", kWritten},
      {&P::mp3ResFolder, u"MP3Res/", kReference},
      {&P::gifResFolder, u"GIFRes/", kReference},
      {&P::blankPng, u"AppData/Common/png/blank.png", kReference},
      {&P::hanZiGif, u"AppData/Temp/HanZi.gif", kWritten},
      {&P::hanZiGifHtml, u"AppData/Temp/HanZiGif.html", kWritten},
      {&P::grayBlankHtml, u"AppData/Common/GrayBlank.html", kReference},
      {&P::grayBlankPng, u"AppData/Common/png/GrayBlank.png", kReference},
      {&P::hzQuestionPng, u"AppData/Common/png/HZQuestion.png", kReference},
      {&P::testQuestionPagePattern, u"AppData/Resource/Test/TestQstTempNo.html", kWritten},
      {&P::testPicturePattern, u"AppData/Resource/Test/png/-TestNo--TestQst--TempPngNo-.png", kWritten},
      {&P::gamePagePattern, u"AppData/Resource/Game/HanZiGame-TempNo.html", kWritten},
      {&P::gamePicturePattern, u"AppData/Resource/Game/png/GameNo-TempPngNo.png", kWritten},
      {&P::ffmpeg, u"AppData/Tools/ffmpeg", kReference},
      {&P::wkhtmltopdf, u"AppData/Tools/wkhtmltopdf", kReference},
      {&P::flashEmulatorFolder, u"AppData/Tools/ruffle/", kReference},
      {&P::pdfShHtml, u"AppData/Common/pdfsh.html", kWritten},
      {&P::htmlForMedia, u"AppData/Common/HtmlForMedia.html", kReference},
      {&P::helpPdf, u"Help.pdf", kReference},
  };
  return cases;
}

// With two arguments, Build makes the user root the program folder (portable). Both spellings of
// the folder, with and without a trailing slash, must give exactly one trailing '/'. Every member
// is then programFolder plus its relative part, whichever root its row names.
TEST(AppPaths, APortableFolderHoldsEveryPath) {
  for (const QString& folder : {u"/opt/程序/QM"_s, u"/opt/程序/QM/"_s}) {
    const AppPaths paths = AppPaths::Build(folder, u"/home/pupil/QMOutputFiles"_s);
    EXPECT_EQ(paths.programFolder, u"/opt/程序/QM/"_s) << "one trailing slash, never two";
    EXPECT_EQ(paths.userDataRoot, paths.programFolder);
    EXPECT_TRUE(paths.portable());
    EXPECT_EQ(paths.outputFolder, u"/home/pupil/QMOutputFiles"_s);
    for (const PathCase& c : AllPaths()) {
      const QString relative = QString::fromUtf16(c.relative);
      // A pointer-to-member read: for the settingsFile row this is paths.settingsFile.
      const QString& actual = paths.*c.member;
      EXPECT_EQ(actual, paths.programFolder + relative);
      EXPECT_FALSE(actual.contains(u'\\')) << actual.toStdString();
      // The check starts at the second character, so only a doubled slash after it fails;
      // '/opt/程序/QM/' joined with 'AppData/Temp/' must leave a single slash between them.
      EXPECT_FALSE(actual.mid(1).contains(u"//"_s)) << actual.toStdString();
    }
  }
}

// With three arguments the user root is separate, and each row's root follows its Root value.
// settingsFile becomes '/home/pupil/.local/share/qmschoolenglish/AppData/UserData/UI.data', while
// configFile stays '/usr/lib/qm/AppData/Common/config.ini'. Both roots gain a trailing slash.
TEST(AppPaths, WrittenPathsLiveUnderTheUserRootAndReferenceDataUnderTheProgramFolder) {
  const AppPaths paths =
      AppPaths::Build(u"/usr/lib/qm"_s, u"/home/pupil/.local/share/qmschoolenglish"_s, u"/home/pupil/QMOutputFiles"_s);
  EXPECT_EQ(paths.programFolder, u"/usr/lib/qm/"_s);
  EXPECT_EQ(paths.userDataRoot, u"/home/pupil/.local/share/qmschoolenglish/"_s);
  EXPECT_FALSE(paths.portable());
  for (const PathCase& c : AllPaths()) {
    const QString& root = c.root == kWritten ? paths.userDataRoot : paths.programFolder;
    EXPECT_EQ(paths.*c.member, root + QString::fromUtf16(c.relative));
  }
  // Each temporary folder is a written location, so each must start with the user root, not the
  // program folder.
  for (const QString& folder : paths.temporaryFolders())
    EXPECT_TRUE(folder.startsWith(paths.userDataRoot)) << folder.toStdString();
}

TEST(AppPaths, FolderPathsEndWithASlashAndFilePathsDoNot) {
  const AppPaths paths = AppPaths::Build(u"/p"_s, u"/o"_s);
  QStringList folders;
  for (const PathCase& c : AllPaths()) {
    const QString& actual = paths.*c.member;
    // mid(3) strips the '/p/' prefix, since Build turns '/p' into '/p/'. That leaves the relative
    // folder, collected in table order.
    if (actual.endsWith(u'/')) folders.append(actual.mid(3));
  }
  EXPECT_EQ(folders, (QStringList{u"AppData/Temp/"_s, u"AppData/Temp/png/"_s, u"AppData/Resource/Test/png/"_s,
                                  u"AppData/Resource/Game/png/"_s, u"用户课件/"_s, u"我的资料库/"_s,
                                  u"AppData/Tools/model/"_s, u"AppData/Media/Sentence/"_s, u"AppData/Temp/MP3/"_s,
                                  u"MP3Res/"_s, u"GIFRes/"_s, u"AppData/Tools/ruffle/"_s}));
}

// Order is checked too: the three png folders come before AppData/Temp/, which holds one of them.
TEST(AppPaths, TemporaryFoldersAreTheFourEmptiedAtExit) {
  const AppPaths paths = AppPaths::Build(u"/p/"_s, u"/o"_s);
  EXPECT_EQ(paths.temporaryFolders(), (QStringList{u"/p/AppData/Temp/png/"_s, u"/p/AppData/Resource/Test/png/"_s,
                                                   u"/p/AppData/Resource/Game/png/"_s, u"/p/AppData/Temp/"_s}));
}

// DefaultOutputFolder is derived from HOME. The variable points at a temporary folder and is
// restored before the checks, so a failed expectation cannot leave it changed. Expected:
// '<home>/QMOutputFiles' with no trailing slash.
TEST(AppPaths, DefaultOutputFolderIsInTheHomeFolder) {
  QTemporaryDir home;
  const QByteArray previous = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  const QString output = DefaultOutputFolder();
  qputenv("HOME", previous);
  EXPECT_EQ(output, home.path() + u"/QMOutputFiles"_s);
  EXPECT_FALSE(output.endsWith(u'/'));
}

// A folder made read-only for the scope (0555), writable again at its end
// so that the temporary folder can be removed.
class ReadOnlyFolder {
 public:
  // encodeName gives the local 8-bit name chmod takes. 0555 clears every write bit; the
  // destructor's 0755 restores them so QTemporaryDir can delete the tree.
  explicit ReadOnlyFolder(const QString& folder) : path_(QFile::encodeName(folder)) { ::chmod(path_.constData(), 0555); }
  ~ReadOnlyFolder() { ::chmod(path_.constData(), 0755); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  QByteArray path_;
};

// Permission bits do not stop root from writing; there the layout is forced
// through the injected decision only.
bool PermissionBitsCount() { return ::geteuid() != 0; }

// Every file under a folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  // Maps each file, hidden ones and those in subfolders included, to its contents. A file that
  // cannot be opened is recorded as '<unreadable>', so it still takes part in a comparison. Equal
  // snapshots show an operation changed nothing.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
  }
  return files;
}

// A file that cannot be opened reads as empty.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The generic data location of a real run with XDG_DATA_HOME set, for one
// scope: test mode off (it would ignore the variable), both restored after.
class DataHome {
 public:
  // Keeps both the old value and whether the variable was set at all, so the destructor can
  // restore either state. QStandardPaths test mode is switched off for the scope and back on in
  // the destructor.
  DataHome() : previous_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
  }
  ~DataHome() {
    // Restores exactly the earlier state: the old value, or no variable at all.
    if (had_) qputenv("XDG_DATA_HOME", previous_);
    else qunsetenv("XDG_DATA_HOME");
    QStandardPaths::setTestModeEnabled(true);
  }
  QString path() const { return dir_.path(); }

 private:
  // Declared first, so it is constructed before the constructor body reads its path.
  QTemporaryDir dir_;
  QByteArray previous_;
  bool had_;
};

// TestProgramFolder is writable, so the probe must say so and leave no file behind (equal
// snapshots). The user root then stays the program folder, giving a portable layout with mainText
// inside it.
TEST(UserDataRoot, AWritableProgramFolderKeepsEverythingInside) {
  test::TestProgramFolder folder;
  const auto before = Snapshot(folder.path());
  EXPECT_TRUE(ProgramFolderIsWritable(folder.path()));
  EXPECT_EQ(Snapshot(folder.path()), before) << "the probe leaves nothing behind";
  EXPECT_EQ(ChooseUserDataRoot(folder.path()), folder.path());
  const AppPaths paths = PathsForProgramFolder(folder.path(), u"/o"_s);
  EXPECT_TRUE(paths.portable());
  EXPECT_EQ(paths.mainText, folder.file(u"AppData/UserData/MainText.data"_s));
}

TEST(UserDataRoot, AReadOnlyProgramFolderPutsTheWrittenFilesUnderTheDataHome) {
  DataHome home;
  const QString userRoot = home.path() + u"/qmschoolenglish/"_s;
  EXPECT_EQ(HomeUserDataRoot(), userRoot) << "$XDG_DATA_HOME/qmschoolenglish/";

  // The program folder itself, or one of the folders the program writes into.
  for (const QString& readOnly : {QString(), u"AppData/UserData"_s, u"AppData/Common"_s, u"AppData/Temp"_s}) {
    // A fresh program folder per case; the empty name stands for the program folder itself, the
    // others for one folder the program writes into.
    test::TestProgramFolder folder;
    const ReadOnlyFolder guard(folder.file(readOnly));
    // As root, chmod does not stop writing, so only the probe's verdict is skipped. The layout
    // below is still checked through the decision passed to PathsForProgramFolder.
    if (PermissionBitsCount()) {
      EXPECT_FALSE(ProgramFolderIsWritable(folder.path())) << readOnly.toStdString();
      EXPECT_EQ(ChooseUserDataRoot(folder.path()), userRoot) << readOnly.toStdString();
    }
    // The third argument replaces the writability probe; answering false forces the data-home
    // layout whatever the permission bits say.
    const AppPaths paths = PathsForProgramFolder(folder.path(), u"/o"_s, [](const QString&) { return false; });
    EXPECT_EQ(paths.programFolder, folder.path());
    EXPECT_EQ(paths.userDataRoot, userRoot);
    // configFile stays '<folder>AppData/Common/config.ini', while settingsFile moves to '<data
    // home>/qmschoolenglish/AppData/UserData/UI.data'.
    for (const PathCase& c : AllPaths()) {
      const QString& root = c.root == kWritten ? userRoot : folder.path();
      EXPECT_EQ(paths.*c.member, root + QString::fromUtf16(c.relative));
    }
  }
}

// The program folder ships its own UI.data (textMode 2) and two pages; the user root starts empty.
TEST(UserDataRoot, AFreshUserRootGetsTheDeliveredSettingsOnceAndThePagesOfTheProgram) {
  test::TestProgramFolder program;
  QTemporaryDir home;
  AppSettings delivered;
  delivered.textMode = 2;
  ASSERT_TRUE(SaveSettingsFile(program.file(u"AppData/UserData/UI.data"_s), delivered));
  program.write(u"AppData/Common/EngWordPng.html"_s, "page 1");
  program.write(u"AppData/Common/style-PDF.css"_s, "style 1");
  const AppPaths paths = AppPaths::Build(program.path(), home.path(), u"/o"_s);
  const auto programBefore = Snapshot(program.path());

  // The first preparation copies the settings, EngWordPng.html and style-PDF.css into the user
  // root byte for byte.
  ASSERT_TRUE(PrepareUserDataRoot(paths));
  EXPECT_EQ(ReadBytes(paths.settingsFile), SettingsFileBytes(delivered));
  EXPECT_EQ(ReadBytes(paths.engWordPngHtml), "page 1");
  EXPECT_EQ(ReadBytes(home.filePath(u"AppData/Common/style-PDF.css"_s)), "style 1");

  // The pupil's settings are never replaced; the pages follow the program.
  AppSettings pupil;
  pupil.textMode = 3;
  ASSERT_TRUE(SaveSettingsFile(paths.settingsFile, pupil));
  program.write(u"AppData/Common/EngWordPng.html"_s, "page 2");
  // The second preparation follows the pupil saving textMode 3 and the program's page changing.
  // The settings stay the pupil's, and the page is refreshed to 'page 2'.
  ASSERT_TRUE(PrepareUserDataRoot(paths));
  EXPECT_EQ(ReadBytes(paths.settingsFile), SettingsFileBytes(pupil));
  EXPECT_EQ(ReadBytes(paths.engWordPngHtml), "page 2");

  auto programAfter = Snapshot(program.path());
  // The test itself rewrote EngWordPng.html, so its first content is put back before comparing.
  // Every other file must match, showing PrepareUserDataRoot wrote only under the user root.
  programAfter.insert(program.file(u"AppData/Common/EngWordPng.html"_s), "page 1");
  EXPECT_EQ(programAfter, programBefore) << "nothing is written into the program folder";
}

// With two arguments the user root is the program folder. Preparing it must succeed and change no
// file, EngWordPng.html included.
TEST(UserDataRoot, APortableFolderIsLeftAsItIs) {
  test::TestProgramFolder folder;
  folder.write(u"AppData/Common/EngWordPng.html"_s, "page");
  const auto before = Snapshot(folder.path());
  EXPECT_TRUE(PrepareUserDataRoot(AppPaths::Build(folder.path(), u"/o"_s)));
  EXPECT_EQ(Snapshot(folder.path()), before);
}

}  // namespace
}  // namespace qm
