#pragma once
// Subtitle authoring (制作字幕): a teacher times a plain lesson text against
// its audio or video. The lines are listed, the medium plays on the page's
// own player, and at the moment a sentence ends 更新结束时间 stamps the
// playing time as the end of that line and the start of the next. 导出字幕
// saves the lines as an LRC beside the medium.
// The lines come from the lesson's LRC (with its times), else its plain text,
// else the subtitle the lesson page plays it by (with its times).
// Logic only: the list comes in as an AuthoringListView, the player as a
// MediaPlayer. User-interface thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace qm {

class MediaPlayer;
class TextChannel;
class TimerHost;
struct ScriptEnvironment;

inline constexpr int kTimerAuthoringRowClick = 110;  // once, 200 ms after a click on a row
inline constexpr int kAuthoringMaxLines = 20000;
// The start of a line whose LRC time could not be read: past any medium.
inline constexpr qint32 kUnreadableStart = 10000000;

struct AuthoringLine {
  QString english;
  QString chinese;
};

// What the authoring asks of its list (control 1027).
class AuthoringListView {
 public:
  virtual ~AuthoringListView() = default;
  // One row per line with its start time in ms as decimal text.
  virtual void ShowLines(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes) = 0;
  virtual void ShowStartTime(int row, qint32 ms) = 0;
  // The row becomes the selected one and the list gets the focus.
  virtual void SelectRow(int row) = 0;
  // The line above the list: the lesson and where its lines come from, or
  // why it has none.
  virtual void ShowSource(const QString& text) = 0;
};

// The lines of a plain lesson text: each line that holds no Chinese is an
// English line; a Chinese line right after one is its translation; a
// Chinese line on its own is a line of its own.
QList<AuthoringLine> AuthoringLinesOfText(const QStringList& textLines);

// The LRC the export writes: for each line its time tag and English text,
// then its Chinese text, each ending in a line feed, "*" written as "'".
QString AuthoredLrcText(const QList<AuthoringLine>& lines, const QList<qint32>& startTimes);

// The title, artist, album and maker tags ([ti:], [ar:], [al:], [by:]) of an
// LRC's lines, in their order. An export keeps them; an [offset:] it does
// not, since the new times are the true ones.
QStringList LrcHeaderTags(const QStringList& lrcLines);

class ScriptAuthoring {
 public:
  ScriptAuthoring(TextChannel& channel, const ScriptEnvironment& env, TimerHost& timers, AuthoringListView& view);

  void SetPlayer(MediaPlayer* player) { player_ = player; }
  MediaPlayer* player() const { return player_; }

  // 打开文件 with the chosen path: the medium and its lines. A path that is no
  // medium changes nothing (a notice says so); a medium without lines empties
  // the list and the notice and the source line say why. False then.
  bool OpenMedium(const QString& path);
  void ClickRow(int row);
  void OnTimer(int id);
  void PlayPause();      // 播放/暂停
  void SeekBack();       // 倒退2秒
  void SeekForward();    // 快进5秒
  void StampStart();     // 更新开始时间
  void StampEnd();       // 更新结束时间
  // 导出字幕: the LRC beside the medium, written to a temporary name and
  // renamed, so a failed write never destroys the file that was loaded. An
  // LRC already there keeps its header tags, and is replaced only when
  // confirmOverwrite says yes (without the hook, never), unless it is the
  // one this export wrote last and nobody has changed it since.
  bool Export();
  std::function<bool(const QString& lrcPath)> confirmOverwrite;

  // The page is left: the medium stops sounding, paused where it was.
  void Leave();

  const QString& mediaPath() const { return mediaPath_; }
  const QList<AuthoringLine>& lines() const { return lines_; }
  const QList<qint32>& startTimes() const { return startTimes_; }
  const QList<qint32>& endTimes() const { return endTimes_; }
  int selectedLine() const { return selectedLine_; }
  qint32 lastPosition() const { return lastPosition_; }
  // Where the LRC of the open medium goes.
  QString LrcPath() const;
  // The file the lines came from (a subtitle's own name, not its copy).
  const QString& sourceName() const { return sourceName_; }

 private:
  struct LessonLines;
  LessonLines ReadLessonLines(const QString& media) const;
  void Empty(const QString& media, const QString& why);
  qint32 Position() const;

  TextChannel& channel_;
  const ScriptEnvironment& env_;
  TimerHost& timers_;
  AuthoringListView& view_;
  MediaPlayer* player_ = nullptr;

  QString mediaPath_;
  QString sourceName_;
  QList<AuthoringLine> lines_;
  QList<qint32> startTimes_;
  QList<qint32> endTimes_;
  int selectedLine_ = 0;
  int clickedRow_ = -1;
  qint32 lastPosition_ = 0;
  // The last export, so that exporting again after more stamps asks nothing.
  QString exportedPath_;
  QByteArray exportedBytes_;
};

}  // namespace qm
