// qmtool export, run as a teacher runs it: one lesson into a folder through
// the program's builders and converters.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ExportFixtures.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "ToolRun.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// The lesson is a 2 s tone WAV with a CP936 subtitle beside it. Exports go to the "out" folder of
// the test folder.
class QmtoolExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write(u"AppData/Common/HtmlForMedia.html"_s, PlayerTemplate());
    folder_.write(u"AppData/Common/style-PDF.css"_s, "td.eng { color: #222222; }\n");
    ASSERT_TRUE(WriteToneWav(medium_, 2.0));
    folder_.write(u"lessons/Unit 1.srt"_s,
                  Cp936(u"1\r\n00:00:00,500 --> 00:00:01,000\r\nIt's Tom & Jerry.\r\n这是汤姆和杰瑞。\r\n\r\n"_s));
    output_ = folder_.file(u"out"_s);
  }

  // env reaches RunTool unchanged, and the failure test uses it to give the tool an empty PATH.
  ToolRun Export(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment()) {
    return RunTool(u"qmtool"_s, QStringList{u"--data-dir"_s, folder_.path(), u"export"_s} + args, env);
  }

  TestProgramFolder folder_;
  // This initialiser can use folder_ because folder_ is declared first, and members are
  // constructed in declaration order.
  QString medium_ = folder_.file(u"lessons/Unit 1.wav"_s);
  QString output_;
};

// All kinds write into one output folder in turn. Standard output must list exactly the files
// written, one per line in order; for mp3 that is the MP3 first and then its companions.
TEST_F(QmtoolExportTest, EachKindPrintsTheFilesItWrote) {
  struct Case {
    QString kind;
    QStringList files;
  };
  const Case cases[] = {
      {u"txt"_s, {u"Unit.1.EngChn.txt"_s}},
      {u"html"_s, {u"Unit.1.Print.EngChn.html"_s}},
      {u"player"_s, {u"Unit.1.EngChn.html"_s}},
      {u"pdf"_s, {u"Unit.1.EngChn.pdf"_s}},
      {u"mp3"_s, {u"Unit.1.mp3"_s, u"Unit.1.EngChn.html"_s, u"Unit.1.Eng.html"_s, u"Unit.1.lrc"_s, u"Unit.1.EngChn.txt"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    const ToolRun run = Export({c.kind, medium_, output_});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList expected;
    for (const QString& file : c.files) expected.append(output_ + u'/' + file);
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
    for (const QString& path : expected) EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    // No hidden ".~*" working files may be left in the output folder.
    EXPECT_EQ(QDir(output_).entryList({u".~*"_s}, QDir::Files | QDir::Hidden), QStringList());
  }
  const QString page = QString::fromUtf8(ReadAll(output_ + u"/Unit.1.EngChn.html"_s));
  // In the player page "&" is escaped and the apostrophe is backslash-escaped.
  EXPECT_TRUE(page.contains(u"It\\'s Tom &amp; Jerry.<br>这是汤姆和杰瑞。"_s)) << page.toStdString();
}

TEST_F(QmtoolExportTest, FailuresExitWithTheReason) {
  QTemporaryDir emptyPath;
  QProcessEnvironment noConverters;
  // PATH is set to an empty temporary folder. Both converter cases then expect a "not found"
  // error.
  noConverters.insert(u"PATH"_s, emptyPath.path());
  // A folder beneath a regular file cannot be created.
  const QString blocked = folder_.write(u"a-file"_s, "x") + u"/out"_s;
  struct Case {
    const char* what;
    QStringList args;
    QProcessEnvironment env;
    int exitCode;
    QString errPart;
  };
  // An unknown kind exits with 2 and lists the valid kinds. Every other failure exits with 1 and
  // writes nothing to standard output.
  const Case cases[] = {
      {"no such lesson", {u"txt"_s, folder_.file(u"none.srt"_s), output_}, {}, 1, u"no such file"_s},
      {"unknown kind", {u"doc"_s, medium_, output_}, {}, 2, u"txt, html, pdf, player or mp3"_s},
      {"a medium without subtitle", {u"txt"_s, folder_.write(u"lessons/Alone.mp4"_s, "x"), output_}, {}, 1,
       u"没有发现字幕文件"_s},
      {"MP3 of a subtitle", {u"mp3"_s, folder_.file(u"lessons/Unit 1.srt"_s), output_}, {}, 1, u"needs a medium"_s},
      {"no printer anywhere", {u"pdf"_s, medium_, output_}, noConverters, 1, u"没有找到转换程序wkhtmltopdf"_s},
      {"no encoder anywhere", {u"mp3"_s, medium_, output_}, noConverters, 1, u"没有找到转换程序ffmpeg"_s},
      {"a folder that cannot be made", {u"txt"_s, medium_, blocked}, {}, 1, u"创建目录["_s},
  };
  for (const Case& c : cases) {
    const ToolRun run = Export(c.args, c.env);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_TRUE(run.err.contains(c.errPart)) << c.what << ": " << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << c.what;
  }
  // The failed PDF and MP3 runs leave no output file behind.
  EXPECT_FALSE(QFileInfo::exists(output_ + u"/Unit.1.mp3"_s));
  EXPECT_FALSE(QFileInfo::exists(output_ + u"/Unit.1.EngChn.pdf"_s));
}

}  // namespace
}  // namespace qm::test
