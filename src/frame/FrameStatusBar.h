#pragma once
// The status line, left to right: the program-folder button, the play
// progress text and slider, the volume slider, the line position text, the
// listening state and the microphone meter, and the home-page link.

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

namespace qm {

class FrameStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit FrameStatusBar(QWidget* parent = nullptr);

  void SetProgress(int sliderPosition, const QString& text);
  void SetProgressSlider(int position);
  void SetVolumeSlider(int position);
  void SetLineText(const QString& text);
  void SetListeningText(const QString& text);
  void SetMicrophoneLevel(int level);  // 0 to 1000
  // The home-page link is shown only when there is an address to open.
  void SetHomePageShown(bool shown);

  QString progressText() const;
  int progressPosition() const;
  int volumePosition() const;
  QString lineText() const;
  QString listeningText() const;

 signals:
  void progressMoved(int position);  // the pupil let go of the slider
  void volumeMoved(int position);
  void programFolderClicked();
  void homePageClicked();

 private:
  QLabel* progressText_ = nullptr;
  QSlider* progress_ = nullptr;
  QSlider* volume_ = nullptr;
  QLabel* lineText_ = nullptr;
  QLabel* listening_ = nullptr;
  QProgressBar* microphone_ = nullptr;
  QToolButton* homePage_ = nullptr;
};

}  // namespace qm
