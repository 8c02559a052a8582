// The table of locations under the program folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "app/AppPaths.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

struct PathCase {
  QString AppPaths::*member;
  const char16_t* relative;
};

// Every location, as the program names it relative to its folder.
const std::vector<PathCase>& AllPaths() {
  using P = AppPaths;
  static const std::vector<PathCase> cases = {
      {&P::settingsFile, u"AppData/UserData/UI.data"},
      {&P::libraryRootsFile, u"AppData/Common/UserResFolder.data"},
      {&P::tempFolder, u"AppData/Temp/"},
      {&P::tempPngFolder, u"AppData/Temp/png/"},
      {&P::testPngFolder, u"AppData/Resource/Test/png/"},
      {&P::gamePngFolder, u"AppData/Resource/Game/png/"},
      {&P::convertedScript, u"AppData/Common/convertedscript.data"},
      {&P::blankAss, u"AppData/Common/Blank.ass"},
      {&P::scriptBothAss, u"AppData/Temp/Script/Both.ass"},
      {&P::scriptEngAss, u"AppData/Temp/Script/Eng.ass"},
      {&P::scriptChnAss, u"AppData/Temp/Script/Chn.ass"},
      {&P::mediaBothMeAss, u"AppData/Temp/Script/MediaBothME.ass"},
      {&P::userLessonFolder, u"用户课件/"},
      {&P::libraryFolder, u"我的资料库/"},
      {&P::tvfpFile, u"AppData/Common/TVFP.data"},
      {&P::tempDataFile, u"AppData/Temp/Temp.data"},
      {&P::tedInfoJar, u"AppData/Common/TEDINFO.jar"},
      {&P::tedInfoDownloadJar, u"AppData/Common/TEDINFODL.jar"},
      {&P::recognizer, u"AppData/Tools/qmasr"},
      {&P::modelFolder, u"AppData/Tools/model/"},
      {&P::qmsoftLm, u"AppData/Tools/qmsoft.lm"},
      {&P::qmsoftDict, u"AppData/Tools/qmsoft.dict"},
      {&P::jsgfFile, u"AppData/Tools/JsgfFile.data"},
      {&P::phonemesDictFile, u"AppData/Tools/PhonemesDictFile.data"},
      {&P::proEvaluateFile, u"AppData/Tools/ProEvaluate.data"},
      {&P::asrResultFile, u"AppData/Common/AsrRst.data"},
      {&P::usYinBiaoAsrFile, u"AppData/Common/USYinBiaoAsr.data"},
      {&P::asrGrammarFile, u"AppData/Common/ASRGramma.txt"},
      {&P::recordWav, u"AppData/Temp/record.wav"},
      {&P::replayWav, u"AppData/Temp/replay.wav"},
      {&P::audioNoWavPattern, u"AppData/Temp/Audio/strAudioNo.wav"},
      {&P::engWordPhaseMeaning, u"AppData/Common/EngWordPhaseMeaning.data"},
      {&P::detailWordMeaning, u"AppData/Common/DetaiWordMeaning.data"},
      {&P::engWordPron, u"AppData/Common/EngWordPron.data"},
      {&P::engWordRelation, u"AppData/Common/EngWordRelation.data"},
      {&P::wordInfo, u"AppData/Common/WordInfo.data"},
      {&P::engToChnTranslate, u"AppData/Common/EngToChnTranslate.data"},
      {&P::dialogStore, u"AppData/Common/Dialog.data"},
      {&P::similarEngWords, u"AppData/Common/SimilarEngWords.data"},
      {&P::wordEngExplanation, u"AppData/Common/WordEngExplanation.data"},
      {&P::wordDict, u"AppData/Common/word.dict"},
      {&P::tempStrFile, u"AppData/Common/TempStrFile.data"},
      {&P::usPronStore, u"AppData/Media/Pron/US.data"},
      {&P::ukPronStore, u"AppData/Media/Pron/UK.data"},
      {&P::sentenceStoreFolder, u"AppData/Media/Sentence/"},
      {&P::alphabetStore, u"AppData/Common/Alphabet.data"},
      {&P::alphabetMp3, u"AppData/Common/Alphabet.mp3"},
      {&P::wordMp3, u"AppData/Common/Word.mp3"},
      {&P::sentenceMp3, u"AppData/Common/Sentence.mp3"},
      {&P::engWordPngStore, u"AppData/Common/EngWordPng.data"},
      {&P::engWordPngJpg, u"AppData/Common/EngWordPng.jpg"},
      {&P::engWordPngHtml, u"AppData/Common/EngWordPng.html"},
      {&P::hanZiMp3Store, u"AppData/Common/HanZiMP3.data"},
      {&P::hanZiGifStore, u"AppData/Common/HanZiGif.data"},
      {&P::tempMp3Folder, u"AppData/Temp/MP3/"},
      {&P::hanZiTempMp3Pattern, u"AppData/Temp/MP3/HanZiTempNo.mp3"},
      {&P::pinYinPngStore, u"AppData/Common/PinYinPng.data"},
      {&P::hanZiWeakGrayPngStore, u"AppData/Common/HanZiWeakGrayPng.data"},
      {&P::pinYinBlackShowPngStore, u"AppData/Common/PinYinBlackShowPng.data"},
      {&P::hzOnePartFormGreenPngStore, u"AppData/Common/HZOnePartFormGreenPng.data"},
      {&P::hzEryPartFormPngStore, u"AppData/Common/HZEryPartFormPng.data"},
      {&P::hzWeakBlackNoGridPngStore, u"AppData/Common/HZWeakBlackNoGridPng.data"},
      {&P::hzGreenNoGridPngStore, u"AppData/Common/HZGreenNoGridPng.data"},
      {&P::hzBlueNoGridPngStore, u"AppData/Common/HZBlueNoGridPng.data"},
      {&P::hzRedNoGridPngStore, u"AppData/Common/HZRedNoGridPng.data"},
      {&P::bookWeakBlackHanZiPngStore, u"AppData/Common/BookWeakBlackHanZiPng.data"},
      {&P::bookWeakGrayHanZiPngStore, u"AppData/Common/BookWeakGrayHanZiPng.data"},
      {&P::swfStore, u"AppData/Common/SWF.data"},
      {&P::commonHanZiList, u"AppData/Common/CommonHanZi.data"},
      {&P::frenchList, u"AppData/Common/French.data"},
      {&P::sentencePatternList, u"AppData/Common/SentencePartten.data"},
      {&P::studyLog, u"AppData/Common/StudyLog.data"},
      {&P::mainText, u"AppData/UserData/MainText.data"},
      {&P::userTxtDbFile, u"AppData/UserData/UserTxtDbFile.data"},
      {&P::commonTempData, u"AppData/Common/temp.data"},
      {&P::uniqueDataFile, u"AppData/Common/UniqueDataFile.data"},
      {&P::commonUnknownWord, u"AppData/Common/CommonUnkownWord.data"},
      {&P::engBaseDict, u"AppData/Common/EngBaseDict.data"},
      {&P::dictWordHtml, u"AppData/Temp/dictword.html"},
      {&P::mp3ResFolder, u"MP3Res/"},
      {&P::gifResFolder, u"GIFRes/"},
      {&P::blankPng, u"AppData/Common/png/blank.png"},
      {&P::hanZiGif, u"AppData/Temp/HanZi.gif"},
      {&P::hanZiGifHtml, u"AppData/Temp/HanZiGif.html"},
      {&P::grayBlankHtml, u"AppData/Common/GrayBlank.html"},
      {&P::grayBlankPng, u"AppData/Common/png/GrayBlank.png"},
      {&P::hzQuestionPng, u"AppData/Common/png/HZQuestion.png"},
      {&P::testQuestionPagePattern, u"AppData/Resource/Test/TestQstTempNo.html"},
      {&P::testPicturePattern, u"AppData/Resource/Test/png/-TestNo--TestQst--TempPngNo-.png"},
      {&P::gamePagePattern, u"AppData/Resource/Game/HanZiGame-TempNo.html"},
      {&P::gamePicturePattern, u"AppData/Resource/Game/png/GameNo-TempPngNo.png"},
      {&P::ffmpeg, u"AppData/Tools/ffmpeg"},
      {&P::wkhtmltopdf, u"AppData/Tools/wkhtmltopdf"},
      {&P::pdfShHtml, u"AppData/Common/pdfsh.html"},
      {&P::htmlForMedia, u"AppData/Common/HtmlForMedia.html"},
      {&P::helpPdf, u"Help.pdf"},
  };
  return cases;
}

