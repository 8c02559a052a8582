#pragma once
// The sample lessons of 我的资料库: each lesson of data/lessons spoken line by
// line by two voices (speaker A and speaker B) into one MP3, with a bilingual
// SRT whose times are those of the synthesis: a line starts at its first
// audible sample and ends at its last. The first lesson also gets a ".script"
// play-data database; the second an LRC file (with one lesson, the first
// gets both).

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

#include "MediaSources.h"

namespace qm::databuild {

inline constexpr char kSpeakerAVoice[] = "en-us+f2";
inline constexpr char kSpeakerBVoice[] = "en-gb-x-rp+m3";
inline constexpr int kLessonRate = -2;
inline constexpr int kLessonKbps = 40;
inline constexpr int kLeadInMs = 500;
inline constexpr int kGapMs = 700;  // silence between two heard lines

struct TimedLine {
  std::int64_t startMs = 0;  // first audible sample
  std::int64_t endMs = 0;    // last audible sample
  QString english;
  QString chinese;
};

struct SpokenLesson {
  QByteArray mp3;
  std::int64_t durationMs = 0;
  QList<TimedLine> lines;
};

// Speaks the lesson; empty mp3 when a line cannot be spoken or encoded.
SpokenLesson SpeakLesson(const Lesson& lesson);

// The companions of the MP3, from the timed lines.
QByteArray SrtFile(const QList<TimedLine>& lines);  // UTF-8, CRLF
QByteArray LrcFile(const QString& title, const QList<TimedLine>& lines);  // code page 936, CRLF
bool WriteScriptDatabase(const QString& path, const QList<TimedLine>& lines);

// Writes 我的资料库/<lesson folder>/<lesson folder>.mp3 (e.g. "第一课 问候/
// 第一课 问候.mp3") and its companions.
bool WriteSampleLessons(const QString& programFolder, const QString& profile);

}  // namespace qm::databuild
