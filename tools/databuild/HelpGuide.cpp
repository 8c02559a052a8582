/*
 * Builds the help PDF from the guide's HTML, adding a fresh screenshot of the real program for
 * every picture the guide shows. HelpPicturesOfGuide reads each <img> tag's file name, program
 * options and optional wait. TakePictures starts a private Xvfb server and starts one PictureRun
 * per picture, each in its own temporary program folder made by MakeRunFolder. It keeps at most
 * kRunsAtOnce runs going and finishes them oldest first. Each screenshot must pass LooksLikeAPage
 * and be exactly the screen's size, and a failed run is tried once more. Only after every picture
 * exists is the guide copied beside them and printed by wkhtmltopdf.
 */
#include "HelpGuide.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <utility>

#include "MediaSources.h"
#include "app/AppPaths.h"
#include "platform/NaturalOrder.h"

namespace qm::databuild {
namespace {

// The screen of the private X server; the window is maximised on it.
constexpr int kScreenWidth = 1280;
// PictureRun::Finish rejects any screenshot whose size is not exactly kScreenWidth by
// kScreenHeight.
constexpr int kScreenHeight = 800;
// A run takes a second or two; the limits only keep a hung program or
// server from hanging the build.
constexpr int kServerStartMs = 30000;
constexpr int kProgramRunMs = 120000;
constexpr int kPrintMs = 120000;
// For the demonstration runs the pupil's files are copied, and so are the
// files of AppData/Common up to this size; bigger ones there are reference
// stores, linked.
constexpr qint64 kCopiedFileBytes = 1 << 20;
// Once this many runs are queued, the oldest is finished before the next one starts.
constexpr size_t kRunsAtOnce = 2;

void Fail(const QString& message) { std::fprintf(stderr, "databuild: %s\n", qPrintable(message)); }

// Finds the first name="value" pair in the tag and returns the value, or an empty string when
// there is none. Only double-quoted values match. The name is put into the pattern unescaped. For
// example, in <img src="a.png" data-wait="900">, asking for data-wait gives "900".
QString Attribute(const QString& tag, const QString& name) {
  const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name));
  const QRegularExpressionMatch match = pattern.match(tag);
  return match.hasMatch() ? match.captured(1) : QString();
}

// An X server of our own, found a free display by the server itself.
class PrivateXServer {
 public:
  // The server gets five seconds to stop after terminate before it is killed.
  ~PrivateXServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }

  // The display (":N") once the server takes connections, or empty.
  QString Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
      Fail(QStringLiteral("Xvfb is not installed (scripts/setup.sh installs it)"));
      return {};
    }
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1, Xvfb picks a free display itself and writes its number to stdout once it
    // accepts connections. -nolisten tcp keeps it off the network, and the screen uses 24-bit
    // depth.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The server writes its display number once it is ready.
    QByteArray out;
    QDeadlineTimer deadline(kServerStartMs);
    // Reading stops at the first newline, at the deadline, or when the server exits.
    while (!out.contains('\n') && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
      server_.waitForReadyRead(100);
      out += server_.readAllStandardOutput();
    }
    bool ok = false;
    // For example, the output "3\n" gives ":3". A server that died or timed out leaves output that
    // is not a number, so its stderr is reported instead.
    const int display = out.trimmed().toInt(&ok);
    if (!ok) {
      Fail(QStringLiteral("Xvfb did not start: %1").arg(QString::fromLocal8Bit(server_.readAllStandardError())));
      return {};
    }
    return QStringLiteral(":%1").arg(display);
  }

 private:
  // In TakePictures the server is declared before the run queue, so the runs are destroyed, and
  // their programs killed, before the server is stopped.
  QProcess server_;
};

