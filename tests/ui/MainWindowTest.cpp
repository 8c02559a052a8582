// The main window in-process, offscreen: the ribbon built from the command
// table, the update pass, the start-up sequence on real timers, the
// category switch and the frame's own commands.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>
#include <vector>

#include "LessonFixture.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "TestSwf.h"
#include "WindowFixture.h"
#include "app/CZAZedIzApp.h"
#include "export/ExportCommands.h"
#include "practice/SentencePracticeMode.h"
#include "app/CommandTable.h"
#include "frame/FrameCommandSet.h"
#include "frame/FrameStatusBar.h"
#include "frame/MainWindow.h"
#include "frame/ModePages.h"
#include "frame/RibbonBar.h"
#include "lexicon/PlaylistPage.h"
#include "player/CVLCPlayer.h"
#include "player/LessonMode.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPage.h"
#include "study/WordListPane.h"
#include "player/LessonPage.h"
#include "web/WebViews.h"
#include "player/LyricsWindow.h"
#include "app/AppSettings.h"
#include "audio/FrameMicrophone.h"
#include "audio/WavFile.h"
#include "frame/FrameController.h"
#include "practice/Dubbing.h"
#include "practice/SentenceExercisePage.h"
#include "study/WordDrills.h"
#include "study/WordPracticePage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class MainWindowTest : public WindowFixture {};

// Walks the whole ribbon command table; a command counts as present when the ribbon built an
// action, a combo box or an edit box for its id, so a failure names the command and its id.
TEST_F(MainWindowTest, EveryCommandOfTheTableHasItsControl) {
  RibbonBar& ribbon = window_->ribbon();
  for (const RibbonCommand& command : RibbonCommands()) {
    const bool present = ribbon.action(command.id) || ribbon.combo(command.id) || ribbon.editBox(command.id);
    EXPECT_TRUE(present) << command.name << " " << command.id;
    // Only commands with an action have their caption compared to the table's caption text; combo
    // and edit-box commands are skipped here.
    if (QAction* action = ribbon.action(command.id))
      EXPECT_EQ(action->text(), command.captionText()) << command.name;
  }
  // These ids are checked apart from the table loop, and each must still have an action.
  for (int id : {kAppExitId, kAppAboutId, 215, 216, 217, 218, 219})
    EXPECT_NE(ribbon.action(id), nullptr) << id;
  // Combo boxes start with their table's initial text.
  EXPECT_EQ(ribbon.comboText(32930), u"1次"_s);
  // Each combo must show its table's initial text before any start-up step or settings file has
  // changed it.
  EXPECT_EQ(ribbon.comboText(32911), u"句间不停顿"_s);
  EXPECT_EQ(ribbon.comboText(32934), u"0"_s);
  EXPECT_EQ(ribbon.comboText(32836), u"50"_s);
}

// No StartUp here: what is enabled comes only from handlers the window registered while it was
// built.
TEST_F(MainWindowTest, UpdatePassEnablesOnlyCommandsWithAHandler) {
  RibbonBar& ribbon = window_->ribbon();
  // Until this explicit pass, the enabled states are not taken from the registered handlers.
  ribbon.UpdateCommandStates();
  // The frame's own commands work now ...
  for (int id : {kCmdShowToolbar, kCmdShowHelp, kCmdUpdateSoft, kAppExitId, kAppAboutId, 215, 219, kCmdLyrics,
                 kCmdLyricsDefault})
    EXPECT_TRUE(ribbon.action(id)->isEnabled()) << id;
  // ... the others wait, disabled, for the activity they belong to.
  window_->router().setCommand(33048, [] {});
  // These three have no handler, so the pass above left them disabled. Registering 33048 just
  // before is not enough on its own: the check after the next pass is what shows it enabled.
  for (int id : {33075, 32873, 33076})
    EXPECT_FALSE(ribbon.action(id)->isEnabled()) << id;
  ribbon.UpdateCommandStates();
  EXPECT_TRUE(ribbon.action(33048)->isEnabled()) << "registered later, enabled by the next pass";
  // The colour button works only while desktop subtitles are on.
  EXPECT_FALSE(ribbon.action(kCmdLyricsFontColour)->isEnabled());
  // The colour button becomes enabled with no further UpdateCommandStates call, so triggering the
  // lyrics action refreshes that state by itself.
  ribbon.action(kCmdLyrics)->trigger();
  EXPECT_TRUE(ribbon.action(kCmdLyrics)->isChecked());
  EXPECT_TRUE(ribbon.action(kCmdLyricsFontColour)->isEnabled());
}

