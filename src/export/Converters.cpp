/*
 * Finds a converter program and builds the argument lists that ffmpeg and wkhtmltopdf are started
 * with.
 */
#include "export/Converters.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qm {

using namespace Qt::StringLiterals;

QString FindConverter(const QString& toolPath) {
  const QFileInfo tool(toolPath);
  // When toolPath is not an executable file, only its file name is searched on PATH, so
  // ".../Tools/ffmpeg" falls back to "ffmpeg". An empty path gives an empty result.
  if (!toolPath.isEmpty() && tool.isFile() && tool.isExecutable()) return tool.absoluteFilePath();
  const QString name = tool.fileName();
  if (name.isEmpty()) return {};
  return QStandardPaths::findExecutable(name);
}

QStringList Mp3Arguments(const QString& source, const QString& output) {
  // -y lets ffmpeg overwrite the temporary output without asking, and -vn drops any video stream.
  return {u"-y"_s, u"-i"_s, source, u"-vn"_s, u"-ar"_s, u"22050"_s, u"-acodec"_s, u"libmp3lame"_s,
          u"-ac"_s, u"2"_s, u"-ab"_s, u"128K"_s, u"-f"_s, u"mp3"_s, output};
}

QString PdfFooterText(const QString& publisherAddress) {
  // Example: for the address "x" the footer is "启明软件-x".
  return publisherAddress.isEmpty() ? u"启明软件"_s : u"启明软件-"_s + publisherAddress;
}

QStringList PdfArguments(const QString& html, const QString& output, const QString& publisherAddress) {
  return {u"--enable-local-file-access"_s,
          u"--encoding"_s, u"utf-8"_s,
          u"--page-size"_s, u"A4"_s,
          u"--margin-left"_s, u"8"_s,
          u"--margin-right"_s, u"8"_s,
          u"--margin-top"_s, u"6"_s,
          u"--margin-bottom"_s, u"6"_s,
          u"--header-font-size"_s, u"8"_s,
          u"--footer-font-size"_s, u"8"_s,
          u"--outline"_s,
          u"--header-center"_s, u"[section]"_s,
          u"--footer-left"_s, PdfFooterText(publisherAddress),
          u"--footer-center"_s, u"第[page]页/共[topage]页"_s,
          html, output};
}

}  // namespace qm
