/*
 * Start arms kTimerSaveSettings through the TimerHost. OnTimer receives any timer id and saves
 * changed settings only for that one.
 */
#include "app/SettingsAutosave.h"

#include "app/CZAZedIzApp.h"

namespace qm {

SettingsAutosave::SettingsAutosave(CZAZedIzApp& app, TimerHost& timers) : app_(app), timers_(timers) {}

void SettingsAutosave::Start() { timers_.start(kTimerSaveSettings, 1000); }

void SettingsAutosave::Stop() { timers_.stop(kTimerSaveSettings); }

void SettingsAutosave::OnTimer(int id) {
  if (id == kTimerSaveSettings) app_.SaveChangedSettings();
}

}  // namespace qm
