// The 口语 page offscreen: the boxes as the pane's rules place and colour
// them, a judgement's wrong sounds in red, the 示范 button, and a press in
// the sentence box reporting its line.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "QtPrinters.h"
#include "practice/SentenceExercisePage.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The position must name an existing character, because the cursor is placed just after it.
QTextCharFormat FormatAt(QTextEdit* box, int position) {
  QTextCursor cursor(box->document());
  cursor.setPosition(position + 1);  // the format of the character before the cursor
  return cursor.charFormat();
}

// Before each test the page is resized to 900 by 600 and waited on until exposed, so geometry and
// visibility reflect a laid-out window.
class SentenceExercisePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  }
  SentenceExercisePage page{u"Noto Sans CJK SC"_s, 1.0};
};

TEST_F(SentenceExercisePageTest, ThreeReadOnlyBoxesInTheirPlacesAndColours) {
  // At 900 by 600 the result box takes the left 300 pixels, and the sentence box takes the
  // remaining 600 width and the top 450 pixels, three quarters of the height; the line box gets
  // the last 150.
  EXPECT_EQ(page.resultBox()->geometry(), QRect(0, 0, 300, 600));
  EXPECT_EQ(page.sentenceBox()->geometry(), QRect(300, 0, 600, 450));
  EXPECT_EQ(page.lineBox()->geometry(), QRect(300, 450, 600, 150));
  // After a resize the check compares against LayOutSentencePane rather than fixed numbers, so it
  // follows the layout rule.
  page.resize(1000, 700);
  const SentencePaneLayout layout = LayOutSentencePane(1000, 700);
  EXPECT_EQ(page.sentenceBox()->geometry(), layout.sentence);
  EXPECT_FALSE(page.videoWindow()->isVisible());
  for (QTextEdit* box : {page.sentenceBox(), page.lineBox(), page.resultBox()}) {
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(83, 83, 83));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(220, 220, 220));
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 17.5);  // 350 twips
  }
}

TEST_F(SentenceExercisePageTest, AHighlightColoursOnlyItsRangeAndGoesBack) {
  page.SetSentenceBoxText(u"1. Good morning.\n2. Sit down.\n"_s);
  // "1. Good morning.\n" is 17 characters long, so 17 to 29 covers exactly "2. Sit down." and
  // character 5 in the first line keeps the text colour.
  page.ColourSentenceRange(17, 29, kPaneHighlight);
  EXPECT_EQ(FormatAt(page.sentenceBox(), 17).foreground().color(), QColor(0, 205, 0));
  EXPECT_EQ(FormatAt(page.sentenceBox(), 28).foreground().color(), QColor(0, 205, 0));
  EXPECT_EQ(FormatAt(page.sentenceBox(), 5).foreground().color(), QColor(220, 220, 220));
  page.RestoreSentenceRange(17, 29);
  EXPECT_EQ(FormatAt(page.sentenceBox(), 20).foreground().color(), QColor(220, 220, 220));
  EXPECT_GT(page.SentenceLineHeight(), 0);
  // Character 17 starts the second block, so its top lies below that of character 0.
  EXPECT_GT(page.SentenceCharacterTop(17), page.SentenceCharacterTop(0));
}

TEST_F(SentenceExercisePageTest, TheLineTurnsGreenFromTheLeft) {
  page.SetLineBoxText(u"Good morning."_s);
  // Colours the first 4 characters, "Good"; the background stays the box's base colour, and the
  // cursor ends at 4 without a selection.
  page.ColourLineBoxStart(4, kPaneHighlight, kPaneBackground);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(FormatAt(page.lineBox(), i).foreground().color(), QColor(0, 205, 0)) << i;
    EXPECT_EQ(FormatAt(page.lineBox(), i).background().color(), QColor(83, 83, 83)) << i;
  }
  EXPECT_EQ(FormatAt(page.lineBox(), 4).foreground().color(), QColor(220, 220, 220));
  EXPECT_EQ(page.lineBox()->textCursor().position(), 4);
  EXPECT_FALSE(page.lineBox()->textCursor().hasSelection());
}

TEST_F(SentenceExercisePageTest, WordNotesAppendWithTheWordsInBoldGreen) {
  page.AppendResult({{u"first\n"_s, false}});
  page.AppendResult({{u"desk : "_s, true}, {u"书桌\n"_s, false}});
  EXPECT_EQ(page.resultBox()->toPlainText(), u"first\ndesk : 书桌\n"_s);
  // "first\n" is 6 characters long, so position 6 is the "d" of the bold "desk"; 13 lies past
  // "desk : " (7 characters), at the first character of the plain run.
  EXPECT_EQ(FormatAt(page.resultBox(), 6).fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(page.resultBox(), 6).foreground().color(), QColor(0, 205, 0));
  EXPECT_NE(FormatAt(page.resultBox(), 13).fontWeight(), QFont::Bold);
  page.ClearBoxes();
  EXPECT_TRUE(page.resultBox()->toPlainText().isEmpty());
}

