#pragma once
// The two converters the exports need and do not contain: ffmpeg makes MP3
// audio, wkhtmltopdf prints HTML to PDF. Each is taken from the program's
// tool folder when it is there (AppData/Tools/ffmpeg, AppData/Tools/
// wkhtmltopdf), else from PATH, and started with an argument list, never
// through a shell, so no file name is ever read as a command.

#include <QString>
#include <QStringList>

namespace qm {

// The converter to run: toolPath when it is an executable file, else the
// program of that file name found on PATH; empty when there is none.
QString FindConverter(const QString& toolPath);

// ffmpeg: the medium's sound as 22.05 kHz stereo MP3 at 128 kbit/s.
QStringList Mp3Arguments(const QString& source, const QString& output);

// wkhtmltopdf: A4 with the program's margins, the section in the header and
// the publisher and page numbers in the footer (a build of the printer
// without them ignores those options and says so). The page's stylesheet is
// a file beside it, which the printer reads only when local files are
// allowed.
QStringList PdfArguments(const QString& html, const QString& output, const QString& publisherAddress);

// The publisher footer: "启明软件-" and the address (the brand alone
// without one).
QString PdfFooterText(const QString& publisherAddress);

}  // namespace qm
