/*
 * Builds the lesson exports shared by the window and the command line. Each source path is
 * resolved to a script (a subtitle itself, or the subtitle found for a medium) and loaded into a
 * PlayScript under a private scratch environment. The script is then turned into ExportedScript
 * paragraphs and passed to the document builders and writers. Plain text is written directly,
 * while PDF and MP3 exports become ConversionItem lists whose prepare and companions lambdas run
 * later, hold settings by value and check the cancel flag between steps. The only state shared
 * between calls is privateFolders.
 */
#include "export/LessonExport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <atomic>

#include "export/DocumentBuilders.h"
#include "export/ExportNames.h"
#include "platform/TextChannel.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"
#include "script/SubtitleWriters.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

// Counts scratch folders across the run. It is atomic so that concurrent PrivateEnvironment calls
// each get a distinct number.
std::atomic<int> privateFolders{0};

// The notes of every paragraph, the progress told every tenth of the way.
void Annotate(QList<ExportedScript>& scripts, const WordAnnotator& annotate, const CancelFlag& cancel,
              TextChannel* channel) {
  // An empty annotator leaves every paragraph's notes as they were.
  if (!annotate) return;
  qsizetype total = 0;
  for (const ExportedScript& script : scripts) total += script.paragraphs.size();
  qsizetype done = 0;
  int shown = -1;
  for (ExportedScript& script : scripts) {
    for (Paragraph& paragraph : script.paragraphs) {
      // Checked before each paragraph. Notes made so far stay, and the caller tests the flag again
      // afterwards.
      if (cancel.load()) return;
      paragraph.notes = annotate(paragraph.english);
      // qMax keeps an empty list from dividing by zero. With 35 paragraphs, the 4th gives 4*100/35
      // = 11.
      const int percent = int(++done * 100 / qMax<qsizetype>(total, 1));
      // shown starts at -1, and -1/10 is 0 in integer division, so the first notice comes at 10%.
      // With 35 paragraphs that is 11% at the 4th, and the next is 20% at the 7th.
      if (channel && percent / 10 != shown / 10) {
        shown = percent;
        channel->ShowNotice(3, u"当前文件转换进度：%1"_s.arg(percent) + u"% ，"_s + u"按[Esc]键取消。"_s, 3);
      }
    }
  }
}

// A lesson is bilingual when any of its lines has Chinese (the player's own
// test, which needs a hundred bytes of it, would call a short lesson English).
bool HasChineseText(const PlayScript& script) {
  // Trimmed, so lines whose Chinese is only whitespace do not count.
  for (int i = 0; i < script.count(); ++i)
    if (!script.chnText(i).trimmed().isEmpty()) return true;
  return false;
}

bool IsAnnotated(PdfForm form) { return form == PdfForm::BilingualAnnotated || form == PdfForm::EnglishAnnotated; }
bool IsEnglishOnly(PdfForm form) { return form == PdfForm::English || form == PdfForm::EnglishAnnotated; }

// The scripts of sources, each titled after its source; sources without a
// usable script are left out.
QList<ExportedScript> ReadScripts(const QStringList& sources, const ScriptEnvironment& env, bool* anyChinese,
                                  QStringList* loadedSources = nullptr) {
  QList<ExportedScript> scripts;
  if (anyChinese) *anyChinese = false;
  for (const QString& path : sources) {
    const LessonSource source = ResolveLessonSource(path, env);
    PlayScript script;
    // Skipped sources are not added to loadedSources, which keeps it index-aligned with scripts.
    // ExportTxtFiles names each file after loaded[i] and relies on this.
    if (source.scriptPath.isEmpty() || !LoadLessonScript(source.scriptPath, source.path, env, script)) continue;
    if (anyChinese && HasChineseText(script)) *anyChinese = true;
    ExportedScript exported = ExportScript(script);
    // The title comes from the chosen item, so a medium's name titles its subtitle's paragraphs.
    exported.title = QFileInfo(source.path).completeBaseName();
    scripts.append(std::move(exported));
    if (loadedSources) loadedSources->append(path);
  }
  return scripts;
}

}  // namespace

WordAnnotator AnnotatorOf(WordLookup lookup) {
  return [lookup = std::move(lookup)](const QString& english) {
    // A word starts with a letter and may hold apostrophes, so "don't" is one word.
    static const QRegularExpression word(u"[A-Za-z][A-Za-z']*"_s);
    std::vector<WordNote> notes;
    QSet<QString> seen;
    for (auto it = word.globalMatch(english); it.hasNext();) {
      const QString text = it.next().captured();
      // Length counts apostrophes, so "it's" passes. Words are deduplicated case-insensitively and
      // keep their first spelling. A word is marked seen before its lookup, so a word with no
      // meaning is not looked up twice.
      if (text.size() < 4 || seen.contains(text.toLower())) continue;
      seen.insert(text.toLower());
      const WordEntry entry = lookup(text);
      if (!entry.meaning.trimmed().isEmpty()) notes.push_back({text, entry.phonetic, entry.meaning.trimmed()});
    }
    return notes;
  };
}

