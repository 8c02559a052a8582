// The subtitle files written from the play script: the time formats, the
// style line, the player's numbered files, the pupil's ".mysub" file (read
// back through the loader) and the LRC companion of an export.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include "../readers/ScriptLines.h"
#include "platform/TextCodec.h"
#include "script/SubtitleWriters.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// Builds a PlayScript from Line records in the order given. It stores the path as
// currentScriptPath, and the default empty path leaves the script without a file. Writers and
// loaders that take a name from the path see nothing.
PlayScript ScriptOf(const std::vector<Line>& lines, const QString& path = QString()) {
  PlayScript script;
  for (const Line& l : lines) {
    // count() is read before the append, so the lines are numbered 0, 1, 2 in list order.
    script.append(ScriptLine{.linecnt = script.count(), .starttime = l.start, .endtime = l.end, .fgntxt = l.fgn,
                             .chntxt = l.chn});
  }
  script.currentScriptPath = path;
  return script;
}

// A file that cannot be opened gives an empty array rather than a test failure, so a missing file
// shows up as a mismatch in the comparison that follows.
QByteArray BytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The event lines of a UTF-8 subtitle file.
QStringList EventsOf(const QString& path) {
  QStringList events;
  // The split is on CRLF only. A file written with bare LF ends would come back as one long line,
  // so the event counts also check the line ends.
  for (const QString& line : QString::fromUtf8(BytesOf(path)).split(u"\r\n"_s)) {
    if (line.startsWith(u"Dialogue:"_s)) events << line;
  }
  return events;
}

// Builds the exact Dialogue line expected from the writers: layer 0, the *Default style, the NTP
// actor and the three 0000 margins, with the text last.
QString Event(const QString& start, const QString& end, const QString& text) {
  return u"Dialogue: 0,"_s + start + u',' + end + u",*Default,NTP,0000,0000,0000,,"_s + text;
}

// The expected files are CRLF-joined, so comparing bytes also checks every line end.
QString Crlf(const QStringList& lines) { return JoinLines(lines, u"\r\n"_s); }

// The part of every style line after the two colours. The program files and the pupil's file share
// it.
const QString kStyleTail = u",&H00000000,&H00FFFF,0,0,0,0,100,100,0,0,1,1,0,2,5,5,5,134"_s;

// A path under a plain file, where no folder can be made (root included).
QString Blocked(const TestProgramFolder& folder, const QString& name) {
  // Writing the same file again is harmless, so Blocked can be called more than once in one test,
  // as the failing-save cases do for the medium and its .mysub.
  folder.write(u"not-a-folder"_s, "x");
  return folder.file(u"not-a-folder/"_s + name);
}

// ---------------------------------------------------------------------------

TEST(SubtitleTimeTest, AssAndLrcTimesCutToCentiseconds) {
  // One case gives the same millisecond value to both formatters, so each row checks the ASS form
  // and the LRC form together.
  struct Case {
    qint64 ms;
    QString ass;
    QString lrc;
  };
  // Times are cut, not rounded: 83456 ms is 83.456 s, written as 1:23.45, and 5 ms is still .00.
  // LRC minutes never roll over into hours, so 3723456 ms is 62 minutes 3.45 s, written as
  // [62:03.45].
  const std::vector<Case> cases{
      {0, u"0:00:00.00"_s, u"[00:00.00]"_s},
      {5, u"0:00:00.00"_s, u"[00:00.00]"_s},
      {59999, u"0:00:59.99"_s, u"[00:59.99]"_s},
      {83456, u"0:01:23.45"_s, u"[01:23.45]"_s},
      {3723456, u"1:02:03.45"_s, u"[62:03.45]"_s},
      {36000000, u"10:00:00.00"_s, u"[600:00.00]"_s},
      // Lines the offset moves before the start of the medium.
      {-1, u"0:00:00.00"_s, u"[00:00.00]"_s},
      {-500, u"0:00:00.00"_s, u"[00:00.00]"_s},
      {-3723456, u"0:00:00.00"_s, u"[00:00.00]"_s},
  };
  // Each mismatch is reported with its millisecond input through the streamed value.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAssTime(c.ms), c.ass) << c.ms;
    EXPECT_EQ(FormatLrcTime(c.ms), c.lrc) << c.ms;
  }
}

