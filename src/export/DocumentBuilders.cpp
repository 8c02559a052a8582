/*
 * Builds the export documents as text: the plain-text dialogue, the HTML page that is printed to
 * PDF, and the player page filled in from a template. Every piece of text placed in HTML goes
 * through HtmlEscape. The Write functions pass their bytes to WriteFileAtomically; the text file
 * is written as CRLF lines in UTF-8 with a byte-order mark.
 */
#include "export/DocumentBuilders.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <set>

#include "export/ExportNames.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/SubtitleWriters.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

QString BannerStars() { return QString(49, u'*'); }

// The English of the plain-text file: one space where there were several,
// the full-width comma, colon and semicolon as their ASCII forms.
QString TxtEnglish(QString english) {
  // Example: "Hi，  Tom" becomes "Hi,  Tom" and then "Hi, Tom". Only spaces collapse; tabs and
  // other white space stay.
  english.replace(u'，', u',').replace(u'：', u':').replace(u'；', u';');
  QString collapsed;
  collapsed.reserve(english.size());
  for (const QChar c : english) {
    if (c == u' ' && collapsed.endsWith(u' ')) continue;
    collapsed += c;
  }
  return collapsed;
}

// The English paragraph of the annotated form: each noted word in maroon,
// the other words in dark blue.
QString ColouredEnglish(const Paragraph& paragraph) {
  // Noted words are lower-cased, so matching ignores case.
  std::set<QString> noted;
  for (const WordNote& note : paragraph.notes) noted.insert(note.word.toLower());
  // A word starts with a letter and goes on with letters or apostrophes, so "don't" is one word.
  // Digits and hyphens fall between words.
  static const QRegularExpression word(u"[A-Za-z][A-Za-z']*"_s);
  QString html;
  qsizetype copied = 0;
  for (auto it = word.globalMatch(paragraph.english); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // The text between two words is escaped and left uncoloured.
    html += HtmlEscape(QStringView(paragraph.english).mid(copied, match.capturedStart() - copied));
    const bool isNoted = noted.count(match.captured().toLower()) > 0;
    html += (isNoted ? u"<font color=\"maroon\">"_s : u"<font color=\"darkblue\">"_s) + HtmlEscape(match.captured()) +
            u"</font>"_s;
    copied = match.capturedEnd();
  }
  html += HtmlEscape(QStringView(paragraph.english).mid(copied));
  return html;
}

QString NotesHtml(const std::vector<WordNote>& notes) {
  QStringList lines;
  for (const WordNote& note : notes) {
    QString line = HtmlEscape(note.word);
    // Each note line is "word [phonetic] meaning", with any empty part left out.
    if (!note.phonetic.isEmpty()) line += u" ["_s + HtmlEscape(note.phonetic) + u']';
    if (!note.meaning.isEmpty()) line += u' ' + HtmlEscape(note.meaning);
    lines.append(line);
  }
  return lines.join(u"<br>"_s);
}

// The English of a player page line: escaped, with every apostrophe as \'.
QString PlayerEnglish(const QString& text) {
  QString html = HtmlEscape(DocumentText(text));
  // Each &#39; in the escaped text becomes \'.
  html.replace(u"&#39;"_s, u"\\'"_s);
  return html;
}

}  // namespace

QString PageBanner(const QString& publisherAddress) {
  QString brand = u"启明软件"_s;
  // Example: with the address "x" the banner reads "本文档由[启明软件(x)]生成导出".
  if (!publisherAddress.isEmpty()) brand += u'(' + publisherAddress + u')';
  return BannerStars() + u'\n' + u"本文档由["_s + brand + u"]生成导出\n"_s + BannerStars() + u'\n';
}

