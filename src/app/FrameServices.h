#pragma once
// What the pages and activities need from the main frame, kept below them so
// that they never include the frame: the hooks each one plugs into (its
// StopPractice step, its refresh when its category is shown, its handler of
// posted frame commands, its players) and the few frame operations they call.
// The frame implements it; tests of a page can give a small one of their own.

#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "app/FrameCommands.h"

namespace qm {

class MediaPlayer;

// The subtitle offset box ("偏移量"), which the frame resets on "ResetAdjustInterval:".
inline constexpr int kSubtitleOffsetBoxId = 32934;

// The players the frame knows; each is set by its owner once that exists.
struct FramePlayers {
  MediaPlayer* lesson = nullptr;          // the lesson page's player
  MediaPlayer* sentencePractice = nullptr;
  MediaPlayer* pronunciation = nullptr;   // the hidden audio player
  MediaPlayer* second = nullptr;          // the hidden video player, used for sound
  MediaPlayer* wordListExamples = nullptr;
  MediaPlayer* authoring = nullptr;
};

class FrameServices {
 public:
  virtual ~FrameServices() = default;

  // The common stop of every practice activity.
  virtual void StopPractice() = 0;
  // A ribbon combo or edit box shows a text (the pages' settings).
  virtual void ShowComboText(int commandId, const QString& text) = 0;
  // Compact mode as the lesson page's "精简模式" switches it.
  virtual void SetCompactMode(bool on) = 0;
  virtual bool compactMode() const = 0;

  FramePlayers players;
  FrameCommandRegistry frameCommands;

  // Steps that activities add to StopPractice: listening off comes first,
  // before the recognisers end; the recording's stop comes after the flags
  // are cleared; the running practice code's own stop comes last.
  std::vector<std::function<void()>> listeningOffSteps;
  std::vector<std::function<void()>> recordingStopSteps;
  // The stop of one practice code; it sets practiceMode itself. Codes without
  // one just return practiceMode to 0.
  std::map<int, std::function<void()>> practiceStops;
  // What a page does when its category is chosen (refreshing its word list).
  std::map<int, std::function<void()>> modeShown;
  // Second start-up steps that belong to the subsystems, run in place.
  std::function<void()> createPlayers;  // the hidden sound players, once the frame shows
  std::function<bool()> createVoices;   // true when the voices are ready
  std::function<bool()> testInternet;   // true when online
  std::function<void()> createTaskDialog;
  std::function<void()> writeLauncher;
  // Offers to the pupil, made at the end of the second start-up step, once
  // the window shows (each opens its dialog without waiting for it).
  std::vector<std::function<void()>> afterStartup;
  // The microphone, for the listening activities: the listening state (the
  // status line's text and level meter) and the check that a microphone
  // exists, which tells the pupil when none does.
  std::function<void(bool on)> setListeningState;
  std::function<bool()> checkMicrophone;
  // The lesson page's opener, for "最近使用的文档": false when nothing opened.
  std::function<bool(const QString& path)> openLesson;
};

}  // namespace qm
