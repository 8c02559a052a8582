// The settings file "UI.data": 56 CRLF lines of code page 936 text.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <vector>

#include "app/AppSettings.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// One line of the file: the text it holds for a setting's value, how to put
// that value into the settings and how to read it back as the line's text.
struct LineCase {
  // One-based line number in the file; a written file's line N is FileLines(...)[N - 1].
  int line;
  QString text;
  std::function<void(AppSettings&)> set;
  std::function<QString(const AppSettings&)> get;
};

// The text is the decimal value, and the getter turns the member back into decimal, so comparing
// get() with text checks the value on that line.
LineCase Int(int line, int AppSettings::*member, int value) {
  return {line, QString::number(value), [=](AppSettings& s) { s.*member = value; },
          [=](const AppSettings& s) { return QString::number(s.*member); }};
}

LineCase Rate(int line, double AppSettings::*member, double value, const QString& text) {
  return {line, text, [=](AppSettings& s) { s.*member = value; },
          [=](const AppSettings& s) { return QString::asprintf("%f", s.*member); }};
}

// A text setting's line holds the value itself, with no conversion either way.
LineCase Text(int line, QString AppSettings::*member, const QString& value) {
  return {line, value, [=](AppSettings& s) { s.*member = value; }, [=](const AppSettings& s) { return s.*member; }};
}

template <size_t N>
LineCase Slot(int line, std::array<int, N> AppSettings::*member, size_t index, int value) {
  // Targets one element of an array member; index is used unchecked, so it must be below N.
  return {line, QString::number(value), [=](AppSettings& s) { (s.*member)[index] = value; },
          [=](const AppSettings& s) { return QString::number((s.*member)[index]); }};
}

// A distinct value on every line, so that a line read into the wrong
// setting shows.
const std::vector<LineCase>& Lines() {
  using S = AppSettings;
  // Built once, on first call, by an immediately invoked lambda held in a function-local static.
  static const std::vector<LineCase> lines = [] {
    std::vector<LineCase> l = {
        Int(1, &S::wordAutoReading, 1),
        Int(2, &S::wordReadTimes, 3),
        Text(3, &S::wordSpeedName, u"慢速1"_s),
        Rate(4, &S::wordRate, 0.75, u"0.750000"_s),
        Int(5, &S::wordVolume, 105),
        Int(6, &S::pronunciation, 2),
        Int(7, &S::exampleAutoPlay, 1),
        Int(8, &S::exampleShowChinese, 108),
        Text(9, &S::exampleSpeedName, u"正常"_s),
        Rate(10, &S::exampleRate, 1.25, u"1.250000"_s),
        Int(11, &S::exampleVolume, 111),
    };
    for (size_t i = 0; i < 6; ++i) l.push_back(Slot(12 + int(i), &S::unusedSwitches, i, 112 + int(i)));
    l.push_back(Int(18, &S::desktopSubtitlesOn, 118));
    // Written in decimal, so this line's text is "16746496" (255 * 65536 + 136 * 256).
    l.push_back(Int(19, &S::desktopSubtitleColour, 0x00FF8800));
    l.push_back(Int(20, &S::desktopSubtitleFontSize, 120));
    l.push_back(Int(21, &S::demonstrateBeforeReading, 121));
    l.push_back(Int(22, &S::gameHints, 122));
    for (size_t i = 0; i < 9; ++i) l.push_back(Slot(23 + int(i), &S::testQuestionTypes, i, 123 + int(i)));
    l.push_back(Int(32, &S::ribbonExpanded, 132));
    l.push_back(Int(33, &S::dictationPlays, 133));
    l.push_back(Int(34, &S::dictationIntervalMs, 3000));
    l.push_back(Text(35, &S::desktopSubtitleLanguages, u"Chn"_s));
    l.push_back(Int(36, &S::onlineDictionary, 3));
    l.push_back(Int(37, &S::readChineseMeaning, 137));
    l.push_back(Int(38, &S::jumpPlay, 138));
    l.push_back(Int(39, &S::subtitleChoice, 27));
    l.push_back(Text(40, &S::subtitleLanguageOrder, u"chneng"_s));
    l.push_back(Text(41, &S::subtitleFontSize, u"20"_s));
    l.push_back(Text(42, &S::subtitleColourName, u"Green"_s));
    // Negative, so a lost minus sign would show.
    l.push_back(Int(43, &S::lessonVolume, -143));
    l.push_back(Int(44, &S::wordPickTranslation, 144));
    l.push_back(Int(45, &S::wordPickLocal, 145));
    l.push_back(Int(46, &S::textMode, 3));
    return l;
  }();
  return lines;
}

AppSettings AllSet() {
  AppSettings s;
  for (const LineCase& c : Lines()) c.set(s);
  return s;
}