TEST(AssStyleLineTest, ColourByNameWithGoldYellowForAnyOther) {
  struct Case {
    QString name;
    QString primary;
    QString secondary;
  };
  // Only these exact, case-sensitive names choose their own pair. Purple, lowercase pink and an
  // empty name all fall back to the GoldYellow pair. White is the only name whose secondary colour
  // differs from its primary.
  const std::vector<Case> cases{
      {u"White"_s, u"&H00FFFFFF"_s, u"&HF0000000"_s},     {u"WeakYellow"_s, u"&H004EEE94"_s, u"&H004EEE94"_s},
      {u"WeakZhiSe"_s, u"&H00FF6A6A"_s, u"&H00FF6A6A"_s}, {u"WeakGray"_s, u"&H00C6E2FF"_s, u"&H00C6E2FF"_s},
      {u"Green"_s, u"&H007FFF00"_s, u"&H007FFF00"_s},     {u"QingSe"_s, u"&H00EEE685"_s, u"&H00EEE685"_s},
      {u"Yellow"_s, u"&H0063B8FF"_s, u"&H0063B8FF"_s},    {u"HighGreen"_s, u"&H00458B00"_s, u"&H00458B00"_s},
      {u"GoldYellow"_s, u"&H0000BFFF"_s, u"&H0000BFFF"_s}, {u"Pink"_s, u"&H00CD69C9"_s, u"&H00CD69C9"_s},
      {u"Purple"_s, u"&H0000BFFF"_s, u"&H0000BFFF"_s},    {u"pink"_s, u"&H0000BFFF"_s, u"&H0000BFFF"_s},
      {QString(), u"&H0000BFFF"_s, u"&H0000BFFF"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssStyleLine(c.name, u"20"_s),
              u"Style: Default,微软雅黑,20,"_s + c.primary + u',' + c.secondary + kStyleTail)
        << c.name.toStdString();
  }
}

TEST(AssStyleLineTest, FontSizeFromTheSettingOrTwenty) {
  // The setting is trimmed of spaces. Text that is not a number, zero and negatives all fall back
  // to 20.
  const std::vector<std::pair<QString, QString>> cases{
      {u"20"_s, u"20"_s}, {u"28"_s, u"28"_s}, {u" 24 "_s, u"24"_s}, {QString(), u"20"_s},
      {u"big"_s, u"20"_s}, {u"0"_s, u"20"_s}, {u"-5"_s, u"20"_s},
  };
  for (const auto& [setting, written] : cases) {
    EXPECT_EQ(AssStyleLine(u"Pink"_s, setting),
              u"Style: Default,微软雅黑,"_s + written + u",&H00CD69C9,&H00CD69C9"_s + kStyleTail)
        << setting.toStdString();
  }
}

// ---------------------------------------------------------------------------

class ProgramSubtitlesTest : public ::testing::Test {
 protected:
  // The writer's three base paths come from the program folder. The numbered files are made from
  // them in the folder of scriptBothAss.
  ProgramSubtitleFiles BaseNames() const {
    return {folder_.paths().scriptBothAss, folder_.paths().scriptEngAss, folder_.paths().scriptChnAss};
  }
  // Numbered files such as Both1.ass are looked for beside the bilingual base path, because that
  // is where the writer puts them.
  QString ScriptFolderFile(const QString& name) const {
    return QFileInfo(folder_.paths().scriptBothAss).dir().filePath(name);
  }

  TestProgramFolder folder_;
  // writer_ reads folder_ through BaseNames(). folder_ is declared first, so it is built before
  // the writer's initializer runs.
  ProgramSubtitleWriter writer_{BaseNames()};
  // Two lines with a 500 ms gap. Their times let the offset cases below push starts and ends
  // exactly to zero and past it.
  const PlayScript lesson_ = ScriptOf({{1000, 2000, u"Hello there"_s, u"你好"_s},
                                       {2500, 4000, u"How are you?"_s, u"你好吗？"_s}});
};

