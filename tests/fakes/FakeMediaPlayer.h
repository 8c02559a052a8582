#pragma once
// A media player for logic tests: it keeps what it was told and a clock the
// test moves. Playing and paused follow the calls as a real player's would.

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/MediaPlayer.h"

namespace qm::test {

class FakeMediaPlayer final : public MediaPlayer {
 public:
  void Open(const QString& path) override {
    openedPath = path;
    state = 0;
    time = 0;
    calls.push_back(QStringLiteral("Open"));
  }
  void Play() override {
    if (state == 5 || state == 6) time = 0;  // stopped or ended: from the beginning again
    state = kPlayerPlaying;
    calls.push_back(QStringLiteral("Play"));
  }
  void Pause() override {
    if (state == kPlayerPlaying)
      state = kPlayerPaused;
    else if (state == kPlayerPaused)
      state = kPlayerPlaying;
    calls.push_back(QStringLiteral("Pause"));
  }
  void Stop() override {
    state = 5;
    time = -1;
    calls.push_back(QStringLiteral("Stop"));
  }
  int GetState() const override { return state; }
  qint32 GetTime() const override { return time; }
  void SeekTo(qint32 ms) override {
    time = ms;
    calls.push_back(QStringLiteral("SeekTo:%1").arg(ms));
  }
  qint32 GetLength() const override { return length; }
  void SetRate(float r) override { rate = r; }
  void SetVolume(int v) override { volume = v; }
  void SetSubtitleFile(const QString& path) override { subtitleFile = path; }
  void SelectSubtitleTrack(int id) override { subtitleTrack = id; }
  void SelectAudioTrack(int id) override { audioTrack = id; }
  bool IsFullscreen() const override { return false; }
  QStringList ListSubtitleTracks() const override { return subtitleTracks; }
  void BindWindow(quintptr id) override { windowId = id; }

  int state = 0;
  qint32 time = -1;
  qint32 length = 0;
  float rate = 1.0f;
  int volume = -1;  // never set
  int subtitleTrack = -1;
  int audioTrack = -1;
  quintptr windowId = 0;
  QString openedPath;
  QString subtitleFile;
  QStringList subtitleTracks;
  std::vector<QString> calls;
};

}  // namespace qm::test