// Decodes the bytes from code page 936, checks for the final CRLF and drops it so the split does
// not yield an empty last entry; "a\r\nb\r\n" gives ["a", "b"].
QStringList FileLines(const QByteArray& bytes) {
  QString text = Cp936Decode(bytes);
  EXPECT_TRUE(text.endsWith(u"\r\n"_s));
  text.chop(2);
  return text.split(u"\r\n"_s);
}

// Every line, the last included, gets its CRLF.
QByteArray FileOf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += Cp936Encode(line) + "\r\n";
  return out;
}

QStringList TextsOfLines(int count, bool autoOn = true) {
  QStringList lines;
  for (const LineCase& c : Lines()) lines.append(c.text);
  if (!autoOn) lines[0] = lines[6] = u"0"_s;
  while (lines.size() < AppSettings::kLineCount) lines.append(u"1"_s);
  return lines.mid(0, count);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // Makes the folder first, since the temporary directory starts empty. Returns path_ so the call
  // can be nested inside LoadSettingsFile.
  QString write(const QByteArray& bytes) {
    QDir().mkpath(dir_.filePath(u"AppData/UserData"_s));
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path_;
  }
  AppSettings load(const QByteArray& bytes) {
    // Starting from AllSet rather than defaults means a line the loader skips keeps a distinctive
    // value and fails the comparison.
    AppSettings s = AllSet();  // so that a line that is not read shows
    EXPECT_TRUE(LoadSettingsFile(write(bytes), s));
    return s;
  }

  QTemporaryDir dir_;
  // Declared after dir_, so dir_ is constructed first and filePath has a directory to build on.
  QString path_ = dir_.filePath(u"AppData/UserData/UI.data"_s);
};

TEST_F(SettingsFileTest, MissingFileLeavesTheDefaults) {
  AppSettings s;
  // Nothing was written to path_, so loading fails and must leave s untouched.
  EXPECT_FALSE(LoadSettingsFile(path_, s));
  EXPECT_EQ(s, AppSettings{});

  // The defaults, line by line, as they would be written.
  const QStringList expected = {
      u"0"_s, u"1"_s, u""_s,  u"1.000000"_s, u"60"_s, u"0"_s, u"0"_s, u"0"_s, u""_s, u"1.000000"_s,  // 1-10
      u"60"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s,                                        // 11-17
      u"0"_s, u"1219071"_s, u"50"_s, u"0"_s, u"0"_s,                                                 // 18-22
      u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s,                        // 23-31
      u"1"_s, u"3"_s, u"2000"_s, u"EngChn"_s, u"1"_s, u"0"_s, u"0"_s, u"25"_s,                       // 32-39
      u""_s, u""_s, u""_s, u"67"_s, u"0"_s, u"0"_s, u"1"_s,                                          // 40-46
      u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s,                // 47-56
  };
  // Writing the defaults must give exactly these 56 texts.
  EXPECT_EQ(FileLines(SettingsFileBytes(AppSettings{})), expected);
  // The colour is packed with red in the lowest byte: 255 + 39168 + 1179648 = 1219071.
  EXPECT_EQ(AppSettings{}.desktopSubtitleColour, 255 + 153 * 256 + 18 * 65536) << "red 255, green 153, blue 18";
  // A first start is never silent: the lesson player gets its natural loudness.
  EXPECT_EQ(AppSettings{}.lessonVolume * 3 / 2, 100);
}

TEST_F(SettingsFileTest, EveryLineHoldsItsSetting) {
  const QStringList lines = FileLines(SettingsFileBytes(AllSet()));
  ASSERT_EQ(lines.size(), AppSettings::kLineCount);
  for (const LineCase& c : Lines()) EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
  for (int line = 47; line <= 56; ++line) EXPECT_EQ(lines[line - 1], u"1"_s) << "line " << line;
}

TEST_F(SettingsFileTest, EveryLineReadsIntoItsSetting) {
  AppSettings s;
  ASSERT_TRUE(LoadSettingsFile(write(FileOf(TextsOfLines(56))), s));
  for (const LineCase& c : Lines()) {
    const bool zeroedOnRead = c.line == 1 || c.line == 7;
    EXPECT_EQ(c.get(s), zeroedOnRead ? u"0"_s : c.text) << "line " << c.line;
  }
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameSettings) {
  const AppSettings saved = AllSet();
  ASSERT_TRUE(SaveSettingsFile(path_, saved));
  AppSettings loaded;
  ASSERT_TRUE(LoadSettingsFile(path_, loaded));
  AppSettings expected = saved;
  // Loading turns both automatic flags to 0, so they are the only expected differences.
  expected.wordAutoReading = 0;
  expected.exampleAutoPlay = 0;
  EXPECT_EQ(loaded, expected);
  // Guards against a load that leaves the settings at their defaults.
  EXPECT_NE(loaded, AppSettings{});
}

