// The text rules of the lexicon that need no store: keys, sentences, the
// definition page, the relation text of the word information, the word book
// texts and the study-log time.

#include <gtest/gtest.h>

#include <QDateTime>

#include <vector>

#include "QtPrinters.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Each case pins the key the sentence stores are searched by. Letters are lowered, every run of
// spaces, punctuation, brackets, dashes or quotes becomes one underscore, and an underscore opens
// and closes the key. In "Hello, Tom!" the run ", " turns into one underscore and the final "!"
// merges with the closing one, giving "_hello_tom_". Empty or punctuation-only text gives "__".
TEST(LexiconKeys, SentenceKeys) {
  struct Case {
    QString sentence;
    QString key;
  };
  // Full-width marks such as "，" and "；" split words like ASCII ones, Chinese characters stay in
  // the key, and a stored "*" splits "Don*t" exactly as "'" does.
  const std::vector<Case> cases = {
      {u"Hello, Tom!"_s, u"_hello_tom_"_s},
      {u"Don't do that."_s, u"_don_t_do_that_"_s},
      {u"Don*t go"_s, u"_don_t_go_"_s},  // stored apostrophes too
      {u"  I   like (red) [green] apples;  "_s, u"_i_like_red_green_apples_"_s},
      {u"Wait\u2014what?"_s, u"_wait_what_"_s},
      {u"\u2018Yes\u2019, \"she\" said."_s, u"_yes_she_said_"_s},
      {u"你好，Tom；再见!"_s, u"_你好_tom_再见_"_s},
      {u"a"_s + QString(13, u' ') + u"b"_s, u"_a_b_"_s},  // long runs shrink to one space
      {u"ABC"_s, u"_abc_"_s},
      {u""_s, u"__"_s},
      {u"...!"_s, u"__"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeSentenceKey(c.sentence), c.key) << c.sentence.toStdString();
}

// The four store keys differ only in trimming, case and apostrophes. The word key trims, lowers
// and stores "'" as "*". The lower key trims and lowers but keeps "'". The dictionary key trims
// and stars but keeps case. The pronunciation key only stars, so " Apple " stays " Apple ".
TEST(LexiconKeys, WordKeysOfEachStore) {
  struct Case {
    QString word;
    QString wordKey, lowerKey, dictionaryKey, pronunciationKey;
  };
  const std::vector<Case> cases = {
      {u"don't"_s, u"don*t"_s, u"don't"_s, u"don*t"_s, u"don*t"_s},
      {u" Apple "_s, u"apple"_s, u"apple"_s, u"Apple"_s, u" Apple "_s},
      {u"O'Neil's"_s, u"o*neil*s"_s, u"o'neil's"_s, u"O*Neil*s"_s, u"O*Neil*s"_s},
      {u"ice cream"_s, u"ice cream"_s, u"ice cream"_s, u"ice cream"_s, u"ice cream"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeWordKey(c.word), c.wordKey) << c.word.toStdString();
    EXPECT_EQ(MakeLowerWordKey(c.word), c.lowerKey) << c.word.toStdString();
    EXPECT_EQ(MakeDictionaryKey(c.word), c.dictionaryKey) << c.word.toStdString();
    EXPECT_EQ(MakePronunciationKey(c.word), c.pronunciationKey) << c.word.toStdString();
  }
  // Word texts restore only "*" and leave "#" alone, while sentence texts turn both "*" and "#"
  // back into "'".
  EXPECT_EQ(RestoreApostrophes(u"don*t#"_s), u"don't#"_s);
  EXPECT_EQ(RestoreSentenceApostrophes(u"Don*t, it#s"_s), u"Don't, it's"_s);
  // Text stores are keyed by their code page 936 bytes, as MakeStore writes text cells, and blob
  // stores by UTF-8, so the same Chinese key has two different byte forms.
  EXPECT_EQ(TextKeyBytes(u"苹果"_s), QByteArray("\xC6\xBB\xB9\xFB"));
  EXPECT_EQ(BlobKeyBytes(u"苹果"_s), u"苹果"_s.toUtf8());
}

// Going by the cases, a sentence opens with a capital from A to Z and ends with ".", "?" or "!"
// but not ";". It needs at least minimumWords words however they are spaced, and "A." is too
// short. Empty text never counts, even with a minimum of zero.
TEST(LexiconKeys, IsSentence) {
  struct Case {
    QString text;
    int minimumWords;
    bool sentence;
  };
  const std::vector<Case> cases = {
      {u"Go?"_s, 1, true},
      {u"  Go now!  "_s, 2, true},
      {u"I eat an apple."_s, 4, true},
      {u"I eat  apples."_s, 4, false},  // three words, however many spaces
      {u"Hi"_s, 1, false},               // no end mark
      {u"A."_s, 1, false},               // too short
      {u"hello there."_s, 1, false},     // small first letter
      {u"\u00c9t\u00e9 here."_s, 1, false},  // only A to Z open a sentence
      {u"Hello there;"_s, 1, false},
      {u""_s, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSentence(c.text, c.minimumWords), c.sentence) << c.text.toStdString();
}

// Attempts start with the trimmed word and add its lowered form only when that differs, then cut
// endings. "Studies" drops "s", then "es", then turns "ies" into "y". "making" drops "ing" and
// then adds "e". "played" drops "d", then "ed". A plain word such as "go" is tried alone.
TEST(DefinitionPage, AttemptsInTheirOrder) {
  struct Case {
    QString word;
    QStringList attempts;
  };
  // Stems are cut from the word as typed, not from its lowered form, so "Studies" yields "Study"
  // and never "study".
  const std::vector<Case> cases = {
      {u"Studies"_s, {u"Studies"_s, u"studies"_s, u"Studie"_s, u"Studi"_s, u"Study"_s}},
      {u"making"_s, {u"making"_s, u"mak"_s, u"make"_s}},
      {u"played"_s, {u"played"_s, u"playe"_s, u"play"_s}},
      {u"Books"_s, {u"Books"_s, u"books"_s, u"Book"_s}},
      {u" Apple "_s, {u"Apple"_s, u"apple"_s}},
      {u"go"_s, {u"go"_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(DefinitionAttempts(c.word), c.attempts) << c.word.toStdString();
}

// The article's two-character "\n" sequences become "<br>", and one leading break, written either
// way, is dropped while a second one stays. A stored "*" returns to "'", and every other tag, "&"
// and quote is escaped.
TEST(DefinitionPage, ArticleBecomesAnEscapedPage) {
  struct Case {
    QString article;
    QString body;
  };
  const std::vector<Case> cases = {
      {u"\\nv. to build\\nmade"_s, u"v. to build<br>made"_s},       // one leading break dropped
      {u"\\n\\nv. to build"_s, u"<br>v. to build"_s},                // the second stays
      {u"<br>n. a house"_s, u"n. a house"_s},                       // a stored break counts the same
      {u"it*s <b>bold</b> & \"fine\""_s, u"it's &lt;b&gt;bold&lt;/b&gt; &amp; &quot;fine&quot;"_s},
      {u"<script>alert(1)</script>"_s, u"&lt;script&gt;alert(1)&lt;/script&gt;"_s},
  };
  for (const Case& c : cases) {
    const QString page = QString::fromUtf8(DefinitionPageHtml(c.article));
    EXPECT_TRUE(page.startsWith(
        u"<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n</head>\n"
        u"<style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>\n<body style=\"font-size:14px\">\n"_s))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith(c.body + u"\n</body>\n</html>\n"_s)) << page.toStdString();
  }
}

// In these cases a break before a 同义词 or 反义词 line stays as " \n", and the break before 过去分词
// becomes one space so the verb forms share a line. A final break becomes a trailing space.
TEST(WordInfoText, RelationTextOnOneLinePerLabel) {
  struct Case {
    QString relations;
    QString shown;
  };
  const std::vector<Case> cases = {
      {u"复数:apples\n同义词:fruit\n反义词:none\n"_s, u"复数:apples \n同义词:fruit \n反义词:none "_s},
      {u"同义词:big\n反义词:small"_s, u"同义词:big \n反义词:small"_s},
      {u"过去式:went\n过去分词:gone"_s, u"过去式:went 过去分词:gone"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(FlattenRelationText(c.relations), c.shown) << c.relations.toStdString();
}

TEST(WordBookText, AddAndRemoveLines) {
  EXPECT_TRUE(TextHasLine(u"apple\npear"_s, u"apple"_s));
  EXPECT_TRUE(TextHasLine(u"apple\npear"_s, u"pear"_s));
  EXPECT_FALSE(TextHasLine(u"pineapple\npears"_s, u"apple"_s));
  EXPECT_FALSE(TextHasLine(u"pineapple"_s, u"pear"_s));

  // An added word goes on top in stored form, joined by "\n". Added to an empty book, it still
  // gets a trailing "\n".
  EXPECT_EQ(WordBookWithWord(u"apple"_s, u"don't"_s), u"don*t\napple"_s);
  EXPECT_EQ(WordBookWithWord(u""_s, u"kiwi"_s), u"kiwi\n"_s);

  struct Case {
    QString book, word, after;
  };
  // Removing a word drops every line equal to its stored form, duplicates included, and frames the
  // result with newlines. "apple\npear\nplum" less "pear" gives "\napple\nplum\n", and removing
  // the only word leaves "\n".
  const std::vector<Case> cases = {
      {u"apple"_s, u"apple"_s, u"\n"_s},
      {u"apple\npear\nplum"_s, u"pear"_s, u"\napple\nplum\n"_s},
      {u"pear\npear\napple\npear"_s, u"pear"_s, u"\napple\n"_s},
      {u"don*t\nyes"_s, u"don't"_s, u"\nyes\n"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(WordBookWithoutWord(c.book, c.word), c.after) << c.book.toStdString();
}

// The key packs year, month, day, hour, minute and second into fourteen digits. The listing slices
// it by position, so a four-digit key keeps its year and leaves the other slots empty instead of
// failing.
TEST(StudyLogKey, FourteenDigitsAndTheirListing) {
  const QDateTime start(QDate(2021, 3, 3), QTime(8, 5, 9));
  EXPECT_EQ(StudyLogKey(start), u"20210303080509"_s);
  EXPECT_EQ(FormatStudyLogKey(u"20210303080509"_s), u"2021/03/03 08时05分"_s);
  EXPECT_EQ(FormatStudyLogKey(u"2021"_s), u"2021// 时分"_s) << "a short key gives what it has";
}

// Append mode joins old and new with "\n" unless the old text is empty. Without append mode the
// new text replaces the old.
TEST(PlaylistWindow, AppendModeKeepsTheText) {
  EXPECT_EQ(WordWindowText(u"old"_s, u"new"_s, false), u"new"_s);
  EXPECT_EQ(WordWindowText(u"old"_s, u"new"_s, true), u"old\nnew"_s);
  EXPECT_EQ(WordWindowText(u""_s, u"new"_s, true), u"new"_s);
}

}  // namespace
}  // namespace qm
