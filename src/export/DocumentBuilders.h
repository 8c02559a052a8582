#pragma once
// The exported documents of a lesson: the plain-text dialogue file, the
// XHTML source that the PDF printer prints, and the HTML player page that
// plays the exported MP3 and jumps to a line when it is clicked. Builders
// are pure: texts in, text out; the writers put the text on disk through a
// temporary file, so a failed write never leaves half a document under the
// final name.
//
// Every text that comes from a lesson, a store or the pupil (titles, lines,
// notes, file names and paths) is escaped in the HTML documents.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "export/Paragraphs.h"

namespace qm {

class PlayScript;

// What every exported document says about where it came from.
struct ExportStamp {
  QString publisherAddress;  // the makers' web address; empty leaves it out
  QDateTime createdAt;       // local time of the export
};

// "本文档由[启明软件(address)]生成导出" between two lines of 49 "*".
QString PageBanner(const QString& publisherAddress);

// The plain-text dialogue file: header (file name, creator, time), numbered
// paragraphs with their time labels, the Chinese under its English paragraph
// when bilingual, the page banner after every kBannerEvery paragraphs, and
// the usage warning. Several scripts (the combined file) follow each other,
// each under its title. Lines end with "\n".
inline constexpr int kBannerEvery = 20;
QString BuildTxtDialogue(const QList<ExportedScript>& scripts, bool bilingual, const QString& fileName,
                         const ExportStamp& stamp);

// The plain-text file's bytes on disk: UTF-8 with its mark and CRLF line
// ends, which the desktop's editors and the pupil's Windows computer both
// open as Chinese text.
QByteArray TxtFileBytes(const QString& text);

struct PdfSourceOptions {
  bool englishOnly = false;
  bool annotated = false;  // the paragraphs' word notes shown, their words coloured
  QString publisherAddress;
};

// The XHTML document the PDF printer prints: one table, a title row per
// script, the brand row, one row per paragraph. UTF-8 text.
QString BuildPdfSource(const QList<ExportedScript>& scripts, const PdfSourceOptions& options);

struct PlayerPageOptions {
  QString title;    // the lesson's title
  QString mp3Path;  // the exported MP3; the page sits next to it
  bool englishOnly = false;
  // Per script line (same index), the notes shown under it; may be shorter.
  QList<std::vector<WordNote>> lineNotes;
};

// The player page from the template's lines: the placeholder lines filled,
// every other line copied unchanged.
QStringList BuildPlayerPage(const QStringList& templateLines, const PlayScript& script,
                            const PlayerPageOptions& options);

// The name of the player page of an exported MP3: its path with ".mp3"
// replaced by ".EngChn.html" or ".Eng.html".
QString PlayerPagePath(const QString& mp3Path, bool englishOnly);

// Writers: the text as UTF-8 (the plain-text file as TxtFileBytes), through a
// temporary file and a rename. False when the file cannot be written.
bool WriteTxtDialogue(const QString& path, const QString& text);
bool WriteHtmlDocument(const QString& path, const QString& html);
// Reads the template (UTF-8) and writes the page; false when the template
// cannot be read or the page cannot be written.
bool WritePlayerPage(const QString& templatePath, const QString& pagePath, const PlayScript& script,
                     const PlayerPageOptions& options);

}  // namespace qm
