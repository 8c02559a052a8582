/*
 * Builds the lesson page and runs its library tree, which shows the roots that LessonLibrary lists
 * as folders the pupil opens and closes with clicks and can open as lessons with double clicks.
 * Each tree item keeps its image kind and, for a root, its library name in item data roles, and
 * the tree's actions read those roles rather than icons or captions. Single and double clicks are
 * each delayed by a 200 ms single-shot timer before a folder toggles or openRequested is emitted.
 * The ribbon and context-menu commands are registered with the CommandRouter and act on the tree's
 * current item, calling the library first and changing the tree only when it agrees. An event
 * filter turns keys, clicks and right-clicks in the text, the tree and the video area into the
 * page's signals.
 */
#include "player/LessonPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CommandRouter.h"
#include "player/AuthoringPage.h"
#include "player/LessonLibrary.h"
#include "script/FileKinds.h"

namespace qm {
namespace {

// The item's image kind, which ToggleFolder, the open timer and the tree menu read to tell a
// folder from a file; it is set only through SetImage.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kIsFavouritesRole = Qt::UserRole + 2;
// Kept because the caption can differ from the name, and the library's look-ups need the name, so
// NameOf prefers this role over the text.
constexpr int kRootNameRole = Qt::UserRole + 3;  // a root's text may carry "（不可用）"

constexpr int kCmdImportFolder = 32808;
constexpr int kCmdRemoveFolder = 32772;
constexpr int kCmdEnterFolder = 32877;
constexpr int kCmdShowTree = 32849;
constexpr int kCmdShowWordPanel = 32847;
constexpr int kCmdAddFavourite = 33051;
constexpr int kCmdTedFolder = 33039;
constexpr int kCmdTalkAddresses = 33042;

// -1 for no item, so a null item never compares equal to a folder or file image.
int ImageOf(const QTreeWidgetItem* item) { return item ? item->data(0, kImageRole).toInt() : -1; }

// The library's name of a root item; an item's own text below the roots.
QString NameOf(const QTreeWidgetItem* item) {
  if (!item) return {};
  const QVariant name = item->data(0, kRootNameRole);
  return name.isValid() ? name.toString() : item->text(0);
}

// Names, not captions: an unavailable root's caption carries "（不可用）".
QStringList SelectedTexts(const QTreeWidget* tree) {
  QStringList texts;
  for (const QTreeWidgetItem* item : tree->selectedItems()) texts.append(NameOf(item));
  return texts;
}

// Unknown image kinds fall back to the plain file icon; only the icon depends on this mapping, and
// the logic reads the stored role.
QIcon IconOfImage(int image) {
  QStyle* style = QApplication::style();
  switch (image) {
    case kImageClosedFolder:
      return style->standardIcon(QStyle::SP_DirClosedIcon);
    case kImageOpenFolder:
      return style->standardIcon(QStyle::SP_DirOpenIcon);
    case kImageVideo:
      return style->standardIcon(QStyle::SP_DriveDVDIcon);
    case kFileKindAudio:
      return style->standardIcon(QStyle::SP_MediaVolume);
    case kFileKindFlash:
      return style->standardIcon(QStyle::SP_MediaPlay);
    default:
      return style->standardIcon(QStyle::SP_FileIcon);
  }
}

// Stores the role and the icon together, so the picture the pupil sees always matches the state
// the code checks.
void SetImage(QTreeWidgetItem* item, int image) {
  item->setData(0, kImageRole, image);
  item->setIcon(0, IconOfImage(image));
}

QTextEdit* ReadOnlyText(const QString& name, QWidget* parent) {
  auto* edit = new QTextEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setUndoRedoEnabled(false);
  edit->document()->setDocumentMargin(10);
  QFont font = edit->font();
  font.setPointSizeF(15);  // read from a distance by a child
  edit->setFont(font);
  return edit;
}

}  // namespace

LessonPage::LessonPage(LessonLibrary& library, CommandRouter& router, QWidget* parent)
    : QWidget(parent), library_(library), router_(router) {
  setObjectName(QStringLiteral("lessonPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The lesson (tree, video, text) or, in its place, a Flash lesson.
  body_ = new QStackedWidget(this);
  layout->addWidget(body_);
  auto* splitter = new QSplitter(Qt::Horizontal, body_);
  body_->addWidget(splitter);

  // The left side switches between the tree and the line-word panel; ShowLibraryTree and
  // ShowWordPanel pick the current page.
  left_ = new QStackedWidget(splitter);
  tree_ = new QTreeWidget(left_);
  tree_->setObjectName(QStringLiteral("libraryTree"));
  tree_->setHeaderHidden(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Expansion is left to ToggleFolder, so a double click on a folder never expands it behind the
  // folder timer's back.
  tree_->setExpandsOnDoubleClick(false);
  tree_->setItemsExpandable(true);
  left_->addWidget(tree_);
  wordPanel_ = ReadOnlyText(QStringLiteral("lineWordPanel"), left_);
  left_->addWidget(wordPanel_);

  // A video lesson shows its picture above the lesson text; a sound lesson
  // leaves the whole height to the text.
  centre_ = new QSplitter(Qt::Vertical, splitter);
  centre_->setObjectName(QStringLiteral("lessonCentre"));
  centre_->setChildrenCollapsible(false);
  video_ = new QWidget(centre_);
  video_->setObjectName(QStringLiteral("videoOutput"));
  // The player draws into this window's own native window, and clicks over
  // the picture come back to it (the player takes no mouse input).
  video_->setAttribute(Qt::WA_NativeWindow);
  video_->setAutoFillBackground(true);
  video_->setPalette(QPalette(Qt::black));
  video_->setMinimumHeight(120);
  video_->setCursor(Qt::PointingHandCursor);
  video_->setToolTip(QStringLiteral("单击画面：暂停／继续"));
  // Hidden until ShowVideoArea shows it for a video lesson; the filter turns clicks on the picture
  // into videoClicked and videoDoubleClicked.
  video_->installEventFilter(this);
  video_->hide();
  // The player's menu belongs to the picture, and to the word panel beside
  // the text (a sound lesson shows no picture).
  video_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(video_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit playerMenuRequested(video_->mapToGlobal(at)); });
  wordPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wordPanel_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { emit playerMenuRequested(wordPanel_->viewport()->mapToGlobal(at)); });
  text_ = ReadOnlyText(QStringLiteral("lessonText"), centre_);
  text_->viewport()->installEventFilter(this);
  text_->installEventFilter(this);
  // The text, its viewport and the tree all pass their events through eventFilter, which takes the
  // lesson keys before these controls handle them.
  tree_->installEventFilter(this);
  centre_->addWidget(video_);
  centre_->addWidget(text_);
  centre_->setStretchFactor(0, 3);
  centre_->setStretchFactor(1, 2);

  splitter->addWidget(left_);
  splitter->addWidget(centre_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({300, 600});

  // A single click is acted on only after 200 ms; clicked_ remembers which item it was for.
  folderTimer_ = new QTimer(this);
  folderTimer_->setSingleShot(true);
  folderTimer_->setInterval(200);
  connect(folderTimer_, &QTimer::timeout, this, [this] { ToggleFolder(clicked_); });
  openTimer_ = new QTimer(this);
  openTimer_->setSingleShot(true);
  openTimer_->setInterval(200);
  // Folders and a missing current item are ignored here, so only a file item asks the owner to
  // open a lesson, with its full path and image kind.
  connect(openTimer_, &QTimer::timeout, this, [this] {
    QTreeWidgetItem* item = tree_->currentItem();
    const int image = ImageOf(item);
    if (!item || image == kImageClosedFolder || image == kImageOpenFolder) return;
    emit openRequested(ItemPath(item), image);
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    clicked_ = item;
    folderTimer_->start();
  });
  // The double-clicked item is made current first because the timer's handler reads currentItem
  // rather than a captured item.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    tree_->setCurrentItem(item);
    openTimer_->start();
  });
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, &LessonPage::ShowTreeMenu);

