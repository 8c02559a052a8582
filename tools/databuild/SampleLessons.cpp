#include "SampleLessons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

#include "Mp3Encoder.h"
#include "Recordings.h"
#include "app/AppPaths.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/SubtitleWriters.h"

namespace qm::databuild {
namespace {

constexpr int kLineMarginMs = 30;  // of the voice's own onset and decay kept

QString SrtTime(std::int64_t ms) {
  return QStringLiteral("%1:%2:%3,%4")
      .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
      .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

std::int64_t SamplesToMs(std::int64_t samples, int rate) { return samples * 1000 / rate; }

}  // namespace

SpokenLesson SpeakLesson(const Lesson& lesson) {
  SpokenLesson spoken;
  std::vector<std::int16_t> track;
  int rate = 0;
  const auto silence = [&](int ms) { track.insert(track.end(), std::size_t(std::int64_t(ms) * rate / 1000), 0); };
  for (const LessonLine& line : lesson.lines) {
    const char* voice = line.speaker == QLatin1String("B") ? kSpeakerBVoice : kSpeakerAVoice;
    const HeardSpeech heard = SpeakHeard(QString::fromLatin1(voice), line.english, kLessonRate, kLineMarginMs);
    if (heard.samples.empty()) {
      std::fprintf(stderr, "databuild: %s said nothing for \"%s\"\n", voice, qPrintable(line.english));
      return {};
    }
    if (rate == 0) {
      rate = heard.sampleRate;
      silence(kLeadInMs);
    } else {
      silence(kGapMs);
    }
    // The line is heard where its own audible span lies inside the track.
    const AudibleSpan span = FindAudibleSpan(heard.samples);
    const std::int64_t at = std::int64_t(track.size());
    spoken.lines.append({SamplesToMs(at + span.first, rate), SamplesToMs(at + span.last, rate), line.english,
                         line.chinese});
    track.insert(track.end(), heard.samples.begin(), heard.samples.end());
  }
  if (rate == 0) return {};
  silence(kLeadInMs);
  spoken.mp3 = EncodeMp3(track, rate, kLessonKbps);
  spoken.durationMs = SamplesToMs(std::int64_t(track.size()), rate);
  return spoken;
}

QByteArray SrtFile(const QList<TimedLine>& lines) {
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const TimedLine& line = lines[i];
    text += QString::number(i + 1) + QStringLiteral("\r\n");
    text += SrtTime(line.startMs) + QStringLiteral(" --> ") + SrtTime(line.endMs) + QStringLiteral("\r\n");
    text += line.english + QStringLiteral("\r\n") + line.chinese + QStringLiteral("\r\n\r\n");
  }
  return text.toUtf8();
}

QByteArray LrcFile(const QString& title, const QList<TimedLine>& lines) {
  // Tags of two letters are not timed lines for the reader. Each timed line
  // carries the English; the Chinese follows on a line without a tag, which
  // the reader joins to it. (On the timed line itself, a Chinese text that
  // starts with one character and a comma would be taken as English.)
  QString text = QStringLiteral("[ti:%1]\r\n[by:启明小学英语学习软件]\r\n").arg(title);
  for (const TimedLine& line : lines) {
    text += FormatLrcTime(line.startMs) + line.english + QStringLiteral("\r\n");
    if (!line.chinese.isEmpty()) text += line.chinese + QStringLiteral("\r\n");
  }
  return Cp936Encode(text);
}

bool WriteScriptDatabase(const QString& path, const QList<TimedLine>& lines) {
  const QString building = path + QStringLiteral(".building");
  QFile::remove(building);
  {
    DataStore store;
    if (!store.open(building, StoreOpen::ReadWriteCreate)) return false;
    if (!store.execute(QStringLiteral(
            "create table tablename (linecnt integer, starttime integer, endtime integer, fgnstartpos integer, "
            "fgntxtlen integer, chnstartpos integer, chntxtlen integer, fgntxt text, chntxt text);")) ||
        !store.execute(QStringLiteral("begin;")))
      return false;
    // Positions count characters of the lesson text: every line's English,
    // a line feed, its Chinese, a line feed.
    qint64 position = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const TimedLine& line = lines[i];
      const qint64 englishAt = position;
      const qint64 chineseAt = englishAt + line.english.size() + 1;
      position = chineseAt + line.chinese.size() + 1;
      const QString chinese = line.chinese.isEmpty() ? QStringLiteral("tmpchntxt") : line.chinese;
      if (!store.execute(QStringLiteral("insert into tablename values (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                         {qint64(i), qint64(line.startMs), qint64(line.endMs), englishAt, qint64(line.english.size()),
                          chineseAt, qint64(line.chinese.size()), StoreApostrophes(line.english), chinese}))
        return false;
    }
    if (!store.execute(QStringLiteral("commit;"))) return false;
  }
  QFile::remove(path);
  return QFile::rename(building, path);
}

bool WriteSampleLessons(const QString& programFolder, const QString& profile) {
  const QList<Lesson> lessons = SampleLessons(profile);
  if (lessons.isEmpty()) {
    std::fprintf(stderr, "databuild: no lessons under %s\n", qPrintable(SourceDataFolder()));
    return false;
  }
  const QString library = AppPaths::Build(programFolder, QString()).libraryFolder;
  for (qsizetype i = 0; i < lessons.size(); ++i) {
    const Lesson& lesson = lessons[i];
    QElapsedTimer timer;
    timer.start();
    const SpokenLesson spoken = SpeakLesson(lesson);
    if (spoken.mp3.isEmpty()) return false;
    const QString folder = library + lesson.folder + u'/';
    QDir().mkpath(folder);
    // Each lesson's files carry its own name, so that favourites and the
    // tree tell the lessons apart; a build before named them all "lesson".
    for (const char* old : {"lesson.mp3", "lesson.srt", "lesson.script", "lesson.lrc"})
      QFile::remove(folder + QLatin1String(old));
    const QString base = folder + lesson.folder;
    if (!WriteFileAtomically(base + QStringLiteral(".mp3"), spoken.mp3) ||
        !WriteFileAtomically(base + QStringLiteral(".srt"), SrtFile(spoken.lines)))
      return false;
    const bool onlyLesson = lessons.size() == 1;
    if ((i == 0) && !WriteScriptDatabase(base + QStringLiteral(".script"), spoken.lines)) return false;
    if ((i == 1 || onlyLesson) && !WriteFileAtomically(base + QStringLiteral(".lrc"), LrcFile(lesson.title, spoken.lines)))
      return false;
    std::printf("databuild: lesson %s, %lld lines, %.1f s of speech, in %.1f s\n", qPrintable(lesson.folder),
                static_cast<long long>(spoken.lines.size()), spoken.durationMs / 1000.0, timer.elapsed() / 1000.0);
  }
  return true;
}

}  // namespace qm::databuild
