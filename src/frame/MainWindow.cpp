/*
 * Builds the main window, connects its ribbon, status line and mode pages to FrameController and
 * FrameCommandSet, and implements FrameView by carrying their requests onto widgets. The
 * constructor's order matters: the timer host comes before the controller that uses it, and the
 * controller before the ribbon that lists its recent lessons. The look is applied before any
 * widget exists. Ribbon clicks reach handlers by command id through router_, while slider moves
 * and Esc go to the controller. Timers fire into OnTimer, and closing stops the players and runs
 * the app's shut-down steps once before quitting.
 */
#include "frame/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QColorDialog>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeDatabase>
#include <QProcess>
#include <QToolButton>
#include <QWindow>
#include <QScreen>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "app/CZAZedIzApp.h"
#include "app/CommandTable.h"
#include "audio/FrameMicrophone.h"
#include "frame/FrameCommandSet.h"
#include "frame/FrameController.h"
#include "frame/FrameStatusBar.h"
#include "frame/HelpWindow.h"
#include "frame/Looks.h"
#include "frame/ModePages.h"
#include "frame/RibbonBar.h"
#include "lexicon/DictionaryLookup.h"
#include "lexicon/DictionaryWindow.h"
#include "lexicon/Lexicon.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"
#include "platform/DesktopLauncher.h"
#include "speech/CSREngine.h"
#include "speech/EspeakVoice.h"
#include "platform/TimerHost.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "practice/SentencePracticeMode.h"
#include "player/LessonPage.h"
#include "study/MachineReading.h"
#include "study/MachineReadingPage.h"
#include "study/WordDrills.h"
#include "study/WordReadingPractice.h"
#include "recognition/Recognizers.h"
#include "recognition/VocabularyWriter.h"
#include "platform/Random.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPage.h"
#include "study/WordReading.h"
#include "player/LessonTextAdapter.h"
#include "player/SentenceLoop.h"
#include "player/LyricsWindow.h"

namespace qm {
namespace {

// The pages' own colours, the same under every look.
QPalette ThemePalette() {
  // The mode pages' palette, a dark grey with light text and a green highlight; ApplyTheme sets it
  // on the pages alone, so the ribbon and status line keep the look's application palette.
  QPalette p;
  const QColor background(0x35, 0x35, 0x35);
  const QColor text(0xDC, 0xDC, 0xDC);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, background);
  p.setColor(QPalette::AlternateBase, QColor(0x3C, 0x3C, 0x3C));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, text);
  p.setColor(QPalette::Highlight, QColor(0x00, 0xCD, 0x00));
  p.setColor(QPalette::HighlightedText, QColor(0x1E, 0x1E, 0x1E));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8C, 0x8C, 0x8C));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8C, 0x8C, 0x8C));
  return p;
}

// The fallback applies when Qt reports no primary screen.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1040);
}

}  // namespace

