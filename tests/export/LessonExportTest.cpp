// The lesson exports over files, as the lesson menu and qmtool run them: a
// play-data script whose apostrophes are stored as "*", a bilingual SRT
// lesson beside its medium, and the files they give.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "QtPrinters.h"
#include "ScriptDbFixture.h"
#include "TestProgramFolder.h"
#include "export/LessonExport.h"
#include "platform/TextCodec.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// The UTF-8 BOM and every CR are removed, so the checks below can use "\n" whether or not a file
// starts with a BOM.
QString Text(const QString& path) {
  QByteArray bytes = ReadAll(path);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return QString::fromUtf8(bytes).remove(u'\r');
}

class LessonExportTest : public ::testing::Test {
 protected:
  // All settings point into the test folder. pdfSourcePath is the HTML page that the PDF exports
  // write before conversion.
  void SetUp() override {
    settings_.outputFolder = folder_.file(u"QMOutputFiles"_s);
    settings_.publisherAddress = u"https://qm.example"_s;
    settings_.playerTemplate = folder_.write(u"AppData/Common/HtmlForMedia.html"_s,
                                             "<title>tempHtmlTitle</title>\r\n<audio src=\"TempMediaFileName\"></audio>\r\n"
                                             "TempLrcScriptArr\r\n<script>\r\nTempScriptEventArr\r\n</script>\r\n");
    settings_.pdfSourcePath = folder_.paths().pdfShHtml;
    settings_.env = folder_.env();
  }

  // A play-data script with the lines as the lesson libraries store them.
  QString WriteScriptDb(const QString& relative, const std::vector<std::pair<QStringView, QStringView>>& lines) {
    const QString path = folder_.file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ScriptDbWriter db(path);
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros can only return from
    // functions that return void.
    EXPECT_TRUE(db.exec(kScriptTableSql)) << db.error().toStdString();
    qint64 start = 0;
    for (const auto& [english, chinese] : lines) {
      ScriptRow row;
      row.starttime = start;
      row.endtime = start + 1500;
      row.fgntxt = Cp936Encode(english);
      row.chntxt = Cp936Encode(chinese);
      EXPECT_TRUE(db.insert(row));
      start += 2000;
    }
    db.close();
    return path;
  }

  TestProgramFolder folder_;
  LessonExportSettings settings_;
};

TEST_F(LessonExportTest, AStoredApostropheComesBackInEveryDocument) {
  // The stored "*" characters stand for apostrophes. The second line has an empty Chinese text.
  const QString db = WriteScriptDb(u"lessons/Unit 2.script"_s,
                                   {{u"It*s Tom*s <book> & pen."_s, u"这是汤姆的书和笔。"_s}, {u"Yes.", u""}});
  QString error;
  const QStringList txt = ExportTxtFiles({db}, false, settings_, &error);
  ASSERT_EQ(txt, QStringList{settings_.outputFolder + u"/Unit.2.EngChn.txt"_s}) << error.toStdString();
  const QString text = Text(txt[0]);
  // Each entry is its number, its time label and the English text with "*" turned back into "'",
  // followed by the Chinese on a line indented by two spaces.
  EXPECT_TRUE(text.contains(u"1.[00:00:00] It's Tom's <book> & pen.\n  这是汤姆的书和笔。\n"_s)) << text.toStdString();
  // An empty Chinese text leaves an empty line after the English.
  EXPECT_TRUE(text.contains(u"2.[00:00:02] Yes.\n\n"_s));

  const CancelFlag cancel{false};
  ASSERT_TRUE(WritePdfSource({db}, PdfForm::Bilingual, settings_.pdfSourcePath, settings_, cancel, &error));
  const QString html = Text(settings_.pdfSourcePath);
  // The page escapes the apostrophe as &#39; and escapes <, > and &, so the raw <book> tag must
  // not appear.
  EXPECT_TRUE(html.contains(u"It&#39;s Tom&#39;s &lt;book&gt; &amp; pen."_s));
  EXPECT_FALSE(html.contains(u"<book>"_s));
}

