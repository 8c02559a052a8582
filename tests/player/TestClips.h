#pragma once
// Short media clips for the player tests, made with ffmpeg on first use in
// one temporary folder whose name has Chinese characters and spaces, and
// kept for the whole test program. An accessor returns an empty path (and
// records a test failure) when the clip cannot be made.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "Waits.h"

namespace qm::test {

// Polls a condition while the event loop runs, up to timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kRealComponentWaitMs);

class TestClips {
 public:
  static TestClips& Get();

  static constexpr int kClipMs = 3500;

  QString folder() const { return dir_.path(); }
  // 3.5 s of moving test picture (160 x 120) and a tone.
  QString video();
  // The same with two subtitle streams, titled "英文字幕" (English) and
  // "中文字幕" (Chinese).
  QString twoSubtitles();
  // 1 s of tone, MP3, no picture.
  QString sound();
  // 3.5 s of tone with `streams` subtitle streams; the first is titled "X",
  // the second "  Second  ", the others have no title.
  QString manySubtitles(int streams);
  // A subtitle file to put over a video.
  QString subtitleFile();

 private:
  TestClips();
  // Runs ffmpeg with the arguments (output last) unless the file exists.
  QString Make(const QString& name, const QStringList& arguments);
  QString Write(const QString& name, const QByteArray& bytes);

  QTemporaryDir dir_;
};

}  // namespace qm::test
