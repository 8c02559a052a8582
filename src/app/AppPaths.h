#pragma once
// Every file and folder the program uses, built once at start-up and never
// changed during a run. Folder paths end with "/". The Windows tree's
// "temp\png" and "Temp" are one folder there; here the whole temporary tree
// lives under "AppData/Temp".
//
// Two roots: the program folder, from which the reference data (stores,
// tools, templates, pictures, the built-in library) is read, and the user
// root, under which every file the program writes lives (settings, the
// pupil's stores, library roots, favourites, 用户课件, recordings, every
// temporary, generated or scratch file). Both keep the same relative paths.
// A program folder the program can write into is its own user root (a
// portable folder); one installed read-only has its user root under
// $XDG_DATA_HOME/qmschoolenglish/. This is the one place that decides.

#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

struct AppPaths {
  QString programFolder;  // with a trailing "/"
  QString userDataRoot;   // with a trailing "/"; the program folder when portable
  QString outputFolder;   // exports, without a trailing "/"

  // Settings, library roots and the folders emptied at exit.
  QString settingsFile;      // AppData/UserData/UI.data
  QString libraryRootsFile;  // AppData/Common/UserResFolder.data
  QString favouritesFile;    // AppData/UserData/Favourites.data
  QString instanceLockFile;  // AppData/UserData/instance.lock, held by the running program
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
  QString qmsoftWords;  // each entry's words and phones, for judging how it was said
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
  QString recentLessonsFile;  // 文件 › 最近使用的文档
  QString gradeWordsOfferFile;  // the pupil's answer to the first start's offer of a grade's words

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
  QString flashEmulatorFolder;  // AppData/Tools/ruffle/: ruffle.js and its .wasm files
  QString pdfShHtml;
  QString htmlForMedia;

  QString helpPdf;

  // Reference paths under programFolder, written ones under userDataRoot (a
  // trailing "/" is added to both when missing).
  static AppPaths Build(const QString& programFolder, const QString& userDataRoot, const QString& outputFolder);
  // Everything under programFolder: the portable layout, and the layout the
  // data builder writes.
  static AppPaths Build(const QString& programFolder, const QString& outputFolder);

  // The folders whose files are deleted at exit.
  QStringList temporaryFolders() const;
  bool portable() const { return userDataRoot == programFolder; }
};

// Whether the program can write into a folder: whether it may create a file
// there (so a read-only mount counts as read-only for every user).
using WritableCheck = std::function<bool(const QString& folder)>;

// A program folder is portable when a file can be created in it and in each
// of its folders the program writes into (AppData/UserData, AppData/Common,
// AppData/Temp) that exists. The probe files are removed at once.
bool ProgramFolderIsWritable(const QString& programFolder);

// $XDG_DATA_HOME/qmschoolenglish/ (the generic data location).
QString HomeUserDataRoot();

// The user root for a program folder: the folder itself when canWrite says
// so, else HomeUserDataRoot(). With a trailing "/".
QString ChooseUserDataRoot(const QString& programFolder, const WritableCheck& canWrite = ProgramFolderIsWritable);

// The paths the program uses for a program folder, the user root chosen as
// above.
AppPaths PathsForProgramFolder(const QString& programFolder, const QString& outputFolder,
                               const WritableCheck& canWrite = ProgramFolderIsWritable);

// Readies a user root that is not the program folder: the delivered settings
// file is copied when the root has none, and the pages that show a written
// file beside them (the word picture page, the PDF stylesheet) are copied
// when missing or different. Nothing is done for a portable folder. False
// when a copy failed.
bool PrepareUserDataRoot(const AppPaths& paths);

// $HOME/QMOutputFiles, the default place of exports.
QString DefaultOutputFolder();

}  // namespace qm
