#pragma once
// The 口语 page (the sentence practice dialog): the result box on the left
// third, the sentence box above the line box on the rest, all three
// read-only in the pane's colours and font, and the video window, hidden:
// the pane's player only ever gives the lesson's sound and timing. The page
// shows what SentencePane tells it and reports presses in the sentence box.
// While no activity has put sentences in the sentence box it says there
// what to do: a placeholder, never text of the box. A 示范 button in the
// result box's corner, shown when an activity has a model to play again.

#include <QTextCharFormat>
#include <QWidget>

#include <functional>

#include "practice/SentencePane.h"

class QPushButton;
class QTextEdit;

namespace qm {

class SentenceExercisePage : public QWidget, public SentencePaneView {
  Q_OBJECT

 public:
  // layoutScaleY scales the boxes' character height (the screen's height
  // against 1080 lines).
  explicit SentenceExercisePage(const QString& fontFace, double layoutScaleY, QWidget* parent = nullptr);

  QTextEdit* sentenceBox() const { return sentence_; }
  QTextEdit* lineBox() const { return line_; }
  QTextEdit* resultBox() const { return result_; }
  QWidget* videoWindow() const { return video_; }
  QPushButton* modelButton() const { return model_; }

  // A left-button press in the sentence box: the text of the line under the
  // cursor (the box then handles the press as usual).
  std::function<void(const QString& lineText)> sentencePressed;
  // The hint of the empty sentence box, asked each time the page shows.
  std::function<QString()> idleHint;
  // 示范 was pressed.
  std::function<void()> modelPressed;

  QString SentenceBoxText() const override;
  void SetSentenceBoxText(const QString& text) override;
  void RestoreSentenceRange(int start, int end) override;
  void ColourSentenceRange(int start, int end, quint32 colour) override;
  int SentenceLineHeight() const override;
  int SentenceClientHeight() const override;
  int SentenceCharacterTop(int position) const override;
  void ScrollSentenceBox(int lines) override;
  void ScrollSentenceBoxToTop() override;
  void SetLineBoxText(const QString& text) override;
  void ColourLineBoxStart(int n, quint32 text, quint32 background) override;
  void AppendResult(const QList<ResultRun>& runs) override;
  void AppendResultHtml(const QString& html) override;
  void ShowModelButton(bool shown) override;
  void ClearBoxes() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextEdit* MakeBox(const QString& name, const QFont& font);
  void ShowHintIfEmpty();
  void PlaceModelButton();

  QTextEdit* sentence_ = nullptr;
  QTextEdit* line_ = nullptr;
  QTextEdit* result_ = nullptr;
  QWidget* video_ = nullptr;
  QPushButton* model_ = nullptr;
  QTextCharFormat default_;
  QString hint_;
};

}  // namespace qm
