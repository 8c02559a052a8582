// Bad input for every reader: noise, cut files, binary data, empty and very
// large files. Whatever the bytes, loading ends with a bounded, consistent
// script.

#include <gtest/gtest.h>

#include <QFile>

#include <random>

#include "ScriptDbFixture.h"
#include "SubtitleFixtures.h"
#include "TestProgramFolder.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"
#include "script/SubtitleText.h"

namespace qm {
namespace {

using test::AssEvent;
using test::Bilingual;
using test::Cp936;
using test::JoinLines;
using test::SrtTimeLine;
using test::Utf8;

QByteArray RandomBytes(std::mt19937& random, int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Noise made of the pieces the readers look for, so that it reaches deep
// into their branches: times, arrows, tags, breaks, brackets, Chinese,
// broken multibyte sequences and every kind of line end.
QByteArray StructuredNoise(std::mt19937& random, int size) {
  static const std::vector<QByteArray> pieces = {
      "Dialogue: ", "Dialogue:", "0,", "0,,", ",,", "0:00:01.00,", "0:0", "Default,", "0000,0000,0000,", "-->",
      " --> ", "00:00:01,500", ",5", ".05", "\\N", "\\n", "{", "}", "{\\fs14}", "[", "]", "[00:01.50]", "[00:0",
      ":", ".", " ", "\r\n", "\n", "\r", "1", "42", "Hello", "m 0", "tmpchntxt", "*", "\xC4\xE3\xBA\xC3",
      "\xE4\xBD\xA0", "\xE4\xBD", "\x81\x81\x81", "\xFF", QByteArray(1, '\0'), "\xEF\xBB\xBF"};
  QByteArray out;
  while (out.size() < size) out += pieces[random() % pieces.size()];
  return out;
}

// Mostly NULs with a few other bytes.
QByteArray NulNoise(std::mt19937& random, int size) {
  QByteArray bytes(size, '\0');
  for (char& b : bytes)
    if (random() % 8 == 0) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// A valid bilingual file of the format an extension names, in the code page.
QString ValidText(const QString& ext, int lines) {
  QStringList out;
  for (int i = 0; i < lines; ++i) {
    const QString english = QStringLiteral("This is sentence number %1.").arg(i);
    const QString chinese = QStringLiteral("这是第%1句。").arg(i);
    if (ext == u".srt") {
      out << QString::number(i + 1) << SrtTimeLine(i) << english << chinese << QString();
    } else if (ext == u".lrc") {
      const QString tag = QStringLiteral("[%1:%2.50]").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
      out << tag + english << tag + chinese;
    } else {
      out << AssEvent(i, Bilingual(english, chinese));
    }
  }
  return JoinLines(out);
}

QByteArray ValidDatabase(const QString& path, int lines) {
  {
    test::ScriptDbWriter db(path);
    db.exec(test::kScriptTableSql);
    for (int i = 0; i < lines; ++i) {
      test::ScriptRow r;
      r.linecnt = qint64(i);
      r.starttime = qint64(i * 1000);
      r.endtime = qint64(i * 1000 + 900);
      r.fgntxt = Cp936(QStringLiteral("Line %1 it*s").arg(i));
      r.chntxt = Cp936(QStringLiteral("第%1句").arg(i));
      db.insert(r);
    }
  }
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RobustnessTest : public ::testing::TestWithParam<const char*> {
 protected:
  QString ext() const { return QString::fromLatin1(GetParam()); }

  // Loads the bytes as a file of the extension under test; every result must
  // hold the line table's limits.
  void loadBytes(const QByteArray& bytes, const std::string& what) {
    SCOPED_TRACE(what + " (" + std::to_string(bytes.size()) + " bytes)");
    const QString path = folder.write(QStringLiteral("lessons/input") + ext(), bytes);
    script.currentScriptPath = path;
    LoadPlayScript(script, folder.env());

    EXPECT_LE(script.count(), MaxScriptLines);
    EXPECT_EQ(script.fgnTexts().size(), script.chnTexts().size());
    EXPECT_EQ(script.sentences.fgnSentences.size(), script.count());
    if (ext() != u".script") {
      for (int i = 0; i < script.count(); ++i) {
        ASSERT_FALSE(script.fgnText(i).contains(u'\n')) << i;
        ASSERT_FALSE(script.chnText(i).contains(u'\n')) << i;
      }
    }
    const QString layout = DetectSubtitleLayout(path, folder.env());
    EXPECT_TRUE(QStringList({QStringLiteral("engchn"), QStringLiteral("eng"), QStringLiteral("chn"),
                             QStringLiteral("Unkown")})
                    .contains(layout))
        << layout.toStdString();
  }

  test::TestProgramFolder folder;
  PlayScript script;
};

INSTANTIATE_TEST_SUITE_P(EveryReader, RobustnessTest,
                         ::testing::Values(".srt", ".ass", ".ssa", ".mysub", ".lrc", ".script"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST_P(RobustnessTest, RandomBytes) {
  for (int size : {1, 2, 3, 17, 255, 4096, 65536}) {
    std::mt19937 random(1000 + size);
    loadBytes(RandomBytes(random, size), "random");
  }
}

TEST_P(RobustnessTest, StructuredNoise) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    const QByteArray noise = StructuredNoise(random, 64 + static_cast<int>(seed) * 200);
    loadBytes(noise, "structured noise " + std::to_string(seed));
    loadBytes(QByteArray("\xFF\xFE") + noise, "structured noise after a UTF-16 mark " + std::to_string(seed));
  }
}

TEST_P(RobustnessTest, BinaryNoiseAndEmptyFiles) {
  std::mt19937 random(7);
  loadBytes(QByteArray(), "empty");
  loadBytes(QByteArray(1, '\0'), "one NUL");
  loadBytes(QByteArray(10000, '\0'), "NULs");
  loadBytes(NulNoise(random, 20000), "NUL noise");
  loadBytes(QByteArray("\xFF\xFE"), "UTF-16 mark only");
  loadBytes(QByteArray("\xFF\xFE\x31"), "UTF-16 mark and an odd byte");
  loadBytes(QByteArray("\xFF\xFE") + NulNoise(random, 5001), "UTF-16 noise of odd length");
  loadBytes(QByteArray("\xEF\xBB\xBF"), "UTF-8 mark only");
  loadBytes(QByteArray(5000, '\n'), "line feeds");
  loadBytes(QByteArray(5000, '\r'), "carriage returns");
}

TEST_P(RobustnessTest, TruncatedValidFiles) {
  std::vector<std::pair<std::string, QByteArray>> sources;
  if (ext() == u".script") {
    sources.emplace_back("database", ValidDatabase(folder.file(QStringLiteral("source.script")), 40));
  } else {
    const QString text = ValidText(ext(), 30);
    sources.emplace_back("code page", Cp936(text));
    sources.emplace_back("UTF-8", Utf8(text));
    sources.emplace_back("UTF-16", test::Utf16LeWithBom(text));
  }
  for (const auto& [encoding, whole] : sources) {
    ASSERT_GT(whole.size(), 500) << encoding;
    // The whole file reads; every cut of it must at least not break anything.
    loadBytes(whole, encoding + " whole");
    EXPECT_GT(script.count(), 20) << encoding;
    const qsizetype step = std::max<qsizetype>(1, whole.size() / 150);
    for (qsizetype cut = 0; cut < whole.size(); cut += step)
      loadBytes(whole.left(cut), encoding + " cut at " + std::to_string(cut));
    for (qsizetype cut = whole.size() - 8; cut < whole.size(); ++cut)
      loadBytes(whole.left(cut), encoding + " cut at " + std::to_string(cut));
  }
}

// About 20 MB: valid lines of the format between lumps of garbage. The line
// table fills up and stops at its capacity.
TEST_P(RobustnessTest, HugeFileStopsAtTheTableCapacity) {
  if (ext() == u".script") GTEST_SKIP() << "databases have their own capacity test";
  std::mt19937 random(99);
  const QByteArray valid = Cp936(ValidText(ext(), 40));
  QByteArray huge;
  huge.reserve(21 << 20);
  while (huge.size() < (20 << 20)) {
    huge += valid;
    QByteArray garbage = RandomBytes(random, 2000);
    garbage.replace('[', '(');  // keep the lyric lines' own tags the only ones
    huge += garbage + "\r\n\r\n";
  }
  loadBytes(huge, "huge");
  EXPECT_EQ(script.count(), MaxScriptLines);
}

TEST(StripBraceTagsRobustness, AdversarialBracesEnd) {
  struct Case {
    const char* what;
    QString text;
    QString stripped;
  };
  QString distinct;
  for (int i = 0; i < 3000; ++i) distinct += QStringLiteral("{\\pos(%1)}w").arg(i);
  const std::vector<Case> cases = {
      {"only opening braces", QString(100000, u'{'), QString(100000, u'{')},
      {"only closing braces", QString(100000, u'}'), QString(100000, u'}')},
      {"one group many times", QStringLiteral("{a}").repeated(100000) + u'x', QStringLiteral("x")},
      {"many different groups", distinct, QStringLiteral("w").repeated(3000)},
      {"nested", QStringLiteral("{{{{}}}}"), QStringLiteral("}}}")},
      {"empty groups", QStringLiteral("{}{}a{}"), QStringLiteral("a")},
      {"open without close", QStringLiteral("a{b"), QStringLiteral("a{b")},
  };
  for (const Case& c : cases) EXPECT_EQ(StripBraceTags(c.text), c.stripped) << c.what;

  // A "}" in front of the first "{": the stripping ends; what it leaves of
  // the later groups is the reader's own business.
  for (const QString& text : {QStringLiteral("}{"), QStringLiteral("}{a}"), QStringLiteral("}}}{a}{b"),
                              QStringLiteral("}{").repeated(50000)}) {
    EXPECT_LE(StripBraceTags(text).size(), text.size());
  }
}

}  // namespace
}  // namespace qm
