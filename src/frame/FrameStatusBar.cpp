/*
 * Builds the frame's status bar: a program-folder button, lesson progress with a time label,
 * lesson volume, the line counter, a listening label with a microphone meter, and a home-page
 * link. Moves made by the pupil reach the controller only through the progressMoved and
 * volumeMoved signals. Setters called from code either avoid the slider the pupil is holding or
 * block its signals, so shown values never echo back as commands. The getters read the widgets
 * back, for example in tests.
 */
#include "frame/FrameStatusBar.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace qm {
namespace {

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QSlider* Slider(int maximum, int position, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, maximum);
  slider->setValue(position);
  // A fixed width keeps both sliders the same size however the bar is stretched.
  slider->setFixedWidth(100);
  return slider;
}

}  // namespace

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("frameStatusBar"));
  setSizeGripEnabled(true);

  auto* folder = new QToolButton(this);
  // Numbered object names let each widget be found by name.
  folder->setObjectName(QStringLiteral("status32839"));
  folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  folder->setToolTip(QStringLiteral("打开软件所在文件夹"));
  folder->setAutoRaise(true);
  connect(folder, &QToolButton::clicked, this, &FrameStatusBar::programFolderClicked);
  addWidget(folder);
  addWidget(Separator(this));

  progressText_ = new QLabel(QStringLiteral("000:00/000:00"), this);
  progressText_->setObjectName(QStringLiteral("status32843"));
  progressText_->setToolTip(QStringLiteral("调节播放进度"));
  addWidget(progressText_);
  // The 0 to 10000 range is the scale FrameController uses for progress.
  progress_ = Slider(10000, 0, this);
  progress_->setObjectName(QStringLiteral("slider32843"));
  progress_->setToolTip(QStringLiteral("调节播放进度"));
  // A drag emits only when released, so the lesson is not sought at every step of the drag.
  connect(progress_, &QSlider::sliderReleased, this, [this] { emit progressMoved(progress_->value()); });
  connect(progress_, &QSlider::actionTriggered, this, [this](int action) {
    // Clicks on the groove and keys move without a drag.
    if (action != QAbstractSlider::SliderMove)
      QMetaObject::invokeMethod(this, [this] { emit progressMoved(progress_->value()); }, Qt::QueuedConnection);
  });
  addWidget(progress_);
  addWidget(Separator(this));

  auto* volumeLabel = new QLabel(QStringLiteral("音量"), this);
  volumeLabel->setObjectName(QStringLiteral("status32850"));
  addWidget(volumeLabel);
  volume_ = Slider(100, 100, this);
  volume_->setObjectName(QStringLiteral("slider32844"));
  volume_->setToolTip(QStringLiteral("课文音量"));
  // Only the pupil's moves count, not the start-up setting of the position.
  connect(volume_, &QSlider::actionTriggered, this, [this](int) {
    QMetaObject::invokeMethod(this, [this] { emit volumeMoved(volume_->value()); }, Qt::QueuedConnection);
  });
  addWidget(volume_);
  addWidget(Separator(this));

  lineText_ = new QLabel(QStringLiteral("第0000行/共0000行"), this);
  lineText_->setObjectName(QStringLiteral("status32845"));
  // The minimum width comes from the wide initial text, so shorter counters do not make the bar
  // shift.
  lineText_->setMinimumWidth(lineText_->sizeHint().width());
  addWidget(lineText_);
  addWidget(Separator(this));

  // Empty while no practice listens: the practices fill it.
  listening_ = new QLabel(this);
  listening_->setObjectName(QStringLiteral("status32923"));
  // Wide enough for its longest prompt plus 8 pixels, so the label does not jump when a prompt
  // appears.
  listening_->setMinimumWidth(listening_->fontMetrics().horizontalAdvance(QStringLiteral("请大声说英语")) + 8);
  addWidget(listening_);
  addWidget(new QLabel(QStringLiteral("话筒音量"), this));
  microphone_ = new QProgressBar(this);
  microphone_->setObjectName(QStringLiteral("meter32840"));
  // A 0 to 1000 range, which SetMicrophoneLevel clamps to.
  microphone_->setRange(0, 1000);
  microphone_->setValue(0);
  microphone_->setTextVisible(false);
  microphone_->setFixedSize(100, 22);
  addWidget(microphone_);
  addWidget(Separator(this));

  auto* home = homePage_ = new QToolButton(this);
  home->setObjectName(QStringLiteral("status32852"));
  home->setText(QStringLiteral("软件主页"));
  home->setToolTip(QStringLiteral("Link to HomePage"));
  home->setAutoRaise(true);
  home->setCursor(Qt::PointingHandCursor);
  connect(home, &QToolButton::clicked, this, &FrameStatusBar::homePageClicked);
  // A permanent widget stays at the right end, apart from the temporary status messages.
  addPermanentWidget(home);
}

void FrameStatusBar::SetProgress(int sliderPosition, const QString& text) {
  SetProgressSlider(sliderPosition);
  progressText_->setText(text);
}

void FrameStatusBar::SetProgressSlider(int position) {
  // While the pupil holds the slider, playback updates leave it alone so the drag is not undone.
  if (!progress_->isSliderDown()) progress_->setValue(position);
}

void FrameStatusBar::SetVolumeSlider(int position) {
  // Signals are blocked while the value is set, so code-made changes never reach the volume signal
  // path.
  const QSignalBlocker block(volume_);
  volume_->setValue(position);
}

void FrameStatusBar::SetHomePageShown(bool shown) { homePage_->setVisible(shown); }
void FrameStatusBar::SetLineText(const QString& text) { lineText_->setText(text); }
void FrameStatusBar::SetListeningText(const QString& text) { listening_->setText(text); }
// Out-of-range levels are clamped: 1500 shows as 1000 and -5 as 0.
void FrameStatusBar::SetMicrophoneLevel(int level) { microphone_->setValue(qBound(0, level, 1000)); }
QString FrameStatusBar::progressText() const { return progressText_->text(); }
int FrameStatusBar::progressPosition() const { return progress_->value(); }
int FrameStatusBar::volumePosition() const { return volume_->value(); }
QString FrameStatusBar::lineText() const { return lineText_->text(); }
QString FrameStatusBar::listeningText() const { return listening_->text(); }

}  // namespace qm
