// The frame of the real main window: the minimised ribbon and its way back,
// compact mode and its way back, the help, "最近使用的文档", the look of
// waiting and switched-on buttons, and the status line's 行 counter.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "LessonFixture.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "app/CommandTable.h"
#include "frame/FrameCommandSet.h"
#include "frame/FrameController.h"
#include "frame/FrameStatusBar.h"
#include "frame/HelpWindow.h"
#include "frame/RibbonBar.h"
#include "player/LessonMode.h"
#include "lexicon/PlaylistPage.h"
#include "study/MachineReadingPage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class FrameWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    BeforeStart();
    StartUp();
    if (HasFatalFailure()) return;
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kRealComponentWaitMs)) << "keys go to the active window";
  }
  // What a test sets before the second start-up step reads it.
  virtual void BeforeStart() {}

  RibbonBar& ribbon() { return window_->ribbon(); }
  QWidget* panels() { return ribbon().findChild<QWidget*>(u"ribbonPanels"_s); }
  // The ribbon shows its tabs, and its panels or not.
  void ExpectRibbon(bool expanded) {
    EXPECT_TRUE(ribbon().isVisible());
    EXPECT_TRUE(ribbon().tabBar()->isVisible()) << "the category tabs are the way back";
    EXPECT_GT(ribbon().tabBar()->height(), 10);
    EXPECT_EQ(panels()->isVisible(), expanded);
    EXPECT_EQ(ribbon().isExpanded(), expanded);
    EXPECT_EQ(app_.settings.ribbonExpanded, expanded ? 1 : 0) << "kept for the next start";
  }
  void ClickTab(const QString& category) {
    QTabBar* tabs = ribbon().tabBar();
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == category) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
  }
  QToolButton* ButtonOf(int id) {
    for (QToolButton* button : ribbon().findChildren<QToolButton*>())
      if (button->defaultAction() == ribbon().action(id)) return button;
    return nullptr;
  }
};

// --- The ribbon toggle ---------------------------------------------------------------------------

TEST_F(FrameWindowTest, AMinimisedRibbonKeepsItsTabsAndATabClickOrCtrlF1BringsThePanelsBack) {
  ExpectRibbon(true);
  ClickTab(u"配置"_s);
  ASSERT_EQ(ribbon().currentCategory(), u"配置"_s);
  // "显示" in 配置 › 工具条, clicked as the pupil clicks it.
  QToolButton* show = ButtonOf(kCmdShowToolbar);
  ASSERT_NE(show, nullptr);
  QTest::mouseClick(show, Qt::LeftButton);
  ExpectRibbon(false);

  // A click on the tab on show brings the panels back.
  ClickTab(u"配置"_s);
  ExpectRibbon(true);

  // Ctrl+F1 minimises and expands, even while "显示" is hidden.
  QTest::keyClick(window_.get(), Qt::Key_F1, Qt::ControlModifier);
  ExpectRibbon(false);
  QTest::keyClick(window_.get(), Qt::Key_F1, Qt::ControlModifier);
  ExpectRibbon(true);
}

class MinimisedAtStartTest : public FrameWindowTest {
 protected:
  void BeforeStart() override { app_.settings.ribbonExpanded = 0; }
};

TEST_F(MinimisedAtStartTest, ARibbonSavedMinimisedStartsWithItsTabsAndOpensAtAClick) {
  ExpectRibbon(false);
  ClickTab(u"选词语"_s);
  ExpectRibbon(true);
  EXPECT_EQ(ribbon().currentCategory(), u"选词语"_s);
  EXPECT_EQ(app_.AppMode, 5) << "the click also chose the category";
}

// --- Compact mode ------------------------------------------------------------------------------

TEST_F(FrameWindowTest, CompactModeShowsARestoreButtonAndEscLeavesIt) {
  QToolButton* restore = window_->compactRestoreButton();
  ASSERT_NE(restore, nullptr);
  EXPECT_FALSE(restore->isVisible());

  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Esc" : "恢复");
    window_->controller().SetCompactMode(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restore->isVisible(); }, kRealComponentWaitMs));
    EXPECT_FALSE(ribbon().isVisible());
    EXPECT_EQ(restore->text(), u"恢复"_s);
    EXPECT_TRUE(window_->rect().contains(restore->geometry())) << "inside the small window";
    if (byEscape) {
      window_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kRealComponentWaitMs));
      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
      QTest::keyClick(focus, Qt::Key_Escape);
    } else {
      QTest::mouseClick(restore, Qt::LeftButton);
    }
    EXPECT_FALSE(window_->controller().compactMode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon().isVisible(); }, kRealComponentWaitMs));
    EXPECT_FALSE(restore->isVisible());
  }
}

