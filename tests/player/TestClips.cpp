/*
 * Makes short media clips for the player tests, either by running ffmpeg on generated lavfi
 * sources or by writing small SRT files, all inside one temporary folder. That folder belongs to a
 * single static TestClips that Get creates on its first call and that lives until the program
 * exits. Make returns an existing file as it is, so each named clip is built at most once per run.
 * Every failure records a gtest failure and returns an empty path, which the accessors pass on to
 * their callers.
 */
#include "TestClips.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace qm::test {

using namespace Qt::StringLiterals;

namespace {

// Both sources last 3.5 s, which matches kClipMs in the header.
const QString kTone = u"sine=frequency=440:duration=3.5"_s;
const QString kPicture = u"testsrc=size=160x120:rate=10:duration=3.5"_s;

// Inputs are numbered in the order of their -i options, so the tone added first is input 0 and the
// picture is input 1; the -map arguments below depend on this.
QStringList Lavfi(const QString& source) { return {u"-f"_s, u"lavfi"_s, u"-i"_s, source}; }

}  // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

TestClips& TestClips::Get() {
  // A function-local static is built on the first Get and destroyed at program exit, so the clip
  // folder and its clips outlive every test.
  static TestClips clips;
  return clips;
}

TestClips::TestClips() : dir_(QDir::tempPath() + u"/课文 素材 XXXXXX"_s) {
  // An invalid folder does not stop construction; each later write or ffmpeg run then fails and
  // reports on its own.
  if (!dir_.isValid()) ADD_FAILURE() << "cannot make the clip folder";
}

QString TestClips::Write(const QString& name, const QByteArray& bytes) {
  const QString path = dir_.filePath(name);
  QFile file(path);
  // Both a failed open and a short write count as failures.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
    return QString();
  }
  return path;
}

QString TestClips::Make(const QString& name, const QStringList& arguments) {
  const QString path = dir_.filePath(name);
  // Returning an existing file lets later tests reuse a clip without running ffmpeg again.
  if (QFileInfo::exists(path)) return path;
  QProcess ffmpeg;
  ffmpeg.setWorkingDirectory(dir_.path());
  // Merging the channels lets readAll in the failure message include ffmpeg's error output.
  ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
  // "-v error" limits the output to errors and "-y" overwrites; the output path must come last.
  ffmpeg.start(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-y"_s} + arguments + QStringList{path});
  // A timeout after 30 s, a crash, or a non-zero exit code all count as failure.
  if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
    ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": " << ffmpeg.errorString().toStdString()
                  << " " << ffmpeg.readAll().toStdString();
    // A partial output is removed so that a later call does not find it through the exists check
    // and return it.
    QFile::remove(path);
    return QString();
  }
  return path;
}

// "-map 1:v" takes the picture from input 1 and "-map 0:a" the tone from input 0.
QString TestClips::video() {
  return Make(u"第一课 练习.mkv"_s, Lavfi(kTone) + Lavfi(kPicture) +
                                        QStringList{u"-map"_s, u"1:v"_s, u"-map"_s, u"0:a"_s, u"-c:v"_s,
                                                    u"mpeg4"_s, u"-c:a"_s, u"aac"_s});
}

QString TestClips::twoSubtitles() {
  const QString english = Write(u"en.srt"_s, "1\n00:00:00,000 --> 00:00:03,000\nHello there\n\n");
  const QString chinese = Write(u"zh.srt"_s, "1\n00:00:00,000 --> 00:00:03,000\n你好\n\n");
  if (english.isEmpty() || chinese.isEmpty()) return QString();
  // The two SRT files are inputs 2 and 3. Mapped in that order, they become subtitle streams 0 and
  // 1, which the s:s:0 and s:s:1 metadata name.
  return Make(u"两种 字幕.mkv"_s,
              Lavfi(kTone) + Lavfi(kPicture) +
                  QStringList{u"-i"_s, english, u"-i"_s, chinese, u"-map"_s, u"1:v"_s, u"-map"_s, u"0:a"_s,
                              u"-map"_s, u"2"_s, u"-map"_s, u"3"_s, u"-c:v"_s, u"mpeg4"_s, u"-c:a"_s, u"aac"_s,
                              u"-c:s"_s, u"srt"_s, u"-metadata:s:s:0"_s, u"language=eng"_s, u"-metadata:s:s:0"_s,
                              u"title=英文字幕"_s, u"-metadata:s:s:1"_s, u"language=chi"_s,
                              u"-metadata:s:s:1"_s, u"title=中文字幕"_s});
}

QString TestClips::sound() {
  return Make(u"单词 发音.mp3"_s,
              Lavfi(u"sine=frequency=880:duration=1"_s) + QStringList{u"-c:a"_s, u"libmp3lame"_s});
}

QString TestClips::manySubtitles(int streams) {
  const QString english = Write(u"en.srt"_s, "1\n00:00:00,000 --> 00:00:03,000\nHello there\n\n");
  if (english.isEmpty()) return QString();
  QStringList arguments = Lavfi(kTone);
  // Each stream adds the same SRT file as its own input, numbered 1 to streams after the tone at
  // input 0.
  for (int i = 0; i < streams; ++i) arguments << u"-i"_s << english;
  arguments << u"-map"_s << u"0:a"_s;
  for (int i = 0; i < streams; ++i) arguments << u"-map"_s << QString::number(i + 1);
  arguments << u"-c:a"_s << u"aac"_s << u"-c:s"_s << u"srt"_s << u"-metadata:s:s:0"_s << u"title=X"_s
            << u"-metadata:s:s:1"_s << u"title=  Second  "_s;
  // The stream count is part of the file name, so clips with different counts never collide in the
  // exists check.
  return Make(u"%1 条 字幕.mkv"_s.arg(streams), arguments);
}

QString TestClips::subtitleFile() {
  return Write(u"外挂 字幕.srt"_s, "1\n00:00:00,000 --> 00:00:03,000\n外挂字幕\n\n");
}

}  // namespace qm::test
