#pragma once
// A lesson for the UI tests: an 8-second tone made by ffmpeg in the built-in
// library ("我的资料库/第一课 问候/lesson1.mp3") and a two-line bilingual SRT.
// Named with a video extension (e.g. "lesson1.mp4") it is a video lesson:
// a small test picture with the tone.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include "TestProgramFolder.h"

namespace qm::test {

using namespace Qt::Literals::StringLiterals;

// The media path, or an empty text when ffmpeg failed.
inline QString MakeLesson(const TestProgramFolder& folder, const QString& name = u"lesson1.mp3"_s) {
  const QString media = folder.file(u"我的资料库/第一课 问候/"_s + name);
  QDir().mkpath(QFileInfo(media).absolutePath());
  QStringList arguments = {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                           u"sine=frequency=440:duration=8"_s};
  if (name.endsWith(u".mp3"_s)) {
    arguments << u"-c:a"_s << u"libmp3lame"_s;
  } else {
    arguments << u"-f"_s << u"lavfi"_s << u"-i"_s << u"testsrc=size=320x240:rate=25:duration=8"_s << u"-c:v"_s
              << u"mpeg4"_s << u"-c:a"_s << u"aac"_s;
  }
  QProcess ffmpeg;
  ffmpeg.start(u"ffmpeg"_s, arguments << media);
  if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) return {};
  folder.write(u"我的资料库/第一课 问候/"_s + QFileInfo(name).completeBaseName() + u".srt"_s,
               Cp936(u"1\r\n00:00:00,500 --> 00:00:03,000\r\nGood morning, class.\r\n同学们早上好。\r\n\r\n"
                     u"2\r\n00:00:03,500 --> 00:00:07,000\r\nSit down, please.\r\n请坐。\r\n\r\n"_s));
  return media;
}

}  // namespace qm::test
