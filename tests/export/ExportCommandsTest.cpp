// The export commands as the lesson menu and the ribbon run them: what the
// selection (or the open lesson) gives, the notices when there is nothing to
// export, the file shown when an export ends, and the word recording saved
// as MP3 with the real ffmpeg.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include "ExportFixtures.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "Waits.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "export/ExportCommands.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a fresh program folder and a router with the export commands registered. The
// hooks put recorders in place of the window's calls, and the members below are what the tests set
// before a command and check after it.
class ExportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.RunStartupDataStep(folder_.paths());
    folder_.write(u"AppData/Common/HtmlForMedia.html"_s, PlayerTemplate());
    folder_.write(u"AppData/Common/style-PDF.css"_s, "td.eng { color: #222222; }\n");
    // The subtitle is stored in the CP936 code page, while the TXT test reads the exported file as
    // UTF-8 and still finds the Chinese line, so the export must convert the encoding.
    srt_ = folder_.write(u"lessons/Unit 1.srt"_s,
                         Cp936(u"1\r\n00:00:00,500 --> 00:00:01,000\r\nGood morning.\r\n早上好。\r\n\r\n"_s));
    ExportHooks hooks;
    hooks.selectedFiles = [this] { return selected_; };
    hooks.exportLayout = [this] { return layout_; };
    hooks.stopLessonPlayer = [this] { ++playerStops_; };
    hooks.showInFileManager = [this](const QString& path) { shown_.append(path); };
    hooks.openFile = [this](const QString& path) { opened_.append(path); };
    // The chooser records the folder it was opened in and returns chosenMp3_. That value starts
    // empty, and the word-recording test empties it again to act as a cancelled dialog.
    hooks.chooseMp3Path = [this](const QString& folder) {
      chooserFolder_ = folder;
      return chosenMp3_;
    };
    exports_ = std::make_unique<ExportCommands>(app_, u"https://qm.example"_s, std::move(hooks));
    exports_->Register(router_);
  }

  QString Out(const QString& name) const { return app_.paths.outputFolder + u'/' + name; }
  // This peeks at the notice without taking it, and gives an empty string when there is none.
  // Tests call TakeNotice before each command so that a notice left over from an earlier step
  // cannot match.
  QString NoticeText() const {
    const std::optional<Notice> notice = app_.channel.PeekNotice();
    return notice ? notice->text : QString();
  }

  // A stand-in converter in the tool folder that writes a little and waits.
  void SlowConverter(const QString& name) {
    // The script loops over its arguments so that $last holds the final one, writes "partial" to
    // that file, then sleeps 60 seconds. The export therefore stays running with a half-written
    // output until it is cancelled.
    const QString path = folder_.write(u"AppData/Tools/"_s + name,
                                       "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\nexec sleep 60\n");
    // The owner-execute bit lets the runner start the script as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  }

  TestProgramFolder folder_;
  CZAZedIzApp app_;
  CommandRouter router_;
  std::unique_ptr<ExportCommands> exports_;
  QString srt_;
  // An empty selection makes the commands fall back to the lesson that is open.
  QStringList selected_;
  // Read by the TXT export: 1 gives the per-file name (Unit.1.EngChn.txt) and 0 gives the 组合 name.
  int layout_ = 1;
  int playerStops_ = 0;
  QStringList shown_;
  QStringList opened_;
  QString chooserFolder_;
  QString chosenMp3_;
};

TEST_F(ExportCommandsTest, TheTextOfTheSelectionOrOfTheOpenLessonIsWrittenAndOpened) {
  selected_ = {srt_};
  ASSERT_TRUE(router_.run(kCmdExportTxt));
  EXPECT_EQ(opened_, QStringList{Out(u"Unit.1.EngChn.txt"_s)});
  EXPECT_TRUE(QString::fromUtf8(ReadAll(opened_.last())).contains(u"早上好。"_s));

  // Nothing selected: the lesson that is open, named after its medium.
  selected_.clear();
  // The medium's bytes do not matter here, because the text comes from Unit 1.srt, which sits
  // beside it with the same base name.
  app_.currentMediaPath = folder_.write(u"lessons/Unit 1.mp4"_s, "x");
  layout_ = 0;
  ASSERT_TRUE(router_.run(kCmdExportTxt));
  EXPECT_EQ(opened_.last(), Out(u"Unit.1.组合.txt"_s));
}

