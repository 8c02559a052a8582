/*
 * Turns a PlayScript's lines into paragraphs for export. Each line's English and Chinese texts
 * pass through DocumentText and are added to the open paragraph with single spaces. The paragraph
 * closes when ClosesBefore says so, and always at the last line. The next line's English is read
 * one step ahead so that the closing rule can look at it. ExportScript pairs the paragraphs with
 * the script file's base name.
 */
#include "export/Paragraphs.h"

#include <QFileInfo>

#include "platform/TextCodec.h"
#include "script/PlayScript.h"

namespace qm {

namespace {

bool EndsWithAnyOf(const QString& text, QStringView endings) {
  // The isEmpty test comes first because back() on an empty QString is not allowed; endings is a
  // set of single characters, so "Hi." against ".!?" is true.
  return !text.isEmpty() && endings.contains(text.back());
}

bool StartsWithAnyOf(const QString& text, QStringView starts) {
  return !text.isEmpty() && starts.contains(text.front());
}

QString JoinedWithSpace(const QString& paragraph, const QString& text) {
  // Empty texts add no stray spaces: "" and "Hi" give "Hi", and "Hi" and "" stay "Hi".
  if (paragraph.isEmpty()) return text;
  if (text.isEmpty()) return paragraph;
  return paragraph + u' ' + text;
}

// Whether the paragraph, the current line appended, closes before next.
bool ClosesBefore(const QString& english, const QString& paragraph, const QString& next) {
  // A line ending in a sentence mark or a closing bracket ends the paragraph whatever its length.
  if (EndsWithAnyOf(english, u".!?\"*#$&})]@")) return true;
  const int paragraphBytes = Cp936Length(paragraph);
  // For example, a paragraph of 160 bytes followed by a line of 60 bytes that does not end a
  // sentence closes now, so two long runs are not merged.
  if (paragraphBytes > 150 && Cp936Length(next) > 50 && !EndsWithAnyOf(next, u".!?\"")) return true;
  if (!next.isEmpty() && next.front() >= u'A' && next.front() <= u'Z' && paragraphBytes > 100) return true;
  // A next line opening with a marker starts a new paragraph at any length; an empty next line
  // never does.
  return StartsWithAnyOf(next, u"*#$&!([{?-@");
}

}  // namespace

QString DocumentText(const QString& text) {
  QString cleaned = text;
  cleaned.remove(QStringLiteral("\\N"));
  cleaned.replace(u'\r', u' ');
  cleaned.replace(u'\n', u' ');
  return cleaned.trimmed();
}

QList<Paragraph> JoinParagraphs(const PlayScript& script) {
  QList<Paragraph> paragraphs;
  Paragraph current;
  bool open = false;
  // The first English text is read before the loop; each pass then reads line i+1, which becomes
  // the current line on the following pass.
  QString nextEnglish = script.count() > 0 ? DocumentText(script.fgnText(0)) : QString();
  for (int i = 0; i < script.count(); ++i) {
    const QString english = nextEnglish;
    const QString chinese = DocumentText(script.chnText(i));
    const bool last = i + 1 == script.count();
    nextEnglish = last ? QString() : DocumentText(script.fgnText(i + 1));
    if (!open) {
      current = Paragraph{};
      // A paragraph takes the start time of its first line only.
      current.start = script.starttime(i);
      open = true;
    }
    current.english = JoinedWithSpace(current.english, english);
    current.chinese = JoinedWithSpace(current.chinese, chinese);
    // The last line always closes, so no open paragraph is left out of the result.
    if (last || ClosesBefore(english, current.english, nextEnglish)) {
      paragraphs.append(std::move(current));
      open = false;
    }
  }
  return paragraphs;
}

ExportedScript ExportScript(const PlayScript& script) {
  // completeBaseName drops the folder and only the last suffix: "lesson.en.srt" gives "lesson.en".
  return {QFileInfo(script.currentScriptPath).completeBaseName(), JoinParagraphs(script)};
}

}  // namespace qm
