/*
 * Writes the subtitle and study files made from a PlayScript: three numbered program ASS files
 * (bilingual, English, Chinese), the pupil's bilingual ".mysub" file beside the media, an LRC text
 * of the English lines, and an annotated ASS file with marked vocabulary and watermark events. All
 * ASS output shares the header, style format and event line shape from ScriptInfo, AssStyleLine
 * and EventLine. AssFile builds one event per script line, and a caller-given lambda chooses the
 * event text. ProgramSubtitleWriter keeps the file names of its last two calls across calls.
 */
#include "script/SubtitleWriters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

#include "platform/NumberText.h"
#include "platform/StringOps.h"
#include "platform/TextCodec.h"
#include "platform/TextChannel.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// The header lines of the two kinds of file, up to the styles section.
QStringList ScriptInfo(const QString& originalScript) {
  return {u"[Script Info]"_s,
          u"Title:MingSoft"_s,
          u"Original Script:"_s + originalScript,
          u"Synch Point:1"_s,
          u"ScriptType:v4.00+"_s,
          u"Collisions:Normal"_s,
          u"Timer:100.0000"_s,
          QString(),
          u"[V4+ Styles]"_s};
}

const QString kStyleFormat =
    u"Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    u"Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    u"Alignment, MarginL, MarginR, MarginV, Encoding"_s;

const QStringList kEventsHeader{u"[Events]"_s,
                                u"Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text"_s};

// One row of the colour table: a name AssStyleLine accepts and the PrimaryColour value written for
// it.
struct StyleColour {
  const char16_t* name;
  const char16_t* primary;
};

constexpr std::array<StyleColour, 10> kStyleColours{{
    {u"White", u"&H00FFFFFF"},
    {u"WeakYellow", u"&H004EEE94"},
    {u"WeakZhiSe", u"&H00FF6A6A"},
    {u"WeakGray", u"&H00C6E2FF"},
    {u"Green", u"&H007FFF00"},
    {u"QingSe", u"&H00EEE685"},
    {u"Yellow", u"&H0063B8FF"},
    {u"HighGreen", u"&H00458B00"},
    {u"GoldYellow", u"&H0000BFFF"},
    {u"Pink", u"&H00CD69C9"},
}};
constexpr char16_t kOtherColour[] = u"&H0000BFFF";
constexpr char16_t kWhiteSecondary[] = u"&HF0000000";
constexpr char16_t kDefaultFontSize[] = u"20";
constexpr char16_t kUserFontSize[] = u"14";

// An event's text as the player shows it: one line, no italics tags or
// margin leftovers, stored apostrophes ("*") back as "'".
QString CleanEventText(QString text) {
  text.remove(u'\n');
  text.remove(u'\r');  // a carriage return would end the event line early
  text.replace(u'*', u'\'');
  // A "\N" break is dropped outright here, while WithoutLineBreaks turns it into a space.
  for (QStringView pattern : {u"<i>", u"</i>", u"0000,,", u"0000,", u"\\N"}) RemoveAll(text, pattern);
  return text;
}

QString EventLine(std::int64_t start, std::int64_t end, const QString& text) {
  // The fields are Layer 0, style "*Default", actor "NTP", three zero margins and an empty Effect
  // field, so the text always follows the first ",,".
  return u"Dialogue: 0,"_s + FormatAssTime(start) + u',' + FormatAssTime(end) +
         u",*Default,NTP,0000,0000,0000,,"_s + text;
}

// A whole ASS file: header, style, then one event per line of the script,
// its text made from the line's cleaned English and Chinese texts.
template <typename EventText>
QStringList AssFile(const QString& originalScript, const QString& styleLine, const PlayScript& script,
                    std::int32_t offset, EventText eventText) {
  QStringList lines = ScriptInfo(originalScript);
  lines << kStyleFormat << styleLine << QString();
  lines += kEventsHeader;
  for (int i = 0; i < script.count(); ++i) {
    // Times are widened to 64 bits before the offset is added, so no int32 sum can overflow.
    // FormatAssTime prints a negative result as zero.
    const std::int64_t start = std::int64_t{script.starttime(i)} + offset;
    const std::int64_t end = std::int64_t{script.endtime(i)} + offset;
    lines << EventLine(start, end, eventText(CleanEventText(script.fgnText(i)), CleanEventText(script.chnText(i))));
  }
  return lines;
}

QByteArray Utf8Lines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u"\r\n"_s;
  return text.toUtf8();
}