// Dubbing's 导出 and the lesson exports share one converter task, so an MP3
// and a PDF export never run at once anywhere in the program.
TEST_F(MainWindowTest, EveryExportGoesThroughOneConverterTask) {
  // Compares addresses, so both must be the very same runner object, not two runners that look
  // alike.
  EXPECT_EQ(&window_->sentencePractice().converter(), &window_->lessonMode().exports().runner());
}

TEST_F(MainWindowTest, CheckMarksFollowTheLookAndTheRibbonState) {
  RibbonBar& ribbon = window_->ribbon();
  ribbon.UpdateCommandStates();
  // 216 to 218 act as one group: checking 218 must uncheck the default 216.
  EXPECT_TRUE(ribbon.action(216)->isChecked()) << "the default look";
  ribbon.action(218)->trigger();
  EXPECT_TRUE(ribbon.action(218)->isChecked());
  EXPECT_FALSE(ribbon.action(216)->isChecked());

  ASSERT_TRUE(ribbon.action(kCmdShowToolbar)->isChecked());
  // Collapsing the ribbon is written to settings.ribbonExpanded at once, not only at exit.
  ribbon.action(kCmdShowToolbar)->trigger();
  EXPECT_FALSE(ribbon.isExpanded());
  EXPECT_EQ(app_.settings.ribbonExpanded, 0);
  EXPECT_FALSE(ribbon.action(kCmdShowToolbar)->isChecked());
}

TEST_F(MainWindowTest, StartUpShowsTheLessonPageTheStatusLineAndTheNotice) {
  // StartUp runs the real start-up sequence on timers; everything below is checked after it
  // returns.
  StartUp();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->frameStatusBar().isVisible());
  // Mode 4 is the lesson page, the same page that pages().page(4) returns in LessonPageTest.
  EXPECT_EQ(app_.AppMode, 4);
  EXPECT_EQ(window_->pages().shownMode(), 4);
  // The status bar's volume position must match the stored lesson volume after start-up.
  EXPECT_EQ(window_->frameStatusBar().volumePosition(), app_.settings.lessonVolume);
  // The notice is taken by the next 100 ms tick.
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->noticeWindow().isVisible(); }, kRealComponentWaitMs));
  // The start-up notice is filled with 0x00CD00, the same colour the lesson text uses for its
  // current line.
  EXPECT_EQ(window_->noticeWindow().renderer().text(), u"软件启动完成"_s);
  EXPECT_EQ(window_->noticeWindow().renderer().fillColor1(), QColor(0x00, 0xCD, 0x00));
  // Desktop subtitles are off by default: the window stays hidden.
  EXPECT_FALSE(window_->desktopWindow().isVisible());

  // The voices are made by the second step: English voices in the English
  // box, the Mandarin voice in the Chinese box, and reading can start.
  EXPECT_EQ(app_.VoicesReady.load(), 1);
  // The two voice boxes are filled by the start-up voices step; empty boxes would mean that step
  // never ran.
  QComboBox* english = window_->ribbon().combo(33058);
  QComboBox* chinese = window_->ribbon().combo(33055);
  ASSERT_TRUE(english && chinese);
  ASSERT_GT(english->count(), 0);
  ASSERT_GT(chinese->count(), 0);
  // Every English entry must carry one of the two prefixes; only the first Chinese entry is
  // checked.
  for (int i = 0; i < english->count(); ++i)
    EXPECT_TRUE(english->itemText(i).startsWith(u"[美]"_s) || english->itemText(i).startsWith(u"[英]"_s))
        << english->itemText(i).toStdString();
  EXPECT_TRUE(chinese->itemText(0).startsWith(u"[中]"_s)) << chinese->itemText(0).toStdString();
  // A new pass is needed because the reading commands depend on the voices being ready, which
  // happened after the window was built.
  window_->ribbon().UpdateCommandStates();
  EXPECT_TRUE(window_->ribbon().action(32939)->isEnabled()) << "机器朗读 播放";
  EXPECT_TRUE(window_->ribbon().action(32949)->isEnabled()) << "播放中文";
}

