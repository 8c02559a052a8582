#pragma once
// The single top-level window: the ribbon, the mode pages and the status
// line, plus the two desktop text windows. It only shows what the frame's
// logic (FrameController, FrameCommandSet) tells it and forwards the pupil's
// clicks to them.

#include <QMainWindow>

class QAction;
class QTextEdit;
class QToolButton;

#include <memory>

#include "app/ProgramConfig.h"
#include "app/CommandRouter.h"
#include "frame/FrameView.h"
#include "speech/VoiceComboView.h"

namespace qm {

class CZAZedIzApp;
class CVLCPlayer;
class FrameCommandSet;
class FrameController;
class FrameStatusBar;
class CSREngine;
class DictionaryLookup;
class DictionaryWindow;
class Lexicon;
class PlaylistPage;
class UserStores;
class WordListMode;
class LessonMode;
class MachineReading;
class MachineReadingPage;
class SystemRandom;
class WordDrills;
class WordPracticePage;
class AuthoringPage;
class WordReadingPractice;
class Recognizers;
class VocabularyWriter;
class LyricsWindow;
class ModePages;
class QtTimerHost;
class RibbonBar;
class AudioSystem;
class FrameMicrophone;
class MicrophoneView;
class HelpWindow;
class SentencePracticeMode;

class MainWindow final : public QMainWindow, public FrameView, public VoiceComboView {
  Q_OBJECT

