/*
 * Lets the pupil time a lesson's lines against its medium and export them as an .lrc file beside
 * it. OpenMedium reads the lines through ReadLessonLines and replaces all state, or clears it
 * through Empty when no lines are found. The pupil then selects a row, which OnTimer acts on after
 * a short delay, moves the player and stamps times on the selected line. Export asks before it
 * replaces any file other than its own unchanged export. Every player call is guarded, and
 * Position returns 0 when there is no player.
 */
#include "script/ScriptAuthoring.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/MediaPlayer.h"
#include "platform/TextChannel.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"
#include "script/SubtitleNormaliser.h"
#include "script/SubtitleText.h"
#include "script/SubtitleWriters.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int kRowClickMs = 200;
constexpr qint32 kBackMs = 2000;
constexpr qint32 kForwardMs = 5000;

bool HasChinese(const QString& text) {
  for (QChar c : text)
    if (c.script() == QChar::Script_Han) return true;
  return false;
}

QString BesideMedium(const QString& media, const QString& extension) {
  const QFileInfo info(media);
  // "a/b.c.mp4" with ".lrc" gives "a/b.c.lrc", because only the last extension is replaced.
  return info.path() + u'/' + info.completeBaseName() + extension;
}

QString WithStraightApostrophes(QString text) { return text.replace(u'’', u'\''); }

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The lines of a lesson and where they came from; no lines and why when
// there are none.
struct ScriptAuthoring::LessonLines {
  QList<AuthoringLine> lines;
  QList<qint32> starts;
  QList<qint32> ends;
  QString sourceName;
  QString why;
};

// A Chinese line joins the English line just before it. Otherwise it stands alone with empty
// English, and two English lines in a row stay separate. "Hi", "你好", "再见" give {Hi, 你好} and {"",
// 再见}.
QList<AuthoringLine> AuthoringLinesOfText(const QStringList& textLines) {
  QList<AuthoringLine> lines;
  bool englishWaiting = false;
  for (QString line : textLines) {
    line = line.trimmed().replace(u'’', u'\'');
    if (line.isEmpty()) continue;
    if (HasChinese(line) && englishWaiting) {
      lines.last().chinese = line;
      englishWaiting = false;
      continue;
    }
    if (HasChinese(line)) {
      lines.append({QString(), line});
      englishWaiting = false;
      continue;
    }
    lines.append({line, QString()});
    englishWaiting = true;
  }
  if (lines.size() > kAuthoringMaxLines) lines.resize(kAuthoringMaxLines);
  return lines;
}

QStringList LrcHeaderTags(const QStringList& lrcLines) {
  // Keeps only whole lines that are a title, artist, album or maker tag, in any case. Other tags,
  // such as offsets, are dropped.
  static const QRegularExpression tag(u"^\\[(ti|ar|al|by):[^\\]]*\\]$"_s, QRegularExpression::CaseInsensitiveOption);
  QStringList tags;
  for (const QString& line : lrcLines)
    if (tag.match(line.trimmed()).hasMatch()) tags.append(line.trimmed());
  return tags;
}

QString AuthoredLrcText(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) {
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only start times reach the file, each placed before its English line. The Chinese text goes
    // untimed on the next line, and "*" becomes an apostrophe. A missing start gives 0 through
    // value().
    text += FormatLrcTime(startTimes.value(i)) + QString(lines[i].english).replace(u'*', u'\'') + u'\n';
    text += QString(lines[i].chinese).replace(u'*', u'\'') + u'\n';
  }
  return text;
}

ScriptAuthoring::ScriptAuthoring(TextChannel& channel, const ScriptEnvironment& env, TimerHost& timers,
                                 AuthoringListView& view)
    : channel_(channel), env_(env), timers_(timers), view_(view) {}

QString ScriptAuthoring::LrcPath() const { return mediaPath_.isEmpty() ? QString() : BesideMedium(mediaPath_, u".lrc"_s); }

qint32 ScriptAuthoring::Position() const { return player_ ? player_->GetTime() : 0; }

