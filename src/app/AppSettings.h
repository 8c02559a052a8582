#pragma once
// The pupil's choices, carried from one run to the next in "UI.data": 56
// lines of code page 936 text with CRLF line ends, read once at start and
// written once at exit. Line numbers below are the file's.

#include <QString>

#include <array>

namespace qm {

struct AppSettings {
  static constexpr int kLineCount = 56;
  static constexpr int kReadLines = 46;  // lines 47 to 56 are fillers, written as "1"

  int wordAutoReading = 0;       // 1, zeroed on reading
  int wordReadTimes = 1;         // 2
  QString wordSpeedName;         // 3
  double wordRate = 1.0;         // 4
  // Volumes (5, 11, 43) do not start at 0: a first start without a settings
  // file would read every word, example and lesson silently. Words and
  // examples start at the ribbon's initial "60".
  int wordVolume = 60;           // 5
  int pronunciation = 0;         // 6: 1 American, 2 British, 3 both
  int exampleAutoPlay = 0;       // 7, zeroed on reading
  int exampleShowChinese = 0;    // 8
  QString exampleSpeedName;      // 9
  double exampleRate = 1.0;      // 10
  int exampleVolume = 60;        // 11: the players get twice this
  std::array<int, 6> unusedSwitches{1, 1, 1, 1, 1, 1};  // 12 to 17, kept as read
  int desktopSubtitlesOn = 0;    // 18
  int desktopSubtitleColour = 1219071;  // 19, 0x00BBGGRR
  int desktopSubtitleFontSize = 50;     // 20
  int demonstrateBeforeReading = 0;     // 21
  int gameHints = 0;                    // 22
  // A primary pupil starts with 看义找词, 听音识义, 单词构造 and 选词填空: at
  // most four questions a word. The English explanations, synonyms,
  // antonyms and word halves are there for those who switch them on.
  std::array<int, 9> testQuestionTypes{1, 1, 0, 0, 0, 1, 0, 1, 0};  // 23 to 31
  int ribbonExpanded = 1;               // 32
  // Dictation starts as the ribbon's "3次" and "2秒": with no settings file
  // a 0 would show "0次" and "0秒".
  int dictationPlays = 3;               // 33
  int dictationIntervalMs = 2000;       // 34
  QString desktopSubtitleLanguages = QStringLiteral("EngChn");  // 35: "EngChn", "Eng" or "Chn"
  int onlineDictionary = 1;             // 36: 1 Bing, 2 Youdao, 3 Baidu
  int readChineseMeaning = 0;           // 37
  int jumpPlay = 0;                     // 38
  int subtitleChoice = 25;              // 39: 25 bilingual, 26 English, 27 Chinese, else a track
  QString subtitleLanguageOrder;        // 40: "engchn" or "chneng"
  QString subtitleFontSize;             // 41
  QString subtitleColourName;           // 42
  int lessonVolume = 67;                // 43: the lesson player gets 100, its natural loudness
  int wordPickTranslation = 0;          // 44
  int wordPickLocal = 0;                // 45: 1 local dictionary, 0 online
  int textMode = 1;                     // 46: 1 bilingual, 2 English, 3 Chinese

  bool operator==(const AppSettings&) const = default;
};

// Reads the file into settings. A missing file leaves settings as they are
// (the defaults) and returns false. Missing lines read as 0 or empty texts;
// lines 1 and 7 are always 0 after reading.
bool LoadSettingsFile(const QString& path, AppSettings& settings);

// The file's bytes for the settings.
QByteArray SettingsFileBytes(const AppSettings& settings);

// Writes the 56 lines through a temporary file and a rename.
bool SaveSettingsFile(const QString& path, const AppSettings& settings);

}  // namespace qm
