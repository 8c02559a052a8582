#include "study/MachineReading.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"
#include "script/SubtitleText.h"
#include "speech/SpeechEngine.h"

namespace qm {

QString ReadingTextOfFile(const QString& path) {
  QString text;
  for (const QString& line : ReadTextLines(path)) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) text += trimmed + u'\n';
  }
  return text;
}

namespace {

bool IsSentenceEnd(QChar c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u'\u3002' /* 。 */ || c == u'\uFF01' /* ！ */ ||
         c == u'\uFF1F' /* ？ */ || c == u'\u2026' /* … */;
}

bool IsWideSentenceEnd(QChar c) { return c.unicode() >= 0x2000 && IsSentenceEnd(c); }

// What may close a sentence after its full stop.
bool IsCloser(QChar c) {
  static const QString closers = QStringLiteral("\"')]\u201D\u2019\uFF09\u300D\u300F\u300B");
  return closers.contains(c);
}

// "Mr. Green" is one sentence.
bool EndsWithTitle(QStringView before) {
  static const QStringList titles = {QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Ms"),
                                     QStringLiteral("Dr"), QStringLiteral("St")};
  qsizetype from = before.size();
  while (from > 0 && before[from - 1].isLetter()) --from;
  const QStringView word = before.mid(from);
  for (const QString& title : titles)
    if (word == title) return true;
  return false;
}

}  // namespace

QList<ReadingSentence> SentencesOfLine(const QString& line) {
  QList<ReadingSentence> sentences;
  const int size = static_cast<int>(line.size());
  const auto add = [&](int from, int to) {
    while (from < to && line[from].isSpace()) ++from;
    while (to > from && line[to - 1].isSpace()) --to;
    if (to > from) sentences.append({from, to - from});
  };
  int start = 0;
  for (int i = 0; i < size; ++i) {
    if (line[i] == QChar::LineSeparator) {
      add(start, i);
      start = i + 1;
      continue;
    }
    if (!IsSentenceEnd(line[i])) continue;
    int end = i + 1;
    bool wide = IsWideSentenceEnd(line[i]);
    while (end < size && IsSentenceEnd(line[end])) wide = IsWideSentenceEnd(line[end++]) || wide;
    while (end < size && IsCloser(line[end])) ++end;
    // An English sentence ends only before a space: "3.5", "www.qm.cn" and
    // "Mr. Green" go on.
    const bool ends = wide || end == size ||
                      (line[end].isSpace() && !(end == i + 1 && line[i] == u'.' && EndsWithTitle(QStringView(line).left(i))));
    if (ends) {
      add(start, end);
      start = end;
    }
    i = end - 1;
  }
  add(start, size);
  if (sentences.isEmpty()) sentences.append({0, 0});
  return sentences;
}

MachineReading::MachineReading(CZAZedIzApp& app, TimerHost& timers, ReadingBoxView& box, SpeechEngine* speech)
    : app_(app), timers_(timers), box_(box), speech_(speech) {}

void MachineReading::Register(CommandRouter& router, FrameServices& frame) {
  router.setCommand(kCmdReadClipboard, [this] { PasteClipboard(); });
  router.setCommand(kCmdReadTextFile, [this] {
    if (chooseTextFile) LoadTextFile(chooseTextFile());
  });
  // Without voices there is nothing to read with. The buttons show what the
  // reading does: 播放 while it reads, 暂停 while it holds; 暂停 and 停止
  // have nothing to act on while no reading runs.
  const auto voices = [this] { return speech_ && app_.VoicesReady != 0; };
  const auto running = [this] { return reading(); };
  router.setCommand(kCmdReadPlay, [this] { Play(); }, voices, [this] { return reading() && !paused_; });
  router.setCommand(kCmdReadPause, [this] { TogglePause(); }, running, [this] { return reading() && paused_; });
  router.setCommand(kCmdReadStop, [this] { Stop(); }, running);
  frame.practiceStops[kPracticeMachineReading] = [this] { Stop(); };
}

void MachineReading::PasteClipboard() {
  const QString text = clipboardText ? clipboardText().trimmed() : QString();
  if (text.isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("剪贴板为空！"), 3);
    return;
  }
  box_.SetText(text);
}

void MachineReading::LoadTextFile(const QString& path) {
  if (path.isEmpty()) return;
  box_.SetText(ReadingTextOfFile(path));
}

bool MachineReading::reading() const { return app_.practiceMode == kPracticeMachineReading; }

void MachineReading::Play() {
  QString text = box_.Text();
  text.remove(u'\n');
  if (text.trimmed().isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有可以朗读的文本!"), 5);
    return;
  }
  app_.practiceMode = kPracticeMachineReading;
  paused_ = false;
  readingLine_ = 0;
  readingSentence_ = 0;
  if (speech_) speech_->SpeakEnglish(QStringLiteral("Let's begin"));
  // The pupil sees at once where the reading starts; without a sound device
  // the greeting is a silent second or two.
  SelectCurrentSentence();
  timers_.start(kTimerMachineReading, 1000);
}

void MachineReading::TogglePause() { paused_ = !paused_; }

void MachineReading::Stop() {
  const bool wasReading = reading();
  app_.practiceMode = 0;
  paused_ = true;
  timers_.stop(kTimerMachineReading);
  if (!wasReading) return;
  if (speech_) speech_->Skip();
  box_.ClearSelection();
}

void MachineReading::OnTimer(int id) {
  if (id == kTimerMachineReading) ReadNextSentence();
}

bool MachineReading::SelectCurrentSentence() {
  // The pupil may have edited the box since: a line that has no sentence
  // left is done.
  for (; readingLine_ < box_.LineCount(); ++readingLine_, readingSentence_ = 0) {
    const QString line = box_.LineText(readingLine_);
    const QList<ReadingSentence> sentences = SentencesOfLine(line);
    if (readingSentence_ >= sentences.size()) continue;
    const ReadingSentence sentence = sentences[readingSentence_];
    box_.Select(readingLine_, sentence.start, sentence.length);
    currentText_ = line.mid(sentence.start, sentence.length);
    return true;
  }
  return false;
}

void MachineReading::ReadNextSentence() {
  // Reads only while a reading is on, one sentence after the voice has
  // finished the one before.
  if (paused_ || !reading()) return;
  if (speech_ && speech_->IsSpeaking()) return;
  if (!SelectCurrentSentence()) {
    readingLine_ = 0;  // from the top at the next tick
    readingSentence_ = 0;
    return;
  }
  if (app_.settings.desktopSubtitlesOn) app_.channel.SetDesktopText(currentText_ + u' ');
  if (speech_) {
    if (IsForeignText(currentText_, app_.lists.commonHanZi))
      speech_->SpeakEnglish(currentText_);
    else
      speech_->SpeakChinese(currentText_);
  }
  ++readingSentence_;
  if (readingSentence_ >= SentencesOfLine(box_.LineText(readingLine_)).size()) {
    ++readingLine_;
    readingSentence_ = 0;
  }
}

}  // namespace qm
