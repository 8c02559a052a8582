#pragma once
// The fixed files of the program folder: the empty subtitle, the blank
// exercise page, the player page template and the PDF stylesheet of the
// exports, the media library's configuration, the makers' settings
// (config.ini) and the default pupil settings (UI.data). The user guide is
// HelpGuide's.

#include <QByteArray>
#include <QString>

namespace qm::databuild {

QByteArray BlankAss();          // UTF-8, CRLF: the header, one style, no events
QByteArray GrayBlankPage();     // an empty page in the exercise pages' grey
QByteArray MediaPlayerPage();   // HtmlForMedia.html with its placeholders
QByteArray PdfStyleSheet();     // style-PDF.css
QByteArray PlayerConfig();      // Player.cfg
QByteArray ProgramConfigFile(); // config.ini: every key with its default

// Writes the files above, the fixed pictures and, when the folder has none
// yet, the default UI.data (a pupil's own settings are never replaced).
bool WriteFixedFiles(const QString& programFolder);

}  // namespace qm::databuild