ScriptAuthoring::LessonLines ScriptAuthoring::ReadLessonLines(const QString& media) const {
  LessonLines found;
  bool damaged = false;
  // A subtitle's lines with their times, read as the lesson page reads them.
  const auto fromScript = [&](const QString& path, const ScriptEnvironment& env) {
    PlayScript script;
    script.currentScriptPath = path;
    // damaged remembers an unreadable file across both calls, so the final notice can report it
    // even when a later source gives nothing.
    if (LoadPlayScript(script, env) == ScriptLoad::Unreadable) damaged = true;
    for (int i = 0; i < script.count() && i < kAuthoringMaxLines; ++i) {
      found.lines.append({WithStraightApostrophes(script.fgnText(i)), WithStraightApostrophes(script.chnText(i))});
      found.starts.append(script.starttime(i) >= 0 ? script.starttime(i) : kUnreadableStart);
      found.ends.append(script.endtime(i));
    }
    return !found.lines.isEmpty();
  };

  const QString lrc = BesideMedium(media, u".lrc"_s);
  const QString txt = BesideMedium(media, u".txt"_s);
  // Sources are tried in order: the .lrc beside the medium, then the .txt beside it, then the
  // subtitle the lesson page would find. The first source with lines wins.
  if (QFileInfo(lrc).isFile() && fromScript(lrc, env_)) {
    found.sourceName = QFileInfo(lrc).fileName();
    return found;
  }
  if (QFileInfo(txt).isFile()) {
    found.lines = AuthoringLinesOfText(ReadTextLines(txt));
    if (!found.lines.isEmpty()) {
      // A plain text file carries no times, so every start and end begins at 0.
      found.starts = QList<qint32>(found.lines.size(), 0);
      found.ends = found.starts;
      found.sourceName = QFileInfo(txt).fileName();
      return found;
    }
  }
  // The subtitle the lesson page would play, copied to a folder of its own
  // so the lesson page's copies stay as they are.
  ScriptEnvironment own = env_;
  own.tempFolder = env_.tempFolder + u"Authoring/"_s;
  const QString subtitle = FindSubtitleForMedia(media, own);
  if (!subtitle.isEmpty() && fromScript(subtitle, own)) {
    found.sourceName = QFileInfo(subtitle).fileName();
    return found;
  }
  found.why = damaged ? QString::fromUtf16(kUnreadableSubtitleNotice) : u"没有发现视频对应的文本文件！"_s;
  return found;
}

bool ScriptAuthoring::OpenMedium(const QString& path) {
  // An empty path returns false without showing a notice.
  if (path.isEmpty()) return false;
  const int kind = GetFileKind(path);
  if (kind != kFileKindVideo && kind != kFileKindAudio) {
    channel_.ShowNotice(1, u"请打开媒体文件！"_s, 3);
    return false;
  }
  LessonLines found = ReadLessonLines(path);
  if (found.lines.isEmpty()) {
    Empty(path, found.why);
    return false;
  }
  mediaPath_ = path;
  sourceName_ = found.sourceName;
  lines_ = std::move(found.lines);
  startTimes_ = std::move(found.starts);
  endTimes_ = std::move(found.ends);
  selectedLine_ = 0;
  view_.ShowLines(lines_, startTimes_);
  view_.ShowSource(u"课文：%1　文本：%2（%3句）"_s.arg(QFileInfo(path).fileName(), sourceName_).arg(lines_.size()));
  if (player_) player_->Open(mediaPath_);
  return true;
}

// A lesson without lines leaves nothing of the one before: its lines would
// be timed against the wrong medium.
void ScriptAuthoring::Empty(const QString& media, const QString& why) {
  if (player_) player_->Stop();
  mediaPath_.clear();
  sourceName_.clear();
  lines_.clear();
  startTimes_.clear();
  endTimes_.clear();
  selectedLine_ = 0;
  clickedRow_ = -1;
  view_.ShowLines({}, {});
  view_.ShowSource(u"课文：%1　%2"_s.arg(QFileInfo(media).fileName(), why));
  channel_.ShowNotice(1, why, 3);
}

void ScriptAuthoring::ClickRow(int row) {
  // A later click within the delay overwrites the stored row, so the seek goes to the last row
  // stored.
  clickedRow_ = row;
  timers_.start(kTimerAuthoringRowClick, kRowClickMs);
}

