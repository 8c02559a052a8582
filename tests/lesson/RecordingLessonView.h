#pragma once
// A lesson text view for logic tests: every call becomes one line of text,
// and the selection is whatever the test sets.

#include <QString>

#include <vector>

#include "player/LessonTextView.h"

namespace qm::test {

inline QString RangeText(TextRange r) { return QStringLiteral("%1-%2").arg(r.start).arg(r.end); }

class RecordingLessonView final : public LessonTextView {
 public:
  void SetLessonText(const QString& t) override {
    text = t;
    log(QStringLiteral("SetLessonText"));
  }
  void ScrollToTop() override { log(QStringLiteral("ScrollToTop")); }
  void ClearFormats() override { log(QStringLiteral("ClearFormats")); }
  void SetNormalFormat(TextRange r) override { log(QStringLiteral("Normal ") + RangeText(r)); }
  void ShowHighlight(TextRange r) override { log(QStringLiteral("Highlight ") + text.mid(r.start, r.length())); }
  void MarkPassage(TextRange r) override { log(QStringLiteral("Mark ") + RangeText(r)); }
  TextRange Selection() const override { return selection; }
  void SelectRange(TextRange r) override { log(QStringLiteral("Select ") + text.mid(r.start, r.length())); }
  void ClearLineWords() override { log(QStringLiteral("ClearLineWords")); }
  void ShowLineWords(int line) override { log(QStringLiteral("LineWords %1").arg(line)); }

  // The range of a piece of the text, for setting the selection.
  TextRange RangeOf(const QString& from, const QString& to) const {
    const int start = int(text.indexOf(from));
    const int end = int(text.indexOf(to, start)) + int(to.size());
    return {start, end};
  }
  int Count(const QString& call) const {
    int n = 0;
    for (const QString& c : calls) n += c == call;
    return n;
  }

  QString text;
  TextRange selection;
  std::vector<QString> calls;

 private:
  void log(const QString& call) { calls.push_back(call); }
};

}  // namespace qm::test
