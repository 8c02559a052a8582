// The 选词语 page in a real window on an X server, used as a pupil uses it:
// keys typed one after another into the word window, clicks on the tree of
// stored lists.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class WordWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    UserStores stores(folder_.paths());
    ASSERT_TRUE(stores.SaveUserEntry(u"Unit1+Lesson2"_s, u"cat\ndog"_s));
  }

  void ShowWordPage() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // No window manager gives it the keyboard: the pupil's click would.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_TRUE(window_->ChooseModeCategory(5));
    ASSERT_TRUE(QTest::qWaitFor([this] { return WordText()->isVisible(); }, kRealComponentWaitMs));
  }
  QTextEdit* WordText() { return window_->playlistPage().wordText(); }
  QTreeWidget* Tree() { return window_->playlistPage().tree(); }
  QTreeWidgetItem* TopLevel(const QString& name) {
    const QList<QTreeWidgetItem*> found = Tree()->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  // A click where the pupil sees the item, then the 200 ms a click waits
  // before it loads, and some.
  void ClickItem(QTreeWidgetItem* item) {
    Tree()->scrollToItem(item);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
    QTest::qWait(500);
  }
  // Keys as the window system delivers them: to the window, which hands each
  // to whatever has the focus at that moment.
  void TypeIntoWindow(const QString& text) {
    for (const QChar c : text) QTest::keyClick(window_->windowHandle(), c.toLatin1());
  }

  QString media_;
};

TEST_F(WordWindowTest, KeysTypedOneAfterAnotherAllReachTheWordWindow) {
  // A lesson open on its page: each change of the word window leaves it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_.VocabReady == 1 && window_->lessonMode().player().IsPlaying(); },
                              kRealComponentWaitMs));
  ShowWordPage();
  QTest::mouseClick(WordText()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
  ASSERT_TRUE(QTest::qWaitFor([this] { return WordText()->hasFocus(); }, kRealComponentWaitMs));

  TypeIntoWindow(u"apple"_s);
  QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
  TypeIntoWindow(u"xyzzy"_s);
  EXPECT_EQ(WordText()->toPlainText(), u"apple\nxyzzy"_s);
  EXPECT_TRUE(WordText()->hasFocus());
  EXPECT_TRUE(app_.currentMediaPath.isEmpty()) << "the word list took the lesson's place";
  EXPECT_FALSE(window_->lessonMode().player().IsPlaying());
}

TEST_F(WordWindowTest, AGroupHeadingOpensAndClosesAndLeavesThePupilsWords) {
  ShowWordPage();
  WordText()->setPlainText(u"apple\nbanana"_s);
  QTreeWidgetItem* unit = TopLevel(u"Unit1"_s);
  ASSERT_NE(unit, nullptr);

  ClickItem(unit);
  ASSERT_EQ(unit->childCount(), 1);
  EXPECT_TRUE(unit->isExpanded());
  EXPECT_EQ(WordText()->toPlainText(), u"apple\nbanana"_s) << "the first click only shows the group's lists";
  ClickItem(unit);
  EXPECT_FALSE(unit->isExpanded());
  EXPECT_EQ(WordText()->toPlainText(), u"apple\nbanana"_s) << "nor does the second";

  // A list of the group replaces the words, and Ctrl+Z brings them back.
  ClickItem(unit);
  ClickItem(unit->child(0));
  EXPECT_EQ(WordText()->toPlainText(), u"cat\ndog"_s);
  EXPECT_EQ(window_->playlistPage().selectedItemName(), u"Lesson2"_s);
  WordText()->setFocus();
  QTest::keyClick(window_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(WordText()->toPlainText(), u"apple\nbanana"_s);
}

}  // namespace
}  // namespace qm::test
