#include "script/ScriptAuthoring.h"

#include <QFileInfo>

#include "platform/MediaPlayer.h"
#include "platform/TextChannel.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"
#include "script/ScriptLoader.h"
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
  return info.path() + u'/' + info.completeBaseName() + extension;
}

}  // namespace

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

QString AuthoredLrcText(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) {
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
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

bool ScriptAuthoring::OpenMedium(const QString& path) {
  if (path.isEmpty()) return false;
  const int kind = GetFileKind(path);
  if (kind != kFileKindVideo && kind != kFileKindAudio) {
    channel_.ShowNotice(1, u"请打开媒体文件！"_s, 3);
    return false;
  }
  const QString lrc = BesideMedium(path, u".lrc"_s);
  const QString txt = BesideMedium(path, u".txt"_s);
  QList<AuthoringLine> lines;
  QList<qint32> starts;
  if (QFileInfo(lrc).isFile()) {
    PlayScript script;
    script.currentScriptPath = lrc;
    LoadPlayScript(script, env_);
    for (int i = 0; i < script.count() && i < kAuthoringMaxLines; ++i) {
      lines.append({QString(script.fgnText(i)).replace(u'’', u'\''), QString(script.chnText(i)).replace(u'’', u'\'')});
      starts.append(script.starttime(i) >= 0 ? script.starttime(i) : kUnreadableStart);
    }
  } else if (QFileInfo(txt).isFile()) {
    lines = AuthoringLinesOfText(ReadTextLines(txt));
    starts = QList<qint32>(lines.size(), 0);
  } else {
    channel_.ShowNotice(1, u"没有发现视频对应的文本文件！"_s, 3);
    return false;
  }
  mediaPath_ = path;
  lines_ = lines;
  startTimes_ = starts;
  endTimes_ = QList<qint32>(lines_.size(), 0);
  selectedLine_ = 0;
  view_.ShowLines(lines_, startTimes_);
  if (player_) player_->Open(mediaPath_);
  return true;
}

void ScriptAuthoring::ClickRow(int row) {
  clickedRow_ = row;
  timers_.start(kTimerAuthoringRowClick, kRowClickMs);
}

void ScriptAuthoring::OnTimer(int id) {
  if (id != kTimerAuthoringRowClick) return;
  timers_.stop(id);
  if (clickedRow_ < 0 || clickedRow_ >= lines_.size()) return;
  selectedLine_ = clickedRow_;
  if (player_) player_->SeekTo(startTimes_[selectedLine_]);
}

void ScriptAuthoring::PlayPause() {
  if (!player_) return;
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
  if (!WriteFileAtomically(LrcPath(), Cp936Encode(AuthoredLrcText(lines_, startTimes_)))) {
    channel_.ShowNotice(1, u"字幕保存失败！"_s, 3);
    return false;
  }
  channel_.ShowNotice(3, u"字幕已保存：%1"_s.arg(QFileInfo(LrcPath()).fileName()), 3);
  return true;
}

}  // namespace qm
