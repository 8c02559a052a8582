// Dictation and typing in the real window on an X server: the pupil's keys
// reach the answer box, an input method's composition is never an answer,
// and 核对 marks what was typed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"
#include "study/WordDrills.h"
#include "study/WordPracticePage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class WordDrillWindowTest : public StartedWindowFixture {
 protected:
  // The built program's word recordings: dictation says only recorded words.
  void PrepareFolder() override {
    for (const QString& name : {u"US.data"_s, u"UK.data"_s}) {
      const QString target = folder_.file(u"AppData/Media/Pron/"_s + name);
      QDir().mkpath(QFileInfo(target).absolutePath());
      ASSERT_TRUE(QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/AppData/Media/Pron/") + name, target)) << name.toStdString();
    }
  }
  // The word list as the pupil types it, then the 练习 page.
  void ShowPracticeWith(const QString& words) {
    ASSERT_TRUE(window_->ChooseModeCategory(5));
    window_->playlistPage().wordText()->setPlainText(words);
    ASSERT_TRUE(window_->ChooseModeCategory(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  QTextEdit* Answer() { return window_->wordPracticePage().answerBox(); }
  QColor LineColour(int line) {
    const QTextBlock block = Answer()->document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
  }
};

TEST_F(WordDrillWindowTest, TypedAnswersAreCheckedLineByLine) {
  ShowPracticeWith(u"cat\ndog\n"_s);
  EXPECT_EQ(window_->wordDrills().practiceWords(), (QStringList{u"cat"_s, u"dog"_s}));
  ASSERT_TRUE(window_->router().run(kCmdDictationStart));
  ASSERT_EQ(app_.practiceMode, kPracticeDictation);
  const QStringList order = window_->wordDrills().practiceWords();
  ASSERT_EQ(order.size(), 2);
  ASSERT_TRUE(window_->router().run(kCmdDictationStart));  // ends the run and checks: nothing written yet
  EXPECT_EQ(app_.practiceMode, 0);

  Answer()->setFocus();
  QTest::keyClicks(Answer(), order[0]);
  QTest::keyClick(Answer(), Qt::Key_Return);
  QTest::keyClicks(Answer(), order[1] + u"x"_s);
  EXPECT_EQ(Answer()->toPlainText(), order[0] + u"\n"_s + order[1] + u"x"_s);
  ASSERT_TRUE(window_->router().run(kCmdDictationCheck));
  EXPECT_EQ(app_.practiceMode, kPracticeDictationChecked);
  EXPECT_EQ(window_->wordDrills().dictationCorrect(), 1);
  EXPECT_EQ(LineColour(0), QColor(0, 205, 0));
  EXPECT_EQ(LineColour(1), QColor(255, 0, 0));
  EXPECT_TRUE(UserStores(app_.paths).StudyLogText().contains(u"【听写】共2题，对1题，得50分，"_s))
      << UserStores(app_.paths).StudyLogText().toStdString();
}

TEST_F(WordDrillWindowTest, ACompositionIsNoAnswerUntilItIsCommitted) {
  ShowPracticeWith(u"cat\n"_s);
  ASSERT_TRUE(window_->router().run(kCmdTyping));
  ASSERT_EQ(app_.practiceMode, kPracticeTyping);
  Answer()->setFocus();
  QTest::keyClicks(Answer(), u"c"_s);
  // An input method composes "xa" over the box: nothing typed yet.
  QInputMethodEvent composing(u"xa"_s, {});
  QCoreApplication::sendEvent(Answer(), &composing);
  EXPECT_EQ(Answer()->toPlainText(), u"c"_s);
  EXPECT_EQ(window_->wordDrills().typingErrors(), 0);
  // The composition ends with "at" committed: the word is typed right.
  QInputMethodEvent committed;
  committed.setCommitString(u"at"_s);
  QCoreApplication::sendEvent(Answer(), &committed);
  EXPECT_EQ(Answer()->toPlainText(), u"cat"_s);
  EXPECT_EQ(window_->wordDrills().typingErrors(), 0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Answer()->toPlainText().isEmpty(); }, kRealComponentWaitMs))
      << "the next word follows a correct one";
  QTest::keyClicks(Answer(), u"cx"_s);
  EXPECT_EQ(window_->wordDrills().typingErrors(), 1);
  EXPECT_EQ(Answer()->textCursor().selectedText(), u"x"_s) << "the wrong character is selected for the next key";
}

}  // namespace
}  // namespace qm::test
