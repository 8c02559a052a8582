// Looking words up: which selections count, the addresses, and the local
// meaning before the online dictionary.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "lexicon/DictionaryLookup.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// The bases are indexed from 1: Bing, then Youdao, then Baidu. Any other number gives an empty
// address.
const DictionaryAddresses kBases{u"https://bing.test"_s, u"https://youdao.test"_s, u"https://baidu.test"_s};

TEST(IsEnglishSelectionTest, OnlySingleByteTextWithoutChinesePunctuation) {
  // The text is judged after trimming, so blank text is false. Chinese characters, full-width
  // punctuation and curly quotes make it false, and so do accented letters such as "é". ASCII
  // apostrophes are allowed.
  const std::vector<std::pair<QString, bool>> cases = {
      {u"apple"_s, true},           {u"  look at  "_s, true}, {u""_s, false},         {u"   "_s, false},
      {u"apple，"_s, false},        {u"end。"_s, false},      {u"“quote”"_s, false}, {u"苹果"_s, false},
      {u"apple 苹果"_s, false},     {u"don't"_s, true},       {u"café"_s, false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsEnglishSelection(text), expected) << text.toStdString();
}

TEST(OnlineDictionaryAddressTest, TemplatesWithTheWordEncoded) {
  EXPECT_EQ(OnlineDictionaryAddress(1, kBases, u"apple"_s).toString(), u"https://bing.test/dict/search?q=apple"_s);
  EXPECT_EQ(OnlineDictionaryAddress(2, kBases, QString()).toString(), u"https://youdao.test/w/"_s)
      << "在线词典 with nothing after /w/";
  // Baidu takes the word after the fragment "#en/zh/", so the space must be percent-encoded.
  EXPECT_EQ(OnlineDictionaryAddress(3, kBases, u"look at"_s).toString(QUrl::FullyEncoded),
            u"https://baidu.test/?#en/zh/look%20at"_s);
  // A word cannot add parameters or leave the page.
  EXPECT_EQ(OnlineDictionaryAddress(1, kBases, u"a&mkt=x#y"_s).toString(QUrl::FullyEncoded),
            u"https://bing.test/dict/search?q=a%26mkt%3Dx%23y"_s);
  EXPECT_TRUE(OnlineDictionaryAddress(4, kBases, u"apple"_s).isEmpty());
}

class DictionaryLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stub meaning knows only "apple". Each opened page is recorded in "shown". Register hooks
    // the lookup's commands into the router, so router.run reaches it.
    app.RunStartupDataStep(folder.path());
    lookup.lookupMeaning = [](const QString& word) { return word == u"apple"_s ? u"n. 苹果"_s : QString(); };
    lookup.showDictionary = [this](const QUrl& address) { shown.push_back(address.toString()); };
    lookup.Register(router);
    app.InternetOnline = 1;  // online unless a test says otherwise
  }
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  DictionaryLookup lookup{app, kBases};
  CommandRouter router;
  std::vector<QString> shown;
};

TEST_F(DictionaryLookupTest, LocalMeaningFirstWhenChosenElseOnline) {
  // After the local-dictionary command, a word with a local meaning returns "word\nmeaning\n" from
  // the trimmed text. It also posts a kind-3 notice for 3 seconds and opens no page.
  router.run(kCmdLocalDictionary);
  EXPECT_EQ(app.settings.wordPickLocal, 1);
  EXPECT_EQ(lookup.LookUpSelection(u" apple "_s), u"apple\nn. 苹果\n"_s);
  const std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 3);
  EXPECT_EQ(notice->seconds, 3);
  EXPECT_TRUE(shown.empty());

  // "zebra" has no local meaning, so it returns nothing and opens Bing instead; this is the first
  // recorded address.
  EXPECT_TRUE(lookup.LookUpSelection(u"zebra"_s).isEmpty()) << "no local meaning: online";
  router.run(kCmdNetworkDictionary);
  lookup.LookUpSelection(u"apple"_s);
  EXPECT_EQ(shown, (std::vector<QString>{u"https://bing.test/dict/search?q=zebra"_s,
                                         u"https://bing.test/dict/search?q=apple"_s}));
  lookup.LookUpSelection(u"苹果"_s);
  lookup.LookUpSelection(u"   "_s);
  // Chinese or blank selections do nothing in either mode.
  EXPECT_EQ(shown.size(), 2u) << "Chinese and empty selections look nothing up";
}

TEST_F(DictionaryLookupTest, OfflineWordsWithALocalArticleShowTheLocalPage) {
  lookup.localDefinitionPage = [](const QString& word) {
    return word == u"apple"_s ? u"/tmp/dictword.html"_s : QString();
  };
  app.InternetOnline = 0;
  // Offline, a word with a local article opens that file. "zebra" has none, so it still gets the
  // online address. Once online, the local article is not used.
  lookup.OpenOnlineDictionary(u"apple"_s);
  lookup.OpenOnlineDictionary(u"zebra"_s);
  app.InternetOnline = 1;
  lookup.OpenOnlineDictionary(u"apple"_s);
  EXPECT_EQ(shown, (std::vector<QString>{u"file:///tmp/dictword.html"_s, u"https://bing.test/dict/search?q=zebra"_s,
                                         u"https://bing.test/dict/search?q=apple"_s}));
}

TEST_F(DictionaryLookupTest, RibbonChoicesAndTheirCheckMarks) {
  // Choosing Youdao stores 2 and moves the check mark. The plain online-dictionary command then
  // opens that service with no word.
  router.run(kCmdYoudaoDictionary);
  EXPECT_EQ(app.settings.onlineDictionary, 2);
  EXPECT_TRUE(router.isChecked(kCmdYoudaoDictionary));
  EXPECT_FALSE(router.isChecked(kCmdBingDictionary));
  router.run(kCmdOnlineDictionary);
  EXPECT_EQ(shown.back(), u"https://youdao.test/w/"_s);

  EXPECT_FALSE(router.isChecked(kCmdWordPickTranslation));
  router.run(kCmdWordPickTranslation);
  EXPECT_EQ(app.settings.wordPickTranslation, 1);
  EXPECT_TRUE(router.isChecked(kCmdWordPickTranslation));
  // Turning on word-pick translation also checks the network dictionary. The local and network
  // choices are exclusive, so checking one clears the other.
  EXPECT_TRUE(router.isChecked(kCmdNetworkDictionary));
  router.run(kCmdLocalDictionary);
  EXPECT_TRUE(router.isChecked(kCmdLocalDictionary));
  EXPECT_FALSE(router.isChecked(kCmdNetworkDictionary));

  // 7 matches no base, so the address is empty, but showDictionary is still called with it.
  app.settings.onlineDictionary = 7;
  router.run(kCmdOnlineDictionary);
  EXPECT_TRUE(shown.back().isEmpty()) << "an unknown service opens an empty page";
}

}  // namespace
}  // namespace qm
