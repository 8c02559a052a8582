#pragma once
// The main frame's logic, without a window: its permanent timers (text
// channels, notices, playback display), the two start-up timers, the
// category switch, StopPractice, compact mode and the status-bar commands.
// The window (FrameView) only shows what it is told.
//
// Pages plug in through the hooks of FrameServices, which this implements.

#include <QString>

#include "app/FrameServices.h"
#include "frame/RecentLessons.h"

namespace qm {

class CZAZedIzApp;
class FrameView;
class TimerHost;

// "mm:ss" of a time in ms; minutes may have three digits.
QString FormatMinSec(qint64 ms);

// The lesson line counter: "第0句/共0句" for an empty script.
QString LineCounterText(int lineCount, int currentLine);

// Colour of a notice kind as 0xRRGGBB: 1 red, 2 orange, others green.
quint32 NoticeColour(int kind);

class FrameController : public FrameServices {
 public:
  FrameController(CZAZedIzApp& app, TimerHost& timers, FrameView& view);

  // Starts the permanent timers and the first start-up timer.
  void Start();
  void OnTimer(int id);

  // The pupil chose a ribbon category. False when refused (a background task
  // runs or the vocabulary is being analysed): nothing is stopped or shown.
  bool SwitchCategory(const QString& category);

  // The common stop of every practice activity.
  void StopPractice() override;

  // A ribbon combo or edit box shows a text (the pages' settings).
  void ShowComboText(int commandId, const QString& text) override;

  void OnProgressSliderMoved(int position);
  void OnVolumeSliderMoved(int position);

  // Compact mode as the lesson page's "精简模式" command switches it: the
  // flag changes at once, the layout follows through the posted frame
  // command. Esc switches it off the same way.
  void SetCompactMode(bool on) override;
  void OnEscape();
  // The layouts, run by the frame commands.
  void EnterCompactLayout();
  void LeaveCompactLayout();
  bool compactMode() const override { return compactMode_; }
  bool compactTopmost() const { return compactTopmost_; }

  // "最近使用的文档": the lesson page's medium (currentMediaPath) is noted
  // when it changes, polled with the playback display; a chosen entry opens
  // through the lesson page's opener, and one whose file is gone is dropped
  // with a notice. The list is read when the controller is made; the view
  // is told of every change.
  void NoteOpenedLesson();
  bool OpenRecentLesson(const QString& path);
  const RecentLessons& recentLessons() const { return recent_; }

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
  RecentLessons recent_;
  QString lastMediaPath_;
};

}  // namespace qm