TEST_F(LessonExportTest, TheAnnotatedPageCarriesNotesAndTellsItsProgress) {
  const QString db = WriteScriptDb(u"lessons/Fruit.script"_s, {{u"I like apples.", u"我喜欢苹果。"}});
  // The lexicon knows only "apples", so any other word gives an empty entry.
  settings_.annotate = AnnotatorOf([](const QString& word) {
    return word == u"apples"_s ? WordEntry{u"ˈæplz"_s, u"n. 苹果"_s} : WordEntry{};
  });
  QString error;
  const CancelFlag go{false};
  ASSERT_TRUE(WritePdfSource({db}, PdfForm::BilingualAnnotated, settings_.pdfSourcePath, settings_, go, &error));
  const QString html = Text(settings_.pdfSourcePath);
  // The note is written as the word, the phonetic in brackets, then the meaning.
  EXPECT_TRUE(html.contains(u"<div class=\"wordphase\">apples [ˈæplz] n. 苹果</div>"_s)) << html.toStdString();
  // After the only file is done, the last progress notice reads 100%.
  EXPECT_EQ(folder_.channel().PeekNotice()->text, u"当前文件转换进度：100% ，按[Esc]键取消。"_s);
  // The plain forms look nothing up.
  ASSERT_TRUE(WritePdfSource({db}, PdfForm::Bilingual, settings_.pdfSourcePath, settings_, go, &error));
  EXPECT_FALSE(Text(settings_.pdfSourcePath).contains(u"wordphase\">apples"_s));

  // A flag that is already set makes WritePdfSource return false with the cancel message.
  const CancelFlag cancelled{true};
  EXPECT_FALSE(WritePdfSource({db}, PdfForm::EnglishAnnotated, settings_.pdfSourcePath, settings_, cancelled, &error));
  EXPECT_EQ(error, u"已经取消生成PDF文件。"_s);
}

// Per file, each lesson gets its own EngChn.txt. Combined, a single file is named after the first
// lesson, and each lesson's name comes as a heading before its lines, in the order given.
TEST_F(LessonExportTest, CombinedAndPerFileTextExports) {
  const QString a = WriteScriptDb(u"lessons/A.script"_s, {{u"One.", u"一。"}});
  const QString b = WriteScriptDb(u"lessons/B.script"_s, {{u"Two.", u""}});
  QString error;
  EXPECT_EQ(ExportTxtFiles({a, b}, false, settings_, &error),
            (QStringList{settings_.outputFolder + u"/A.EngChn.txt"_s, settings_.outputFolder + u"/B.EngChn.txt"_s}));
  const QStringList combined = ExportTxtFiles({a, b}, true, settings_, &error);
  ASSERT_EQ(combined, QStringList{settings_.outputFolder + u"/A.组合.txt"_s});
  const QString text = Text(combined[0]);
  EXPECT_LT(text.indexOf(u"\nA\n"_s), text.indexOf(u"One."_s));
  EXPECT_LT(text.indexOf(u"One."_s), text.indexOf(u"\nB\n"_s));
  EXPECT_LT(text.indexOf(u"\nB\n"_s), text.indexOf(u"Two."_s));
}

TEST_F(LessonExportTest, EnglishOnlyLessonsGiveEnglishTexts) {
  const QString db = WriteScriptDb(u"lessons/Song.script"_s, {{u"La la.", u""}});
  QString error;
  // A lesson with no Chinese text gets the .Eng.txt name instead of .EngChn.txt.
  EXPECT_EQ(ExportTxtFiles({db}, false, settings_, &error), QStringList{settings_.outputFolder + u"/Song.Eng.txt"_s});
}

TEST_F(LessonExportTest, NothingToExportOrNowhereToWriteSaysWhy) {
  QString error;
  // An empty subtitle has no lines, so the export returns no files and sets the no-subtitle
  // message.
  EXPECT_TRUE(ExportTxtFiles({folder_.write(u"lessons/empty.srt"_s, "")}, false, settings_, &error).isEmpty());
  EXPECT_EQ(error, u"没有发现任何字幕文件，不能导出文本文件！"_s);

  const QString db = WriteScriptDb(u"lessons/C.script"_s, {{u"One.", u"一。"}});
  // The output folder lies beneath a regular file, so it cannot be created, and the error names
  // the file that could not be written.
  settings_.outputFolder = folder_.write(u"a-file"_s, "x") + u"/out"_s;
  error.clear();
  EXPECT_TRUE(ExportTxtFiles({db}, false, settings_, &error).isEmpty());
  EXPECT_TRUE(error.startsWith(u"无法写入文件["_s)) << error.toStdString();
}

TEST_F(LessonExportTest, TheCompanionsOfAnMp3ComeFromTheMediumsSubtitle) {
  // The medium's bytes are not real video. The companions come only from the subtitle with the
  // same base name beside it.
  const QString medium = folder_.write(u"lessons/Unit 3.mp4"_s, "not really a video");
  folder_.write(u"lessons/Unit 3.srt"_s, u"1\r\n00:00:01,000 --> 00:00:02,000\r\nIt's me.\r\n是我。\r\n\r\n"_s.toUtf8());
  const QString mp3 = settings_.outputFolder + u"/Unit.3.mp3"_s;
  const CancelFlag cancel{false};
  const QStringList written = WriteMp3Companions(medium, mp3, settings_, cancel);
  const QString base = settings_.outputFolder + u"/Unit.3"_s;
  // The files are returned in this order: the bilingual page, the English page, the LRC, then the
  // text.
  EXPECT_EQ(written, (QStringList{base + u".EngChn.html"_s, base + u".Eng.html"_s, base + u".lrc"_s, base + u".EngChn.txt"_s}));
  const QString page = Text(base + u".EngChn.html"_s);
  // The title keeps the space of "Unit 3", while the page refers to the MP3 by its dotted file
  // name relative to the page.
  EXPECT_TRUE(page.contains(u"<title>Unit 3</title>"_s));
  EXPECT_TRUE(page.contains(u"src=\"Unit.3.mp3\""_s));
  // In the script array the apostrophe is backslash-escaped, and the English and Chinese are
  // joined by <br>.
  EXPECT_TRUE(page.contains(u"id=\"pos1\">It\\'s me.<br>是我。</a>"_s)) << page.toStdString();
  EXPECT_FALSE(Text(base + u".Eng.html"_s).contains(u"是我"_s));
  // The lesson page's own converted copy is never touched by an export.
  EXPECT_FALSE(QFileInfo::exists(folder_.paths().convertedScript));
}

