#pragma once
// A started program over a temporary program folder with its stores, the
// lexicon, and a word list on a fake word text window.

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

#include "FakeRandom.h"
#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "study/WordList.h"

namespace qm::test {

// The word text window and its tree, as the 选词语 page would keep them.
class FakeWordText final : public WordTextView {
 public:
  QString Text() const override { return text; }
  void SetText(const QString& t) override {
    text = t;
    if (changed) changed();
  }
  void ScrollToTop() override { ++scrolledToTop; }
  QString SelectedTreeItemName() const override { return selectedItem; }
  void SelectTreeItem(const QString& item) override {
    if (treeItems.contains(item)) selectedItem = item;
  }
  void SetAppendMode(bool on) override { appendMode = on; }

  // What typing does: the text changes and the list hears of it.
  void Type(const QString& t) { SetText(t); }

  std::function<void()> changed;
  QString text;
  QString selectedItem;
  QStringList treeItems = {kWordBookEntry, kStudyTaskEntry, QStringLiteral("Unit1")};
  int scrolledToTop = 0;
  bool appendMode = false;
};

struct StartedProgram {
  StartedProgram() { app.RunStartupDataStep(folder.path()); }
  TestProgramFolder folder;
  CZAZedIzApp app;
};

class WordListFixture : public StartedProgram {
 public:
  WordListFixture() { view.changed = [this] { words.OnWordTextChanged(); }; }

  const AppPaths& paths() const { return app.paths; }

  // Appends lesson lines to the play script.
  void SetLesson(const QStringList& english, const QStringList& chinese = {}) {
    app.playScript.ClearPlayScript();
    for (qsizetype i = 0; i < english.size(); ++i) {
      ScriptLine line;
      line.starttime = static_cast<std::int32_t>(1000 * i);
      line.endtime = line.starttime + 900;
      line.fgntxt = english[i];
      line.chntxt = chinese.value(i);
      app.playScript.append(line);
    }
    app.playScript.RebuildScriptSentences();
  }

  // Runs the event loop until the flag is up, or gives up after a generous time.
  bool WaitForVocabReady() {
    QDeadlineTimer deadline(test::kRealComponentWaitMs);
    while (app.VocabReady == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return app.VocabReady == 1;
  }

  UserStores stores{app.paths};
  Lexicon lexicon{app};
  FakeWordText view;
  FakeRandom random;
  WordList words{app, stores, lexicon, view, random};
};

}  // namespace qm::test