TEST_F(ProgramSubtitlesTest, WholeBilingualFileInUtf8WithCrlfLineEnds) {
  // The style is language order, font size and colour name, and the last argument is the offset in
  // milliseconds.
  ASSERT_TRUE(writer_.WriteProgramSubtitles(lesson_, {u"engchn"_s, u"22"_s, u"Pink"_s}, 0));

  // Bilingual text joins the two languages with a literal backslash-N and a space, so the second
  // language starts a new subtitle row.
  const QString expected = Crlf({
      u"[Script Info]"_s,
      u"Title:MingSoft"_s,
      u"Original Script:MingSoft"_s,
      u"Synch Point:1"_s,
      u"ScriptType:v4.00+"_s,
      u"Collisions:Normal"_s,
      u"Timer:100.0000"_s,
      QString(),
      u"[V4+ Styles]"_s,
      u"Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
      u"Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
      u"Alignment, MarginL, MarginR, MarginV, Encoding"_s,
      u"Style: Default,微软雅黑,22,&H00CD69C9,&H00CD69C9"_s + kStyleTail,
      QString(),
      u"[Events]"_s,
      u"Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text"_s,
      Event(u"0:00:01.00"_s, u"0:00:02.00"_s, u"Hello there\\N 你好"_s),
      Event(u"0:00:02.50"_s, u"0:00:04.00"_s, u"How are you?\\N 你好吗？"_s),
  });
  // Comparing raw bytes checks the UTF-8 encoding and the CRLF ends as well as the text.
  EXPECT_EQ(BytesOf(writer_.current().both), expected.toUtf8());
  EXPECT_EQ(EventsOf(writer_.current().eng),
            QStringList({Event(u"0:00:01.00"_s, u"0:00:02.00"_s, u"Hello there"_s),
                         Event(u"0:00:02.50"_s, u"0:00:04.00"_s, u"How are you?"_s)}));
  EXPECT_EQ(EventsOf(writer_.current().chn),
            QStringList({Event(u"0:00:01.00"_s, u"0:00:02.00"_s, u"你好"_s),
                         Event(u"0:00:02.50"_s, u"0:00:04.00"_s, u"你好吗？"_s)}));
  // The three files differ only in their events.
  const QString both = QString::fromUtf8(BytesOf(writer_.current().both));
  // Everything before the first Dialogue line is compared, so the header and style of the
  // bilingual and English files must match exactly.
  const QString eng = QString::fromUtf8(BytesOf(writer_.current().eng));
  EXPECT_EQ(both.left(both.indexOf(u"Dialogue:"_s)), eng.left(eng.indexOf(u"Dialogue:"_s)));
}

TEST_F(ProgramSubtitlesTest, LanguageOrderChoosesTheTopLineOfTheBilingualFile) {
  // Any order other than engchn, including an empty setting, puts Chinese on top.
  const std::vector<std::pair<QString, QString>> cases{
      {u"engchn"_s, u"Hello there\\N 你好"_s},
      {u"chneng"_s, u"你好\\N Hello there"_s},
      {QString(), u"你好\\N Hello there"_s},  // only "engchn" puts English on top
  };
  for (const auto& [order, text] : cases) {
    ASSERT_TRUE(writer_.WriteProgramSubtitles(lesson_, {order, u"20"_s, u"White"_s}, 0));
    const QStringList both = EventsOf(writer_.current().both);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0], Event(u"0:00:01.00"_s, u"0:00:02.00"_s, text)) << order.toStdString();
    // The English-only file ignores the order setting.
    EXPECT_EQ(EventsOf(writer_.current().eng)[0], Event(u"0:00:01.00"_s, u"0:00:02.00"_s, u"Hello there"_s));
  }
}

TEST_F(ProgramSubtitlesTest, OffsetIsAddedToEveryTimeAndStopsAtZero) {
  struct Case {
    std::int32_t offset;
    QString start;
    QString end;
  };
  // The offset is added first and the result then stops at zero. At -1500 the start 1000 becomes
  // -500 and is written as 0, while the end 2000 becomes 500. At -2500 both come out as zero.
  const std::vector<Case> cases{
      {0, u"0:00:01.00"_s, u"0:00:02.00"_s},
      {-500, u"0:00:00.50"_s, u"0:00:01.50"_s},
      {1500, u"0:00:02.50"_s, u"0:00:03.50"_s},
      {-1500, u"0:00:00.00"_s, u"0:00:00.50"_s},
      {-2500, u"0:00:00.00"_s, u"0:00:00.00"_s},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writer_.WriteProgramSubtitles(lesson_, {u"engchn"_s, u"20"_s, u"White"_s}, c.offset));
    // Every one of the three files must carry the shifted times, not only the bilingual one.
    for (const QString& path : {writer_.current().both, writer_.current().eng, writer_.current().chn}) {
      const QStringList events = EventsOf(path);
      ASSERT_EQ(events.size(), 2) << path.toStdString();
      EXPECT_TRUE(events[0].startsWith(u"Dialogue: 0,"_s + c.start + u',' + c.end + u','))
          << c.offset << " " << events[0].toStdString();
    }
  }
}

