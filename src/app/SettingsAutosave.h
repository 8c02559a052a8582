#pragma once
// Keeps the settings file and the library roots file in step with the
// program while it runs, so that a crash or a power cut loses at most the
// last second: once a second what changed is written (atomically), several
// changes within that second in one write, nothing when nothing changed.
// The exit path saves the same way (CZAZedIzApp::RunShutdownSteps).

#include "platform/TimerHost.h"

namespace qm {

class CZAZedIzApp;

// Free of every timer id of the frame and the pages.
inline constexpr int kTimerSaveSettings = 7300;  // 1000 ms, from the start

class SettingsAutosave {
 public:
  SettingsAutosave(CZAZedIzApp& app, TimerHost& timers);

  void Start();
  void Stop();
  void OnTimer(int id);

 private:
  CZAZedIzApp& app_;
  TimerHost& timers_;
};

}  // namespace qm
