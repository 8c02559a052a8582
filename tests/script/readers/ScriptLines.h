#pragma once
// Helpers shared by the reader tests: a play script flattened to comparable
// lines, and readable failure messages for Qt strings.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "TestProgramFolder.h"
#include "script/PlayScript.h"
#include "script/ScriptLoader.h"


namespace qm::test {

// One line of a play script as a test expects it.
struct Line {
  int start = 0;
  int end = 0;
  QString fgn;
  QString chn;
  bool operator==(const Line&) const = default;
};

inline void PrintTo(const Line& line, std::ostream* os) {
  *os << "{" << line.start << ", " << line.end << ", \"" << line.fgn.toStdString() << "\", \""
      << line.chn.toStdString() << "\"}";
}

// The script's lines in order. Also checks the bookkeeping every reader
// shares: each line numbers itself and carries no text-view positions.
inline std::vector<Line> LinesOf(const PlayScript& script) {
  std::vector<Line> out;
  for (int i = 0; i < script.count(); ++i) {
    const ScriptLine& l = script.line(i);
    EXPECT_EQ(l.linecnt, i);
    EXPECT_EQ(l.fgnstartpos, 0);
    EXPECT_EQ(l.fgntxtlen, 0);
    EXPECT_EQ(l.chnstartpos, 0);
    EXPECT_EQ(l.chntxtlen, 0);
    out.push_back({l.starttime, l.endtime, l.fgntxt, l.chntxt});
  }
  return out;
}

// The real common-character list, read once for the text-rule tests.
inline const CommonHanZiList& SharedHanZi() {
  static const TestProgramFolder folder;
  return folder.commonHanZi();
}

// Joins text lines with the given line end, one after every line.
inline QString JoinLines(const QStringList& lines, const QString& eol = QStringLiteral("\n")) {
  QString out;
  for (const QString& l : lines) out += l + eol;
  return out;
}

// An SRT time "HH:MM:SS,mmm".
inline QString SrtTime(int ms) {
  return QStringLiteral("%1:%2:%3,%4")
      .arg(ms / 3600000, 2, 10, QChar(u'0'))
      .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
      .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
      .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// One SRT block: number, time line, text lines and the blank line after it.
inline QStringList SrtBlock(int number, int start, int end, const QStringList& text) {
  QStringList block{QString::number(number), SrtTime(start) + QStringLiteral(" --> ") + SrtTime(end)};
  block += text;
  block.append(QString());
  return block;
}

// An ASS time "H:MM:SS.CC".
inline QString AssTime(int ms) {
  return QStringLiteral("%1:%2:%3.%4")
      .arg(ms / 3600000)
      .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
      .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
      .arg(ms / 10 % 100, 2, 10, QChar(u'0'));
}

// An event line as subtitle editors write it.
inline QString AssEvent(int start, int end, const QString& text, const QString& style = QStringLiteral("Default"),
                        int layer = 0) {
  return QStringLiteral("Dialogue: %1,%2,%3,%4,,0000,0000,0000,,%5")
      .arg(layer)
      .arg(AssTime(start), AssTime(end), style, text);
}

// The head of an ASS file up to its event format line.
inline QStringList AssHeader() {
  return {QStringLiteral("[Script Info]"), QStringLiteral("ScriptType: v4.00+"), QString(),
          QStringLiteral("[V4+ Styles]"),
          QStringLiteral("Format: Name, Fontname, Fontsize"), QStringLiteral("Style: Default,Arial,20"), QString(),
          QStringLiteral("[Events]"),
          QStringLiteral("Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text")};
}

// Writes the bytes as a file of the folder and loads it as the play script,
// the way the media library does.
inline void LoadInto(PlayScript& script, const TestProgramFolder& folder, const QString& name,
                     const QByteArray& bytes) {
  script.currentScriptPath = folder.write(name, bytes);
  LoadPlayScript(script, folder.env());
}

inline PlayScript LoadFile(const TestProgramFolder& folder, const QString& name, const QByteArray& bytes) {
  PlayScript script;
  LoadInto(script, folder, name, bytes);
  return script;
}

}  // namespace qm::test
