// Output names made from lesson names, escaping and time labels.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "export/ExportNames.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// Each case pairs an input with the safe name expected. Folder separators, control characters and
// characters forbidden on other systems each become "_". Leading dots and trailing dots and spaces
// are dropped, and a name that ends up empty (as ".." and the empty string do) becomes the
// fallback name.
TEST(ExportNamesTest, LessonNamesBecomeSafeFileNames) {
  struct Case {
    const char* what;
    QString name;
    QString expected;
  };
  const Case cases[] = {
      {"Chinese kept", u"第一课 问候"_s, u"第一课 问候"_s},
      {"folder separators", u"unit/1\\a"_s, u"unit_1_a"_s},
      {"control characters", u"a\tb\nc\x01"_s, u"a_b_c_"_s},
      {"forbidden elsewhere", u"a:b*c?d\"e<f>g|h"_s, u"a_b_c_d_e_f_g_h"_s},
      {"parent folder", u".."_s, u"未命名"_s},
      {"hidden file", u".lesson"_s, u"lesson"_s},
      {"trailing dots and spaces", u"lesson. . "_s, u"lesson"_s},
      {"empty", QString(), u"未命名"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.name), c.expected) << c.what;
}

TEST(ExportNamesTest, LongNamesAreCutToFitWithTheirSuffix) {
  // 200 copies of a character that takes 3 bytes in UTF-8 come to 600 bytes. The name must be cut
  // so that it, plus the 18 bytes of the longest suffix ".Marked.EngChn.pdf", plus 2 more, fits in
  // 255 bytes.
  const QString name = SafeFileName(QString(200, u'课'));
  EXPECT_LE(name.toUtf8().size() + QByteArray(".Marked.EngChn.pdf").size() + 2, 255);
  EXPECT_TRUE(name.startsWith(u"课课"_s));
}

// Only the last extension is replaced by the suffix ("a.b.script" keeps "a.b"). Spaces become
// dots, and unsafe characters become "_".
TEST(ExportNamesTest, OutputNamesReplaceSpacesAndTheExtension) {
  struct Case {
    QString source;
    QString suffix;
    QString expected;
  };
  const Case cases[] = {
      {u"/lessons/Unit 1 Hello.mp4"_s, u".mp3"_s, u"Unit.1.Hello.mp3"_s},
      {u"/lessons/第一课.srt"_s, u".EngChn.txt"_s, u"第一课.EngChn.txt"_s},
      {u"/lessons/a.b.script"_s, u".Eng.pdf"_s, u"a.b.Eng.pdf"_s},
      {u"/lessons/x<y>.lrc"_s, u".组合.txt"_s, u"x_y_.组合.txt"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportOutputName(c.source, c.suffix), c.expected) << c.source.toStdString();
}

TEST(ExportNamesTest, EveryMarkupCharacterIsEscaped) {
  EXPECT_EQ(HtmlEscape(u"<a href=\"x\">Tom's & Jerry</a> 你好"_s),
            u"&lt;a href=&quot;x&quot;&gt;Tom&#39;s &amp; Jerry&lt;/a&gt; 你好"_s);
}

TEST(ExportNamesTest, TimeLabelsShowHoursMinutesAndSeconds) {
  EXPECT_EQ(ExportTimeLabel(0), u"[00:00:00]"_s);
  // 3723999 ms is 1 h 2 min 3.999 s, which shows as [01:02:03], so the milliseconds are cut off
  // rather than rounded. A negative time shows as zero.
  EXPECT_EQ(ExportTimeLabel(3723999), u"[01:02:03]"_s);
  EXPECT_EQ(ExportTimeLabel(-5), u"[00:00:00]"_s);
}

}  // namespace
}  // namespace qm::test
