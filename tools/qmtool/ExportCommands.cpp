/*
 * Runs the export subcommand, which turns one lesson into a text file, a printable HTML page, a
 * PDF, a player page or an MP3 inside an output folder, using the program's own builders and
 * external converters. RunExport checks the arguments, loads the program paths and startup lists,
 * and builds LessonExportSettings whose scratch files live in a QTemporaryDir that is removed when
 * the function returns. txt, html and player are written directly. pdf and mp3 go through
 * RunConversion, which starts a ConversionRunner and spins a local event loop until it finishes.
 * Written paths are printed one per line. Failures return 1 and bad command lines return 2.
 */
#include "ExportCommands.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Console.h"
#include "app/AppPaths.h"
#include "app/ProgramConfig.h"
#include "app/ProgramFolder.h"
#include "app/StartupLists.h"
#include "export/ConversionRunner.h"
#include "export/Converters.h"
#include "export/DocumentBuilders.h"
#include "export/ExportNames.h"
#include "export/LessonExport.h"
#include "platform/ProcessRegistry.h"
#include "platform/TextChannel.h"
#include "script/PlayScript.h"

namespace qm::tool {

namespace {

using namespace Qt::StringLiterals;

// Reports a runtime failure and returns 1, which keeps it apart from the 2 used for usage errors.
int Fail(const QString& reason) {
  Err() << "qmtool: " << reason << '\n';
  Err().flush();
  return 1;
}

// Returns 0 so that callers can return its result directly.
int PrintWritten(const QStringList& paths) {
  for (const QString& path : paths) Out() << path << '\n';
  Out().flush();
  return 0;
}

// Runs a converter export to its end and prints what it wrote.
int RunConversion(ExportKind kind, const QString& toolPath, const QString& publisher, QList<ConversionItem> items,
                  TextChannel& channel, const std::function<QStringList()>& alsoWritten = {}) {
  ProcessRegistry processes;
  ConversionRunner runner(processes, channel);
  const QString converter = FindConverter(toolPath);
  // When start refuses, a notice posted on the channel is preferred over the runner's own failure
  // text.
  if (!runner.start(kind, converter, publisher, std::move(items))) {
    const std::optional<Notice> notice = channel.TakeNotice();
    return Fail(notice ? notice->text : runner.failure());
  }
  QEventLoop loop;
  QObject::connect(&runner, &ConversionRunner::finished, &loop, &QEventLoop::quit);
  // The loop runs only while the runner is still going: if finished was already emitted, exec
  // would wait for a signal that does not come again.
  if (runner.running()) loop.exec();
  // A run with no failure text but also no outputs is still treated as a failure.
  if (!runner.failure().isEmpty() || runner.outputs().isEmpty())
    return Fail(runner.failure().isEmpty() ? u"nothing was written"_s : runner.failure());
  QStringList written = runner.outputs();
  // Extra files are gathered only after the converter has ended, so that companions written during
  // the run are seen.
  if (alsoWritten) written += alsoWritten();
  return PrintWritten(written);
}

}  // namespace

int RunExport(const QString& dataDir, const QStringList& arguments) {
  QStringList args = arguments;
  // --english may appear anywhere. Every occurrence is removed first, which leaves exactly the
  // kind, the lesson and the output folder.
  const bool englishOnly = args.removeAll(u"--english"_s) > 0;
  if (args.size() != 3) {
    Err() << "usage: qmtool [--data-dir DIR] export txt|html|pdf|player|mp3 [--english] LESSON OUTDIR\n";
    Err().flush();
    return 2;
  }
  const QString kind = args[0];
  const QString lesson = QFileInfo(args[1]).absoluteFilePath();
  const QString outputFolder = QDir::cleanPath(QFileInfo(args[2]).absoluteFilePath());
  static const QStringList kinds = {u"txt"_s, u"html"_s, u"pdf"_s, u"player"_s, u"mp3"_s};
  if (!kinds.contains(kind)) {
    Err() << "qmtool: export takes txt, html, pdf, player or mp3, not " << kind << '\n';
    Err().flush();
    return 2;
  }
  if (!QFileInfo(lesson).isFile()) return Fail(u"no such file: "_s + args[1]);

  const AppPaths paths = PathsForProgramFolder(ResolveProgramFolder(dataDir), DefaultOutputFolder());
  const StartupLists lists = ReadStartupLists(paths);
  QTemporaryDir scratch;
  if (!scratch.isValid()) return Fail(u"cannot create a temporary folder"_s);
  TextChannel channel;
  // A refused folder is expected to have posted a notice on the channel, and its text becomes the
  // failure reason.
  if (!ConversionRunner::PrepareOutputFolder(outputFolder, channel)) return Fail(channel.TakeNotice()->text);

  LessonExportSettings settings;
  settings.outputFolder = outputFolder;
  settings.publisherAddress = LoadProgramConfig(paths.configFile).homePage;
  settings.playerTemplate = paths.htmlForMedia;
  // The printable page and its stylesheet live in the private folder, so a
  // running program's own page is never overwritten.
  settings.pdfSourcePath = scratch.filePath(u"pdfsh.html"_s);
  // The stylesheet beside the configured pdfsh page is preferred. Otherwise the program folder's
  // common copy is used, and either one goes into scratch for the html export.
  const QString style = QFileInfo(paths.pdfShHtml).absolutePath() + u"/style-PDF.css"_s;
  const QString programStyle = paths.programFolder + u"AppData/Common/style-PDF.css"_s;
  QFile::copy(QFileInfo::exists(style) ? style : programStyle, scratch.filePath(u"style-PDF.css"_s));
  settings.env.convertedScriptPath = scratch.filePath(u"convertedscript.data"_s);
  settings.env.tempFolder = scratch.path() + u"/Temp/"_s;
  settings.env.commonHanZi = &lists.commonHanZi;
  settings.env.channel = &channel;
  QDir().mkpath(settings.env.tempFolder);

  const LessonSource source = ResolveLessonSource(lesson, settings.env);
  // Every kind except mp3 needs a subtitle script. mp3 needs only the medium, which is checked
  // further down.
  if (kind != u"mp3" && source.scriptPath.isEmpty())
    return Fail(u"没有发现字幕文件: "_s + args[1]);
  const PdfForm form = englishOnly ? PdfForm::English : PdfForm::Bilingual;
  // The suffix names the form in output files: ".Eng" for --english, ".EngChn" for bilingual.
  const QString suffix = englishOnly ? u".Eng"_s : u".EngChn"_s;

  if (kind == u"txt") {
    QString error;
    const QStringList written = ExportTxtFiles({lesson}, false, settings, &error);
    return written.isEmpty() ? Fail(error) : PrintWritten(written);
  }
  if (kind == u"html") {
    // The page the PDF printer prints, with its stylesheet beside it.
    const QString page = outputFolder + u'/' + ExportOutputName(lesson, u".Print"_s + suffix + u".html"_s);
    // Never set, because this command offers no way to cancel.
    const CancelFlag cancel{false};
    QString error;
    if (!WritePdfSource({lesson}, form, page, settings, cancel, &error)) return Fail(error);
    const QString pageStyle = outputFolder + u"/style-PDF.css"_s;
    // Copied only when absent, so a stylesheet already in OUTDIR is kept.
    if (!QFileInfo::exists(pageStyle)) QFile::copy(scratch.filePath(u"style-PDF.css"_s), pageStyle);
    return PrintWritten({page});
  }
  if (kind == u"pdf")
    return RunConversion(ExportKind::Pdf, paths.wkhtmltopdf, settings.publisherAddress,
                         PdfItems({lesson}, form, false, settings), channel);
  // Only player and mp3 reach this point, and both need an audio or video medium.
  if (source.mediaPath.isEmpty()) return Fail(u"the "_s + kind + u" export needs a medium (audio or video), not "_s + args[1]);
  const QString mp3 = outputFolder + u'/' + ExportOutputName(lesson, u".mp3"_s);
  if (kind == u"player") {
    PlayScript script;
    if (!LoadLessonScript(source.scriptPath, lesson, settings.env, script)) return Fail(u"没有发现字幕文件: "_s + args[1]);
    // The page path is derived from the mp3 path the mp3 export would write, so the page and the
    // audio it plays share a base name.
    const QString page = PlayerPagePath(mp3, englishOnly);
    if (!WritePlayerPage(settings.playerTemplate, page, script,
                         {QFileInfo(lesson).completeBaseName(), mp3, englishOnly, {}}))
      return Fail(u"cannot write "_s + page + u" (template "_s + settings.playerTemplate + u')');
    return PrintWritten({page});
  }
  // mp3: the medium converted, its companions beside it.
  return RunConversion(ExportKind::Mp3, paths.ffmpeg, settings.publisherAddress, Mp3Items({lesson}, settings), channel,
                       [mp3] {
                         // chop(4) drops ".mp3", so "out/a.mp3" becomes "out/a", which yields
                         // companions such as "out/a.lrc". Only the ones that exist are listed.
                         QString base = mp3;
                         base.chop(4);
                         QStringList written;
                         for (const QString& name : {base + u".EngChn.html"_s, base + u".Eng.html"_s, base + u".lrc"_s,
                                                     base + u".EngChn.txt"_s, base + u".Eng.txt"_s})
                           if (QFileInfo::exists(name)) written.append(name);
                         return written;
                       });
}

}  // namespace qm::tool
