// Help.pdf: the guide's picture tags, the check that a picture is a page,
// the help step with a stand-in program (the program folder is left as it
// was; a picture that cannot be made fails the step and says which), and the
// Help.pdf this build printed from the real program: one picture per page
// and no word of a feature that is not built.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

#include "HelpGuide.h"
#include "MediaSources.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "Waits.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

using test::ReadAll;

struct ToolRun {
  bool finished = false;
  int exitCode = -1;
  QString output;
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  ToolRun run;
  run.finished = process.waitForFinished(4 * test::kRealComponentWaitMs);
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromUtf8(process.readAll());
  return run;
}

// Width x height of every image pdfimages finds in a PDF.
std::vector<QSize> PdfImageSizes(const QString& pdf) {
  const ToolRun run = RunTool(u"pdfimages"_s, {u"-list"_s, pdf});
  EXPECT_EQ(run.exitCode, 0) << "pdfimages (poppler-utils, installed by scripts/setup.sh): "
                             << run.output.toStdString();
  std::vector<QSize> sizes;
  // page num type width height ...; the table starts after its two header lines.
  static const QRegularExpression row(u"^\\s*\\d+\\s+\\d+\\s+(\\w+)\\s+(\\d+)\\s+(\\d+)\\s"_s);
  for (const QString& line : run.output.split(u'\n')) {
    const QRegularExpressionMatch m = row.match(line);
    if (m.hasMatch() && m.captured(1) == u"image"_s) sizes.emplace_back(m.captured(2).toInt(), m.captured(3).toInt());
  }
  return sizes;
}

// The text of a PDF. The fonts map some characters to their look-alike
// Kangxi radicals (U+2F42 for 文); the compatibility form maps them back.
// The simplified radicals (U+2EDA for 页) have no compatibility form and are
// mapped here.
QString PdfText(const QString& pdf) {
  const ToolRun run = RunTool(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  QString text = run.output.normalized(QString::NormalizationForm_KC);
  static const std::pair<char16_t, char16_t> kSimplifiedRadicals[] = {
      {u'\u2EC5', u'见'}, {u'\u2EC6', u'角'}, {u'\u2ECB', u'车'}, {u'\u2ED3', u'长'}, {u'\u2ED4', u'门'},
      {u'\u2EDA', u'页'}, {u'\u2EDB', u'风'}, {u'\u2EDC', u'飞'}, {u'\u2EE2', u'马'}, {u'\u2EE6', u'鸟'},
      {u'\u2EE8', u'麦'}, {u'\u2EE9', u'黄'}, {u'\u2EEC', u'齐'}, {u'\u2EEE', u'齿'}, {u'\u2EF0', u'龙'},
  };
  for (const auto& [radical, character] : kSimplifiedRadicals) text.replace(QChar(radical), QChar(character));
  return text;
}

// The guide's text as written, without its markup and comments.
QString GuideText() {
  QString html = QString::fromUtf8(ReadAll(databuild::SourceDataFolder() + u"/help/guide.html"_s));
  html.remove(QRegularExpression(u"<!--.*?-->"_s, QRegularExpression::DotMatchesEverythingOption));
  return html.remove(QRegularExpression(u"<[^>]*>"_s));
}

std::vector<databuild::HelpPicture> GuidePictures() {
  const QString guide = QString::fromUtf8(ReadAll(databuild::SourceDataFolder() + u"/help/guide.html"_s));
  QString error;
  std::vector<databuild::HelpPicture> pictures = databuild::HelpPicturesOfGuide(guide, &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  return pictures;
}

// A picture with the detail of a page: bands of many colours.
QImage PageLikeImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x / 40 + y / 30) * 40) % 256));
  return image;
}

// ---------------------------------------------------------------------------
// The guide's picture tags.

