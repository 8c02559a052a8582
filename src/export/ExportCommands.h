#pragma once
// The export commands of the lesson menu and the ribbon: 导出MP3音频 (33000),
// 导出TXT对白文本 (33001), the four PDF forms (33002 bilingual, 33003
// English, 33004 and 33005 the same with vocabulary notes) and the word
// recording's 导出 (33070). One runner serves them all, so an MP3 and a PDF
// export never overlap; Esc on the lesson page cancels through cancel().
//
// What needs the window comes in as hooks: the lesson tree's selection, the
// layout choice, the player's stop, the file manager, the save dialog.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "export/ConversionRunner.h"
#include "export/LessonExport.h"

namespace qm {

class CommandRouter;
class CZAZedIzApp;

inline constexpr int kCmdExportMp3 = 33000;
inline constexpr int kCmdExportTxt = 33001;
inline constexpr int kCmdExportPdfBilingual = 33002;
inline constexpr int kCmdExportPdfEnglish = 33003;
inline constexpr int kCmdExportPdfBilingualNotes = 33004;
inline constexpr int kCmdExportPdfEnglishNotes = 33005;
inline constexpr int kCmdExportWordRecording = 33070;

struct ExportHooks {
  // The files of the selected lesson tree items, in the tree's order.
  std::function<QStringList()> selectedFiles;
  // 1到1 (1): a file per lesson; N到1 (0): one file for all.
  std::function<int()> exportLayout;
  std::function<void()> stopLessonPlayer;
  // Shows the file in the desktop's file manager (its folder open, the file
  // selected where the file manager can).
  std::function<void(const QString& path)> showInFileManager;
  // Opens a written text with the desktop's program for it.
  std::function<void(const QString& path)> openFile;
  // The save dialog of a recording's MP3, opening in folder; empty when the
  // pupil cancels.
  std::function<QString(const QString& folder)> chooseMp3Path;
  // Vocabulary notes of the annotated PDF forms (called on a worker).
  WordAnnotator annotate;
};

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // publisherAddress: the makers' web address of the documents' creator line.
  ExportCommands(CZAZedIzApp& app, QString publisherAddress, ExportHooks hooks, QObject* parent = nullptr);
  ~ExportCommands() override;

  void Register(CommandRouter& router);

  void ExportMp3();
  void ExportTxt();
  void ExportPdf(PdfForm form);
  // Saves a recording (the word recording, AppData/Temp/record.wav) as MP3.
  void SaveRecordingAsMp3(const QString& recording);

  // Esc on the lesson page: true when an export was cancelled.
  bool cancel() { return runner_.cancel(); }
  bool mp3Running() const { return runner_.mp3Running(); }
  bool pdfRunning() const { return runner_.pdfRunning(); }
  const ConversionRunner& runner() const { return runner_; }
  // The one runner, for the other exports of the program (dubbing's 导出).
  ConversionRunner& runner() { return runner_; }

 private:
  LessonExportSettings settings() const;
  // The selected files the export takes (kinds as given), or the open
  // lesson when nothing of them is selected.
  QStringList collect(bool media, bool scripts) const;

  CZAZedIzApp& app_;
  QString publisher_;
  ExportHooks hooks_;
  ConversionRunner runner_;
  bool showWhenDone_ = false;
};

}  // namespace qm
