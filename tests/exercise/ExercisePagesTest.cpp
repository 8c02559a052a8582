// The pages' skeleton, file names, text and links.

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

#include "TestProgramFolder.h"
#include "exercise/ExercisePages.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// One address to parse: the kind expected, or nullopt when it must not be a link, and the argument
// expected after decoding.
struct LinkCase {
  const char16_t* address;
  std::optional<PageLink::Kind> kind;
  const char16_t* argument;
};

TEST(ExercisePagesTest, OnlyTheThreePrefixesAtTheStartAreLinks) {
  // The cases show that matching is case-sensitive and anchored at the very start. They also show
  // that spaces around the argument are trimmed and that the argument is percent-decoded, so
  // don%27t becomes don't.
  const LinkCase cases[] = {
      {u"clickanswer:3", PageLink::ClickAnswer, u"3"},
      {u"clickanswer: 3 ", PageLink::ClickAnswer, u"3"},
      {u"clickhanzi:12", PageLink::ClickHanZi, u"12"},
      {u"playaudio:apple", PageLink::PlayAudio, u"apple"},
      {u"playaudio:don%27t", PageLink::PlayAudio, u"don't"},
      {u"playaudio:%22%3E%3Cscript%3E", PageLink::PlayAudio, u"\"><script>"},
      {u"ClickAnswer:3", std::nullopt, u""},
      {u" clickanswer:3", std::nullopt, u""},
      {u"file:///tmp/clickanswer:3", std::nullopt, u""},
      {u"https://www.bing.com/dict?q=apple", std::nullopt, u""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.address).toStdString());
    const auto link = ParsePageLink(QString::fromUtf16(c.address));
    // Checked with ASSERT so that a missing result never reaches the dereferences below.
    ASSERT_EQ(link.has_value(), c.kind.has_value());
    if (!link) continue;
    EXPECT_EQ(link->kind, *c.kind);
    EXPECT_EQ(link->argument, QString::fromUtf16(c.argument));
  }
}

TEST(ExercisePagesTest, AnOptionNumberIsDigitsInRange) {
  // With the range 1 to 4, only plain ASCII digits whose value lies in range are accepted. Leading
  // zeros are fine, so 0003 gives 3. A sign, trailing text, a full-width digit or a value too
  // large for an int gives nullopt.
  const std::pair<const char16_t*, std::optional<int>> cases[] = {
      {u"1", 1},           {u"4", 4},      {u"0", std::nullopt},    {u"5", std::nullopt},
      {u"99", std::nullopt}, {u"1;alert(1)", std::nullopt}, {u"", std::nullopt}, {u"+3", std::nullopt},
      {u"3x", std::nullopt}, {u"-1", std::nullopt}, {u"\uFF13", std::nullopt}, {u"0003", 3},
      {u"99999999999", std::nullopt},
  };
  for (const auto& [argument, expected] : cases) {
    SCOPED_TRACE(QString::fromUtf16(argument).toStdString());
    EXPECT_EQ(LinkNumber(QString::fromUtf16(argument), 1, 4), expected);
  }
}

TEST(ExercisePagesTest, SwapImageScriptFollowsTheTemplateAndKeepsItsArgumentsInTheirStrings) {
  // The script sets the src of the element with the given id and ends in void(0), so following the
  // javascript: link leaves the page in place.
  EXPECT_EQ(SwapImageScript(u"5"_s, u".//png//Green-HZ5.png"_s),
            u"javascript:document.getElementById('5').src = './/png//Green-HZ5.png'; void(0);"_s);
  // GreenMarker, RedMarker and BlackMarker build relative paths of the form .//colour//n.png.
  EXPECT_EQ(SwapImageScript(u"1"_s, GreenMarker(1)),
            u"javascript:document.getElementById('1').src = './/green//1.png'; void(0);"_s);
  EXPECT_EQ(RedMarker(2), u".//red//2.png"_s);
  EXPECT_EQ(BlackMarker(3), u".//black//3.png"_s);
  // A quote in an id or path cannot end the string.
  EXPECT_EQ(SwapImageScript(u"1');alert(1);('"_s, u"a\\b"_s),
            u"javascript:document.getElementById('1\\');alert(1);(\\'').src = 'a\\\\b'; void(0);"_s);
}

