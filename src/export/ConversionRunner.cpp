/*
 * Runs an export's items one at a time on the user-interface thread. start checks that no export
 * runs, that a converter exists and that every output folder is writable, then startItem runs an
 * item's prepare job and companions job on worker threads and the converter, or a plain copy, into
 * a temporary file. completeItemIfDone renames that file and moves on only once both
 * converterDone_ and companionsDone_ are set. The cancel_ flag is replaced on each start: workers
 * read it to stop, and its pointer tells a late worker of an earlier export apart. cancel, fail
 * and the last item all end in finish.
 */
#include "export/ConversionRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>

#include "export/Converters.h"
#include "platform/ProcessRegistry.h"
#include "platform/TextChannel.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

// Only the last 4096 bytes of the converter's merged output are kept, enough for LastLine to quote
// in a failure's detail.
constexpr int kOutputTailBytes = 4096;

// Scans the lines from the end, and in each keeps only the text after its last carriage return.
// Example: "a\r b\n\n" gives the lines "a\r b", "" and "", so the result is "b". Empty output
// gives an empty string.
QString LastLine(const QByteArray& output) {
  const QList<QByteArray> lines = output.split('\n');
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    // wkhtmltopdf redraws its progress bar with carriage returns.
    const QByteArray line = it->split('\r').last().trimmed();
    if (!line.isEmpty()) return QString::fromLocal8Bit(line);
  }
  return {};
}

}  // namespace

ConversionRunner::ConversionRunner(ProcessRegistry& processes, TextChannel& channel, QObject* parent)
    : QObject(parent), processes_(processes), channel_(channel), timers_([this](int id) { onTimer(id); }) {}

// The flag is set first so that worker jobs can stop. The converter is then killed, and a running
// item's temporary file is removed.
ConversionRunner::~ConversionRunner() {
  if (cancel_) cancel_->store(true);
  endConverter();
  if (running_ && index_ >= 0 && index_ < items_.size()) QFile::remove(TemporaryOutput(items_[index_].output));
  // Workers hold only their own copies and the shared flag; wait for them so
  // none outlives the program's objects they were given.
  for (QThread* thread : findChildren<QThread*>()) thread->wait();
}

QString ConversionRunner::KindName(ExportKind kind) { return kind == ExportKind::Mp3 ? u"MP3"_s : u"PDF"_s; }

// Example: "/out/Lesson 1.mp3" becomes "/out/.~Lesson 1.mp3", always as an absolute path beside
// the output.
QString ConversionRunner::TemporaryOutput(const QString& output) {
  const QFileInfo info(output);
  return info.absolutePath() + u"/.~"_s + info.fileName();
}

// The probe file is created only to test writing, and QTemporaryFile removes it again when probe
// goes out of scope.
bool ConversionRunner::PrepareOutputFolder(const QString& folder, TextChannel& channel) {
  if (!QDir().mkpath(folder)) {
    channel.ShowNotice(1, u"创建目录["_s + folder + u"]失败！\n"_s + u"请手动创建目录。"_s, 5);
    return false;
  }
  QTemporaryFile probe(QDir(folder).filePath(u".~probe-XXXXXX"_s));
  if (!probe.open()) {
    channel.ShowNotice(1, u"目录["_s + folder + u"]不能写入文件！\n"_s + u"请选择其他目录。"_s, 5);
    return false;
  }
  return true;
}

// One running export of either kind blocks a new one of any kind.
bool ConversionRunner::CheckIdle() {
  if (!running_) return true;
  channel_.ShowNotice(1, pdfRunning() ? u"有PDF转换任务正在进行中。"_s : u"有媒体转换任务正在进行中。"_s, 3);
  return false;
}

bool ConversionRunner::start(ExportKind kind, const QString& converter, const QString& publisherAddress,
                             QList<ConversionItem> items) {
  // The old results are cleared only after the idle check, so a refused start leaves the running
  // export's outputs and failure alone. An empty item list returns false with no notice and an
  // empty failure.
  if (!CheckIdle()) return false;
  outputs_.clear();
  failure_.clear();
  if (items.isEmpty()) return false;
  // A converter is required only when some item is not copyOnly, so an export made only of copies
  // runs without ffmpeg.
  const bool needsConverter =
      std::any_of(items.cbegin(), items.cend(), [](const ConversionItem& item) { return !item.copyOnly; });
  if (needsConverter && converter.isEmpty()) {
    const QString program = kind == ExportKind::Mp3 ? u"ffmpeg"_s : u"wkhtmltopdf"_s;
    failure_ = program + u" is not installed"_s;
    channel_.ShowNotice(1, u"没有找到转换程序"_s + program + u"，不能导出"_s + KindName(kind) + u"文件！\n"_s +
                               u"请安装"_s + program + u"。"_s, 5);
    return false;
  }
  // Every folder is checked before anything runs; the first one that fails aborts the whole start.
  for (const ConversionItem& item : items) {
    if (!PrepareOutputFolder(QFileInfo(item.output).absolutePath(), channel_)) {
      failure_ = u"cannot write into "_s + QFileInfo(item.output).absolutePath();
      return false;
    }
  }
  kind_ = kind;
  converter_ = converter;
  publisher_ = publisherAddress;
  items_ = std::move(items);
  // A fresh flag is made for each export; workers of a previous export keep their old one, so
  // their generation check fails.
  cancel_ = std::make_shared<CancelFlag>(false);
  running_ = true;
  if (kind_ == ExportKind::Mp3)
    channel_.ShowNotice(3, u"共有%1个媒体需要转换，请稍等......"_s.arg(items_.size()), 8);
  // Every second the timer reports the temporary file's size as progress.
  timers_.start(kind_ == ExportKind::Mp3 ? kMp3Timer : kPdfTimer, 1000);
  startItem(0);
  return true;
}

