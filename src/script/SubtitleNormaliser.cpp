#include "script/SubtitleNormaliser.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/StringOps.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/FileKinds.h"
#include "script/SubtitleText.h"

namespace qm {
namespace {

bool IsNormalisedKind(const QString& path) {
  for (const char16_t* ext : {u".srt", u".ass", u".ssa", u".mysub", u".lrc"})
    if (HasExtension(path, QStringView(ext))) return true;
  return false;
}

// Two consecutive events carry the same layer, start and end time.
bool IsEventPair(const QString& a, const QString& b) {
  return Cp936Length(a) >= 50 && Cp936Length(b) >= 50 &&
         QStringView(a).mid(10, 23) == QStringView(b).mid(10, 23);
}

}  // namespace

int CountEventPairs(const QStringList& events) {
  int pairs = 0;
  const qsizetype n = events.size();
  for (qsizetype i = 0; i + 5 <= n && i + 1 < n; ++i)
    if (IsEventPair(events[i], events[i + 1])) ++pairs;
  return pairs;
}

QStringList MergeEventPairs(const QStringList& events) {
  QStringList merged;
  const qsizetype n = events.size();
  qsizetype j = 0;
  while (j < n) {
    const QString& a = events[j];
    const QString b = j + 1 < n ? events[j + 1] : QString();
    if (IsEventPair(a, b)) {
      const qsizetype textStart = IndexOf(b, u",,");
      merged.append(a + QStringLiteral(" \\N ") + (textStart >= 0 ? b.mid(textStart + 2) : QString()));
      j += 2;
    } else {
      if (Cp936Length(a) >= 50) merged.append(a);
      j += 1;
    }
  }
  return merged;
}

void NormaliseSubtitleFile(const QString& sourcePath, const QString& convertedPath) {
  if (!QFileInfo(sourcePath).isFile() || !IsNormalisedKind(sourcePath)) return;

  CStdioFileEx file;
  file.SetCodePage(936);
  if (!file.Open(sourcePath)) return;

  QByteArray converted;
  if (file.IsUnicode()) {
    QByteArray line;
    while (file.ReadBytes(line)) {
      converted += line;
      converted += '\n';
    }
    converted += '\n';
  } else {
    QList<QByteArray> lines;
    QByteArray line;
    while (file.ReadBytes(line)) lines.append(line);
    // UTF-8 is recognised for lyric files too: a UTF-8 ".lrc" read as code
    // page 936 would turn its Chinese into garbage.
    const bool utf8 = IsUtf8Text(lines.join());
    // Bytes that are neither UTF-8 nor text of the code page come from a
    // Western Windows (a French or Latin-1 file); the code page goes first,
    // so a Chinese file is never read as Western. A character ends with its
    // line, so the lines are tested with their ends.
    const bool western = !utf8 && !IsCp936Text(lines.join('\n'));
    if (utf8 && !lines.isEmpty() && HasUtf8Bom(lines.first())) lines.first().remove(0, 3);
    converted.reserve(lines.size() * 64);
    for (const QByteArray& l : lines) {
      if (utf8) converted += Cp936Encode(QString::fromUtf8(l));
      else if (western) converted += Cp936Encode(Cp1252Decode(l));
      else converted += l;
      converted += '\n';
    }
  }

  if (HasExtension(sourcePath, u".ass") || HasExtension(sourcePath, u".ssa")) {
    // Only the event lines survive, cleaned of override tags and repaired;
    // English and Chinese events with the same times are joined into one.
    QStringList events;
    for (const QByteArray& bytes : SplitByteLines(converted)) {
      if (!bytes.startsWith("Dialogue")) continue;
      events.append(NormaliseDialogueLine(StripBraceTags(Cp936Decode(bytes))));
    }
    const int pairs = CountEventPairs(events);
    const QStringList written = pairs > events.size() / 3 ? MergeEventPairs(events) : events;
    converted = JoinCp936Lines(written, "\n");
  }

  WriteWholeFile(convertedPath, converted);
}

}  // namespace qm