// --- Buttons ------------------------------------------------------------------------------------

QImage Look(QToolButton* button) {
  button->repaint();
  return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The mean colour difference of two pictures of the same size, 0 to 255.
double Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 0;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      sum += (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))) / 3.0;
    }
  return sum / (a.width() * a.height());
}

// Every command of a part still in preparation (练习, 口语, 游戏, 测试 have
// such commands) is disabled, drawn greyed, and says why.
TEST_F(FrameWindowTest, CommandsOfPartsInPreparationLookDisabledAndSaySo) {
  int waiting = 0;
  for (const RibbonCommand& command : RibbonCommands()) {
    if (window_->router().has(command.id)) continue;
    SCOPED_TRACE(std::string(command.name));
    ClickTab(command.categoryText());
    ++waiting;
    if (QComboBox* box = ribbon().combo(command.id)) {
      EXPECT_FALSE(box->isEnabled());
      EXPECT_EQ(box->toolTip(), u"此功能正在准备中"_s);
      continue;
    }
    QAction* action = ribbon().action(command.id);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), u"此功能正在准备中"_s);
    if (command.kind == ControlKind::MenuItem) continue;
    QToolButton* button = ButtonOf(command.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), u"此功能正在准备中"_s) << "the button shows its command's tip";
    // Greyed: drawn otherwise than the same button enabled.
    const QImage greyed = Look(button);
    action->setEnabled(true);
    const QImage usable = Look(button);
    action->setEnabled(false);
    EXPECT_GT(Difference(greyed, usable), 3.0) << "looks the same as an enabled button";
  }
  EXPECT_GT(waiting, 0);
  // Commands with a handler keep their own tips.
  ASSERT_NE(ribbon().action(kCmdShowToolbar), nullptr);
  EXPECT_NE(ribbon().action(kCmdShowToolbar)->toolTip(), u"此功能正在准备中"_s);
}

// A switched-on button is told apart from one the mouse is over.
TEST_F(FrameWindowTest, ACheckedButtonLooksUnlikeAHoveredOne) {
  ClickTab(u"配置"_s);
  QToolButton* button = ButtonOf(kCmdShowToolbar);
  ASSERT_NE(button, nullptr);
  QAction* action = button->defaultAction();
  ASSERT_TRUE(action->isCheckable());
  action->setChecked(true);
  const QImage checked = Look(button);
  action->setChecked(false);
  button->setAttribute(Qt::WA_UnderMouse, true);
  const QImage hovered = Look(button);
  button->setAttribute(Qt::WA_UnderMouse, false);
  const QImage plain = Look(button);
  EXPECT_GT(Difference(checked, hovered), 40.0);
  EXPECT_GT(Difference(checked, plain), 40.0);
  EXPECT_GT(Difference(hovered, plain), 3.0) << "the hover still shows";
}

// --- The status line's 行 counter ---------------------------------------------------------------

TEST_F(FrameWindowTest, TheLineCounterFollowsTheCursorOfTheTextWindows) {
  struct Window {
    int mode;
    QTextEdit* edit;
  };
  const Window windows[] = {{5, window_->playlistPage().wordText()}, {9, window_->machineReadingPage().box()}};
  for (const Window& w : windows) {
    SCOPED_TRACE(w.mode);
    ASSERT_TRUE(window_->ChooseModeCategory(w.mode));
    w.edit->setPlainText(u"apple\nbanana\ncherry\ndate"_s);
    w.edit->setFocus();
    struct Case {
      int block;
      QString shown;
    };
    for (const Case& c : {Case{2, u"第3行/共4行"_s}, Case{0, u"第1行/共4行"_s}, Case{3, u"第4行/共4行"_s}}) {
      QTextCursor cursor(w.edit->document()->findBlockByNumber(c.block));
      cursor.movePosition(QTextCursor::EndOfBlock);
      w.edit->setTextCursor(cursor);
      EXPECT_TRUE(QTest::qWaitFor([&] { return window_->frameStatusBar().lineText() == c.shown; },
                                  kRealComponentWaitMs))
          << "shows " << window_->frameStatusBar().lineText().toStdString();
    }
    // Typing a line break moves the counter with the cursor.
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->frameStatusBar().lineText() == u"第5行/共5行"_s; },
                                kRealComponentWaitMs))
        << "shows " << window_->frameStatusBar().lineText().toStdString();
  }
}