// Inserts the number before the extension of the file name.
QString Numbered(const QString& basePath, int n) {
  const QFileInfo info(basePath);
  const QString suffix = info.suffix();
  // A name without a dot keeps its whole name as stem and gets ".ass": both "/x/both.ass" and
  // "/x/both" with 3 give "/x/both3.ass".
  const QString stem = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
  return info.dir().filePath(stem + QString::number(n) + (suffix.isEmpty() ? u".ass"_s : u'.' + suffix));
}

QString WithoutLineBreaks(QString text) {
  text.remove(u'\n');
  text.remove(u'\r');
  ReplaceAll(text, u"\\N", u" ");
  return text;
}

}  // namespace

QString FormatAssTime(std::int64_t ms) {
  // Negative times print as zero. Hours are not padded and the fraction is in hundredths, so
  // 3723456 ms gives "1:02:03.45".
  const std::int64_t t = std::max<std::int64_t>(ms, 0);
  const std::int64_t seconds = t / 1000;
  return u"%1:%2:%3.%4"_s.arg(seconds / 3600)
      .arg(seconds % 3600 / 60, 2, 10, QChar(u'0'))
      .arg(seconds % 60, 2, 10, QChar(u'0'))
      .arg(t % 1000 / 10, 2, 10, QChar(u'0'));
}

QString FormatLrcTime(std::int64_t ms) {
  const std::int64_t t = std::max<std::int64_t>(ms, 0);
  // Minutes are padded to two digits but not capped, so 83456 ms gives "[01:23.45]" and 6000000 ms
  // gives "[100:00.00]".
  return u"[%1:%2.%3]"_s.arg(t / 60000, 2, 10, QChar(u'0'))
      .arg(t / 1000 % 60, 2, 10, QChar(u'0'))
      .arg(t % 1000 / 10, 2, 10, QChar(u'0'));
}

QString AssStyleLine(const QString& colourName, const QString& fontSize) {
  QString primary = QString::fromUtf16(kOtherColour);
  // A name not in the table keeps kOtherColour as its primary.
  for (const StyleColour& c : kStyleColours) {
    if (colourName == QStringView(c.name)) primary = QString::fromUtf16(c.primary);
  }
  // Only "White" gets its own secondary colour; every other name repeats its primary.
  const QString secondary = colourName == u"White" ? QString::fromUtf16(kWhiteSecondary) : primary;
  const int size = LeadingInt(fontSize);
  // A size whose LeadingInt is zero or negative falls back to kDefaultFontSize.
  const QString sizeText = size > 0 ? QString::number(size) : QString::fromUtf16(kDefaultFontSize);
  return u"Style: Default,微软雅黑,"_s + sizeText + u',' + primary + u',' + secondary +
         u",&H00000000,&H00FFFF,0,0,0,0,100,100,0,0,1,1,0,2,5,5,5,134"_s;
}

QString ProgramSubtitleFiles::forChoice(int subtitleChoice) const {
  switch (subtitleChoice) {
    case 25: return both;
    case 26: return eng;
    case 27: return chn;
    default: return QString();
  }
}

ProgramSubtitleWriter::ProgramSubtitleWriter(ProgramSubtitleFiles baseNames) : base_(std::move(baseNames)) {}

bool ProgramSubtitleWriter::WriteProgramSubtitles(const PlayScript& script, const ProgramSubtitleStyle& style,
                                                  std::int32_t offset) {
  // This count is the number in every file name written by this call, so each call writes new
  // names instead of overwriting the files of the previous one.
  ++calls_;
  const QString styleLine = AssStyleLine(style.colourName, style.fontSize);
  const QString header = u"MingSoft"_s;
  const bool englishFirst = style.languageOrder == u"engchn";

  const QStringList both = AssFile(header, styleLine, script, offset, [englishFirst](const QString& e, const QString& c) {
    // The order of the two halves follows languageOrder: only "engchn" puts English on top.
    return englishFirst ? e + u"\\N "_s + c : c + u"\\N "_s + e;
  });
  const QStringList eng = AssFile(header, styleLine, script, offset, [](const QString& e, const QString&) { return e; });
  const QStringList chn = AssFile(header, styleLine, script, offset, [](const QString&, const QString& c) { return c; });

  // A file that could not be written, even in part, is deleted with the
  // stale ones.
  auto write = [this](const QString& base, const QStringList& lines) {
    const QString path = Numbered(base, calls_);
    if (WriteWholeFile(path, Utf8Lines(lines))) return path;
    // The failed path goes to stale_, and current_ keeps an empty name for that file.
    stale_ << path;
    return QString();
  };
  // The names rotate. Those of the call before last are deleted below, and those of the last call
  // move to previous_, so the files of this call and of the one before stay on disk.
  const ProgramSubtitleFiles beforePrevious = previous_;
  previous_ = current_;
  current_ = {write(base_.both, both), write(base_.eng, eng), write(base_.chn, chn)};
  for (const QString& path : {beforePrevious.both, beforePrevious.eng, beforePrevious.chn}) {
    if (!path.isEmpty()) stale_ << path;
  }
  RemoveStaleFiles();
  return !current_.both.isEmpty() && !current_.eng.isEmpty() && !current_.chn.isEmpty();
}

