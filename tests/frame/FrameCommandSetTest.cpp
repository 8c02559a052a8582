// The command router and the commands the frame answers itself.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "RecordingView.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "frame/FrameCommandSet.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::RecordingView;

// A command id with nothing registered is neither enabled nor runnable. Once registered, it runs
// only while its enabled predicate returns true, and isChecked reads the checked predicate at the
// moment it is asked.
TEST(CommandRouterTest, OnlyRegisteredEnabledCommandsRun) {
  CommandRouter router;
  int runs = 0;
  bool enabled = false;
  bool checked = false;
  EXPECT_FALSE(router.isEnabled(1)) << "nobody handles it yet";
  EXPECT_FALSE(router.run(1));

  // The three lambdas capture runs, enabled and checked by reference, so flipping the locals below
  // changes what the router reports without registering the command again.
  router.setCommand(1, [&] { ++runs; }, [&] { return enabled; }, [&] { return checked; });
  EXPECT_FALSE(router.run(1)) << "disabled";
  EXPECT_EQ(runs, 0);
  enabled = true;
  checked = true;
  EXPECT_TRUE(router.run(1));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(router.isChecked(1));

  QString typed;
  // A text command registered with only a handler is reported enabled and unchecked. Plain run
  // returns false without calling it, and only runText passes the typed text to the handler.
  router.setTextCommand(2, [&](const QString& text) { typed = text; });
  EXPECT_TRUE(router.isEnabled(2));
  EXPECT_FALSE(router.run(2)) << "a text command needs its text";
  EXPECT_TRUE(router.runText(2, u"50"_s));
  EXPECT_EQ(typed, u"50"_s);
  EXPECT_FALSE(router.isChecked(2));
}

// Only whole numbers from 10 to 100 inclusive pass, and surrounding spaces are trimmed (" 60 "
// gives 60). Fractions, negative or out-of-range values, empty text and letters all give nullopt.
TEST(DesktopFontSizeTest, WholeNumbersFromTenToHundred) {
  const std::vector<std::pair<QString, std::optional<int>>> cases = {
      {u"5"_s, std::nullopt}, {u"9"_s, std::nullopt},  {u"10"_s, 10},          {u"100"_s, 100},
      {u"101"_s, std::nullopt}, {u"120"_s, std::nullopt}, {u" 60 "_s, 60},     {u"abc"_s, std::nullopt},
      {u""_s, std::nullopt},  {u"50.5"_s, std::nullopt}, {u"-20"_s, std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDesktopFontSize(text), expected) << text.toStdString();
}

// Stored colours are 0x00BBGGRR integers. 1219071 is 0x1299FF (blue 0x12, green 0x99, red 0xFF),
// which reads back as RGB 0xFF9912. The loop checks the round trip on black, white and two mixed
// values.
TEST(StoredColourTest, WindowsColoursAndRgbConvertBothWays) {
  EXPECT_EQ(RgbOfStoredColour(1219071), 0xFF9912u) << "the default desktop colour";
  EXPECT_EQ(StoredColourOfRgb(0xFF9912), 1219071);
  for (quint32 rgb : {0x000000u, 0xFFFFFFu, 0x123456u, 0x00CD00u})
    EXPECT_EQ(RgbOfStoredColour(StoredColourOfRgb(rgb)), rgb);
}

// The user's settings (QSettings) in a temporary folder for one test, so
// that a chosen look never reaches a real configuration folder.
class TemporaryUserSettings {
 public:
  // Setting an organisation name and redirecting the user-scope native path makes every
  // default-constructed QSettings in the test read and write under dir_.
  TemporaryUserSettings() {
    QCoreApplication::setOrganizationName(u"QMSchoolEnglishTests"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }
  // Puts back the standard config location and clears the organisation name, so later tests do not
  // see the temporary folder. dir_ itself is destroyed after this body runs.
  ~TemporaryUserSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    QCoreApplication::setOrganizationName(QString());
  }
  // Copying is deleted because each copy's destructor would reset the global QSettings path again.
  TemporaryUserSettings(const TemporaryUserSettings&) = delete;
  TemporaryUserSettings& operator=(const TemporaryUserSettings&) = delete;
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Member order matters here. userSettings is built first, so the settings path is already
// redirected when app and commands are built. commands starts with look 0, and SetUp registers it
// on router only after every member exists.
class FrameCommandSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Program data is loaded from the test folder before any command is registered or run.
    app.RunStartupDataStep(folder.path());
    commands.Register(router);
  }

  TemporaryUserSettings userSettings;
  test::TestProgramFolder folder;
  CZAZedIzApp app;
  RecordingView view;
  // Look 0 is out of range, so this construction checks that the frame falls back to
  // kDefaultLookId.
  FrameCommandSet commands{app, view, 0};
  CommandRouter router;
};

