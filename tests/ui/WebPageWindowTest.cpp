// A web page in the real window on an X server: once the 测试 page has shown
// a generated test in the browser engine, the window goes on drawing, as the
// X server shows it: the ribbon, the status line and the next category's page,
// with no failed OpenGL context on the way. The lesson page's video area is a
// native window inside the same window, as in the program.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include <atomic>
#include <memory>

#include "ExerciseTestSupport.h"
#include "ScreenDetail.h"
#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "exercise/TestMode.h"
#include "exercise/TestPage.h"
#include "frame/FrameStatusBar.h"
#include "frame/ModePages.h"
#include "frame/RibbonBar.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "web/WebViews.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kEngineWaitMs = 120000;  // the engine starts slowly on a loaded machine

// Qt's complaints that a window's OpenGL composition failed.
std::atomic<int> contextFailures{0};
QtMessageHandler previousHandler = nullptr;

void CountContextFailures(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(u"Failed to make context current"_s) || message.contains(u"non-opengl surface"_s))
    ++contextFailures;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

class WebPageWindowTest : public StartedWindowFixture {
 protected:
  void SetUp() override {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    contextFailures = 0;
    previousHandler = qInstallMessageHandler(CountContextFailures);
    StartedWindowFixture::SetUp();
  }
  void TearDown() override {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    StartedWindowFixture::TearDown();
  }

  // Where a widget lies in the window.
  QRect AreaOf(const QWidget& widget) const { return {widget.mapTo(window_.get(), QPoint(0, 0)), widget.size()}; }
  // A part of the window as the X server shows it.
  QImage OnScreen(const QRect& area) const {
    return window_->screen()->grabWindow(window_->winId()).toImage().copy(area);
  }
  bool HasDetail(const QWidget& widget) const {
    const QImage image = OnScreen(AreaOf(widget));
    return !image.isNull() && BandHasDetail(image, 0, image.height());
  }
};

TEST_F(WebPageWindowTest, AfterATestPageTheWindowGoesOnDrawingItsRibbonStatusLineAndPages) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(window_->wordListMode().words().LoadTextFile(folder_.write(u"words.txt"_s, Cp936(u"apple\r\npear\r\nbanana\r\norange\r\n"_s))));
  ASSERT_TRUE(window_->ChooseModeCategory(2));
  auto* page = dynamic_cast<TestPage*>(window_->pages().page(2));
  ASSERT_NE(page, nullptr);
  for (int& on : app_.settings.testQuestionTypes) on = 0;
  app_.settings.testQuestionTypes[0] = 1;
  page->mode().makeWordData = [] {
    auto data = std::make_unique<FakeWordData>();
    data->words[u"apple"_s] = WithMeaning(u"苹果"_s);
    data->words[u"pear"_s] = WithMeaning(u"梨"_s);
    data->words[u"banana"_s] = WithMeaning(u"香蕉"_s);
    data->words[u"orange"_s] = WithMeaning(u"橙子"_s);
    return std::unique_ptr<TestWordData>(std::move(data));
  };
  ASSERT_TRUE(window_->router().run(kCmdTestGenerate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->mode().generating(); }, kEngineWaitMs));
  ASSERT_EQ(page->session().questionCount(), 4);
  HtmlView* browser = page->browser();
  ASSERT_NE(browser, nullptr) << "the web module did not load";
  QWidget& pageArea = *browser->widget();
  // The question page is drawn where the browser is.
  ASSERT_TRUE(QTest::qWaitFor([&] { return browser->Url().path().endsWith(u"TestQst1.html"_s) && HasDetail(pageArea); },
                              kEngineWaitMs))
      << "the test page never showed";
  const QRect testPageArea = AreaOf(pageArea);
  const QImage testPage = OnScreen(testPageArea);

  // Another category: the ribbon and the status line are drawn, and the place
  // of the test page shows something else.
  ASSERT_TRUE(window_->ChooseModeCategory(3));
  const bool drawn = QTest::qWaitFor(
      [&] {
        return HasDetail(window_->ribbon()) && HasDetail(window_->frameStatusBar()) &&
               OnScreen(testPageArea) != testPage;
      },
      kRealComponentWaitMs);
  EXPECT_TRUE(drawn) << "ribbon drawn: " << HasDetail(window_->ribbon())
                     << ", status line drawn: " << HasDetail(window_->frameStatusBar());
  EXPECT_EQ(contextFailures.load(), 0) << "the window's OpenGL composition failed";
}

}  // namespace
}  // namespace qm::test