// A program folder for the demonstration runs: the reference data linked
// from the real folder, the folders the program writes in copied or new.
bool MakeRunFolder(const QString& programFolder, const QString& runFolder) {
  // The symlinks made below point at these paths from a different folder, so the paths must be
  // absolute.
  const QDir real(QFileInfo(programFolder).absoluteFilePath());  // links need absolute targets
  const QDir run(runFolder);
  // The run gets its own new, empty Temp and 用户课件 folders, never the real ones.
  bool ok = run.mkpath(QStringLiteral("AppData/Temp")) && run.mkpath(QStringLiteral("用户课件"));
  const QString library = real.filePath(QStringLiteral("我的资料库"));
  if (QFileInfo(library).isDir()) ok = QFile::link(library, run.filePath(QStringLiteral("我的资料库"))) && ok;
  // Only UserData and Common are rebuilt entry by entry. Every other entry of AppData is linked
  // whole, and Temp is skipped because an empty one was made above.
  const QSet<QString> written = {QStringLiteral("UserData"), QStringLiteral("Common")};
  const QDir appData(real.filePath(QStringLiteral("AppData")));
  for (const QFileInfo& entry : appData.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = run.filePath(QStringLiteral("AppData/") + entry.fileName());
    if (entry.fileName() == QLatin1String("Temp")) continue;
    if (!entry.isDir() || !written.contains(entry.fileName())) {
      ok = QFile::link(entry.absoluteFilePath(), target) && ok;
      continue;
    }
    ok = run.mkpath(target) && ok;
    const QDir inside(entry.absoluteFilePath());
    for (const QFileInfo& inner : inside.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      const QString innerTarget = target + u'/' + inner.fileName();
      const bool pupils = entry.fileName() == QLatin1String("UserData");
      // Files in UserData are always copied. Files in Common are copied only up to
      // kCopiedFileBytes, so a 2 MiB file there is linked while the same file in UserData is
      // copied. Subfolders in both are linked.
      if (inner.isFile() && (pupils || inner.size() <= kCopiedFileBytes))
        ok = QFile::copy(inner.absoluteFilePath(), innerTarget) && ok;
      else
        ok = QFile::link(inner.absoluteFilePath(), innerTarget) && ok;
    }
  }
  // Each step is written as "call && ok", so every step still runs after one fails and the run
  // folder is completed as far as it can be.
  if (!ok) Fail(QStringLiteral("cannot prepare the folder for the pictures at %1").arg(runFolder));
  return ok;
}