TEST_F(ProgramSubtitlesTest, EventTextsAreCleaned) {
  // Each pair is a raw text and its cleaned form. Newlines, carriage returns and literal
  // backslash-N sequences vanish without a space, the star becomes an apostrophe, tags are
  // dropped, and the margin-like 0000 runs are removed as shown.
  const std::vector<std::pair<QString, QString>> cases{
      {u"One\ntwo"_s, u"Onetwo"_s},          {u"It*s mine"_s, u"It's mine"_s},
      {u"<i>Quiet</i> please"_s, u"Quiet please"_s}, {u"Left0000,,over"_s, u"Leftover"_s},
      {u"Margin0000,left"_s, u"Marginleft"_s},  {u"Two\\Nlines"_s, u"Twolines"_s},
      {u"Carriage\rreturn"_s, u"Carriagereturn"_s},
  };
  std::vector<Line> lines;
  // Each case becomes one line from 0 to 1000 ms with the same raw text in both languages. The
  // English and Chinese files must then hold identical events.
  for (const auto& [text, cleaned] : cases) lines.push_back({0, 1000, text, text});
  ASSERT_TRUE(writer_.WriteProgramSubtitles(ScriptOf(lines), {u"engchn"_s, u"20"_s, u"White"_s}, 0));

  const QStringList eng = EventsOf(writer_.current().eng);
  const QStringList chn = EventsOf(writer_.current().chn);
  ASSERT_EQ(eng.size(), static_cast<qsizetype>(cases.size()));
  ASSERT_EQ(chn.size(), static_cast<qsizetype>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const QString expected = Event(u"0:00:00.00"_s, u"0:00:01.00"_s, cases[i].second);
    EXPECT_EQ(eng[i], expected);
    EXPECT_EQ(chn[i], expected);
  }
}

TEST_F(ProgramSubtitlesTest, EmptyScriptGivesFilesWithoutEvents) {
  // An empty script still writes all three files. Each ends with the events Format line and its
  // CRLF, and holds no Dialogue line.
  ASSERT_TRUE(writer_.WriteProgramSubtitles(PlayScript(), {u"engchn"_s, u"20"_s, u"White"_s}, 0));
  const QString both = QString::fromUtf8(BytesOf(writer_.current().both));
  EXPECT_TRUE(both.endsWith(u"Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text\r\n"_s));
  EXPECT_TRUE(EventsOf(writer_.current().chn).isEmpty());
}

TEST_F(ProgramSubtitlesTest, EveryCallWritesNewNumberedFilesAndDeletesOlderOnes) {
  EXPECT_EQ(writer_.current().both, QString());
  // A file at the unnumbered base path must survive every call, because only numbered files are
  // deleted.
  const QString keep = folder_.write(u"AppData/Temp/Script/Both.ass"_s, "the base name is not ours to delete");
  const ProgramSubtitleStyle style{u"engchn"_s, u"20"_s, u"White"_s};

  auto set = [this](int n) {
    return QStringList{ScriptFolderFile(u"Both%1.ass"_s.arg(n)), ScriptFolderFile(u"Eng%1.ass"_s.arg(n)),
                       ScriptFolderFile(u"Chn%1.ass"_s.arg(n))};
  };
  // Each call uses the next number, so call n writes Both n, Eng n and Chn n, and callCount
  // follows it.
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(writer_.WriteProgramSubtitles(lesson_, style, 0));
    EXPECT_EQ(writer_.callCount(), n);
    const ProgramSubtitleFiles& files = writer_.current();
    EXPECT_EQ((QStringList{files.both, files.eng, files.chn}), set(n));
    // Choices 25, 26 and 27 select the bilingual, English and Chinese files. Any other choice,
    // such as 3, gives an empty path.
    EXPECT_EQ(files.forChoice(25), files.both);
    EXPECT_EQ(files.forChoice(26), files.eng);
    EXPECT_EQ(files.forChoice(27), files.chn);
    EXPECT_EQ(files.forChoice(3), QString());

    // The newest and the previous files are on disk, older ones are gone.
    for (int k = 1; k <= n; ++k) {
      // After call n only the sets numbered n and n-1 remain. After call 3, for example, set 2 and
      // set 3 exist and set 1 has been deleted.
      for (const QString& path : set(k)) EXPECT_EQ(QFileInfo::exists(path), k >= n - 1) << path.toStdString();
    }
  }
  EXPECT_TRUE(QFileInfo::exists(keep));
}

TEST_F(ProgramSubtitlesTest, UnwritableFileIsSkippedAndLeftWithoutAPath) {
  ProgramSubtitleFiles names = BaseNames();
  // Only the Chinese path is blocked, so the test shows that one failure does not stop the other
  // two files.
  names.chn = Blocked(folder_, u"Chn.ass"_s);
  ProgramSubtitleWriter writer(names);

  // The call reports failure, yet it keeps going and writes the files that can be written.
  EXPECT_FALSE(writer.WriteProgramSubtitles(lesson_, {u"engchn"_s, u"20"_s, u"White"_s}, 0));
  // The failed file gets an empty current path, so choice 27 resolves to nothing rather than to a
  // stale file.
  EXPECT_EQ(writer.current().chn, QString());
  EXPECT_EQ(writer.current().forChoice(27), QString());
  EXPECT_EQ(EventsOf(writer.current().both).size(), 2);  // the other files are still written
  EXPECT_EQ(EventsOf(writer.current().eng).size(), 2);
}

// ---------------------------------------------------------------------------

