#pragma once
// What the program asks of a media player. The real one is CVLCPlayer over
// libvlc; tests use FakeMediaPlayer. The player is polled, not evented: its
// owners read GetState and GetTime from their timers and decide everything
// themselves. All calls come from the user-interface thread.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

// The states the callers test; every other value means "not playing".
inline constexpr int kPlayerPlaying = 3;
inline constexpr int kPlayerPaused = 4;
inline constexpr int kPlayerEnded = 6;  // the medium has played to its end

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;

  // Loads the medium without starting it.
  virtual void Open(const QString& path) = 0;
  virtual void Play() = 0;
  // Toggles: pauses when playing, resumes when paused.
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual int GetState() const = 0;
  // Position and length in ms (the low 32 bits of the library's values).
  virtual qint32 GetTime() const = 0;
  virtual void SeekTo(qint32 ms) = 0;
  virtual qint32 GetLength() const = 0;  // 0 while unknown
  virtual void SetRate(float rate) = 0;
  virtual void SetVolume(int volume) = 0;  // 100 = unchanged loudness, up to 200
  virtual void SetSubtitleFile(const QString& path) = 0;
  virtual void SelectSubtitleTrack(int id) = 0;
  virtual void SelectAudioTrack(int id) = 0;
  virtual bool IsFullscreen() const = 0;
  // "name::id" for each subtitle track with a name longer than one character;
  // empty when the medium has none or ten and more.
  virtual QStringList ListSubtitleTracks() const = 0;
  // The native window that receives the video; 0 for sound only.
  virtual void BindWindow(quintptr windowId) = 0;

  bool IsPlaying() const { return GetState() == kPlayerPlaying; }
  bool IsPaused() const { return GetState() == kPlayerPaused; }
  bool HasEnded() const { return GetState() == kPlayerEnded; }
};

// Whether playback has got to ms. A medium that ends before it (a lesson's
// last line, plus a practice's margin after it, may reach past the end of
// the medium) has got as far as it ever will.
inline bool PlayedTo(const MediaPlayer& player, qint64 ms) { return player.HasEnded() || player.GetTime() >= ms; }

// Plays from ms whatever the player was doing. The seek comes after the
// start: one made on a player that has ended is lost when it starts again.
inline void PlayFrom(MediaPlayer& player, qint32 ms) {
  if (!player.IsPlaying()) player.Play();
  player.SeekTo(ms);
}

}  // namespace qm
