// The language layout of a subtitle file and the search for the subtitle
// that belongs to a medium.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <random>

#include "SubtitleFixtures.h"
#include "TestProgramFolder.h"
#include "platform/TextFile.h"
#include "script/SubtitleDiscovery.h"

namespace qm {
namespace {

using test::AssEvent;
using test::Bilingual;
using test::ChineseOfBytes;
using test::Cp936;
using test::EnglishOfBytes;
using test::JoinLines;
using test::SrtTimeLine;

// These are the exact strings that DetectSubtitleLayout returns; kUnknown is spelled as the
// results are.
const QString kEngChn = QStringLiteral("engchn");
const QString kEng = QStringLiteral("eng");
const QString kChn = QStringLiteral("chn");
const QString kUnknown = QStringLiteral("Unkown");

using test::ReadAll;

// `lines` lines of which the first block carries plenty of both languages:
// a layout that counted them would always say "engchn".
QStringList LoudSrtHeader(int lines) {
  // The header is one full SRT block with 300 bytes of each language, padded with blank lines.
  // With 21 lines, four of them carry text and 17 are empty. Below four lines it is cut short.
  QStringList header = {QStringLiteral("1"), SrtTimeLine(0), EnglishOfBytes(300), ChineseOfBytes(300)};
  while (header.size() < lines) header.append(QString());
  return header.mid(0, lines);
}

// An SRT file: the header, then one block (time line, texts, blank line) per
// entry of blocks.
QString SrtFile(int headerLines, const std::vector<QStringList>& blocks) {
  QStringList lines = LoudSrtHeader(headerLines);
  // Block times start at second 10 and go up by one, so no block shares the header block's time
  // line at second 0.
  int second = 10;
  for (const QStringList& texts : blocks) {
    lines.append(SrtTimeLine(second++));
    lines.append(texts);
    lines.append(QString());
  }
  // The layout counts bytes in the file as written, so callers encode the joined text with Cp936
  // or Utf8.
  return JoinLines(lines);
}

// ASS events: `headerLines` lines of script information, then `loudEvents`
// bilingual events with plenty of text, then one event per entry of texts.
QString AssFile(int headerLines, int loudEvents, const QStringList& texts) {
  // The script-information header is "[Script Info]" followed by "; note N" lines. The mid() call
  // cuts it to headerLines, so 0 gives no header at all.
  QStringList lines = {QStringLiteral("[Script Info]")};
  while (lines.size() < headerLines) lines.append(QStringLiteral("; note %1").arg(lines.size()));
  lines = lines.mid(0, headerLines);
  int second = 0;
  // With 51 loud events the skipped lines are filled by text that would read as "engchn", so only
  // the events after them decide the layout.
  for (int i = 0; i < loudEvents; ++i) lines.append(AssEvent(second++, Bilingual(EnglishOfBytes(300), ChineseOfBytes(300))));
  for (const QString& text : texts) lines.append(AssEvent(second++, text));
  return JoinLines(lines);
}

// The file name's extension chooses which rules apply, bytes are the exact file content, and
// layout is the expected result.
struct LayoutCase {
  const char* what;
  QString fileName;
  QByteArray bytes;
  QString layout;
};

// The gtest output names each case by its description rather than by a dump of the bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class DetectSubtitleLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DetectSubtitleLayoutTest, TellsTheLayout) {
  test::TestProgramFolder folder;
  const LayoutCase& c = GetParam();
  const QString path = folder.write(QStringLiteral("lessons/") + c.fileName, c.bytes);