MainWindow::MainWindow(CZAZedIzApp& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QStringLiteral("启明小学英语学习软件"));
  // The app learns the screen size before any logic exists; SetUpDesktopWindows later places the
  // desktop window by app_.screenWidth.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    app_.SetScreenSize(screen->geometry().width(), screen->geometry().height());
  config_ = LoadProgramConfig(app_.paths.configFile);

  // Each frame timer that fires comes back here as its id, through OnTimer.
  timers_ = std::make_unique<QtTimerHost>([this](int id) { OnTimer(id); });
  controller_ = std::make_unique<FrameController>(app_, *timers_, *this);
  commands_ = std::make_unique<FrameCommandSet>(app_, *this, StoredApplicationLook());
  commands_->Register(router_);
  // Applied before the ribbon and pages are created, so they are built under the chosen palette.
  ApplyLookToApplication(commands_->look());

  ribbon_ = new RibbonBar(router_, this);
  setMenuWidget(ribbon_);
  // Only the initial list; later changes arrive through ShowRecentFiles.
  ribbon_->SetRecentFiles(controller_->recentLessons().paths());
  pages_ = new ModePages(this);
  setCentralWidget(pages_);
  status_ = new FrameStatusBar(this);
  setStatusBar(status_);
  status_->SetHomePageShown(!config_.homePage.isEmpty());
  // The status line stays hidden until ShowStatusBar is called.
  status_->hide();  // shown by the second start-up step
  resize(1024, 700);

  // The id is run by whichever handler commands_->Register or the wiring put into router_ for it.
  connect(ribbon_, &RibbonBar::commandTriggered, this, [this](int id) { router_.run(id); });
  connect(ribbon_, &RibbonBar::textCommand, this, [this](int id, const QString& text) { router_.runText(id, text); });
  connect(ribbon_, &RibbonBar::colourRequested, this, &MainWindow::ChooseColour);
  // States are refreshed at once, rather than waiting up to 500 ms for the update pass.
  connect(ribbon_, &RibbonBar::categoryChosen, this, [this](const QString& category) {
    controller_->SwitchCategory(category);
    ribbon_->UpdateCommandStates();
  });
  connect(ribbon_, &RibbonBar::expandRequested, this, [this] {
    commands_->ExpandRibbon();
    ribbon_->UpdateCommandStates();
  });
  // The category of mode 4 is selected before the lesson opens.
  connect(ribbon_, &RibbonBar::recentFileChosen, this, [this](const QString& path) {
    ChooseModeCategory(4);
    controller_->OpenRecentLesson(path);
  });
  connect(status_, &FrameStatusBar::progressMoved, this, [this](int position) { controller_->OnProgressSliderMoved(position); });
  connect(status_, &FrameStatusBar::volumeMoved, this, [this](int position) { controller_->OnVolumeSliderMoved(position); });
  // An empty home-page address is ignored by OpenExternally.
  connect(status_, &FrameStatusBar::programFolderClicked, this, [this] { OpenExternally(app_.paths.programFolder); });
  connect(status_, &FrameStatusBar::homePageClicked, this, [this] { OpenExternally(config_.homePage); });

  WireModes();

  desktop_ = std::make_unique<LyricsWindow>();
  desktop_->setObjectName(QStringLiteral("desktopSubtitleWindow"));
  notice_ = std::make_unique<LyricsWindow>();
  notice_->setObjectName(QStringLiteral("noticeWindow"));
  notice_->renderer().SetFont(40);

  WireStartupSteps();
  WireMicrophone();
  WireSentencePractice();

  // Compact mode hides the ribbon: a visible way back, and Esc.
  compactRestore_ = new QToolButton(this);
  compactRestore_->setObjectName(QStringLiteral("compactRestoreButton"));
  compactRestore_->setText(QStringLiteral("恢复"));
  compactRestore_->setToolTip(QStringLiteral("退出精简模式 (Esc)"));
  compactRestore_->hide();
  connect(compactRestore_, &QToolButton::clicked, this, [this] { controller_->OnEscape(); });
  // Disabled outside compact mode, so Esc reaches the focused page; keyPressEvent still forwards
  // unhandled Esc to the controller.
  compactEscape_ = new QAction(this);
  compactEscape_->setShortcut(QKeySequence(Qt::Key_Escape));
  compactEscape_->setEnabled(false);  // Esc belongs to the pages outside compact mode
  addAction(compactEscape_);
  connect(compactEscape_, &QAction::triggered, this, [this] { controller_->OnEscape(); });

  // The update pass: enabled and checked states follow the program's state.
  auto* updatePass = new QTimer(this);
  connect(updatePass, &QTimer::timeout, ribbon_, &RibbonBar::UpdateCommandStates);
  updatePass->start(500);
}

// These resets run in the body, before any member or base destructor, so these five go in this
// order, ahead of the microphone, the players and the pages that QMainWindow deletes last.
MainWindow::~MainWindow() {
  // The pages belong to the stacked pages; the logic over them goes first.
  sentencePractice_.reset();  // a dubbing recording is closed whole
  machineReading_.reset();
  wordList_.reset();
  lesson_.reset();
  speech_.reset();  // its worker ends before the app goes
}

void MainWindow::Start() { controller_->Start(); }

// Without a word-list mode the two ids fall through to the controller.
void MainWindow::OnTimer(int id) {
  // The word reading's timers run on the frame, as all activity timers do.
  if ((id == kTimerExampleReading || id == kTimerExampleReady) && wordList_) {
    wordList_->OnFrameTimer(id);
    return;
  }
  controller_->OnTimer(id);
}

// The first category mapped to the mode is used. If it is already current, selecting it again
// would change nothing, so the switch is asked for directly; otherwise the result is whether
// app_.AppMode equals mode right after selecting. A mode without a category gives false.
bool MainWindow::ChooseModeCategory(int mode) {
  for (const QString& category : RibbonCategories()) {
    if (ModeOfCategory(category) != mode) continue;
    if (ribbon_->currentCategory() == category) return controller_->SwitchCategory(category);
    ribbon_->SelectCategory(category);
    return app_.AppMode == mode;
  }
  return false;
}