TEST(UserSubtitlePathTest, ExtensionOfTheFileNameBecomesMysub) {
  // Only the last point in the file name starts the extension, an uppercase extension is replaced
  // as well, and a name without one gets .mysub appended.
  const std::vector<std::pair<QString, QString>> cases{
      {u"/lessons/Unit 1.mp4"_s, u"/lessons/Unit 1.mysub"_s},
      {u"/lessons/Unit.1.MP4"_s, u"/lessons/Unit.1.mysub"_s},
      {u"/my.lessons/Unit 1"_s, u"/my.lessons/Unit 1.mysub"_s},  // a point in a folder name is not an extension
  };
  for (const auto& [media, mysub] : cases) EXPECT_EQ(UserSubtitlePath(media), mysub) << media.toStdString();
}

class UserSubtitlesTest : public ::testing::Test {
 protected:
  // The lesson as the media library loads it, from its SRT file.
  PlayScript LoadLesson() {
    QStringList srt;
    srt += SrtBlock(1, 300, 1300, {u"Good morning, class."_s, u"早上好，同学们。"_s});
    srt += SrtBlock(2, 1500, 3200, {u"Please sit down."_s});
    srt += SrtBlock(3, 4000, 6000, {u"How are you today?"_s, u"你们今天好吗？"_s});
    return LoadFile(folder_, u"Unit 1.srt"_s, Cp936(JoinLines(srt)));
  }

  TestProgramFolder folder_;
};

TEST_F(UserSubtitlesTest, SavedFileReadsBackWithTheOffsetInItsTimes) {
  const PlayScript lesson = LoadLesson();
  const std::vector<Line> loaded = LinesOf(lesson);
  ASSERT_EQ(loaded.size(), 3u);

  const QString media = folder_.file(u"Unit 1.mp4"_s);
  // A -500 ms offset is baked into the saved times. The success notice has kind 3 and shows for 3
  // seconds.
  ASSERT_TRUE(SaveUserSubtitles(lesson, media, -500, &folder_.channel()));
  const std::optional<Notice> notice = folder_.channel().TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 3);
  EXPECT_EQ(notice->text, u"已成功保存用户字幕！"_s);
  EXPECT_EQ(notice->seconds, 3);

  PlayScript reloaded;
  reloaded.currentScriptPath = folder_.file(u"Unit 1.mysub"_s);
  LoadPlayScript(reloaded, folder_.env());
  std::vector<Line> shifted = loaded;
  for (Line& l : shifted) {
    // Shifted and stopped at zero like the writer: the first line's 300 to 1300 becomes 0 to 800.
    l.start = std::max(l.start - 500, 0);
    l.end = std::max(l.end - 500, 0);
  }
  // The reload goes through the normal loader, so the saved .mysub must be readable as a script
  // with the shifted times.
  EXPECT_EQ(LinesOf(reloaded), shifted);
}

TEST_F(UserSubtitlesTest, FileIsInTheCodePageWithTheUserHeaderAndEnglishFirst) {
  ASSERT_TRUE(SaveUserSubtitles(LoadLesson(), folder_.file(u"Unit 1.mp4"_s), 0, nullptr));
  const QByteArray bytes = BytesOf(folder_.file(u"Unit 1.mysub"_s));

  // The pupil's file is in the code page, not UTF-8, unlike the program's subtitle files.
  EXPECT_FALSE(IsUtf8Text(bytes));
  const QStringList lines = Cp936Decode(bytes).split(u"\r\n"_s);
  ASSERT_GE(lines.size(), 14);
  // The header differs from the program files in its Original Script line. The style at index 10
  // is always white at size 14, whatever the settings.
  EXPECT_EQ(lines.mid(0, 3), QStringList({u"[Script Info]"_s, u"Title:MingSoft"_s, u"Original Script:互联网"_s}));
  EXPECT_EQ(lines[10], u"Style: Default,微软雅黑,14,&H00FFFFFF,&HF0000000"_s + kStyleTail);
  // A line without Chinese still gets the backslash-N and space, with an empty second half.
  EXPECT_EQ(lines.filter(u"Dialogue:"_s),
            QStringList({Event(u"0:00:00.30"_s, u"0:00:01.30"_s, u"Good morning, class.\\N 早上好，同学们。"_s),
                         Event(u"0:00:01.50"_s, u"0:00:03.20"_s, u"Please sit down.\\N "_s),
                         Event(u"0:00:04.00"_s, u"0:00:06.00"_s, u"How are you today?\\N 你们今天好吗？"_s)}));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // A blank line written in CRLF never contains two bare LFs in a row, so finding one would mean
  // an LF-only line end.
  EXPECT_FALSE(bytes.contains("\n\n"));  // every line end is CRLF
}

