#include "script/ScriptLoader.h"

#include <QFileInfo>

#include "platform/TextFile.h"
#include "script/CommonHanZiList.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptDatabase.h"
#include "script/ScriptEnvironment.h"
#include "script/SubtitleNormaliser.h"
#include "script/SubtitleReaders.h"

namespace qm {
namespace {

bool IsDigitAt(QByteArrayView line, qsizetype i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; }

bool IsLrcTimeTag(QByteArrayView line) {
  line = line.trimmed();
  return line.size() >= 12 && line.startsWith('[') && line.contains(']') && line[3] == ':' && line[6] == '.' &&
         IsDigitAt(line, 1) && IsDigitAt(line, 2) && IsDigitAt(line, 4) && IsDigitAt(line, 5);
}

// One timing of the file's format, by the readers' own tests: an SRT time
// line, an ASS event, an LRC time tag [mm:ss.xx]. A text without any is no
// subtitle of its kind (a web page saved under a subtitle's name, a file cut
// before its first line). The marks are ASCII below any trail byte of the
// code page, so the bytes are searched as they are; the scan ends at the
// first timing.
bool HasTiming(QByteArrayView converted, const QString& path) {
  const bool srt = HasExtension(path, u".srt");
  const bool lrc = HasExtension(path, u".lrc");
  qsizetype from = 0;
  while (from < converted.size()) {
    qsizetype end = converted.indexOf('\n', from);
    if (end < 0) end = converted.size();
    const QByteArrayView line = converted.sliced(from, end - from);
    from = end + 1;
    if (srt ? line.indexOf("-->") > 0
            : lrc ? IsLrcTimeTag(line) : line.contains("Dialogue:") && line.contains("0,,"))
      return true;
  }
  return false;
}

}  // namespace

ScriptLoad LoadPlayScript(PlayScript& script, const ScriptEnvironment& env) {
  static const CommonHanZiList noHanZi;
  const CommonHanZiList& hanZi = env.commonHanZi ? *env.commonHanZi : noHanZi;
  const QString& path = script.currentScriptPath;

  const NormalisedSubtitle normalised = NormaliseSubtitle(path);
  if (normalised.kind != SubtitleContent::None) WriteWholeFile(env.convertedScriptPath, normalised.bytes);

  // The converted file still holds the previous lesson when the source is
  // gone; a missing subtitle must give an empty script, not the old text.
  const bool textSubtitle = HasExtension(path, u".srt") || HasExtension(path, u".ass") ||
                            HasExtension(path, u".ssa") || HasExtension(path, u".mysub") ||
                            HasExtension(path, u".lrc");
  ScriptLoad result = ScriptLoad::Loaded;
  if (textSubtitle && !QFileInfo(path).isFile()) {
    script.ClearPlayScript();
    result = ScriptLoad::Missing;
  } else if (textSubtitle && (normalised.kind != SubtitleContent::Text || !HasTiming(normalised.bytes, path))) {
    // Not text, a file that could not be opened, or text without a single
    // timing: whatever a reader made of it would be garbage (the lyric reader
    // takes any line with brackets in it).
    script.ClearPlayScript();
    result = ScriptLoad::Unreadable;
  } else if (HasExtension(path, u".script") || HasExtension(path, u".jar"))
    ReadScriptDatabase(path, script, env.channel);
  else if (HasExtension(path, u".srt"))
    ReadSrtScript(env.convertedScriptPath, hanZi, script);
  else if (HasExtension(path, u".ass") || HasExtension(path, u".ssa") || HasExtension(path, u".mysub"))
    ReadAssScript(env.convertedScriptPath, hanZi, script);
  else if (HasExtension(path, u".lrc"))
    ReadLrcScript(env.convertedScriptPath, hanZi, script);
  else
    result = ScriptLoad::Kept;

  if (result == ScriptLoad::Loaded && script.isEmpty()) result = ScriptLoad::NoLines;

  script.ComputeNoChineseText();
  script.RebuildScriptSentences();
  return result;
}

}  // namespace qm