// Order matters: the flag, then the converter, then the temporary file, then finish(false). Items
// already renamed stay in outputs_.
bool ConversionRunner::cancel() {
  if (!running_) return false;
  cancel_->store(true);
  endConverter();
  if (index_ >= 0 && index_ < items_.size()) QFile::remove(TemporaryOutput(items_[index_].output));
  channel_.ShowNotice(3, u"已经取消"_s, 3);
  finish(false);
  return true;
}

void ConversionRunner::startItem(int index) {
  index_ = index;
  converterDone_ = false;
  // With no companions job this is true from the start, so the item waits only for the converter.
  companionsDone_ = !items_[index].companions;
  converterOutput_.clear();
  const int count = int(items_.size());
  if (kind_ == ExportKind::Mp3)
    channel_.ShowNotice(3, u"正在输出第%1个，共%2个。"_s.arg(index + 1).arg(count), 5);
  else
    channel_.ShowNotice(3, u"正在输出第%1个文件,共%2个文件。"_s.arg(index + 1).arg(count), 3);

  const ConversionItem& item = items_[index];
  // Companions start first and run alongside both the prepare step and the converter.
  if (item.companions) {
    auto companions = item.companions;
    auto cancel = cancel_;
    startWorker([companions, cancel] { companions(*cancel); }, false);
  }
  // With a prepare step, the converter starts only from onWorkerDone once prepare returns true;
  // the return keeps startConverter from running twice.
  if (item.prepare) {
    auto prepare = item.prepare;
    auto cancel = cancel_;
    auto reason = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    const auto generation = cancel_;
    // ok and reason are shared so that the worker's writes are still there when the finished
    // handler reads them on this object's thread.
    QThread* thread = QThread::create([prepare, cancel, reason, ok] { *ok = prepare(*cancel, reason.get()); });
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [this, thread, generation, ok, reason] {
      thread->deleteLater();
      if (generation == cancel_ && running_) onWorkerDone(true, *ok, *reason);
    });
    thread->start();
    return;
  }
  startConverter();
}

// Used for companions jobs, which always report success.
void ConversionRunner::startWorker(std::function<void()> job, bool prepareStep) {
  const auto generation = cancel_;
  QThread* thread = QThread::create(std::move(job));
  thread->setParent(this);
  connect(thread, &QThread::finished, this, [this, thread, generation, prepareStep] {
    thread->deleteLater();
    if (generation == cancel_ && running_) onWorkerDone(prepareStep, true, {});
  });
  thread->start();
}

void ConversionRunner::onWorkerDone(bool prepareStep, bool ok, const QString& reason) {
  if (!prepareStep) {
    companionsDone_ = true;
    completeItemIfDone();
    return;
  }
  // After a cancel, a prepare step that ends late starts nothing.
  if (cancel_->load()) return;
  if (!ok) {
    fail(reason);
    return;
  }
  startConverter();
}

void ConversionRunner::startConverter() {
  const ConversionItem& item = items_[index_];
  const QString temporary = TemporaryOutput(item.output);
  // A stale temporary file is removed first, so the progress size and the final rename see only
  // this run's output.
  QFile::remove(temporary);
  // A copy takes the same completion path as a conversion, so it too gets its final name only by
  // the rename.
  if (item.copyOnly) {
    if (!QFile::copy(item.source, temporary)) {
      QFile::remove(temporary);
      fail(u"无法复制文件。"_s, u"cannot copy "_s + item.source);
      return;
    }
    converterDone_ = true;
    completeItemIfDone();
    return;
  }
  // An absolute path keeps the source independent of the converter process's working directory.
  const QString source = QFileInfo(item.source).absoluteFilePath();
  const QStringList arguments = kind_ == ExportKind::Mp3 ? Mp3Arguments(source, temporary)
                                                         : PdfArguments(source, temporary, publisher_);
  process_ = std::make_unique<QProcess>();
  // Both streams are merged, so the tail holds the converter's messages whichever stream they were
  // written to.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  connect(process_.get(), &QProcess::readyRead, this, [this] {
    converterOutput_ += process_->readAll();
    // Example: a 5000-byte tail is cut to its last 4096 bytes.
    if (converterOutput_.size() > kOutputTailBytes) converterOutput_ = converterOutput_.right(kOutputTailBytes);
  });
  connect(process_.get(), &QProcess::finished, this, [this] { onConverterFinished(); });
  if (!processes_.start(*process_, converter_, arguments)) {
    // The error text is read before the process object is destroyed.
    const QString error = process_->errorString();
    process_.reset();
    fail(u"无法启动转换程序。"_s, u"cannot start "_s + converter_ + u": "_s + error);
    return;
  }
  // Nothing is typed to the converter; an ended input keeps ffmpeg from
  // waiting for keys.
  process_->closeWriteChannel();
}

