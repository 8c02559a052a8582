#include "script/ScriptLoader.h"

#include <QFileInfo>

#include "script/CommonHanZiList.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptDatabase.h"
#include "script/ScriptEnvironment.h"
#include "script/SubtitleNormaliser.h"
#include "script/SubtitleReaders.h"

namespace qm {

void LoadPlayScript(PlayScript& script, const ScriptEnvironment& env) {
  static const CommonHanZiList noHanZi;
  const CommonHanZiList& hanZi = env.commonHanZi ? *env.commonHanZi : noHanZi;
  const QString& path = script.currentScriptPath;

  NormaliseSubtitleFile(path, env.convertedScriptPath);

  // The converted file still holds the previous lesson when the source is
  // gone; a missing subtitle must give an empty script, not the old text.
  const bool textSubtitle = HasExtension(path, u".srt") || HasExtension(path, u".ass") ||
                            HasExtension(path, u".ssa") || HasExtension(path, u".mysub") ||
                            HasExtension(path, u".lrc");
  if (textSubtitle && !QFileInfo(path).isFile()) {
    script.ClearPlayScript();
  } else if (HasExtension(path, u".script") || HasExtension(path, u".jar"))
    ReadScriptDatabase(path, script, env.channel);
  else if (HasExtension(path, u".srt"))
    ReadSrtScript(env.convertedScriptPath, hanZi, script);
  else if (HasExtension(path, u".ass") || HasExtension(path, u".ssa") || HasExtension(path, u".mysub"))
    ReadAssScript(env.convertedScriptPath, hanZi, script);
  else if (HasExtension(path, u".lrc"))
    ReadLrcScript(env.convertedScriptPath, hanZi, script);

  script.ComputeNoChineseText();
  script.RebuildScriptSentences();
}

}  // namespace qm
