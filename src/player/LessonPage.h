#pragma once
// The lesson page (CHanZiVoiceDlg): the library tree, the lesson text, the
// line-word panel in the tree's place while a lesson plays, the video area
// above the text while a video lesson plays, and the Flash pane in place of
// all of them while a Flash lesson plays. The tree's folders and the library commands come from
// LessonLibrary; opening a lesson and the sentence loop are the owner's,
// reached through the signals and the LessonPageHost calls.

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {

class CommandRouter;
class LessonLibrary;
struct LibraryRoot;

class LessonPage : public QWidget {
  Q_OBJECT

 public:
  LessonPage(LessonLibrary& library, CommandRouter& router, QWidget* parent = nullptr);
  ~LessonPage() override;

  // The library commands of the ribbon and the tree's menus.
  void RegisterCommands();

  // Asks the pupil for a folder under a title; empty when cancelled. A
  // folder dialog unless a test answers instead.
  std::function<QString(const QString& title)> chooseFolder;

  QTreeWidget* tree() const { return tree_; }
  QTextEdit* lessonText() const { return text_; }
  QTextEdit* wordPanel() const { return wordPanel_; }
  QWidget* videoOutput() const { return video_; }

  // The files of the selected items, in the tree's order (the exports').
  QStringList SelectedFilePaths() const;
  // The full path of an item (empty for a root or nothing).
  QString ItemPath(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* RootItem(const QString& name) const;
  // Selects the item of a path under a root, opening the folders on the way
  // (what a pupil's clicks would do); null when the path is not in the tree.
  QTreeWidgetItem* RevealPath(const QString& path);

  // "播放列表" / "文本窗口": the tree, or the line-word panel in its place.
  void ShowLibraryTree();
  void ShowWordPanel();

  // The video area above the lesson text: shown for a video lesson.
  void ShowVideoArea(bool shown);
  // The pane that plays Flash lessons (owned by the page once set, under a
  // bar whose button leads back to the library), shown in place of the tree
  // and the text.
  void SetFlashPane(QWidget* pane);
  void ShowFlashPane(bool shown);
  bool flashPaneShown() const;

  // Timer 110 on an item: open or close a folder.
  void ToggleFolder(QTreeWidgetItem* item);

  // Shows each imported root as available or not, as its folder is there
  // now: an unavailable root is greyed, marked "（不可用）" and closed.
  void RefreshRootAvailability();

 signals:
  // Timer 120: the pupil double-clicked a file item.
  void openRequested(const QString& path, int image);
  // Keys of the page (before the controls see them) and clicks in the text.
  void keyPressed(int key);
  void textClicked(int position);
  void textReleased();
  // A click, or a double click, on the video picture.
  void videoClicked();
  void videoDoubleClicked();
  // A right-click on the video picture or on the line-word panel: the
  // player's menu, at a global position.
  void playerMenuRequested(const QPoint& globalPosition);
  // The pupil leaves the Flash lesson for the library.
  void flashLeft();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildRoots();
  QTreeWidgetItem* AddRoot(const QString& name, bool isFavourites);
  void ShowRootAvailability(QTreeWidgetItem* item, const LibraryRoot& root);
  void ImportFolder();
  void SetTedFolder();
  void CopyTalkAddresses();
  QString ChooseFolder(const QString& title);
  void RemoveFolder();
  void RevealInFileManager();
  void AddFavourite();
  // The favourites root's items, one per favourite, by caption.
  void ShowFavourites(QTreeWidgetItem* root);
  void ShowTreeMenu(const QPoint& position);

  LessonLibrary& library_;
  CommandRouter& router_;
  QStackedWidget* body_ = nullptr;
  QSplitter* centre_ = nullptr;
  QWidget* flash_ = nullptr;
  QStackedWidget* left_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTextEdit* wordPanel_ = nullptr;
  QTextEdit* text_ = nullptr;
  QWidget* video_ = nullptr;
  QTimer* folderTimer_ = nullptr;  // 110
  QTimer* openTimer_ = nullptr;    // 120
  QTreeWidgetItem* clicked_ = nullptr;
};

}  // namespace qm
