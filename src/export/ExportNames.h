#pragma once
// Names and texts that leave the program in an exported document: the
// output file names made from lesson names, and the escaping of every text
// that a lesson, a store or the pupil put into a page.

#include <QString>

namespace qm {

// The text as HTML element content or a quoted attribute value: & < > " and '
// become entities, so a lesson line can never open a tag or end an attribute.
QString HtmlEscape(QStringView text);

// A file name made from a lesson name: no folder separators ("/", "\"), no
// control characters and none of the characters other systems forbid in a
// name (: * ? " < > |), each of them becoming "_"; Chinese and every other
// character kept. Surrounding spaces and dots go, so the name is never "..",
// hidden or empty ("未命名" then), and it is cut to fit the file system's
// 255 bytes with room for the export's suffix.
QString SafeFileName(const QString& name);

// The export's output name of a source file: its file name without folder
// and extension, every space replaced by ".", made safe, then suffix
// (".EngChn.txt", ".mp3", ...).
QString ExportOutputName(const QString& sourcePath, const QString& suffix);

// The time label of a paragraph or a player page line: "[HH:MM:SS]".
QString ExportTimeLabel(int ms);

}  // namespace qm
