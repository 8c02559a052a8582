/*
 * Holds the line table of the play script and a revision count that goes up on every clear and
 * every successful append. After each load it works out the no-Chinese flag and rebuilds the
 * trimmed sentence lists.
 */
#include "script/PlayScript.h"

#include "platform/TextCodec.h"

namespace qm {

void PlayScript::ClearPlayScript() {
  lines_.clear();
  ++revision_;
}

bool PlayScript::append(ScriptLine line) {
  if (count() >= MaxScriptLines) return false;
  lines_.push_back(std::move(line));
  ++revision_;
  return true;
}

QStringList PlayScript::fgnTexts() const {
  QStringList out;
  out.reserve(count());
  for (const ScriptLine& l : lines_) out.append(l.fgntxt);
  return out;
}

QStringList PlayScript::chnTexts() const {
  QStringList out;
  out.reserve(count());
  for (const ScriptLine& l : lines_) out.append(l.chntxt);
  return out;
}

int PlayScript::FindLineAtTime(std::int32_t t, std::int32_t offset) const {
  // 64-bit sums: a large offset must not wrap a time around.
  const std::int64_t time = t;
  // A linear scan where the first match wins. With start 1000, end 2500 and offset 500, the line
  // holds t from 1500 up to 2999.
  for (int i = 0; i < count(); ++i) {
    const ScriptLine& l = lines_[static_cast<size_t>(i)];
    if (std::int64_t(l.starttime) + offset <= time && time < std::int64_t(l.endtime) + offset) return i;
  }
  return -1;
}

void PlayScript::ComputeNoChineseText() {
  QString joined;
  // Only the first 30 lines count. If their joined, trimmed Chinese text is under 100 by
  // Cp936Length, the script is marked as having no Chinese.
  const int n = std::min(count(), 30);
  for (int i = 0; i < n; ++i) joined += lines_[static_cast<size_t>(i)].chntxt;
  NoChineseText = Cp936Length(joined.trimmed()) < 100;
}

void PlayScript::RebuildScriptSentences() {
  sentences = ScriptSentences{};
  for (const ScriptLine& l : lines_) {
    sentences.fgnSentences.append(l.fgntxt.trimmed());
    sentences.chnSentences.append(l.chntxt.trimmed());
    sentences.sentenceStarts.append(l.starttime);
    sentences.sentenceEnds.append(l.endtime);
  }
}

}  // namespace qm