TEST_F(FrameCommandSetTest, LookStartsAtTheDefaultAndOnlyTheChosenOneIsChecked) {
  EXPECT_EQ(commands.look(), kDefaultLookId) << "an out-of-range stored look";
  // Running look 219 asks the view to apply it, and from then on 219 is the only checked id
  // between kFirstLookId and kLastLookId.
  router.run(219);
  EXPECT_EQ(view.calls, (std::vector<QString>{u"ApplyLook 219"_s}));
  for (int id = kFirstLookId; id <= kLastLookId; ++id) EXPECT_EQ(router.isChecked(id), id == 219) << id;
}

TEST_F(FrameCommandSetTest, TheChosenLookIsKeptForTheNextStart) {
  // Nothing has been written under the temporary settings folder yet, so the stored look reads as
  // the default.
  EXPECT_EQ(StoredApplicationLook(), kDefaultLookId) << "nothing stored yet";
  router.run(218);
  EXPECT_EQ(StoredApplicationLook(), 218);
  // Finding a .conf file anywhere under the temporary folder shows the choice was written to disk
  // through QSettings, not only kept in memory.
  QDirIterator stored(userSettings.path(), {u"*.conf"_s}, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_TRUE(stored.hasNext()) << "in the user's configuration folder";

  // The next start.
  RecordingView nextView;
  // A second FrameCommandSet built from the stored value models the next start and must begin on
  // look 218.
  FrameCommandSet next(app, nextView, StoredApplicationLook());
  EXPECT_EQ(next.look(), 218);

  // Writing 300 straight under ApplicationLook shows that StoredApplicationLook range-checks what
  // it reads and returns the default instead.
  QSettings().setValue(u"ApplicationLook"_s, 300);
  EXPECT_EQ(StoredApplicationLook(), kDefaultLookId) << "out of range";
}

TEST_F(FrameCommandSetTest, RibbonToggleFlipsTheSettingAndTheCheck) {
  // The ribbon starts expanded (1) with the toggle checked. The three runs go 1→0→1→0, and each
  // run tells the view the new state.
  ASSERT_EQ(app.settings.ribbonExpanded, 1);
  EXPECT_TRUE(router.isChecked(kCmdShowToolbar));
  router.run(kCmdShowToolbar);
  router.run(kCmdShowToolbar);
  router.run(kCmdShowToolbar);
  EXPECT_EQ(app.settings.ribbonExpanded, 0);
  EXPECT_FALSE(router.isChecked(kCmdShowToolbar));
  EXPECT_EQ(view.calls, (std::vector<QString>{u"SetRibbonExpanded 0"_s, u"SetRibbonExpanded 1"_s,
                                              u"SetRibbonExpanded 0"_s}));
}

TEST_F(FrameCommandSetTest, HelpUpdateAndExit) {
  // A minimal PDF header is written so the help file exists in the program folder for both ids.
  const QString help = app.paths.programFolder + u"Help.pdf"_s;
  QFile file(help);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4\n");
  file.close();

  // "查看" and the help button go the same way: the desktop's viewer when
  // it has one, else the program's own window.
  for (const bool desktopHasViewer : {true, false}) {
    SCOPED_TRACE(desktopHasViewer ? "desktop viewer" : "no desktop viewer");
    view.desktopHasViewer = desktopHasViewer;
    // kCmdShowHelp and kAppAboutId must behave the same. The desktop viewer is always tried first,
    // and the document window is added only when the view reports no desktop viewer.
    for (const int id : {kCmdShowHelp, kAppAboutId}) {
      view.calls.clear();
      router.run(id);
      std::vector<QString> expected{u"OpenWithDesktopViewer "_s + help};
      if (!desktopHasViewer) expected.push_back(u"ShowDocumentWindow "_s + help);
      EXPECT_EQ(view.calls, expected) << id;
    }
  }
  // With the file present, opening help posts no notice.
  EXPECT_FALSE(app.channel.TakeNotice().has_value());

  view.calls.clear();
  router.run(kAppExitId);
  EXPECT_EQ(view.calls, std::vector<QString>{u"CloseFrame"_s});

  // The program cannot know whether it is up to date: it says how it is updated.
  router.run(kCmdUpdateSoft);
  // The update command posts an information notice of kind 3 for 5 seconds and does nothing else.
  const std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"本软件随系统软件更新一起更新。"_s);
  EXPECT_EQ(notice->kind, 3);
  EXPECT_EQ(notice->seconds, 5);
}

