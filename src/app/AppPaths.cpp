/*
 * Builds the program's table of file and folder paths from two roots, and decides which root the
 * program writes under. Build joins each relative path to the program folder when the file is only
 * read, and to the user root when the program writes it; the two-argument form passes the program
 * folder as both roots. PathsForProgramFolder picks the user root through ChooseUserDataRoot,
 * which by default probes the folder with ProgramFolderIsWritable and otherwise falls back to the
 * home data location. PrepareUserDataRoot then takes the built paths and seeds a separate user
 * root from the delivered copies, relying on both roots sharing the same relative layout.
 */
#include "app/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <optional>

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace qm {

// The folder is passed as both roots. Both go through WithTrailingSlash, so they compare equal and
// portable() is true for the result.
AppPaths AppPaths::Build(const QString& folder, const QString& outputFolder) {
  return Build(folder, folder, outputFolder);
}

// Example: Build("/opt/qm", "/h/q", out) gives programFolder "/opt/qm/" and userDataRoot "/h/q/",
// so configFile is "/opt/qm/AppData/Common/config.ini" while settingsFile is
// "/h/q/AppData/UserData/UI.data".
AppPaths AppPaths::Build(const QString& folder, const QString& userRoot, const QString& outputFolder) {
  AppPaths p;
  p.programFolder = WithTrailingSlash(folder);
  p.userDataRoot = WithTrailingSlash(userRoot);
  // outputFolder is stored as given, with no slash added. The two roots get a slash so the
  // relative paths below can be appended directly.
  p.outputFolder = outputFolder;
  // These refer to p's own members, so both lambdas read the slashed roots set just above.
  const QString& f = p.programFolder;
  const QString& u = p.userDataRoot;
  // Read only, delivered with the program.
  auto reference = [&f](const char16_t* relative) { return f + QString::fromUtf16(relative); };
  // Written by the program: the pupil's files and every scratch file.
  auto written = [&u](const char16_t* relative) { return u + QString::fromUtf16(relative); };

  // Whether a path goes through written or reference is what matters for a read-only install. A
  // file the program writes must use written, or it would point into the program folder.
  p.settingsFile = written(u"AppData/UserData/UI.data");
  p.libraryRootsFile = written(u"AppData/Common/UserResFolder.data");
  p.favouritesFile = written(u"AppData/UserData/Favourites.data");
  p.instanceLockFile = written(u"AppData/UserData/instance.lock");
  p.configFile = reference(u"AppData/Common/config.ini");
  p.playerConfigFile = reference(u"AppData/Common/Player.cfg");
  p.helpFile = reference(u"Help.pdf");
  p.tempFolder = written(u"AppData/Temp/");
  p.tempPngFolder = written(u"AppData/Temp/png/");
  p.testPngFolder = written(u"AppData/Resource/Test/png/");
  p.gamePngFolder = written(u"AppData/Resource/Game/png/");

  p.convertedScript = written(u"AppData/Common/convertedscript.data");
  p.blankAss = reference(u"AppData/Common/Blank.ass");
  p.scriptBothAss = written(u"AppData/Temp/Script/Both.ass");
  p.scriptEngAss = written(u"AppData/Temp/Script/Eng.ass");
  p.scriptChnAss = written(u"AppData/Temp/Script/Chn.ass");
  p.mediaBothMeAss = written(u"AppData/Temp/Script/MediaBothME.ass");

  // The pupil's lessons are written under the user root, while the built-in library beside them is
  // read from the program folder.
  p.userLessonFolder = written(u"用户课件/");
  p.libraryFolder = reference(u"我的资料库/");
  p.tvfpFile = written(u"AppData/Common/TVFP.data");
  p.tempDataFile = written(u"AppData/Temp/Temp.data");
  p.tedInfoJar = reference(u"AppData/Common/TEDINFO.jar");
  p.tedInfoDownloadJar = written(u"AppData/Common/TEDINFODL.jar");

  p.recognizer = reference(u"AppData/Tools/qmasr");
  p.modelFolder = reference(u"AppData/Tools/model/");
  p.qmsoftLm = written(u"AppData/Tools/qmsoft.lm");
  p.qmsoftDict = written(u"AppData/Tools/qmsoft.dict");
  p.qmsoftWords = written(u"AppData/Tools/qmsoft.words");
  p.jsgfFile = written(u"AppData/Tools/JsgfFile.data");
  p.phonemesDictFile = reference(u"AppData/Tools/PhonemesDictFile.data");
  p.proEvaluateFile = written(u"AppData/Tools/ProEvaluate.data");
  p.asrResultFile = written(u"AppData/Common/AsrRst.data");
  p.usYinBiaoAsrFile = reference(u"AppData/Common/USYinBiaoAsr.data");
  p.asrGrammarFile = reference(u"AppData/Common/ASRGramma.txt");

  p.recordWav = written(u"AppData/Temp/record.wav");
  p.replayWav = written(u"AppData/Temp/replay.wav");
  // Pattern paths are kept literal here; the placeholder word in the file name is replaced by the
  // caller.
  p.audioNoWavPattern = written(u"AppData/Temp/Audio/strAudioNo.wav");

  p.engWordPhaseMeaning = reference(u"AppData/Common/EngWordPhaseMeaning.data");
  p.detailWordMeaning = reference(u"AppData/Common/DetaiWordMeaning.data");
  p.engWordPron = reference(u"AppData/Common/EngWordPron.data");
  p.engWordRelation = reference(u"AppData/Common/EngWordRelation.data");
  p.wordInfo = reference(u"AppData/Common/WordInfo.data");
  p.engToChnTranslate = reference(u"AppData/Common/EngToChnTranslate.data");
  p.dialogStore = reference(u"AppData/Common/Dialog.data");
  p.similarEngWords = reference(u"AppData/Common/SimilarEngWords.data");
  p.wordEngExplanation = reference(u"AppData/Common/WordEngExplanation.data");
  p.wordDict = reference(u"AppData/Common/word.dict");
  p.tempStrFile = written(u"AppData/Common/TempStrFile.data");
  p.usPronStore = reference(u"AppData/Media/Pron/US.data");
  p.ukPronStore = reference(u"AppData/Media/Pron/UK.data");
  p.sentenceStoreFolder = reference(u"AppData/Media/Sentence/");
  p.alphabetStore = reference(u"AppData/Common/Alphabet.data");
  p.alphabetMp3 = written(u"AppData/Common/Alphabet.mp3");
  p.wordMp3 = written(u"AppData/Common/Word.mp3");
  p.sentenceMp3 = written(u"AppData/Common/Sentence.mp3");
  p.engWordPngStore = reference(u"AppData/Common/EngWordPng.data");
  p.engWordPngJpg = written(u"AppData/Common/EngWordPng.jpg");
  p.engWordPngHtml = written(u"AppData/Common/EngWordPng.html");
  p.hanZiMp3Store = reference(u"AppData/Common/HanZiMP3.data");
  p.hanZiGifStore = reference(u"AppData/Common/HanZiGif.data");
  p.tempMp3Folder = written(u"AppData/Temp/MP3/");
  p.hanZiTempMp3Pattern = written(u"AppData/Temp/MP3/HanZiTempNo.mp3");
  p.pinYinPngStore = reference(u"AppData/Common/PinYinPng.data");
  p.hanZiWeakGrayPngStore = reference(u"AppData/Common/HanZiWeakGrayPng.data");
  p.pinYinBlackShowPngStore = reference(u"AppData/Common/PinYinBlackShowPng.data");
  p.hzOnePartFormGreenPngStore = reference(u"AppData/Common/HZOnePartFormGreenPng.data");
  p.hzEryPartFormPngStore = reference(u"AppData/Common/HZEryPartFormPng.data");
  p.hzWeakBlackNoGridPngStore = reference(u"AppData/Common/HZWeakBlackNoGridPng.data");
  p.hzGreenNoGridPngStore = reference(u"AppData/Common/HZGreenNoGridPng.data");
  p.hzBlueNoGridPngStore = reference(u"AppData/Common/HZBlueNoGridPng.data");
  p.hzRedNoGridPngStore = reference(u"AppData/Common/HZRedNoGridPng.data");
  p.bookWeakBlackHanZiPngStore = reference(u"AppData/Common/BookWeakBlackHanZiPng.data");
  p.bookWeakGrayHanZiPngStore = reference(u"AppData/Common/BookWeakGrayHanZiPng.data");
  p.swfStore = reference(u"AppData/Common/SWF.data");
  p.commonHanZiList = reference(u"AppData/Common/CommonHanZi.data");
  p.frenchList = reference(u"AppData/Common/French.data");
  p.sentencePatternList = reference(u"AppData/Common/SentencePartten.data");

  p.studyLog = written(u"AppData/Common/StudyLog.data");
  p.mainText = written(u"AppData/UserData/MainText.data");
  p.userTxtDbFile = reference(u"AppData/UserData/UserTxtDbFile.data");
  p.commonTempData = written(u"AppData/Common/temp.data");
  p.uniqueDataFile = written(u"AppData/Common/UniqueDataFile.data");
  p.commonUnknownWord = written(u"AppData/Common/CommonUnkownWord.data");
  p.recentLessonsFile = written(u"AppData/UserData/RecentFiles.data");
  p.gradeWordsOfferFile = written(u"AppData/UserData/GradeWordsOffer.data");

  p.engBaseDict = reference(u"AppData/Common/EngBaseDict.data");
  p.dictWordHtml = written(u"AppData/Temp/dictword.html");

  p.mp3ResFolder = reference(u"MP3Res/");
  p.gifResFolder = reference(u"GIFRes/");
  p.blankPng = reference(u"AppData/Common/png/blank.png");
  p.hanZiGif = written(u"AppData/Temp/HanZi.gif");
  p.hanZiGifHtml = written(u"AppData/Temp/HanZiGif.html");

  p.grayBlankHtml = reference(u"AppData/Common/GrayBlank.html");
  p.grayBlankPng = reference(u"AppData/Common/png/GrayBlank.png");
  p.hzQuestionPng = reference(u"AppData/Common/png/HZQuestion.png");
  p.testQuestionPagePattern = written(u"AppData/Resource/Test/TestQstTempNo.html");
  p.testPicturePattern = written(u"AppData/Resource/Test/png/-TestNo--TestQst--TempPngNo-.png");
  p.gamePagePattern = written(u"AppData/Resource/Game/HanZiGame-TempNo.html");
  p.gamePicturePattern = written(u"AppData/Resource/Game/png/GameNo-TempPngNo.png");

  p.ffmpeg = reference(u"AppData/Tools/ffmpeg");
  p.wkhtmltopdf = reference(u"AppData/Tools/wkhtmltopdf");
  p.flashEmulatorFolder = reference(u"AppData/Tools/ruffle/");
  p.pdfShHtml = written(u"AppData/Common/pdfsh.html");
  p.htmlForMedia = reference(u"AppData/Common/HtmlForMedia.html");

  // Same path as helpFile.
  p.helpPdf = reference(u"Help.pdf");
  return p;
}

// All four folders are under the user root. testPngFolder and gamePngFolder lie under
// AppData/Resource, not AppData/Temp, so clearing tempFolder alone would not reach them.
QStringList AppPaths::temporaryFolders() const {
  return {tempPngFolder, testPngFolder, gamePngFolder, tempFolder};
}

// The root must be an existing folder and must accept a new file. Each listed subfolder must
// accept one too, but only when it exists.
bool ProgramFolderIsWritable(const QString& programFolder) {
  const QString root = WithTrailingSlash(programFolder);
  if (!QFileInfo(root).isDir()) return false;
  // The empty relative path stands for the root itself, so the root is always probed.
  for (const QString& relative : {QString(), QStringLiteral("AppData/UserData/"), QStringLiteral("AppData/Common/"),
                                  QStringLiteral("AppData/Temp/")}) {
    const QString folder = root + relative;
    // A subfolder that does not exist yet is skipped and does not fail the check.
    if (!relative.isEmpty() && !QFileInfo(folder).isDir()) continue;
    // Permission bits alone would not tell a read-only mount; creating a file does.
    QTemporaryFile probe(folder + QStringLiteral(".qm-write-probe-XXXXXX"));
    // QTemporaryFile replaces XXXXXX with a unique suffix. By default it deletes the file when
    // probe is destroyed at the end of each pass.
    if (!probe.open()) return false;
  }
  return true;
}

// On Linux the generic data location is usually $XDG_DATA_HOME, for example "~/.local/share". The
// result is then "~/.local/share/qmschoolenglish/".
QString HomeUserDataRoot() {
  return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/qmschoolenglish"));
}

// canWrite receives the slashed folder. When it says yes, the returned root equals the
// programFolder that Build stores, so portable() holds.
QString ChooseUserDataRoot(const QString& programFolder, const WritableCheck& canWrite) {
  const QString folder = WithTrailingSlash(programFolder);
  return canWrite(folder) ? folder : HomeUserDataRoot();
}

// The program folder's writability decides both the user root and whether PrepareUserDataRoot has
// anything to do.
AppPaths PathsForProgramFolder(const QString& programFolder, const QString& outputFolder, const WritableCheck& canWrite) {
  return AppPaths::Build(programFolder, ChooseUserDataRoot(programFolder, canWrite), outputFolder);
}

namespace {

// A written file's delivered copy in the program folder.
QString DeliveredCopy(const AppPaths& paths, const QString& writtenPath) {
  // Swaps the user-root prefix for the program folder, so it only makes sense for paths built
  // under this same userDataRoot. Example: "/h/q/AppData/UserData/UI.data" becomes
  // "/opt/qm/AppData/UserData/UI.data".
  return paths.programFolder + writtenPath.mid(paths.userDataRoot.size());
}

// nullopt means the file could not be opened, which keeps a missing file apart from an empty one
// in the comparison below.
std::optional<QByteArray> FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

bool PrepareUserDataRoot(const AppPaths& paths) {
  // In a portable folder each written path and its delivered copy are the same file, so there is
  // nothing to copy.
  if (paths.portable()) return true;
  // This creates the user root and AppData/UserData. A failure is recorded in ok but does not stop
  // the copies that follow.
  bool ok = QDir().mkpath(paths.userDataRoot + QStringLiteral("AppData/UserData"));
  // The delivered settings, once: from then on they are the pupil's.
  if (!QFileInfo::exists(paths.settingsFile)) {
    // When the program folder has no delivered settings, nothing is copied and ok is unchanged.
    if (const auto delivered = FileBytes(DeliveredCopy(paths, paths.settingsFile)))
      ok = WriteFileAtomically(paths.settingsFile, *delivered) && ok;
  }
  // Pages that show a file the program writes beside them follow the
  // program's version.
  const QString pdfStyle = QFileInfo(paths.pdfShHtml).absolutePath() + QStringLiteral("/style-PDF.css");
  for (const QString& page : {paths.engWordPngHtml, pdfStyle}) {
    const auto delivered = FileBytes(DeliveredCopy(paths, page));
    // A missing page yields nullopt, which compares unequal to a present delivered copy, so
    // missing and changed pages are both rewritten. Identical pages are left alone. The write
    // comes before "&& ok" so an earlier failure does not skip it.
    if (delivered && FileBytes(page) != delivered) ok = WriteFileAtomically(page, *delivered) && ok;
  }
  return ok;
}

// There is no trailing slash, matching the convention for outputFolder.
QString DefaultOutputFolder() { return QDir::homePath() + QStringLiteral("/QMOutputFiles"); }

}  // namespace qm
