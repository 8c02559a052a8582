// Subtitle files other people wrote: every one loads, the bilingual fansub
// files come out bilingual, and the shapes fansub sites and Western editors
// use (styles named like credits, cues split by language, Western and GBK
// code pages) read like their plain twins.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

#include "TestProgramFolder.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/ScriptLoader.h"

namespace qm {
namespace {

// The shared test data beside the clone, or the folder QM_SHARED_TESTDATA names.
QString SubtitleFolder() {
  const QString root = qEnvironmentVariableIsSet("QM_SHARED_TESTDATA") ? qEnvironmentVariable("QM_SHARED_TESTDATA")
                                                                        : QStringLiteral(QM_SHARED_TESTDATA);
  return root + QStringLiteral("/subtitles");
}

class RealSubtitlesTest : public ::testing::Test {
 protected:
  // CI always has the shared files (.ci/run sets QM_CI), so there a missing
  // folder is a fault; a developer's machine without them skips.
  void SetUp() override {
    if (QFileInfo(SubtitleFolder()).isDir()) return;
    const std::string folder = SubtitleFolder().toStdString();
    if (!qEnvironmentVariableIsEmpty("QM_CI")) FAIL() << "shared subtitle files missing at " << folder;
    GTEST_SKIP() << "no shared subtitle files at " << folder;
  }

  const PlayScript& load(const QString& path) {
    script.currentScriptPath = path;
    LoadPlayScript(script, folder.env());
    return script;
  }
  bool hasChinese(const QString& text) const { return folder.commonHanZi().containsAnyEntry(text); }

  test::TestProgramFolder folder;
  PlayScript script;
};

TEST_F(RealSubtitlesTest, EveryFileLoads) {
  int files = 0;
  QDirIterator it(SubtitleFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++files;
    const PlayScript& s = load(path);
    EXPECT_LE(s.count(), MaxScriptLines);
    ASSERT_EQ(s.chnTexts().size(), s.fgnTexts().size());
    ASSERT_EQ(s.sentences.fgnSentences.size(), s.count());
    for (int i = 0; i < s.count(); ++i) {
      EXPECT_FALSE(s.fgnText(i).contains(u'\n')) << i;
      EXPECT_FALSE(s.chnText(i).contains(u'\n')) << i;
    }
  }
  EXPECT_GT(files, 0);
}

// Malformed as many of them are, none is taken for a damaged file: each
// gives lines (the big-endian UTF-16 file too).
TEST_F(RealSubtitlesTest, NoFileIsTakenForDamaged) {
  QDirIterator it(SubtitleFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    SCOPED_TRACE(path.toStdString());
    ++files;
    script.currentScriptPath = path;
    EXPECT_EQ(LoadPlayScript(script, folder.env()), ScriptLoad::Loaded);
    EXPECT_GT(script.count(), 0);
  }
  EXPECT_GT(files, 20);
}

struct KnownLine {
  int start;
  int end;
  const char* english;
  const char* chinese;
};

struct BilingualFile {
  const char* path;  // under the subtitle folder
  double minBilingualShare;
  KnownLine known;
};

TEST_F(RealSubtitlesTest, FansubFilesComeOutBilingual) {
  const std::vector<BilingualFile> files = {
      {"ChineseSubFinder/Ted Lasso - S02E09.chinese(简英,subhd).ass", 0.95,
       {4040, 7000, "I don't wanna ride back with you guys. Rather go shake this off.",
        "我不想和你们一起乘车回去 我想摆脱挫败感"}},
      {"ChineseSubFinder/R&M S05E01 - 简英.srt", 0.95,
       {6610, 8660, "C'mon, Rick. We're -- We're almost there.", "撑着点  瑞克  已经快到了"}},
      {"ChineseSubFinder/Don't Breathe 2 (2021).chinese(简英,subhd).srt", 0.9,
       {2420, 8430, "He's the most unsympathetic, selfish person I've ever met", "他是我见过最无情 最自私的人"}},
      // English and Chinese come as separate events with equal times; the
      // notes, outside GBK, keep their GB18030 codes.
      {"ChineseSubFinder/org.ass", 0.85, {19230, 23280, "♪ A little drum that's beating loud ♪", "♪ 鼓虽小 声却响 ♪"}},
  };
  for (const BilingualFile& f : files) {
    SCOPED_TRACE(f.path);
    const PlayScript& s = load(SubtitleFolder() + u'/' + QString::fromUtf8(f.path));
    ASSERT_GT(s.count(), 10);

    int bilingual = 0;
    for (int i = 0; i < s.count(); ++i) {
      EXPECT_FALSE(hasChinese(s.fgnText(i))) << i << ": " << s.fgnText(i).toStdString();
      if (!s.fgnText(i).isEmpty() && hasChinese(s.chnText(i))) ++bilingual;
    }
    EXPECT_GE(bilingual, f.minBilingualShare * s.count()) << bilingual << " of " << s.count();
    EXPECT_FALSE(s.NoChineseText);

    int found = -1;
    for (int i = 0; i < s.count() && found < 0; ++i)
      if (s.starttime(i) == f.known.start) found = i;
    ASSERT_GE(found, 0) << "no line starts at " << f.known.start;
    EXPECT_EQ(s.endtime(found), f.known.end);
    EXPECT_EQ(s.fgnText(found), QString::fromUtf8(f.known.english));
    EXPECT_EQ(s.chnText(found), QString::fromUtf8(f.known.chinese));
  }
}

// The lyric file gives each English line its translation on the next line
// with the same time tag; between them stand long runs of untranslated lines.
TEST_F(RealSubtitlesTest, TranslatedLyricLinesComeOutBilingual) {
  const QString path = SubtitleFolder() + QStringLiteral("/lrcparser_python/example_credits_ex.lrc");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList source = QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));