TEST_F(MainWindowTest, CategoryClicksSwitchModesUnlessATaskRuns) {
  StartUp();
  // ChooseModeCategory returns whether the switch happened; the mode, the shown page and the
  // ribbon tab all follow it.
  EXPECT_TRUE(window_->ChooseModeCategory(3));
  EXPECT_EQ(app_.AppMode, 3);
  EXPECT_EQ(window_->pages().shownMode(), 3);
  EXPECT_EQ(window_->ribbon().currentCategory(), u"学习"_s);

  // TaskIdle 0 marks a running task. The refusal keeps AppMode and the shown page at 3, yet the
  // ribbon tab still moves to the clicked category, so the tab and the mode can disagree.
  app_.TaskIdle = 0;
  EXPECT_FALSE(window_->ChooseModeCategory(5));
  EXPECT_EQ(app_.AppMode, 3) << "refused while a task runs";
  EXPECT_EQ(window_->pages().shownMode(), 3);
  EXPECT_EQ(window_->ribbon().currentCategory(), u"选词语"_s) << "the ribbon still shows the click";
}

TEST_F(MainWindowTest, DesktopTextShowsOnlyWhenSubtitlesAreOn) {
  StartUp();
  // With desktop subtitles off the text is sent but must not appear; the 250 ms wait gives the
  // timers time to show it if they would.
  app_.channel.SetDesktopText(u"Good morning.\n早上好。\n"_s);
  QTest::qWait(250);
  EXPECT_FALSE(window_->desktopWindow().isVisible());

  window_->ribbon().action(kCmdLyrics)->trigger();
  // The text is sent again after subtitles are turned on, so the check does not depend on the
  // earlier text being kept.
  app_.channel.SetDesktopText(u"Good morning.\n早上好。\n"_s);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->desktopWindow().isVisible(); }, kRealComponentWaitMs));
  EXPECT_EQ(window_->desktopWindow().renderer().text(), u"Good morning.\n早上好。\n"_s);
  // Turning subtitles off hides the window at once, with no wait for a timer.
  window_->ribbon().action(kCmdLyrics)->trigger();
  EXPECT_FALSE(window_->desktopWindow().isVisible());
}

TEST_F(MainWindowTest, FontSizeEntriesOutsideTenToHundredAreRefused) {
  StartUp();
  QComboBox* size = window_->ribbon().combo(kCmdLyricsFontSize);
  ASSERT_NE(size, nullptr);
  // setEditText alone applies nothing, so textActivated is emitted by hand as a user confirming
  // the entry would. 120 is refused with a notice and the setting keeps its 50.
  size->setEditText(u"120"_s);
  emit size->textActivated(size->currentText());
  const std::optional<Notice> refused = app_.channel.TakeNotice();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->text, u"字体大小不规范"_s);
  EXPECT_EQ(app_.settings.desktopSubtitleFontSize, 50);

  // 80 lies inside 10 to 100, so it reaches both the setting and the renderer's pixel size.
  emit size->textActivated(u"80"_s);
  EXPECT_EQ(app_.settings.desktopSubtitleFontSize, 80);
  EXPECT_EQ(window_->desktopWindow().renderer().font().pixelSize(), 80);
}

TEST_F(MainWindowTest, ClosingRunsTheShutDownSteps) {
  StartUp();
  app_.settings.lessonVolume = 42;
  // A left-over file under AppData/Temp/png must be gone after close, since removing it is one of
  // the shut-down steps.
  const QString stray = folder_.write(u"AppData/Temp/png/left-over.png"_s, QByteArray("x"));
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(QFileInfo::exists(stray));
  // A fresh app object that reads the same folder shows the volume was written to disk at close,
  // not merely kept in memory.
  CZAZedIzApp again;
  again.RunStartupDataStep(folder_.path());
  EXPECT_EQ(again.settings.lessonVolume, 42) << "settings saved at exit";
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// StartedWindowFixture has the window already started before each test; PrepareFolder runs earlier
// and lays out the library on disk.
class LessonPageTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    // film.mkv holds one byte, "x"; the library lists it by its name alone, and it is never
    // played.
    folder_.write(u"我的资料库/第一课 问候/film.mkv"_s, "x");
  }

  QString media_;
};

