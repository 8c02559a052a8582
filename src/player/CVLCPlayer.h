#pragma once
// The media player over libvlc 3. A thin wrapper: every operation is one or
// two library calls, the owners poll state and time and decide everything
// else. No library event handler is attached.
//
// Things the library does that the owners see through this class:
// - With no medium, and after Stop, the library reports time -1; GetTime
//   passes that on, GetLength reports 0.
// - A medium that cannot be opened ends in the Ended state (6), not Error;
//   either way it never reaches Playing.
// - The subtitle track count includes the library's "Disable" entry (id -1,
//   its name translated by the library), which heads the description list.
//   ListSubtitleTracks therefore lists it too, and a medium with nine real
//   subtitle tracks already counts ten and gives an empty list.
// - Track counts and lengths are only known once the medium is playing.
// - A player whose window is 0 plays the sound of a medium only; bind the
//   window before Open. Window ids are X11 windows: under a Qt platform
//   other than xcb (offscreen, native Wayland) BindWindow binds nothing.
// - The library is made at the first operation that needs it (or Prepare),
//   not by the constructor: making it loads the library's plug-ins, which
//   the window should not wait for at start-up. Until then the player
//   reports what a player with no medium reports.
// - If the library cannot be created (e.g. an unknown option), IsValid is
//   false and every operation does nothing and reports 0, false or nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/MediaPlayer.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

namespace qm {

// The library's loudness scale: 100 leaves the sound as it is, 200 doubles it.
inline constexpr int kMaxPlayerVolume = 200;
// The replay of the pupil's recordings in the authoring tool.
inline constexpr int kRecordingReplayVolume = 200;
// The lesson player plays one and a half times as loud as the media volume
// setting (the frame's volume slider), in whole numbers.
constexpr int LessonPlayerVolume(int mediaVolumeSetting) { return mediaVolumeSetting * 3 / 2; }

// The track list is only offered for up to this many subtitle tracks.
inline constexpr int kMaxListedSubtitleTracks = 9;

class CVLCPlayer final : public MediaPlayer {
 public:
  // programFolder holds AppData/Common/Player.cfg, the library's own
  // settings file. extraOptions follow the fixed options; the environment's
  // QM_VLC_OPTIONS (split on spaces) come last, e.g. "--aout=adummy
  // --vout=dummy" for machines without sound card or display.
  explicit CVLCPlayer(const QString& programFolder, const QStringList& extraOptions = {});
  ~CVLCPlayer() override;

  CVLCPlayer(const CVLCPlayer&) = delete;
  CVLCPlayer& operator=(const CVLCPlayer&) = delete;

  // Makes the library now (the first operation would make it otherwise);
  // false when it cannot be made.
  bool Prepare() const;

  // The options the library instance is created with, in order.
  static QStringList InstanceOptions(const QString& programFolder, const QStringList& extraOptions);

  void Open(const QString& path) override;
  // Also restarts a medium that has ended or failed: the library ignores
  // play in those states until the player has been stopped.
  void Play() override;
  void Pause() override;
  void Stop() override;
  int GetState() const override;
  qint32 GetTime() const override;
  void SeekTo(qint32 ms) override;
  qint32 GetLength() const override;
  // Rates that are not a positive number are ignored.
  void SetRate(float rate) override;
  // Applies LibraryVolume(volume).
  void SetVolume(int volume) override;
  // What the library is given for a volume: clamped to 0..kMaxPlayerVolume.
  static int LibraryVolume(int volume);
  // Adds the file as a subtitle track and selects it. Before Play it is
  // attached to the medium and loaded when playback starts. A player with
  // no window has no video to show it over: the track is added but the
  // library leaves it unselected.
  void SetSubtitleFile(const QString& path) override;
  void SelectSubtitleTrack(int id) override;
  void SelectAudioTrack(int id) override;
  bool IsFullscreen() const override;
  QStringList ListSubtitleTracks() const override;
  void BindWindow(quintptr windowId) override;

  // Read-backs of what the library applied, for diagnostics and tests.
  float CurrentRate() const;
  int CurrentSubtitleTrack() const;  // -1 when none
  int CurrentAudioTrack() const;     // -1 when none
  int CurrentVolume() const;         // as the sound output reports it; -1 when invalid
  bool HasVideoOutput() const;       // a video output is showing the medium
  const QString& lastSubtitleFile() const { return lastSubtitleFile_; }  // the file last given
  // The library could be made (makes it if it was not yet).
  bool IsValid() const { return Prepare(); }

 private:
  // Made once the player is used; the handles are a cache of the options.
  bool Ready() const { return created_ && player_ != nullptr; }

  QString programFolder_;
  QStringList extraOptions_;
  mutable bool created_ = false;
  mutable libvlc_instance_t* instance_ = nullptr;
  mutable libvlc_media_player_t* player_ = nullptr;
  libvlc_media_t* media_ = nullptr;
  quintptr window_ = 0;
  QString lastSubtitleFile_;
};

}  // namespace qm