// A cancelled dialog gives an invalid colour and runs nothing; otherwise the command receives the
// colour as "#rrggbb" text.
void MainWindow::ChooseColour(int commandId) {
  const QColor initial = QColor::fromRgb(RgbOfStoredColour(app_.settings.desktopSubtitleColour));
  const QColor chosen = QColorDialog::getColor(initial, this, QStringLiteral("字幕颜色"));
  if (chosen.isValid()) router_.runText(commandId, chosen.name());
  ribbon_->UpdateCommandStates();
}

// The blocker keeps the clearing and refilling from emitting change signals; the first entry is
// selected whenever there is one. It returns false when either box is missing from the ribbon.
bool MainWindow::ShowVoiceLists(const VoiceComboLists& lists) {
  QComboBox* chinese = ribbon_->combo(kCmdChineseVoice);
  QComboBox* english = ribbon_->combo(kCmdEnglishVoice);
  if (!chinese || !english) return false;
  for (auto [box, names] : {std::pair{chinese, &lists.chinese}, std::pair{english, &lists.english}}) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(*names);
    if (box->count() > 0) box->setCurrentIndex(0);
  }
  return true;
}

// nullopt tells a missing box apart from one whose text is empty.
std::optional<QString> MainWindow::VoiceComboText(int commandId) const {
  if (!ribbon_->combo(commandId)) return std::nullopt;
  return ribbon_->comboText(commandId);
}

// FrameView

void MainWindow::ShowMaximised() {
  // Without a window manager "maximised" means nothing; the work area is
  // the same size.
  setGeometry(WorkArea());
  showMaximized();
}

void MainWindow::ShowStatusBar() { status_->show(); }

void MainWindow::SetRibbonExpanded(bool expanded) { ribbon_->SetExpanded(expanded); }

void MainWindow::SetComboText(int commandId, const QString& text) { ribbon_->SetComboText(commandId, text); }

void MainWindow::SetVolumeSlider(int position) { status_->SetVolumeSlider(position); }

void MainWindow::ShowModePane(int mode) { pages_->ShowMode(mode); }

void MainWindow::ApplyTheme() {
  // Without auto-fill the Window colour of the palette would not be painted behind the pages.
  pages_->setAutoFillBackground(true);
  pages_->setPalette(ThemePalette());
}

void MainWindow::SetUpDesktopWindows(int desktopFontSize, quint32 desktopColour) {
  const QRect workArea = WorkArea();
  desktop_->Place(workArea, app_.screenWidth, 500);
  desktop_->renderer().SetFont(desktopFontSize);
  desktop_->renderer().SetAllColors(QColor::fromRgb(desktopColour));
  // The desktop window starts out empty.
  desktop_->SetText(QString(), 0);
  notice_->Place(workArea, -1, -1);
  notice_->renderer().SetFont(40);
}

void MainWindow::ShowDesktopText(const QString& text, int fontSize) {
  // The font is set before the text so that the text is laid out at the new size.
  desktop_->renderer().SetFont(fontSize);
  desktop_->ShowText(text, 0);
  // Shown only while it has text: without a compositor a transparent
  // window would cover the desktop with black.
  desktop_->show();
}

void MainWindow::ClearDesktopText() {
  desktop_->SetText(QString(), 0);
  desktop_->hide();
}

void MainWindow::ShowNoticeWindow(const QString& text, quint32 colour) {
  // Colour and font are set again on each notice, since nothing else keeps them.
  notice_->renderer().SetAllColors(QColor::fromRgb(colour));
  notice_->renderer().SetFont(40);
  notice_->ShowText(text, 0);
  notice_->show();
  notice_->raise();
}

void MainWindow::HideNoticeWindow() { notice_->hide(); }

void MainWindow::SetLineCounterText(const QString& text) { status_->SetLineText(text); }

void MainWindow::SetProgress(int sliderPosition, const QString& text) { status_->SetProgress(sliderPosition, text); }

void MainWindow::SetProgressSlider(int position) { status_->SetProgressSlider(position); }

void MainWindow::EnterCompactLayout(const QRect& geometry) {
  ribbon_->hide();
  status_->hide();
  // showNormal comes first so that a maximised window takes the compact geometry.
  showNormal();
  setGeometry(geometry);
  compactEscape_->setEnabled(true);
  PlaceCompactRestoreButton();
  compactRestore_->show();
  compactRestore_->raise();
}

