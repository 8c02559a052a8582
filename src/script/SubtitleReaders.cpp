#include "script/SubtitleReaders.h"

#include <QStringList>

#include <optional>
#include <vector>

#include "platform/StringOps.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/SubtitleText.h"

namespace qm {
namespace {

// Appends a kept line; the table stops taking lines once it is full.
void StoreLine(PlayScript& script, int starttime, int endtime, const QString& english, const QString& chinese) {
  ScriptLine line;
  line.linecnt = script.count();
  line.starttime = starttime;
  line.endtime = endtime;
  line.fgntxt = english;
  line.chntxt = chinese;
  script.append(std::move(line));
}

QString WithoutLineFeeds(QString text) {
  text.remove(u'\n');
  return text;
}

// The millisecond field of an SRT time: "5" and "50" both mean 500 ms.
int SrtMilliseconds(QString field) {
  if (field.size() == 2) field += u'0';
  else if (field.size() == 1) field += QStringLiteral("00");
  return LeadingInt(field);
}

int FieldAt(const QStringList& fields, int i) { return i < fields.size() ? LeadingInt(fields[i]) : 0; }

int IntAt(const QString& text, qsizetype pos, qsizetype len) { return LeadingInt(QStringView(text).mid(pos, len)); }

}  // namespace

SrtTimes ParseSrtTimeLine(const QString& line) {
  QString copy = line;
  ReplaceAll(copy, u"-->", u":");
  copy.replace(u',', u':');
  copy.replace(u'.', u':');
  copy.remove(u' ');
  const QStringList f = copy.split(u':');
  auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
  auto hms = [&](int first) {
    return ((qint64(FieldAt(f, first)) * 60 + FieldAt(f, first + 1)) * 60 + FieldAt(f, first + 2)) * 1000;
  };
  SrtTimes times;
  times.start = static_cast<int>(hms(0) + SrtMilliseconds(field(3)));
  times.end = static_cast<int>(hms(4) + SrtMilliseconds(field(7).trimmed()));
  return times;
}

namespace {

// One SRT block: its times and its text lines gathered by language, trimmed.
struct SrtCue {
  SrtTimes times;
  QString english;
  QString chinese;
};

std::vector<SrtCue> ReadSrtCues(const QStringList& lines, const CommonHanZiList& commonHanZi) {
  std::vector<SrtCue> cues;
  qsizetype i = 0;
  while (i < lines.size()) {
    const QString& timeLine = lines[i++];
    if (IndexOf(timeLine, u"-->") <= 0) continue;
    SrtCue cue;
    cue.times = ParseSrtTimeLine(timeLine);
    // Text lines run until a blank line, a number or any line of at most 3
    // bytes; that ending line is consumed with the block.
    while (i < lines.size()) {
      const QString& text = lines[i++];
      if (Cp936Length(text) <= 3 || Contains(text, u"-->")) break;
      (IsForeignSubtitleLine(text, commonHanZi) ? cue.english : cue.chinese) += text + u' ';
    }
    cue.english = cue.english.trimmed();
    cue.chinese = cue.chinese.trimmed();
    cues.push_back(std::move(cue));
  }
  return cues;
}

bool IsEnglishOnly(const SrtCue& cue) {
  return !cue.english.isEmpty() && cue.chinese.isEmpty() && !IsCreditLine(cue.english);
}
bool IsChineseOnly(const SrtCue& cue) {
  return cue.english.isEmpty() && !cue.chinese.isEmpty() && !IsCreditLine(cue.chinese);
}

// Bilingual files that give the Chinese and the English of one line as two
// cues with the same times (the Chinese first, often raised with "{\an8}")
// have them joined into one cue, in either order, as paired ASS events are.
// Only a Chinese-only cue and an English-only one are joined: a Chinese note
// beside a cue that has both languages stays apart, and a credit is nobody's
// translation.
std::vector<SrtCue> JoinSplitCues(std::vector<SrtCue> cues) {
  std::vector<SrtCue> joined;
  joined.reserve(cues.size());
  for (size_t k = 0; k < cues.size(); ++k) {
    if (k + 1 < cues.size()) {
      const SrtCue& a = cues[k];
      const SrtCue& b = cues[k + 1];
      if (a.times == b.times &&
          ((IsChineseOnly(a) && IsEnglishOnly(b)) || (IsEnglishOnly(a) && IsChineseOnly(b)))) {
        joined.push_back({a.times, a.english + b.english, a.chinese + b.chinese});
        ++k;
        continue;
      }
    }
    joined.push_back(std::move(cues[k]));
  }
  return joined;
}

}  // namespace

void ReadSrtScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script) {
  script.ClearPlayScript();
  for (SrtCue& cue : JoinSplitCues(ReadSrtCues(ReadTextLines(convertedPath), commonHanZi))) {
    if (cue.english.isEmpty() || IsCreditLine(cue.english) || IsCreditLine(cue.chinese)) continue;
    QString english = CleanForeignText(cue.english);
    english = CleanForeignText(StripBraceTags(english.trimmed())).trimmed();
    const QString chinese = CleanChineseText(StripBraceTags(cue.chinese.trimmed())).trimmed();
    StoreLine(script, cue.times.start, cue.times.end, english, chinese);
  }
}

void ReadAssScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script) {
  script.ClearPlayScript();
  const QStringList lines = ReadTextLines(convertedPath);
  for (const QString& raw : lines) {
    if (!Contains(raw, u"Dialogue:") || !Contains(raw, u"0,,")) continue;

    QString line = StripBraceTags(raw);
    ReplaceAll(line, u"正文,,", u"正文,");
    RemoveAll(line, u"<i>");
    RemoveAll(line, u"</i>");
    const qsizetype d = IndexOf(line, u"0,,");
    // Only the text after the margins can be a credit: fansub styles are
    // often named "译文字幕" or "原文字幕", and a style or name is never shown.
    if (IsCreditLine(QStringView(line).mid(d + 3))) continue;

    // H:MM:SS.CC at fixed positions, as the repaired event line has them.
    const int start = ((IntAt(line, 12, 1) * 60 + IntAt(line, 14, 2)) * 60 + IntAt(line, 17, 2)) * 1000 +
                      IntAt(line, 20, 2) * 10;
    const int end = ((IntAt(line, 23, 1) * 60 + IntAt(line, 25, 2)) * 60 + IntAt(line, 28, 2)) * 1000 +
                    IntAt(line, 31, 2) * 10;

    QString english;
    QString chinese;
    if (Contains(line, u"\\n") || Contains(line, u"\\N")) {
      qsizetype e = IndexOf(line, u"\\N");
      if (e < 0) e = IndexOf(line, u"\\n");
      const QString part1 = e > d + 3 ? line.mid(d + 3, e - (d + 3)) : QString();
      const QString part2 = line.mid(e + 2);
      for (const QString& part : {part1, part2}) (IsForeignText(part, commonHanZi) ? english : chinese) += part + u' ';
    } else {
      const QString text = line.mid(d + 3).trimmed();
      (IsForeignText(text, commonHanZi) ? english : chinese) += text;
    }

    english = english.trimmed();
    chinese = chinese.trimmed();
    if (english.isEmpty() || IsCreditLine(english) || IsCreditLine(chinese)) continue;
    english = CleanForeignText(english);
    chinese = CleanChineseText(chinese);
    StoreLine(script, start, end, WithoutLineFeeds(CleanForeignText(english.trimmed())),
              WithoutLineFeeds(CleanChineseText(chinese.trimmed())));
  }
}