// The first sample lesson's medium, or empty.
QString FirstSampleLesson(const QString& programFolder) {
  QStringList media;
  // The search is recursive and follows the library's symlinks. The sort makes the choice
  // independent of the order in which the directory lists its files. An empty list gives an empty
  // string through value(0).
  QDirIterator it(QFileInfo(programFolder).absoluteFilePath() + QStringLiteral("/我的资料库"),
                  {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
  while (it.hasNext()) media.append(it.next());
  std::sort(media.begin(), media.end(), NaturalNameLess);
  return media.value(0);
}

// One run of the program for one picture, in a folder of its own.
class PictureRun {
 public:
  // picture_ is kept as a reference, so the HelpPicture must outlive the run. The retry in
  // TakePictures passes the same reference on, so it still points at the caller's vector element.
  PictureRun(const HelpPicture& picture, QStringList arguments, QString path)
      : picture_(picture), arguments_(std::move(arguments)), path_(std::move(path)) {}
  ~PictureRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

  bool Start(const QString& program, const QString& programFolder, const QString& display) {
    // A temporary folder that could not be made returns false with no message, before any process
    // is started.
    if (!folder_.isValid() || !MakeRunFolder(programFolder, folder_.path())) return false;
    // The old screenshot is removed first, so a file left from an earlier build can never pass
    // Finish.
    QFile::remove(path_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Nothing of the run reaches the builder's home: launcher, settings, caches.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      const QString home = folder_.path() + QStringLiteral("/home/") + QString::fromLatin1(name);
      QDir().mkpath(home);
      QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      env.insert(QString::fromLatin1(name), home);
    }
    env.insert(QStringLiteral("QM_VLC_OPTIONS"), QStringLiteral("--aout=adummy --vout=dummy"));
    // The browser engine's sandbox cannot run as root.
    if (geteuid() == 0) env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The sample lesson, as the run's folder has it.
    QStringList arguments = arguments_;
    // Only the {run} placeholder is resolved here, because each run's folder is new. That is also
    // why a retry can reuse the same arguments.
    for (QString& argument : arguments) argument.replace(QStringLiteral("{run}"), folder_.path());

    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Start returns true without waiting for the process to come up; a program that fails to start
    // is reported by Finish.
    process_.start(program, QStringList{QStringLiteral("--data-dir"), folder_.path()} + arguments +
                                QStringList{QStringLiteral("--quit-after"), QString::number(picture_.settleMs),
                                            QStringLiteral("--screenshot"), path_});
    return true;
  }

  // Waits for the run; false with the reason when it made no page.
  bool Finish(QString* why) {
    if (!process_.waitForFinished(kProgramRunMs)) {
      process_.kill();
      process_.waitForFinished(5000);
      *why = QStringLiteral("the program did not quit: ") + QString::fromLocal8Bit(process_.readAll());
      return false;
    }
    // A crash or a nonzero exit code fails the run, and the program's merged output is given as
    // the reason.
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) {
      *why = QStringLiteral("the program ended with %1: %2")
                 .arg(process_.exitCode())
                 .arg(QString::fromLocal8Bit(process_.readAll()));
      return false;
    }
    if (!LooksLikeAPage(path_, why)) return false;
    // A window caught before it was maximised shows less than the page.
    const QSize size = QImage(path_).size();
    if (size != QSize(kScreenWidth, kScreenHeight)) {
      *why = QStringLiteral("the window was %1 x %2, not the whole screen").arg(size.width()).arg(size.height());
      return false;
    }
    return true;
  }

  const HelpPicture& picture() const { return picture_; }
  const QStringList& arguments() const { return arguments_; }
  const QString& path() const { return path_; }

 private:
  const HelpPicture& picture_;
  QStringList arguments_;
  QString path_;
  // The temporary folder, with its copies, links and screenshots, is removed when the run is
  // destroyed. The screenshot itself is written outside it, at path_.
  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/qm-help-XXXXXX")};
  QProcess process_;
};

// Takes every picture, two runs at a time (most of a run is the program's
// start-up waiting on its timers); false with a message at the first that
// fails.
bool TakePictures(const std::vector<HelpPicture>& pictures, const QString& program, const QString& programFolder,
                  const QString& picturesFolder) {
  const QString lesson = FirstSampleLesson(programFolder);
  // The word list is handed to every picture, but it only takes effect where an option is {words}.
  const QString words = SourceDataFolder() + QStringLiteral("/help/words.txt");
  PrivateXServer server;
  const QString display = server.Start();
  if (display.isEmpty()) return false;

  std::deque<std::unique_ptr<PictureRun>> running;
  const auto finishOldest = [&] {
    // The oldest run is taken out of the queue before it is waited on. With two runs queued, the
    // other run keeps going during this wait and during the retry. The retry builds a new
    // PictureRun in a new folder, with the same picture, arguments and screenshot path.
    std::unique_ptr<PictureRun> run = std::move(running.front());
    running.pop_front();
    QString why;
    bool made = run->Finish(&why);
    if (!made) {
      // Once more on its own: a run that lost the race for the machine may
      // catch the window before it settled.
      std::printf("databuild: picture %s once more (%s)\n", qPrintable(run->picture().file), qPrintable(why));
      run = std::make_unique<PictureRun>(run->picture(), run->arguments(), run->path());
      made = run->Start(program, programFolder, display) && run->Finish(&why);
    }
    if (!made) {
      Fail(QStringLiteral("the picture %1 (%2) could not be made: %3")
               .arg(run->picture().file, run->arguments().join(u' '), why));
      return false;
    }
    std::printf("databuild: picture %s\n", qPrintable(run->picture().file));
    return true;
  };
  for (const HelpPicture& picture : pictures) {
    // Only an option that is exactly "{lesson}" counts here. A missing lesson fails only the
    // pictures that need one.
    if (picture.options.contains(QStringLiteral("{lesson}")) && lesson.isEmpty()) {
      Fail(QStringLiteral("%1 needs a sample lesson, and the program folder has none").arg(picture.file));
      return false;
    }
    // The lesson is opened from the run's own folder.
    const QString runLesson = QStringLiteral("{run}") + lesson.mid(QFileInfo(programFolder).absoluteFilePath().size());
    auto run = std::make_unique<PictureRun>(picture, HelpPictureArguments(picture, runLesson, words),
                                            QDir(picturesFolder).filePath(picture.file));
    if (!run->Start(program, programFolder, display)) return false;
    running.push_back(std::move(run));
    // When the queue is full, the oldest run is finished before the next one is started.
    if (running.size() == kRunsAtOnce && !finishOldest()) return false;
  }
  // Whatever is still running after the last picture is finished in queue order.
  while (!running.empty())
    if (!finishOldest()) return false;
  return true;
}

bool PrintGuide(const QString& guide, const QString& target) {
  const QString printer = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
  if (printer.isEmpty()) {
    Fail(QStringLiteral("wkhtmltopdf is not installed (scripts/setup.sh installs it)"));
    return false;
  }
  // The PDF is first written to a side name, so a failed print never leaves a partial file at the
  // target.
  const QString building = target + QStringLiteral(".building.pdf");
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(printer, {QStringLiteral("--quiet"), QStringLiteral("--encoding"), QStringLiteral("utf-8"),
                          QStringLiteral("--enable-local-file-access"), QStringLiteral("--page-size"),
                          QStringLiteral("A4"), QStringLiteral("--margin-top"), QStringLiteral("15mm"),
                          QStringLiteral("--margin-bottom"), QStringLiteral("15mm"), QStringLiteral("--title"),
                          QStringLiteral("启明小学英语学习软件 使用说明"), guide, building});
  // A timeout, crash or nonzero exit kills the printer and deletes its partial output.
  if (!process.waitForFinished(kPrintMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    Fail(QStringLiteral("wkhtmltopdf failed: ") + QString::fromLocal8Bit(process.readAll()));
    process.kill();
    QFile::remove(building);
    return false;
  }
  // QFile::rename does not replace an existing file, so the old target is removed first.
  QFile::remove(target);
  return QFile::rename(building, target);
}

}  // namespace

// Tags are read in document order. Each must name a file with no '/' and have non-empty
// data-program options. A data-wait that is not a number gives a settleMs of 0. On any error the
// function returns an empty list and sets error; a guide without pictures also gives an empty
// list, so callers must check error.
std::vector<HelpPicture> HelpPicturesOfGuide(const QString& guideHtml, QString* error) {
  std::vector<HelpPicture> pictures;
  static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  for (QRegularExpressionMatchIterator it = imgTag.globalMatch(guideHtml); it.hasNext();) {
    const QString tag = it.next().captured(0);
    HelpPicture picture;
    picture.file = Attribute(tag, QStringLiteral("src"));
    const QString options = Attribute(tag, QStringLiteral("data-program"));
    if (picture.file.isEmpty() || picture.file.contains(u'/') || options.trimmed().isEmpty()) {
      *error = QStringLiteral("a picture of the guide names no file or no program options: ") + tag;
      return {};
    }
    picture.options = options.split(u' ', Qt::SkipEmptyParts);
    const QString wait = Attribute(tag, QStringLiteral("data-wait"));
    if (!wait.isEmpty()) picture.settleMs = wait.toInt();
    for (const HelpPicture& earlier : pictures) {
      if (earlier.file == picture.file) {
        *error = QStringLiteral("the guide shows %1 twice").arg(picture.file);
        return {};
      }
    }
    pictures.push_back(picture);
  }
  return pictures;
}

// A placeholder is replaced only when it is the whole option; an option that merely contains
// {lesson} is passed on unchanged.
QStringList HelpPictureArguments(const HelpPicture& picture, const QString& lessonMedium, const QString& wordListFile) {
  QStringList arguments;
  for (const QString& option : picture.options) {
    if (option == QLatin1String("{lesson}")) arguments.append(lessonMedium);
    else if (option == QLatin1String("{words}")) arguments.append(wordListFile);
    else arguments.append(option);
  }
  return arguments;
}

// After a minimum size of 640 by 480, every fourth pixel is sampled in both directions. A 1280 by
// 800 picture gives 320 × 200 = 64000 samples. Fewer than 32 distinct colours among them means the
// picture is nearly blank.
bool LooksLikeAPage(const QString& imagePath, QString* why) {
  const QImage image(imagePath);
  if (image.isNull()) {
    *why = QStringLiteral("no picture was saved at ") + imagePath;
    return false;
  }
  if (image.width() < 640 || image.height() < 480) {
    *why = QStringLiteral("the picture is only %1 x %2").arg(image.width()).arg(image.height());
    return false;
  }
  // A drawn page has text, frames and icons: many colours, in more than one band.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
  if (colours.size() < 32) {
    *why = QStringLiteral("the picture is nearly blank (%1 colours)").arg(colours.size());
    return false;
  }
  return true;
}

bool WriteHelpPdf(const QString& programFolder, const QString& program, const QString& picturesFolder) {
  const QString source = SourceDataFolder() + QStringLiteral("/help/guide.html");
  QFile guideFile(source);
  if (!guideFile.open(QIODevice::ReadOnly)) {
    Fail(source + QStringLiteral(" is missing"));
    return false;
  }
  const QString guide = QString::fromUtf8(guideFile.readAll());
  QString error;
  const std::vector<HelpPicture> pictures = HelpPicturesOfGuide(guide, &error);
  if (!error.isEmpty()) {
    Fail(error);
    return false;
  }
  // The program has to be executable only when the guide shows at least one picture.
  if (!pictures.empty() && !QFileInfo(program).isExecutable()) {
    Fail(QStringLiteral("the guide's pictures need the built program (--program), not \"%1\"").arg(program));
    return false;
  }
  if (!QDir().mkpath(picturesFolder)) {
    Fail(QStringLiteral("cannot make ") + picturesFolder);
    return false;
  }

  if (!pictures.empty() && !TakePictures(pictures, program, programFolder, picturesFolder)) return false;

  // The guide is printed beside its pictures, which it names without a folder.
  const QString printed = QDir(picturesFolder).filePath(QStringLiteral("guide.html"));
  QFile::remove(printed);
  if (!QFile::copy(source, printed)) {
    Fail(QStringLiteral("cannot copy the guide to ") + printed);
    return false;
  }
  // The PDF goes to the helpPdf path that AppPaths gives for the program folder.
  return PrintGuide(printed, AppPaths::Build(programFolder, QString()).helpPdf);
}

}  // namespace qm::databuild
