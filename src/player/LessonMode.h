#pragma once
// Everything of the lesson mode put together: the library, the lesson
// player, the sentence loop with its timers, the program subtitle files and
// the lesson page. It opens a lesson as a double click on the tree does and
// answers the page's menus.

#include <QObject>
#include <QStringList>

#include <functional>

#include <memory>

#include "script/SubtitleDiscovery.h"

class QMenu;

namespace qm {

class CVLCPlayer;
class CZAZedIzApp;
class DictionaryLookup;
class ExportCommands;
class UserStores;
class CommandRouter;
class FrameServices;
class LessonLibrary;
class LessonPage;
class LessonTextAdapter;
class FlashView;
class ProgramSubtitleWriter;
class QtTimerHost;
class SentenceLoop;
class SpeechEngine;

class LessonMode : public QObject {
  Q_OBJECT

 public:
  // speech may be null (no voices): reading the Chinese aloud stays off.
  LessonMode(CZAZedIzApp& app, CommandRouter& router, FrameServices& frame, SpeechEngine* speech,
             QObject* parent = nullptr);
  ~LessonMode() override;

  // The page the frame shows for mode 4; the frame's pages own it.
  LessonPage* page() const { return page_; }
  SentenceLoop& loop() { return *loop_; }
  CVLCPlayer& player() { return *player_; }

  // Timer 120: opens the file of a tree item (or of --open) as a lesson.
  // False when nothing was opened (a notice says why).
  bool OpenLesson(const QString& path);
  // The pupil turned to a word list of their own: the lesson stops, its text
  // and words go, and the page shows the library again (not an empty panel
  // with the time standing).
  void LeaveLesson();

  // Look-ups from the lesson text ("查字典", word-pick translation).
  void SetDictionary(DictionaryLookup* dictionary);
  // The word book behind the word menu's "保存到我的词库" / "从我的词库删除".
  void SetUserStores(UserStores* stores);
  // Timer 21: looks the lesson text's selection up.
  void LookUpSelection();

  // 1到1 (1) or N到1 (0), as the lesson menu last set it; the exports' layout.
  int exportLayout() const { return exportLayout_; }
  // The export commands of the lesson menu (and the word recording's 导出).
  ExportCommands& exports() { return *exports_; }

  // Runs after a lesson's script is loaded (the word list analyses its words).
  std::function<void()> scriptLoaded;
  // The annotated subtitles: the lesson's words of the pupil's vocabulary
  // and a word's meaning.
  std::function<QStringList()> lessonWords;
  std::function<QString(const QString& word)> lookupMeaning;
  LessonTextAdapter& textView() { return *textView_; }

  // The Flash pane, null until the first Flash lesson.
  FlashView* flash() const { return flash_; }

  // The subtitle files found for the open lesson, for the stream chooser.
  const SubtitleCandidates& candidates() const { return candidates_; }
  // A stream of the chooser (row index): reloads the lesson's script from it.
  void ChooseSubtitleStream(int row);

 private:
  void RegisterCommands();
  // The export commands, the lesson page's Esc cancelling them.
  void CreateExports();
  // Kind 6: the movie plays in the Flash pane in place of the lesson.
  bool OpenFlashLesson(const QString& path);
  // The Flash pane, if shown, stops and gives the page back to the lesson.
  void LeaveFlashLesson();
  bool LoadScriptForMedium();
  void WriteProgramSubtitles(int offsetMs);
  void ShowSubtitleChoice();
  void LoadSubtitleFile();
  void UseMarkedSubtitles();
  // Writes the annotated subtitles with the loop's offset; false (and the
  // pupil told) when they cannot be written.
  bool WriteMarkedSubtitles();
  // The player shows subtitles other than the annotated ones from now on.
  void DropMarkedSubtitles() { markedSubtitles_ = false; }
  void SetSubtitleColour(const QString& colourName);
  void SetLanguageOrder(const QString& order);
  // Menu 416 of the video area and the word panel.
  void ShowPlayerMenu(const QPoint& globalPosition);
  void AddPlayerItems(QMenu* menu);
  // A right-click on the lesson text: menu 419 for the word under the
  // cursor (or the selection the click falls in), 复制, and the player's menu.
  void ShowTextMenu(const QPoint& viewportPosition);
  void AddMenuCommand(QMenu* menu, int id, const QString& caption, bool enabled = true);
  void ShowWordMenu();
  void ShowStreamChooser();

  CZAZedIzApp& app_;
  CommandRouter& router_;
  FrameServices& frame_;
  std::unique_ptr<LessonLibrary> library_;
  std::unique_ptr<CVLCPlayer> player_;
  std::unique_ptr<QtTimerHost> timers_;
  std::unique_ptr<ProgramSubtitleWriter> writer_;
  std::unique_ptr<LessonTextAdapter> textView_;
  std::unique_ptr<SentenceLoop> loop_;
  // 使用带注释字幕 chosen for the open lesson: a replay or a new offset shows
  // them again instead of the program's plain subtitles.
  bool markedSubtitles_ = false;
  std::unique_ptr<ExportCommands> exports_;
  LessonPage* page_ = nullptr;
  FlashView* flash_ = nullptr;  // owned by the page
  SubtitleCandidates candidates_;
  QStringList subtitleTracks_;  // "name::id" of the open medium
  int exportLayout_ = 1;
  QString selectedWord_;
  DictionaryLookup* dictionary_ = nullptr;
};

}  // namespace qm