TEST_F(UserSubtitlesTest, NothingIsWrittenWhenTheSaveCannotBeDone) {
  struct Case {
    const char* what;
    bool scriptFileExists;
    bool emptyScript;
    QString media;
    int kind;
    QString text;
  };
  const QString media = folder_.file(u"Unit 1.mp4"_s);
  // A missing script file and a missing medium give the same kind-1 notice. An empty script gives
  // kind 2. An unwritable folder names the .mysub in native separators.
  const std::vector<Case> cases{
      {"script file gone", false, false, media, 1, u"没有发现视频文件！"_s},
      {"no medium open", true, false, QString(), 1, u"没有发现视频文件！"_s},
      {"no lines", true, true, media, 2, u"没有可保存的字幕！"_s},
      {"unwritable folder", true, false, Blocked(folder_, u"Unit 1.mp4"_s), 1,
       u"保存用户字幕失败："_s + QDir::toNativeSeparators(Blocked(folder_, u"Unit 1.mysub"_s))},
  };
  for (const Case& c : cases) {
    // Each case starts from a freshly loaded lesson, then empties it or points it at a file that
    // does not exist.
    PlayScript script = LoadLesson();
    if (c.emptyScript) script.ClearPlayScript();
    if (!c.scriptFileExists) script.currentScriptPath = folder_.file(u"gone.srt"_s);

    // Every failing save returns false and leaves one notice, shown for 5 seconds.
    EXPECT_FALSE(SaveUserSubtitles(script, c.media, -500, &folder_.channel())) << c.what;
    const std::optional<Notice> notice = folder_.channel().TakeNotice();
    ASSERT_TRUE(notice.has_value()) << c.what;
    EXPECT_EQ(notice->kind, c.kind) << c.what;
    EXPECT_EQ(notice->text, c.text) << c.what;
    EXPECT_EQ(notice->seconds, 5) << c.what;
    // When no medium is given, the default medium's .mysub is checked, so no file appears under
    // any name.
    EXPECT_FALSE(QFileInfo::exists(UserSubtitlePath(c.media.isEmpty() ? media : c.media))) << c.what;
  }
}

// ---------------------------------------------------------------------------

class LrcFileTest : public ::testing::Test {
 protected:
  TestProgramFolder folder_;
  // A fixed site and time, so the header lines of the written LRC can be compared exactly.
  const DocumentStamp stamp_{u"http://qm.example"_s, QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))};
};

// Only the English text is timed and written. The Chinese never appears in the LRC.
TEST_F(LrcFileTest, HeaderTimedEnglishLinesAndFooterInTheCodePage) {
  const PlayScript script = ScriptOf({{1500, 3000, u"Hello there"_s, u"你好"_s},
                                      {61234, 65000, u"Two\r\nparts\\Nhere"_s, u"两部分"_s}},
                                     u"/lessons/Unit 1.mysub"_s);
  const QString path = folder_.file(u"QMOutputFiles/Unit 1.lrc"_s);
  ASSERT_TRUE(WriteLrcFile(path, script, stamp_));

  // The header and footer are framed by rows of 98 stars.
  const QString stars(98, u'*');
  QStringList expected{stars,
                       u"文件名称：Unit 1"_s,
                       u"创建者：启明小学英语学习软件(http://qm.example)"_s,
                       u"创建时间：2024-03-05 08:09:10"_s,
                       stars,
                       u"[00:01.50]Hello there"_s,
                       u"[01:01.23]Twoparts here"_s,
                       QString(),
                       stars};
  // The usage warning ends in a newline, so that is cut before its lines are split into the
  // footer.
  expected += UsageWarning().chopped(1).split(u'\n');
  expected << stars;
  // The whole file is compared in the code page with CRLF ends.
  EXPECT_EQ(BytesOf(path), Cp936(Crlf(expected)));
}

TEST_F(LrcFileTest, ReadsBackAsTheEnglishLinesEndingAtTheNextStart) {
  const PlayScript script = ScriptOf({{1500, 2000, u"Good morning."_s, u"早上好。"_s},
                                      {2500, 4000, u"Sit down, please."_s, QString()},
                                      {65430, 70000, u"See you tomorrow."_s, u"明天见。"_s}},
                                     u"/lessons/Unit 1.srt"_s);
  const QString path = folder_.file(u"QMOutputFiles/Unit 1.lrc"_s);
  ASSERT_TRUE(WriteLrcFile(path, script, stamp_));

  PlayScript reloaded;
  reloaded.currentScriptPath = path;
  LoadPlayScript(reloaded, folder_.env());
  ASSERT_EQ(reloaded.count(), 3);
  // The loader ends each line at the next one's start. The last line has no successor and gets
  // 10000000 as its end.
  const std::vector<std::tuple<int, int, QString>> expected{
      {1500, 2500, u"Good morning."_s}, {2500, 65430, u"Sit down, please."_s}, {65430, 10000000, u"See you tomorrow."_s}};
  for (int i = 0; i < reloaded.count(); ++i) {
    EXPECT_EQ(std::make_tuple(reloaded.starttime(i), reloaded.endtime(i), reloaded.fgnText(i)), expected[i]) << i;
  }
  // The stars and the notice after the last line are not its translation.
  EXPECT_FALSE(reloaded.chnText(2).contains(u'*')) << reloaded.chnText(2).toStdString();
}