QString TxtSuffix(bool bilingual, bool combined) {
  // The combined name does not depend on the bilingual flag.
  if (combined) return u".组合.txt"_s;
  return bilingual ? u".EngChn.txt"_s : u".Eng.txt"_s;
}

QString PdfSuffix(PdfForm form, bool combined) {
  // EnglishAnnotated gives ".Marked.Eng.pdf", or ".Marked.组合.pdf" when combined.
  const QString marked = IsAnnotated(form) ? u".Marked"_s : QString();
  if (combined) return marked + u".组合.pdf"_s;
  return marked + (IsEnglishOnly(form) ? u".Eng.pdf"_s : u".EngChn.pdf"_s);
}

ScriptEnvironment PrivateEnvironment(const ScriptEnvironment& env) {
  ScriptEnvironment own = env;
  // Every call takes a new number. A tempFolder of ".../Temp/" gives ".../Temp/export-3/" on the
  // third call.
  const QString folder = env.tempFolder + u"export-%1/"_s.arg(++privateFolders);
  QDir().mkpath(folder);
  own.tempFolder = folder;
  // The loader's converted copy goes into the private folder as well.
  own.convertedScriptPath = folder + u"convertedscript.data"_s;
  return own;
}

LessonSource ResolveLessonSource(const QString& path, const ScriptEnvironment& env) {
  LessonSource source;
  // Files other than subtitles, video and audio keep both paths empty, and the callers skip them.
  source.path = QFileInfo(path).absoluteFilePath();
  const int kind = GetFileKind(path);
  if (kind == kFileKindSubtitle) {
    source.scriptPath = source.path;
  } else if (kind == kFileKindVideo || kind == kFileKindAudio) {
    source.mediaPath = source.path;
    source.scriptPath = FindSubtitleForMedia(source.path, env);
  }
  return source;
}

bool LoadLessonScript(const QString& scriptPath, const QString& titleSource, const ScriptEnvironment& env,
                      PlayScript& script) {
  // A missing file returns before the script is cleared, leaving it untouched.
  if (!QFileInfo(scriptPath).isFile()) return false;
  script.ClearPlayScript();
  // currentScriptPath holds the subtitle while loading and the chosen item afterwards, which is
  // where titles come from.
  script.currentScriptPath = scriptPath;
  LoadPlayScript(script, env);
  script.currentScriptPath = titleSource;
  return !script.isEmpty();
}

QStringList ExportTxtFiles(const QStringList& sources, bool combined, const LessonExportSettings& settings,
                           QString* error) {
  // One scratch environment serves every source of this export.
  const ScriptEnvironment env = PrivateEnvironment(settings.env);
  bool bilingual = false;
  QStringList loaded;
  // One Chinese line in any lesson makes every file bilingual, with the ".EngChn.txt" suffix.
  const QList<ExportedScript> scripts = ReadScripts(sources, env, &bilingual, &loaded);
  if (scripts.isEmpty()) {
    *error = u"没有发现任何字幕文件，不能导出文本文件！"_s;
    return {};
  }
  // A single stamp, so every file of the export shows the same time.
  const ExportStamp stamp{settings.publisherAddress, QDateTime::currentDateTime()};
  QStringList written;
  const auto write = [&](const QList<ExportedScript>& part, const QString& sourcePath) {
    const QString path = settings.outputFolder + u'/' + ExportOutputName(sourcePath, TxtSuffix(bilingual, combined));
    if (!WriteTxtDialogue(path, BuildTxtDialogue(part, bilingual, QFileInfo(path).fileName(), stamp))) {
      *error = u"无法写入文件["_s + path + u"]！"_s;
      return false;
    }
    written.append(path);
    return true;
  };
  if (combined) {
    // Named after the first source that loaded, which may not be the first one given.
    if (!write(scripts, loaded.first())) return {};
    return written;
  }
  for (qsizetype i = 0; i < scripts.size(); ++i)
    if (!write({scripts[i]}, loaded[i])) return {};
  return written;
}

