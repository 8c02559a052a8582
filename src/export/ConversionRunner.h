#pragma once
// The converter tasks of the exports: several files one after the other,
// progress as notices, Esc to cancel, and never an MP3 and a PDF export at
// once. Lives on the user-interface thread; preparation and companion
// documents run on worker threads that the runner starts and outlives.
//
// Each item's converter writes to a temporary name beside the output
// (".~" + its name); the file takes its final name only after the converter
// ended well and left a file with something in it. A cancel, a converter
// that fails or cannot start, or an item that cannot be renamed removes the
// temporary file, so no half-written file ever carries a final name. Items
// finished before a cancel or a failure stay.
//
// Unlike the converters' first users, who judged success by the output file
// no longer growing, the runner reads the converter's exit: a converter that
// dies or exits with an error fails the export with a notice.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "platform/TimerHost.h"

namespace qm {

class ProcessRegistry;
class TextChannel;

enum class ExportKind { Mp3, Pdf };

// Set by Esc; worker jobs look at it between their steps.
using CancelFlag = std::atomic<bool>;

struct ConversionItem {
  QString source;  // the medium, or the HTML page the prepare step writes
  QString output;  // the final file
  // Runs on a worker before the converter starts (the PDF's HTML); false
  // fails the export, with reason set.
  std::function<bool(const CancelFlag& cancel, QString* reason)> prepare;
  // Runs on a worker while the converter works (the MP3's companion pages,
  // LRC and text); the item is done when both have finished.
  std::function<void(const CancelFlag& cancel)> companions;
  // The source is copied as it is, without the converter (an MP3 lesson).
  bool copyOnly = false;
};

class ConversionRunner : public QObject {
  Q_OBJECT

 public:
  // The progress timers' ids: the MP3 export's, the PDF export's.
  static constexpr int kMp3Timer = 3100;
  static constexpr int kPdfTimer = 3101;

  ConversionRunner(ProcessRegistry& processes, TextChannel& channel, QObject* parent = nullptr);
  ConversionRunner(const ConversionRunner&) = delete;
  ConversionRunner& operator=(const ConversionRunner&) = delete;
  ~ConversionRunner() override;

  // Starts an export of items through converter (a path from FindConverter;
  // empty when none was found). Refused with a notice, returning false,
  // while any export runs, when the converter is missing or no item is
  // given. outputFolder is where the items go: made when missing, and
  // refused with a notice when it cannot be made or written.
  bool start(ExportKind kind, const QString& converter, const QString& publisherAddress, QList<ConversionItem> items);

  // Esc: ends the converter, removes the current item's temporary file and
  // tells the pupil "已经取消". False when nothing ran.
  bool cancel();

  bool mp3Running() const { return running_ && kind_ == ExportKind::Mp3; }
  bool pdfRunning() const { return running_ && kind_ == ExportKind::Pdf; }
  bool running() const { return running_; }

  // Whether a new export of this kind may start now; when not, tells the
  // pupil which export is running (kind 1, 3 s) and returns false.
  bool CheckIdle();

  // The files of the last export that took their final names, and the
  // reason of its failure (empty when it did not fail).
  const QStringList& outputs() const { return outputs_; }
  const QString& failure() const { return failure_; }

  // The notice's texts, shared with the pupil-facing commands.
  static QString KindName(ExportKind kind);  // "MP3", "PDF"

  // Makes the output folder when missing; false with the notice when it
  // cannot be made or a file cannot be created in it.
  static bool PrepareOutputFolder(const QString& folder, TextChannel& channel);

  // The temporary name the converter writes an output under.
  static QString TemporaryOutput(const QString& output);

 signals:
  // The export ended: done (every item has its file), cancelled or failed.
  void finished(bool done);

 private:
  void startItem(int index);
  void startConverter();
  void onConverterFinished();
  void onWorkerDone(bool prepareStep, bool ok, const QString& reason);
  void completeItemIfDone();
  void onTimer(int id);
  // reason is for the pupil, detail (the converter's words) for the log.
  void fail(const QString& reason, const QString& detail = {});
  void finish(bool done);
  void endConverter();
  void startWorker(std::function<void()> job, bool prepareStep);
  QString progressText(qint64 bytes) const;

  ProcessRegistry& processes_;
  TextChannel& channel_;
  QtTimerHost timers_;

  ExportKind kind_ = ExportKind::Mp3;
  bool running_ = false;
  QString converter_;
  QString publisher_;
  QList<ConversionItem> items_;
  int index_ = -1;
  bool converterDone_ = false;
  bool companionsDone_ = false;
  std::shared_ptr<CancelFlag> cancel_;
  std::unique_ptr<QProcess> process_;
  QByteArray converterOutput_;  // the tail of what the converter printed
  QStringList outputs_;
  QString failure_;
  int workersRunning_ = 0;
};

}  // namespace qm