TEST_F(LessonPageTest, TheLibraryListsSoundAndVideoLessonsButNotSubtitles) {
  LessonPage& page = *window_->lessonMode().page();
  EXPECT_EQ(window_->pages().page(4), &page);
  QTreeWidgetItem* root = page.RootItem(u"我的资料库"_s);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(page.RootItem(u"我的收藏夹"_s), nullptr);
  page.ToggleFolder(root);
  // The library root holds just the lesson folder that MakeLesson made.
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* folder = root->child(0);
  EXPECT_EQ(folder->text(0), u"第一课 问候"_s);
  page.ToggleFolder(folder);
  ASSERT_EQ(folder->childCount(), 2) << "the subtitle is not listed";
  // film.mkv comes before lesson1.mp3, and lesson1.srt is left out, so the folder shows two media
  // files.
  EXPECT_EQ(folder->child(0)->text(0), u"film.mkv"_s);
  EXPECT_EQ(folder->child(1)->text(0), u"lesson1.mp3"_s);
  EXPECT_EQ(page.ItemPath(folder->child(1)), media_);
  // The same toggle that opened the folder closes it.
  page.ToggleFolder(folder);
  EXPECT_FALSE(folder->isExpanded()) << "a second click closes the folder";
}

TEST_F(LessonPageTest, OpeningALessonPlaysItLineByLineWithRealLibvlc) {
  LessonMode& lesson = window_->lessonMode();
  ASSERT_TRUE(lesson.OpenLesson(media_));
  EXPECT_EQ(app_.currentMediaPath, media_);
  // The two SRT cues give a script of two lines.
  EXPECT_EQ(app_.playScript.count(), 2);
  EXPECT_EQ(lesson.page()->lessonText()->toPlainText(),
            u"Good morning, class.\n同学们早上好。\nSit down, please.\n请坐。\n"_s);
  EXPECT_TRUE(lesson.page()->wordPanel()->isVisible()) << "the line-word panel takes the tree's place";
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_.playScript.currentLine == 1; }, kRealComponentWaitMs))
      << "the tick follows the player into line 1";
  // Line 1 is highlighted: its English text carries the highlight colour.
  QTextCursor cursor(lesson.page()->lessonText()->document());
  // charFormat reads the character just before the cursor, so index + 1 reads the format of the
  // "S" of "Sit down".
  cursor.setPosition(lesson.page()->lessonText()->toPlainText().indexOf(u"Sit down"_s) + 1);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0x00, 0xCD, 0x00));
  // The status line follows at the next 300 ms display tick.
  EXPECT_TRUE(QTest::qWaitFor([this] { return window_->frameStatusBar().lineText() == u"第2句/共2句"_s; },
                               kRealComponentWaitMs))
      << window_->frameStatusBar().lineText().toStdString();
}

TEST_F(LessonPageTest, AFlashLessonPlaysInThePaneInPlaceOfTheLessonAndLeavesForTheLibrary) {
  // QM_PROGRAM_DIR is a build-time macro, so the emulator is taken from the build tree, not from
  // the test folder.
  const QString emulator = QStringLiteral(QM_PROGRAM_DIR "/AppData/Tools/ruffle");
  if (!QFileInfo::exists(emulator + u"/ruffle.js"_s))
    GTEST_SKIP() << "the Flash emulator is not in the build (scripts/setup.sh installs it)";
  // The test's program folder gets the emulator of the build.
  QDir().mkpath(app_.paths.flashEmulatorFolder);
  // Only plain files are copied, and the target name is the folder path with the file name simply
  // appended, so flashEmulatorFolder must end with a separator.
  for (const QFileInfo& file : QDir(emulator).entryInfoList(QDir::Files))
    ASSERT_TRUE(QFile::copy(file.filePath(), app_.paths.flashEmulatorFolder + file.fileName()));
  const QString movie = folder_.write(u"我的资料库/动画/第一课.swf"_s, TinySwf());

  LessonMode& lesson = window_->lessonMode();
  ASSERT_TRUE(lesson.OpenLesson(media_));
  // Opening the movie straight after the sound lesson checks that the sound lesson ends, as the
  // expectations below show.
  ASSERT_TRUE(lesson.OpenLesson(movie));
  ASSERT_NE(lesson.flash(), nullptr) << "the web module made the pane";
  std::optional<bool> plays;
  // The wrapper records the load result and then calls the handler it replaced, so the page still
  // reacts. It is installed after OpenLesson and relies on the report coming later.
  const auto shown = lesson.flash()->onMovieLoaded;
  lesson.flash()->onMovieLoaded = [&](bool ok, const QString& message) {
    plays = ok;
    shown(ok, message);
  };
  EXPECT_TRUE(lesson.page()->flashPaneShown());
  EXPECT_TRUE(app_.currentMediaPath.isEmpty()) << "the lesson before has ended";
  EXPECT_TRUE(lesson.page()->lessonText()->toPlainText().isEmpty());
  EXPECT_FALSE(lesson.player().IsPlaying());
  // The emulator reports asynchronously through the web view, hence the two-minute limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return plays.has_value(); }, 120000)) << "the emulator never reported";
  EXPECT_TRUE(*plays) << "the movie plays";

  // The bar above the movie leads back to the library.
  auto* leave = lesson.page()->findChild<QToolButton*>(u"leaveFlash"_s);
  ASSERT_NE(leave, nullptr);
  leave->click();
  EXPECT_FALSE(lesson.page()->flashPaneShown());
  // isVisibleTo(page) checks the tree against the page alone, whatever state the top-level window
  // is in.
  EXPECT_TRUE(lesson.page()->tree()->isVisibleTo(lesson.page()));

  // A sound lesson after a movie takes the page back too.
  ASSERT_TRUE(lesson.OpenLesson(movie));
  EXPECT_TRUE(lesson.page()->flashPaneShown());
  ASSERT_TRUE(lesson.OpenLesson(media_));
  EXPECT_FALSE(lesson.page()->flashPaneShown());
  EXPECT_EQ(app_.currentMediaPath, media_);
}