bool WritePdfSource(const QStringList& sources, PdfForm form, const QString& htmlPath,
                    const LessonExportSettings& settings, const CancelFlag& cancel, QString* error) {
  const ScriptEnvironment env = PrivateEnvironment(settings.env);
  QList<ExportedScript> scripts = ReadScripts(sources, env, nullptr);
  if (scripts.isEmpty()) {
    *error = u"没有发现任何字幕文件，不能导出PDF文件！"_s;
    return false;
  }
  // Progress goes to the channel of the caller's environment.
  if (IsAnnotated(form)) Annotate(scripts, settings.annotate, cancel, settings.env.channel);
  // Checked whether or not the form is annotated.
  if (cancel.load()) {
    *error = u"已经取消生成PDF文件。"_s;
    return false;
  }
  const PdfSourceOptions options{IsEnglishOnly(form), IsAnnotated(form), settings.publisherAddress};
  if (!WriteHtmlDocument(htmlPath, BuildPdfSource(scripts, options))) {
    *error = u"无法写入文件["_s + htmlPath + u"]！"_s;
    return false;
  }
  return true;
}

QList<ConversionItem> PdfItems(const QStringList& sources, PdfForm form, bool combined,
                               const LessonExportSettings& settings) {
  QList<ConversionItem> items;
  const auto item = [&](const QStringList& part) {
    ConversionItem conversion;
    // Every item writes its HTML to this same path in its prepare step. An item's HTML therefore
    // holds only until the next item's prepare runs.
    conversion.source = settings.pdfSourcePath;
    conversion.output = settings.outputFolder + u'/' + ExportOutputName(part.first(), PdfSuffix(form, combined));
    // part, form and settings are copied, so the lambda can run after this call returns.
    conversion.prepare = [part, form, settings](const CancelFlag& cancel, QString* reason) {
      return WritePdfSource(part, form, settings.pdfSourcePath, settings, cancel, reason);
    };
    items.append(std::move(conversion));
  };
  // Returning here keeps part.first() from running on an empty list.
  if (sources.isEmpty()) return items;
  if (combined) {
    item(sources);
  } else {
    for (const QString& source : sources) item({source});
  }
  return items;
}

QStringList WriteMp3Companions(const QString& mediaPath, const QString& mp3Path,
                               const LessonExportSettings& settings, const CancelFlag& cancel) {
  const ScriptEnvironment env = PrivateEnvironment(settings.env);
  const LessonSource source = ResolveLessonSource(mediaPath, env);
  PlayScript script;
  // A medium without a loadable subtitle gets no companions; its MP3 is still produced.
  if (source.scriptPath.isEmpty() || !LoadLessonScript(source.scriptPath, mediaPath, env, script)) return {};
  QStringList written;
  const QString title = QFileInfo(mediaPath).completeBaseName();
  // The bilingual page is written first, then the English one. Cancelling before either page
  // returns at once, and the LRC and text are then skipped too.
  for (const bool englishOnly : {false, true}) {
    if (cancel.load()) return written;
    const QString page = PlayerPagePath(mp3Path, englishOnly);
    // A page that fails is left out silently; the result lists only files that were written.
    if (WritePlayerPage(settings.playerTemplate, page, script, {title, mp3Path, englishOnly, {}})) written.append(page);
  }
  QString base = mp3Path;
  // "a.MP3" becomes "a", then "a.lrc".
  if (base.endsWith(u".mp3"_s, Qt::CaseInsensitive)) base.chop(4);
  const QString lrc = base + u".lrc"_s;
  if (WriteLrcFile(lrc, script, {settings.publisherAddress, QDateTime::currentDateTime()})) written.append(lrc);
  const bool bilingual = HasChineseText(script);
  // The text suffix follows this script's own Chinese lines, using the per-lesson form.
  const QString txt = base + TxtSuffix(bilingual, false);
  ExportedScript exported = ExportScript(script);
  exported.title = title;
  if (WriteTxtDialogue(txt, BuildTxtDialogue({exported}, bilingual, QFileInfo(txt).fileName(),
                                             {settings.publisherAddress, QDateTime::currentDateTime()})))
    written.append(txt);
  return written;
}

QList<ConversionItem> Mp3Items(const QStringList& media, const LessonExportSettings& settings) {
  QList<ConversionItem> items;
  for (const QString& medium : media) {
    ConversionItem item;
    item.source = QFileInfo(medium).absoluteFilePath();
    item.output = settings.outputFolder + u'/' + ExportOutputName(medium, u".mp3"_s);
    // A medium that is already MP3 is copied instead of converted.
    item.copyOnly = HasExtension(medium, u".mp3");
    const QString mp3 = item.output;
    // The list of written paths is discarded.
    item.companions = [medium, mp3, settings](const CancelFlag& cancel) {
      WriteMp3Companions(medium, mp3, settings, cancel);
    };
    items.append(std::move(item));
  }
  return items;
}

}  // namespace qm