  // The folder's environment is passed because the ASS family is measured on a converted copy, not
  // on the file itself.
  EXPECT_EQ(DetectSubtitleLayout(path, folder.env()), c.layout);
}

// SRT: the first 21 lines are passed over; each language needs 101 bytes.
INSTANTIATE_TEST_SUITE_P(
    Srt, DetectSubtitleLayoutTest,
    ::testing::Values(
        LayoutCase{"both at 101 bytes", "a.srt", Cp936(SrtFile(21, {{EnglishOfBytes(101), ChineseOfBytes(101)}})), kEngChn},
        LayoutCase{"Chinese at 100 bytes", "a.srt", Cp936(SrtFile(21, {{EnglishOfBytes(101), ChineseOfBytes(100)}})), kEng},
        LayoutCase{"English at 100 bytes", "a.srt", Cp936(SrtFile(21, {{EnglishOfBytes(100), ChineseOfBytes(101)}})), kChn},
        LayoutCase{"both at 100 bytes", "a.srt", Cp936(SrtFile(21, {{EnglishOfBytes(100), ChineseOfBytes(100)}})), kUnknown},
        LayoutCase{"bytes counted in the code page, not in UTF-8", "a.srt",
                   test::Utf8(SrtFile(21, {{EnglishOfBytes(100), ChineseOfBytes(100)}})), kUnknown},
        LayoutCase{"blocks joined with a space", "a.srt",
                   Cp936(SrtFile(21, {{EnglishOfBytes(50)}, {EnglishOfBytes(50)}})), kEng},
        LayoutCase{"blocks joined to 100 bytes", "a.srt",
                   Cp936(SrtFile(21, {{EnglishOfBytes(50)}, {EnglishOfBytes(49)}})), kUnknown},
        LayoutCase{"a line of two bytes ends the block", "a.srt",
                   Cp936(SrtFile(21, {{EnglishOfBytes(60), QStringLiteral("OK"), EnglishOfBytes(60)}})), kUnknown},
        LayoutCase{"a line of three bytes does not", "a.srt",
                   Cp936(SrtFile(21, {{EnglishOfBytes(60), QStringLiteral("OK!"), EnglishOfBytes(60)}})), kEng},
        LayoutCase{"time line on line 21 is read", "a.srt",
                   Cp936(SrtFile(21, {{EnglishOfBytes(300), ChineseOfBytes(300)}})), kEngChn},
        LayoutCase{"time line on line 20 is passed over", "a.srt",
                   Cp936(SrtFile(20, {{EnglishOfBytes(300), ChineseOfBytes(300)}})), kUnknown},
        LayoutCase{"header only", "a.srt", Cp936(SrtFile(21, {})), kUnknown},
        LayoutCase{"empty file", "a.srt", QByteArray(), kUnknown}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The ASS family passes over the first 51 lines of the converted copy. For
// ".ass" and ".ssa" that copy holds only the events; ".mysub" keeps its header.
INSTANTIATE_TEST_SUITE_P(
    Ass, DetectSubtitleLayoutTest,
    ::testing::Values(
        LayoutCase{"both at 101 bytes", "a.ass",
                   Cp936(AssFile(0, 51, {Bilingual(EnglishOfBytes(101), ChineseOfBytes(101))})), kEngChn},
        LayoutCase{"Chinese at 100 bytes", "a.ass",
                   Cp936(AssFile(0, 51, {Bilingual(EnglishOfBytes(101), ChineseOfBytes(100))})), kEng},
        LayoutCase{"English at 100 bytes", "a.ssa",
                   Cp936(AssFile(0, 51, {Bilingual(EnglishOfBytes(100), ChineseOfBytes(101))})), kChn},
        LayoutCase{"both at 100 bytes", "a.mysub",
                   Cp936(AssFile(0, 51, {Bilingual(EnglishOfBytes(100), ChineseOfBytes(100))})), kUnknown},
        LayoutCase{"English-only events", "a.mysub", Cp936(AssFile(0, 51, {EnglishOfBytes(101)})), kEng},
        LayoutCase{"Chinese-only events", "a.ass", Cp936(AssFile(0, 51, {ChineseOfBytes(101)})), kChn},
        LayoutCase{"line 50 is passed over", "a.mysub",
                   Cp936(AssFile(0, 50, {Bilingual(EnglishOfBytes(300), ChineseOfBytes(300))})), kUnknown},
        LayoutCase{"the header of a mysub file counts", "a.mysub",
                   Cp936(AssFile(60, 0, {Bilingual(EnglishOfBytes(101), ChineseOfBytes(100))})), kEng},
        LayoutCase{"the header of an ass file is gone before the count", "a.ass",
                   Cp936(AssFile(60, 0, {Bilingual(EnglishOfBytes(101), ChineseOfBytes(100))})), kUnknown},
        LayoutCase{"override tags do not count", "a.ass",
                   Cp936(AssFile(0, 51, {QStringLiteral("{\\fn微软雅黑\\fs14}") + EnglishOfBytes(101)})), kEng}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Lyric files and play-data scripts are judged by their extension alone.
INSTANTIATE_TEST_SUITE_P(
    ByExtension, DetectSubtitleLayoutTest,
    ::testing::Values(
        LayoutCase{"Chinese lyrics", "a.lrc", Cp936(QStringLiteral("[00:01.00]") + ChineseOfBytes(300)), kEng},
        LayoutCase{"empty lyrics", "a.lrc", QByteArray(), kEng},
        LayoutCase{"script of any content", "a.script", QByteArray("not a database"), kEngChn},
        LayoutCase{"empty jar", "a.JAR", QByteArray(), kEngChn},
        LayoutCase{"other extension", "a.txt", Cp936(SrtFile(21, {{EnglishOfBytes(300), ChineseOfBytes(300)}})),
                   kUnknown}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ".script" and ".lrc" have fixed layouts by extension, yet a missing file of either kind still
// gives kUnknown.
TEST(DetectSubtitleLayout, MissingFileIsUnknown) {
  test::TestProgramFolder folder;
  for (const char* name : {"gone.srt", "gone.ass", "gone.lrc", "gone.script"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DetectSubtitleLayout(folder.file(QString::fromLatin1(name)), folder.env()), kUnknown);
  }
}

// For example "/lib/Unit 1/Lesson 1-480p.mp4" becomes "lesson1": the folder, the extension, the
// spaces, upper case and "-480p" all go. Only the last extension is dropped ("lesson1.eng.srt"
// keeps ".eng"), every "-480p" is removed, and a point in a folder name is not taken for an
// extension.
TEST(MediaKey, DropsFolderExtensionCaseSpacesAnd480p) {
  struct Case {
    QString path;
    QString key;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("/lib/Unit 1/Lesson 1-480p.mp4"), QStringLiteral("lesson1")},
      {QStringLiteral("lesson1.eng.srt"), QStringLiteral("lesson1.eng")},
      {QStringLiteral("/lib/My Song -480P.MP3"), QStringLiteral("mysong")},
      {QStringLiteral("/lib/a-480p-480p.avi"), QStringLiteral("a")},
      {QStringLiteral("/lib.v2/No Extension"), QStringLiteral("noextension")},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaKey(c.path), c.key) << c.path.toStdString();
}

// Subtitle contents by the layout their detection gives.
// Bytes: stands for a database, whose layout is never read. Lyrics: a short
// LRC. Damaged: random bytes under a subtitle's name.
enum class Content { EngChn, Eng, Chn, Unknown, ChnAss, Bytes, Lyrics, Damaged };

// Each content is built to land clearly on one side of the 101-byte threshold: 120 bytes for a
// language that counts and 20 for one that must not.
QByteArray Make(Content content) {
  switch (content) {
    case Content::EngChn:
      return Cp936(SrtFile(21, {{EnglishOfBytes(120), ChineseOfBytes(120)}}));
    case Content::Eng:
      return Cp936(SrtFile(21, {{EnglishOfBytes(120)}}));
    case Content::Chn:
      return Cp936(SrtFile(21, {{ChineseOfBytes(120)}}));
    case Content::Unknown:
      return Cp936(SrtFile(21, {{EnglishOfBytes(20), ChineseOfBytes(20)}}));
    case Content::ChnAss:
      // The 51 header lines fill the skipped lines of a ".mysub", which keeps its header, so only
      // the 120 Chinese bytes are counted.
      return Cp936(AssFile(51, 0, {ChineseOfBytes(120)}));
    case Content::Bytes:
      return QByteArray("\x01\x02 not read");
    case Content::Lyrics:
      return Cp936(JoinLines({QStringLiteral("[00:01.00]Hello there."), QStringLiteral("你好。")}));
    case Content::Damaged: {
      // A fixed seed makes the "damaged" bytes the same on every run, so the preference cases are
      // repeatable.
      std::mt19937 random(31);
      QByteArray bytes(2048, Qt::Uninitialized);
      for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
      return bytes;
    }
  }
  // This is only reached for a value outside the enumerators.
  return {};
}

class FindSubtitleTest : public ::testing::Test {
 protected:
  // The library folder has a Chinese name and a space, to test path handling in the search and the
  // copy.
  QString mediaFolder() const { return folder.file(QStringLiteral("我的资料库/Unit 1/")); }
  QString media() const { return mediaFolder() + QStringLiteral("Lesson 1-480p.mp4"); }
  // The search returns copies in the environment's temp folder under the source's own file name.
  QString tempCopy(const QString& name) const { return folder.env().tempFolder + name; }

  // The medium must exist before any subtitle is searched for.
  void SetUp() override { folder.write(QStringLiteral("我的资料库/Unit 1/Lesson 1-480p.mp4"), QByteArray("video")); }

  QString put(const QString& name, Content content) {
    return folder.write(QStringLiteral("我的资料库/Unit 1/") + name, Make(content));
  }

  test::TestProgramFolder folder;
};

TEST_F(FindSubtitleTest, CopiesTheMatchingSubtitleAndReturnsTheCopy) {
  const QString source = put(QStringLiteral("lesson1.eng.srt"), Content::Eng);
  SubtitleCandidates candidates;

  // The candidates are filled in along with the returned copy.
  const QString found = FindSubtitleForMedia(media(), folder.env(), &candidates);

  EXPECT_EQ(found, tempCopy(QStringLiteral("lesson1.eng.srt")));
  // The copy must be byte for byte the source, and the source must stay where it was.
  EXPECT_EQ(ReadAll(found), ReadAll(source));
  EXPECT_TRUE(QFile::exists(source));
  // The candidates list copies rather than sources, and each path has its layout at the same
  // index.
  EXPECT_EQ(candidates.paths, QStringList{found});
  EXPECT_EQ(candidates.layouts, QStringList{kEng});
}

TEST_F(FindSubtitleTest, TakesOnlySubtitlesOfTheMediumFromItsOwnFolder) {
  put(QStringLiteral("lesson1.bi.srt"), Content::EngChn);
  // A name matches when its key contains the medium's key "lesson1" after case and spaces are
  // dropped.
  put(QStringLiteral("Lesson 1.SRT"), Content::Eng);           // spaces and case do not matter
  put(QStringLiteral("lesson12.srt"), Content::Unknown);       // the key is only contained
  put(QStringLiteral("lesson1.chs.srt"), Content::Chn);        // Chinese only: never a candidate
  put(QStringLiteral("lesson2.srt"), Content::EngChn);         // another medium
  put(QStringLiteral("lesson1.txt"), Content::EngChn);         // not a subtitle
  put(QStringLiteral("extra/lesson1.srt"), Content::EngChn);   // sub-folders are not searched
  SubtitleCandidates candidates;

  const QString found = FindSubtitleForMedia(media(), folder.env(), &candidates);

  EXPECT_EQ(found, tempCopy(QStringLiteral("lesson1.bi.srt")));
  // Paths and layouts are parallel lists, so their sizes must agree before they are paired.
  ASSERT_EQ(candidates.paths.size(), candidates.layouts.size());
  std::map<QString, QString> layoutOf;
  // The test pairs them through a map, so the order of the candidates is not part of the check.
  for (qsizetype i = 0; i < candidates.paths.size(); ++i) layoutOf[candidates.paths[i]] = candidates.layouts[i];
  const std::map<QString, QString> expected = {{tempCopy(QStringLiteral("lesson1.bi.srt")), kEngChn},
                                               {tempCopy(QStringLiteral("Lesson 1.SRT")), kEng},
                                               {tempCopy(QStringLiteral("lesson12.srt")), kUnknown}};
  EXPECT_EQ(layoutOf, expected);
}

TEST_F(FindSubtitleTest, OverwritesAnOldCopy) {
  const QString source = put(QStringLiteral("lesson1.srt"), Content::EngChn);
  // A copy already in the temp folder must be replaced, not kept or renamed.
  folder.write(QStringLiteral("AppData/Temp/lesson1.srt"), QByteArray("stale copy of another lesson"));

  const QString found = FindSubtitleForMedia(media(), folder.env());

  EXPECT_EQ(found, tempCopy(QStringLiteral("lesson1.srt")));
  EXPECT_EQ(ReadAll(found), ReadAll(source));
}

TEST_F(FindSubtitleTest, WithoutSubtitlesFindsNothing) {
  put(QStringLiteral("lesson2.srt"), Content::EngChn);
  SubtitleCandidates candidates;
  // The candidates are pre-filled to show that a search with no result empties them rather than
  // leaving stale entries.
  candidates.paths = {QStringLiteral("left over")};
  candidates.layouts = {kEng};

  EXPECT_EQ(FindSubtitleForMedia(media(), folder.env(), &candidates), QString());
  EXPECT_TRUE(candidates.paths.isEmpty());
  EXPECT_TRUE(candidates.layouts.isEmpty());
}

// Priority runs ".mysub" first, then ".script", then ".jar", then a stream extracted from a video
// ("mkvsub" in the name), then layout: "engchn" before "eng" before unknown, with lyrics counting
// as "eng". A damaged file drops below a readable one. Chinese-only files are never chosen. Ties
// go to the first by name.
TEST(FindSubtitleForMedia, PrefersByExtensionThenStreamThenLayout) {
  struct Case {
    const char* what;
    std::vector<std::pair<QString, Content>> files;
    QString chosen;  // file name of the chosen copy; empty for none
  };
  const std::vector<Case> cases = {
      {"own subtitle first",
       {{"lesson1.a.srt", Content::EngChn}, {"lesson1.mkvsub.srt", Content::Eng}, {"lesson1.script", Content::Bytes},
        {"lesson1.jar", Content::Bytes}, {"lesson1.mysub", Content::Unknown}},
       "lesson1.mysub"},
      {"script before jar",
       {{"lesson1.a.srt", Content::EngChn}, {"lesson1.jar", Content::Bytes}, {"lesson1.script", Content::Bytes}},
       "lesson1.script"},
      {"jar before plain subtitles",
       {{"lesson1.a.srt", Content::EngChn}, {"lesson1.jar", Content::Bytes}, {"lesson1.mkvsub.srt", Content::Eng}},
       "lesson1.jar"},
      {"stream taken from a video",
       {{"lesson1.a.srt", Content::EngChn}, {"lesson1.mkvsub.srt", Content::Unknown}},
       "lesson1.mkvsub.srt"},
      {"bilingual before English", {{"lesson1.a.srt", Content::Eng}, {"lesson1.b.srt", Content::EngChn}}, "lesson1.b.srt"},
      {"English before unknown", {{"lesson1.a.srt", Content::Unknown}, {"lesson1.b.srt", Content::Eng}}, "lesson1.b.srt"},
      {"lyrics count as English", {{"lesson1.a.srt", Content::Unknown}, {"lesson1.lrc", Content::Lyrics}}, "lesson1.lrc"},
      {"a damaged own subtitle loses to a readable one",
       {{"lesson1.a.srt", Content::Unknown}, {"lesson1.mysub", Content::Damaged}}, "lesson1.a.srt"},
      {"damaged lyrics lose to an unknown layout",
       {{"lesson1.a.srt", Content::Unknown}, {"lesson1.lrc", Content::Damaged}}, "lesson1.a.srt"},
      {"only damaged ones: the rules choose among them",
       {{"lesson1.lrc", Content::Damaged}, {"lesson1.mysub", Content::Damaged}}, "lesson1.mysub"},
      {"otherwise the first", {{"lesson1.a.srt", Content::Unknown}, {"lesson1.b.srt", Content::Unknown}}, "lesson1.a.srt"},
      {"a Chinese-only mysub is dropped", {{"lesson1.mysub", Content::ChnAss}, {"lesson1.srt", Content::Unknown}},
       "lesson1.srt"},
      {"only Chinese", {{"lesson1.srt", Content::Chn}}, ""},
      {"no subtitle", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so the files of one case cannot win in another.
    test::TestProgramFolder folder;
    const QString mediaPath = folder.write(QStringLiteral("lib/lesson1.mp4"), QByteArray("video"));
    for (const auto& [name, content] : c.files) folder.write(QStringLiteral("lib/") + name, Make(content));

    const QString found = FindSubtitleForMedia(mediaPath, folder.env());

    // An empty chosen name means the search must return an empty string.
    EXPECT_EQ(found, c.chosen.isEmpty() ? QString() : folder.env().tempFolder + c.chosen);
  }
}

}  // namespace
}  // namespace qm