  BuildRoots();
}

LessonPage::~LessonPage() = default;

void LessonPage::RegisterCommands() {
  router_.setCommand(kCmdImportFolder, [this] { ImportFolder(); });
  router_.setCommand(kCmdRemoveFolder, [this] { RemoveFolder(); });
  router_.setCommand(kCmdEnterFolder, [this] { RevealInFileManager(); });
  router_.setCommand(kCmdShowTree, [this] { ShowLibraryTree(); });
  router_.setCommand(kCmdShowWordPanel, [this] { ShowWordPanel(); });
  router_.setCommand(kCmdAddFavourite, [this] { AddFavourite(); });
  router_.setCommand(kCmdTedFolder, [this] { SetTedFolder(); });
  // Only a selection with something to export enables it.
  router_.setCommand(kCmdTalkAddresses, [this] { CopyTalkAddresses(); },
                     [this] { return !library_.TalkDownloadText(SelectedTexts(tree_)).isEmpty(); });
}

// A root with an empty path is the favourites root; it is filled and opened at once, while the
// other roots start closed and list their folders on the first click.
void LessonPage::BuildRoots() {
  tree_->clear();
  for (const LibraryRoot& root : library_.roots()) {
    QTreeWidgetItem* item = AddRoot(root.name, root.path.isEmpty());
    ShowRootAvailability(item, root);
    if (root.path.isEmpty()) ShowFavourites(item);
  }
}