TEST_F(SettingsFileTest, FileIsFiftySixCrlfLinesInTheCodePage) {
  ASSERT_TRUE(SaveSettingsFile(path_, AllSet()));
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // With equal counts of CRLF, LF and CR, no bare LF or bare CR can exist anywhere in the file.
  EXPECT_EQ(bytes.count("\r\n"), 56);
  EXPECT_EQ(bytes.count('\n'), 56) << "a line feed without its carriage return";
  EXPECT_EQ(bytes.count('\r'), 56);
  EXPECT_TRUE(bytes.endsWith("1\r\n"));
  EXPECT_TRUE(bytes.contains("\r\n" + Cp936Encode(u"慢速1"_s) + "\r\n"));
  EXPECT_FALSE(bytes.contains(u"慢速1"_s.toUtf8())) << "written as UTF-8";
}

TEST_F(SettingsFileTest, RatesHaveSixDecimals) {
  // %f rounds to six places (1.1234567 gives "1.123457") and keeps the sign.
  const std::vector<std::pair<double, QString>> cases = {
      {1.0, u"1.000000"_s}, {0.5, u"0.500000"_s}, {2.0, u"2.000000"_s}, {0.0, u"0.000000"_s},
      {1.1234567, u"1.123457"_s}, {-1.5, u"-1.500000"_s},
  };
  for (const auto& [rate, text] : cases) {
    AppSettings s;
    s.wordRate = rate;
    s.exampleRate = rate;
    const QStringList lines = FileLines(SettingsFileBytes(s));
    EXPECT_EQ(lines[3], text);
    EXPECT_EQ(lines[9], text);
  }
}

TEST_F(SettingsFileTest, AutomaticReadingNeverResumesAtStart) {
  QStringList lines = TextsOfLines(56);
  ASSERT_EQ(lines[0], u"1"_s);
  ASSERT_EQ(lines[6], u"1"_s);
  const AppSettings s = load(FileOf(lines));
  EXPECT_EQ(s.wordAutoReading, 0);
  EXPECT_EQ(s.exampleAutoPlay, 0);
  EXPECT_EQ(s.wordReadTimes, 3) << "the lines around them are read";
  EXPECT_EQ(s.exampleShowChinese, 108);
}

TEST_F(SettingsFileTest, FillerLinesDoNotMatter) {
  const AppSettings reference = load(FileOf(TextsOfLines(56)));
  const std::vector<std::pair<const char*, QStringList>> variants = {
      {"fillers missing", TextsOfLines(46)},
      {"fillers hold other text", TextsOfLines(46) + QStringList(10, u"abc 中文"_s)},
      {"fillers are zero", TextsOfLines(46) + QStringList(10, u"0"_s)},
      {"fillers are blank", TextsOfLines(46) + QStringList(10, QString())},
      {"more lines than usual", TextsOfLines(56) + QStringList(20, u"999"_s)},
  };
  for (const auto& [name, lines] : variants) EXPECT_EQ(load(FileOf(lines)), reference) << name;
  // Without the trailing line end the last line still counts.
  QByteArray noFinalEnd = FileOf(TextsOfLines(46));
  noFinalEnd.chop(2);
  EXPECT_EQ(load(noFinalEnd), reference);
}

TEST_F(SettingsFileTest, MissingLinesReadAsZeroOrEmpty) {
  for (int count : {0, 1, 10, 20, 45}) {
    const AppSettings s = load(FileOf(TextsOfLines(count, false)));
    for (const LineCase& c : Lines()) {
      QString expected = c.line <= count ? c.text : u"0"_s;
      if (c.line > count && (c.line == 3 || c.line == 9 || (c.line >= 40 && c.line <= 42) || c.line == 35))
        expected = QString();
      if (c.line > count && (c.line == 4 || c.line == 10)) expected = u"0.000000"_s;
      if (c.line == 1 || c.line == 7) expected = u"0"_s;
      EXPECT_EQ(c.get(s), expected) << count << " lines, line " << c.line;
    }
  }
}

TEST_F(SettingsFileTest, ForgivingNumbers) {
  QStringList lines = TextsOfLines(56);
  lines[1] = u"  7 times"_s;   // line 2
  lines[3] = u"1.5x"_s;        // line 4
  lines[4] = u"abc"_s;         // line 5
  lines[19] = u"-"_s;          // line 20
  lines[45] = u"+2"_s;         // line 46
  const AppSettings s = load(FileOf(lines));
  EXPECT_EQ(s.wordReadTimes, 7);
  EXPECT_DOUBLE_EQ(s.wordRate, 1.5);
  EXPECT_EQ(s.wordVolume, 0);
  EXPECT_EQ(s.desktopSubtitleFontSize, 0);
  EXPECT_EQ(s.textMode, 2);
}