QString BuildTxtDialogue(const QList<ExportedScript>& scripts, bool bilingual, const QString& fileName,
                         const ExportStamp& stamp) {
  QString text = StarLine();
  text += u"文件名称："_s + fileName + u'\n';
  text += CreatorLine(stamp.publisherAddress);
  text += u"创建时间："_s + stamp.createdAt.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u'\n';
  text += StarLine();
  int written = 0;
  int total = 0;
  // Paragraphs are counted across every script first, so that no banner follows the last
  // paragraph.
  for (const ExportedScript& script : scripts) total += int(script.paragraphs.size());
  for (const ExportedScript& script : scripts) {
    // Titles are written only when there is more than one script.
    if (scripts.size() > 1) text += u'\n' + script.title + u'\n';
    text += u'\n';
    int number = 0;
    for (const Paragraph& paragraph : script.paragraphs) {
      const QString prefix = QString::number(++number) + u'.';
      text += prefix + ExportTimeLabel(paragraph.start) + u' ' + TxtEnglish(paragraph.english) + u'\n';
      // The Chinese line is indented by the width of the number prefix; for example "12." gives
      // three spaces.
      if (bilingual && !paragraph.chinese.isEmpty()) text += QString(prefix.size(), u' ') + paragraph.chinese + u'\n';
      ++written;
      // A banner follows every kBannerEvery paragraphs, counted across all scripts.
      if (written % kBannerEvery == 0 && written < total) text += u'\n' + PageBanner(stamp.publisherAddress) + u'\n';
    }
  }
  text += u'\n' + StarLine() + UsageWarning() + StarLine();
  return text;
}

QByteArray TxtFileBytes(const QString& text) {
  QString crlf = text;
  crlf.replace(u"\n"_s, u"\r\n"_s);
  // The byte-order mark is followed by the text with every \n turned into \r\n.
  return QByteArrayLiteral("\xEF\xBB\xBF") + crlf.toUtf8();
}

QString BuildPdfSource(const QList<ExportedScript>& scripts, const PdfSourceOptions& options) {
  QStringList titles;
  for (const ExportedScript& script : scripts) titles.append(script.title);
  const QString title = HtmlEscape(titles.join(u" / "_s));
  const QString address = HtmlEscape(options.publisherAddress);
  const bool twoColumns = !options.englishOnly;

  QString html;
  html += u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"_s;
  html += u"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"_s;
  html += u" <head>\n"_s;
  html += u"  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n"_s;
  html += u"  <title>\n"_s + title + u"\n  </title>\n"_s;
  if (options.annotated) {
    html += u"  <meta name=\"keywords\" content=\""_s + title + u"\"/>\n"_s;
    html += u"  <meta name=\"description\" content=\""_s + title + u"\"/>\n"_s;
  }
  html += u"  <link href=\"./style-PDF.css\" type=\"text/css\" rel=\"stylesheet\"/>\n"_s;
  html += u"  <link rel=\"shortcut icon\" href=\"/logo16.ico\"/>\n"_s;
  html += u" </head>\n"_s;
  html += u"  <body>\n  <div id=\"main\">\n   <div class=\"pagelist\">\n    <div class=\"movielist\">\n"_s;
  html += u"     <table width=\"100%\" border=\"0\">\n      <tbody>\n"_s;
  // English-only and annotated pages get a wide first column; bilingual pages split the width 55
  // to 45.
  if (options.englishOnly || options.annotated)
    html += u"       <tr><th width=\"90%\"></th><th width=\"10%\"></th></tr>\n"_s;
  else
    html += u"       <tr><th width=\"55%\"></th><th width=\"45%\"></th></tr>\n"_s;

  bool brandWritten = false;
  for (const ExportedScript& script : scripts) {
    html += u"       <tr><td class=\"wordphase\" colspan=\"2\"><font color=\"darkblue\"><b><h3>"_s +
            HtmlEscape(script.title) + u"</h3></b></font></td></tr>\n"_s;
    // The brand row comes only once, after the first script's title.
    if (!brandWritten) {
      brandWritten = true;
      // The address is both the link target and the shown text; with no address the left cell is
      // empty and no link is made.
      const QString link = address.isEmpty() ? QString() : u"<a href=\""_s + address + u"\">"_s;
      const QString linkEnd = address.isEmpty() ? QString() : u"</a>"_s;
      html += u"       <tr><td>"_s + link + u"<b><font color=\"darkgreen\">"_s + address + u"</font></b>"_s + linkEnd +
              u"</td><td>"_s + link + u"<b><font color=\"darkgreen\">启明软件</font></b>"_s + linkEnd +
              u"</td></tr>\n"_s;
    }
    for (const Paragraph& paragraph : script.paragraphs) {
      QString english = options.annotated ? ColouredEnglish(paragraph) : HtmlEscape(paragraph.english);
      if (options.annotated && !paragraph.notes.empty())
        english += u"<div class=\"wordphase\">"_s + NotesHtml(paragraph.notes) + u"</div>"_s;
      html += u"       <tr><td class=\"eng\">"_s + ExportTimeLabel(paragraph.start) + u' ' + english + u"</td>"_s;
      if (twoColumns) html += u"<td class=\"chn\">"_s + HtmlEscape(paragraph.chinese) + u"</td>"_s;
      html += u"</tr>\n"_s;
    }
  }
  html += u"      </tbody>\n     </table>\n    </div>\n   </div>\n  </div>\n"_s;
  // The warning's outer white space is trimmed, and its inner line breaks become <br>.
  QString warning = HtmlEscape(UsageWarning().trimmed());
  warning.replace(u'\n', u"<br>"_s);
  html += u"  <p><b><font color=\"maroon\">"_s + warning + u"</font></b></p>\n"_s;
  html += u"  </body>\n</html>\n"_s;
  return html;
}