// --- Help -------------------------------------------------------------------------------------------

// A PATH of the test's own for the desktop's tools; the old one comes back.
class HelpTest : public FrameWindowTest {
 protected:
  void BeforeStart() override {
    path_ = qgetenv("PATH");
    WriteHelp(1);
  }
  void TearDown() override {
    qputenv("PATH", path_);
    FrameWindowTest::TearDown();
  }
  // A help of so many pages, each saying its number in big letters.
  void WriteHelp(int pages) {
    QPdfWriter pdf(app_.paths.helpFile);
    QPainter painter(&pdf);
    QFont font = painter.font();
    font.setPointSize(48);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) pdf.newPage();
      painter.drawText(QRect(0, 0, 8000, 3000), u"帮助 Help %1"_s.arg(page));
    }
  }
  // The desktop's tools are those of the folder: none, or the ones written.
  void UseTools(const std::vector<std::pair<QString, QByteArray>>& scripts) {
    for (const auto& [name, body] : scripts) {
      QFile script(tools_.filePath(name));
      ASSERT_TRUE(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\n" + body);
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", tools_.path().toUtf8());
  }
  // What the window shows: Qt draws the pages in view.
  static void Draw(HelpWindow* help) { (void)help->grab(); }

  QByteArray path_;
  QTemporaryDir tools_;
};

// The program draws the PDF itself, at once: no browser engine to start.
TEST_F(HelpTest, WithoutADesktopViewerBothHelpCommandsShowTheHelpAtOnceInTheProgramsOwnWindow) {
  UseTools({});
  (void)app_.channel.TakeNotice();  // the start-up's own
  for (const int id : {kCmdShowHelp, kAppAboutId}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(window_->router().run(id));
    HelpWindow* help = window_->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Shown when the command returns, not after a page has loaded somewhere.
    EXPECT_EQ(help->state(), HelpWindow::State::Shown);
    EXPECT_EQ(help->pageCount(), 1);
    Draw(help);
    EXPECT_EQ(help->drawnPages(), QList<int>{0});
    const std::optional<Notice> notice = app_.channel.TakeNotice();
    EXPECT_FALSE(notice.has_value()) << notice.value_or(Notice{}).text.toStdString();
    help->hide();
  }
}

// A long guide: the first page is drawn without the others, which are drawn
// as the pupil scrolls to them; what is drawn is the page, not a blank.
TEST_F(HelpTest, ALongHelpShowsItsFirstPageWithoutDrawingTheRest) {
  UseTools({});
  WriteHelp(40);
  ASSERT_TRUE(window_->router().run(kCmdShowHelp));
  HelpWindow* help = window_->helpWindow();
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->state(), HelpWindow::State::Shown);
  ASSERT_EQ(help->pageCount(), 40);
  Draw(help);
  const QList<int> first = help->drawnPages();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first.front(), 0);
  EXPECT_LE(first.size(), 3) << "only the pages in view";
  const QImage page = help->PagePicture(0, QSize(400, 566));
  ASSERT_FALSE(page.isNull());
  int dark = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 20) << "the first page's text is drawn";

  QScrollBar* bar = help->scrollArea()->verticalScrollBar();
  bar->setValue(bar->maximum());
  Draw(help);
  EXPECT_TRUE(help->drawnPages().contains(39)) << "the last page once it is in view";
  EXPECT_LT(help->drawnPages().size(), 40) << "the pages scrolled past unseen are not drawn";
  help->hide();
}

TEST_F(HelpTest, AHelpFileThatCannotBeReadLeavesANotice) {
  UseTools({});
  QFile broken(app_.paths.helpFile);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("%PDF-1.4 not really");
  broken.close();
  ASSERT_TRUE(window_->router().run(kCmdShowHelp));
  HelpWindow* help = window_->helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->state(), HelpWindow::State::Failed);
  EXPECT_FALSE(help->isVisible());
  const std::optional<Notice> notice = app_.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"无法显示帮助文件Help.pdf，文件可能已损坏"_s);
}