TEST_F(SettingsFileTest, GarbledFilesLoadWithoutHarm) {
  // Fixed seed, so the same noise comes up on every run.
  std::mt19937 random(20240611);
  QByteArray noise;
  for (int i = 0; i < 20000; ++i) noise.append(static_cast<char>(random() & 0xFF));

  // UTF-16 little endian built by hand: the byte-order mark, then the low byte and the high byte
  // of each character.
  QByteArray utf16("\xFF\xFE", 2);
  for (QChar c : TextsOfLines(56).join(u"\r\n"_s)) {
    utf16.append(static_cast<char>(c.unicode() & 0xFF));
    utf16.append(static_cast<char>(c.unicode() >> 8));
  }
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"random bytes", noise},
      {"NUL bytes", QByteArray(500, '\0')},
      {"lead bytes without trail bytes", QByteArray(300, '\xD6').append("\r\n1\r\n")},
      {"saved as UTF-16", utf16},
      {"one huge line", QByteArray(1 << 20, '9')},
      {"only line ends", QByteArray("\r\r\n\n\r")},
  };
  for (const auto& [name, bytes] : cases) {
    AppSettings s;
    // Each case must still load. The automatic flags must come out 0, and no text may hold a line
    // break that would shift later lines on writing.
    ASSERT_TRUE(LoadSettingsFile(write(bytes), s)) << name;
    EXPECT_EQ(s.wordAutoReading, 0) << name;
    EXPECT_EQ(s.exampleAutoPlay, 0) << name;
    for (const QString* text : {&s.wordSpeedName, &s.exampleSpeedName, &s.desktopSubtitleLanguages,
                                &s.subtitleLanguageOrder, &s.subtitleFontSize, &s.subtitleColourName})
      EXPECT_FALSE(text->contains(u'\n') || text->contains(u'\r')) << name;
    // Whatever was read is written back as 56 lines.
    EXPECT_EQ(SettingsFileBytes(s).count("\r\n"), 56) << name;
  }
}

TEST_F(SettingsFileTest, ChineseTextsSurviveTheCodePage) {
  AppSettings s;
  s.wordSpeedName = u"慢速2"_s;
  s.exampleSpeedName = u"快速，较快"_s;
  s.subtitleColourName = u"白色😀"_s;  // the emoji outside GBK gets its GB18030 code
  ASSERT_TRUE(SaveSettingsFile(path_, s));
  AppSettings loaded;
  ASSERT_TRUE(LoadSettingsFile(path_, loaded));
  EXPECT_EQ(loaded.wordSpeedName, u"慢速2"_s);
  EXPECT_EQ(loaded.exampleSpeedName, u"快速，较快"_s);
  EXPECT_EQ(loaded.subtitleColourName, u"白色😀"_s);
}

TEST_F(SettingsFileTest, LineBreaksInsideATextDoNotShiftLines) {
  AppSettings s = AllSet();
  // Breaks inside a text are dropped on writing, so "慢\r\n速" is written as "慢速" and the file keeps
  // 56 lines.
  s.wordSpeedName = u"慢\r\n速"_s;
  s.subtitleColourName = u"Wh\nite"_s;
  const QStringList lines = FileLines(SettingsFileBytes(s));
  ASSERT_EQ(lines.size(), 56);
  EXPECT_EQ(lines[2], u"慢速"_s);
  EXPECT_EQ(lines[41], u"White"_s);
  EXPECT_EQ(lines[45], u"3"_s) << "line 46 still in place";
}

TEST_F(SettingsFileTest, SaveReplacesTheFileAtomically) {
  // The folder is made when missing; an older, longer file is replaced whole.
  ASSERT_FALSE(QFileInfo::exists(QFileInfo(path_).absolutePath()));
  ASSERT_TRUE(SaveSettingsFile(path_, AllSet()));
  // Replaces the saved file with a longer one of 100000 bytes, so a save that wrote in place
  // without truncating would leave a tail.
  write(QByteArray(100000, 'x'));
  // A reader of the old file keeps reading it whole: the new settings go into
  // another file that then takes the name, never into the old one in place.
  QFile old(path_);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  ASSERT_TRUE(SaveSettingsFile(path_, AppSettings{}));
  // The handle opened before the save still reads the old content whole.
  EXPECT_EQ(old.readAll(), QByteArray(100000, 'x')) << "the old file was written over in place";

  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), SettingsFileBytes(AppSettings{}));
  // The listing includes hidden files, so a leftover temporary file would appear here, even one
  // with a leading dot.
  EXPECT_EQ(QDir(QFileInfo(path_).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"UI.data"_s})
      << "a temporary file was left behind";
}

}  // namespace
}  // namespace qm
