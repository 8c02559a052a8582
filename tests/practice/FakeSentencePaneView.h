/*
 * The fake sentence pane view keeps the sentence, line and result boxes as plain strings and logs
 * every colouring, scroll and line shown into lists and counters for the tests to inspect. Range
 * calls cut their text from the current sentence string, so a test must set the sentence before
 * colouring or restoring it. Scrolling is kept as a line count and turned into pixels by
 * scrolledPixels, which SentenceCharacterTop subtracts, so character tops move as the pane
 * scrolls.
 */
#pragma once
// The three boxes of the sentence pane as plain texts, with what was coloured
// and scrolled, for the pane's and the dubbing's logic tests.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "practice/SentencePane.h"

namespace qm::test {

class FakeSentencePaneView final : public SentencePaneView {
 public:
  QString SentenceBoxText() const override { return sentence; }
  void SetSentenceBoxText(const QString& text) override { sentence = text; }
  // Records the text in [start, end): on "1. Good morning.\n2. Sit down.\n", start 17 and end 29
  // give "2. Sit down.".
  void RestoreSentenceRange(int start, int end) override { restored.append(sentence.mid(start, end - start)); }
  // Every range is appended, but only the most recent colour is kept.
  void ColourSentenceRange(int start, int end, quint32 colour) override {
    highlighted.append(sentence.mid(start, end - start));
    highlightColour = colour;
  }
  int SentenceLineHeight() const override { return lineHeight; }
  int SentenceClientHeight() const override { return clientHeight; }
  // Position 17 in a two-line text has one newline before it, giving 20 pixels at lineHeight 20,
  // minus the scrolled pixels; a lineHeight of zero or below falls back to 10.
  int SentenceCharacterTop(int position) const override {
    // Each box line is lineHeight pixels high.
    return int(sentence.left(position).count(u'\n')) * (lineHeight > 0 ? lineHeight : 10) - scrolledPixels();
  }
  // Counts add up and can go negative, so scrolling back cancels earlier scrolling.
  void ScrollSentenceBox(int lines) override { scrolledLines += lines; }
  void ScrollSentenceBoxToTop() override {
    scrolledLines = 0;
    // Counts each reset to the top separately from the scroll position.
    ++scrolledToTop;
  }
  void SetLineBoxText(const QString& text) override {
    line = text;
    lineShown.append(text);
    // The hook runs after line and lineShown are updated, so a handler already sees the new text.
    if (onLineShown) onLineShown(text);
  }
  // Every count shown is appended; the two colours keep only the last call's values.
  void ColourLineBoxStart(int n, quint32 text, quint32 background) override {
    progress.append(n);
    progressColour = text;
    progressBackground = background;
  }
  // Run texts are concatenated without separators, and emphasised runs are also listed on their
  // own.
  void AppendResult(const QList<ResultRun>& runs) override {
    for (const ResultRun& run : runs) {
      result += run.text;
      if (run.emphasised) emphasised.append(run.text);
    }
  }
  // The markup is stored as given with a newline, so tests compare raw HTML strings.
  void AppendResultHtml(const QString& html) override { result += html + u'\n'; }
  void ShowModelButton(bool shown) override { modelButton = shown; }
  // Only the three texts are emptied; the logs and counters keep their contents.
  void ClearBoxes() override {
    sentence.clear();
    line.clear();
    result.clear();
    ++cleared;
  }

  int scrolledPixels() const { return scrolledLines * (lineHeight > 0 ? lineHeight : 10); }

  QString sentence, line, result;
  QStringList restored, highlighted, lineShown, emphasised;
  QList<int> progress;
  quint32 highlightColour = 0, progressColour = 0, progressBackground = 0;
  int lineHeight = 20;
  int clientHeight = 400;
  int scrolledLines = 0;
  int scrolledToTop = 0;
  int cleared = 0;
  bool modelButton = false;
  std::function<void(const QString&)> onLineShown;
};

}  // namespace qm::test
