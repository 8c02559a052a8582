/*
 * Gives Qt's own file dialogs locale-formatted size and date cells. An event filter on the whole
 * application waits for a QFileDialog to be shown and puts a delegate on each of its "treeView"
 * views. The delegate takes the text of those two columns from FileDialogCellText, which unwraps
 * proxy models down to the QFileSystemModel and formats with the default QLocale. The delegate's
 * object name marks views that already have one, so a dialog shown again does not get a second
 * one.
 */
#include "frame/FileDialogLocale.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QStyledItemDelegate>

namespace qm {
namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
// QFileSystemModel's columns are name, size, type and date modified, so 1 and 3 are size and date.
constexpr int kDateColumn = 3;

class LocalisedFileDelegate final : public QStyledItemDelegate {
 public:
  explicit LocalisedFileDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    // The watcher recognises an installed delegate by this name alone.
    setObjectName(QLatin1StringView(kFileDialogDelegateName));
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Other columns keep the text the base class filled in.
    if (index.column() == kSizeColumn || index.column() == kDateColumn) option->text = FileDialogCellText(index);
  }
};

// Shown is the moment: the dialog has built its views, the pupil has not
// seen them yet.
class FileDialogWatcher final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The application filter sees every object's events, so the cheap type checks run before the
    // cast and the child search.
    if (event->type() == QEvent::Show && watched->isWidgetType())
      if (auto* dialog = qobject_cast<QFileDialog*>(watched))
        for (auto* view : dialog->findChildren<QAbstractItemView*>(QStringLiteral("treeView")))
          if (!view->itemDelegate() || view->itemDelegate()->objectName() != QLatin1StringView(kFileDialogDelegateName))
            view->setItemDelegate(new LocalisedFileDelegate(view));
    // The event always goes on to its target; the filter only adds the delegate.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void InstallFileDialogLocale(QApplication& application) {
  // Parented to the application, the watcher lives as long as it does.
  application.installEventFilter(new FileDialogWatcher(&application));
}

QString FileDialogCellText(const QModelIndex& index) {
  QModelIndex source = index;
  // Proxies may be stacked, so each one is mapped through in turn until the index belongs to a
  // model that is not a proxy.
  while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
    source = proxy->mapToSource(source);
  const auto* files = qobject_cast<const QFileSystemModel*>(source.model());
  // An index not from a file model, or one that maps to nothing, keeps its model's own text.
  if (!files || !source.isValid()) return index.data().toString();
  switch (source.column()) {
    case kSizeColumn:
      // Folders get an empty size cell; files get the byte count as the default locale writes data
      // sizes.
      return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
    case kDateColumn:
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
      return index.data().toString();
  }
}

}  // namespace qm