void ProgramSubtitleWriter::RemoveStaleFiles() {
  QStringList remaining;
  for (const QString& path : std::as_const(stale_)) {
    if (!QFile::remove(path) && QFileInfo::exists(path)) remaining << path;  // tried again next time
  }
  stale_ = remaining;
}

QString UserSubtitlePath(const QString& mediaPath) {
  // Only "/" counts as a separator. "/v/lesson.mp4" gives "/v/lesson.mysub". A dot in a folder, as
  // in "/v.d/lesson", or at the name's start, as in "/v/.x", is ignored, and ".mysub" is appended
  // to the whole path.
  const qsizetype nameStart = mediaPath.lastIndexOf(u'/') + 1;
  const qsizetype dot = mediaPath.lastIndexOf(u'.');
  const QString stem = dot > nameStart ? mediaPath.left(dot) : mediaPath;
  return stem + u".mysub"_s;
}

bool SaveUserSubtitles(const PlayScript& script, const QString& mediaPath, std::int32_t offset,
                       TextChannel* channel) {
  auto notice = [channel](int kind, const QString& text, int seconds) {
    // A null channel only silences the notices; the checks and the save still run.
    if (channel) channel->ShowNotice(kind, text, seconds);
  };
  if (!QFileInfo(script.currentScriptPath).isFile() || mediaPath.isEmpty()) {
    notice(1, u"没有发现视频文件！"_s, 5);
    return false;
  }
  // An empty file would win the subtitle search and hide the lesson's real
  // subtitles from then on.
  if (script.isEmpty()) {
    notice(2, u"没有可保存的字幕！"_s, 5);
    return false;
  }

  // The user file is always bilingual with English on top, white and at kUserFontSize, whatever
  // the program style is.
  const QStringList lines = AssFile(u"互联网"_s, AssStyleLine(u"White"_s, QString::fromUtf16(kUserFontSize)), script,
                                    offset, [](const QString& e, const QString& c) { return e + u"\\N "_s + c; });
  const QString path = UserSubtitlePath(mediaPath);
  // The old file is the pupil's work: it is replaced only by a complete one.
  if (!WriteFileAtomically(path, JoinCp936Lines(lines))) {
    notice(1, u"保存用户字幕失败："_s + QDir::toNativeSeparators(path), 5);
    return false;
  }
  notice(3, u"已成功保存用户字幕！"_s, 3);
  return true;
}

QString StarLine() { return QString(98, u'*') + u'\n'; }

QString CreatorLine(const QString& publisherAddress) {
  QString line = u"创建者：启明小学英语学习软件"_s;
  if (!publisherAddress.isEmpty()) line += u'(' + publisherAddress + u')';
  return line + u'\n';
}

QString UsageWarning() {
  return u"温馨提示：本文档由启明小学英语学习软件根据课文字幕生成，仅供个人学习使用，\n"
         u"请勿传播，请勿用于商业用途。\n"_s;
}

bool WriteLrcFile(const QString& path, const PlayScript& script, const DocumentStamp& stamp) {
  QString text = StarLine();
  text += u"文件名称："_s + QFileInfo(script.currentScriptPath).completeBaseName() + u'\n';
  text += CreatorLine(stamp.publisherAddress);
  text += u"创建时间："_s + stamp.createdAt.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u'\n';
  text += StarLine();
  for (int i = 0; i < script.count(); ++i) {
    // Only the English text of each line goes into the LRC body, at its start time without the
    // offset.
    text += FormatLrcTime(script.starttime(i)) + WithoutLineBreaks(script.fgnText(i)) + u'\n';
  }
  text += u'\n' + StarLine() + UsageWarning() + StarLine();
  // The final "\n" is chopped off first, so the split yields no empty last line.
  return WriteWholeFile(path, JoinCp936Lines(text.chopped(1).split(u'\n')));
}

}  // namespace qm