QTreeWidgetItem* LessonPage::AddRoot(const QString& name, bool isFavourites) {
  auto* item = new QTreeWidgetItem({name});
  SetImage(item, kImageClosedFolder);
  item->setData(0, kIsFavouritesRole, isFavourites);
  item->setData(0, kRootNameRole, name);
  // Favourites stay last.
  const int favourites = tree_->topLevelItemCount() > 0 &&
                                 tree_->topLevelItem(tree_->topLevelItemCount() - 1)->data(0, kIsFavouritesRole).toBool()
                             ? tree_->topLevelItemCount() - 1
                             : tree_->topLevelItemCount();
  tree_->insertTopLevelItem(isFavourites ? tree_->topLevelItemCount() : favourites, item);
  return item;
}

void LessonPage::ShowRootAvailability(QTreeWidgetItem* item, const LibraryRoot& root) {
  // The caption comes from the library and may carry the unavailable mark; the name stays in
  // kRootNameRole.
  item->setText(0, LibraryRootCaption(root));
  if (root.available) {
    // Clearing the role brings back the default colour after an earlier greying.
    item->setData(0, Qt::ForegroundRole, QVariant());
    item->setToolTip(0, root.path);
    return;
  }
  item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
  item->setToolTip(0, root.path + QStringLiteral("：文件夹不存在（例如U盘未插入）"));
  // An unavailable root loses its listed children and shows as closed, so the next click on it
  // lists the folder afresh through ToggleFolder.
  qDeleteAll(item->takeChildren());
  item->setExpanded(false);
  SetImage(item, kImageClosedFolder);
}

void LessonPage::RefreshRootAvailability() {
  for (const LibraryRoot& root : library_.roots()) {
    // The favourites root has no folder to check.
    if (root.path.isEmpty()) continue;
    QTreeWidgetItem* item = RootItem(root.name);
    // Only a root whose caption would change is redrawn, so an available root that is open keeps
    // its listed children.
    if (item && item->text(0) != LibraryRootCaption(root)) ShowRootAvailability(item, root);
  }
}

void LessonPage::showEvent(QShowEvent* event) {
  // The pupil may have plugged a stick in or out while the page was hidden.
  RefreshRootAvailability();
  QWidget::showEvent(event);
}

QStringList LessonPage::SelectedFilePaths() const {
  QStringList paths;
  for (QTreeWidgetItemIterator it(tree_, QTreeWidgetItemIterator::Selected); *it; ++it) {
    // Items with children are open folders and are skipped; a closed folder item yields a
    // directory path, which fails isFile and is dropped too.
    if ((*it)->childCount() > 0) continue;
    const QString path = ItemPath(*it);
    if (!path.isEmpty() && QFileInfo(path).isFile()) paths.append(path);
  }
  return paths;
}