  // Source pairs: "[mm:ss.xx]English" followed by "[same tag]Chinese".
  static const QRegularExpression tagged(QStringLiteral("^\\[(\\d\\d):(\\d\\d)\\.(\\d\\d)\\](.*)$"));
  std::vector<std::pair<int, QString>> pairs;  // start, English
  for (qsizetype i = 0; i + 1 < source.size(); ++i) {
    const QRegularExpressionMatch a = tagged.match(source[i]);
    const QRegularExpressionMatch b = tagged.match(source[i + 1]);
    if (!a.hasMatch() || !b.hasMatch() || a.captured(0).left(10) != b.captured(0).left(10)) continue;
    if (hasChinese(a.captured(4)) || !hasChinese(b.captured(4))) continue;
    const int start = (a.captured(1).toInt() * 60 + a.captured(2).toInt()) * 1000 + a.captured(3).toInt() * 10;
    pairs.emplace_back(start, a.captured(4).trimmed());
  }
  ASSERT_GE(pairs.size(), 20u);

  const PlayScript& s = load(path);

  int matched = 0;
  for (const auto& [start, english] : pairs) {
    for (int i = 0; i < s.count(); ++i) {
      if (s.starttime(i) != start || s.fgnText(i) != english) continue;
      if (hasChinese(s.chnText(i))) ++matched;
      break;
    }
  }
  EXPECT_GE(matched, static_cast<int>(pairs.size() * 9 / 10)) << matched << " of " << pairs.size();
  for (int i = 0; i < s.count(); ++i) EXPECT_FALSE(hasChinese(s.fgnText(i))) << i;

  ASSERT_GT(s.count(), 0);
  EXPECT_EQ(s.starttime(0), 5360);
  EXPECT_EQ(s.endtime(0), 11060);
  EXPECT_EQ(s.fgnText(0),
            QStringLiteral("Now for official natonal weather service forecast for Eastern Massachusetts inside of 1-495."));
  EXPECT_EQ(s.chnText(0), QStringLiteral("现在由国家气象局为你播报马萨诸塞州东部的天气预报"));
}