namespace qm {

namespace {

const QString kAnnotationClose = u"{\\c&HFFFFFFFF&}{\\b0}"_s;
const QString kWatermarkColour = u"{\\c&H0000BFFF&}"_s;

// A phrase has a space after its first character: "ice cream" is one, while "apple" and " apple"
// are not.
bool IsPhrase(const QString& entry) { return entry.indexOf(u' ', 1) > 0; }

// The lesson text as the vocabulary is looked for in it: lower case,
// punctuation as spaces, single spaces, a space at each end.
QString NormalisedScriptText(const QStringList& englishTexts) {
  QString text;
  for (const QString& line : englishTexts) text += line + u'\n';
  text = text.toLower();
  for (QChar& c : text)
    if (c.isPunct() && c != u'\'' && c != u'-') c = u' ';
  // Apostrophes and hyphens are kept so "don't" and "well-known" stay whole: "Don't stop, Tom!"
  // becomes " don't stop tom ".
  return u' ' + text.simplified() + u' ';
}

QString WatermarkEvent(std::int64_t start, std::int64_t end, const QString& position, const QString& address,
                       const QString& tail) {
  // Only the colour-reset part of kAnnotationClose, "{\c&HFFFFFFFF&}", follows the address,
  // without its "{\b0}".
  return EventLine(start, end, u" "_s + position + kWatermarkColour + u"启明软件\\N"_s + address + u' ' +
                                   kAnnotationClose.left(kAnnotationClose.indexOf(u'}') + 1) + tail);
}

}  // namespace

KeywordTags AssKeywordTags() {
  return {u"{\\c&H0000BFFF&}{\\b1}"_s, u"{\\c&H007FFF00&}{\\b1}"_s, kAnnotationClose};
}

KeywordTags HtmlKeywordTags() {
  return {u"<font color=\"Maroon\"><b> "_s, u"<font color=\"DarkBlue\"><b> "_s, u" </b></font>"_s};
}

QStringList BuildScriptVocabulary(const QStringList& englishTexts, const QStringList& candidateWords,
                                  const std::function<bool(int percent)>& progress) {
  const QString text = NormalisedScriptText(englishTexts);
  QStringList vocabulary;
  for (qsizetype k = 0; k < candidateWords.size(); ++k) {
    const QString& w = candidateWords[k];
    // Only entries longer than three characters that stand as whole words or phrases between
    // spaces are kept, in candidate order.
    if (w.size() > 3 && text.contains(u' ' + w.toLower() + u' ')) vocabulary.append(w);
    // The percent is (k+1)*100/size: with 200 candidates the first reports 0 and the last 100. A
    // false return stops the scan and keeps what was found so far.
    if (progress && !progress(int((k + 1) * 100 / candidateWords.size()))) break;
  }
  return vocabulary;
}

QString MarkKeywords(const QString& line, const QStringList& vocabulary, const KeywordTags& tags, QStringList* marked) {
  // h is the padded display line and e a lower-case copy with punctuation as spaces; a place found
  // in e is used as the same place in h.
  QString h = u' ' + line + u' ';
  QString e = line;
  for (QChar& c : e)
    if (QStringView(u".,!?\"':").contains(c)) c = u' ';
  e = u' ' + e.toLower() + u' ';
  QList<std::pair<QString, QString>> found;  // the marked text and its entry
  for (const QString& w : vocabulary) {
    const QString k = u' ' + w.toLower() + u' ';
    const qsizetype p = e.indexOf(k);
    // An entry absent from e, or one whose place would run past the end of h, is skipped.
    if (p < 0 || p + k.size() > h.size()) continue;
    const QString s = h.mid(p, k.size());
    const QString& open = IsPhrase(w) ? tags.phrase : tags.word;
    // The boundary characters of s stay outside the tags, so in the example the full stop stays
    // after the closing tag.
    const QString markedText = s.front() + open + s.mid(1, s.size() - 2) + tags.close + s.back();
    h.replace(s, markedText);
    // The same change in the search copy keeps its places those of the line;
    // the entry's letters are blotted out there, so neither it nor a word of
    // it (inside the page's space-padded tags) is matched again.
    e.replace(k, u' ' + open.toLower() + QString(w.size(), QChar(1)) + tags.close.toLower() + u' ');
    found.append({markedText.mid(1, markedText.size() - 2), w});
  }
  if (marked) {
    // Tags only ever go in, so the order of the marks in the line is the
    // order of their first places in the finished line.
    std::stable_sort(found.begin(), found.end(),
                     [&h](const auto& a, const auto& b) { return h.indexOf(a.first) < h.indexOf(b.first); });
    marked->clear();
    for (const auto& entry : found) marked->append(entry.second);
  }
  return h.trimmed();
}

QString AnnotationEntry(const QString& entry, const QString& meaning) {
  // A meaning of one unit or less by Cp936Length gives no annotation.
  if (Cp936Length(meaning) <= 1) return {};
  const QString open = IsPhrase(entry) ? u"{\\c&H007FFF00&}{\\b1}"_s : u"{\\c&H0000BFFF&}{\\b1}"_s;
  return open + entry + u':' + kAnnotationClose + meaning + u' ';
}

bool WriteAnnotatedSubtitles(const QString& path, const PlayScript& script, std::int32_t offset,
                             const QStringList& vocabulary,
                             const std::function<QString(const QString& entry)>& lookupMeaning, const QDateTime& now,
                             const QString& publisherAddress) {
  QStringList lines{u"[Script Info]"_s,    u"Title:启明小学英语学习软件生成字幕"_s, u"Original Script:互联网"_s,
                    u"Synch Point:1"_s,    u"ScriptType:v4.00+"_s,                 u"Collisions:Normal"_s,
                    u"Timer:100.0000"_s,   QString(),                              u"[V4+ Styles]"_s};
  // The style is white at size 22, with its Angle field written as "0.00".
  lines << kStyleFormat << AssStyleLine(u"White"_s, u"22"_s).replace(u",100,100,0,0,"_s, u",100,100,0,0.00,"_s)
        << QString();
  lines += kEventsHeader;
  const int second = now.time().second();
  // The watermark's x position comes from the clock's seconds. Second 37 gives 37 % 4 = 1 and x
  // 40, a remainder of 2 gives 200, and 0 or 3 gives 340.
  const QString x = second % 4 == 1 ? u"40"_s : second % 4 == 2 ? u"200"_s : u"340"_s;
  constexpr std::int64_t kOpeningMarkEnd = 12000;
  // The opening mark runs from 0 to 12 s of the file and is not shifted by the offset.
  lines << WatermarkEvent(0, kOpeningMarkEnd, u"{\\pos(%1,50)}"_s.arg(x), publisherAddress, u" "_s);
  const QString separator = u"\\N{\\c&HFFFFFFFF&}{\\b0}{\\fs16}"_s + QString(94, u'-') + u"\\N"_s;
  for (int i = 0; i < script.count(); ++i) {
    const std::int64_t start = std::int64_t{script.starttime(i)} + offset;
    const std::int64_t end = std::int64_t{script.endtime(i)} + offset;
    QString english = script.fgnText(i);
    QString chinese = script.chnText(i);
    for (QString* text : {&english, &chinese}) {
      RemoveAll(*text, u"\\N");
      text->remove(u'\n');
      text->remove(u'\r');
    }
    QStringList marked;
    QString event = MarkKeywords(english, vocabulary, AssKeywordTags(), &marked) + u"\\N"_s + chinese;
    if (!marked.isEmpty()) {
      event += separator;
      // An empty lookupMeaning passes an empty meaning. The entry's surrounding spaces are trimmed
      // for the lookup only.
      for (const QString& entry : marked) event += AnnotationEntry(entry, lookupMeaning ? lookupMeaning(entry.trimmed()) : QString());
    }
    lines << EventLine(start, end, event);
    // The middle mark of a lesson whose middle comes while the opening mark
    // still shows would be drawn over it: the opening one is enough.
    if (i == script.count() / 2 && script.starttime(i) >= kOpeningMarkEnd) {
      const bool odd = second % 2 == 1;
      lines << WatermarkEvent(script.starttime(i), std::int64_t{script.endtime(i)} + 10000,
                              odd ? u"{\\pos(40,40)}"_s : u"{\\pos(340,35)}"_s, publisherAddress,
                              odd ? u" "_s : u"  "_s);
    }
  }
  return WriteFileAtomically(path, Utf8Lines(lines));
}

}  // namespace qm