QString LessonPage::ItemPath(const QTreeWidgetItem* item) const {
  if (!item) return {};
  QStringList texts;
  const QTreeWidgetItem* root = item;
  // Collects the captions below the root, outermost first. For example, a file "b.mp4" in folder
  // "a" under root R gives ["a", "b.mp4"] and the library builds the path from R's name and these
  // parts.
  while (root->parent()) {
    texts.prepend(root->text(0));
    root = root->parent();
  }
  // A root has no parts, so its path is empty here; callers that need a root's folder look it up
  // in library_.roots().
  if (texts.isEmpty()) return {};
  return library_.ItemPath(NameOf(root), texts);
}

QTreeWidgetItem* LessonPage::RootItem(const QString& name) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (NameOf(tree_->topLevelItem(i)) == name) return tree_->topLevelItem(i);
  return nullptr;
}

void LessonPage::ToggleFolder(QTreeWidgetItem* item) {
  // The favourites root is never toggled; ShowFavourites keeps it open.
  if (!item || item->data(0, kIsFavouritesRole).toBool()) return;
  const int image = ImageOf(item);
  // Closing keeps the children, but reopening lists the folder again below, so files added
  // meanwhile appear.
  if (image == kImageOpenFolder) {
    item->setExpanded(false);
    SetImage(item, kImageClosedFolder);
    return;
  }
  if (image != kImageClosedFolder) return;
  QString folder = ItemPath(item);
  // A root's path is empty from ItemPath, so its folder comes from the library, and an unavailable
  // root gets none and stays closed.
  if (!item->parent()) {
    // A root comes back as soon as its folder does, and goes when it goes.
    RefreshRootAvailability();
    for (const LibraryRoot& root : library_.roots())
      if (root.name == NameOf(item)) folder = root.available ? root.path : QString();
  }
  // A folder that has vanished or is not a directory leaves the item as it is.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  qDeleteAll(item->takeChildren());
  for (const LibraryEntry& entry : ListLibraryFolder(folder)) {
    auto* child = new QTreeWidgetItem(item, {entry.name});
    SetImage(child, entry.image);
  }
  item->setExpanded(true);
  SetImage(item, kImageOpenFolder);
}

QTreeWidgetItem* LessonPage::RevealPath(const QString& path) {
  // The prefix check adds "/" so a root "/a" does not claim "/ab/x.mp4"; the rest is split into
  // the names to walk, "/a/x/y.mp4" giving ["x", "y.mp4"].
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  for (const LibraryRoot& root : library_.roots()) {
    if (root.path.isEmpty() || !clean.startsWith(root.path + u'/')) continue;
    QTreeWidgetItem* item = RootItem(root.name);
    const QStringList parts = clean.mid(root.path.size() + 1).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
      // Closed folders on the way are opened as a click would, which lists their children; a file
      // item is not a folder and is left alone.
      if (ImageOf(item) == kImageClosedFolder) ToggleFolder(item);
      QTreeWidgetItem* next = nullptr;
      for (int i = 0; i < item->childCount() && !next; ++i)
        if (item->child(i)->text(0) == part) next = item->child(i);
      // A name not among the children, such as a file the listing left out or a folder under an
      // unavailable root, gives null.
      if (!next) return nullptr;
      item = next;
    }
    tree_->setCurrentItem(item);
    return item;
  }
  return nullptr;
}

void LessonPage::ShowLibraryTree() { left_->setCurrentWidget(tree_); }

void LessonPage::ShowWordPanel() { left_->setCurrentWidget(wordPanel_); }

QString LessonPage::ChooseFolder(const QString& title) {
  // The chooseFolder hook, when set, replaces the dialog, with the same rule that an empty answer
  // means cancelled.
  if (chooseFolder) return chooseFolder(title);
  return QFileDialog::getExistingDirectory(this, title, QDir::homePath());
}

void LessonPage::ImportFolder() {
  const QString folder = ChooseFolder(QStringLiteral("请选择播放文件所在的文件夹"));
  if (folder.isEmpty()) return;
  const QString name = library_.ImportFolder(folder);
  // An empty name means the library took no new root; a new root goes before the favourites root,
  // as AddRoot places it.
  if (!name.isEmpty()) AddRoot(name, false);
}