TEST_F(LessonPageTest, MissingFilesAndSubtitlesAreNoticed) {
  LessonMode& lesson = window_->lessonMode();
  // Takes away any pending start-up notice, so the next TakeNotice reads only this refusal.
  app_.channel.TakeNotice();
  EXPECT_FALSE(lesson.OpenLesson(folder_.file(u"我的资料库/none.mp3"_s)));
  std::optional<Notice> notice = app_.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"播放文件不存在"_s);

  // Every refusal says why.
  struct Refusal {
    const char* name;
    int taskIdle;
    int vocabReady;
    QString file;
    QString notice;
  };
  const QString program = folder_.write(u"我的资料库/setup.exe"_s, "MZ");
  // Each row breaks a single condition, so the notice must name that one; the program file is
  // refused even though both flags are set.
  const Refusal refusals[] = {
      {"a background task runs", 0, 1, media_, u"有任务在进行中"_s},
      {"the words are being analysed", 1, 0, media_, u"请先等待词汇分析完成"_s},
      {"not a lesson", 1, 1, program, u"这个文件不是课件，不能播放。"_s},
  };
  for (const Refusal& refusal : refusals) {
    app_.TaskIdle = refusal.taskIdle;
    app_.VocabReady = refusal.vocabReady;
    EXPECT_FALSE(lesson.OpenLesson(refusal.file)) << refusal.name;
    notice = app_.channel.TakeNotice();
    // A missing notice compares as empty text, so the failure still prints the notice that was
    // expected.
    EXPECT_EQ(notice ? notice->text : QString(), refusal.notice) << refusal.name;
    EXPECT_TRUE(app_.currentMediaPath.isEmpty()) << refusal.name;
  }
  // Both flags are restored so that the subtitle case below is not refused for a task or for the
  // analysis.
  app_.TaskIdle = 1;
  app_.VocabReady = 1;

  // With the SRT removed the medium still opens, with a notice and an empty script.
  QFile::remove(folder_.file(u"我的资料库/第一课 问候/lesson1.srt"_s));
  EXPECT_TRUE(lesson.OpenLesson(media_)) << "the medium plays without subtitles";
  notice = app_.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"没有发现字幕文件"_s);
  EXPECT_EQ(app_.playScript.count(), 0);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST_F(MainWindowTest, WordTextBecomesTheWordListOfTheStudyPage) {
  StartUp();
  window_->ChooseModeCategory(5);
  // The repeated "apple" and the blank line are dropped, and the words keep the order in which
  // they first appear.
  window_->playlistPage().wordText()->setPlainText(u"apple\nlook at\napple\n  \nbanana\n"_s);
  EXPECT_EQ(window_->wordListMode().words().CurrentWordList(), (QStringList{u"apple"_s, u"look at"_s, u"banana"_s}));

  ASSERT_TRUE(window_->ChooseModeCategory(3));
  QTableWidget* list = window_->wordListMode().page()->list();
  // The view shown on switching lists only single words; the two-word "look at" appears only after
  // the action below.
  ASSERT_EQ(list->rowCount(), 2) << "单词 lists the words, not the phrase";
  EXPECT_EQ(list->item(0, 1)->text(), u"apple"_s);
  EXPECT_EQ(list->item(1, 1)->text(), u"banana"_s);

  window_->ribbon().action(32972)->trigger();  // 词组
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->item(0, 1)->text(), u"look at"_s);

  // rowClicked stands in for a click; the pane takes the word asynchronously, hence the wait.
  window_->wordListMode().page()->rowClicked(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_->wordListMode().pane().CurrentWord() == u"look at"_s; },
                                 kRealComponentWaitMs));
  EXPECT_EQ(list->currentRow(), 0);

  // 自动: the list is read on its own until another category stops it.
  window_->ribbon().UpdateCommandStates();
  // QAction::trigger does nothing on a disabled action, so the pass above must first enable 32857.
  window_->ribbon().action(32857)->trigger();
  EXPECT_EQ(app_.settings.wordAutoReading, 1);
  // Switching to category 4 stops the practice, which also clears wordAutoReading.
  window_->ChooseModeCategory(4);
  EXPECT_EQ(app_.settings.wordAutoReading, 0) << "StopPractice ends the reading";
}

}  // namespace
}  // namespace qm::test

