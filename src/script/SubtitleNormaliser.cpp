#include "script/SubtitleNormaliser.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include "platform/StringOps.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/FileKinds.h"
#include "script/SubtitleText.h"

using namespace Qt::StringLiterals;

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

bool IsTextLine(QByteArrayView line) {
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
  }
  return true;
}

namespace {

// Text files may carry a stray control byte (an old end-of-file mark, a NUL
// tail after a crash); only a file most of whose lines hold them is not text.
// Random bytes break a line every 128 bytes on average, and such a line holds
// a control byte all but always.
bool MostlyText(const QList<QByteArray>& lines) {
  qsizetype text = 0;
  qsizetype other = 0;
  for (const QByteArray& line : lines) {
    if (line.isEmpty()) continue;
    ++(IsTextLine(line) ? text : other);
  }
  return other <= text;
}

bool StartsWithUtf16BeMark(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(2);
  return head.size() == 2 && static_cast<unsigned char>(head[0]) == 0xFE && static_cast<unsigned char>(head[1]) == 0xFF;
}

// A big-endian UTF-16 file (FE FF), which editors on other systems write,
// read line by line like a little-endian one.
QList<QByteArray> ReadUtf16BeLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringDecoder decode(QStringDecoder::Utf16BE);
  QString text = decode(file.readAll().mid(2));
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\r', u'\n');
  QList<QByteArray> lines;
  for (const QString& line : text.split(u'\n')) lines.append(Cp936Encode(line));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
  return lines;
}

}  // namespace

NormalisedSubtitle NormaliseSubtitle(const QString& sourcePath) {
  NormalisedSubtitle out;
  if (!QFileInfo(sourcePath).isFile() || !IsNormalisedKind(sourcePath)) return out;

  QList<QByteArray> lines;
  QByteArray converted;
  if (StartsWithUtf16BeMark(sourcePath)) {
    lines = ReadUtf16BeLines(sourcePath);
    for (const QByteArray& line : lines) converted += line + '\n';
    converted += '\n';
  } else {
    CStdioFileEx file;
    file.SetCodePage(936);
    if (!file.Open(sourcePath)) return out;
    QByteArray line;
    while (file.ReadBytes(line)) lines.append(line);
    if (file.IsUnicode()) {
      for (const QByteArray& l : lines) converted += l + '\n';
      converted += '\n';
    } else {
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
  }
  if (!MostlyText(lines)) {
    out.kind = SubtitleContent::NotText;
    return out;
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
  out.kind = SubtitleContent::Text;
  out.bytes = std::move(converted);
  return out;
}

SubtitleContent NormaliseSubtitleFile(const QString& sourcePath, const QString& convertedPath) {
  const NormalisedSubtitle normalised = NormaliseSubtitle(sourcePath);
  if (normalised.kind != SubtitleContent::None) WriteWholeFile(convertedPath, normalised.bytes);
  return normalised.kind;
}

}  // namespace qm