void LessonPage::SetTedFolder() {
  const QString folder = ChooseFolder(QStringLiteral("请选择TED演讲视频所在的文件夹"));
  if (folder.isEmpty()) return;
  // The old TED root's name is read before the library changes it, so its item can still be found
  // and removed.
  const QString before = LibraryRootName(library_.tedFolder());
  const QString name = library_.SetTedFolder(folder);
  if (name.isEmpty()) return;
  if (!before.isEmpty()) delete RootItem(before);
  // The new root stands where the library lists it.
  const QVector<LibraryRoot> roots = library_.roots();
  for (int i = 0; i < roots.size(); ++i) {
    if (roots[i].name != name) continue;
    // AddRoot places the item before favourites; it is then moved to the index the library's list
    // gives the new root.
    QTreeWidgetItem* item = AddRoot(name, false);
    tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(item));
    tree_->insertTopLevelItem(i, item);
    ShowRootAvailability(item, roots[i]);
  }
}

void LessonPage::CopyTalkAddresses() {
  const QTreeWidgetItem* current = tree_->currentItem();
  // The second argument says whether the current item is a folder that shows children.
  const QString text = library_.ExportTalkAddresses(SelectedTexts(tree_), current && current->childCount() > 0);
  // Nothing to export never empties what the pupil has on the clipboard.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void LessonPage::RemoveFolder() {
  QTreeWidgetItem* item = tree_->currentItem();
  const bool isRoot = item && !item->parent();
  // The library decides and may refuse, in which case the tree is left unchanged. A null item
  // reaches the library as an empty name.
  if (!library_.RemoveRoot(NameOf(item), isRoot)) return;
  delete item;
}

