#pragma once
// The 练习 page: the word box on the left (the words said, the revealed list,
// the word information while typing, the words to read) and the answer box
// on the right, where the pupil writes and the reading scores appear; under
// it, once a dictation is checked or a typing round is done, the score.
// Once the word reading has judged a word, a 示范 button in the answer box's
// corner plays that word's model again.
// While nothing runs, the empty answer box says which button starts what (a
// placeholder, never text of the box). It only shows; the drills and the
// word reading decide.

#include <QWidget>

#include <functional>

#include "study/WordDrills.h"
#include "study/WordReadingPractice.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace qm {

class WordPracticePage : public QWidget, public WordDrillView, public WordReadingView {
  Q_OBJECT

 public:
  // layoutScaleY: the window's vertical layout scale (the font follows it).
  explicit WordPracticePage(double layoutScaleY = 1.0, QWidget* parent = nullptr);

  QTextEdit* wordBox() const { return wordBox_; }
  QTextEdit* answerBox() const { return answerBox_; }
  QLabel* scoreLabel() const { return score_; }
  QPushButton* modelButton() const { return model_; }

  // The pupil changed the answer text (an input method's composition is not
  // text yet and reports nothing).
  std::function<void()> answerChanged;
  // A left-button press in the answer box that already had the focus: the
  // line and the column of the character under the cursor.
  std::function<void(int line, int column)> answerPressed;
  // 示范 was pressed.
  std::function<void()> modelPressed;

  void SetWordText(const QString& text) override;
  void SetWordBoxReadOnly(bool readOnly) override;
  QString AnswerText() const override;
  void SetAnswerText(const QString& text) override;
  QStringList AnswerLines() const override;
  void ResetFormats() override;
  void MarkAnswerLine(int line, bool right) override;
  void ShowInWordBox(const QString& text) override;
  void SelectAnswerCharacter(int position) override;
  void FocusAnswer() override;
  void MoveAnswerCaretToStart() override;
  void ShowScore(const QString& text) override;
  void ShowHint(const QString& text) override;

  void ShowReadingList(const QString& text) override;
  void HighlightReadingWord(const QString& word, int index) override;
  void ResetReadingHighlight() override;
  void AppendResult(const QString& text) override;
  void AppendJudgement(const QString& html) override;
  void ShowModelButton(bool shown) override;
  void ClearReadingBoxes() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ColourRange(QTextEdit* box, int from, int to, const QColor& colour);
  void LayOut();
  void SetPlaceholder(bool shown);

  QTextEdit* wordBox_ = nullptr;
  QTextEdit* answerBox_ = nullptr;
  QLabel* score_ = nullptr;
  QPushButton* model_ = nullptr;
  // The drills' hint, held back while the word reading shows its list.
  QString hint_;
  bool settingAnswer_ = false;
  // The word highlighted by the word reading: start and end in the word box.
  int highlightStart_ = 0;
  int highlightEnd_ = 0;
};

}  // namespace qm