 public:
  explicit MainWindow(CZAZedIzApp& app, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Starts the frame's timers; the window shows itself at timer 1001.
  void Start();

  CommandRouter& router() { return router_; }
  FrameController& controller() { return *controller_; }
  RibbonBar& ribbon() { return *ribbon_; }
  ModePages& pages() { return *pages_; }
  FrameStatusBar& frameStatusBar() { return *status_; }
  LyricsWindow& desktopWindow() { return *desktop_; }
  LyricsWindow& noticeWindow() { return *notice_; }
  LessonMode& lessonMode() { return *lesson_; }
  PlaylistPage& playlistPage() { return *playlistPage_; }
  WordListMode& wordListMode() { return *wordList_; }
  DictionaryLookup& dictionary() { return *dictionary_; }
  DictionaryWindow& dictionaryWindow() { return *dictionaryWindow_; }
  MachineReading& machineReading() { return *machineReading_; }
  MachineReadingPage& machineReadingPage() { return *machineReadingPage_; }
  WordDrills& wordDrills() { return *wordDrills_; }
  WordPracticePage& wordPracticePage() { return *wordPracticePage_; }
  AuthoringPage& authoringPage() { return *authoringPage_; }
  WordReadingPractice& wordReading() { return *wordReading_; }
  SentencePracticeMode& sentencePractice() { return *sentencePractice_; }

  // The pupil's click on the category of a mode (1 to 9 with a category).
  bool ChooseModeCategory(int mode);

  CSREngine& speech() { return *speech_; }
  FrameMicrophone& microphone() { return *microphone_; }

  // The help's own window (null until the help was shown there) and the
  // button that leaves compact mode (shown only in it).
  HelpWindow* helpWindow() const { return helpWindow_.get(); }
  QToolButton* compactRestoreButton() const { return compactRestore_; }

  // VoiceComboView: the engine boxes of the ribbon.
  bool ShowVoiceLists(const VoiceComboLists& lists) override;
  std::optional<QString> VoiceComboText(int commandId) const override;

  // FrameView
  void ShowMaximised() override;
  void ShowStatusBar() override;
  void SetRibbonExpanded(bool expanded) override;
  void SetComboText(int commandId, const QString& text) override;
  void SetVolumeSlider(int position) override;
  void ShowModePane(int mode) override;
  void ApplyTheme() override;
  void SetUpDesktopWindows(int desktopFontSize, quint32 desktopColour) override;
  void ShowDesktopText(const QString& text, int fontSize) override;
  void ClearDesktopText() override;
  void ShowNoticeWindow(const QString& text, quint32 colour) override;
  void HideNoticeWindow() override;
  void SetLineCounterText(const QString& text) override;
  void SetProgress(int sliderPosition, const QString& text) override;
  void SetProgressSlider(int position) override;
  void EnterCompactLayout(const QRect& geometry) override;
  void LeaveCompactLayout() override;
  void SetTopmost(bool topmost) override;
  void RestoreAndMaximise() override;
  void OpenExternally(const QString& pathOrAddress) override;
  void CloseFrame() override;
  void ApplyLook(int lookId) override;
  void SetDesktopWindowShown(bool shown) override;
  void SetDesktopFont(int size) override;
  void SetDesktopColour(quint32 rgb) override;
  bool OpenWithDesktopViewer(const QString& path) override;
  void ShowDocumentWindow(const QString& path) override;
  void ShowRecentFiles(const QStringList& paths) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnTimer(int id);
  void ChooseColour(int commandId);
  // The composition (ModeWiring.cpp): the subsystems and how they meet.
  void WireModes();
  void WireStartupSteps();
  void CreateHiddenPlayers();
  // The microphone (MicrophoneWiring.cpp): 录音, 播放 and the level meter.
  void WireMicrophone();
  // The 练习 page's dictation and typing.
  void WireWordDrills();
  // The 口语 page: it records through the microphone's input.
  void WireSentencePractice();
  // The status line's 行 counter follows the cursor of a text window.
  void FollowCursorLine(QTextEdit* window);
  void PlaceCompactRestoreButton();

  CZAZedIzApp& app_;
  ProgramConfig config_;
  CommandRouter router_;
  std::unique_ptr<QtTimerHost> timers_;
  std::unique_ptr<FrameController> controller_;
  std::unique_ptr<FrameCommandSet> commands_;
  RibbonBar* ribbon_ = nullptr;
  ModePages* pages_ = nullptr;
  FrameStatusBar* status_ = nullptr;
  std::unique_ptr<QtTimerHost> speechTimers_;
  std::unique_ptr<CSREngine> speech_;
  std::unique_ptr<Lexicon> lexicon_;
  std::unique_ptr<UserStores> userStores_;
  std::unique_ptr<DictionaryLookup> dictionary_;
  std::unique_ptr<DictionaryWindow> dictionaryWindow_;
  std::unique_ptr<LessonMode> lesson_;
  std::unique_ptr<WordListMode> wordList_;
  MachineReadingPage* machineReadingPage_ = nullptr;  // owned by the pages
  PlaylistPage* playlistPage_ = nullptr;              // owned by the pages
  std::unique_ptr<QtTimerHost> machineReadingTimers_;
  std::unique_ptr<MachineReading> machineReading_;
  WordPracticePage* wordPracticePage_ = nullptr;  // owned by the pages
  AuthoringPage* authoringPage_ = nullptr;        // owned by the pages
  std::unique_ptr<QtTimerHost> wordDrillTimers_;
  std::unique_ptr<SystemRandom> drillRandom_;
  std::unique_ptr<WordDrills> wordDrills_;
  // What the recogniser may hear and the recogniser processes, shared by the
  // speaking practices.
  std::unique_ptr<VocabularyWriter> vocabularyWriter_;
  std::unique_ptr<Recognizers> recognizers_;
  std::unique_ptr<QtTimerHost> wordReadingTimers_;
  std::unique_ptr<WordReadingPractice> wordReading_;
  std::unique_ptr<LyricsWindow> desktop_;
  std::unique_ptr<LyricsWindow> notice_;
  std::unique_ptr<HelpWindow> helpWindow_;
  QToolButton* compactRestore_ = nullptr;
  QAction* compactEscape_ = nullptr;
  // The hidden sound players: the second (video) player and the
  // pronunciation player.
  std::unique_ptr<CVLCPlayer> secondPlayer_;
  std::unique_ptr<CVLCPlayer> pronunciationPlayer_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<MicrophoneView> microphoneView_;
  std::unique_ptr<QtTimerHost> microphoneTimers_;
  std::unique_ptr<FrameMicrophone> microphone_;
  std::unique_ptr<SentencePracticeMode> sentencePractice_;
  bool closing_ = false;
};

}  // namespace qm
