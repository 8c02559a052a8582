/*
 * Picks the subtitle for a medium. FindSubtitleForMedia copies each matching subtitle file into
 * the temporary folder, and LayoutOf normalises each copy into the shared converted-script file
 * and tags its language by how much English and Chinese text it holds. Chinese-only copies are
 * dropped. The rest go through ordered rules, and copies that are not text are passed over while
 * any readable one exists. Each normalised copy overwrites the converted-script file, so after a
 * search it holds the last copy examined, not the one chosen.
 */
#include "script/SubtitleDiscovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/StringOps.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/CommonHanZiList.h"
#include "script/FileKinds.h"
#include "script/ScriptEnvironment.h"
#include "script/SubtitleNormaliser.h"
#include "script/SubtitleText.h"

namespace qm {
namespace {

// Without a list, an empty one is used.
const CommonHanZiList& HanZiOf(const ScriptEnvironment& env) {
  static const CommonHanZiList empty;
  return env.commonHanZi ? *env.commonHanZi : empty;
}

// Each part goes to one buffer, with a trailing space as a separator.
void Collect(const QString& text, const CommonHanZiList& hanZi, QString& english, QString& chinese) {
  (IsForeignText(text, hanZi) ? english : chinese) += text + u' ';
}

QString LayoutFromBuffers(const QString& english, const QString& chinese) {
  // A side counts only when it has at least 101 code-page bytes once trimmed. For example, 150
  // English bytes and 40 Chinese bytes give "eng".
  const bool e = Cp936Length(english.trimmed()) >= 101;
  const bool c = Cp936Length(chinese.trimmed()) >= 101;
  if (e && c) return QString::fromUtf16(kLayoutEngChn);
  if (e) return QString::fromUtf16(kLayoutEng);
  if (c) return QString::fromUtf16(kLayoutChn);
  return QString::fromUtf16(kLayoutUnknown);
}

// The layout tag, and whether the file is text at all.
QString LayoutOf(const QString& path, const ScriptEnvironment& env, SubtitleContent* content) {
  // A missing file leaves content untouched, so the caller's initial value stands.
  if (!QFileInfo(path).isFile()) return QString::fromUtf16(kLayoutUnknown);
  // This runs before the extension test, so ".lrc" copies are also checked for being text.
  const SubtitleContent kind = NormaliseSubtitleFile(path, env.convertedScriptPath);
  if (content) *content = kind;
  const CommonHanZiList& hanZi = HanZiOf(env);

  QString english;
  QString chinese;
  if (HasExtension(path, u".srt")) {
    const QStringList lines = ReadTextLines(env.convertedScriptPath);
    // Lines before index 21 are never counted. Each time line must have its "-->" past position 0.
    for (qsizetype i = 21; i < lines.size(); ++i) {
      if (IndexOf(lines[i], u"-->") <= 0) continue;
      // Text lines run until a line of at most 2 bytes or the next time line.
      while (i + 1 < lines.size() && Cp936Length(lines[i + 1]) > 2 && !Contains(lines[i + 1], u"-->")) {
        const QString& text = lines[++i];
        (IsForeignSubtitleLine(text, hanZi) ? english : chinese) += text + u' ';
      }
    }
  } else if (HasExtension(path, u".ass") || HasExtension(path, u".ssa") || HasExtension(path, u".mysub")) {
    const QStringList lines = ReadTextLines(env.convertedScriptPath);
    // Lines before index 51 are never counted.
    for (qsizetype i = 51; i < lines.size(); ++i) {
      if (!lines[i].startsWith(u"Dialogue:")) continue;
      const QString line = StripBraceTags(NormaliseDialogueLine(lines[i]));
      const qsizetype d = IndexOf(line, u"0,,");
      if (Contains(line, u"\\n") || Contains(line, u"\\N")) {
        qsizetype e = IndexOf(line, u"\\N");
        if (e < 0) e = IndexOf(line, u"\\n");
        // When "\N" comes right after the margins, the first part is empty and only the text after
        // the break is sorted.
        Collect(e > d + 3 ? line.mid(d + 3, e - (d + 3)) : QString(), hanZi, english, chinese);
        Collect(line.mid(e + 2), hanZi, english, chinese);
      } else {
        const QString text = line.mid(d + 3).trimmed();
        (IsForeignText(text, hanZi) ? english : chinese) += text;
      }
    }
  } else if (HasExtension(path, u".lrc")) {
    // Lyric files and databases are tagged by extension, without counting their text.
    return QString::fromUtf16(kLayoutEng);
  } else if (HasExtension(path, u".script") || HasExtension(path, u".jar")) {
    return QString::fromUtf16(kLayoutEngChn);
  } else {
    return QString::fromUtf16(kLayoutUnknown);
  }
  return LayoutFromBuffers(english, chinese);
}

}  // namespace

QString DetectSubtitleLayout(const QString& path, const ScriptEnvironment& env) { return LayoutOf(path, env, nullptr); }

QString MediaKey(const QString& path) {
  // "Lesson 01-480p.mp4" gives "lesson01". A subtitle "Lesson 01.en.srt" gives "lesson01.en",
  // which contains it.
  QString key = QFileInfo(path).completeBaseName().toLower();
  key.remove(u' ');
  RemoveAll(key, u"-480p");
  return key;
}

QString FindSubtitleForMedia(const QString& mediaPath, const ScriptEnvironment& env, SubtitleCandidates* out) {
  SubtitleCandidates candidates;
  QList<bool> damaged;  // copies that are not text
  const QString mediaKey = MediaKey(mediaPath);
  const QFileInfo media(mediaPath);
  const QFileInfoList files = media.dir().entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& file : files) {
    if (!IsSubtitleExtension(file.fileName())) continue;
    if (!MediaKey(file.fileName()).contains(mediaKey)) continue;
    const QString copy = env.tempFolder + file.fileName();
    QDir().mkpath(env.tempFolder);
    // QFile::copy does not overwrite an existing file, so the stale copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(file.filePath(), copy)) continue;
    SubtitleContent content = SubtitleContent::None;
    const QString layout = LayoutOf(copy, env, &content);
    // Chinese-only copies are never candidates.
    if (layout == QStringView(kLayoutChn)) continue;
    candidates.paths.append(copy);
    candidates.layouts.append(layout);
    // The entry at each index matches the path and the layout at the same index.
    damaged.append(content == SubtitleContent::NotText);
  }

