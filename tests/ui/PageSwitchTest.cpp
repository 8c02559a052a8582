// Moving between the pages in a real window: each page keeps what it shows
// when the pupil comes back, and a word list of the pupil's own takes the
// lesson page back to the library instead of leaving it blank.

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "LessonFixture.h"
#include "WindowFixture.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr char16_t kLessonText[] = u"Good morning, class.\n同学们早上好。\nSit down, please.\n请坐。\n";

class PageSwitchTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    // Words of the lesson in the word book, so that the lesson has words.
    UserStores stores(folder_.paths());
    // These two words are the lesson's words that ListedWords expects once the lesson is open, in
    // this order.
    ASSERT_TRUE(stores.SaveUserEntry(kWordBookEntry, u"morning\r\nclass\r\n"_s));
  }

  // Waits for the words to be ready and the player to run, so that a test starts from a lesson
  // that is open and playing.
  void OpenLessonAndWait() {
    ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
    ASSERT_TRUE(QTest::qWaitFor([this] { return app_.VocabReady == 1 && window_->lessonMode().player().IsPlaying(); },
                                kRealComponentWaitMs));
  }
  void TypeWords(const QString& words) {
    ASSERT_TRUE(window_->ChooseModeCategory(5));
    window_->playlistPage().wordText()->setPlainText(words);
  }
  // Column 1 of each row holds the word, e.g. {"morning", "class"} after the lesson above opens.
  QStringList ListedWords() {
    QTableWidget* list = window_->wordListMode().page()->list();
    QStringList words;
    for (int row = 0; row < list->rowCount(); ++row) words << list->item(row, 1)->text();
    return words;
  }

  QString media_;
};

TEST_F(PageSwitchTest, ALessonIsStillThereAfterTheWordPages) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  OpenLessonAndWait();
  LessonMode& lesson = window_->lessonMode();

  ASSERT_TRUE(window_->ChooseModeCategory(3));
  ASSERT_EQ(ListedWords(), (QStringList{u"morning"_s, u"class"_s})) << "学习 lists the lesson's words";
  // Loading a row starts a task; switching pages before TaskIdle is 1 would test a page that is
  // still busy.
  window_->wordListMode().page()->rowClicked(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_.TaskIdle == 1; }, kRealComponentWaitMs));
  ASSERT_TRUE(window_->ChooseModeCategory(5));  // only looked at, not edited
  ASSERT_TRUE(window_->ChooseModeCategory(4));

  // Back on category 4, the text, the word panel, the media path and the playing player must all
  // be as they were before the word pages.
  EXPECT_EQ(lesson.page()->lessonText()->toPlainText(), QString::fromUtf16(kLessonText));
  EXPECT_TRUE(lesson.page()->wordPanel()->isVisible());
  EXPECT_EQ(app_.currentMediaPath, media_);
  EXPECT_TRUE(QTest::qWaitFor([&] { return lesson.player().IsPlaying(); }, kRealComponentWaitMs))
      << "the lesson plays on";
  lesson.player().Stop();
}

TEST_F(PageSwitchTest, AWordListOfThePupilsOwnTakesTheLessonPageBackToTheLibrary) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  OpenLessonAndWait();
  LessonMode& lesson = window_->lessonMode();
  TypeWords(u"apple\nbanana\n"_s);
  // Returning to category 4 after the pupil's own words shows the library tree, empties the lesson
  // text, stops the player and clears the media path.
  ASSERT_TRUE(window_->ChooseModeCategory(4));

  EXPECT_TRUE(lesson.page()->tree()->isVisible()) << "the library, not an empty word panel";
  EXPECT_TRUE(lesson.page()->lessonText()->toPlainText().isEmpty());
  EXPECT_FALSE(lesson.player().IsPlaying()) << "the time does not run on";
  EXPECT_TRUE(app_.currentMediaPath.isEmpty());
  ASSERT_TRUE(window_->ChooseModeCategory(3));
  EXPECT_EQ(ListedWords(), (QStringList{u"apple"_s, u"banana"_s}));
}

TEST_F(PageSwitchTest, TheWordListKeepsThePupilsWordsWhenALessonOpens) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  TypeWords(u"apple\nbanana\n"_s);
  ASSERT_TRUE(window_->ChooseModeCategory(3));
  ASSERT_EQ(ListedWords(), (QStringList{u"apple"_s, u"banana"_s}));
  ASSERT_TRUE(window_->ChooseModeCategory(4));
  OpenLessonAndWait();
  ASSERT_TRUE(window_->ChooseModeCategory(3));
  // The pupil's words come first and keep their order; the lesson's words are added after them.
  EXPECT_EQ(ListedWords(), (QStringList{u"apple"_s, u"banana"_s, u"morning"_s, u"class"_s}))
      << "the lesson's words join the pupil's; none of the pupil's go";
  window_->lessonMode().player().Stop();
}

}  // namespace
}  // namespace qm::test
