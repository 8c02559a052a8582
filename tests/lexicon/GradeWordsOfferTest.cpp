// The first start's offer of a grade's words: when it is made, what taking a
// grade does to the word book, and that an answer is kept and never asked
// again. The stores are real SQLite files in a temporary program folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "LexiconFixtures.h"
#include "TestProgramFolder.h"
#include "lexicon/GradeWordsOffer.h"
#include "lexicon/UserStores.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::MakeStore;

const QString kLibraryTable = u"create table tablename( strkeyword varchar(200) primary key, strcontent "
                              u"varchar(5000), displayno int );"_s;

class GradeWordsOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeStore(folder_.paths().userTxtDbFile, kLibraryTable,
              {{u"年级单词+三年级"_s, u"apple\ndon*t\ncat"_s, test::Cell::Int(1)},
               {u"年级单词+四年级"_s, u"tiger"_s, test::Cell::Int(2)},
               {u"年级单词+五年级"_s, u"\n \n"_s, test::Cell::Int(3)},
               {u"主题单词+动物"_s, u"cat\ntiger"_s, test::Cell::Int(4)}});
  }
  QString answerFile() const { return folder_.paths().gradeWordsOfferFile; }
  GradeWordsOffer offer() { return GradeWordsOffer(stores_, answerFile()); }
  QString wordBook() { return stores_.LoadUserEntry(kWordBookEntry); }

  test::TestProgramFolder folder_;
  UserStores stores_{folder_.paths()};
};

TEST_F(GradeWordsOfferTest, OfferedOnlyToAnEmptyWordBookNeverAnswered) {
  EXPECT_EQ(offer().Grades(), (QStringList{u"三年级"_s, u"四年级"_s})) << "a grade without words is not offered";

  struct Case {
    const char* what;
    std::optional<QString> storedBook;  // nullopt: no word book entry
    bool answered;
    bool offered;
  };
  const QList<Case> cases = {
      {"no word book yet", std::nullopt, false, true},
      {"an empty word book", u"\n\n"_s, false, true},
      {"a word book with words", u"dog\n"_s, false, false},
      {"answered before", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(folder_.paths().mainText);
    QFile::remove(answerFile());
    if (c.storedBook) {
      ASSERT_TRUE(stores_.SaveUserEntry(kWordBookEntry, *c.storedBook));
    }
    if (c.answered) {
      ASSERT_TRUE(offer().Decline());
    }
    EXPECT_EQ(offer().ShouldOffer(), c.offered);
  }

  // No prepared grade lists: nothing to offer.
  QFile::remove(folder_.paths().mainText);
  QFile::remove(answerFile());
  QFile::remove(folder_.paths().userTxtDbFile);
  EXPECT_FALSE(offer().ShouldOffer());
}

TEST_F(GradeWordsOfferTest, TakingAGradeFillsTheWordBookOnce) {
  ASSERT_TRUE(offer().ShouldOffer());
  ASSERT_TRUE(offer().Accept(u"三年级"_s));
  EXPECT_EQ(wordBook(), u"apple\ndon*t\ncat"_s) << "in the list's order, apostrophes stored as elsewhere";
  EXPECT_TRUE(QFileInfo::exists(answerFile()));
  EXPECT_FALSE(offer().ShouldOffer());
  // Emptied by the pupil later, the book is not offered again.
  ASSERT_TRUE(stores_.SaveUserEntry(kWordBookEntry, QString()));
  EXPECT_FALSE(offer().ShouldOffer());
}

TEST_F(GradeWordsOfferTest, TakenWordsGoOnTopWithoutRepeats) {
  // A book that holds one of the grade's words already.
  ASSERT_TRUE(stores_.SaveUserEntry(kWordBookEntry, u"cat\n"_s));
  ASSERT_TRUE(offer().Accept(u"三年级"_s));
  EXPECT_EQ(wordBook(), u"apple\ndon*t\ncat\n"_s);
  EXPECT_TRUE(stores_.AddToWordBook(u"tiger"_s)) << "the book still works line by line";
  EXPECT_FALSE(stores_.AddToWordBook(u"don't"_s));
}

TEST_F(GradeWordsOfferTest, DecliningOrFailingKeepsTheBookAsItWas) {
  EXPECT_FALSE(offer().Accept(u"五年级"_s)) << "a grade without words";
  EXPECT_FALSE(offer().Accept(u"七年级"_s)) << "no such grade";
  EXPECT_FALSE(QFileInfo::exists(answerFile())) << "a failed take is no answer";
  EXPECT_TRUE(wordBook().isEmpty());
  EXPECT_TRUE(offer().ShouldOffer());

  ASSERT_TRUE(offer().Decline());
  EXPECT_TRUE(wordBook().isEmpty());
  EXPECT_FALSE(offer().ShouldOffer());
  EXPECT_TRUE(offer().Answered());
}

}  // namespace
}  // namespace qm
