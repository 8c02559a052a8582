// The 练习 page offscreen, as the word reading uses it: result lines and a
// judgement's wrong sounds in red in the answer box, and the 示范 button.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "QtPrinters.h"
#include "study/WordPracticePage.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The red that the judgement markup's span names as #d03030, given as RGB components.
const QColor kRed(0xd0, 0x30, 0x30);

QColor ColourAt(QTextEdit* box, int position) {
  QTextCursor cursor(box->document());
  // QTextCursor::charFormat reports the format of the character before the cursor, hence one past
  // the position asked about.
  cursor.setPosition(position + 1);  // the format of the character before the cursor
  return cursor.charFormat().foreground().color();
}

class WordPracticePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page.resize(900, 600);
    // The page is shown and waited on until exposed, so the visibility and geometry checks below
    // see real values.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  }
  WordPracticePage page{1.0};
};

TEST_F(WordPracticePageTest, AJudgementShowsItsWrongSoundsInRedAndTheLinesAfterItDoNot) {
  page.ShowReadingList(u"1: apple\n2: cat\n"_s);
  page.AppendResult(u"Scores : 75分\n"_s);
  page.AppendJudgement(u"apple 75分 [<span style=\"color:#d03030\">ae</span> p ah l]"_s);
  page.AppendResult(u"识别失败\n"_s);
  QTextEdit* box = page.answerBox();
  const QString text = box->toPlainText();
  // The span's markup is gone from the plain text, and the result lines before and after keep
  // their own text.
  EXPECT_EQ(text, u"Scores : 75分\napple 75分 [ae p ah l]\n识别失败\n"_s);
  const int wrong = int(text.indexOf(u"ae p"_s));
  // Both letters of ae are red; the rest of the sounds and the later result line must not carry
  // the red on.
  EXPECT_EQ(ColourAt(box, wrong), kRed);
  EXPECT_EQ(ColourAt(box, wrong + 1), kRed);
  for (const QString& plain : {u"Scores"_s, u" p ah l"_s, u"识别失败"_s})
    EXPECT_NE(ColourAt(box, int(text.indexOf(plain))), kRed) << plain.toStdString();
}

TEST_F(WordPracticePageTest, TheModelButtonShowsWhenAskedReportsItsPressAndGoesWithTheBoxes) {
  QPushButton* button = page.modelButton();
  EXPECT_EQ(button->text(), u"示范"_s);
  EXPECT_FALSE(button->isVisible());
  int pressed = 0;
  page.modelPressed = [&] { ++pressed; };
  page.ShowModelButton(true);
  ASSERT_TRUE(button->isVisible());
  EXPECT_TRUE(page.answerBox()->geometry().contains(button->geometry())) << "in the answer box's corner";
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  // Clicking the button leaves keyboard focus where it was.
  EXPECT_FALSE(button->hasFocus()) << "the keys stay with the boxes";
  page.ClearReadingBoxes();
  EXPECT_FALSE(button->isVisible());
}

}  // namespace
}  // namespace qm