TEST_F(HelpTest, TheDesktopsViewerOpensTheHelpWhenThereIsOne) {
  const QString opened = tools_.filePath(u"opened.txt"_s);
  UseTools({{u"xdg-mime"_s, "echo fakeviewer.desktop\n"},
            {u"xdg-open"_s, "printf '%s' \"$1\" > '" + opened.toUtf8() + "'\n"}});
  ASSERT_TRUE(window_->router().run(kCmdShowHelp));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(opened).size() > 0; }, kRealComponentWaitMs));
  QFile file(opened);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), app_.paths.helpFile);
  EXPECT_EQ(window_->helpWindow(), nullptr) << "no window of the program's own";
}

TEST_F(HelpTest, ADesktopWithoutAViewerForPdfLeavesTheHelpToTheProgram) {
  const QString opened = tools_.filePath(u"opened.txt"_s);
  // xdg-open starts, and would fail out of sight; the query answers nothing.
  UseTools({{u"xdg-mime"_s, "exit 0\n"}, {u"xdg-open"_s, "printf '%s' \"$1\" > '" + opened.toUtf8() + "'\nexit 3\n"}});
  ASSERT_TRUE(window_->router().run(kCmdShowHelp));
  ASSERT_NE(window_->helpWindow(), nullptr);
  EXPECT_TRUE(window_->helpWindow()->isVisible());
  EXPECT_FALSE(QFile::exists(opened));
}

// --- 最近使用的文档 ----------------------------------------------------------------------------------

class RecentLessonsWindowTest : public FrameWindowTest {
 protected:
  void PrepareFolder() override {
    lesson_ = MakeLesson(folder_);
    ASSERT_FALSE(lesson_.isEmpty()) << "ffmpeg made no lesson";
    // Left by an earlier start: a lesson whose file is gone since.
    gone_ = folder_.path() + u"我的资料库/gone.mp3"_s;
    folder_.write(u"AppData/UserData/RecentFiles.data"_s, gone_.toUtf8() + '\n');
  }
  QStringList Entries() {
    QStringList paths;
    for (QAction* entry : ribbon().recentFilesMenu()->actions()) paths.append(entry->data().toString());
    return paths;
  }
  QAction* Entry(const QString& path) {
    for (QAction* entry : ribbon().recentFilesMenu()->actions())
      if (entry->data().toString() == path) return entry;
    return nullptr;
  }

  QString lesson_;
  QString gone_;
};

TEST_F(RecentLessonsWindowTest, OpenedLessonsAreListedAcrossStartsAndOpenFromTheMenu) {
  // The list of the earlier start.
  EXPECT_TRUE(ribbon().recentFilesMenu()->isEnabled());
  EXPECT_EQ(Entries(), QStringList{gone_});
  EXPECT_EQ(ribbon().recentFilesMenu()->actions().front()->text(), u"&1 gone.mp3"_s);

  // A lesson opened in the lesson page goes to the top.
  ASSERT_TRUE(window_->lessonMode().OpenLesson(lesson_));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Entries() == QStringList{lesson_, gone_}; }, kRealComponentWaitMs))
      << Entries().join(u", "_s).toStdString();

  // From another page the entry opens the lesson in the lesson page.
  ASSERT_TRUE(window_->ChooseModeCategory(5));
  app_.currentMediaPath.clear();
  ASSERT_NE(Entry(lesson_), nullptr);
  Entry(lesson_)->trigger();
  EXPECT_EQ(ribbon().currentCategory(), u"学课文"_s);
  EXPECT_EQ(app_.AppMode, 4);
  EXPECT_EQ(app_.currentMediaPath, lesson_) << "the lesson page opened it";

  // An entry whose file is gone is dropped, and the pupil is told.
  ASSERT_NE(Entry(gone_), nullptr);
  Entry(gone_)->trigger();
  EXPECT_EQ(Entries(), QStringList{lesson_});
  EXPECT_EQ(app_.currentMediaPath, lesson_);
  const std::optional<Notice> notice = app_.channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"文件不存在：gone.mp3"_s);

  // What the next start reads.
  QFile kept(app_.paths.userDataRoot + u"AppData/UserData/RecentFiles.data"_s);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(kept.readAll()), lesson_ + u'\n');
}

}  // namespace
}  // namespace qm::test
