#pragma once
// The word list put together: the word text window of the 选词语 page as the
// list's text, the list's commands and the lesson's vocabulary, and the 学习
// page with its pane and example player.

#include <QObject>

#include <memory>

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class CVLCPlayer;
class FrameServices;
class Lexicon;
class PlaylistPage;
class QtTimerHost;
class SystemRandom;
class UserStores;
class WordList;
class WordListPage;
class WordListPane;
class PlaylistWordText;
class SpeechEngine;
class TimerHost;
class WordReading;

class WordListMode : public QObject {
  Q_OBJECT

 public:
  // frameTimers: the main frame's host; its timers 131 and 12 go to
  // OnFrameTimer. speech may be null (no voices).
  WordListMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, UserStores& stores, Lexicon& lexicon,
               PlaylistPage& playlist, TimerHost& frameTimers, SpeechEngine* speech, QObject* parent = nullptr);
  ~WordListMode() override;

  // The 学习 page; the frame's pages own it.
  WordListPage* page() const { return page_; }
  WordList& words() { return *words_; }
  WordListPane& pane() { return *pane_; }
  WordReading& reading() { return *reading_; }
  // The main frame's timers of the reading (131, 12).
  void OnFrameTimer(int id);

  // The words of a lesson line found among the lesson's vocabulary, as the
  // line-word panel lists them ("word : 意思").
  QStringList LineWordEntries(const QString& englishLine) const;

 private:
  CZAZedIzApp& app_;
  Lexicon& lexicon_;
  std::unique_ptr<SystemRandom> random_;
  std::unique_ptr<PlaylistWordText> text_;
  std::unique_ptr<WordList> words_;
  std::unique_ptr<CVLCPlayer> examplePlayer_;
  std::unique_ptr<QtTimerHost> timers_;
  std::unique_ptr<WordListPane> pane_;
  std::unique_ptr<WordReading> reading_;
  WordListPage* page_ = nullptr;
};

}  // namespace qm
