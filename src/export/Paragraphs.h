#pragma once
// The paragraphs of an exported lesson text: consecutive script lines joined
// until a line ends a sentence, the paragraph grows long before a long line,
// or the next line plainly starts something new.

#include <QList>
#include <QString>

#include <vector>

namespace qm {

class PlayScript;

// A note on one word of a paragraph, from the lexicon.
struct WordNote {
  QString word;
  QString phonetic;
  QString meaning;
};

struct Paragraph {
  int start = 0;    // ms, the start of its first line
  QString english;  // the lines' English texts joined by spaces
  QString chinese;  // the non-empty Chinese texts joined by spaces
  std::vector<WordNote> notes;  // annotated exports only
};

// One lesson as the documents show it.
struct ExportedScript {
  QString title;  // the file name of the script without folder and extension
  QList<Paragraph> paragraphs;
};

// A line's text as documents take it: trimmed, without "\N" breaks (and
// without line feeds a reader may have kept).
QString DocumentText(const QString& text);

QList<Paragraph> JoinParagraphs(const PlayScript& script);

// The script read into paragraphs, titled after its file (currentScriptPath).
ExportedScript ExportScript(const PlayScript& script);

}  // namespace qm