// What a family met in the window: the dictation boxes at start-up, the
// 播放 boxes' lists, the listening pane outside any practice, and the
// practice pages that opened blank.
namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// No settings file yet: dictation as the ribbon's 3次 and 2秒.
TEST_F(MainWindowTest, AFreshProgramDictatesThreeTimesTwoSecondsApart) {
  // The fixture folder has no settings file, so the defaults apply.
  StartUp();
  EXPECT_EQ(window_->ribbon().comboText(kCmdDictationRepeats), u"3次"_s);
  EXPECT_EQ(window_->ribbon().comboText(kCmdDictationInterval), u"2秒"_s);
  // The drills take the combos' values: 3 plays, and 2 seconds as 2000 ms.
  EXPECT_EQ(window_->wordDrills().repeats(), 3);
  EXPECT_EQ(window_->wordDrills().intervalMs(), 2000);
}

// The pupil's own later choice, kept in the settings file, comes back.
class StoredDictationTest : public WindowFixture {
 protected:
  // The settings file is written before the window reads it; its folder is created first, because
  // saving into a missing folder would fail.
  void PrepareFolder() override {
    AppSettings settings;
    settings.dictationPlays = 5;
    settings.dictationIntervalMs = 10000;
    QDir().mkpath(QFileInfo(folder_.paths().settingsFile).absolutePath());
    ASSERT_TRUE(SaveSettingsFile(folder_.paths().settingsFile, settings));
  }
};

TEST_F(StoredDictationTest, ThePupilsOwnChoiceIsKept) {
  StartUp();
  // The stored 10000 ms is shown as "10秒" and reaches the drills unchanged.
  EXPECT_EQ(window_->ribbon().comboText(kCmdDictationRepeats), u"5次"_s);
  EXPECT_EQ(window_->ribbon().comboText(kCmdDictationInterval), u"10秒"_s);
  EXPECT_EQ(window_->wordDrills().intervalMs(), 10000);
}

TEST_F(MainWindowTest, ThePlayCountBoxesOfferCountsOnly) {
  // Each pair holds a play-count combo id and the last entry its list must end with.
  const std::pair<int, QString> boxes[] = {{32930, u"100次"_s}, {32908, u"10次"_s}};
  for (const auto& [id, last] : boxes) {
    SCOPED_TRACE(id);
    QComboBox* combo = window_->ribbon().combo(id);
    ASSERT_NE(combo, nullptr);
    // Both boxes share the caption 播放 in the command table.
    EXPECT_EQ(FindRibbonCommand(id)->captionText(), u"播放"_s);
    ASSERT_GT(combo->count(), 0);
    for (int i = 0; i < combo->count(); ++i) EXPECT_FALSE(combo->itemText(i).isEmpty()) << "entry " << i;
    EXPECT_EQ(combo->itemText(combo->count() - 1), last);
    EXPECT_EQ(combo->currentText(), u"1次"_s);
  }
}

