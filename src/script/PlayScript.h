#pragma once
// The play script: the timed bilingual text of the lesson that is open.
// There is one per program; readers replace it, never merge into it.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qm {

// The line table's capacity. Sources with more lines are cut here: every
// consumer sizes its per-line tables by it.
inline constexpr int MaxScriptLines = 3000;

struct ScriptLine {
  std::int32_t linecnt = 0;
  std::int32_t starttime = 0;  // ms; the line covers [starttime, endtime)
  std::int32_t endtime = 0;
  std::int32_t fgnstartpos = 0;
  std::int32_t fgntxtlen = 0;
  std::int32_t chnstartpos = 0;
  std::int32_t chntxtlen = 0;
  QString fgntxt;  // single line, English
  QString chntxt;  // single line, Chinese, may be empty
};

// The trimmed copy the practice modes read, rebuilt after every load.
struct ScriptSentences {
  QStringList fgnSentences;
  QStringList chnSentences;
  QList<std::int32_t> sentenceStarts;
  QList<std::int32_t> sentenceEnds;
};

class PlayScript {
 public:
  // Empties the line table and both text lists.
  void ClearPlayScript();

  // Appends a line; false (and nothing stored) once MaxScriptLines are held.
  bool append(ScriptLine line);

  // Changes whenever lines are emptied or added (every load starts by
  // emptying), so that a copy of the lines can tell that it is outdated.
  std::uint64_t revision() const { return revision_; }

  int count() const { return static_cast<int>(lines_.size()); }
  bool isEmpty() const { return lines_.empty(); }

  // Index i must be inside 0 to count()-1; callers check the count first.
  const ScriptLine& line(int i) const { return lines_[static_cast<size_t>(i)]; }
  ScriptLine& line(int i) { return lines_[static_cast<size_t>(i)]; }
  std::int32_t starttime(int i) const { return line(i).starttime; }
  std::int32_t endtime(int i) const { return line(i).endtime; }
  const QString& fgnText(int i) const { return line(i).fgntxt; }
  const QString& chnText(int i) const { return line(i).chntxt; }

  // The parallel text lists.
  QStringList fgnTexts() const;
  QStringList chnTexts() const;

  // Index of the first line with starttime + offset <= t < endtime + offset,
  // or -1 when no line holds t.
  int FindLineAtTime(std::int32_t t, std::int32_t offset) const;

  // The after-load steps: the no-Chinese flag and the trimmed sentences.
  void ComputeNoChineseText();
  void RebuildScriptSentences();

  QString currentScriptPath;
  int currentLine = 0;
  bool NoChineseText = false;
  ScriptSentences sentences;

 private:
  std::vector<ScriptLine> lines_;
  std::uint64_t revision_ = 0;
};

}  // namespace qm