// A UTF-16 LE file reads like the same text saved as UTF-8.
TEST_F(RealSubtitlesTest, Utf16FileReadsLikeItsUtf8Twin) {
  const QString utf16Path = SubtitleFolder() + QStringLiteral("/pysrt/bom-utf-16-le.srt");
  QFile file(utf16Path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  QStringDecoder fromUtf16(QStringDecoder::Utf16LE);
  QString text = fromUtf16(bytes.mid(2));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  const QString twinPath = folder.write(QStringLiteral("lessons/bom-utf-8.srt"), test::Utf8(text));

  const PlayScript& twin = load(twinPath);
  const QStringList twinEnglish = twin.fgnTexts();
  const QStringList twinChinese = twin.chnTexts();
  const QList<std::int32_t> twinStarts = twin.sentences.sentenceStarts;
  const QList<std::int32_t> twinEnds = twin.sentences.sentenceEnds;

  const PlayScript& s = load(utf16Path);

  ASSERT_EQ(s.count(), 7);
  EXPECT_EQ(s.fgnTexts(), twinEnglish);
  EXPECT_EQ(s.chnTexts(), twinChinese);
  EXPECT_EQ(s.sentences.sentenceStarts, twinStarts);
  EXPECT_EQ(s.sentences.sentenceEnds, twinEnds);
  EXPECT_EQ(s.starttime(0), 6500);
  EXPECT_EQ(s.endtime(0), 9000);
  EXPECT_EQ(s.fgnText(0), QStringLiteral("About 2 months ago I found myself on the comment section of YouTube"));
  EXPECT_TRUE(s.NoChineseText);
}

// ---- The shapes fansub sites and Western editors use ---------------------

using test::ReadAll;

// The lines of a play script, for comparing two loads.
struct Loaded {
  QStringList english;
  QStringList chinese;
  QList<int> starts;
  QList<int> ends;
  bool operator==(const Loaded&) const = default;
};

// On a mismatch, the first line where two loads part.
void PrintTo(const Loaded& loaded, std::ostream* os) {
  *os << loaded.english.size() << " lines";
  for (qsizetype i = 0; i < loaded.english.size(); ++i)
    *os << "\n  " << i << " " << loaded.starts[i] << "-" << loaded.ends[i] << " " << loaded.english[i].toStdString()
        << " | " << loaded.chinese[i].toStdString();
}

Loaded Snapshot(const PlayScript& s) {
  Loaded loaded;
  for (int i = 0; i < s.count(); ++i) {
    loaded.english.append(s.fgnText(i));
    loaded.chinese.append(s.chnText(i));
    loaded.starts.append(s.starttime(i));
    loaded.ends.append(s.endtime(i));
  }
  return loaded;
}

// "H:MM:SS.CC" of an ASS event in milliseconds.
int AssMilliseconds(const QString& time) {
  const QStringList parts = time.split(QRegularExpression(QStringLiteral("[:.]")));
  if (parts.size() != 4) return -1;
  return ((parts[0].toInt() * 60 + parts[1].toInt()) * 60 + parts[2].toInt()) * 1000 + parts[3].toInt() * 10;
}

// A fansub whose Chinese lines have the style "译文字幕" (and the English
// behind a reset to "原文字幕"): every such line comes out, in both languages.
TEST_F(RealSubtitlesTest, StylesNamedLikeCreditsKeepTheirLines) {
  const QString path = SubtitleFolder() + QStringLiteral("/ChineseSubFinder/org.ass");
  std::vector<int> starts;  // of the events of the Chinese style that carry both languages
  for (const QString& line : QString::fromUtf8(ReadAll(path)).split(u'\n')) {
    if (!line.startsWith(u"Dialogue:")) continue;
    const QStringList fields = line.split(u',');
    if (fields.size() < 10 || fields[3] != QStringLiteral("译文字幕") || !line.contains(u"\\N")) continue;
    starts.push_back(AssMilliseconds(fields[1]));
  }
  ASSERT_GE(starts.size(), 200u);

  const PlayScript& s = load(path);

  int found = 0;
  for (int start : starts) {
    for (int i = 0; i < s.count(); ++i) {
      if (s.starttime(i) != start) continue;
      if (!s.fgnText(i).isEmpty() && hasChinese(s.chnText(i))) ++found;
      break;
    }
  }
  EXPECT_GE(found, static_cast<int>(starts.size() * 95 / 100)) << found << " of " << starts.size();
  int where = -1;
  for (int i = 0; i < s.count() && where < 0; ++i)
    if (s.starttime(i) == 84950) where = i;
  ASSERT_GE(where, 0);
  EXPECT_EQ(s.endtime(where), 86430);
  EXPECT_EQ(s.fgnText(where), QStringLiteral("Where am I?"));
  EXPECT_EQ(s.chnText(where), QStringLiteral("我在哪"));
}

// The two-line bilingual cues of a real file, each split into a Chinese cue
// (raised to the top with "{\an8}") and an English cue with the same times,
// in either order, read like the file itself.
TEST_F(RealSubtitlesTest, CuesSplitByLanguageReadLikeTheJoinedFile) {
  const QString path = SubtitleFolder() + QStringLiteral("/ChineseSubFinder/R&M S05E01 - 简英.srt");
  const QStringList source = QString::fromUtf8(ReadAll(path)).split(u'\n');
  const Loaded joined = Snapshot(load(path));
  ASSERT_GT(joined.english.size(), 300);

  static const QRegularExpression tags(QStringLiteral("\\{[^}]*\\}"));
  for (bool chineseFirst : {true, false}) {
    SCOPED_TRACE(chineseFirst ? "Chinese first" : "English first");
    QStringList split;
    int number = 0;
    int splitCues = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
      if (!source[i].contains(QStringLiteral("-->"))) continue;
      const QString times = source[i];
      QStringList text;
      QStringList chinese;
      QStringList english;
      for (++i; i < source.size() && !source[i].trimmed().isEmpty(); ++i) {
        text.append(source[i]);
        if (hasChinese(QString(source[i]).remove(tags))) chinese.append(QStringLiteral("{\\an8}") + source[i]);
        else english.append(source[i]);
      }
      // A line of at most three bytes ("有") ends a cue, so the English
      // after it is never read; such a cue stays as it is.
      const bool endsEarly =
          std::any_of(text.begin(), text.end(), [](const QString& line) { return test::Cp936(line).size() <= 3; });
      QList<QStringList> cues{chinese, english};
      if (endsEarly) cues = {text};
      else if (!chineseFirst) std::swap(cues[0], cues[1]);
      if (!endsEarly && !chinese.isEmpty() && !english.isEmpty()) ++splitCues;
      for (const QStringList& text : cues) {
        if (text.isEmpty()) continue;
        split << QString::number(++number) << times << text << QString();
      }
    }
    ASSERT_GT(splitCues, 300);
    const QString splitPath = folder.write(QStringLiteral("lessons/split.srt"), test::Utf8(split.join(u'\n')));
    EXPECT_EQ(Snapshot(load(splitPath)), joined);
  }
}

