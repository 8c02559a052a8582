#pragma once
// The lesson exports as the lesson menu and qmtool run them: which files a
// selection gives, what they are named, and the items the converters work
// through. One place, so that the window and the command line write the
// same documents under the same names.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "export/ConversionRunner.h"
#include "export/Paragraphs.h"
#include "script/ScriptEnvironment.h"

namespace qm {

class PlayScript;

// The vocabulary notes of an English paragraph. Called on a worker thread:
// it must bring its own store connections.
using WordAnnotator = std::function<std::vector<WordNote>(const QString& english)>;

// What the lexicon says of a word.
struct WordEntry {
  QString phonetic;
  QString meaning;
};
using WordLookup = std::function<WordEntry(const QString& word)>;

// The notes of a paragraph: each word of four letters or more, once, that
// the lexicon has a meaning for, in the paragraph's order (the short words
// a pupil knows are left out).
WordAnnotator AnnotatorOf(WordLookup lookup);

struct LessonExportSettings {
  QString outputFolder;      // without a trailing "/"
  QString publisherAddress;  // the makers' web address (config.ini's home page)
  QString playerTemplate;    // AppData/Common/HtmlForMedia.html
  QString pdfSourcePath;     // AppData/Common/pdfsh.html, style-PDF.css beside it
  // Where the export's own copies of subtitles go: tempFolder (with a
  // trailing "/") gets a private folder per job, so workers never share the
  // lesson page's converted file.
  ScriptEnvironment env;
  WordAnnotator annotate;  // the annotated PDF forms; empty gives no notes
};

enum class PdfForm { Bilingual, English, BilingualAnnotated, EnglishAnnotated };

// The suffixes of the exports' files.
QString TxtSuffix(bool bilingual, bool combined);
QString PdfSuffix(PdfForm form, bool combined);

// A lesson file as the exports take it: a subtitle or script file is its own
// script; a medium's script is the subtitle found for it. mediaPath is empty
// for a subtitle or script file.
struct LessonSource {
  QString path;        // the item the pupil chose; output names come from it
  QString scriptPath;  // empty when a medium has no subtitle
  QString mediaPath;
};
LessonSource ResolveLessonSource(const QString& path, const ScriptEnvironment& env);

// Loads the script of a file into script (titled after titleSource); false
// when it gives no lines. Uses a private copy of env's scratch paths.
bool LoadLessonScript(const QString& scriptPath, const QString& titleSource, const ScriptEnvironment& env,
                      PlayScript& script);

// A private scratch environment under env's temporary folder, unique in the
// program's run.
ScriptEnvironment PrivateEnvironment(const ScriptEnvironment& env);

// The plain-text export of the scripts of sources: one file each, or one
// combined file named after the first. Bilingual unless no script has
// Chinese. The written paths; empty with *error set when none could be read
// or a file could not be written.
QStringList ExportTxtFiles(const QStringList& sources, bool combined, const LessonExportSettings& settings,
                           QString* error);

// The printable HTML of the scripts of sources (what the PDF printer
// prints), notes from settings.annotate for the annotated forms.
bool WritePdfSource(const QStringList& sources, PdfForm form, const QString& htmlPath,
                    const LessonExportSettings& settings, const CancelFlag& cancel, QString* error);

// The converter items of a PDF export: one per source (its HTML written by
// the item's prepare step into settings.pdfSourcePath), or one for all.
QList<ConversionItem> PdfItems(const QStringList& sources, PdfForm form, bool combined,
                               const LessonExportSettings& settings);

// The companions of an exported MP3: the two player pages, the LRC and the
// bilingual text of the medium's subtitle, beside the MP3. Nothing when the
// medium has no subtitle. The written paths.
QStringList WriteMp3Companions(const QString& mediaPath, const QString& mp3Path,
                               const LessonExportSettings& settings, const CancelFlag& cancel);

// The converter items of an MP3 export: one per medium, the output in the
// output folder; an MP3 lesson is copied, not converted. The companions are
// written while the converter works.
QList<ConversionItem> Mp3Items(const QStringList& media, const LessonExportSettings& settings);

}  // namespace qm