// With Help.pdf removed, nothing opens and an error notice of kind 1 naming the file is posted
// instead.
TEST_F(FrameCommandSetTest, MissingHelpIsReportedAndNothingOpens) {
  QFile::remove(app.paths.programFolder + u"Help.pdf"_s);
  router.run(kCmdShowHelp);
  EXPECT_TRUE(view.calls.empty());
  const std::optional<Notice> notice = app.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"文件不存在：Help.pdf"_s);
  EXPECT_EQ(notice->kind, 1);
}

// ExpandRibbon on a minimised ribbon stores 1 and checks the toggle again. The second call finds
// the ribbon already expanded and sends nothing, so exactly one SetRibbonExpanded 1 is recorded.
TEST_F(FrameCommandSetTest, ExpandingAMinimisedRibbonKeepsTheChoice) {
  router.run(kCmdShowToolbar);
  ASSERT_EQ(app.settings.ribbonExpanded, 0);
  view.calls.clear();
  commands.ExpandRibbon();
  EXPECT_EQ(app.settings.ribbonExpanded, 1) << "kept for the next start";
  EXPECT_TRUE(router.isChecked(kCmdShowToolbar));
  commands.ExpandRibbon();
  EXPECT_EQ(view.calls, std::vector<QString>{u"SetRibbonExpanded 1"_s}) << "an expanded ribbon stays as it is";
}

TEST_F(FrameCommandSetTest, DesktopSubtitlePanel) {
  // The colour button waits until desktop subtitles are on.
  EXPECT_FALSE(router.isEnabled(kCmdLyricsFontColour));
  // While the colour command is disabled, runText returns false and the colour is not stored.
  EXPECT_FALSE(router.runText(kCmdLyricsFontColour, u"#112233"_s));
  router.run(kCmdLyrics);
  EXPECT_EQ(app.settings.desktopSubtitlesOn, 1);
  EXPECT_TRUE(router.isChecked(kCmdLyrics));
  // "#112233" is stored in the 0x00BBGGRR form and reads back as RGB 0x112233.
  EXPECT_TRUE(router.runText(kCmdLyricsFontColour, u"#112233"_s));
  EXPECT_EQ(RgbOfStoredColour(app.settings.desktopSubtitleColour), 0x112233u);

  // The language choice: exactly one checked.
  router.run(kCmdLyricsChn);
  // The language choice is a single string, so setting "Chn" leaves exactly one of the three
  // language commands checked.
  EXPECT_EQ(app.settings.desktopSubtitleLanguages, u"Chn"_s);
  EXPECT_TRUE(router.isChecked(kCmdLyricsChn));
  EXPECT_FALSE(router.isChecked(kCmdLyricsEngChn));
  EXPECT_FALSE(router.isChecked(kCmdLyricsEng));

  // "5" is below 10, so it is refused with error notice "字体大小不规范" of kind 1, and the size keeps
  // its earlier value of 50. "100" is the upper bound and is accepted.
  router.runText(kCmdLyricsFontSize, u"5"_s);
  const std::optional<Notice> refused = app.channel.TakeNotice();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->text, u"字体大小不规范"_s);
  EXPECT_EQ(refused->kind, 1);
  EXPECT_EQ(app.settings.desktopSubtitleFontSize, 50);
  router.runText(kCmdLyricsFontSize, u"100"_s);
  EXPECT_EQ(app.settings.desktopSubtitleFontSize, 100);

  // "默认值": bilingual, 50, and the colour of an information notice.
  view.calls.clear();
  // The defaults are "EngChn", size 50 and the green 0x00CD00. The view hears them in a fixed
  // order: the size box, then the desktop colour, then the desktop font.
  router.run(kCmdLyricsDefault);
  EXPECT_EQ(app.settings.desktopSubtitleLanguages, u"EngChn"_s);
  EXPECT_EQ(app.settings.desktopSubtitleFontSize, 50);
  EXPECT_EQ(RgbOfStoredColour(app.settings.desktopSubtitleColour), 0x00CD00u);
  EXPECT_EQ(view.calls, (std::vector<QString>{u"SetComboText 32836 50"_s, u"SetDesktopColour #00cd00"_s,
                                              u"SetDesktopFont 50"_s}));

  // A second run turns desktop subtitles off. Its last view call hides the desktop window, and the
  // colour command is disabled again.
  router.run(kCmdLyrics);
  EXPECT_EQ(view.calls.back(), u"SetDesktopWindowShown 0"_s);
  EXPECT_FALSE(router.isEnabled(kCmdLyricsFontColour));
}

}  // namespace
}  // namespace qm
