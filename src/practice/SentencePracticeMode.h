#pragma once
// The 口语 page put together: the page, the pane's logic over it with its
// own timers and player (sound only, the lesson loaded by the frame when the
// category is chosen), dubbing with its commands, and 导出's save dialog and
// MP3 converter.

#include <QObject>

#include <memory>

namespace qm {

class AudioSystem;
class CZAZedIzApp;
class CommandRouter;
class ConversionRunner;
class CVLCPlayer;
class Dubbing;
class FrameServices;
class QtTimerHost;
class RandomSentenceReading;
class Recognizers;
class VocabularyWriter;
class SentenceExercisePage;
class SentencePane;

class SentencePracticeMode : public QObject {
  Q_OBJECT

 public:
  // audio is the frame's microphone input.
  SentencePracticeMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, AudioSystem& audio,
                       QObject* parent = nullptr);
  ~SentencePracticeMode() override;

  // The page; the frame's pages own it.
  SentenceExercisePage* page() const { return page_; }
  SentencePane& pane() { return *pane_; }
  Dubbing& dubbing() { return *dubbing_; }
  // The program's one converter task (the lesson exports' too), so that an
  // MP3 and a PDF export never run at once; set by the frame.
  void SetConverter(ConversionRunner& runner) { runner_ = &runner; }
  ConversionRunner& converter() { return *runner_; }

  // Random sentence reading on the same pane, once the recognisers exist.
  void AddRandomReading(CommandRouter& router, Recognizers& recognizers, VocabularyWriter& writer);
  RandomSentenceReading* randomReading() { return randomReading_.get(); }

 private:
  CZAZedIzApp& app_;
  FrameServices& frame_;
  std::unique_ptr<CVLCPlayer> player_;
  std::unique_ptr<QtTimerHost> timers_;
  ConversionRunner* runner_ = nullptr;
  SentenceExercisePage* page_ = nullptr;
  std::unique_ptr<SentencePane> pane_;
  std::unique_ptr<Dubbing> dubbing_;
  std::unique_ptr<RandomSentenceReading> randomReading_;
};

}  // namespace qm