TEST(ExercisePagesTest, TextIsEscapedForThePage) {
  // PageText escapes the HTML-special characters, with the apostrophe as &#39;, and leaves other
  // text, such as Chinese, unchanged.
  EXPECT_EQ(PageText(u"don't <b>&\"x\""_s), u"don&#39;t &lt;b&gt;&amp;&quot;x&quot;"_s);
  EXPECT_EQ(PageText(u"苹果"_s), u"苹果"_s);
  // The word is percent-encoded, matching the decoding ParsePageLink does on playaudio: addresses.
  EXPECT_EQ(PlayAudioAddress(u"don't\"<"_s), u"playaudio:don%27t%22%3C"_s);
}

TEST(ExercisePagesTest, SkeletonLinesAndBodySpacesByPageKind) {
  const QString head = PageHead(PageKind::TestQuestion);
  EXPECT_TRUE(head.startsWith(
      u"<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2314\"/>\n"
      "<style type =\"text/css\">*{margin:0; padding:0; }</style>\n</head >\n"_s));
  EXPECT_TRUE(head.endsWith(u"<body bgcolor=\"#CFCFCF\"  oncontextmenu=self.event.returnValue=false > \n"_s));
  // The three page kinds differ only in the spaces before oncontextmenu in the body tag: two for a
  // question, three for an answer and four for a game.
  EXPECT_TRUE(PageHead(PageKind::TestAnswer).endsWith(u"\"#CFCFCF\"   oncontextmenu"_s + u"=self.event.returnValue=false > \n"_s));
  EXPECT_TRUE(PageHead(PageKind::Game).endsWith(u"\"#CFCFCF\"    oncontextmenu"_s + u"=self.event.returnValue=false > \n"_s));
  EXPECT_EQ(PageEnd(), u"</body>\n</html>\n"_s);
}

TEST(ExercisePagesTest, PageFilesAreNamedByNumberAndWrittenInTheCodePage) {
  test::TestProgramFolder folder;
  const AppPaths& paths = folder.paths();
  // Test pages live under the user data root with the number in the name; the answer page adds
  // Answer.
  EXPECT_EQ(TestPagePath(paths, 3, false), paths.userDataRoot + u"AppData/Resource/Test/TestQst3.html"_s);
  EXPECT_EQ(TestPagePath(paths, 3, true), paths.userDataRoot + u"AppData/Resource/Test/TestQst3Answer.html"_s);
  // A page number of 0 or of 1001 yields an empty path instead of a file name.
  EXPECT_EQ(TestPagePath(paths, 0, false), QString());
  EXPECT_EQ(TestPagePath(paths, 1001, false), QString());
  EXPECT_EQ(GamePagePath(paths, 2), paths.userDataRoot + u"AppData/Resource/Game/HanZiGame-2.html"_s);

  const QString path = TestPagePath(paths, 1, false);
  // WritePage turns each \n into \r\n and encodes the text in code page 936 before writing, as the
  // byte comparison shows.
  ASSERT_TRUE(WritePage(path, u"<p>请选择</p>\n"_s));
  EXPECT_EQ(test::ReadAll(path), Cp936Encode(u"<p>请选择</p>\r\n"_s));
  // An empty path, such as TestPagePath returns for a bad number, makes WritePage fail.
  EXPECT_FALSE(WritePage(QString(), u"x"_s));
}

TEST(ExercisePagesTest, PagesWrittenUnderAnotherRootGetTheMarkersBesideThem) {
  test::TestProgramFolder program;
  test::TestProgramFolder user;
  program.write(u"AppData/Resource/Test/black/1.png"_s, "marker");
  program.write(u"AppData/Resource/Test/Audio.png"_s, "speaker");
  // Program data and user data are in different folders here, so the marker pictures the pages use
  // must be copied from the program folder into the user's.
  const AppPaths paths = AppPaths::Build(program.path(), user.path(), QString());
  ASSERT_TRUE(PrepareTestFolder(paths));
  EXPECT_EQ(test::ReadAll(user.file(u"AppData/Resource/Test/black/1.png"_s)), "marker");
  EXPECT_EQ(test::ReadAll(user.file(u"AppData/Resource/Test/Audio.png"_s)), "speaker");
  // The pupil's copy is kept.
  user.write(u"AppData/Resource/Test/Audio.png"_s, "own");
  // A second preparation leaves a file already in the user folder as it is.
  ASSERT_TRUE(PrepareTestFolder(paths));
  EXPECT_EQ(test::ReadAll(user.file(u"AppData/Resource/Test/Audio.png"_s)), "own");
}

}  // namespace
}  // namespace qm
