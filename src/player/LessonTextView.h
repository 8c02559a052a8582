#pragma once
// What the sentence loop asks of the lesson text on the lesson page. The loop
// builds the text itself and keeps every range in its own coordinates (one
// position per UTF-16 unit, one per line break), so the view only formats,
// selects and scrolls. The page's text control implements it; tests record.

#include <QString>

namespace qm {

// A range of positions in the lesson text, [start, end).
struct TextRange {
  int start = 0;
  int end = 0;

  bool isEmpty() const { return end <= start; }
  int length() const { return isEmpty() ? 0 : end - start; }
  bool operator==(const TextRange&) const = default;
};

class LessonTextView {
 public:
  virtual ~LessonTextView() = default;

  // Replaces the whole text, in the normal character format, and gives the
  // control the focus.
  virtual void SetLessonText(const QString& text) = 0;
  virtual void ScrollToTop() = 0;
  // The whole text back to the normal character format, caret at the start.
  virtual void ClearFormats() = 0;

  // The normal character format over a range (an empty range does nothing).
  virtual void SetNormalFormat(TextRange range) = 0;
  // The current line: the highlight character format, the caret at the
  // range's start, and, when the range lies less than three line heights
  // above the bottom of the control, the text scrolled down by the number of
  // visible lines less four.
  virtual void ShowHighlight(TextRange range) = 0;
  // A passage under paragraph repetition, in the text and background colours
  // of the display settings.
  virtual void MarkPassage(TextRange range) = 0;

  // The pupil's selection; empty when nothing is selected.
  virtual TextRange Selection() const = 0;
  // Selects the range with the caret at its start (the line of click-to-read).
  virtual void SelectRange(TextRange range) = 0;

  // The line-word panel beside the text: emptied, or given the vocabulary
  // words of one script line (kept below the entries of earlier lines).
  virtual void ClearLineWords() = 0;
  virtual void ShowLineWords(int line) = 0;
};

}  // namespace qm