void ConversionRunner::onConverterFinished() {
  // This guards against a finished signal that arrives after the export was stopped or the process
  // was ended.
  if (!process_ || !running_) return;
  converterOutput_ += process_->readAll();
  const bool ended = process_->exitStatus() == QProcess::NormalExit;
  const int code = process_->exitCode();
  // The process is deleted later because this runs from its own finished signal.
  process_.release()->deleteLater();
  const QString temporary = TemporaryOutput(items_[index_].output);
  if (!ended || code != 0) {
    QFile::remove(temporary);
    const QString last = LastLine(converterOutput_);
    // An example detail is "ffmpeg exited with code 1: <last line>"; a crash gives "ffmpeg
    // crashed".
    fail(ended ? u"转换程序出错退出(退出码%1)。"_s.arg(code) : u"转换程序意外结束。"_s,
         QFileInfo(converter_).fileName() + (ended ? u" exited with code %1"_s.arg(code) : u" crashed"_s) +
             (last.isEmpty() ? QString() : u": "_s + last));
    return;
  }
  // A missing or empty output fails even when the exit code is 0, because QFileInfo reports size 0
  // for a missing file.
  if (QFileInfo(temporary).size() <= 0) {
    QFile::remove(temporary);
    fail(u"转换程序没有写出文件。"_s, QFileInfo(converter_).fileName() + u" wrote nothing"_s);
    return;
  }
  converterDone_ = true;
  completeItemIfDone();
}

void ConversionRunner::completeItemIfDone() {
  // This is called both when the converter ends and when the companions end; only the later of the
  // two gets past this check.
  if (!running_ || !converterDone_ || !companionsDone_) return;
  const QString output = items_[index_].output;
  const QString temporary = TemporaryOutput(output);
  // QFile::rename does not overwrite, so any existing output is removed first.
  QFile::remove(output);
  if (!QFile::rename(temporary, output)) {
    QFile::remove(temporary);
    fail(u"无法写入文件["_s + output + u"]。"_s, u"cannot write "_s + output);
    return;
  }
  outputs_.append(output);
  if (index_ + 1 < items_.size()) {
    startItem(index_ + 1);
    return;
  }
  channel_.ShowNotice(3, kind_ == ExportKind::Mp3 ? u"MP3文件已经全部生成！"_s : u"PDF文件已经全部生成！"_s, 3);
  finish(true);
}

void ConversionRunner::onTimer(int) {
  // index_ is -1 until the first item starts.
  if (!running_ || index_ < 0) return;
  const qint64 bytes = QFileInfo(TemporaryOutput(items_[index_].output)).size();
  channel_.ShowNotice(3, progressText(bytes), 3);
}

QString ConversionRunner::progressText(qint64 bytes) const {
  // Example: 1572864 bytes shows as "1.50".
  const QString megabytes = QString::number(double(bytes) / 1048576.0, 'f', 2);
  if (kind_ == ExportKind::Mp3)
    return u"正在输出第%1个,共%2个。"_s.arg(index_ + 1).arg(items_.size()) + u"已获取:"_s + megabytes + u"M数据，"_s +
           u"按[Esc]键取消。"_s;
  return u"正在输出PDF文件，已输出:"_s + megabytes + u"M数据。"_s + u"按[Esc]键取消。"_s;
}

void ConversionRunner::fail(const QString& reason, const QString& detail) {
  // Example: "无法复制文件。 (cannot copy x)". The notice shows only the reason.
  failure_ = detail.isEmpty() ? reason : reason + u" ("_s + detail + u')';
  endConverter();
  if (index_ >= 0 && index_ < items_.size()) QFile::remove(TemporaryOutput(items_[index_].output));
  channel_.ShowNotice(1, u"导出"_s + KindName(kind_) + u"文件失败！\n"_s + reason, 5);
  finish(false);
}

void ConversionRunner::finish(bool done) {
  timers_.stop(kMp3Timer);
  timers_.stop(kPdfTimer);
  // A failure or cancel sets the flag so that a companions job still running can stop; success
  // leaves it unset.
  if (!done && cancel_) cancel_->store(true);
  // running_ is cleared before the signal, so a handler of finished sees running() false and may
  // start again.
  running_ = false;
  emit finished(done);
}

void ConversionRunner::endConverter() {
  if (!process_) return;
  // Disconnecting first keeps the kill from reaching onConverterFinished or the output reader; the
  // wait lasts at most 3 seconds.
  process_->disconnect(this);
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(3000);
  }
  process_.reset();
}

}  // namespace qm
