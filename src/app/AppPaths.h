#pragma once
// Every file and folder the program uses, built once at start-up from the
// program folder and never changed during a run. Folder paths end with "/".
// The Windows tree's "temp\png" and "Temp" are one folder there; here the
// whole temporary tree lives under "AppData/Temp".

#include <QString>
#include <QStringList>

namespace qm {

struct AppPaths {
  QString programFolder;  // with a trailing "/"
  QString outputFolder;   // exports, without a trailing "/"

  // Settings, library roots and the folders emptied at exit.
  QString settingsFile;      // AppData/UserData/UI.data
  QString libraryRootsFile;  // AppData/Common/UserResFolder.data
  QString configFile;        // AppData/Common/config.ini, the settings we choose
  QString playerConfigFile;  // AppData/Common/Player.cfg, the media library's own
  QString helpFile;          // Help.pdf
  QString tempFolder;        // AppData/Temp/
  QString tempPngFolder;     // AppData/Temp/png/
  QString testPngFolder;     // AppData/Resource/Test/png/
  QString gamePngFolder;     // AppData/Resource/Game/png/

  // Subtitles and the player's generated subtitle files.
  QString convertedScript;
  QString blankAss;
  QString scriptBothAss;
  QString scriptEngAss;
  QString scriptChnAss;
  QString mediaBothMeAss;

  // Lessons.
  QString userLessonFolder;  // 用户课件/
  QString libraryFolder;     // 我的资料库/
  QString tvfpFile;
  QString tempDataFile;      // AppData/Temp/Temp.data
  QString tedInfoJar;
  QString tedInfoDownloadJar;

  // Speech recognition.
  QString recognizer;  // AppData/Tools/qmasr
  QString modelFolder;
  QString qmsoftLm;
  QString qmsoftDict;
  QString jsgfFile;
  QString phonemesDictFile;
  QString proEvaluateFile;
  QString asrResultFile;
  QString usYinBiaoAsrFile;
  QString asrGrammarFile;

  // Recordings.
  QString recordWav;
  QString replayWav;
  QString audioNoWavPattern;  // "strAudioNo" is replaced by the number

  // Reference stores and lists.
  QString engWordPhaseMeaning;
  QString detailWordMeaning;
  QString engWordPron;
  QString engWordRelation;
  QString wordInfo;
  QString engToChnTranslate;
  QString dialogStore;
  QString similarEngWords;
  QString wordEngExplanation;
  QString wordDict;
  QString tempStrFile;
  QString usPronStore;
  QString ukPronStore;
  QString sentenceStoreFolder;
  QString alphabetStore;
  QString alphabetMp3;
  QString wordMp3;
  QString sentenceMp3;
  QString engWordPngStore;
  QString engWordPngJpg;
  QString engWordPngHtml;
  QString hanZiMp3Store;
  QString hanZiGifStore;
  QString tempMp3Folder;
  QString hanZiTempMp3Pattern;  // "HanZiTempNo" is replaced
  QString pinYinPngStore;
  QString hanZiWeakGrayPngStore;
  QString pinYinBlackShowPngStore;
  QString hzOnePartFormGreenPngStore;
  QString hzEryPartFormPngStore;
  QString hzWeakBlackNoGridPngStore;
  QString hzGreenNoGridPngStore;
  QString hzBlueNoGridPngStore;
  QString hzRedNoGridPngStore;
  QString bookWeakBlackHanZiPngStore;
  QString bookWeakGrayHanZiPngStore;
  QString swfStore;
  QString commonHanZiList;
  QString frenchList;
  QString sentencePatternList;

  // User stores and word-list scratch files.
  QString studyLog;
  QString mainText;
  QString userTxtDbFile;
  QString commonTempData;
  QString uniqueDataFile;
  QString commonUnknownWord;

  // Dictionary.
  QString engBaseDict;
  QString dictWordHtml;

  // Read-aloud practice.
  QString mp3ResFolder;
  QString gifResFolder;
  QString blankPng;
  QString hanZiGif;
  QString hanZiGifHtml;

  // Exercise pages, tests and games.
  QString grayBlankHtml;
  QString grayBlankPng;
  QString hzQuestionPng;
  QString testQuestionPagePattern;  // "TempNo"
  QString testPicturePattern;       // "-TestNo-", "-TestQst-", "-TempPngNo-"
  QString gamePagePattern;          // "TempNo"
  QString gamePicturePattern;       // "GameNo", "TempPngNo"

  // Converters and document templates.
  QString ffmpeg;
  QString wkhtmltopdf;
  QString pdfShHtml;
  QString htmlForMedia;

  QString helpPdf;

  // Builds every path under programFolder (a trailing "/" is added when missing).
  static AppPaths Build(const QString& programFolder, const QString& outputFolder);

  // The folders whose files are deleted at exit.
  QStringList temporaryFolders() const;
};

// $HOME/QMOutputFiles, the default place of exports.
QString DefaultOutputFolder();

}  // namespace qm
