#pragma once
// The main frame's logic, without a window: its permanent timers (text
// channels, notices, playback display), the two start-up timers, the
// category switch, StopPractice, compact mode and the status-bar commands.
// The window (FrameView) only shows what it is told.
//
// Later pages plug in through the hooks: each adds its StopPractice step,
// its refresh when its category is chosen, its frame-command handler and its
// players, when it exists.

#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "frame/FrameCommands.h"

namespace qm {

class CZAZedIzApp;
class FrameView;
class MediaPlayer;
class TimerHost;

// "mm:ss" of a time in ms; minutes may have three digits.
QString FormatMinSec(qint64 ms);

// The lesson line counter: "第0句/共0句" for an empty script.
QString LineCounterText(int lineCount, int currentLine);

// Colour of a notice kind as 0xRRGGBB: 1 red, 2 orange, others green.
quint32 NoticeColour(int kind);

// The players the frame knows; each is set by its owner once that exists.
struct FramePlayers {
  MediaPlayer* lesson = nullptr;          // the lesson page's player
  MediaPlayer* sentencePractice = nullptr;
  MediaPlayer* pronunciation = nullptr;   // the hidden audio player
  MediaPlayer* second = nullptr;          // the hidden video player, used for sound
  MediaPlayer* wordListExamples = nullptr;
  MediaPlayer* authoring = nullptr;
};

class FrameController {
 public:
  FrameController(CZAZedIzApp& app, TimerHost& timers, FrameView& view);

  // Starts the permanent timers and the first start-up timer.
  void Start();
  void OnTimer(int id);

  // The pupil chose a ribbon category. False when refused (a background task
  // runs or the vocabulary is being analysed): nothing is stopped or shown.
  bool SwitchCategory(const QString& category);

  // The common stop of every practice activity.
  void StopPractice();

  // A ribbon combo or edit box shows a text (the pages' settings).
  void ShowComboText(int commandId, const QString& text);

  void OnProgressSliderMoved(int position);
  void OnVolumeSliderMoved(int position);

  // Compact mode as the lesson page's "精简模式" command switches it: the
  // flag changes at once, the layout follows through the posted frame
  // command. Esc switches it off the same way.
  void SetCompactMode(bool on);
  void OnEscape();
  // The layouts, run by the frame commands.
  void EnterCompactLayout();
  void LeaveCompactLayout();
  bool compactMode() const { return compactMode_; }
  bool compactTopmost() const { return compactTopmost_; }

  FramePlayers players;
  FrameCommandRegistry frameCommands;

  // Steps that later activities add to StopPractice: listening off comes
  // first, before the recognisers end; the recording's stop comes after the
  // flags are cleared; the running practice code's own stop comes last.
  std::vector<std::function<void()>> listeningOffSteps;
  std::vector<std::function<void()>> recordingStopSteps;
  // The stop of one practice code; it sets practiceMode itself. Codes without
  // one just return practiceMode to 0.
  std::map<int, std::function<void()>> practiceStops;
  // What a page does when its category is chosen (refreshing its word list).
  std::map<int, std::function<void()>> modeShown;
  // Second start-up steps that belong to later subsystems, run in place.
  std::function<void()> createPlayers;  // the hidden sound players, once the frame shows
  std::function<bool()> createVoices;   // true when the voices are ready
  std::function<bool()> testInternet;   // true when online
  std::function<void()> createTaskDialog;
  std::function<void()> writeLauncher;

 private:
  void RunTextChannels();
  void RunNotices();
  void RunPlaybackDisplay();
  void RunSecondStartup();
  void ApplySettingsToPlayers();
  void ShowSettingsInRibbon();
  void OpenForPractice(MediaPlayer* player);

  CZAZedIzApp& app_;
  TimerHost& timers_;
  FrameView& view_;
  bool compactMode_ = false;
  bool compactTopmost_ = false;
};

}  // namespace qm
