// Dictation and typing in the real window on an X server: the pupil's keys
// reach the answer box, an input method's composition is never an answer,
// 核对 marks what was typed (a capital is no fault) and the page shows the
// score, a wrong typed character is marked in the warning colour, and the
// page says what to do while nothing runs.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "frame/RibbonBar.h"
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
  QLabel* Score() { return window_->wordPracticePage().scoreLabel(); }
  // How many pixels of the answer box, as drawn, have the colour.
  int PixelsOf(const QColor& colour) {
    const QImage image = Answer()->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
    return count;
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

// A capital at the start of a line and a space after a word are no
// spelling faults; the score appears on the page, not only in the log.
TEST_F(WordDrillWindowTest, ACapitalIsNoFaultAndTheScoreShowsOnThePage) {
  ShowPracticeWith(u"cat\ndog\nsun\n"_s);
  EXPECT_TRUE(Score()->isHidden());
  ASSERT_TRUE(window_->router().run(kCmdDictationStart));
  const QStringList order = window_->wordDrills().practiceWords();
  ASSERT_EQ(order.size(), 3);
  ASSERT_TRUE(window_->router().run(kCmdDictationStart));  // ends the run

  Answer()->setFocus();
  QTest::keyClicks(Answer(), order[0].left(1).toUpper() + order[0].mid(1));
  QTest::keyClick(Answer(), Qt::Key_Return);
  QTest::keyClicks(Answer(), order[1] + u" "_s);
  QTest::keyClick(Answer(), Qt::Key_Return);
  QTest::keyClicks(Answer(), order[2] + u"x"_s);
  ASSERT_TRUE(window_->router().run(kCmdDictationCheck));
  EXPECT_EQ(window_->wordDrills().dictationCorrect(), 2);
  EXPECT_EQ(LineColour(0), QColor(0, 205, 0)) << "the capital";
  EXPECT_EQ(LineColour(1), QColor(0, 205, 0)) << "the trailing space";
  EXPECT_EQ(LineColour(2), QColor(255, 0, 0));
  EXPECT_TRUE(Score()->isVisible());
  EXPECT_EQ(Score()->text(), u"听写得分：66分（共3题，对2题）"_s);
  EXPECT_LE(Answer()->geometry().bottom(), Score()->geometry().top()) << "under the answers, not over them";

  // A new run takes the old score away.
  ASSERT_TRUE(window_->router().run(kCmdTyping));
  EXPECT_TRUE(Score()->isHidden());
}

TEST_F(WordDrillWindowTest, AWrongTypedCharacterIsMarkedInTheWarningColourAndARoundIsScored) {
  ShowPracticeWith(u"cat\n"_s);
  ASSERT_TRUE(window_->router().run(kCmdTyping));
  Answer()->setFocus();
  QTest::keyClicks(Answer(), u"cx"_s);
  ASSERT_EQ(Answer()->textCursor().selectedText(), u"x"_s);
  const QColor warning(0xFF, 0x99, 0x12);
  const QColor green(0x00, 0xCD, 0x00);
  EXPECT_EQ(Answer()->palette().color(QPalette::Active, QPalette::Highlight), warning);
  EXPECT_EQ(Answer()->palette().color(QPalette::Inactive, QPalette::Highlight), warning);
  EXPECT_GT(PixelsOf(warning), 0) << "the selected x is drawn on the warning colour";
  EXPECT_EQ(PixelsOf(green), 0) << "and nothing in the green of right answers";

  // The x replaced, the word typed with a capital: one error, the round done.
  QTest::keyClicks(Answer(), u"AT"_s);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Score()->isVisible(); }, kRealComponentWaitMs));
  EXPECT_EQ(Score()->text(), u"打字得分：50分（共1个单词，打错1次）"_s);
}

// While nothing runs the empty answer box says which button starts what,
// with the ribbon's own captions; it is never taken for an answer and goes
// when a drill starts.
TEST_F(WordDrillWindowTest, TheIdlePageSaysWhatToDoUntilADrillStarts) {
  ASSERT_TRUE(window_->ChooseModeCategory(1));
  EXPECT_EQ(Answer()->placeholderText(), WordPracticeHint(false)) << "no words yet";

  ShowPracticeWith(u"cat\n"_s);
  const QString hint = WordPracticeHint(true);
  EXPECT_EQ(Answer()->placeholderText(), hint);
  EXPECT_TRUE(Answer()->toPlainText().isEmpty());
  // Every 「…」 of the hints is a caption the pupil finds on the ribbon.
  QStringList captions = RibbonCategories();
  for (const RibbonCommand& command : RibbonCommands())
    if (command.categoryText() == u"练习"_s) captions << command.captionText();
  for (const QString& text : {WordPracticeHint(false), hint}) {
    const QRegularExpression quoted(u"「([^」]+)」"_s);
    int named = 0;
    for (auto it = quoted.globalMatch(text); it.hasNext(); ++named)
      EXPECT_TRUE(captions.contains(it.next().captured(1))) << text.toStdString();
    EXPECT_GE(named, 3);
  }
  EXPECT_EQ(window_->ribbon().action(kCmdDictationStart)->text(), u"开始"_s);
  EXPECT_EQ(window_->ribbon().action(kCmdTyping)->text(), u"打字"_s);

  ASSERT_TRUE(window_->router().run(kCmdTyping));
  EXPECT_EQ(Answer()->placeholderText(), u""_s) << "typing runs";
  ASSERT_TRUE(window_->router().run(kCmdTyping));
  EXPECT_EQ(Answer()->placeholderText(), hint) << "typing stopped";

  ASSERT_TRUE(window_->router().run(kCmdDictationStart));
  EXPECT_EQ(Answer()->placeholderText(), u""_s) << "dictation runs";
  ASSERT_TRUE(window_->router().run(kCmdDictationStart));  // ends and checks: nothing written
  EXPECT_EQ(app_.practiceMode, 0) << "the hint is no answer: nothing was checked";
  EXPECT_TRUE(Answer()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace qm::test