void LessonPage::RevealInFileManager() {
  QTreeWidgetItem* item = tree_->currentItem();
  QString path = ItemPath(item);
  // A root has no ItemPath, so its folder is taken from the library's roots; RevealTarget then
  // chooses which folder to open, and an empty answer opens nothing.
  if (item && !item->parent()) {
    for (const LibraryRoot& root : library_.roots())
      if (root.name == NameOf(item)) path = root.path;
  }
  const QString folder = library_.RevealTarget(path);
  if (!folder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void LessonPage::AddFavourite() {
  QTreeWidgetItem* item = tree_->currentItem();
  const QString path = ItemPath(item);
  if (!item || path.isEmpty()) return;
  if (!library_.AddFavourite(path, ImageOf(item))) return;
  // Every favourites root is rebuilt whenever the library accepts a new favourite.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tree_->topLevelItem(i);
    if (root->data(0, kIsFavouritesRole).toBool()) ShowFavourites(root);
  }
}

void LessonPage::ShowFavourites(QTreeWidgetItem* root) {
  // A new favourite may change the captions of those before it.
  qDeleteAll(root->takeChildren());
  const QStringList& favourites = library_.favourites();
  for (const QString& path : favourites) {
    auto* child = new QTreeWidgetItem(root, {FavouriteCaption(path, favourites)});
    // Favourites show the icon of their file kind and are never folders, so a double click on one
    // opens it.
    SetImage(child, ImageOfFileKind(GetFileKind(path)));
  }
  root->setExpanded(true);
  SetImage(root, kImageOpenFolder);
}

void LessonPage::ShowTreeMenu(const QPoint& position) {
  QTreeWidgetItem* item = tree_->itemAt(position);
  if (!item) return;
  // The right-clicked item becomes current, because every command in this menu acts on
  // tree_->currentItem().
  tree_->setCurrentItem(item);
  QMenu menu(this);
  // Each action mirrors the router's enabled and checked state at the moment the menu opens and
  // runs its command through the router, the same path as the ribbon.
  const auto add = [&](QMenu* to, int id, const QString& caption) {
    QAction* action = to->addAction(caption);
    action->setEnabled(router_.isEnabled(id));
    if (router_.isChecked(id)) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    connect(action, &QAction::triggered, this, [this, id] { router_.run(id); });
  };
  const int image = ImageOf(item);
  // The item's image chooses the menu: folders and roots get the folder commands, files the lesson
  // commands.
  if (image == kImageClosedFolder || image == kImageOpenFolder) {
    // The folder menu.
    add(&menu, kCmdEnterFolder, QStringLiteral("进入文件夹"));
    add(&menu, kCmdRemoveFolder, QStringLiteral("删除文件夹"));
    menu.addSeparator();
    add(&menu, kCmdTedFolder, QStringLiteral("设置TED演讲目录"));
    add(&menu, kCmdTalkAddresses, QStringLiteral("导出视频下载地址"));
  } else {
    // The lesson menu.
    add(&menu, 32996, QStringLiteral("系统词库"));
    add(&menu, 32997, QStringLiteral("用户词库"));
    menu.addSeparator();
    add(&menu, 32998, QStringLiteral("1到1"));
    add(&menu, 32999, QStringLiteral("N到1"));
    QMenu* exports = menu.addMenu(QStringLiteral("导出文本"));
    const std::pair<int, const char16_t*> texts[] = {{33001, u"导出TXT对白文本"},
                                                      {33002, u"导出PDF(双语对照)"},
                                                      {33003, u"导出PDF(英语)"},
                                                      {33004, u"导出PDF(双语)(带词汇注解)"},
                                                      {33005, u"导出PDF(英语)(带词汇注解)"}};
    for (const auto& [id, caption] : texts) add(exports, id, QString::fromUtf16(caption));
    add(&menu, 33000, QStringLiteral("导出MP3音频"));
    add(&menu, kCmdMakeSubtitles, QStringLiteral("制作字幕"));
    menu.addSeparator();
    add(&menu, kCmdAddFavourite, QStringLiteral("加入收藏夹"));
  }
  menu.exec(tree_->viewport()->mapToGlobal(position));
}

void LessonPage::ShowVideoArea(bool shown) {
  // The early return keeps splitter sizes the pupil has dragged when the state does not change.
  if (shown == video_->isVisible()) return;
  video_->setVisible(shown);
  if (shown) {
    const int height = centre_->height();
    // The picture gets three fifths: a centre 500 pixels high splits into 300 for the video and
    // 200 for the text.
    centre_->setSizes({height * 3 / 5, height - height * 3 / 5});
  }
}

void LessonPage::SetFlashPane(QWidget* pane) {
  // The earlier wrapper, with the pane that was moved into it, is taken out of the stack and
  // deleted later, so a call made from inside it does not delete it while it is still running.
  if (flash_ != nullptr) {
    body_->removeWidget(flash_);
    flash_->deleteLater();
    flash_ = nullptr;
  }
  // Null only clears the pane; ShowFlashPane then shows the lesson.
  if (pane == nullptr) return;
  // The movie takes the whole page; a bar above it leads back to the library.
  flash_ = new QWidget(body_);
  flash_->setObjectName(QStringLiteral("flashArea"));
  auto* layout = new QVBoxLayout(flash_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* back = new QToolButton(flash_);
  back->setObjectName(QStringLiteral("leaveFlash"));
  back->setText(QStringLiteral("返回课程列表"));
  back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  connect(back, &QToolButton::clicked, this, [this] { emit flashLeft(); });
  layout->addWidget(back, 0, Qt::AlignLeft);
  pane->setParent(flash_);
  layout->addWidget(pane, 1);
  // The wrapper is only added to the stack; ShowFlashPane makes it current.
  body_->addWidget(flash_);
}

void LessonPage::ShowFlashPane(bool shown) {
  // With no pane set, a request to show it falls back to the lesson at index 0.
  body_->setCurrentIndex(shown && flash_ != nullptr ? body_->indexOf(flash_) : 0);
}

bool LessonPage::flashPaneShown() const { return flash_ != nullptr && body_->currentWidget() == flash_; }

bool LessonPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == video_) {
    // The cast is read only after the event type has been checked as a mouse press or double
    // click.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) emit videoClicked();
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) emit videoDoubleClicked();
    // The click is reported but not consumed, so the video window still handles its own events.
    return QWidget::eventFilter(watched, event);
  }
  // These keys are taken from both the text and the tree and sent to the page's listener; any
  // other key goes on to the control.
  if (event->type() == QEvent::KeyPress && (watched == text_ || watched == tree_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
        key == Qt::Key_Down || key == Qt::Key_Escape) {
      emit keyPressed(key);
      return true;  // the lesson keys are the page's, not the controls'
    }
  }
  if (watched == text_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      emit textClicked(text_->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()).position());
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      QTimer::singleShot(0, this, [this] { emit textReleased(); });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qm