namespace {

// A lyric entry's time tag: [mm:ss.xx] (hundredths) or [mm:ss.xxx] (ms).
// The fraction is nullopt when the "]" stands elsewhere.
struct LrcTag {
  int wholeSeconds = 0;  // in ms
  std::optional<int> fraction;
};

LrcTag ParseLrcTag(const QString& entry) {
  LrcTag tag;
  tag.wholeSeconds = (IntAt(entry, 1, 2) * 60 + IntAt(entry, 4, 2)) * 1000;
  const qsizetype close = entry.indexOf(u']');
  if (close == 9) tag.fraction = IntAt(entry, 7, 2) * 10;
  else if (close == 10) tag.fraction = IntAt(entry, 7, 3);
  return tag;
}

bool IsTimedEntry(const QString& entry) { return entry.startsWith(u'[') && entry.indexOf(u']') > 0; }

// Where a bilingual entry's Chinese begins: the first run of three bytes that
// are all code-page lead bytes. -1 when there is none.
qsizetype ChineseRunStart(const QByteArray& bytes) {
  int run = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    run = IsCp936LeadByte(static_cast<unsigned char>(bytes[i])) ? run + 1 : 0;
    if (run == 3) return i - 2;
  }
  return -1;
}

// The text after the first "]"; the whole entry when it has none.
QString AfterFirstBracket(const QString& entry) { return entry.mid(entry.indexOf(u']') + 1); }

}  // namespace

void ReadLrcScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script) {
  script.ClearPlayScript();
  QStringList a = ReadTextLines(convertedPath);
  for (QString& line : a) line = line.trimmed();

  // Entries: tagged lines, each with an untagged continuation line joined on.
  QStringList b;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const QString& line = a[i];
    if (line.startsWith(u'[')) {
      if (!line.contains(u']') || Cp936Length(line) < 12) continue;
      if (line.size() < 7 || line[3] != u':' || line[6] != u'.') continue;
    }
    QString entry = CleanForeignText(line);
    if (i + 1 < a.size() && !a[i + 1].startsWith(u'[')) {
      entry += QStringLiteral("  ") + a[i + 1];
      ++i;
    }
    b.append(entry);
  }

  int fraction = 0;
  for (qsizetype c = 0; c < b.size(); ++c) {
    const QString& entry = b[c];
    if (!entry.contains(u'[') || !entry.contains(u']')) continue;

    const LrcTag tag = ParseLrcTag(entry);
    if (tag.fraction) fraction = *tag.fraction;
    const int start = tag.wholeSeconds + fraction;

    // The line ends where the next timed entry starts. An entry with the same
    // start (the translation line of a two-line bilingual file) is passed
    // over, or the line would end where it begins.
    int end = 10000000;
    for (qsizetype k = c + 1; k <= c + 3 && k < b.size(); ++k) {
      if (!IsTimedEntry(b[k])) continue;
      const LrcTag next = ParseLrcTag(b[k]);
      const int nextStart = next.wholeSeconds + next.fraction.value_or(fraction);
      if (nextStart == start) continue;
      end = nextStart;
      break;
    }

    QString english;
    QString chinese;
    const QByteArray bytes = Cp936Encode(entry);
    const qsizetype j = ChineseRunStart(bytes);
    if (j >= 0) {
      // Tag, English, Chinese on one line. The English starts after the tag,
      // whether its fraction has two or three digits.
      const qsizetype tagEnd = Cp936Encode(entry.left(entry.indexOf(u']') + 1)).size();
      const qsizetype from = std::max<qsizetype>(10, tagEnd);
      english = from < j ? Cp936Decode(bytes.mid(from, j - from)) : QString();
      chinese = Cp936Decode(bytes.mid(j));
    } else {
      english = AfterFirstBracket(entry).trimmed();
      if (!IsForeignText(english, commonHanZi) || Cp936Length(english) < 5) continue;
      // Only a timed entry can be the translation: a trailer line after the
      // last lyric (stars, a notice) is not.
      if (c + 1 < b.size() && IsTimedEntry(b[c + 1])) {
        const QString next = AfterFirstBracket(b[c + 1]);
        if (!IsForeignText(next, commonHanZi)) chinese = next;
      }
    }
    if (english.isEmpty() || !IsForeignText(english, commonHanZi)) continue;
    StoreLine(script, start, end, english.trimmed(), chinese.trimmed());
  }
}

}  // namespace qm
