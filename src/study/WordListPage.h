#pragma once
// The 学习 page (CWordManagementDlg): the entries of one kind on the left, the
// selected entry's information, its example sentences and its picture on the
// right. It shows what WordListPane tells it and forwards the pupil's clicks.

#include <QWidget>

#include <functional>

#include "study/WordListPane.h"
#include "study/WordReading.h"

class QTableWidget;
class QTextBrowser;

namespace qm {

class WordListPage : public QWidget, public WordListPaneView, public ExampleReadingView {
  Q_OBJECT

 public:
  explicit WordListPage(QWidget* parent = nullptr);

  // Where clicks go (set by the owner once the pane exists).
  std::function<void(int row)> rowClicked;
  std::function<void(int sentence)> exampleClicked;

  QTableWidget* list() const { return list_; }
  QTextBrowser* infoPane() const { return info_; }
  QTextBrowser* examplePane() const { return examples_; }
  // The picture of the entry (drawn on white, as large as fits).
  QWidget* picture() const;

  void SetRows(const QStringList& entries) override;
  void SetListTitle(const QString& title) override;
  void SelectRow(int row) override;
  void ClearPanes() override;
  void SetInfoText(const QString& text) override;
  void SetExamplePane(const ExamplePaneText& pane) override;
  void ShowPicture(const QString& imagePath) override;

  void HighlightExample(int sentence) override;
  void ScrollExamples(int lines) override;
  void ScrollExamplesToTop() override;
  void SetVocabularyText(const QString& text) override;
  QTextBrowser* vocabularyPane() const { return vocabulary_; }

 private:
  QTableWidget* list_ = nullptr;
  QTextBrowser* info_ = nullptr;
  QTextBrowser* examples_ = nullptr;
  class PictureView;
  PictureView* picture_ = nullptr;
  QTextBrowser* vocabulary_ = nullptr;
  ExamplePaneText pane_;
  int highlighted_ = -1;
};

}  // namespace qm
