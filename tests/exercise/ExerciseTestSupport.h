/*
 * Test doubles for the exercise code. FakeWordData answers the generator's questions about words
 * from maps that a test fills in. RecordingTestView stores each request the session makes of the
 * page so a test can check them afterwards. Each per-word lookup in FakeWordData goes through Ask,
 * which first calls the asked hook. That lets a test act, for example by cancelling, at the moment
 * a chosen word is asked about. The view keeps one image number per question item;
 * SetQuestionItems must come first for SetItemImage to have any effect.
 */
#pragma once
// Word data decided by a test, and a session view that records what the
// session asks of the test page.

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "exercise/TestGenerator.h"
#include "exercise/TestSession.h"

namespace qm::test {

// Fields left unset mean no data: empty text, empty lists and no recording.
struct FakeWord {
  QString meaning;
  bool recording = false;
  QString explanation;
  QStringList synonyms;
  QStringList antonyms;
  QString sentence;
};

inline FakeWord WithMeaning(const QString& meaning) {
  FakeWord word;
  word.meaning = meaning;
  return word;
}

class FakeWordData final : public TestWordData {
 public:
  QString Meaning(const QString& word) override { return Ask(word).meaning; }
  bool HasRecording(const QString& word) override { return Ask(word).recording; }
  QString EnglishExplanation(const QString& word) override { return Ask(word).explanation; }
  QStringList Synonyms(const QString& word) override { return Ask(word).synonyms; }
  QStringList Antonyms(const QString& word) override { return Ask(word).antonyms; }
  // Ask is called only so the asked hook also sees this word; the forms themselves come from the
  // separate forms map.
  QStringList Forms(const QString& word) override {
    Ask(word);
    const auto it = forms.find(word);
    return it == forms.end() ? QStringList() : it->second;
  }
  QString Sentence(const QString& word) override { return Ask(word).sentence; }
  // Writes no picture: it records each file name asked for and reports success only for a
  // one-character letter.
  bool WriteLetterPicture(const QString& letter, const QString& file) override {
    pictures.push_back(file);
    return letter.size() == 1;
  }

  QList<QStringList> GradeWordLists() override { return gradeLists; }

  // Keyed by the exact word, so a word differing in case is an unknown word.
  std::map<QString, FakeWord> words;
  std::map<QString, QStringList> forms;  // plural, past, … of a word
  QList<QStringList> gradeLists;         // the lowest grade first
  std::vector<QString> pictures;
  // Called with each word asked about (a test cancels from it).
  std::function<void(const QString& word)> asked;

 private:
  FakeWord Ask(const QString& word) {
    if (asked) asked(word);
    const auto it = words.find(word);
    // An unknown word gets a default FakeWord, so every answer for it is empty or false.
    return it == words.end() ? FakeWord{} : it->second;
  }
};

class RecordingTestView final : public TestView {
 public:
  void SetQuestionItems(int count) override {
    images.clear();
    // Items are numbered from 1 to count, and each starts with the unanswered image; earlier items
    // are dropped first.
    for (int n = 1; n <= count; ++n) images[n] = kItemUnanswered;
  }
  void SetItemImage(int number, int image) override {
    // A number never set up, or already removed, is ignored rather than added.
    if (images.count(number)) images[number] = image;
  }
  void SelectItem(int number) override { selected = number; }
  void RemoveItem(int number) override { images.erase(number); }
  void ShowPage(const QString& path) override { pages.push_back(path); }
  void RunScript(const QString& script) override { scripts.push_back(script); }
  bool Confirm(const QString& question) override {
    questions.push_back(question);
    // Every question gets the same answer, which a test sets beforehand through confirm.
    return confirm;
  }

  std::map<int, int> images;  // item number → image; items removed are gone
  int selected = 0;
  std::vector<QString> pages;
  std::vector<QString> scripts;
  std::vector<QString> questions;
  bool confirm = true;
};

}  // namespace qm::test