TEST_F(LrcFileTest, UnwritablePathIsReported) {
  const PlayScript script = ScriptOf({{1500, 3000, u"Hello there"_s, u"你好"_s}}, u"/lessons/Unit 1.srt"_s);
  // The write reports failure when no file can be made at the path, instead of creating folders
  // around it.
  EXPECT_FALSE(WriteLrcFile(Blocked(folder_, u"Unit 1.lrc"_s), script, stamp_));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(AnnotatedSubtitlesTest, TheVocabularyIsTheLessonsWholeWordsLongerThanThree) {
  // "class" appears both as a whole word and inside "classroom", while "room" appears only inside
  // it.
  const QStringList texts{u"Good morning, class!"_s, u"I like ice cream."_s, u"The classroom is big."_s};
  QList<int> percents;
  // Entries are kept in vocabulary order when they occur as whole words and are longer than three
  // letters. So "big" is left out by its length and "room" because it only occurs inside another
  // word.
  EXPECT_EQ(BuildScriptVocabulary(texts, {u"class"_s, u"ice cream"_s, u"big"_s, u"room"_s, u"morning"_s},
                                  [&](int percent) {
                                    percents.append(percent);
                                    return true;
                                  }),
            (QStringList{u"class"_s, u"ice cream"_s, u"morning"_s}));
  // The callback gets a percent after each entry, (i+1)*100 divided by the entry count: 20 to 100
  // for five entries.
  EXPECT_EQ(percents, (QList<int>{20, 40, 60, 80, 100}));
  // Cancelled after the second entry.
  EXPECT_EQ(BuildScriptVocabulary(texts, {u"class"_s, u"ice cream"_s, u"morning"_s},
                                  [](int percent) { return percent < 66; }),
            (QStringList{u"class"_s, u"ice cream"_s}));
}

// marked is the expected HTML of the line, and entries are the vocabulary items reported as found.
struct MarkCase {
  const char* name;
  QString line;
  QStringList vocabulary;
  QString marked;
  QStringList entries;
};

class MarkKeywordsTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkKeywordsTest, WordsAndPhrasesAsSpelledInTheLine) {
  const MarkCase& c = GetParam();
  QStringList entries;
  // Single words and phrases get different opening tags. The matched text keeps the line's own
  // spelling, such as the capital in "Apple".
  EXPECT_EQ(MarkKeywords(c.line, c.vocabulary, HtmlKeywordTags(), &entries), c.marked);
  EXPECT_EQ(entries, c.entries);
}

// Each opening tag ends with a space and the closing tag starts with one, so marked words keep a
// gap from their neighbours.
const QString W = u"<font color=\"Maroon\"><b> "_s;
const QString P = u"<font color=\"DarkBlue\"><b> "_s;
const QString E = u" </b></font>"_s;

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Lines, MarkKeywordsTest,
    testing::Values(
        MarkCase{"WordAtTheStart", u"Apple, please."_s, {u"apple"_s}, W + u"Apple"_s + E + u", please."_s, {u"apple"_s}},
        MarkCase{"WordAtTheEnd", u"I like the garden."_s, {u"garden"_s}, u"I like the "_s + W + u"garden"_s + E + u"."_s,
                 {u"garden"_s}},
        // The phrase goes first in the list; its words are not marked again.
        MarkCase{"PhraseBeforeItsWord", u"Ice cream is cold."_s, {u"ice cream"_s, u"cream"_s, u"cold"_s},
                 P + u"Ice cream"_s + E + u" is "_s + W + u"cold"_s + E + u"."_s, {u"ice cream"_s, u"cold"_s}},
        // Marked in list order, reported in line order.
        MarkCase{"ReportedInLineOrder", u"Sit down, class."_s, {u"class"_s, u"down"_s},
                 u"Sit "_s + W + u"down"_s + E + u", "_s + W + u"class"_s + E + u"."_s, {u"down"_s, u"class"_s}},
        MarkCase{"NotInsideAWord", u"The classroom."_s, {u"class"_s}, u"The classroom."_s, {}}),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