TEST(HelpPictures, TagsOfTheGuideNameTheirPictureOptionsAndWait) {
  struct Case {
    const char* name;
    QString html;
    QStringList files;  // empty with an error expected
  };
  const Case cases[] = {
      {"two pictures",
       u"<p>a</p><img src=\"a.png\" data-program=\"--mode 3\" data-wait=\"800\"><IMG alt=\"x\" src=\"b.png\" "
       u"data-program=\"--open {lesson}\">"_s,
       {u"a.png"_s, u"b.png"_s}},
      {"no pictures", u"<p>text only</p>"_s, {}},
      {"no options", u"<img src=\"a.png\">"_s, {}},
      {"a folder in the name", u"<img src=\"x/a.png\" data-program=\"--mode 3\">"_s, {}},
      {"the same picture twice",
       u"<img src=\"a.png\" data-program=\"--mode 3\"><img src=\"a.png\" data-program=\"--mode 9\">"_s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const std::vector<databuild::HelpPicture> pictures = databuild::HelpPicturesOfGuide(c.html, &error);
    QStringList files;
    for (const databuild::HelpPicture& p : pictures) files.append(p.file);
    EXPECT_EQ(files, c.files);
    const bool wantsError = c.files.isEmpty() && c.html.contains(u"<img"_s);
    EXPECT_EQ(!error.isEmpty(), wantsError) << error.toStdString();
  }

  QString error;
  const auto pictures = databuild::HelpPicturesOfGuide(
      u"<img src=\"s.png\" data-program=\"--word-list {words} --mode 3\" data-wait=\"800\">"
      u"<img src=\"l.png\" data-program=\"--open {lesson}\">"_s,
      &error);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].settleMs, 800);
  EXPECT_EQ(pictures[1].settleMs, 1000) << "the default";
  // Paths with spaces stay one argument each.
  EXPECT_EQ(databuild::HelpPictureArguments(pictures[0], u"/a b/lesson.mp3"_s, u"/c d/words.txt"_s),
            (QStringList{u"--word-list"_s, u"/c d/words.txt"_s, u"--mode"_s, u"3"_s}));
  EXPECT_EQ(databuild::HelpPictureArguments(pictures[1], u"/a b/lesson.mp3"_s, u"/c d/words.txt"_s),
            (QStringList{u"--open"_s, u"/a b/lesson.mp3"_s}));
}

TEST(HelpPictures, OnlyAFullDetailedPictureIsAPage) {
  QTemporaryDir dir;
  QImage blank(1280, 800, QImage::Format_RGB32);
  blank.fill(qRgb(240, 240, 240));
  struct Case {
    const char* name;
    QImage image;  // null: no file
    bool page;
  };
  const Case cases[] = {
      {"a page", PageLikeImage(1280, 800), true},
      {"one colour", blank, false},
      {"too small", PageLikeImage(300, 200), false},
      {"no file", QImage(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name) + u".png"_s);
    if (!c.image.isNull()) {
      ASSERT_TRUE(c.image.save(path));
    }
    QString why;
    EXPECT_EQ(databuild::LooksLikeAPage(path, &why), c.page) << why.toStdString();
    EXPECT_EQ(why.isEmpty(), c.page);
  }
}

// ---------------------------------------------------------------------------
// The help step with a stand-in for the program.

class HelpStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    // What a pupil has in the folder: settings, a study log, a big library of
    // their own, a big reference store.
    folder_.write(u"AppData/UserData/UI.data"_s, "pupil settings");
    folder_.write(u"AppData/Common/StudyLog.data"_s, "pupil log");
    folder_.write(u"AppData/UserData/UserTxtDbFile.data"_s, QByteArray(3 << 20, 'u'));
    folder_.write(u"AppData/Common/EngWordPron.data"_s, QByteArray(3 << 20, 'x'));
    lesson_ = folder_.write(u"我的资料库/第一课 问候/第一课 问候.mp3"_s, "mp3");
    folder_.write(u"我的资料库/第二课 家人/第二课 家人.mp3"_s, "mp3");
    ASSERT_TRUE(PageLikeImage(1280, 800).save(scratch_.filePath(u"page.png"_s)));
  }

  // A program that writes where the real one writes, logs its arguments and
  // saves the picture `picture` (or none) as its screenshot, then exits with `code`.
  QString StandIn(const QString& picture, int code) {
    const QString path = scratch_.filePath(u"program-%1"_s.arg(++standIns_));
    const QString copy = picture.isEmpty() ? QString() : u"cp \"%1\" \"$shot\""_s.arg(picture);
    const QString script = uR"(#!/bin/sh
printf '%s\n' "$@" >> "LOG"
data=""; shot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --data-dir) data="$2"; shift ;;
    --screenshot) shot="$2"; shift ;;
  esac
  shift