void MainWindow::LeaveCompactLayout() {
  compactRestore_->hide();
  compactEscape_->setEnabled(false);
  ribbon_->show();
  status_->show();
  ShowMaximised();
}

void MainWindow::PlaceCompactRestoreButton() {
  compactRestore_->adjustSize();
  // The button sits 4 pixels in from the top and right edges: in a 1024-pixel-wide window a
  // 50-pixel button lands at x = 970.
  compactRestore_->move(width() - compactRestore_->width() - 4, 4);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The check is needed because resize(1024, 700) in the constructor comes before the button is
  // created.
  if (compactRestore_) PlaceCompactRestoreButton();
}

void MainWindow::SetTopmost(bool topmost) {
  // New window flags on the widget hide it and may make its native window
  // again, with its native children (the video area) and its drawing
  // surface; the native window takes the hint as it is, shown throughout.
  if (QWindow* native = windowHandle()) {
    native->setFlag(Qt::WindowStaysOnTopHint, topmost);
    return;
  }
  // With no native window yet, only the widget's flags are changed.
  setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
}

void MainWindow::RestoreAndMaximise() {
  showNormal();
  showMaximized();
  activateWindow();
}

void MainWindow::OpenExternally(const QString& pathOrAddress) {
  if (pathOrAddress.isEmpty()) return;
  // Only http and https count as addresses; anything else must be an existing file.
  const bool web = pathOrAddress.startsWith(QLatin1String("https://")) || pathOrAddress.startsWith(QLatin1String("http://"));
  if (!web && !QFileInfo::exists(pathOrAddress)) {
    app_.channel.ShowNotice(1, QStringLiteral("文件不存在：") + QFileInfo(pathOrAddress).fileName(), 3);
    return;
  }
  const QUrl url = web ? QUrl(pathOrAddress) : QUrl::fromLocalFile(pathOrAddress);
  if (!QDesktopServices::openUrl(url)) app_.channel.ShowNotice(1, QStringLiteral("无法打开：") + pathOrAddress, 3);
}

void MainWindow::CloseFrame() { close(); }

bool MainWindow::OpenWithDesktopViewer(const QString& path) {
  // xdg-open starts whether or not the desktop can show the file, and then
  // fails out of sight; the desktop's default application for the file's
  // kind tells beforehand.
  const QString kind = QMimeDatabase().mimeTypeForFile(path).name();
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), kind});
  // A query that does not finish within 5 s, crashes or exits non-zero is killed and counts as no
  // viewer.
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  // Empty output means the desktop has no default application for this kind of file, so the caller
  // falls back to the document window.
  if (query.readAllStandardOutput().trimmed().isEmpty()) return false;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

void MainWindow::ShowDocumentWindow(const QString& path) {
  // Created on first use without a parent, so it is a top-level window of its own, and then kept
  // for later calls.
  if (!helpWindow_) helpWindow_ = std::make_unique<HelpWindow>(app_.channel);
  helpWindow_->ShowDocument(path);
}

void MainWindow::ShowRecentFiles(const QStringList& paths) { ribbon_->SetRecentFiles(paths); }

void MainWindow::ApplyLook(int lookId) {
  ApplyLookToApplication(lookId);
  ApplyTheme();
}

void MainWindow::SetDesktopWindowShown(bool shown) {
  // Only hiding happens here; ShowDesktopText shows the window when text arrives.
  if (!shown) desktop_->hide();
}

void MainWindow::SetDesktopFont(int size) {
  desktop_->SetFont(size);
  desktop_->Redraw();
}

void MainWindow::SetDesktopColour(quint32 rgb) {
  desktop_->renderer().SetAllColors(QColor::fromRgb(rgb));
  desktop_->Redraw();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A second close request, such as one caused by quit, is accepted at once, so the shut-down
  // steps run only once.
  if (closing_) {
    event->accept();
    return;
  }
  closing_ = true;
  hide();
  desktop_->hide();
  notice_->hide();
  if (helpWindow_) helpWindow_->hide();
  // Players that were never created are null and skipped.
  for (MediaPlayer* player : {controller_->players.pronunciation, controller_->players.second,
                              controller_->players.wordListExamples, controller_->players.lesson,
                              controller_->players.sentencePractice})
    if (player) player->Stop();
  app_.RunShutdownSteps();
  event->accept();
  QApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Esc goes to the controller in every mode; other keys get the default handling.
  if (event->key() == Qt::Key_Escape) {
    controller_->OnEscape();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

}  // namespace qm