void ScriptAuthoring::OnTimer(int id) {
  if (id != kTimerAuthoringRowClick) return;
  // The timer is stopped first so that the seek happens once. The row is checked again because
  // Empty or a new lesson may have changed the lines in the meantime.
  timers_.stop(id);
  if (clickedRow_ < 0 || clickedRow_ >= lines_.size()) return;
  selectedLine_ = clickedRow_;
  if (player_) player_->SeekTo(startTimes_[selectedLine_]);
}

void ScriptAuthoring::PlayPause() {
  if (!player_) return;
  // A started medium only pauses or resumes. Otherwise the medium is reopened and played, provided
  // its file still exists.
  if (player_->IsPlaying() || player_->IsPaused()) {
    player_->Pause();  // toggles
    return;
  }
  if (QFileInfo(mediaPath_).isFile()) {
    player_->Open(mediaPath_);
    player_->Play();
  }
}

void ScriptAuthoring::SeekBack() {
  // Moves 2 s back from the current position, so 7000 gives 5000. lastPosition_ is 0 when there is
  // no player.
  lastPosition_ = Position();
  if (player_) player_->SeekTo(lastPosition_ - kBackMs);
}

void ScriptAuthoring::SeekForward() {
  lastPosition_ = Position();
  if (player_) player_->SeekTo(lastPosition_ + kForwardMs);
}

void ScriptAuthoring::StampStart() {
  if (selectedLine_ < 0 || selectedLine_ >= startTimes_.size()) return;
  startTimes_[selectedLine_] = Position();
  view_.ShowStartTime(selectedLine_, startTimes_[selectedLine_]);
}

// The end of a line is the start of the next: consecutive lines touch.
void ScriptAuthoring::StampEnd() {
  if (selectedLine_ < 0 || selectedLine_ >= endTimes_.size()) return;
  const qint32 now = Position();
  endTimes_[selectedLine_] = now;
  // On the last line only its end is set, and the selection stays where it is.
  if (selectedLine_ + 1 < startTimes_.size()) {
    startTimes_[selectedLine_ + 1] = now;
    view_.ShowStartTime(selectedLine_ + 1, now);
    ++selectedLine_;
    view_.SelectRow(selectedLine_);
  }
}

bool ScriptAuthoring::Export() {
  if (mediaPath_.isEmpty() || lines_.isEmpty()) {
    channel_.ShowNotice(1, u"请先打开媒体文件和它的文本！"_s, 3);
    return false;
  }
  if (player_) player_->Stop();
  const QString lrc = LrcPath();
  QString header;
  if (QFileInfo::exists(lrc)) {
    // The pupil's own file: its title and maker stay, and it is replaced
    // only when the pupil says so.
    const NormalisedSubtitle existing = NormaliseSubtitle(lrc);
    for (const QString& tag : LrcHeaderTags(Cp936Decode(existing.bytes).split(u'\n'))) header += tag + u'\n';
    // A file this object exported, with its bytes unchanged, is replaced without asking. Any other
    // file needs confirmOverwrite, and an unset callback counts as a no.
    const bool ours = lrc == exportedPath_ && FileBytes(lrc) == exportedBytes_;
    if (!ours && !(confirmOverwrite && confirmOverwrite(lrc))) {
      channel_.ShowNotice(3, u"没有导出字幕，%1保持原样。"_s.arg(QFileInfo(lrc).fileName()), 3);
      return false;
    }
  }
  const QByteArray bytes = Cp936Encode(header + AuthoredLrcText(lines_, startTimes_));
  if (!WriteFileAtomically(lrc, bytes)) {
    channel_.ShowNotice(1, u"字幕保存失败！"_s, 3);
    return false;
  }
  // The path and bytes are remembered so that exporting again over untouched output does not ask
  // again.
  exportedPath_ = lrc;
  exportedBytes_ = bytes;
  channel_.ShowNotice(3, u"字幕已保存：%1"_s.arg(QFileInfo(lrc).fileName()), 3);
  return true;
}

void ScriptAuthoring::Leave() {
  // Pause toggles, so it is called only while playing; on a paused medium it would resume
  // playback.
  if (player_ && player_->IsPlaying()) player_->Pause();
}

}  // namespace qm
