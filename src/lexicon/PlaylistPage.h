#pragma once
// The 选词语 page (CMainPlaylistDlg): the tree of the pupil's stored texts
// (the word book, the user library's entries, the common phrases and
// patterns, the study log) and the word text window they load into.

#include <QWidget>

class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {

class UserStores;

class PlaylistPage : public QWidget {
  Q_OBJECT

 public:
  explicit PlaylistPage(UserStores& stores, QWidget* parent = nullptr);

  // Builds the tree again from the stores (at start and after changes).
  void RebuildTree();
  // What a click does 200 ms later: the item's text into the word window.
  // A group's heading loads nothing.
  void LoadItem(QTreeWidgetItem* item);

  // Makes an item the chosen one without loading its text.
  void SelectItemWithoutLoading(QTreeWidgetItem* item);

  QTreeWidget* tree() const { return tree_; }
  QTextEdit* wordText() const { return wordText_; }
  // The trimmed text of the item last loaded (saving names the entry by it).
  const QString& selectedItemName() const { return selectedItemName_; }
  // Append mode: a loaded text goes below the window's text.
  void SetAppendMode(bool on) { appendMode_ = on; }
  bool appendMode() const { return appendMode_; }

 private:
  // A first-level item with entries under it (年级单词, a unit of the pupil's).
  static bool IsGroupHeading(const QTreeWidgetItem* item);

  UserStores& stores_;
  QTreeWidget* tree_ = nullptr;
  QTextEdit* wordText_ = nullptr;
  QTimer* loadTimer_ = nullptr;
  QTreeWidgetItem* clicked_ = nullptr;
  QString selectedItemName_;
  bool appendMode_ = false;
};

}  // namespace qm