QStringList BuildPlayerPage(const QStringList& templateLines, const PlayScript& script,
                            const PlayerPageOptions& options) {
  const QString fileName = QFileInfo(options.mp3Path).fileName();
  // The page and the MP3 sit side by side: the audio's source is the file
  // name as a relative address.
  const QString source = QString::fromUtf8(QUrl::toPercentEncoding(fileName));
  QStringList page;
  page.reserve(templateLines.size() + 2 * script.count());
  for (QString line : templateLines) {
    // A template line holding this marker is replaced as a whole by one click handler per script
    // line. setTime gets whole seconds, with a negative start clamped to 0; for example, 65400 ms
    // gives 65.
    if (line.contains(u"TempScriptEventArr"_s)) {
      for (int i = 0; i < script.count(); ++i) {
        page.append(u"document.getElementById(\"pos%1\").addEventListener(\"click\",function(){setTime(%2);},false);"_s
                        .arg(i + 1)
                        .arg(qMax(0, script.starttime(i)) / 1000));
      }
      continue;
    }
    // The marker line becomes one linked entry per script line, with the Chinese below unless the
    // page is English-only.
    if (line.contains(u"TempLrcScriptArr"_s)) {
      for (int i = 0; i < script.count(); ++i) {
        QString entry = ExportTimeLabel(script.starttime(i)) + u"<a href=\"javascript:;\" id=\"pos"_s +
                        QString::number(i + 1) + u"\">"_s + PlayerEnglish(script.fgnText(i));
        const QString chinese = DocumentText(script.chnText(i));
        if (!options.englishOnly) entry += u"<br>"_s + HtmlEscape(chinese);
        entry += u"</a><br>"_s;
        // lineNotes may be shorter than the script, so its index is checked first.
        if (i < options.lineNotes.size() && !options.lineNotes[i].empty())
          entry += u"<div class=\"wordphase\">"_s + NotesHtml(options.lineNotes[i]) + u"</div><br>"_s;
        page.append(entry);
      }
      continue;
    }
    // Every other line is kept, with its placeholders replaced.
    line.replace(u"tempHtmlTitle"_s, HtmlEscape(options.title));
    line.replace(u"TempMediaFileName"_s, source);
    line.replace(u"tempMediaFilePath"_s, HtmlEscape(options.mp3Path));
    page.append(line);
  }
  return page;
}

QString PlayerPagePath(const QString& mp3Path, bool englishOnly) {
  QString base = mp3Path;
  // Example: "a.MP3" gives "a.EngChn.html". A path without ".mp3" keeps its whole name and gets
  // the suffix added.
  if (base.endsWith(u".mp3"_s, Qt::CaseInsensitive)) base.chop(4);
  return base + (englishOnly ? u".Eng.html"_s : u".EngChn.html"_s);
}

bool WriteTxtDialogue(const QString& path, const QString& text) { return WriteFileAtomically(path, TxtFileBytes(text)); }

bool WriteHtmlDocument(const QString& path, const QString& html) { return WriteFileAtomically(path, html.toUtf8()); }

bool WritePlayerPage(const QString& templatePath, const QString& pagePath, const PlayScript& script,
                     const PlayerPageOptions& options) {
  QFile file(templatePath);
  // A template that cannot be opened gives false and writes nothing.
  if (!file.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(file.readAll());
  text.remove(u'\r');
  // Carriage returns are stripped and one trailing newline is dropped, so the split makes no empty
  // last line; the page is then joined with CRLF and ends with one CRLF.
  if (text.endsWith(u'\n')) text.chop(1);
  const QStringList page = BuildPlayerPage(text.split(u'\n'), script, options);
  return WriteFileAtomically(pagePath, (page.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
}

}  // namespace qm