TEST_F(LessonExportTest, AMediumWithoutSubtitleHasNoCompanions) {
  const QString medium = folder_.write(u"lessons/Alone.mp4"_s, "x");
  const CancelFlag cancel{false};
  // Without a subtitle, no companions are written and the list is empty.
  EXPECT_TRUE(WriteMp3Companions(medium, settings_.outputFolder + u"/Alone.mp3"_s, settings_, cancel).isEmpty());
}

TEST_F(LessonExportTest, ItemsOfThePdfAndMp3Exports) {
  const QStringList sources = {u"/l/Unit 1.srt"_s, u"/l/Unit 2.srt"_s};
  struct Case {
    PdfForm form;
    bool combined;
    QStringList outputs;
  };
  const Case cases[] = {
      {PdfForm::Bilingual, false, {u"Unit.1.EngChn.pdf"_s, u"Unit.2.EngChn.pdf"_s}},
      {PdfForm::English, false, {u"Unit.1.Eng.pdf"_s, u"Unit.2.Eng.pdf"_s}},
      {PdfForm::BilingualAnnotated, false, {u"Unit.1.Marked.EngChn.pdf"_s, u"Unit.2.Marked.EngChn.pdf"_s}},
      {PdfForm::EnglishAnnotated, true, {u"Unit.1.Marked.组合.pdf"_s}},
      {PdfForm::Bilingual, true, {u"Unit.1.组合.pdf"_s}},
  };
  for (const Case& c : cases) {
    QStringList outputs;
    // Every PDF item reads the same shared pdfSourcePath and carries a prepare step that writes
    // it. A combined export gives one item named after the first lesson, with 组合 in the name.
    for (const ConversionItem& item : PdfItems(sources, c.form, c.combined, settings_)) {
      outputs.append(QFileInfo(item.output).fileName());
      EXPECT_EQ(item.source, settings_.pdfSourcePath);
      EXPECT_TRUE(bool(item.prepare));
    }
    EXPECT_EQ(outputs, c.outputs);
  }
  // A WAV lesson is converted, while an MP3 lesson is copied under the new name.
  const QList<ConversionItem> mp3 = Mp3Items({u"/l/Song 1.wav"_s, u"/l/Song 2.mp3"_s}, settings_);
  ASSERT_EQ(mp3.size(), 2);
  EXPECT_EQ(mp3[0].output, settings_.outputFolder + u"/Song.1.mp3"_s);
  EXPECT_FALSE(mp3[0].copyOnly);
  EXPECT_TRUE(mp3[1].copyOnly) << "an MP3 lesson is copied, not converted";
}

TEST(AnnotatorTest, NotesNameTheLongerWordsTheLexiconKnowsOnceEach) {
  QStringList asked;
  const WordAnnotator annotate = AnnotatorOf([&asked](const QString& word) {
    asked.append(word);
    // The meaning comes back with spaces around it, and the note holds it trimmed.
    if (word == u"Apples"_s) return WordEntry{u"ˈæplz"_s, u" n. 苹果 "_s};
    if (word == u"like"_s) return WordEntry{QString(), u"v. 喜欢"_s};
    return WordEntry{};
  });
  // Per the asked list, "I", "and", "too" and "it" are never looked up. The second "like" and the
  // lower-case "apples" are not asked again, and "Tom's" is asked but gives no note. The notes
  // keep the order of the text.
  const std::vector<WordNote> notes = annotate(u"I like Apples, and Tom's apples too; like it!"_s);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].word, u"like"_s);
  EXPECT_EQ(notes[0].meaning, u"v. 喜欢"_s);
  EXPECT_EQ(notes[1].word, u"Apples"_s);
  EXPECT_EQ(notes[1].phonetic, u"ˈæplz"_s);
  EXPECT_EQ(notes[1].meaning, u"n. 苹果"_s);
  // Short words are never looked up, and no word twice.
  EXPECT_EQ(asked, (QStringList{u"like"_s, u"Apples"_s, u"Tom's"_s}));
}

}  // namespace
}  // namespace qm::test