  // A damaged copy loses to every readable one, whatever its kind; when all
  // are damaged the rules choose among them, and loading the chosen one tells
  // the pupil that it cannot be read.
  const bool anyReadable = damaged.contains(false);
  QString chosen;
  // The first candidate, in folder name order, that passes the test. Damaged copies are skipped
  // only while a readable one exists.
  auto firstWhere = [&](auto test) {
    for (qsizetype i = 0; i < candidates.paths.size(); ++i)
      if ((!anyReadable || !damaged[i]) && test(i)) return candidates.paths[i];
    return QString();
  };
  if (!candidates.paths.isEmpty()) {
    const auto byExt = [&](QStringView ext) { return [&, ext](qsizetype i) { return HasExtension(candidates.paths[i], ext); }; };
    // Extension rules in priority order: ".mysub", then ".script", then ".jar".
    for (const auto& rule : {byExt(u".mysub"), byExt(u".script"), byExt(u".jar")}) {
      chosen = firstWhere(rule);
      if (!chosen.isEmpty()) break;
    }
    if (chosen.isEmpty()) chosen = firstWhere([&](qsizetype i) { return IndexOf(candidates.paths[i], u".mkvsub.") > 0; });
    if (chosen.isEmpty()) chosen = firstWhere([&](qsizetype i) { return candidates.layouts[i] == QStringView(kLayoutEngChn); });
    if (chosen.isEmpty()) chosen = firstWhere([&](qsizetype i) { return candidates.layouts[i] == QStringView(kLayoutEng); });
    // The last resort is the first candidate left, whatever its layout.
    if (chosen.isEmpty()) chosen = firstWhere([](qsizetype) { return true; });
  }
  // The caller receives every candidate, damaged ones included.
  if (out) *out = std::move(candidates);
  return chosen;
}

}  // namespace qm