TEST_F(ExportCommandsTest, NothingToExportIsSaidPerCommand) {
  // A .doc file is neither a medium nor a subtitle, so every command below finds nothing to
  // export.
  selected_ = {folder_.write(u"lessons/notes.doc"_s, "x")};
  struct Case {
    int command;
    QString notice;
  };
  const Case cases[] = {
      {kCmdExportMp3, u"没有发现任何媒体文件，不能导出MP3文件！"_s},
      {kCmdExportTxt, u"没有发现任何字幕文件，不能导出文本文件！"_s},
      {kCmdExportPdfBilingual, u"没有发现任何字幕文件，不能导出PDF文件！"_s},
      {kCmdExportPdfEnglishNotes, u"没有发现任何字幕文件，不能导出PDF文件！"_s},
      {kCmdExportWordRecording, u"没有可以保存的音频"_s},
  };
  for (const Case& c : cases) {
    app_.channel.TakeNotice();
    ASSERT_TRUE(router_.run(c.command));
    EXPECT_EQ(NoticeText(), c.notice) << c.command;
  }
  // No command stopped the player or started the runner, so both happen only when there is work to
  // do.
  EXPECT_EQ(playerStops_, 0);
  EXPECT_FALSE(exports_->runner().running());
}

TEST_F(ExportCommandsTest, APdfExportShowsItsFileWhenDone) {
  selected_ = {srt_};
  // The PDF export runs in the background: run returns at once after stopping the player, and
  // RunEventsUntil pumps events until the runner is idle.
  ASSERT_TRUE(router_.run(kCmdExportPdfEnglish));
  EXPECT_EQ(playerStops_, 1);
  ASSERT_TRUE(RunEventsUntil([&] { return !exports_->runner().running(); }));
  EXPECT_EQ(shown_, QStringList{Out(u"Unit.1.Eng.pdf"_s)}) << exports_->runner().failure().toStdString();
  EXPECT_GT(QFileInfo(Out(u"Unit.1.Eng.pdf"_s)).size(), 0);
}

TEST_F(ExportCommandsTest, WhileAnMp3ExportRunsNoPdfStartsAndEscCancels) {
  SlowConverter(u"ffmpeg"_s);
  const QString medium = folder_.write(u"lessons/Unit 1.wav"_s, "RIFF");
  selected_ = {medium, srt_};
  // The selection holds a medium and a subtitle, and the MP3 export takes the WAV. It keeps
  // running because the converter sleeps.
  ASSERT_TRUE(router_.run(kCmdExportMp3));
  EXPECT_TRUE(exports_->mp3Running());
  // Each of the four PDF commands is refused with the busy notice while the MP3 runs, and none of
  // them starts.
  for (const int pdf : {kCmdExportPdfBilingual, kCmdExportPdfEnglish, kCmdExportPdfBilingualNotes,
                        kCmdExportPdfEnglishNotes}) {
    app_.channel.TakeNotice();
    ASSERT_TRUE(router_.run(pdf));
    EXPECT_EQ(NoticeText(), u"有媒体转换任务正在进行中。"_s) << pdf;
    EXPECT_FALSE(exports_->pdfRunning());
  }
  // cancel returns true only when it stopped something. It also deletes the partial MP3 and shows
  // nothing, and a second call finds nothing to cancel.
  EXPECT_TRUE(exports_->cancel());
  EXPECT_EQ(NoticeText(), u"已经取消"_s);
  EXPECT_FALSE(exports_->mp3Running());
  EXPECT_TRUE(shown_.isEmpty()) << "a cancelled export shows nothing";
  EXPECT_FALSE(QFileInfo::exists(Out(u"Unit.1.mp3"_s)));
  EXPECT_FALSE(exports_->cancel());
}

TEST_F(ExportCommandsTest, TheWordRecordingIsSavedAsMp3WhereThePupilChose) {
  // This is a 1.2 s tone at 44100 Hz, written where the word recording is kept.
  ASSERT_TRUE(WriteToneWav(app_.paths.recordWav, 1.2, 44100));
  chosenMp3_ = folder_.file(u"mine/我的录音"_s);
  QDir().mkpath(folder_.file(u"mine"_s));
  ASSERT_TRUE(router_.run(kCmdExportWordRecording));
  EXPECT_EQ(chooserFolder_, app_.paths.outputFolder);
  ASSERT_TRUE(RunEventsUntil([&] { return !exports_->runner().running(); }));
  // The chosen path has no extension, and the saved file gets ".mp3" appended.
  EXPECT_EQ(exports_->runner().outputs(), QStringList{chosenMp3_ + u".mp3"_s}) << exports_->runner().failure().toStdString();

  // Cancelling the dialog saves nothing.
  chosenMp3_.clear();
  // An empty chosen path starts no conversion.
  ASSERT_TRUE(router_.run(kCmdExportWordRecording));
  EXPECT_FALSE(exports_->runner().running());
}

}  // namespace
}  // namespace qm::test
