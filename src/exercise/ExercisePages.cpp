/*
 * Builds the shared pieces of the exercise pages: the page skeleton, escaped page text, file paths
 * taken from the AppPaths patterns, the special link addresses a page sends back, and a JavaScript
 * line that swaps a picture. Page paths come from putting a page number in place of "TempNo" in a
 * pattern. Numbers are limited to 1 to 1000, so a number outside that range gives an empty path,
 * which WritePage refuses. Links are recognised by fixed prefixes and their arguments are
 * percent-decoded, while LinkNumber accepts only plain digit strings. PrepareTestFolder copies the
 * pictures the test pages reference so that they sit beside those pages.
 */
#include "exercise/ExercisePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "app/AppPaths.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm {
namespace {

// Upper bound for the numbers TestPagePath and GamePagePath accept; a larger number gives an empty
// path.
constexpr int kMaxPageNumber = 1000;

// The three link prefixes ParsePageLink recognises; PlayAudioAddress also builds its addresses on
// kAudioPrefix.
const QString kHanZiPrefix = QStringLiteral("clickhanzi:");
const QString kAnswerPrefix = QStringLiteral("clickanswer:");
const QString kAudioPrefix = QStringLiteral("playaudio:");

// A JavaScript string literal in single quotes that holds the text as it is.
QString ScriptString(const QString& text) {
  QString literal = QStringLiteral("'");
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // A backslash or either quote gets a backslash in front, so it's becomes 'it\'s' and the
    // literal cannot close early.
    if (u == u'\\' || u == u'\'' || u == u'"') {
      literal += u'\\';
      literal += c;
    } else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == u'<' || u == u'>') {
      literal += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    } else {
      literal += c;
    }
  }
  return literal + u'\'';
}

}  // namespace

QString PageHead(PageKind kind) {
  // The nested conditional gives 3 for any kind other than Game or TestQuestion; nothing else in
  // the skeleton depends on the kind.
  const int spaces = kind == PageKind::Game ? 4 : kind == PageKind::TestQuestion ? 2 : 3;
  return QStringLiteral("<html>\n<head>\n"
                        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2314\"/>\n"
                        "<style type =\"text/css\">*{margin:0; padding:0; }</style>\n"
                        "</head >\n") +
         QStringLiteral("<body bgcolor=\"#CFCFCF\"") + QString(spaces, u' ') +
         QStringLiteral("oncontextmenu=self.event.returnValue=false > \n");
}

QString PageEnd() { return QStringLiteral("</body>\n</html>\n"); }

// toHtmlEscaped turns &, <, > and the double quote into entities but leaves the apostrophe, so
// that is replaced afterwards, e.g. Tom's <b> becomes Tom&#39;s &lt;b&gt;.
QString PageText(const QString& text) { return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;")); }

QString TestFolder(const AppPaths& paths) {
  // absolutePath drops the file name from the pattern and keeps only the folder the test pages are
  // written to.
  return QFileInfo(paths.testQuestionPagePattern).absolutePath() + u'/';
}

QString TestPagePath(const AppPaths& paths, int number, bool answer) {
  if (number < 1 || number > kMaxPageNumber) return QString();
  QString path = paths.testQuestionPagePattern;
  // replace swaps every "TempNo" in the copy of the pattern, so number 12 gives TestQst12.html.
  path.replace(QStringLiteral("TempNo"), QString::number(number));
  // Every ".html" in the path is replaced, which puts the answer page beside its question page
  // with "Answer" before the extension.
  if (answer) path.replace(QStringLiteral(".html"), QStringLiteral("Answer.html"));
  return path;
}

QString GamePagePath(const AppPaths& paths, int number) {
  if (number < 1 || number > kMaxPageNumber) return QString();
  // The pattern is copied first because replace works in place and would otherwise change the
  // AppPaths value.
  return QString(paths.gamePagePattern).replace(QStringLiteral("TempNo"), QString::number(number));
}

bool PrepareTestFolder(const AppPaths& paths) {
  // Fourteen pictures: the two plain ones, plus the black, green and red markers 1 to 4, each in
  // the subfolder named after its colour.
  QStringList names = {QStringLiteral("BlankGray.png"), QStringLiteral("Audio.png")};
  for (const char* colour : {"black", "green", "red"})
    for (int n = 1; n <= 4; ++n) names << QStringLiteral("%1/%2.png").arg(QLatin1String(colour)).arg(n);
  const QString written = TestFolder(paths);
  const QString delivered = paths.programFolder + QStringLiteral("AppData/Resource/Test/");
  bool ok = true;
  for (const QString& name : names) {
    const QString target = written + name;
    // A picture already in place is kept. A picture the program folder lacks is skipped and does
    // not count as a failure.
    if (QFileInfo::exists(target) || !QFileInfo::exists(delivered + name)) continue;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Once any copy fails, ok stays false, but the loop still tries the remaining pictures.
    ok = QFile::copy(delivered + name, target) && ok;
  }
  return ok;
}

std::optional<PageLink> ParsePageLink(const QString& address) {
  // Built once on the first call; it points at the file-scope prefix constants.
  static const std::pair<const QString*, PageLink::Kind> prefixes[] = {
      {&kHanZiPrefix, PageLink::ClickHanZi}, {&kAnswerPrefix, PageLink::ClickAnswer}, {&kAudioPrefix, PageLink::PlayAudio}};
  for (const auto& [prefix, kind] : prefixes) {
    if (!address.startsWith(*prefix)) continue;
    // The browser hands over the address percent-encoded.
    const QString argument = QUrl::fromPercentEncoding(address.mid(prefix->size()).toUtf8()).trimmed();
    return PageLink{kind, argument};
  }
  return std::nullopt;
}

std::optional<int> LinkNumber(const QString& argument, int lowest, int highest) {
  // Arguments longer than six characters are refused before toInt, so the parsed value stays far
  // inside the int range.
  if (argument.isEmpty() || argument.size() > 6) return std::nullopt;
  for (const QChar c : argument)
    if (c < u'0' || c > u'9') return std::nullopt;
  const int number = argument.toInt();
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

QString PlayAudioAddress(const QString& word) {
  // toPercentEncoding keeps only unreserved ASCII characters, so the result fits Latin-1 and holds
  // no quote.
  return kAudioPrefix + QString::fromLatin1(QUrl::toPercentEncoding(word));
}

QString SwapImageScript(const QString& id, const QString& path) {
  // Both arguments go through ScriptString, e.g. id 3 and path .//green//3.png give
  // getElementById('3').src = './/green//3.png'; void(0) makes the expression yield no value to
  // navigate to.
  return QStringLiteral("javascript:document.getElementById(%1).src = %2; void(0);")
      .arg(ScriptString(id), ScriptString(path));
}

// These paths are relative to the shown page's folder, where PrepareTestFolder put the coloured
// markers.
QString GreenMarker(int option) { return QStringLiteral(".//green//%1.png").arg(option); }
QString RedMarker(int option) { return QStringLiteral(".//red//%1.png").arg(option); }
QString BlackMarker(int option) { return QStringLiteral(".//black//%1.png").arg(option); }

bool WritePage(const QString& path, const QString& text) {
  // An empty path, which the path functions return for an out-of-range number, writes nothing.
  if (path.isEmpty()) return false;
  QString lines = text;
  // Newlines become CRLF before the text is encoded to code page 936.
  lines.replace(u'\n', QStringLiteral("\r\n"));
  return WriteWholeFile(path, Cp936Encode(lines));
}

}  // namespace qm