done
echo changed >> "$data/AppData/UserData/UI.data"
echo changed >> "$data/AppData/Common/StudyLog.data"
echo changed >> "$data/AppData/UserData/UserTxtDbFile.data"
PICTURE
exit CODE
)"_s.replace(u"LOG"_s, log())
                               .replace(u"PICTURE"_s, copy)
                               .replace(u"CODE"_s, QString::number(code));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }

  ToolRun RunHelpStep(const QStringList& extra) {
    return RunTool(QStringLiteral(QM_TOOLS_DIR "/devtools/databuild"),
                   QStringList{u"--out"_s, folder_.path(), u"--step"_s, u"help"_s, u"--pictures"_s,
                               scratch_.filePath(u"pictures"_s)} +
                       extra);
  }

  QString log() const { return scratch_.filePath(u"arguments.log"_s); }
  QString pdf() const { return folder_.file(u"Help.pdf"_s); }

  test::TestProgramFolder folder_;
  QTemporaryDir scratch_;
  QString lesson_;
  int standIns_ = 0;
};

TEST_F(HelpStepTest, PrintsOnePicturePerPageAndLeavesTheProgramFolderAsItWas) {
  const std::vector<databuild::HelpPicture> pictures = GuidePictures();
  ASSERT_GE(pictures.size(), 4u) << "the lesson, 选词语, 学习 and 机器朗读 pages";

  const ToolRun run = RunHelpStep({u"--program"_s, StandIn(scratch_.filePath(u"page.png"_s), 0)});
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

  EXPECT_TRUE(ReadAll(pdf()).startsWith("%PDF"));
  const std::vector<QSize> images = PdfImageSizes(pdf());
  EXPECT_EQ(images.size(), pictures.size());
  for (const QSize& size : images) EXPECT_EQ(size, QSize(1280, 800));

  // The runs wrote into a copy: the pupil's files and the stores are as they were.
  EXPECT_EQ(ReadAll(folder_.file(u"AppData/UserData/UI.data"_s)), QByteArray("pupil settings"));
  EXPECT_EQ(ReadAll(folder_.file(u"AppData/Common/StudyLog.data"_s)), QByteArray("pupil log"));
  EXPECT_EQ(ReadAll(folder_.file(u"AppData/UserData/UserTxtDbFile.data"_s)), QByteArray(3 << 20, 'u'));
  EXPECT_EQ(ReadAll(folder_.file(u"AppData/Common/EngWordPron.data"_s)), QByteArray(3 << 20, 'x'));

  // Each page was asked for with the guide's options, the sample lesson and
  // the word list filled in.
  const QStringList arguments = QString::fromUtf8(ReadAll(log())).split(u'\n');
  EXPECT_EQ(arguments.count(u"--screenshot"_s), static_cast<qsizetype>(pictures.size()));
  EXPECT_EQ(arguments.count(u"--quit-after"_s), static_cast<qsizetype>(pictures.size()));
  const qsizetype open = arguments.indexOf(u"--open"_s);
  ASSERT_GE(open, 0);
  EXPECT_TRUE(arguments.value(open + 1).endsWith(u"/我的资料库/第一课 问候/第一课 问候.mp3"_s))
      << arguments.value(open + 1).toStdString();
  const qsizetype words = arguments.indexOf(u"--word-list"_s);
  ASSERT_GE(words, 0);
  EXPECT_EQ(arguments.value(words + 1), databuild::SourceDataFolder() + u"/help/words.txt"_s);
  EXPECT_TRUE(QFileInfo::exists(arguments.value(words + 1)));
}

