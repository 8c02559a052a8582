#pragma once
// Subtitle files written from the play script: the three files the lesson
// player shows over the video (bilingual, English, Chinese), the pupil's own
// ".mysub" file next to the medium, and the LRC companion of an MP3 export.
//
// Every ASS file here has one style, "Default", and takes its lines in order
// from the play script with the pupil's subtitle offset added to each time.
// The player's files are UTF-8; the ".mysub" and LRC files are in the
// program's code page. Line ends are CRLF throughout.
//
// Times that the offset pushes below zero are written as zero: a line that
// starts before the medium shows from its beginning, and one that ends
// before it is never shown.
//
// The annotated file (MediaBothME.ass, AppPaths::mediaBothMeAss) keeps its
// one fixed name; its vocabulary comes from the caller.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace qm {

class PlayScript;
class TextChannel;

// "H:MM:SS.CC", centiseconds cut, not rounded. Negative times give 0:00:00.00.
QString FormatAssTime(std::int64_t ms);

// "[MM:SS.CC]" (minutes may take more digits). Negative times give [00:00.00].
QString FormatLrcTime(std::int64_t ms);

// The "Default" style line of the player's files, without its line end: the
// colour by name ("White", "Pink", ...; any other name gives gold yellow) and
// the font size. A size that is not a positive number gives 20, so a first
// start without settings does not write invisible subtitles.
QString AssStyleLine(const QString& colourName, const QString& fontSize);

// The look of the player's files: the pupil's settings as stored.
struct ProgramSubtitleStyle {
  QString languageOrder;  // "engchn" puts English on top; anything else Chinese
  QString fontSize;       // a decimal text such as "20"
  QString colourName;
};

// The three files the lesson player can be given.
struct ProgramSubtitleFiles {
  QString both;
  QString eng;
  QString chn;

  // The file for the player's subtitle choice: 25 bilingual, 26 English,
  // 27 Chinese; empty for any other choice (a track of the medium).
  QString forChoice(int subtitleChoice) const;
};

// Writes the player's files under new numbered names on every call (Both1.ass,
// Eng1.ass, Chn1.ass, then Both2.ass, ...), next to the base names it is
// given (AppPaths::scriptBothAss and its two siblings), so a player never
// sees a file change under it. One instance lives as long as the program.
//
// Old files do not pile up: the files of the call before the last stay (the
// player may not have loaded the newest yet and may still read the previous
// ones), older ones this writer made are deleted. The temporary folder is
// emptied at exit anyway.
class ProgramSubtitleWriter {
 public:
  explicit ProgramSubtitleWriter(ProgramSubtitleFiles baseNames);

  // Writes the three files from the script. A file that cannot be written
  // is skipped, the others are still written; its current path becomes
  // empty so the player is never handed a missing or stale file. True when
  // all three were written.
  bool WriteProgramSubtitles(const PlayScript& script, const ProgramSubtitleStyle& style, std::int32_t offset);

  // The files of the last call (empty paths before the first).
  const ProgramSubtitleFiles& current() const { return current_; }

  // The number of calls so far; the last files carry this number.
  int callCount() const { return calls_; }

 private:
  void RemoveStaleFiles();

  ProgramSubtitleFiles base_;
  ProgramSubtitleFiles current_;
  ProgramSubtitleFiles previous_;  // kept on disk until the next call
  QStringList stale_;              // files of earlier calls still to delete
  int calls_ = 0;
};

// The annotated subtitles (AppPaths::mediaBothMeAss): the lesson's words of
// the pupil's vocabulary marked in each English line and explained under it.

// The tags that mark a word and a phrase (an entry with a space after its
// first character) and close either: the player's colours, or the PDF page's.
struct KeywordTags {
  QString word;
  QString phrase;
  QString close;
};
KeywordTags AssKeywordTags();
KeywordTags HtmlKeywordTags();

// The entries of candidateWords (in their order) that the lesson's English
// texts hold as whole words and that are longer than three characters.
// progress gets the percentage after each entry and returns false to cancel
// (the list found so far is returned).
QStringList BuildScriptVocabulary(const QStringList& englishTexts, const QStringList& candidateWords,
                                  const std::function<bool(int percent)>& progress = {});

// The line with each vocabulary entry it holds as a whole word marked, as
// spelled in the line; marked gets the entries marked, in the order their
// tags open.
QString MarkKeywords(const QString& line, const QStringList& vocabulary, const KeywordTags& tags,
                     QStringList* marked = nullptr);

// "entry:" in the entry's colour and its meaning, then a space; empty when
// the meaning is no more than one byte.
QString AnnotationEntry(const QString& entry, const QString& meaning);

// Writes the annotated file (UTF-8): the watermark events at the start and
// in the middle, and for each line its marked English, its Chinese and the
// notes of its marked entries. False when the file cannot be written.
bool WriteAnnotatedSubtitles(const QString& path, const PlayScript& script, std::int32_t offset,
                             const QStringList& vocabulary,
                             const std::function<QString(const QString& entry)>& lookupMeaning,
                             const QDateTime& now, const QString& publisherAddress);

// The medium's path with the extension of its file name replaced by
// ".mysub" (a file name without one gets ".mysub" added).
QString UserSubtitlePath(const QString& mediaPath);

// Saves the play script, offset applied, as the ".mysub" file of the medium,
// where the subtitle search prefers it to every other subtitle. The next load
// then starts again at offset 0 with the corrected times. Refuses, with a
// notice, when the script's file does not exist, no medium is open or the
// script has no lines; the file is replaced only by a complete new one.
// Notices go to channel (may be null). True when the file was written.
bool SaveUserSubtitles(const PlayScript& script, const QString& mediaPath, std::int32_t offset,
                       TextChannel* channel);

// What every exported document states about itself.
struct DocumentStamp {
  QString publisherAddress;  // the makers' web address; empty leaves it out
  QDateTime createdAt;       // local time of the export
};

// The fixed texts of exported documents, each with its line ends ("\n").
QString StarLine();
QString CreatorLine(const QString& publisherAddress);
QString UsageWarning();

// Writes the LRC companion of an MP3 export: a header naming the script's
// file and the time, one "[MM:SS.CC]English" line per script line at its
// stored start (no offset), and the footer. False when the file cannot be
// written.
bool WriteLrcFile(const QString& path, const PlayScript& script, const DocumentStamp& stamp);

}  // namespace qm
