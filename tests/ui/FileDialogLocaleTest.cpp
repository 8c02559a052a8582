// Qt's file dialog in Chinese, as the program sets it up: the column titles
// and buttons from Qt's translations, a folder called 文件夹 (a text the
// system's catalogue lacks), and sizes and dates in the Chinese locale
// although the environment's is C.

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include "QtPrinters.h"
#include "Waits.h"
#include "app/QtTranslations.h"
#include "frame/FileDialogLocale.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Fixture over a temporary folder with one subfolder and one 2048-byte file, so the dialog lists
// exactly two rows; TearDown puts back the process-wide locale and translators the test installs.
class FileDialogLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"lesson"_s));
    QFile file(dir_.filePath(u"words.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 2048 bytes are the size later checked against chinese.formattedDataSize(2048).
    file.write(QByteArray(2048, 'a'));
  }
  // The translations and the locale are the process's: they go again.
  void TearDown() override {
    // before_ was captured when the fixture was built, before InstallFileDialogLocale changed the
    // default, so this restores the earlier default for later tests.
    QLocale::setDefault(before_);
    // Only translators parented to the application are found here; each is uninstalled before it
    // is deleted.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  QTemporaryDir dir_;
  QLocale before_;
};

TEST_F(FileDialogLocaleTest, TitlesKindsSizesAndDatesComeOutInChinese) {
  ASSERT_TRUE(InstallQtChineseTranslations(*qApp));
  InstallFileDialogLocale(*qApp);
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);

  QFileDialog dialog(nullptr, u"打开文件"_s, dir_.path());
  // Qt's own widget dialog, so its tree view and model can be found by object name.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* tree = dialog.findChild<QTreeView*>(u"treeView"_s);
  ASSERT_NE(tree, nullptr);
  QAbstractItemModel* model = tree->model();
  // The file system model fills in asynchronously; wait until both entries, lesson and words.txt,
  // are listed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->rootIndex()) == 2; }, kRealComponentWaitMs));

  const QStringList titles = {u"名称"_s, u"体积"_s, u"类型"_s, u"修改日期"_s};
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
  QStringList buttons;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
  EXPECT_TRUE(buttons.contains(u"取消"_s)) << buttons.join(u',').toStdString();
  ASSERT_NE(tree->itemDelegate(), nullptr);
  // This object name shows the view paints through the program's delegate, whose cell texts
  // FileDialogCellText returns.
  EXPECT_EQ(tree->itemDelegate()->objectName(), QLatin1StringView(kFileDialogDelegateName)) << "the view draws our texts";

  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // Any Latin letter in a kind or a date means an English text got through.
  const QRegularExpression english(u"[A-Za-z]"_s);
  for (int row = 0; row < 2; ++row) {
    const QModelIndex name = model->index(row, 0, tree->rootIndex());
    SCOPED_TRACE(name.data().toString().toStdString());
    const QFileInfo info(dir_.filePath(name.data().toString()));
    // Size and date are taken as the delegate draws them, while the kind comes straight from the
    // model.
    const QString size = FileDialogCellText(name.siblingAtColumn(1));
    const QString kind = name.siblingAtColumn(2).data().toString();
    const QString date = FileDialogCellText(name.siblingAtColumn(3));
    if (info.isDir()) {
      EXPECT_EQ(kind, u"文件夹"_s);
      // A folder's size cell stays empty.
      EXPECT_EQ(size, u""_s);
    } else {
      EXPECT_EQ(size, chinese.formattedDataSize(2048));
      EXPECT_FALSE(kind.contains(english)) << kind.toStdString();
    }
    EXPECT_EQ(date, chinese.toString(info.lastModified(), QLocale::ShortFormat));
    EXPECT_FALSE(date.contains(english)) << date.toStdString() << " has no English month";
  }
}

}  // namespace
}  // namespace qm::test
