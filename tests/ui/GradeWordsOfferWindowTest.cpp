// The first start's offer of a grade's words in the real window, over the
// prepared library this build wrote: it opens once the window shows, fills
// the word book and the 选词语 tree's lists, and a later start does not ask
// again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "lexicon/GradeWordsDialog.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// The offer's dialog when one is open.
GradeWordsDialog* OpenOffer() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<GradeWordsDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

class GradeWordsOfferWindowTest : public WindowFixture {
 protected:
  void PrepareFolder() override {
    const QString prepared = folder_.file(u"AppData/UserData/UserTxtDbFile.data"_s);
    QFile::remove(prepared);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/AppData/UserData/UserTxtDbFile.data"), prepared));
  }

  // Closes the window and starts the program again over the same folder.
  void StartAgain() {
    window_.reset();
    app_.RunStartupDataStep(folder_.path());
    window_ = std::make_unique<MainWindow>(app_);
    StartUp();
  }
};

TEST_F(GradeWordsOfferWindowTest, OfferedOnceAfterTheWindowShowsAndFillsTheWordBook) {
  UserStores stores(app_.paths);
  const QString grade = stores.ListGroupEntries(kGradeWordsGroup).value(0);
  ASSERT_EQ(grade, u"三年级"_s);
  EXPECT_EQ(OpenOffer(), nullptr) << "nothing is asked before the window shows";

  StartUp();
  if (HasFatalFailure()) return;
  GradeWordsDialog* dialog = OpenOffer();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(dialog->gradeBox()->currentText(), grade);
  auto* take = dialog->findChild<QPushButton*>(u"takeGradeWords"_s);
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->text(), u"确定"_s);
  take->click();

  const QString expected = RestoreApostrophes(stores.LoadPreparedEntry(kGradeWordsGroup + u'+' + grade));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(RestoreApostrophes(stores.LoadUserEntry(kWordBookEntry)), expected);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenOffer() == nullptr; }, kRealComponentWaitMs));

  // The word book loads on the 选词语 page.
  auto* page = window_->findChild<PlaylistPage*>();
  ASSERT_NE(page, nullptr);
  page->LoadItem(page->tree()->topLevelItem(0));
  EXPECT_EQ(page->wordText()->toPlainText(), expected);

  // Emptied by the pupil, the word book is not offered again at a later start.
  ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, QString()));
  StartAgain();
  EXPECT_EQ(OpenOffer(), nullptr);
}

TEST_F(GradeWordsOfferWindowTest, NoLeavesTheWordBookEmptyAndIsKept) {
  StartUp();
  if (HasFatalFailure()) return;
  GradeWordsDialog* dialog = OpenOffer();
  ASSERT_NE(dialog, nullptr);
  auto* no = dialog->findChild<QPushButton*>(u"declineGradeWords"_s);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->text(), u"不用了"_s);
  no->click();
  UserStores stores(app_.paths);
  EXPECT_TRUE(stores.LoadUserEntry(kWordBookEntry).isEmpty());
  StartAgain();
  EXPECT_EQ(OpenOffer(), nullptr);
}

}  // namespace
}  // namespace qm::test
