#include "app/AppPaths.h"

#include <QDir>

#include "platform/FileSystem.h"

namespace qm {

AppPaths AppPaths::Build(const QString& folder, const QString& outputFolder) {
  AppPaths p;
  p.programFolder = WithTrailingSlash(folder);
  p.outputFolder = outputFolder;
  const QString& f = p.programFolder;
  auto at = [&f](const char16_t* relative) { return f + QString::fromUtf16(relative); };

  p.settingsFile = at(u"AppData/UserData/UI.data");
  p.libraryRootsFile = at(u"AppData/Common/UserResFolder.data");
  p.configFile = at(u"AppData/Common/config.ini");
  p.playerConfigFile = at(u"AppData/Common/Player.cfg");
  p.helpFile = at(u"Help.pdf");
  p.tempFolder = at(u"AppData/Temp/");
  p.tempPngFolder = at(u"AppData/Temp/png/");
  p.testPngFolder = at(u"AppData/Resource/Test/png/");
  p.gamePngFolder = at(u"AppData/Resource/Game/png/");

  p.convertedScript = at(u"AppData/Common/convertedscript.data");
  p.blankAss = at(u"AppData/Common/Blank.ass");
  p.scriptBothAss = at(u"AppData/Temp/Script/Both.ass");
  p.scriptEngAss = at(u"AppData/Temp/Script/Eng.ass");
  p.scriptChnAss = at(u"AppData/Temp/Script/Chn.ass");
  p.mediaBothMeAss = at(u"AppData/Temp/Script/MediaBothME.ass");

  p.userLessonFolder = at(u"用户课件/");
  p.libraryFolder = at(u"我的资料库/");
  p.tvfpFile = at(u"AppData/Common/TVFP.data");
  p.tempDataFile = at(u"AppData/Temp/Temp.data");
  p.tedInfoJar = at(u"AppData/Common/TEDINFO.jar");
  p.tedInfoDownloadJar = at(u"AppData/Common/TEDINFODL.jar");

  p.recognizer = at(u"AppData/Tools/qmasr");
  p.modelFolder = at(u"AppData/Tools/model/");
  p.qmsoftLm = at(u"AppData/Tools/qmsoft.lm");
  p.qmsoftDict = at(u"AppData/Tools/qmsoft.dict");
  p.jsgfFile = at(u"AppData/Tools/JsgfFile.data");
  p.phonemesDictFile = at(u"AppData/Tools/PhonemesDictFile.data");
  p.proEvaluateFile = at(u"AppData/Tools/ProEvaluate.data");
  p.asrResultFile = at(u"AppData/Common/AsrRst.data");
  p.usYinBiaoAsrFile = at(u"AppData/Common/USYinBiaoAsr.data");
  p.asrGrammarFile = at(u"AppData/Common/ASRGramma.txt");

  p.recordWav = at(u"AppData/Temp/record.wav");
  p.replayWav = at(u"AppData/Temp/replay.wav");
  p.audioNoWavPattern = at(u"AppData/Temp/Audio/strAudioNo.wav");

  p.engWordPhaseMeaning = at(u"AppData/Common/EngWordPhaseMeaning.data");
  p.detailWordMeaning = at(u"AppData/Common/DetaiWordMeaning.data");
  p.engWordPron = at(u"AppData/Common/EngWordPron.data");
  p.engWordRelation = at(u"AppData/Common/EngWordRelation.data");
  p.wordInfo = at(u"AppData/Common/WordInfo.data");
  p.engToChnTranslate = at(u"AppData/Common/EngToChnTranslate.data");
  p.dialogStore = at(u"AppData/Common/Dialog.data");
  p.similarEngWords = at(u"AppData/Common/SimilarEngWords.data");
  p.wordEngExplanation = at(u"AppData/Common/WordEngExplanation.data");
  p.wordDict = at(u"AppData/Common/word.dict");
  p.tempStrFile = at(u"AppData/Common/TempStrFile.data");
  p.usPronStore = at(u"AppData/Media/Pron/US.data");
  p.ukPronStore = at(u"AppData/Media/Pron/UK.data");
  p.sentenceStoreFolder = at(u"AppData/Media/Sentence/");
  p.alphabetStore = at(u"AppData/Common/Alphabet.data");
  p.alphabetMp3 = at(u"AppData/Common/Alphabet.mp3");
  p.wordMp3 = at(u"AppData/Common/Word.mp3");
  p.sentenceMp3 = at(u"AppData/Common/Sentence.mp3");
  p.engWordPngStore = at(u"AppData/Common/EngWordPng.data");
  p.engWordPngJpg = at(u"AppData/Common/EngWordPng.jpg");
  p.engWordPngHtml = at(u"AppData/Common/EngWordPng.html");
  p.hanZiMp3Store = at(u"AppData/Common/HanZiMP3.data");
  p.hanZiGifStore = at(u"AppData/Common/HanZiGif.data");
  p.tempMp3Folder = at(u"AppData/Temp/MP3/");
  p.hanZiTempMp3Pattern = at(u"AppData/Temp/MP3/HanZiTempNo.mp3");
  p.pinYinPngStore = at(u"AppData/Common/PinYinPng.data");
  p.hanZiWeakGrayPngStore = at(u"AppData/Common/HanZiWeakGrayPng.data");
  p.pinYinBlackShowPngStore = at(u"AppData/Common/PinYinBlackShowPng.data");
  p.hzOnePartFormGreenPngStore = at(u"AppData/Common/HZOnePartFormGreenPng.data");
  p.hzEryPartFormPngStore = at(u"AppData/Common/HZEryPartFormPng.data");
  p.hzWeakBlackNoGridPngStore = at(u"AppData/Common/HZWeakBlackNoGridPng.data");
  p.hzGreenNoGridPngStore = at(u"AppData/Common/HZGreenNoGridPng.data");
  p.hzBlueNoGridPngStore = at(u"AppData/Common/HZBlueNoGridPng.data");
  p.hzRedNoGridPngStore = at(u"AppData/Common/HZRedNoGridPng.data");
  p.bookWeakBlackHanZiPngStore = at(u"AppData/Common/BookWeakBlackHanZiPng.data");
  p.bookWeakGrayHanZiPngStore = at(u"AppData/Common/BookWeakGrayHanZiPng.data");
  p.swfStore = at(u"AppData/Common/SWF.data");
  p.commonHanZiList = at(u"AppData/Common/CommonHanZi.data");
  p.frenchList = at(u"AppData/Common/French.data");
  p.sentencePatternList = at(u"AppData/Common/SentencePartten.data");

  p.studyLog = at(u"AppData/Common/StudyLog.data");
  p.mainText = at(u"AppData/UserData/MainText.data");
  p.userTxtDbFile = at(u"AppData/UserData/UserTxtDbFile.data");
  p.commonTempData = at(u"AppData/Common/temp.data");
  p.uniqueDataFile = at(u"AppData/Common/UniqueDataFile.data");
  p.commonUnknownWord = at(u"AppData/Common/CommonUnkownWord.data");

  p.engBaseDict = at(u"AppData/Common/EngBaseDict.data");
  p.dictWordHtml = at(u"AppData/Temp/dictword.html");

  p.mp3ResFolder = at(u"MP3Res/");
  p.gifResFolder = at(u"GIFRes/");
  p.blankPng = at(u"AppData/Common/png/blank.png");
  p.hanZiGif = at(u"AppData/Temp/HanZi.gif");
  p.hanZiGifHtml = at(u"AppData/Temp/HanZiGif.html");

  p.grayBlankHtml = at(u"AppData/Common/GrayBlank.html");
  p.grayBlankPng = at(u"AppData/Common/png/GrayBlank.png");
  p.hzQuestionPng = at(u"AppData/Common/png/HZQuestion.png");
  p.testQuestionPagePattern = at(u"AppData/Resource/Test/TestQstTempNo.html");
  p.testPicturePattern = at(u"AppData/Resource/Test/png/-TestNo--TestQst--TempPngNo-.png");
  p.gamePagePattern = at(u"AppData/Resource/Game/HanZiGame-TempNo.html");
  p.gamePicturePattern = at(u"AppData/Resource/Game/png/GameNo-TempPngNo.png");

  p.ffmpeg = at(u"AppData/Tools/ffmpeg");
  p.wkhtmltopdf = at(u"AppData/Tools/wkhtmltopdf");
  p.pdfShHtml = at(u"AppData/Common/pdfsh.html");
  p.htmlForMedia = at(u"AppData/Common/HtmlForMedia.html");

  p.helpPdf = at(u"Help.pdf");
  return p;
}

QStringList AppPaths::temporaryFolders() const {
  return {tempPngFolder, testPngFolder, gamePngFolder, tempFolder};
}

QString DefaultOutputFolder() { return QDir::homePath() + QStringLiteral("/QMOutputFiles"); }

}  // namespace qm
