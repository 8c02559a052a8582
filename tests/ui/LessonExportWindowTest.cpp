// The exports from the lesson page of the real window: the selected lesson's
// text, and an MP3 export that keeps lessons from opening until Esc on the
// page cancels it.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "LessonFixture.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "export/ExportCommands.h"
#include "frame/MainWindow.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class LessonExportWindowTest : public StartedWindowFixture {
 protected:
  void PrepareFolder() override {
    media_ = MakeLesson(folder_, u"lesson1.mp4"_s);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
    // A converter that starts writing and then waits, so the export runs
    // while the test looks at it.
    const QString converter = folder_.write(
        u"AppData/Tools/ffmpeg"_s, "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\nexec sleep 60\n");
    QFile::setPermissions(converter, QFile::permissions(converter) | QFile::ExeOwner);
  }
  void SetUp() override {
    StartedWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // Exports go to the test's folder, never the tester's home.
    app_.paths.outputFolder = folder_.file(u"QMOutputFiles"_s);
    ASSERT_NE(page().RevealPath(media_), nullptr);
  }

  LessonPage& page() { return *window_->lessonMode().page(); }
  ExportCommands& exports() { return window_->lessonMode().exports(); }

  QString media_;
};

TEST_F(LessonExportWindowTest, TheSelectedLessonsTextIsExported) {
  EXPECT_EQ(page().SelectedFilePaths(), QStringList{media_});
  ASSERT_TRUE(window_->router().run(kCmdExportTxt));
  const QString text = folder_.file(u"QMOutputFiles/lesson1.EngChn.txt"_s);
  EXPECT_TRUE(QString::fromUtf8(ReadAll(text)).contains(u"Good morning, class."_s));
}

TEST_F(LessonExportWindowTest, EscOnTheLessonPageCancelsAnMp3ExportThatHeldLessonsBack) {
  ASSERT_TRUE(window_->router().run(kCmdExportMp3));
  ASSERT_TRUE(exports().mp3Running());
  EXPECT_FALSE(window_->lessonMode().OpenLesson(media_));
  EXPECT_EQ(app_.channel.PeekNotice()->text, u"有任务在进行中"_s);

  QTest::keyClick(page().tree(), Qt::Key_Escape);
  EXPECT_FALSE(exports().mp3Running());
  EXPECT_EQ(app_.channel.PeekNotice()->text, u"已经取消"_s);
  EXPECT_FALSE(QFileInfo::exists(folder_.file(u"QMOutputFiles/lesson1.mp3"_s)));
  EXPECT_TRUE(window_->lessonMode().OpenLesson(media_));
}

}  // namespace
}  // namespace qm::test