TEST(AnnotatedSubtitlesTest, TheFileMarksExplainsAndCarriesTheWatermarks) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const PlayScript script =
      ScriptOf({{1000, 3000, u"Good morning, class."_s, u"同学们早上好。"_s}, {4000, 6000, u"Sit down."_s, u"坐下。"_s}});
  const QString path = dir.filePath(u"MediaBothME.ass"_s);
  // Arguments are the path, the script, a 500 ms offset, the vocabulary, a meaning lookup, the
  // stamp time and the site shown in the watermark.
  ASSERT_TRUE(WriteAnnotatedSubtitles(path, script, 500, {u"class"_s, u"down"_s},
                                      [](const QString& w) { return w == u"class"_s ? u"n. 班级"_s : u"x"_s; },
                                      QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5)), u"www.qm.example"_s));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(u"[Script Info]\r\nTitle:启明小学英语学习软件生成字幕\r\n"_s)) << text.left(80).toStdString();
  EXPECT_TRUE(text.contains(u",100,100,0,0.00,1,1,0,2,5,5,5,134"_s));
  EXPECT_TRUE(text.contains(u"Style: Default,微软雅黑,22,&H00FFFFFF,"_s));
  // Second 5: 5 mod 4 is 1, so x is 40; odd, so the middle mark sits at (40,40).
  EXPECT_TRUE(text.contains(u"Dialogue: 0,0:00:00.00,0:00:12.00,*Default,NTP,0000,0000,0000,, {\\pos(40,50)}"
                            u"{\\c&H0000BFFF&}启明软件\\Nwww.qm.example {\\c&HFFFFFFFF&} "_s));
  // The 500 ms offset moves the first line to 1.50 to 3.50. The marked word is followed by the
  // translation, then a smaller-font rule of 94 dashes and the word with its meaning as a note.
  EXPECT_TRUE(text.contains(u"Dialogue: 0,0:00:01.50,0:00:03.50,*Default,NTP,0000,0000,0000,,Good morning, "
                            u"{\\c&H0000BFFF&}{\\b1}class{\\c&HFFFFFFFF&}{\\b0}.\\N同学们早上好。\\N{\\c&HFFFFFFFF&}{\\b0}{\\fs16}"_s +
                            QString(94, u'-') + u"\\N{\\c&H0000BFFF&}{\\b1}class:{\\c&HFFFFFFFF&}{\\b0}n. 班级 \r\n"_s))
      << text.toStdString();
  // "down" has a one-byte meaning: marked, but no note.
  EXPECT_TRUE(text.contains(u"{\\b1}down{\\c&HFFFFFFFF&}{\\b0}.\\N坐下。\\N{\\c&HFFFFFFFF&}{\\b0}{\\fs16}"_s + QString(94, u'-') +
                            u"\\N\r\n"_s));
  // The second line would begin during the opening mark's twelve seconds, so no middle mark is
  // added.
  EXPECT_EQ(text.count(u"启明软件"_s), 1) << "the middle line comes while the opening mark shows: one mark, not two on top";
}

// The middle mark comes only once the opening one has gone, so the two are
// never drawn over each other.
TEST(AnnotatedSubtitlesTest, TheMiddleWatermarkFollowsTheOpeningOneNeverOverIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    // marks lists the start and end of every watermark line expected, in file order.
    const char* name;
    PlayScript script;
    QStringList marks;
  } cases[] = {
      {"short lesson", ScriptOf({{1000, 3000, u"Hello."_s, u"你好。"_s}, {4000, 6000, u"Sit down."_s, u"坐下。"_s}}),
       {u"0:00:00.00,0:00:12.00"_s}},
      {"middle line after the opening mark",
       ScriptOf({{1000, 3000, u"Hello."_s, u"你好。"_s},
                 {20000, 22000, u"Sit down."_s, u"坐下。"_s},
                 {30000, 32000, u"Thank you."_s, u"谢谢。"_s}}),
       {u"0:00:00.00,0:00:12.00"_s, u"0:00:20.00,0:00:32.00"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(u"MediaBothME.ass"_s);
    // No vocabulary, no meaning lookup and no offset, so only the watermark timing is under test.
    // Each case writes over the same file.
    ASSERT_TRUE(WriteAnnotatedSubtitles(path, c.script, 0, {}, {}, QDateTime(QDate(2026, 12, 14), QTime(9, 0, 5)),
                                        u"www.qm.example"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList marks;
    // Fields one and two after the layer are the start and end times of the watermark line.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_s))
      if (line.contains(u"启明软件"_s)) marks.append(line.section(u',', 1, 2));
    // In the longer lesson the middle mark starts at the middle line, 20.00, after the opening
    // mark has ended, and lasts twelve seconds as the opening one does.
    EXPECT_EQ(marks, c.marks);
  }
}

}  // namespace
}  // namespace qm::test