// A judgement goes in as rich text, its wrong sounds in red; what follows
// takes the box's own colour again.
TEST_F(SentenceExercisePageTest, AJudgementShowsItsWrongSoundsInRed) {
  page.AppendResult({{u"Scores : 72分\n"_s, true}});
  // The <br> becomes a paragraph break in the plain text, which is why "morning" starts a new line
  // in the expected text.
  page.AppendResultHtml(u"good 90分 [g uh d]<br>morning 60分 [m <span style=\"color:#d03030\">ao</span> r]"_s);
  page.AppendResult({{u"next\n"_s, false}});
  const QString text = page.resultBox()->toPlainText();
  EXPECT_EQ(text, u"Scores : 72分\ngood 90分 [g uh d]\nmorning 60分 [m ao r]\nnext\n"_s);
  const int wrong = int(text.indexOf(u"ao r]"_s));
  EXPECT_EQ(FormatAt(page.resultBox(), wrong).foreground().color(), QColor(0xd0, 0x30, 0x30));
  EXPECT_EQ(FormatAt(page.resultBox(), wrong + 1).foreground().color(), QColor(0xd0, 0x30, 0x30));
  // These runs must carry neither the red of the spans nor the bold of the score line before them.
  for (const QString& plain : {u"g uh d"_s, u" r]"_s, u"next"_s}) {
    const QTextCharFormat format = FormatAt(page.resultBox(), int(text.indexOf(plain)));
    EXPECT_NE(format.foreground().color(), QColor(0xd0, 0x30, 0x30)) << plain.toStdString();
    EXPECT_NE(format.fontWeight(), QFont::Bold) << plain.toStdString();
  }
}

TEST_F(SentenceExercisePageTest, TheModelButtonShowsWhenAskedAndReportsItsPress) {
  QPushButton* button = page.modelButton();
  EXPECT_EQ(button->text(), u"示范"_s);
  EXPECT_FALSE(button->isVisible());
  int pressed = 0;
  page.modelPressed = [&] { ++pressed; };
  page.ShowModelButton(true);
  ASSERT_TRUE(button->isVisible());
  // The button stays hidden until ShowModelButton(true), and when shown it sits within the result
  // box's rectangle.
  EXPECT_TRUE(page.resultBox()->geometry().contains(button->geometry())) << "in the result box's corner";
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  page.ShowModelButton(false);
  EXPECT_FALSE(button->isVisible());
}

// With no activity the empty sentence box says what to do: with no lesson,
// where to open one; with one, what starts what. The hint goes while
// sentences are shown and is never text of the box.
TEST_F(SentenceExercisePageTest, TheEmptySentenceBoxSaysWhatToDo) {
  EXPECT_EQ(SentencePracticeHint(0), u"请先在「学课文」中打开一篇课文，然后点击「随机朗读」或「全文配音」。"_s);
  EXPECT_TRUE(SentencePracticeHint(2).startsWith(u"当前课文共有2个句子。"_s));
  EXPECT_TRUE(SentencePracticeHint(2).contains(u"「随机朗读」"_s));

  int sentences = 0;
  page.idleHint = [&] { return SentencePracticeHint(sentences); };
  // The hint is asked for when the page is shown, so each change of the sentence count is followed
  // by hiding and showing the page.
  page.hide();
  page.show();  // the page shown again asks afresh
  EXPECT_EQ(page.sentenceBox()->placeholderText(), SentencePracticeHint(0));
  EXPECT_EQ(page.SentenceBoxText(), u""_s);

  sentences = 2;
  page.hide();
  page.show();
  EXPECT_EQ(page.sentenceBox()->placeholderText(), SentencePracticeHint(2));
  page.SetSentenceBoxText(u"1. Good morning.\n2. Sit down.\n"_s);
  EXPECT_EQ(page.sentenceBox()->placeholderText(), u""_s) << "an activity's sentences, no hint";
  EXPECT_EQ(page.SentenceBoxText(), u"1. Good morning.\n2. Sit down.\n"_s);
  page.ClearBoxes();
  // ClearBoxes brings back the hint for the current count, here 2.
  EXPECT_EQ(page.sentenceBox()->placeholderText(), SentencePracticeHint(2)) << "the activity's reset";
  EXPECT_EQ(page.SentenceBoxText(), u""_s);
}

TEST_F(SentenceExercisePageTest, APressInTheSentenceBoxReportsItsLine) {
  page.SetSentenceBoxText(u"1. Good morning.\n2. Sit down.\n"_s);
  QStringList pressed;
  page.sentencePressed = [&](const QString& line) { pressed.append(line); };
  QTextCursor second(page.sentenceBox()->document()->findBlockByNumber(1));
  // The cursor is placed three characters into the second block, inside "2. Sit down.", and the
  // click goes to its centre.
  second.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
  const QPoint at = page.sentenceBox()->cursorRect(second).center();
  QTest::mouseClick(page.sentenceBox()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseClick(page.sentenceBox()->viewport(), Qt::RightButton, {}, at);
  // Both buttons press the same point, but only one line is reported, so the right press does not
  // report.
  EXPECT_EQ(pressed, QStringList{u"2. Sit down."_s});
  EXPECT_TRUE(page.sentenceBox()->hasFocus());
}

}  // namespace
}  // namespace qm
