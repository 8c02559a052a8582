/*
 * Turns the export commands into work. Each command gathers the selected lesson files, or the open
 * lesson, and checks that the shared ConversionRunner is idle and the output folder is ready. It
 * then hands converter items built by LessonExport to the runner; plain text is instead written at
 * once on the calling thread. The window is reached only through ExportHooks, and each hook is
 * checked for emptiness before it is called. showWhenDone_ connects a started MP3 or PDF job to
 * the runner's finished signal, which reveals the last output.
 */
#include "export/ExportCommands.h"

#include <QDir>
#include <QFileInfo>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "export/Converters.h"
#include "script/FileKinds.h"

namespace qm {

using namespace Qt::StringLiterals;

ExportCommands::ExportCommands(CZAZedIzApp& app, QString publisherAddress, ExportHooks hooks, QObject* parent)
    : QObject(parent), app_(app), publisher_(std::move(publisherAddress)), hooks_(std::move(hooks)),
      runner_(app.processes, app.channel) {
  // The flag is cleared on every finish, done or not, so only a job whose start result was stored
  // in it is revealed. SaveRecordingAsMp3 never sets the flag, so a recording's MP3 is not shown.
  connect(&runner_, &ConversionRunner::finished, this, [this](bool done) {
    // The last file shown in the file manager, as the exports end.
    if (done && showWhenDone_ && !runner_.outputs().isEmpty() && hooks_.showInFileManager)
      hooks_.showInFileManager(runner_.outputs().last());
    showWhenDone_ = false;
  });
}

ExportCommands::~ExportCommands() = default;

void ExportCommands::Register(CommandRouter& router) {
  // Each lambda captures this, so the router may call them only while this object lives.
  router.setCommand(kCmdExportMp3, [this] { ExportMp3(); });
  router.setCommand(kCmdExportTxt, [this] { ExportTxt(); });
  router.setCommand(kCmdExportPdfBilingual, [this] { ExportPdf(PdfForm::Bilingual); });
  router.setCommand(kCmdExportPdfEnglish, [this] { ExportPdf(PdfForm::English); });
  router.setCommand(kCmdExportPdfBilingualNotes, [this] { ExportPdf(PdfForm::BilingualAnnotated); });
  router.setCommand(kCmdExportPdfEnglishNotes, [this] { ExportPdf(PdfForm::EnglishAnnotated); });
  router.setCommand(kCmdExportWordRecording, [this] { SaveRecordingAsMp3(app_.paths.recordWav); });
}

// Rebuilt on each call from the app's current paths and environment. The item builders copy these
// settings into their lambdas, so a job keeps the values in effect when it started.
LessonExportSettings ExportCommands::settings() const {
  LessonExportSettings settings;
  settings.outputFolder = app_.paths.outputFolder;
  settings.publisherAddress = publisher_;
  settings.playerTemplate = app_.paths.htmlForMedia;
  settings.pdfSourcePath = app_.paths.pdfShHtml;
  settings.env = app_.scriptEnvironment();
  settings.annotate = hooks_.annotate;
  return settings;
}

QStringList ExportCommands::collect(bool media, bool scripts) const {
  QStringList selected = hooks_.selectedFiles ? hooks_.selectedFiles() : QStringList();
  QStringList files;
  // A path that is not an existing file is dropped. A medium counts for the text exports only if a
  // subtitle is found for it, and that lookup uses its own scratch environment rather than the
  // lesson page's. The callers here set only one flag per call.
  const auto take = [&](const QString& path) {
    const int kind = GetFileKind(path);
    const bool isMedium = kind == kFileKindVideo || kind == kFileKindAudio;
    if (!QFileInfo(path).isFile()) return;
    if (media && isMedium) files.append(path);
    // A lesson medium stands for its subtitle in the text exports.
    if (scripts && (kind == kFileKindSubtitle ||
                    (isMedium && !ResolveLessonSource(path, PrivateEnvironment(app_.scriptEnvironment())).scriptPath.isEmpty())))
      files.append(path);
  };
  for (const QString& path : selected) take(path);
  // The open lesson is tried only when no selected file qualified; for example, a selection of
  // media without subtitles falls back to it for a PDF export.
  if (files.isEmpty() && !app_.currentMediaPath.isEmpty()) take(app_.currentMediaPath);
  return files;
}

void ExportCommands::ExportMp3() {
  // MP3 and PDF go through the runner, so they refuse to start while it is busy. ExportTxt writes
  // synchronously and skips this check.
  if (!runner_.CheckIdle()) return;
  if (!ConversionRunner::PrepareOutputFolder(app_.paths.outputFolder, app_.channel)) return;
  const QStringList media = collect(true, false);
  if (media.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有发现任何媒体文件，不能导出MP3文件！"_s, 5);
    return;
  }
  if (hooks_.stopLessonPlayer) hooks_.stopLessonPlayer();
  // start's result decides whether the finished handler reveals the last output.
  showWhenDone_ = runner_.start(ExportKind::Mp3, FindConverter(app_.paths.ffmpeg), publisher_, Mp3Items(media, settings()));
}

void ExportCommands::ExportPdf(PdfForm form) {
  if (!runner_.CheckIdle()) return;
  if (!ConversionRunner::PrepareOutputFolder(app_.paths.outputFolder, app_.channel)) return;
  const QStringList scripts = collect(false, true);
  if (scripts.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有发现任何字幕文件，不能导出PDF文件！"_s, 5);
    return;
  }
  if (hooks_.stopLessonPlayer) hooks_.stopLessonPlayer();
  // The layout is combined only when the hook exists and returns 0; without the hook each lesson
  // gets its own file.
  const bool combined = hooks_.exportLayout && hooks_.exportLayout() == 0;
  showWhenDone_ = runner_.start(ExportKind::Pdf, FindConverter(app_.paths.wkhtmltopdf), publisher_,
                                PdfItems(scripts, form, combined, settings()));
}

void ExportCommands::ExportTxt() {
  if (!ConversionRunner::PrepareOutputFolder(app_.paths.outputFolder, app_.channel)) return;
  const QStringList scripts = collect(false, true);
  if (scripts.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有发现任何字幕文件，不能导出文本文件！"_s, 5);
    return;
  }
  const bool combined = hooks_.exportLayout && hooks_.exportLayout() == 0;
  QString error;
  // An empty result means failure with error set. A failure part-way also returns empty, so
  // nothing is opened.
  const QStringList written = ExportTxtFiles(scripts, combined, settings(), &error);
  if (written.isEmpty()) {
    app_.channel.ShowNotice(1, error, 5);
    return;
  }
  app_.channel.ShowNotice(3, u"文本文件已经全部生成！"_s, 3);
  // Only the last written file is opened: with three lessons in the per-lesson layout, the third
  // lesson's text.
  if (hooks_.openFile) hooks_.openFile(written.last());
}

void ExportCommands::SaveRecordingAsMp3(const QString& recording) {
  // Checked before CheckIdle, so a missing recording gets its own notice even while a job runs.
  if (!QFileInfo(recording).isFile()) {
    app_.channel.ShowNotice(1, u"没有可以保存的音频"_s, 3);
    return;
  }
  if (!runner_.CheckIdle()) return;
  QDir().mkpath(app_.paths.outputFolder);
  QString path = hooks_.chooseMp3Path ? hooks_.chooseMp3Path(app_.paths.outputFolder) : QString();
  if (path.isEmpty()) return;
  // A name of "take1" becomes "take1.mp3", while "take1.MP3" is kept as it is.
  if (!path.endsWith(u".mp3"_s, Qt::CaseInsensitive)) path += u".mp3"_s;
  ConversionItem item;
  item.source = recording;
  item.output = path;
  // A single item with no companions and no copyOnly, so the recording is converted by the ffmpeg
  // converter.
  runner_.start(ExportKind::Mp3, FindConverter(app_.paths.ffmpeg), publisher_, {item});
}

}  // namespace qm