TEST_F(HelpStepTest, APictureThatCannotBeMadeFailsTheStepAndSaysWhich) {
  QImage blank(1280, 800, QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_TRUE(blank.save(scratch_.filePath(u"blank.png"_s)));
  ASSERT_TRUE(PageLikeImage(800, 796).save(scratch_.filePath(u"small.png"_s)));
  struct Case {
    const char* name;
    QStringList arguments;
    const char* reason;
  };
  const Case cases[] = {
      {"no program", {}, "need the built program"},
      {"the program fails", {u"--program"_s, StandIn(scratch_.filePath(u"page.png"_s), 3)}, "ended with 3"},
      {"no picture saved", {u"--program"_s, StandIn(QString(), 0)}, "no picture was saved"},
      {"a blank picture", {u"--program"_s, StandIn(scratch_.filePath(u"blank.png"_s), 0)}, "nearly blank"},
      {"a window not yet maximised", {u"--program"_s, StandIn(scratch_.filePath(u"small.png"_s), 0)},
       "not the whole screen"},
  };
  const QString first = GuidePictures().at(0).file;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunHelpStep(c.arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.reason))) << run.output.toStdString();
    if (!c.arguments.isEmpty()) {
      EXPECT_TRUE(run.output.contains(first)) << run.output.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pdf())) << "no guide without its pictures";
    if (!c.arguments.isEmpty()) {
      EXPECT_TRUE(run.output.contains(first + u" once more"_s)) << "a failed picture is taken once more";
    }
  }
}

// ---------------------------------------------------------------------------
// The Help.pdf of this build, with pictures of the real program.

// Words that name features not built yet. Each goes from this list when its
// feature lands and the guide describes it.
const char* const kNotBuilt[] = {
    "口译", "对话练习", "角色A", "角色B", "拼词", "找错", "填词", "用户课件", "导出中英",
};

// What a family meets in the program today, each named by the guide: the
// practices of 练习, 口语 and 测试, the exports, the lesson menus' pieces,
// the 文件 menu, the first start's offer and the prepared lists.
const char* const kBuilt[] = {
    "单词朗读", "朗读录音", "打字练习", "单词听写", "随机朗读", "全文配音", "部分配音",
    "生成", "交卷", "重做", "导出TXT对白文本", "导出PDF", "导出MP3音频", "播放页",
    "QMOutputFiles", "制作字幕", "使用带注释字幕", "精简模式", "最近使用的文档",
    "我的词库还是空的", "年级单词", "主题单词", "常用词组", "常用句型", "学习记录",
};

// The ribbon's categories with a page of their own, by their --mode number
// (0: the lesson page, shown with a lesson open); 配置 has no page.
struct BuiltCategory {
  const char* name;
  int mode;
};
const BuiltCategory kBuiltCategories[] = {
    {"学课文", 0}, {"选词语", 5}, {"学习", 3}, {"练习", 1}, {"口语", 7}, {"测试", 2}, {"机器朗读", 9}, {"配置", -1},
};
// Categories still to come: the guide says so, in a box of its own.
const char* const kComingCategories[] = {"游戏"};

// The texts of the guide's boxes for what comes later.
QStringList LaterBoxes() {
  const QString html = QString::fromUtf8(ReadAll(databuild::SourceDataFolder() + u"/help/guide.html"_s));
  static const QRegularExpression box(u"<div class=\"later\">(.*?)</div>"_s,
                                      QRegularExpression::DotMatchesEverythingOption);
  QStringList boxes;
  for (QRegularExpressionMatchIterator it = box.globalMatch(html); it.hasNext();) boxes.append(it.next().captured(1));
  return boxes;
}

// The guide's section headings.
QStringList GuideHeadings() {
  const QString html = QString::fromUtf8(ReadAll(databuild::SourceDataFolder() + u"/help/guide.html"_s));
  static const QRegularExpression heading(u"<h2>(.*?)</h2>"_s);
  QStringList headings;
  for (QRegularExpressionMatchIterator it = heading.globalMatch(html); it.hasNext();)
    headings.append(it.next().captured(1));
  return headings;
}