// The listening pane says something only while a practice listens or
// prepares to: never at start-up nor after a category switch (the practice
// stop).
TEST_F(MainWindowTest, TheListeningPaneIsEmptyOutsideAnyPractice) {
  StartUp();
  FrameStatusBar& status = window_->frameStatusBar();
  EXPECT_EQ(status.listeningText(), u""_s);
  // The loop ends on mode 4, the lesson page, with the pane still empty after each switch.
  for (int mode : {1, 7, 3, 4}) {
    ASSERT_TRUE(window_->ChooseModeCategory(mode));
    EXPECT_EQ(status.listeningText(), u""_s) << "after choosing mode " << mode;
  }
  // SetListeningState(false) alone makes the pane show 准备中..., and StopPractice empties it again.
  window_->microphone().SetListeningState(false);  // a practice between attempts
  EXPECT_EQ(status.listeningText(), u"准备中..."_s);
  window_->controller().StopPractice();
  EXPECT_EQ(status.listeningText(), u""_s);
}

// Both practice pages say what to do when they open with nothing running.
TEST_F(MainWindowTest, ThePracticePagesOpenWithAHint) {
  StartUp();
  ASSERT_TRUE(window_->ChooseModeCategory(1));
  EXPECT_EQ(window_->wordPracticePage().answerBox()->placeholderText(), WordPracticeHint(false));
  EXPECT_TRUE(window_->wordPracticePage().answerBox()->toPlainText().isEmpty());

  ASSERT_TRUE(window_->ChooseModeCategory(7));
  QTextEdit* sentences = window_->sentencePractice().page()->sentenceBox();
  // The sentence page's hint tells the user to open a lesson first, since no lesson is open here.
  EXPECT_EQ(sentences->placeholderText(), u"请先在「学课文」中打开一篇课文，然后点击「随机朗读」或「全文配音」。"_s);
  EXPECT_TRUE(sentences->toPlainText().isEmpty());
}

// With the sample lesson open, 口语 names it and what starts what; the hint
// goes while dubbing shows the sentences and comes back after the stop.
class SpeakingHintTest : public WindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    // 16000 zero samples at 16 kHz, mono and 16-bit make one second of silence, so the byte count
    // is twice the sample count.
    std::vector<qint16> voice(16000);
    const QByteArray samples(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size() * 2));
    const QString in = folder_.write(u"voice.wav"_s, WavHeader(16000, 1, quint32(samples.size())) + samples);
    // QM_AUDIO_INPUT points the microphone at this WAV file; TearDown unsets it so the variable
    // ends with this fixture.
    qputenv("QM_AUDIO_INPUT", (u"file:"_s + in).toUtf8());
  }
  void TearDown() override {
    // Unset before the base TearDown runs, and only after this fixture's own window has used it.
    qunsetenv("QM_AUDIO_INPUT");
    WindowFixture::TearDown();
  }
  QString media_;
};

TEST_F(SpeakingHintTest, TheLessonsSentencesAreCountedAndTheHintGoesWhileDubbing) {
  StartUp();
  ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
  // The sentence count depends on the vocabulary analysis, so the test waits for it to finish and
  // for both foreign sentences to exist.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return app_.VocabReady == 1 && app_.playScript.sentences.fgnSentences.size() == 2; },
      kRealComponentWaitMs));
  ASSERT_TRUE(window_->ChooseModeCategory(7));
  QTextEdit* sentences = window_->sentencePractice().page()->sentenceBox();
  EXPECT_EQ(sentences->placeholderText(), SentencePracticeHint(2));
  // SentencePracticeHint(2) opens with the sentence count of the current lesson.
  EXPECT_TRUE(sentences->placeholderText().startsWith(u"当前课文共有2个句子。"_s));

  // Full dubbing fills the box with the numbered English lines and clears the placeholder.
  ASSERT_TRUE(window_->router().run(kCmdFullDubbing));
  ASSERT_EQ(app_.practiceMode, kPracticeFullDubbing);
  EXPECT_EQ(sentences->toPlainText(), u"1. Good morning, class.\n2. Sit down, please.\n"_s);
  EXPECT_EQ(sentences->placeholderText(), u""_s);

  // Leaving for category 4 and coming back stops the practice: practiceMode returns to 0, the box
  // is empty and the hint returns.
  ASSERT_TRUE(window_->ChooseModeCategory(4));
  ASSERT_TRUE(window_->ChooseModeCategory(7));
  EXPECT_EQ(app_.practiceMode, 0);
  EXPECT_TRUE(sentences->toPlainText().isEmpty());
  EXPECT_EQ(sentences->placeholderText(), SentencePracticeHint(2));
}

}  // namespace
}  // namespace qm::test