// A French file from a Western Windows reads like the same text in UTF-8.
TEST_F(RealSubtitlesTest, WesternFileReadsLikeItsUtf8Twin) {
  const QString path = SubtitleFolder() + QStringLiteral("/pysrt/windows-1252.srt");
  const QByteArray bytes = ReadAll(path);
  // Its accents are all Latin-1 letters, where Windows-1252 and Latin-1 agree.
  for (char c : bytes) ASSERT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0);
  const QString twinPath = folder.write(QStringLiteral("lessons/utf-8.srt"), test::Utf8(QString::fromLatin1(bytes)));
  const Loaded twin = Snapshot(load(twinPath));
  ASSERT_GT(twin.english.size(), 1000);

  const PlayScript& s = load(path);

  EXPECT_EQ(Snapshot(s), twin);
  for (int i = 0; i < s.count(); ++i) EXPECT_FALSE(s.fgnText(i).contains(QChar(0xFFFD))) << i;
  int where = -1;
  for (int i = 0; i < s.count() && where < 0; ++i)
    if (s.starttime(i) == 48061) where = i;
  ASSERT_GE(where, 0);
  EXPECT_EQ(s.fgnText(where), QStringLiteral("Il fut un temps, avant l'existence du câble,"));
}

// The same bilingual file saved in GBK stays Chinese, whole or with one
// character cut in half.
TEST_F(RealSubtitlesTest, GbkTwinReadsLikeTheUtf8File) {
  const QString path = SubtitleFolder() + QStringLiteral("/ChineseSubFinder/R&M S05E01 - 简英.srt");
  const QString text = QString::fromUtf8(ReadAll(path));
  const Loaded original = Snapshot(load(path));
  ASSERT_GT(original.english.size(), 300);

  const PlayScript& whole = load(folder.write(QStringLiteral("lessons/gbk.srt"), test::Cp936(text)));
  EXPECT_EQ(Snapshot(whole), original);

  // Cut the last character of the 100th line that ends in Chinese in half.
  QStringList lines = text.split(u'\n');
  qsizetype cut = -1;
  for (qsizetype i = 0, chinese = 0; i < lines.size() && cut < 0; ++i)
    if (hasChinese(lines[i].right(1)) && ++chinese == 100) cut = i;
  ASSERT_GE(cut, 0);
  QByteArray damaged = test::Cp936(lines.mid(0, cut).join(u'\n') + u'\n');
  damaged += test::Cp936(lines[cut]).chopped(1) + '\n';
  damaged += test::Cp936(lines.mid(cut + 1).join(u'\n'));

  const Loaded read = Snapshot(load(folder.write(QStringLiteral("lessons/cut.srt"), damaged)));
  EXPECT_EQ(read.english, original.english);
  EXPECT_EQ(read.starts, original.starts);
  int differing = 0;
  for (qsizetype i = 0; i < read.chinese.size() && i < original.chinese.size(); ++i)
    if (read.chinese[i] != original.chinese[i]) ++differing;
  EXPECT_EQ(differing, 1);
}

}  // namespace
}  // namespace qm