TEST(AppPaths, EveryPathLiesUnderTheProgramFolder) {
  for (const QString& folder : {u"/opt/程序/QM"_s, u"/opt/程序/QM/"_s}) {
    const AppPaths paths = AppPaths::Build(folder, u"/home/pupil/QMOutputFiles"_s);
    EXPECT_EQ(paths.programFolder, u"/opt/程序/QM/"_s) << "one trailing slash, never two";
    EXPECT_EQ(paths.outputFolder, u"/home/pupil/QMOutputFiles"_s);
    for (const PathCase& c : AllPaths()) {
      const QString relative = QString::fromUtf16(c.relative);
      const QString& actual = paths.*c.member;
      EXPECT_EQ(actual, paths.programFolder + relative);
      EXPECT_FALSE(actual.contains(u'\\')) << actual.toStdString();
      EXPECT_FALSE(actual.mid(1).contains(u"//"_s)) << actual.toStdString();
    }
  }
}

TEST(AppPaths, FolderPathsEndWithASlashAndFilePathsDoNot) {
  const AppPaths paths = AppPaths::Build(u"/p"_s, u"/o"_s);
  QStringList folders;
  for (const PathCase& c : AllPaths()) {
    const QString& actual = paths.*c.member;
    if (actual.endsWith(u'/')) folders.append(actual.mid(3));
  }
  EXPECT_EQ(folders, (QStringList{u"AppData/Temp/"_s, u"AppData/Temp/png/"_s, u"AppData/Resource/Test/png/"_s,
                                  u"AppData/Resource/Game/png/"_s, u"用户课件/"_s, u"我的资料库/"_s,
                                  u"AppData/Tools/model/"_s, u"AppData/Media/Sentence/"_s, u"AppData/Temp/MP3/"_s,
                                  u"MP3Res/"_s, u"GIFRes/"_s}));
}

TEST(AppPaths, TemporaryFoldersAreTheFourEmptiedAtExit) {
  const AppPaths paths = AppPaths::Build(u"/p/"_s, u"/o"_s);
  EXPECT_EQ(paths.temporaryFolders(), (QStringList{u"/p/AppData/Temp/png/"_s, u"/p/AppData/Resource/Test/png/"_s,
                                                   u"/p/AppData/Resource/Game/png/"_s, u"/p/AppData/Temp/"_s}));
}

TEST(AppPaths, DefaultOutputFolderIsInTheHomeFolder) {
  QTemporaryDir home;
  const QByteArray previous = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  const QString output = DefaultOutputFolder();
  qputenv("HOME", previous);
  EXPECT_EQ(output, home.path() + u"/QMOutputFiles"_s);
  EXPECT_FALSE(output.endsWith(u'/'));
}

}  // namespace
}  // namespace qm