TEST(HelpGuideText, GivesEveryBuiltCategoryItsSectionAndPictureAndSaysOnlyTheComingOnesAreGrey) {
  const QStringList headings = GuideHeadings();
  const std::vector<databuild::HelpPicture> pictures = GuidePictures();
  const QString later = LaterBoxes().join(u'\n');
  for (const BuiltCategory& category : kBuiltCategories) {
    const QString name = QString::fromUtf8(category.name);
    SCOPED_TRACE(category.name);
    // A section whose heading is the category's name after its number.
    EXPECT_TRUE(std::any_of(headings.begin(), headings.end(),
                            [&](const QString& h) { return h.endsWith(u'、' + name) || h.contains(u'、' + name + u"和"_s); }))
        << "no section; headings: " << headings.join(u" | "_s).toStdString();
    EXPECT_FALSE(later.contains(u'“' + name + u'”')) << "said to come later";
    if (category.mode < 0) continue;
    const QString wanted = category.mode == 0 ? u"{lesson}"_s : QString::number(category.mode);
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(),
                            [&](const databuild::HelpPicture& p) {
                              const qsizetype mode = p.options.indexOf(u"--mode"_s);
                              if (category.mode == 0) return mode < 0 && p.options.contains(wanted);
                              return mode >= 0 && p.options.value(mode + 1) == wanted;
                            }))
        << "no picture of the page";
  }
  for (const char* coming : kComingCategories)
    EXPECT_TRUE(later.contains(u'“' + QString::fromUtf8(coming) + u'”')) << coming << " is not said to come later";
}

TEST(BuiltHelpPdf, ShowsEveryPageOfTheGuideAsTheProgramDrewIt) {
  const QString pdf = QStringLiteral(QM_PROGRAM_DIR "/Help.pdf");
  ASSERT_TRUE(ReadAll(pdf).startsWith("%PDF")) << "the build prints Help.pdf";
  const std::vector<QSize> images = PdfImageSizes(pdf);
  const std::vector<databuild::HelpPicture> pictures = GuidePictures();
  ASSERT_GE(pictures.size(), 4u);
  EXPECT_EQ(images.size(), pictures.size());
  // The pictures the build took: pages of the program, each in the PDF.
  for (const databuild::HelpPicture& picture : pictures) {
    const QString path = QStringLiteral(QM_TOOLS_DIR "/help-pictures/") + picture.file;
    SCOPED_TRACE(path.toStdString());
    QString why;
    EXPECT_TRUE(databuild::LooksLikeAPage(path, &why)) << why.toStdString();
    const QSize size = QImage(path).size();
    EXPECT_NE(std::find(images.begin(), images.end(), size), images.end()) << "not in the PDF";
  }
}

TEST(BuiltHelpPdf, DescribesTheBuiltPagesAndNothingThatIsNotBuilt) {
  const QString printed = PdfText(QStringLiteral(QM_PROGRAM_DIR "/Help.pdf"));
  const QString written = GuideText();
  for (const BuiltCategory& category : kBuiltCategories) {
    const QString page = QString::fromUtf8(category.name);
    EXPECT_TRUE(printed.contains(page)) << category.name;
    EXPECT_TRUE(written.contains(page)) << category.name;
  }
  EXPECT_TRUE(written.contains(u"在以后的版本中提供"_s));
  // The printed text breaks lines where the page does; the words are looked
  // for without the breaks.
  const QString printedRunOn = QString(printed).remove(QRegularExpression(u"\\s+"_s));
  for (const char* words : kBuilt) {
    EXPECT_TRUE(printedRunOn.contains(QString::fromUtf8(words))) << words << " not printed";
    EXPECT_TRUE(written.contains(QString::fromUtf8(words))) << words << " not in the guide";
  }
  for (const char* words : kNotBuilt) {
    EXPECT_FALSE(printed.contains(QString::fromUtf8(words))) << words << " printed";
    EXPECT_FALSE(written.contains(QString::fromUtf8(words))) << words << " in the guide";
  }
}

}  // namespace
}  // namespace qm
